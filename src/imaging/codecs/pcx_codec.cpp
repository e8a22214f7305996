// PCX: ZSoft Paintbrush pictures, our own code. Reads 1-bit, 1-bit planar (up
// to 4 planes, 16 colours), 2- and 4-bit packed, 8-bit with the 256-colour
// table at the end of the file, and 8-bit 3-plane (24-bit) and 4-plane (with
// alpha), RLE or plain. Writes version 5, 8-bit 3-plane RLE. Runs may cross
// row ends; every run is bounded by the rows still to fill.
#include <algorithm>
#include <new>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"

namespace codecs {

// Turns PCX bytes into a raster and a raster back into PCX, published to the rest of the program
// through one codec entry. Both sniffing and decoding start with the same header check, which
// settles the geometry and layout the later steps rely on. Decoding then chooses a palette, finds
// where the pixel data ends, rejects files too short for their claimed size, and unpacks one scan
// line of all planes at a time into pixels. Encoding fills in a fixed header and run-length codes
// each row as three separate colour planes.
extern const Codec kPcxCodec;

namespace {

using io::Bgr;

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kTableSize = 769;  // 0x0C and 256 RGB triples

// The colours a 16-colour file means when its header table is left empty.
constexpr Bgr kEga[16] = {{0, 0, 0},     {170, 0, 0},    {0, 170, 0},    {170, 170, 0},
                          {0, 0, 170},   {170, 0, 170},  {0, 85, 170},   {170, 170, 170},
                          {85, 85, 85},  {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
                          {85, 85, 255}, {255, 85, 255}, {85, 255, 255}, {255, 255, 255}};

// Filled by ReadHeader and valid only when that returns true.
struct Header {
  int version = 0, encoding = 0, bits = 0, planes = 0;
  int width = 0, height = 0;
  std::size_t line = 0;  // bytes per line of one plane
};

bool ReadHeader(ByteSource src, Header& h) {
  io::Reader r(src);
  if (r.U8() != 0x0A) return false;
  h.version = r.U8();
  h.encoding = r.U8();
  h.bits = r.U8();
  const int x0 = r.Le16(), y0 = r.Le16(), x1 = r.Le16(), y1 = r.Le16();
  r.Seek(65);
  h.planes = r.U8();
  h.line = r.Le16();
  // The last field read ends at byte 68, so the reads alone don't prove a full header. DecodePcx
  // relies on the size check when it reads the 48 palette bytes at offset 16 directly.
  if (r.failed() || src.size < kHeaderSize) return false;
  if (h.version > 5 || h.version == 1 || h.encoding > 1) return false;
  const bool known = (h.bits == 1 && h.planes >= 1 && h.planes <= 4) ||
                     ((h.bits == 2 || h.bits == 4) && h.planes == 1) ||
                     (h.bits == 8 && (h.planes == 1 || h.planes == 3 || h.planes == 4));
  if (!known || x1 < x0 || y1 < y0) return false;
  h.width = x1 - x0 + 1;
  h.height = y1 - y0 + 1;
  if (!SizeAllowed(h.width, h.height)) return false;
  // One plane's line must hold a whole row, or the pixel loop would index past it. Five pixels at
  // 2 bits need 10 bits, so line must be at least 2.
  return h.line * 8 >= static_cast<std::size_t>(h.width) * h.bits;
}

bool Sniff(ByteSource src) {
  Header h;
  return ReadHeader(src, h);
}

// Unpacks the RLE stream one scan line (all planes) at a time.
class Unpacker {
 public:
  Unpacker(ByteSource src, std::size_t end, bool rle) : r_(src, kHeaderSize), end_(end), rle_(rle) {}
  // Fills exactly n bytes or returns false when the data runs out. What is left of a run stays in
  // run_ and value_, so the next call starts with it.
  bool Line(std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n;) {
      if (run_ > 0) {
        const std::size_t k = std::min<std::size_t>(run_, n - i);
        std::fill(out + i, out + i + k, value_);
        run_ -= k, i += k;
        continue;
      }
      if (r_.pos() >= end_) return false;
      const std::uint8_t b = r_.U8();
      // Two set top bits mark a run whose low six bits are the count: C5 07 gives five 07 bytes. A
      // count of zero uses up its value byte and writes nothing.
      if (rle_ && (b & 0xC0) == 0xC0) {
        if (r_.pos() >= end_) return false;
        run_ = b & 0x3F;
        value_ = r_.U8();
      } else {
        out[i++] = b;
      }
    }
    return true;
  }

 private:
  io::Reader r_;
  std::size_t end_;
  bool rle_;
  std::size_t run_ = 0;
  std::uint8_t value_ = 0;
};

bool DecodePcx(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    Header h;
    if (!ReadHeader(src, h)) return false;
    std::vector<Bgr> palette;
    std::size_t end = src.size;
    if (h.bits == 8 && h.planes == 1) {
      const bool table = src.size >= kHeaderSize + kTableSize && src.data[src.size - kTableSize] == 0x0C;
      if (table) {
        // Pixel data stops where the table starts, so the unpacker can't take colours for pixels.
        end = src.size - kTableSize;
        const std::uint8_t* p = src.data + end + 1;
        for (int i = 0; i < 256; ++i, p += 3) palette.push_back({p[2], p[1], p[0]});
      } else if (h.version >= 5) {
        return false;  // the table is missing: the file was cut
      } else {
        for (int i = 0; i < 256; ++i) palette.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
      }
    } else if (h.bits == 1 && h.planes == 1) {
      palette = {{0, 0, 0}, {255, 255, 255}};
    } else if (h.planes < 3) {
      // Gives 4 entries for 2-bit packed or two 1-bit planes, and 16 for 4-bit packed.
      const std::size_t n = std::size_t{1} << (h.bits * h.planes);
      const std::uint8_t* p = src.data + 16;
      bool empty = true;
      for (std::size_t i = 0; i < n; ++i, p += 3) {
        palette.push_back({p[2], p[1], p[0]});
        empty = empty && p[0] == 0 && p[1] == 0 && p[2] == 0;
      }
      if (empty && n == 16) palette.assign(kEga, kEga + 16);
    } else if (h.bits == 1) {
      const std::uint8_t* p = src.data + 16;
      bool empty = true;
      for (int i = 0; i < 16; ++i, p += 3) {
        palette.push_back({p[2], p[1], p[0]});
        empty = empty && p[0] == 0 && p[1] == 0 && p[2] == 0;
      }
      if (empty) palette.assign(kEga, kEga + 16);
    }
    // Each two RLE bytes give at most 63: a tiny file cannot claim a huge picture.
    const std::uint64_t total = static_cast<std::uint64_t>(h.line) * h.planes * h.height;
    // For 640 x 480 in three planes, total is 921600, so at least 29256 bytes are needed. Checking
    // before Allocate avoids reserving memory for a picture the data can't fill.
    const std::uint64_t least = h.encoding == 1 ? total / 63 * 2 : total;
    if (least > end - kHeaderSize) return false;
    if (!out.Allocate(h.width, h.height)) return false;
    const bool alpha = h.bits == 8 && h.planes == 4;
    if (alpha) io::AllocateAlpha(out);
    std::vector<std::uint8_t> scan(h.line * h.planes);
    Unpacker unpack(src, end, h.encoding == 1);
    for (int y = 0; y < h.height; ++y) {
      if (!unpack.Line(scan.data(), scan.size())) {
        out = Raster{};
        return false;
      }
      for (int x = 0; x < h.width; ++x) {
        if (h.bits == 8 && h.planes >= 3) {
          // The planes lie one after another in scan, h.line bytes each, with red first; Bgr wants
          // blue first.
          io::PutPixel(out, x, y, {scan[2 * h.line + x], scan[h.line + x], scan[x]});
          if (alpha) io::AlphaAt(out, x, y) = scan[3 * h.line + x];
          continue;
        }
        unsigned index = 0;
        if (h.bits == 8) {
          index = scan[x];
        } else if (h.bits == 1) {
          // Plane p supplies bit p of the index. Pixel 10 is bit 5 of byte 1 in each plane.
          for (int p = 0; p < h.planes; ++p)
            index |= ((scan[p * h.line + (x >> 3)] >> (7 - (x & 7))) & 1u) << p;
        } else {
          // The leftmost pixel sits in the highest bits. At 2 bits, pixel 5 is in byte 1 with
          // shift 4.
          const int per = 8 / h.bits, shift = 8 - h.bits * (x % per + 1);
          index = (scan[x / per] >> shift) & ((1u << h.bits) - 1);
        }
        io::PutPixel(out, x, y, index < palette.size() ? palette[index] : Bgr{});
      }
    }
    if (alpha) io::DropOpaqueAlpha(out);
    out.depth = h.planes >= 3 && h.bits == 8 ? SourceDepth::kColour
                                             : io::DepthOfPalette(palette.data(), palette.size());
    info.source_width = out.width;
    info.source_height = out.height;
    return true;
  } catch (const std::bad_alloc&) {
    out = Raster{};
    return false;
  }
}

void PutRle(std::vector<std::uint8_t>& out, const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n;) {
    std::size_t run = 1;
    while (i + run < n && run < 63 && p[i + run] == p[i]) ++run;
    // A lone byte of 0xC0 or more also needs a count, or the reader would take it for one: C5 is
    // written as C1 C5.
    if (run > 1 || (p[i] & 0xC0) == 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
    out.push_back(p[i]);
    i += run;
  }
}

bool EncodePcx(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  // Width 0xFFFF would round up to a line of 0x10000, which doesn't fit its 16-bit field.
  if (img.width > 0xFFFE || img.height > 0xFFFF) return false;
  try {
    // Rounds up to an even length, so width 5 gives 6. The extra byte keeps its initial zero, as
    // the copy loop stops at the width.
    const std::size_t line = (static_cast<std::size_t>(img.width) + 1) & ~std::size_t{1};
    out.assign(kHeaderSize, 0);
    out[0] = 0x0A, out[1] = 5, out[2] = 1, out[3] = 8;
    auto put16 = [&](std::size_t at, std::uint32_t v) {
      out[at] = static_cast<std::uint8_t>(v), out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    // The header stores the last column and row, not the size; ReadHeader adds the one back.
    put16(8, static_cast<std::uint32_t>(img.width - 1));
    put16(10, static_cast<std::uint32_t>(img.height - 1));
    put16(12, 72);
    put16(14, 72);
    out[65] = 3;
    put16(66, static_cast<std::uint32_t>(line));
    put16(68, 1);
    std::vector<std::uint8_t> plane(line, 0);
    for (int y = img.height - 1; y >= 0; --y) {  // the file is top row first
      const std::uint8_t* row = img.Row(y);
      for (int c = 2; c >= 0; --c) {  // red, green, blue planes
        for (int x = 0; x < img.width; ++x) plane[x] = row[3 * x + c];
        PutRle(out, plane.data(), line);
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace

// The earlier extern declaration gives this const external linkage; without it the name would be
// local to this source file.
const Codec kPcxCodec = {kTypePcx, "pcx", Sniff, DecodePcx, EncodePcx};

}  // namespace codecs
