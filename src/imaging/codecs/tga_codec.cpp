// TGA: Truevision Targa, our own code. Reads types 1, 2 and 3 (colour-mapped,
// true colour, grey) and their RLE forms 9, 10 and 11, at 8, 15, 16, 24 and 32
// bits, either origin and mirrored rows; 32-bit pixels give the alpha plane.
// Writes type 2: 24-bit, or 32-bit when there is alpha, with the 2.0 footer.
// The format has no magic, so the sniffer asks for a plausible header and the
// pixel bytes it implies; it is tried late.
#include <algorithm>
#include <cstring>
#include <new>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kTgaCodec;

namespace {

using io::Bgr;

constexpr char kFooter[] = "TRUEVISION-XFILE.";  // with its NUL, 18 bytes

struct Header {
  int id_length = 0, map_type = 0, type = 0;
  int map_first = 0, map_length = 0, map_bits = 0;
  int width = 0, height = 0, bits = 0, descriptor = 0;
  std::size_t map_offset = 0, data_offset = 0;

  int base() const { return type & 7; }
  bool rle() const { return (type & 8) != 0; }
  std::size_t pixel_bytes() const { return static_cast<std::size_t>(bits + 7) / 8; }
  std::size_t map_entry_bytes() const { return static_cast<std::size_t>(map_bits + 7) / 8; }
};

// Reads and checks the fixed header and the colour map's place; no pixels.
// The sniffer is strict: map fields must be zero when there is no map.
bool ReadHeader(ByteSource src, Header& h, bool strict) {
  io::Reader r(src);
  h.id_length = r.U8();
  h.map_type = r.U8();
  h.type = r.U8();
  h.map_first = r.Le16();
  h.map_length = r.Le16();
  h.map_bits = r.U8();
  r.Skip(4);
  h.width = r.Le16();
  h.height = r.Le16();
  h.bits = r.U8();
  h.descriptor = r.U8();
  if (r.failed()) return false;
  if (h.type != 1 && h.type != 2 && h.type != 3 && h.type != 9 && h.type != 10 && h.type != 11) return false;
  if (h.map_type > 1 || (h.descriptor & 0xC0) != 0) return false;
  if (h.map_type == 0 && h.map_length != 0 && strict) return false;
  if (h.map_type == 1 && h.map_bits != 15 && h.map_bits != 16 && h.map_bits != 24 && h.map_bits != 32)
    return false;
  switch (h.base()) {
    case 1:
      if (h.map_type != 1 || h.map_length == 0 || (h.bits != 8 && h.bits != 16)) return false;
      break;
    case 2:
      if (h.bits != 15 && h.bits != 16 && h.bits != 24 && h.bits != 32) return false;
      break;
    default:
      if (h.bits != 8 && h.bits != 16) return false;
  }
  if (!SizeAllowed(h.width, h.height)) return false;
  h.map_offset = 18 + static_cast<std::size_t>(h.id_length);
  h.data_offset = h.map_offset + (h.map_type == 1 ? h.map_entry_bytes() * h.map_length : 0);
  if (h.data_offset > src.size) return false;
  const std::uint64_t raw = static_cast<std::uint64_t>(h.width) * h.height * h.pixel_bytes();
  // An RLE packet holds at most 128 pixels in 1 + pixel bytes.
  const std::uint64_t least =
      h.rle() ? (static_cast<std::uint64_t>(h.width) * h.height + 127) / 128 * (1 + h.pixel_bytes()) : raw;
  return least <= src.size - h.data_offset;
}

bool Sniff(ByteSource src) {
  Header h;
  return src.size >= 18 && ReadHeader(src, h, true);
}

struct Colour {
  Bgr c;
  std::uint8_t a = 255;
};

Colour FromBytes(const std::uint8_t* p, int bits) {
  Colour out;
  if (bits == 15 || bits == 16) {
    const unsigned v = p[0] | (p[1] << 8);
    auto five = [](unsigned x) { return static_cast<std::uint8_t>((x << 3) | (x >> 2)); };
    out.c = {five(v & 31), five((v >> 5) & 31), five((v >> 10) & 31)};
  } else {
    out.c = {p[0], p[1], p[2]};
    if (bits == 32) out.a = p[3];
  }
  return out;
}

// Decodes every pixel, in file order, from raw rows or RLE packets; packets may
// run across rows. False when the data ends early.
bool DecodePixels(ByteSource src, const Header& h, const std::vector<Colour>& map, Raster& out,
                  bool& has_alpha) {
  io::Reader r(src, h.data_offset);
  const std::size_t n = h.pixel_bytes();
  const std::uint64_t total = static_cast<std::uint64_t>(h.width) * h.height;
  const bool top_first = (h.descriptor & 0x20) != 0, mirrored = (h.descriptor & 0x10) != 0;
  has_alpha = (h.base() == 2 && h.bits == 32) || (h.base() == 3 && h.bits == 16) ||
              (h.base() == 1 && h.map_bits == 32);
  if (has_alpha) io::AllocateAlpha(out);
  auto convert = [&](const std::uint8_t* p) {
    if (h.base() == 3) {
      Colour c;
      c.c = {p[0], p[0], p[0]};
      if (h.bits == 16) c.a = p[1];
      return c;
    }
    if (h.base() == 2) return FromBytes(p, h.bits);
    const int index = (h.bits == 8 ? p[0] : p[0] | (p[1] << 8)) - h.map_first;
    return index >= 0 && static_cast<std::size_t>(index) < map.size() ? map[index] : Colour{};
  };
  std::uint64_t i = 0;
  auto store = [&](const Colour& c) {
    const int row = static_cast<int>(i / static_cast<std::uint64_t>(h.width));
    const int col = static_cast<int>(i % static_cast<std::uint64_t>(h.width));
    const int x = mirrored ? h.width - 1 - col : col;
    const int top = top_first ? row : h.height - 1 - row;
    io::PutPixel(out, x, top, c.c);
    if (has_alpha) io::AlphaAt(out, x, top) = c.a;
    ++i;
  };
  while (i < total) {
    if (!h.rle()) {
      if (!r.Has(n)) return false;
      store(convert(r.here()));
      r.Skip(n);
      continue;
    }
    const unsigned packet = r.U8();
    const std::uint64_t count = std::min<std::uint64_t>((packet & 0x7F) + 1, total - i);
    if (r.failed()) return false;
    if (packet & 0x80) {
      if (!r.Has(n)) return false;
      const Colour c = convert(r.here());
      r.Skip(n);
      for (std::uint64_t k = 0; k < count; ++k) store(c);
    } else {
      if (!r.Has(n * count)) return false;
      for (std::uint64_t k = 0; k < count; ++k, r.Skip(n)) store(convert(r.here()));
    }
  }
  return true;
}

bool DecodeTga(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    Header h;
    if (!ReadHeader(src, h, false)) return false;
    std::vector<Colour> map;
    std::vector<Bgr> map_colours;
    if (h.map_type == 1 && h.base() == 1) {
      const std::uint8_t* p = src.data + h.map_offset;
      for (int k = 0; k < h.map_length; ++k, p += h.map_entry_bytes()) {
        map.push_back(FromBytes(p, h.map_bits));
        map_colours.push_back(map.back().c);
      }
    }
    if (!out.Allocate(h.width, h.height)) return false;
    bool has_alpha = false;
    if (!DecodePixels(src, h, map, out, has_alpha)) {
      out = Raster{};
      return false;
    }
    if (has_alpha) {
      // Writers that leave the alpha bytes at zero mean "no alpha", not "invisible".
      if (std::all_of(out.alpha.begin(), out.alpha.end(), [](std::uint8_t a) { return a == 0; }))
        out.alpha.clear();
      io::DropOpaqueAlpha(out);
    }
    out.depth = h.base() == 3   ? SourceDepth::kGrey
                : h.base() == 1 ? io::DepthOfPalette(map_colours.data(), map_colours.size())
                                : SourceDepth::kColour;
    info.source_width = out.width;
    info.source_height = out.height;
    return true;
  } catch (const std::bad_alloc&) {
    out = Raster{};
    return false;
  }
}

