// ICO and CUR: Windows icons and cursors, our own code. Reads entries of 1, 4,
// 8, 24 and 32 bits with their AND mask (the mask, or the 32-bit alpha, becomes
// the alpha plane) and PNG-compressed entries through the PNG codec; the
// largest, then deepest entry is shown, the next one when it is damaged.
// Writes one entry up to 256 x 256: 24-bit, or 32-bit when there is alpha.
#include <algorithm>
#include <new>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"

namespace codecs {

extern const Codec kIcoCodec;

namespace {

using io::Bgr;

constexpr std::size_t kMaxTries = 8;
constexpr std::uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(ByteSource s) { return s.size >= 8 && std::equal(kPngMagic, kPngMagic + 8, s.data); }

bool Sniff(ByteSource src) {
  io::Reader r(src);
  const std::uint16_t reserved = r.Le16(), type = r.Le16(), count = r.Le16();
  if (r.failed() || reserved != 0 || (type != 1 && type != 2) || count == 0) return false;
  if (!r.Has(16ull * count)) return false;
  r.Skip(8);
  const std::uint32_t bytes = r.Le32(), offset = r.Le32();
  return bytes > 0 && offset >= 6 + 16ull * count && offset < src.size;
}

// One directory entry: where its bytes are and what size and depth it holds.
struct Entry {
  ByteSource bytes;
  std::int64_t area = 0;
  int bpp = 0;
};

bool Describe(Entry& e) {
  io::Reader r(e.bytes);
  if (IsPng(e.bytes)) {
    r.Skip(16);
    // Only the order matters here: sides past the cap count as just past it.
    const std::int64_t w = std::min<std::uint32_t>(r.Be32(), kMaxSide + 1);
    const std::int64_t h = std::min<std::uint32_t>(r.Be32(), kMaxSide + 1);
    const int depth = r.U8(), colour = r.U8();
    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    if (r.failed()) return false;
    e.area = w * h;
    e.bpp = depth * channels;
    return true;
  }
  const std::uint32_t size = r.Le32();
  const std::int64_t w = static_cast<std::int32_t>(r.Le32()), h = static_cast<std::int32_t>(r.Le32());
  r.Skip(2);
  e.bpp = r.Le16();
  if (r.failed() || size < 40) return false;
  e.area = w * (h / 2);
  return true;
}

// The bitmap of one entry: an info header with the height doubled, the palette,
// the colour rows and the AND mask, all bottom row first.
bool DecodeDib(ByteSource src, Raster& out) {
  io::Reader r(src);
  const std::uint32_t info_size = r.Le32();
  const std::int64_t w = static_cast<std::int32_t>(r.Le32());
  const std::int64_t h = static_cast<std::int32_t>(r.Le32()) / 2;
  r.Skip(2);
  const int bpp = r.Le16();
  const std::uint32_t compression = r.Le32();
  r.Skip(12);
  const std::uint32_t colours_used = r.Le32();
  if (r.failed() || info_size < 40 || compression != 0 || !SizeAllowed(w, h)) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  if (!r.Seek(info_size)) return false;
  std::vector<Bgr> palette;
  if (bpp <= 8) {
    std::size_t n = std::size_t{1} << bpp;
    if (colours_used != 0 && colours_used < n) n = colours_used;
    if (!r.Has(4ull * n)) return false;
    palette.resize(n);
    for (Bgr& c : palette) c.b = r.U8(), c.g = r.U8(), c.r = r.U8(), r.Skip(1);
  }
  const std::uint64_t xor_stride = ((static_cast<std::uint64_t>(w) * bpp + 31) / 32) * 4;
  const std::uint64_t and_stride = ((static_cast<std::uint64_t>(w) + 31) / 32) * 4;
  if (!r.Has((xor_stride + and_stride) * static_cast<std::uint64_t>(h))) return false;
  if (!out.Allocate(static_cast<int>(w), static_cast<int>(h))) return false;
  io::AllocateAlpha(out);
  const std::uint8_t* xor_rows = r.here();
  const std::uint8_t* and_rows = xor_rows + xor_stride * static_cast<std::uint64_t>(h);
  bool any_alpha = false;
  for (int y = 0; y < out.height; ++y) {  // y counts from the bottom, as the file does
    const std::uint8_t* p = xor_rows + xor_stride * static_cast<std::uint64_t>(y);
    const int top = out.height - 1 - y;
    for (int x = 0; x < out.width; ++x) {
      unsigned index = 0;
      Bgr c;
      switch (bpp) {
        case 1: index = (p[x >> 3] >> (7 - (x & 7))) & 1; break;
        case 4: index = (p[x >> 1] >> ((x & 1) ? 0 : 4)) & 15; break;
        case 8: index = p[x]; break;
        case 24: c = {p[3 * x], p[3 * x + 1], p[3 * x + 2]}; break;
        default:
          c = {p[4 * x], p[4 * x + 1], p[4 * x + 2]};
          io::AlphaAt(out, x, top) = p[4 * x + 3];
          any_alpha = any_alpha || p[4 * x + 3] != 0;
      }
      if (bpp <= 8) c = index < palette.size() ? palette[index] : Bgr{};
      io::PutPixel(out, x, top, c);
    }
  }
  if (!any_alpha) {  // the AND mask says which pixels are transparent
    for (int y = 0; y < out.height; ++y) {
      const std::uint8_t* m = and_rows + and_stride * static_cast<std::uint64_t>(y);
      for (int x = 0; x < out.width; ++x)
        io::AlphaAt(out, x, out.height - 1 - y) = ((m[x >> 3] >> (7 - (x & 7))) & 1) ? 0 : 255;
    }
  }
  io::DropOpaqueAlpha(out);
  out.depth = bpp <= 8 ? io::DepthOfPalette(palette.data(), palette.size()) : SourceDepth::kColour;
  return true;
}

bool DecodeEntry(const Entry& e, const DecodeOptions& opt, Raster& out, DecodeInfo& info) {
  if (!IsPng(e.bytes)) return DecodeDib(e.bytes, out);
  const Codec* png = FindCodec(kTypePng);
  if (png == nullptr || png->decode == nullptr) return false;
  DecodeInfo unused;
  return png->decode(e.bytes, opt, out, unused) && out.IsValid();
}

bool DecodeIco(ByteSource src, const DecodeOptions& opt, Raster& out, DecodeInfo& info) {
  try {
    io::Reader r(src);
    const std::uint16_t reserved = r.Le16(), type = r.Le16(), count = r.Le16();
    if (r.failed() || reserved != 0 || (type != 1 && type != 2) || count == 0) return false;
    if (!r.Has(16ull * count)) return false;
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
      r.Skip(8);
      const std::uint32_t bytes = r.Le32(), offset = r.Le32();
      if (offset >= src.size || bytes == 0) continue;
      Entry e;
      e.bytes = {src.data + offset, std::min<std::size_t>(bytes, src.size - offset)};
      if (Describe(e)) entries.push_back(e);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.area != b.area ? a.area > b.area : a.bpp > b.bpp;
    });
    // A few of the best entries are tried, so a directory of thousands of broken
    // entries costs no more than a few decodes.
    if (entries.size() > kMaxTries) entries.resize(kMaxTries);
    for (const Entry& e : entries) {
      out = Raster{};
      if (DecodeEntry(e, opt, out, info)) {
        out.frames = count;
        info.source_width = out.width;
        info.source_height = out.height;
        return true;
      }
    }
    out = Raster{};
    return false;
  } catch (const std::bad_alloc&) {
    out = Raster{};
    return false;
  }
}

