// GIF through giflib 5, from memory. Reads the first frame, interlaced or not, on a
// canvas of the logical screen (of the frame alone when the screen is absurdly larger);
// its transparent colour, and any screen area the frame leaves uncovered, become clear
// in the alpha plane. The other frames are counted, not decoded. Writes one frame from
// the raster's palette and indices when it has them, else from the colours mapped to a
// fixed palette (a 6x6x6 cube and greys), so any picture can be written. All giflib
// state is per call.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "imaging/codecs/codec.h"

namespace codecs {
namespace {

// One LZW code of at least 3 bits stands for at most 4096 pixels; a frame claiming
// more pixels than that many per byte present is a lie.
constexpr std::uint64_t kMaxPixelsPerByte = 2731;
// A logical screen is taken as the canvas while its area stays within this many
// pixels, or within this many times the first frame's area, whichever is more.
constexpr std::uint64_t kFreeScreenPixels = 4ull * 1024 * 1024;
constexpr std::uint64_t kScreenPerFramePixel = 256;
// Frames counted past the first before giving up counting.
constexpr int kMaxFramesCounted = 10000;

bool SniffGif(ByteSource src) {
  return src.size >= 6 && (std::memcmp(src.data, "GIF87a", 6) == 0 || std::memcmp(src.data, "GIF89a", 6) == 0);
}

// ---------------------------------------------------------------------------
// Decoding

struct Reader {
  ByteSource src;
  std::size_t pos = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* buf, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  if (n <= 0) return 0;
  const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), r->src.size - r->pos);
  std::memcpy(buf, r->src.data + r->pos, take);
  r->pos += take;
  return static_cast<int>(take);
}

struct GifReader {
  GifFileType* gif = nullptr;
  ~GifReader() {
    if (gif != nullptr) {
      int err = 0;
      DGifCloseFile(gif, &err);
    }
  }
};

// Skips one extension block or the coded data of a frame.
bool SkipExtension(GifFileType* gif, GifByteType* ext) {
  while (ext != nullptr)
    if (DGifGetExtensionNext(gif, &ext) != GIF_OK) return false;
  return true;
}

bool SkipFrame(GifFileType* gif) {
  int code_size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(gif, &code_size, &block) != GIF_OK) return false;
  while (block != nullptr)
    if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
  return true;
}

// Counts the frames after the first, as far as the file can be read.
int CountFrames(GifFileType* gif) {
  int frames = 1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK || type == TERMINATE_RECORD_TYPE) return frames;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK || !SkipExtension(gif, ext)) return frames;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK || !SkipFrame(gif)) return frames;
      if (++frames >= kMaxFramesCounted) return frames;
    } else {
      return frames;
    }
  }
}

// The row of the frame that the n-th coded line fills: interlaced frames code rows
// 0, 8, 16.. then 4, 12.. then 2, 6.. then 1, 3..
int InterlacedRow(int n, int height) {
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int count = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (n < count) return kStart[pass] + n * kStep[pass];
    n -= count;
  }
  return -1;
}

