// BMP: Windows and OS/2 bitmaps, our own code. Reads 1, 4, 8, 16, 24 and 32
// bits per pixel, RLE8 and RLE4, bitfields (alpha too), top-down rows and the
// OS/2 1.x and 2.x headers. Writes 24-bit, or 8-bit with its palette when the
// raster carries one. Refuses embedded JPEG/PNG and the OS/2 Huffman and RLE24
// compressions. Palette and masks are bounded by the bytes before the pixels.
#include <algorithm>
#include <bit>
#include <new>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"

namespace codecs {

// Turns the bytes of a bitmap into a Raster and back, reached through the function pointers in
// kBmpCodec; the extern gives that const external linkage, so codecs.cpp can name it. DecodeBmp
// has ReadHeader fill a Header first, and both pixel decoders rely on what it checked: the size,
// the pairing of depth and compression, and a pixel offset inside the source. They store pixels
// through io::PutPixel, which counts rows from the top. EncodeBmp converts no pixels, as a
// Raster's rows already lie the way the file wants them.
extern const Codec kBmpCodec;

namespace {

using io::Bgr;

enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6 };

bool IsInfoSize(std::uint32_t n) { return n == 12 || (n >= 16 && n <= 124); }

bool Sniff(ByteSource src) {
  // 26 bytes are the 14-byte file header plus the smallest info header, 12 bytes.
  if (src.size < 26 || src.data[0] != 'B' || src.data[1] != 'M') return false;
  io::Reader r(src, 14);
  return IsInfoSize(r.Le32());
}

struct Header {
  std::int64_t width = 0, height = 0;
  bool top_down = false;
  int bpp = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t mask[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  std::vector<Bgr> palette;
  std::size_t data = 0;  // offset of the pixels
};

// A one-channel bitfield: where it sits and how wide it is.
struct Field {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Field(std::uint32_t m) : mask(m) {
    // An empty mask stops here: countr_zero(0) is 32 and would make bits negative.
    if (m == 0) return;
    shift = std::countr_zero(m);
    // The span from the lowest to the highest set bit: 0x03E0 has 22 clear bits above and 5 below,
    // so 32 - 22 - 5 = 5.
    bits = std::min(32 - std::countl_zero(m) - shift, 32);
  }
  std::uint8_t Get(std::uint32_t px, std::uint8_t if_absent) const {
    if (mask == 0) return if_absent;
    const std::uint64_t v = (px & mask) >> shift;
    if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
    const std::uint64_t top = (1ull << bits) - 1;
    // Rounded rescaling that reaches full white: with 5 bits top is 31, so 16 gives (4080 + 15) /
    // 31 = 132 and 31 gives 255, where a plain shift would stop at 248.
    return static_cast<std::uint8_t>((v * 255 + top / 2) / top);
  }
};

bool ReadHeader(ByteSource src, Header& h) {
  io::Reader r(src);
  if (r.U8() != 'B' || r.U8() != 'M') return false;
  r.Skip(8);
  const std::uint32_t off_bits = r.Le32();
  const std::uint32_t info_size = r.Le32();
  if (r.failed() || !IsInfoSize(info_size) || !r.Has(info_size - 4)) return false;
  const std::size_t info_end = 14 + static_cast<std::size_t>(info_size);
  std::uint32_t colours_used = 0;
  std::size_t entry_size = 4;
  bool os2_v2 = false;
  if (info_size == 12) {
    h.width = r.Le16();
    h.height = r.Le16();  // unsigned in this header: always bottom row first
    r.Skip(2);
    h.bpp = r.Le16();
    entry_size = 3;
  } else {
    h.width = static_cast<std::int32_t>(r.Le32());
    h.height = static_cast<std::int32_t>(r.Le32());
    r.Skip(2);
    h.bpp = r.Le16();
    // Shorter headers lack the later fields, which then keep their defaults: no compression, and 0
    // colours used, meaning a full table.
    if (info_size >= 20) h.compression = r.Le32();
    if (info_size >= 36) {
      r.Skip(12);
      colours_used = r.Le32();
    }
    // In an OS/2 2.x header compression 3 means Huffman, so codes other than kRgb are accepted
    // only behind the Windows header sizes.
    os2_v2 = info_size != 40 && info_size != 52 && info_size != 56 && info_size != 108 && info_size != 124;
  }
  if (r.failed()) return false;
  if (h.height < 0) {
    h.top_down = true;
    // The field has 64 bits, so even -2147483648 negates without overflow; SizeAllowed then
    // refuses the result.
    h.height = -h.height;
  }
  if (!SizeAllowed(h.width, h.height)) return false;
  switch (h.bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return false;
  }
  switch (h.compression) {
    case kRgb: break;
    case kRle8:
      if (h.bpp != 8 || os2_v2) return false;
      break;
    case kRle4:
      if (h.bpp != 4 || os2_v2) return false;
      break;
    case kBitfields:
    case kAlphaBitfields:
      if ((h.bpp != 16 && h.bpp != 32) || os2_v2) return false;
      break;
    default: return false;
  }
  // Masks: inside a v2+ header, else right after a 40-byte one.
  std::size_t pal_start = info_end;
  if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
    const int count = h.compression == kAlphaBitfields ? 4 : 3;
    // Offset 54 serves both layouts: it is the end of a 40-byte header and the place of the mask
    // fields inside a longer one.
    io::Reader m(src, 14 + 40);
    for (int i = 0; i < count; ++i) h.mask[i] = m.Le32();
    // A header of 56 bytes or more holds the alpha mask fourth, whatever the compression.
    if (count == 3 && info_size >= 56) h.mask[3] = m.Le32();
    if (m.failed()) return false;
    // Only masks that follow the header push the palette back, from 54 to 66 for three or 70 for
    // four.
    if (info_size == 40) pal_start += 4 * static_cast<std::size_t>(count);
  } else if (h.bpp == 16) {
    // Five bits a channel; the alpha mask stays zero, so the top bit is ignored.
    h.mask[0] = 0x7C00, h.mask[1] = 0x03E0, h.mask[2] = 0x001F;
  } else if (h.bpp == 32) {
    h.mask[0] = 0xFF0000, h.mask[1] = 0xFF00, h.mask[2] = 0xFF;
  }
  // The unsigned subtractions h.data - pal_start below and src.size - h.data in DecodeUncompressed
  // would wrap without this check.
  if (off_bits < pal_start || off_bits > src.size) return false;
  h.data = off_bits;
  if (h.bpp <= 8) {
    std::size_t n = std::size_t{1} << h.bpp;
    if (colours_used != 0 && colours_used < n) n = colours_used;
    // The room before the pixels caps the table: an offset of 1078 with a start of 54 leaves 1024
    // / 4 = 256 entries, and an OS/2 1.x file with pixels at 32 has (32 - 26) / 3 = 2.
    n = std::min(n, (h.data - pal_start) / entry_size);
    io::Reader p(src, pal_start);
    h.palette.resize(n);
    for (Bgr& c : h.palette) {
      c.b = p.U8(), c.g = p.U8(), c.r = p.U8();
      if (entry_size == 4) p.Skip(1);
    }
    if (p.failed()) return false;
    if (h.palette.empty()) {  // no table at all: a grey ramp
      const std::size_t full = std::size_t{1} << h.bpp;
      for (std::size_t i = 0; i < full; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 255 / (full - 1));
        h.palette.push_back({v, v, v});
      }
    }
  }
  return true;
}