bool EncodeIco(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  if (img.width > 256 || img.height > 256) return false;
  try {
    const bool alpha = io::HasAlpha(img);
    const int bpp = alpha ? 32 : 24;
    const std::size_t xor_stride = ((static_cast<std::size_t>(img.width) * bpp + 31) / 32) * 4;
    const std::size_t and_stride = ((static_cast<std::size_t>(img.width) + 31) / 32) * 4;
    const std::size_t image = (xor_stride + and_stride) * static_cast<std::size_t>(img.height);
    out.clear();
    io::PutLe16(out, 0);
    io::PutLe16(out, 1);
    io::PutLe16(out, 1);
    out.push_back(static_cast<std::uint8_t>(img.width & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<std::uint8_t>(img.height & 0xFF));
    out.push_back(0);
    out.push_back(0);
    io::PutLe16(out, 1);
    io::PutLe16(out, static_cast<std::uint32_t>(bpp));
    io::PutLe32(out, static_cast<std::uint32_t>(40 + image));
    io::PutLe32(out, 22);
    io::PutLe32(out, 40);
    io::PutLe32(out, static_cast<std::uint32_t>(img.width));
    io::PutLe32(out, static_cast<std::uint32_t>(img.height * 2));
    io::PutLe16(out, 1);
    io::PutLe16(out, static_cast<std::uint32_t>(bpp));
    io::PutLe32(out, 0);
    io::PutLe32(out, static_cast<std::uint32_t>(image));
    for (int i = 0; i < 4; ++i) io::PutLe32(out, 0);
    for (int y = 0; y < img.height; ++y) {
      const std::uint8_t* row = img.Row(y);
      if (!alpha) {
        out.insert(out.end(), row, row + xor_stride);
        continue;
      }
      for (int x = 0; x < img.width; ++x) {
        out.insert(out.end(), row + 3 * x, row + 3 * x + 3);
        out.push_back(io::AlphaOf(img, x, y));
      }
    }
    for (int y = 0; y < img.height; ++y) {
      std::vector<std::uint8_t> mask(and_stride, 0);
      if (alpha)
        for (int x = 0; x < img.width; ++x)
          if (io::AlphaOf(img, x, y) < 128) mask[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
      out.insert(out.end(), mask.begin(), mask.end());
    }
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace

const Codec kIcoCodec = {kTypeIco, "ico", Sniff, DecodeIco, EncodeIco};

}  // namespace codecs
