// Little-endian field access for the catalogue's binary files. Writers append to
// or patch a byte vector; readers take a pointer that the caller has already
// checked holds the field's bytes. Floats travel as their IEEE-754 bit patterns.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace catalog::le {

inline void Put8(std::uint8_t* p, std::uint8_t v) { p[0] = v; }
inline void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void Put64(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void PutF32(std::uint8_t* p, float v) { Put32(p, std::bit_cast<std::uint32_t>(v)); }

inline std::uint8_t Get8(const std::uint8_t* p) { return p[0]; }
inline std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Get32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
inline std::uint64_t Get64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
inline float GetF32(const std::uint8_t* p) { return std::bit_cast<float>(Get32(p)); }

// Zero bytes appended to reach a multiple of `align` from the vector's size
// plus `base` (the file position of the vector's first byte).
inline void PadTo(std::vector<std::uint8_t>& out, std::uint64_t base, std::uint64_t align) {
  const std::uint64_t pos = base + out.size();
  const std::uint64_t rem = pos % align;
  if (rem != 0) out.resize(out.size() + static_cast<std::size_t>(align - rem), 0);
}

}  // namespace catalog::le