// The palette may be shorter than the depth allows, so a pixel can index past it; such a pixel
// turns black.
Bgr Entry(const Header& h, unsigned index) { return index < h.palette.size() ? h.palette[index] : Bgr{}; }

bool DecodeUncompressed(ByteSource src, const Header& h, Raster& out) {
  // Rows fill whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8 words, 32
  // bytes.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(h.width) * h.bpp + 31) / 32) * 4;
  // The reads through p below have no checks of their own and depend on this one. A file missing
  // even the last row's padding is refused.
  if (stride * static_cast<std::uint64_t>(h.height) > src.size - h.data) return false;
  const Field fr(h.mask[0]), fg(h.mask[1]), fb(h.mask[2]), fa(h.mask[3]);
  const bool alpha = h.bpp >= 16 && h.mask[3] != 0;
  if (alpha) io::AllocateAlpha(out);
  const int w = static_cast<int>(h.width);
  for (int row = 0; row < out.height; ++row) {
    const std::uint8_t* p = src.data + h.data + stride * static_cast<std::uint64_t>(row);
    const int top = h.top_down ? row : out.height - 1 - row;
    for (int x = 0; x < w; ++x) {
      switch (h.bpp) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
        case 1: io::PutPixel(out, x, top, Entry(h, (p[x >> 3] >> (7 - (x & 7))) & 1)); break;
        case 4: io::PutPixel(out, x, top, Entry(h, (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15)); break;
        case 8: io::PutPixel(out, x, top, Entry(h, p[x])); break;
        case 24: io::PutPixel(out, x, top, {p[3 * x], p[3 * x + 1], p[3 * x + 2]}); break;
        default: {
          std::uint32_t px = p[x * (h.bpp / 8)] | (p[x * (h.bpp / 8) + 1] << 8);
          if (h.bpp == 32)
            px |= (static_cast<std::uint32_t>(p[4 * x + 2]) << 16) |
                  (static_cast<std::uint32_t>(p[4 * x + 3]) << 24);
          io::PutPixel(out, x, top, {fb.Get(px, 0), fg.Get(px, 0), fr.Get(px, 0)});
          if (alpha) io::AlphaAt(out, x, top) = fa.Get(px, 255);
        }
      }
    }
  }
  // The all-zero test needs the finished plane, so it waits for the last row. An emptied plane
  // means the raster has no alpha.
  if (alpha) {
    // A 32-bit file whose alpha bytes are all zero did not mean "invisible".
    if (std::all_of(out.alpha.begin(), out.alpha.end(), [](std::uint8_t a) { return a == 0; }))
      out.alpha.clear();
    io::DropOpaqueAlpha(out);
  }
  return true;
}