bool EncodeTga(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  if (img.width > 0xFFFF || img.height > 0xFFFF) return false;
  try {
    const bool alpha = io::HasAlpha(img);
    out.clear();
    out.reserve(18 + static_cast<std::size_t>(img.width) * img.height * (alpha ? 4 : 3) + 26);
    const std::uint8_t head[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out.insert(out.end(), head, head + 12);
    io::PutLe16(out, static_cast<std::uint32_t>(img.width));
    io::PutLe16(out, static_cast<std::uint32_t>(img.height));
    out.push_back(alpha ? 32 : 24);
    out.push_back(alpha ? 8 : 0);  // bottom-left origin
    for (int y = 0; y < img.height; ++y) {
      const std::uint8_t* row = img.Row(y);
      if (!alpha) {
        out.insert(out.end(), row, row + 3 * static_cast<std::size_t>(img.width));
        continue;
      }
      for (int x = 0; x < img.width; ++x) {
        out.insert(out.end(), row + 3 * x, row + 3 * x + 3);
        out.push_back(io::AlphaOf(img, x, y));
      }
    }
    io::PutLe32(out, 0);  // no extension area
    io::PutLe32(out, 0);  // no developer area
    out.insert(out.end(), kFooter, kFooter + sizeof kFooter);
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace

const Codec kTgaCodec = {kTypeTga, "tga", Sniff, DecodeTga, EncodeTga};

}  // namespace codecs
