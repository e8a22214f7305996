// RAS: Sun raster files, our own code. Reads 1, 8, 24 and 32 bits, types 0
// (old), 1 (standard), 2 (byte-encoded RLE) and 3 (RGB order), with an RGB
// colour map or none (a raw map is skipped). Writes type 1, 24-bit, no map.
// Rows are padded to 16 bits; the RLE is bounded by the rows still to fill.
#include <algorithm>
#include <new>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"

namespace codecs {

// Converts between Sun raster files and the raster. ReadHeader checks the fixed 32-byte header,
// the colour map's length and the least size of the pixel data. Unpack then yields plain padded
// rows whatever the type, so DecodeRas has one pixel loop that looks up a palette or copies
// colours. EncodeRas writes the same header fields followed by uncompressed rows, top row first.
extern const Codec kRasCodec;

namespace {

using io::Bgr;

constexpr std::uint32_t kMagic = 0x59A66A95;
enum : std::uint32_t { kOld = 0, kStandard = 1, kEncoded = 2, kRgb = 3 };

bool Sniff(ByteSource src) {
  io::Reader r(src);
  return r.Be32() == kMagic && !r.failed();
}

struct Header {
  std::uint32_t width = 0, height = 0, depth = 0, type = 0, map_type = 0, map_length = 0;
  // line is the bytes in one unpacked row with its padding; data is the file offset of the pixels,
  // after header and map.
  std::size_t line = 0, data = 0;
};

bool ReadHeader(ByteSource src, Header& h) {
  io::Reader r(src);
  if (r.Be32() != kMagic) return false;
  h.width = r.Be32();
  h.height = r.Be32();
  h.depth = r.Be32();
  r.Skip(4);  // the data length, often zero
  h.type = r.Be32();
  h.map_type = r.Be32();
  h.map_length = r.Be32();
  // A short header must be refused here, before src.size - 32 is computed below, or that
  // subtraction could wrap.
  if (r.failed() || h.type > kRgb || h.map_type > 2) return false;
  if (h.depth != 1 && h.depth != 8 && h.depth != 24 && h.depth != 32) return false;
  if (!SizeAllowed(h.width, h.height)) return false;
  // An RGB map is three planes of equal length, with at most 256 entries each.
  if (h.map_type == 1 && (h.map_length % 3 != 0 || h.map_length > 768)) return false;
  if (h.map_length > src.size - 32) return false;
  // Rounds up to whole 16-bit units: 3 pixels of 24 bits are 72 bits, so 5 units or 10 bytes, one
  // of them padding.
  h.line = ((static_cast<std::size_t>(h.width) * h.depth + 15) / 16) * 2;
  h.data = 32 + static_cast<std::size_t>(h.map_length);
  // For RLE only a lower bound can be tested: 1000 unpacked bytes need at least 4 runs, or 12
  // bytes. It keeps a tiny file from asking for huge rows; Unpack still checks each read.
  const std::uint64_t need = static_cast<std::uint64_t>(h.line) * h.height;
  // A run takes three bytes for at most 256 of them.
  return h.type == kEncoded ? (need + 255) / 256 * 3 <= src.size - h.data : need <= src.size - h.data;
}

// Expands the pixel bytes; for type 2, 0x80 n v is n + 1 copies of v and 0x80 0
// a single 0x80.
bool Unpack(ByteSource src, const Header& h, std::vector<std::uint8_t>& rows) {
  const std::size_t need = h.line * h.height;
  if (h.type != kEncoded) {
    rows.assign(src.data + h.data, src.data + h.data + need);
    return true;
  }
  rows.clear();
  rows.reserve(need);
  io::Reader r(src, h.data);
  // Counts bytes over the whole picture, so a run may cross from one row into the next.
  while (rows.size() < need) {
    const std::uint8_t b = r.U8();
    if (r.failed()) return false;
    if (b != 0x80) {
      rows.push_back(b);
      continue;
    }
    const std::uint8_t n = r.U8();
    if (r.failed()) return false;
    if (n == 0) {
      rows.push_back(0x80);
      continue;
    }
    const std::uint8_t v = r.U8();
    if (r.failed()) return false;
    // n + 1u gives 2 to 256 copies, cut to the room left so that rows ends at exactly need bytes.
    // With n = 5 and 4 bytes missing, 4 are added.
    rows.insert(rows.end(), std::min<std::size_t>(n + 1u, need - rows.size()), v);
  }
  return true;
}

bool DecodeRas(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    Header h;
    if (!ReadHeader(src, h)) return false;
    std::vector<Bgr> map;
    if (h.map_type == 1) {
      const std::size_t n = h.map_length / 3;
      const std::uint8_t* p = src.data + 32;
      // The planes hold all reds, then greens, then blues. With n = 2, entry 1 takes its red from
      // p[1], green from p[3] and blue from p[5].
      for (std::size_t i = 0; i < n; ++i) map.push_back({p[2 * n + i], p[n + i], p[i]});
    }
    // The file's own map wins; the defaults below fill in only when it is absent or empty.
    std::vector<Bgr> palette = map;
    if (palette.empty() && h.depth == 1) palette = {{255, 255, 255}, {0, 0, 0}};  // 1 is black
    if (palette.empty() && h.depth == 8)
      for (int i = 0; i < 256; ++i) palette.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    std::vector<std::uint8_t> rows;
    if (!Unpack(src, h, rows) || !out.Allocate(static_cast<int>(h.width), static_cast<int>(h.height))) {
      out = Raster{};
      return false;
    }
    const bool rgb = h.type == kRgb;
    for (int y = 0; y < out.height; ++y) {
      const std::uint8_t* p = rows.data() + h.line * static_cast<std::size_t>(y);
      for (int x = 0; x < out.width; ++x) {
        Bgr c;
        if (h.depth <= 8) {
          const unsigned index = h.depth == 1 ? (p[x >> 3] >> (7 - (x & 7))) & 1 : p[x];
          // A map may have fewer entries than the index can reach, so an index past its end gets a
          // default Bgr.
          c = index < palette.size() ? palette[index] : Bgr{};
        } else {
          const std::uint8_t* q = h.depth == 24 ? p + 3 * x : p + 4 * x + 1;  // 32-bit: pad byte first
          c = rgb ? Bgr{q[2], q[1], q[0]} : Bgr{q[0], q[1], q[2]};
        }
        io::PutPixel(out, x, y, c);
      }
    }
    out.depth = h.depth <= 8 ? io::DepthOfPalette(palette.data(), palette.size()) : SourceDepth::kColour;
    info.source_width = out.width;
    info.source_height = out.height;
    return true;
  } catch (const std::bad_alloc&) {
    out = Raster{};
    return false;
  }
}

bool EncodeRas(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  try {
    const std::size_t line = ((static_cast<std::size_t>(img.width) * 24 + 15) / 16) * 2;
    const std::uint64_t length = static_cast<std::uint64_t>(line) * img.height;
    // The header stores the length in 32 bits, so a larger picture is refused before out is
    // touched.
    if (length > 0xFFFFFFFFull) return false;
    out.clear();
    out.reserve(32 + static_cast<std::size_t>(length));
    // Eight words in the order ReadHeader takes them; the closing zeros are the map type and map
    // length.
    for (std::uint32_t v :
         {kMagic, static_cast<std::uint32_t>(img.width), static_cast<std::uint32_t>(img.height), 24u,
          static_cast<std::uint32_t>(length), std::uint32_t{kStandard}, 0u, 0u})
      io::PutBe32(out, v);
    for (int y = img.height - 1; y >= 0; --y) {
      const std::uint8_t* row = img.Row(y);
      // Copied unswapped: type 1 keeps blue first, as the raster does.
      out.insert(out.end(), row, row + 3 * static_cast<std::size_t>(img.width));
      // One byte is enough, since 3 * width is at most one short of an even count.
      if (line > 3 * static_cast<std::size_t>(img.width)) out.push_back(0);
    }
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace

const Codec kRasCodec = {kTypeRas, "ras", Sniff, DecodeRas, EncodeRas};

}  // namespace codecs
