// PGX: the one-component test format of JPEG 2000, our own code. Reads 1 to 16
// bits, most significant byte first ("ML") or last ("LM"), signed or unsigned,
// scaled to 8-bit grey. Writes unsigned 8-bit grey ("PG ML + 8 w h").
#include <new>
#include <string>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"

namespace codecs {

// Turns a PGX file into a grey raster and back. ReadHeader parses the text fields and checks that
// the samples they promise are present, so DecodePgx can walk the bytes with a bare pointer. A
// sample is masked to its depth, shifted if signed, then scaled to 0..255. EncodePgx writes a text
// header and one grey byte a pixel. Running out of memory in either direction gives false with the
// output emptied.
extern const Codec kPgxCodec;

namespace {

bool IsSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool Sniff(ByteSource src) {
  return src.size >= 4 && src.data[0] == 'P' && src.data[1] == 'G' && IsSpace(src.data[2]);
}

struct Header {
  bool big_endian = true, is_signed = false;
  int bits = 0;
  std::uint32_t width = 0, height = 0;
  std::size_t data = 0;
  std::size_t sample_bytes() const { return bits <= 8 ? 1 : 2; }
};

// "PG", the byte order, an optional sign, depth, width, height, one blank.
bool ReadHeader(ByteSource src, Header& h) {
  if (!Sniff(src)) return false;
  std::size_t i = 2;
  // Stops at a newline, so a header whose fields are split across lines is refused.
  auto blanks = [&] {
    while (i < src.size && IsSpace(src.data[i]) && src.data[i] != '\n') ++i;
  };
  auto number = [&](std::uint32_t& v) {
    blanks();
    std::uint64_t n = 0;
    const std::size_t start = i;
    // Ten digits at most keep n far from overflowing 64 bits; ten-digit values above 32 bits fail
    // the next test.
    while (i < src.size && src.data[i] >= '0' && src.data[i] <= '9' && i - start < 10)
      n = n * 10 + (src.data[i++] - '0');
    if (i == start || n > 0xFFFFFFFFull) return false;
    v = static_cast<std::uint32_t>(n);
    return true;
  };
  blanks();
  if (i + 2 > src.size) return false;
  if (src.data[i] == 'M' && src.data[i + 1] == 'L') {
    h.big_endian = true;
  } else if (src.data[i] == 'L' && src.data[i + 1] == 'M') {
    h.big_endian = false;
  } else {
    return false;
  }
  i += 2;
  blanks();
  if (i < src.size && (src.data[i] == '+' || src.data[i] == '-')) h.is_signed = src.data[i++] == '-';
  std::uint32_t bits = 0;
  if (!number(bits) || bits < 1 || bits > 16 || !number(h.width) || !number(h.height)) return false;
  h.bits = static_cast<int>(bits);
  if (!SizeAllowed(h.width, h.height)) return false;
  // Also ensures i < src.size, so h.data is at most src.size and the subtraction below cannot
  // wrap.
  if (i >= src.size || !IsSpace(src.data[i])) return false;
  h.data = i + 1;
  return static_cast<std::uint64_t>(h.width) * h.height * h.sample_bytes() <= src.size - h.data;
}

bool DecodePgx(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    Header h;
    if (!ReadHeader(src, h) || !out.Allocate(static_cast<int>(h.width), static_cast<int>(h.height)))
      return false;
    // At 12 bits mask is 4095 and half, the sign bit, is 2048. As bits is at least 1, mask is
    // never zero as a divisor.
    const std::uint32_t mask = (1u << h.bits) - 1, half = 1u << (h.bits - 1);
    const std::uint8_t* p = src.data + h.data;
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        std::uint32_t v = h.sample_bytes() == 1 ? p[0]
                          : h.big_endian        ? (p[0] << 8) | p[1]
                                                : p[0] | (p[1] << 8);
        p += h.sample_bytes();
        v &= mask;
        // At 8 bits, -128 (0x80) becomes 0, 0 becomes 128 and 127 becomes 255.
        if (h.is_signed) v = (v ^ half) & mask;  // two's complement moved to 0..mask
        // Adding mask / 2 rounds to nearest: 2048 of 4095 gives (522240 + 2047) / 4095 = 128.
        const auto g = static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) * 255 + mask / 2) / mask);
        io::PutPixel(out, x, y, {g, g, g});
      }
    }
    out.depth = h.bits == 1 ? SourceDepth::kBilevel : SourceDepth::kGrey;
    info.source_width = out.width;
    info.source_height = out.height;
    return true;
  } catch (const std::bad_alloc&) {
    out = Raster{};
    return false;
  }
}

bool EncodePgx(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  try {
    const std::string head =
        "PG ML + 8 " + std::to_string(img.width) + " " + std::to_string(img.height) + "\n";
    out.assign(head.begin(), head.end());
    out.reserve(out.size() + static_cast<std::size_t>(img.width) * img.height);
    // The raster is stored bottom-up, so its last row is the picture's top and goes first.
    for (int y = img.height - 1; y >= 0; --y) {
      const std::uint8_t* row = img.Row(y);
      for (int x = 0; x < img.width; ++x) out.push_back(io::GreyOf(row + 3 * x));
    }
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace

const Codec kPgxCodec = {kTypePgx, "pgx", Sniff, DecodePgx, EncodePgx};

}  // namespace codecs
