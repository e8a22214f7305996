// PNG through libpng, from memory. Reads every colour type and depth, interlaced or
// not: 16-bit samples are reduced to 8, palettes and low depths widened, and an
// alpha channel or tRNS chunk becomes the alpha plane. Writes 24-bit colour, or
// 32-bit when the picture has an alpha plane. A file is read to its end: one cut
// short is refused. All libpng state is per call.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "imaging/codecs/codec.h"

namespace codecs {
namespace {

// Deflate expands one byte to at most about 1032; a header claiming more rows than
// the bytes present could code at that ratio is a lie.
constexpr std::uint64_t kMaxInflateRatio = 1100;

const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool SniffPng(ByteSource src) {
  return src.size >= 8 && std::memcmp(src.data, kSignature, 8) == 0;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// ---------------------------------------------------------------------------
// Decoding

struct Reader {
  ByteSource src;
  std::size_t pos = 0;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (length > r->src.size - r->pos) png_error(png, "file cut short");
  std::memcpy(data, r->src.data + r->pos, length);
  r->pos += length;
}

// Owns libpng's structs and the decode buffers, so a longjmp leaks nothing.
struct PngDecoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Reader reader;
  std::vector<std::uint8_t> rgba;  // the whole picture, 4 bytes a pixel, when it has alpha
  std::vector<png_bytep> rows;
  ~PngDecoder() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  }
};

SourceDepth DepthOf(int colour_type, int bit_depth) {
  if (colour_type == PNG_COLOR_TYPE_PALETTE) return SourceDepth::kPalette;
  if ((colour_type & PNG_COLOR_MASK_COLOR) == 0)
    return bit_depth == 1 ? SourceDepth::kBilevel : SourceDepth::kGrey;
  return SourceDepth::kColour;
}

// The libpng decode with its setjmp; buffers live in the PngDecoder.
bool RunDecode(PngDecoder& d, Raster& out) {
  png_structp png = d.png;
  png_infop info = d.info;
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &d.reader, ReadBytes);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);

  png_uint_32 w = 0, h = 0;
  int bit_depth = 0, colour_type = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &bit_depth, &colour_type, &interlace, nullptr, nullptr);
  if (!SizeAllowed(w, h)) return false;
  const int channels = png_get_channels(png, info);
  const std::uint64_t raw_rows =
      (static_cast<std::uint64_t>(w) * channels * bit_depth + 7) / 8 + 1;
  if (raw_rows * h / kMaxInflateRatio > d.reader.src.size) return false;

  const bool alpha = (colour_type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);  // palette to colour, low grey depths to 8, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const std::size_t out_channels = png_get_channels(png, info);
  if (out_channels != (alpha ? 4u : 3u) || png_get_bit_depth(png, info) != 8) return false;

  if (!out.Allocate(static_cast<int>(w), static_cast<int>(h))) return false;
  d.rows.resize(h);
  if (alpha) {
    d.rgba.resize(static_cast<std::size_t>(w) * 4 * h);
    for (png_uint_32 y = 0; y < h; ++y) d.rows[y] = d.rgba.data() + static_cast<std::size_t>(y) * w * 4;
  } else {
    // Three-channel rows go straight into the bottom-up raster.
    for (png_uint_32 y = 0; y < h; ++y) d.rows[y] = out.Row(static_cast<int>(h - 1 - y));
  }
  png_read_image(png, d.rows.data());
  png_read_end(png, nullptr);

  if (alpha) {
    out.alpha.resize(static_cast<std::size_t>(w) * h);
    for (png_uint_32 y = 0; y < h; ++y) {
      const std::uint8_t* s = d.rows[y];
      const int dy = static_cast<int>(h - 1 - y);
      std::uint8_t* p = out.Row(dy);
      std::uint8_t* a = out.alpha.data() + static_cast<std::size_t>(dy) * w;
      for (png_uint_32 x = 0; x < w; ++x, s += 4, p += 3) {
        p[0] = s[0];
        p[1] = s[1];
        p[2] = s[2];
        a[x] = s[3];
      }
    }
  }
  out.depth = DepthOf(colour_type, bit_depth);
  return true;
}

bool DecodePng(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    if (!SniffPng(src)) return false;
    PngDecoder d;
    d.reader.src = src;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (d.png == nullptr) return false;
    d.info = png_create_info_struct(d.png);
    if (d.info == nullptr) return false;
    if (RunDecode(d, out)) {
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

struct Writer {
  std::vector<std::uint8_t>* out;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* w = static_cast<Writer*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    w->out->insert(w->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  if (failed) png_error(png, "out of memory");
}

void FlushBytes(png_structp) {}

struct PngEncoder {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Writer writer;
  std::vector<std::uint8_t> row;  // one BGRA row when writing alpha
  ~PngEncoder() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
};

bool RunEncode(PngEncoder& e, const Raster& img) {
  png_structp png = e.png;
  png_infop info = e.info;
  if (setjmp(png_jmpbuf(png))) return false;

  const bool alpha = img.alpha.size() == static_cast<std::size_t>(img.width) * img.height;
  png_set_write_fn(png, &e.writer, WriteBytes, FlushBytes);
  png_set_IHDR(png, info, static_cast<png_uint_32>(img.width), static_cast<png_uint_32>(img.height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);
  for (int y = img.height - 1; y >= 0; --y) {
    if (alpha) {
      const std::uint8_t* p = img.Row(y);
      const std::uint8_t* a = img.alpha.data() + static_cast<std::size_t>(y) * img.width;
      std::uint8_t* q = e.row.data();
      for (int x = 0; x < img.width; ++x, p += 3, q += 4) {
        q[0] = p[0];
        q[1] = p[1];
        q[2] = p[2];
        q[3] = a[x];
      }
      png_write_row(png, e.row.data());
    } else {
      png_write_row(png, const_cast<std::uint8_t*>(img.Row(y)));
    }
  }
  png_write_end(png, nullptr);
  return true;
}

bool EncodePng(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!img.IsValid()) return false;
  try {
    PngEncoder e;
    e.writer.out = &out;
    e.row.resize(static_cast<std::size_t>(img.width) * 4);
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (e.png == nullptr) return false;
    e.info = png_create_info_struct(e.png);
    if (e.info == nullptr) return false;
    if (RunEncode(e, img)) return true;
  } catch (const std::bad_alloc&) {
  }
  out.clear();
  return false;
}

}  // namespace

extern const Codec kPngCodec;
const Codec kPngCodec = {kTypePng, "png", SniffPng, DecodePng, EncodePng};

}  // namespace codecs