// RLE8 and RLE4: runs, absolute runs, end of line, delta and end of bitmap.
// Pixels past the right edge are dropped; a stream that stops early without
// the end marker is accepted only once the last row is reached.
bool DecodeRle(ByteSource src, const Header& h, Raster& out) {
  io::Reader r(src, h.data);
  const bool four = h.compression == kRle4;
  const int w = out.width, hh = out.height;
  int x = 0, y = 0;  // y counts rows in file order
  // x advances even when the pixel is dropped, so x >= w marks a row that has reached its right
  // edge.
  auto put = [&](unsigned index) {
    if (x < w && y < hh) io::PutPixel(out, x, h.top_down ? y : hh - 1 - y, Entry(h, index));
    ++x;
  };
  while (y < hh) {
    // y is below hh here, so a stream may run out only on the last row, with x at or past the
    // right edge.
    if (r.left() < 2) return y >= hh - 1 && x >= w;
    const unsigned count = r.U8(), value = r.U8();
    if (count > 0) {
      // RLE4 alternates the two nibbles, high one first: count 5 with value 0x3A gives 3, 10, 3,
      // 10, 3.
      for (unsigned i = 0; i < count && x < w; ++i) put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    if (value == 0) {
      x = 0, ++y;
    } else if (value == 1) {
      // The end marker may come early; pixels not reached keep the zeros from Allocate, black
      // whatever palette entry 0 holds.
      return true;
    } else if (value == 2) {
      if (r.left() < 2) return false;
      x += r.U8();
      y += r.U8();
    } else {
      // Absolute runs are padded to an even byte count: 5 RLE4 pixels take 3 bytes and 1 of
      // padding, which must be present too.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      if (!r.Has(bytes + (bytes & 1))) return false;
      const std::uint8_t* p = r.here();
      for (unsigned i = 0; i < value; ++i) put(four ? ((i & 1) ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
      r.Skip(bytes + (bytes & 1));
    }
  }
  return true;
}

bool DecodeBmp(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    Header h;
    if (!ReadHeader(src, h)) return false;
    if (!out.Allocate(static_cast<int>(h.width), static_cast<int>(h.height))) return false;
    const bool ok = h.compression == kRle8 || h.compression == kRle4 ? DecodeRle(src, h, out)
                                                                     : DecodeUncompressed(src, h, out);
    if (!ok) {
      out = Raster{};
      return false;
    }
    // Judges the whole table, not the colours in use: one coloured entry makes the file kPalette
    // even if its pixels are all grey.
    out.depth = h.bpp <= 8 ? io::DepthOfPalette(h.palette.data(), h.palette.size()) : SourceDepth::kColour;
    info.source_width = out.width;
    info.source_height = out.height;
    return true;
  } catch (const std::bad_alloc&) {
    out = Raster{};
    return false;
  }
}

// The index plane must match the raster's size exactly, as EncodeBmp copies it whole; otherwise
// the 24-bit rows are written.
bool HasPalette(const Raster& img) {
  return !img.palette.empty() && img.palette.size() <= 256 &&
         img.indices.size() == img.IndexStride() * static_cast<std::size_t>(img.height);
}

bool EncodeBmp(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  try {
    const bool eight = HasPalette(img);
    const std::size_t entries = eight ? img.palette.size() : 0;
    const std::size_t stride = eight ? img.IndexStride() : img.Stride();
    const std::uint64_t pixels = static_cast<std::uint64_t>(stride) * img.height;
    const std::uint64_t offset = 14 + 40 + 4 * entries;
    // The file size field has 32 bits, so a larger result is refused before out is touched.
    if (offset + pixels > 0xFFFFFFFFull) return false;
    out.clear();
    out.reserve(static_cast<std::size_t>(offset + pixels));
    out.push_back('B');
    out.push_back('M');
    io::PutLe32(out, static_cast<std::uint32_t>(offset + pixels));
    io::PutLe32(out, 0);
    io::PutLe32(out, static_cast<std::uint32_t>(offset));
    io::PutLe32(out, 40);
    io::PutLe32(out, static_cast<std::uint32_t>(img.width));
    io::PutLe32(out, static_cast<std::uint32_t>(img.height));
    io::PutLe16(out, 1);
    io::PutLe16(out, eight ? 8 : 24);
    io::PutLe32(out, kRgb);
    io::PutLe32(out, static_cast<std::uint32_t>(pixels));
    io::PutLe32(out, 2835);  // 72 dpi
    io::PutLe32(out, 2835);
    // A 0 here would tell a reader, ReadHeader included, to expect the full 256 entries.
    io::PutLe32(out, static_cast<std::uint32_t>(entries));
    io::PutLe32(out, 0);
    // Blue is in the low byte, so little-endian output gives blue, green, red; the mask zeroes the
    // reserved fourth byte.
    for (std::size_t i = 0; i < entries; ++i) io::PutLe32(out, img.palette[i] & 0xFFFFFF);
    const std::vector<std::uint8_t>& rows = eight ? img.indices : img.bits;
    // Copied unchanged, padding included: both layouts are bottom row first with rows padded to 4
    // bytes, and the header's positive height says so.
    out.insert(out.end(), rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(pixels));
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace

const Codec kBmpCodec = {kTypeBmp, "bmp", Sniff, DecodeBmp, EncodeBmp};

}  // namespace codecs
