// Windows metafiles are recognised but neither read nor written: Debian's libwmf
// cannot serve here (it renders nothing without the PostScript base fonts, prints
// to stderr, loads fonts from system paths for every picture, and its record
// parser has a long history of memory faults on damaged files). The sniffer lets
// a metafile be told from other formats, so it fails as undecodable, not as junk.
#include <cstring>

#include "imaging/codecs/codec.h"

namespace codecs {
namespace {

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// A placeable metafile starts with its key; a bare one with its type (memory or
// disk), a header of 9 words and version 1 or 3.
bool SniffWmf(ByteSource src) {
  static const std::uint8_t kPlaceable[4] = {0xD7, 0xCD, 0xC6, 0x9A};
  if (src.size >= 4 && std::memcmp(src.data, kPlaceable, 4) == 0) return true;
  if (src.size < 6) return false;
  const std::uint16_t type = Le16(src.data), header = Le16(src.data + 2), version = Le16(src.data + 4);
  return (type == 1 || type == 2) && header == 9 && (version == 0x0100 || version == 0x0300);
}

}  // namespace

extern const Codec kWmfCodec;
const Codec kWmfCodec = {kTypeWmf, "wmf", SniffWmf, nullptr, nullptr};

}  // namespace codecs
