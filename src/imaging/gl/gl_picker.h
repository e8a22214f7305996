// Picking in GL selection mode: the caller's pass loads its pick projection
// and draws its elements under their names; the picker runs it with the name
// -1 pushed first and reads the hit records. When the records do not fit, the
// buffer grows and the pass runs again, so a band over thousands of elements
// still finds every one. The matrices, the enable bits and the render mode
// are as before afterwards. Needs a current context; not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/select_buffer.h"

class GlPicker {
 public:
  // The buffer a pick starts with, in words, and the most it grows to.
  static constexpr std::size_t kStartWords = 4096;
  static constexpr std::size_t kMostWords = std::size_t{1} << 24;

  // Runs `pass` in selection mode; the hits in buffer order. Empty when
  // nothing was hit, or when even the largest buffer overflowed.
  std::vector<SelectHit> Pick(const std::function<void()>& pass);
  // How many words the buffer holds now (it keeps its size between picks).
  std::size_t BufferWords() const { return words_.size(); }

 private:
  // One selection-mode run: the hit count glRenderMode answered (-1 on overflow).
  int RunOnce(const std::function<void()>& pass);

  std::vector<std::uint32_t> words_ = std::vector<std::uint32_t>(kStartWords);
};
