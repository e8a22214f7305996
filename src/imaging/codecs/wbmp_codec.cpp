// WBMP: wireless bitmaps, our own code. Reads type 0 (1 bit, 1 is white) with
// multi-byte sizes; writes type 0, thresholding the grey at 128. The format
// has almost no magic, so the sniffer also wants the exact file size.
#include <new>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kWbmpCodec;

namespace {

// A multi-byte integer: 7 bits a byte, high bit set on all but the last.
bool ReadNumber(io::Reader& r, std::uint32_t& v) {
  v = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t b = r.U8();
    if (r.failed()) return false;
    v = (v << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) return true;
  }
  return false;  // longer than any size we accept
}

struct Header {
  std::uint32_t width = 0, height = 0;
  std::size_t data = 0, line = 0;
};

bool ReadHeader(ByteSource src, Header& h) {
  io::Reader r(src);
  std::uint32_t type = 0;
  if (!ReadNumber(r, type) || type != 0) return false;
  if (r.U8() != 0 || r.failed()) return false;  // no extension headers for type 0
  if (!ReadNumber(r, h.width) || !ReadNumber(r, h.height)) return false;
  if (!SizeAllowed(h.width, h.height)) return false;
  h.data = r.pos();
  h.line = (h.width + 7) / 8;
  return static_cast<std::uint64_t>(h.line) * h.height <= src.size - h.data;
}

bool Sniff(ByteSource src) {
  Header h;
  return src.size >= 5 && src.data[0] == 0 && src.data[1] == 0 && ReadHeader(src, h) &&
         h.data + h.line * h.height == src.size;
}

bool DecodeWbmp(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    Header h;
    if (!ReadHeader(src, h) || !out.Allocate(static_cast<int>(h.width), static_cast<int>(h.height)))
      return false;
    for (int y = 0; y < out.height; ++y) {
      const std::uint8_t* p = src.data + h.data + h.line * static_cast<std::size_t>(y);
      for (int x = 0; x < out.width; ++x) {
        const std::uint8_t v = ((p[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
        io::PutPixel(out, x, y, {v, v, v});
      }
    }
    out.depth = SourceDepth::kBilevel;
    info.source_width = out.width;
    info.source_height = out.height;
    return true;
  } catch (const std::bad_alloc&) {
    out = Raster{};
    return false;
  }
}

void PutNumber(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = v & 0x7F;
    v >>= 7;
  } while (v != 0);
  while (n-- > 0) out.push_back(static_cast<std::uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
}

bool EncodeWbmp(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  try {
    out = {0, 0};
    PutNumber(out, static_cast<std::uint32_t>(img.width));
    PutNumber(out, static_cast<std::uint32_t>(img.height));
    const std::size_t line = (static_cast<std::size_t>(img.width) + 7) / 8;
    for (int y = img.height - 1; y >= 0; --y) {
      const std::uint8_t* row = img.Row(y);
      std::vector<std::uint8_t> bits(line, 0);
      for (int x = 0; x < img.width; ++x)
        if (io::GreyOf(row + 3 * x) >= 128) bits[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
      out.insert(out.end(), bits.begin(), bits.end());
    }
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace

const Codec kWbmpCodec = {kTypeWbmp, "wbmp", Sniff, DecodeWbmp, EncodeWbmp};

}  // namespace codecs
