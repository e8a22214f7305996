// Test helpers for golden byte layouts: expected bytes are written by hand as
// hex text ("44 41 30 01") or placed field by field into a zeroed buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testbytes {

using Bytes = std::vector<std::uint8_t>;

// Hex digits in pairs; blanks and line breaks between pairs are skipped.
inline Bytes Hex(std::string_view text) {
  Bytes out;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int high = -1;
  for (char c : text) {
    const int d = digit(c);
    if (d < 0) continue;
    if (high < 0) {
      high = d;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + d));
      high = -1;
    }
  }
  return out;
}

// Copies `bytes` into `buf` at `offset`.
inline void Place(Bytes& buf, std::size_t offset, const Bytes& bytes) {
  std::memcpy(buf.data() + offset, bytes.data(), bytes.size());
}
inline void PlaceText(Bytes& buf, std::size_t offset, std::string_view text) {
  std::memcpy(buf.data() + offset, text.data(), text.size());
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

template <class Array>
Bytes ToBytes(const Array& a) {
  return Bytes(a.begin(), a.end());
}

}  // namespace testbytes