bool DecodeFirstFrame(GifFileType* gif, const Reader& reader, Raster& out) {
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext != nullptr && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      if (!SkipExtension(gif, ext)) return false;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      break;
    } else {
      return false;  // the file ends before any frame
    }
  }
  if (DGifGetImageDesc(gif) != GIF_OK) return false;
  const GifImageDesc& desc = gif->Image;
  std::int64_t fx = desc.Left, fy = desc.Top;
  const std::int64_t fw = desc.Width, fh = desc.Height;
  if (!SizeAllowed(fw, fh)) return false;
  if (static_cast<std::uint64_t>(fw) * static_cast<std::uint64_t>(fh) / kMaxPixelsPerByte > reader.src.size)
    return false;
  // The canvas is the logical screen, grown to the frame's own size when the frame is
  // larger; a frame reaching past it is pulled back onto it, so an offset never grows
  // the canvas. A screen far larger than anything the frame covers costs four bytes of
  // the file; the frame is then decoded on its own rectangle.
  // A screen beyond the pixel cap is refused outright, as the file is damaged.
  if (gif->SWidth > 0 && gif->SHeight > 0 && !SizeAllowed(gif->SWidth, gif->SHeight)) return false;
  std::int64_t cw = std::max<std::int64_t>(gif->SWidth, fw);
  std::int64_t ch = std::max<std::int64_t>(gif->SHeight, fh);
  const std::uint64_t frame_area = static_cast<std::uint64_t>(fw) * static_cast<std::uint64_t>(fh);
  if (static_cast<std::uint64_t>(cw) * static_cast<std::uint64_t>(ch) >
      std::max(kFreeScreenPixels, frame_area * kScreenPerFramePixel)) {
    cw = fw;
    ch = fh;
  }
  fx = std::min(fx, cw - fw);
  fy = std::min(fy, ch - fh);
  if (!SizeAllowed(cw, ch)) return false;

  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  const int colours = map != nullptr ? map->ColorCount : 0;
  const bool covers = fx == 0 && fy == 0 && fw == cw && fh == ch;
  const bool has_alpha = !covers || (transparent >= 0 && transparent < 256);

  if (!out.Allocate(static_cast<int>(cw), static_cast<int>(ch))) return false;
  if (has_alpha) out.alpha.assign(static_cast<std::size_t>(cw) * ch, covers ? 255 : 0);
  std::vector<GifByteType> line(static_cast<std::size_t>(fw));
  for (int n = 0; n < fh; ++n) {
    if (DGifGetLine(gif, line.data(), static_cast<int>(fw)) != GIF_OK) return false;
    const int fy_row = desc.Interlace ? InterlacedRow(n, static_cast<int>(fh)) : n;
    if (fy_row < 0) return false;
    const int y = static_cast<int>(ch - 1 - (fy + fy_row));  // raster rows are bottom first
    std::uint8_t* p = out.Row(y) + 3 * fx;
    std::uint8_t* a = has_alpha ? out.alpha.data() + static_cast<std::size_t>(y) * cw + fx : nullptr;
    for (int x = 0; x < fw; ++x, p += 3) {
      const int index = line[x];
      if (index < colours) {  // an index past the colour table stays black
        const GifColorType& c = map->Colors[index];
        p[0] = c.Blue;
        p[1] = c.Green;
        p[2] = c.Red;
      }
      if (a != nullptr) a[x] = index == transparent ? 0 : 255;
    }
  }
  out.depth = SourceDepth::kPalette;
  return true;
}

bool DecodeGif(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    if (!SniffGif(src)) return false;
    Reader reader{src, 0};
    GifReader r;
    int err = 0;
    r.gif = DGifOpen(&reader, ReadBytes, &err);
    if (r.gif == nullptr) return false;
    if (DecodeFirstFrame(r.gif, reader, out)) {
      out.frames = CountFrames(r.gif);
      info.source_width = out.width;
      info.source_height = out.height;
      return true;
    }
  } catch (const std::bad_alloc&) {
  }
  out = Raster{};
  return false;
}

// ---------------------------------------------------------------------------
// Encoding

int WriteBytes(GifFileType* gif, const GifByteType* buf, int n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  try {
    out->insert(out->end(), buf, buf + n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return n;
}

struct GifWriter {
  GifFileType* gif = nullptr;
  ColorMapObject* map = nullptr;
  ~GifWriter() {
    if (gif != nullptr) {
      int err = 0;
      EGifCloseFile(gif, &err);
    }
    if (map != nullptr) GifFreeMapObject(map);
  }
  // Closing writes the trailer; false when that fails.
  bool Close() {
    int err = 0;
    const bool ok = EGifCloseFile(gif, &err) == GIF_OK;
    gif = nullptr;
    return ok;
  }
};

// The fixed palette: 216 cube colours (steps of 51), 39 greys between them, and one
// clear entry last.
constexpr int kCubeColours = 216, kGreys = 39, kClearIndex = 255;

int GreyLevel(int i) { return (i + 1) * 255 / (kGreys + 1); }

void FillFixedPalette(ColorMapObject* map) {
  for (int i = 0; i < kCubeColours; ++i) {
    map->Colors[i].Red = static_cast<GifByteType>(i / 36 * 51);
    map->Colors[i].Green = static_cast<GifByteType>(i / 6 % 6 * 51);
    map->Colors[i].Blue = static_cast<GifByteType>(i % 6 * 51);
  }
  for (int i = 0; i < kGreys; ++i) {
    const auto v = static_cast<GifByteType>(GreyLevel(i));
    map->Colors[kCubeColours + i] = {v, v, v};
  }
  map->Colors[kClearIndex] = {0, 0, 0};
}

// The nearest entry of the fixed palette: the nearest cube colour or the nearest grey.
int NearestFixed(int b, int g, int r) {
  auto step = [](int v) { return (v + 25) / 51; };
  const int rs = step(r), gs = step(g), bs = step(b);
  const int cube = rs * 36 + gs * 6 + bs;
  const int cube_err = (r - rs * 51) * (r - rs * 51) + (g - gs * 51) * (g - gs * 51) + (b - bs * 51) * (b - bs * 51);
  const int mean = (r + g + b) / 3;
  int gi = std::clamp((mean * (kGreys + 1) + 127) / 255 - 1, 0, kGreys - 1);
  const int gv = GreyLevel(gi);
  const int grey_err = (r - gv) * (r - gv) + (g - gv) * (g - gv) + (b - gv) * (b - gv);
  return grey_err < cube_err ? kCubeColours + gi : cube;
}

bool HasOwnPalette(const Raster& img) {
  return !img.palette.empty() && img.palette.size() <= 256 &&
         img.indices.size() == img.IndexStride() * static_cast<std::size_t>(img.height);
}

bool EncodeGif(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!img.IsValid()) return false;
  try {
    const bool own = HasOwnPalette(img);
    const bool alpha = img.alpha.size() == static_cast<std::size_t>(img.width) * img.height;
    GifWriter w;
    int err = 0;
    int transparent = NO_TRANSPARENT_COLOR;
    // giflib wants a power of two colours.
    int size = 2;
    if (own)
      while (size < static_cast<int>(img.palette.size())) size *= 2;
    else
      size = 256;
    w.map = GifMakeMapObject(size, nullptr);
    if (w.map == nullptr) return false;
    if (own) {
      // Entries are BGRA in a 32-bit value: blue in the low byte, alpha in the high.
      for (std::size_t i = 0; i < img.palette.size(); ++i) {
        const std::uint32_t v = img.palette[i];
        w.map->Colors[i] = {static_cast<GifByteType>(v >> 16), static_cast<GifByteType>(v >> 8),
                            static_cast<GifByteType>(v)};
        if (transparent < 0 && (v >> 24) == 0) transparent = static_cast<int>(i);
      }
    } else {
      FillFixedPalette(w.map);
      if (alpha) transparent = kClearIndex;
    }

    w.gif = EGifOpen(&out, WriteBytes, &err);
    if (w.gif == nullptr) return false;
    EGifSetGifVersion(w.gif, transparent >= 0);
    if (EGifPutScreenDesc(w.gif, img.width, img.height, 8, 0, w.map) != GIF_OK) return false;
    if (transparent >= 0) {
      GraphicsControlBlock gcb{};
      gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
      gcb.DelayTime = 0;
      gcb.TransparentColor = transparent;
      GifByteType ext[4];
      const std::size_t n = EGifGCBToExtension(&gcb, ext);
      if (EGifPutExtension(w.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) != GIF_OK) return false;
    }
    if (EGifPutImageDesc(w.gif, 0, 0, img.width, img.height, false, nullptr) != GIF_OK) return false;
    std::vector<GifPixelType> line(static_cast<std::size_t>(img.width));
    for (int y = img.height - 1; y >= 0; --y) {
      if (own) {
        const std::uint8_t* idx = img.indices.data() + img.IndexStride() * static_cast<std::size_t>(y);
        for (int x = 0; x < img.width; ++x)
          line[x] = idx[x] < img.palette.size() ? idx[x] : 0;
      } else {
        const std::uint8_t* p = img.Row(y);
        const std::uint8_t* a = alpha ? img.alpha.data() + static_cast<std::size_t>(y) * img.width : nullptr;
        for (int x = 0; x < img.width; ++x, p += 3)
          line[x] = (a != nullptr && a[x] < 128) ? kClearIndex
                                                 : static_cast<GifPixelType>(NearestFixed(p[0], p[1], p[2]));
      }
      if (EGifPutLine(w.gif, line.data(), img.width) != GIF_OK) return false;
    }
    if (w.Close()) return true;
  } catch (const std::bad_alloc&) {
  }
  out.clear();
  return false;
}

}  // namespace

extern const Codec kGifCodec;
const Codec kGifCodec = {kTypeGif, "gif", SniffGif, DecodeGif, EncodeGif};

}  // namespace codecs
