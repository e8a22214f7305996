// KitImage core: decoding, encoding, saving, pixel and alpha access, and the
// shape operations. Scaling, sharpening and turning live in
// kit_image_transform.cpp; colour reduction and HSL in kit_image_colour.cpp.
#include "imaging/kit_image.h"

#include <algorithm>
#include <new>

#include "imaging/codecs/picture_file.h"
#include "platform/file_io.h"

// Holds one picture as a raster with optional alpha and palette, and reads, writes and reshapes
// it. Load fetches a file's bytes and passes them to Decode, which hands a valid raster to Adopt;
// Save writes what Encode produces. A failed read leaves an empty picture, whereas Crop builds its
// result in a separate raster and moves it in through TakeResult, so its failure leaves the old
// picture in place.
KitImage::KitImage(const std::uint8_t* data, std::size_t size, int type) { Decode(data, size, type); }

// The JPEG scale, quality and marker-keeping settings are not touched, so they carry over to the
// next picture.
void KitImage::ResetPicture() {
  raster_ = codecs::Raster{};
  type_ = 0;
  source_width_ = 0;
  source_height_ = 0;
  jpeg_markers_.clear();
}

// With dst null the result replaces this picture, which keeps its type and markers. Otherwise dst
// is emptied first and takes this picture's type and, if asked, its source size. dst must not
// point to this picture, since the reset would clear the type before it is copied.
void KitImage::TakeResult(codecs::Raster&& out, KitImage* dst, bool keep_source_size) {
  KitImage& target = dst != nullptr ? *dst : *this;
  if (dst != nullptr) {
    target.ResetPicture();
    target.type_ = type_;
    if (keep_source_size) {
      target.source_width_ = source_width_;
      target.source_height_ = source_height_;
    }
  }
  target.raster_ = std::move(out);
  // Read from the target's raster, so this has to follow the move.
  if (!keep_source_size) {
    target.source_width_ = target.raster_.width;
    target.source_height_ = target.raster_.height;
  }
}

void KitImage::Adopt(codecs::Raster&& raster, codecs::DecodeInfo&& info, int type) {
  raster_ = std::move(raster);
  raster_.palette.clear();  // a decoded picture is 24-bit
  raster_.indices.clear();
  type_ = type;
  // Where the decoder reports no source size, the raster's own size stands in.
  source_width_ = info.source_width > 0 ? info.source_width : raster_.width;
  source_height_ = info.source_height > 0 ? info.source_height : raster_.height;
  jpeg_markers_ = std::move(info.jpeg_markers);
}

bool KitImage::Decode(const std::uint8_t* data, std::size_t size, int type) {
  try {
    // Resetting first means that even empty input leaves no earlier picture behind.
    ResetPicture();
    if (data == nullptr || size == 0) return false;
    codecs::ByteSource src{data, size};
    codecs::DecodeOptions opt;
    opt.jpeg_scale = jpeg_scale_;
    codecs::Raster raster;
    codecs::DecodeInfo info;
    if (!codecs::Decode(src, type, opt, raster, info) || !raster.IsValid()) {
      ResetPicture();
      return false;
    }
    // The type the decoder reports is kept, which need not be the one asked for.
    const int found = info.type;
    Adopt(std::move(raster), std::move(info), found);
    return true;
  } catch (...) {
    ResetPicture();
    return false;
  }
}

bool KitImage::Decode(const std::vector<std::uint8_t>& data, int type) {
  return Decode(data.data(), data.size(), type);
}

bool KitImage::Load(const std::string& path, int type) {
  try {
    ResetPicture();
    std::optional<std::vector<std::uint8_t>> bytes = codecs::ReadPictureFile(path, type);
    if (!bytes) return false;
    return Decode(*bytes, type);
  } catch (...) {
    ResetPicture();
    return false;
  }
}

bool KitImage::Encode(std::vector<std::uint8_t>& out, int type) const {
  try {
    out.clear();
    if (!IsValid()) return false;
    codecs::EncodeOptions opt;
    opt.jpeg_quality = jpeg_quality_;
    if (keep_jpeg_markers_) opt.jpeg_markers = jpeg_markers_;
    // Success without any bytes counts as failure, so Save does not write an empty file.
    if (!codecs::Encode(raster_, type, opt, out) || out.empty()) {
      out.clear();
      return false;
    }
    return true;
  } catch (...) {
    out.clear();
    return false;
  }
}

bool KitImage::Save(const std::string& path, int type) const {
  try {
    std::vector<std::uint8_t> bytes;
    // The picture is encoded in memory before the path is touched, so a failed encoding leaves an
    // existing file alone.
    if (path.empty() || !Encode(bytes, type)) return false;
    return platform::WriteFileAtomic(path, bytes);
  } catch (...) {
    return false;
  }
}

void KitImage::SetJpegScale(int scale) {
  // Other values are ignored and the previous scale stays, whereas the quality is clamped: 0
  // becomes 1 and 150 becomes 100.
  if (scale == 1 || scale == 2 || scale == 4 || scale == 8) jpeg_scale_ = scale;
}

void KitImage::SetJpegQuality(int quality) { jpeg_quality_ = std::clamp(quality, 1, 100); }

int KitImage::GetBpp() const {
  if (!IsValid()) return 0;
  return HasPalette() ? 8 : 24;
}

std::uint8_t* KitImage::GetBits(int row) {
  if (!IsValid() || row < 0 || row >= raster_.height) return nullptr;
  return raster_.Row(row);
}

const std::uint8_t* KitImage::GetBits(int row) const {
  if (!IsValid() || row < 0 || row >= raster_.height) return nullptr;
  return raster_.Row(row);
}

KitColor KitImage::GetPixelColor(int x, int y, bool get_alpha) const {
  if (!IsValid() || !IsInside(x, y)) return KitColor{};
  const std::uint8_t* p = raster_.Row(y) + static_cast<std::size_t>(x) * 3;
  KitColor c{p[0], p[1], p[2], 0};
  if (get_alpha) c.alpha = AlphaGet(x, y);
  return c;
}

std::uint8_t KitImage::GrayValue(KitColor c) {
  // The weights add up to 1024, which the shift by 10 divides out: white stays 255, and pure red
  // gives 306 * 255 >> 10 = 76.
  return static_cast<std::uint8_t>((306 * c.red + 601 * c.green + 117 * c.blue) >> 10);
}

// An existing plane keeps its levels. A new one starts at 255, the level AlphaGet answers without
// a plane, so creating it changes no reading.
bool KitImage::AlphaCreate() {
  if (!IsValid()) return false;
  if (!raster_.alpha.empty()) return true;
  try {
    raster_.alpha.assign(static_cast<std::size_t>(raster_.width) * raster_.height, 255);
  } catch (const std::bad_alloc&) {
    raster_.alpha.clear();
    return false;
  }
  return true;
}

void KitImage::AlphaDelete() {
  raster_.alpha.clear();
  // Clearing alone would keep the memory reserved.
  raster_.alpha.shrink_to_fit();
}

std::uint8_t KitImage::AlphaGet(int x, int y) const {
  if (raster_.alpha.empty() || !IsInside(x, y)) return 255;
  return raster_.alpha[static_cast<std::size_t>(y) * raster_.width + x];
}

void KitImage::AlphaSet(int x, int y, std::uint8_t level) {
  if (raster_.alpha.empty() || !IsInside(x, y)) return;
  raster_.alpha[static_cast<std::size_t>(y) * raster_.width + x] = level;
}

void KitImage::AlphaSet(std::uint8_t level) {
  std::fill(raster_.alpha.begin(), raster_.alpha.end(), level);
}

bool KitImage::Create(int width, int height, int bpp) {
  ResetPicture();
  // Either depth gets the same raster, as bpp is used only for this check.
  if (bpp != 24 && bpp != 8) return false;
  codecs::Raster r;
  if (!r.Allocate(width, height)) return false;
  raster_ = std::move(r);
  source_width_ = width;
  source_height_ = height;
  return true;
}

void KitImage::Destroy() { ResetPicture(); }

void KitImage::Clear(std::uint8_t level) {
  std::fill(raster_.bits.begin(), raster_.bits.end(), level);
  // The indices no longer match the filled bits, so they go together with the palette; the alpha
  // plane stays as it was.
  if (!raster_.palette.empty()) {
    raster_.palette.clear();
    raster_.indices.clear();
  }
}

bool KitImage::Copy(const KitImage& src, bool copy_pixels, bool copy_alpha) {
  if (&src == this) return IsValid();
  try {
    codecs::Raster r;
    if (copy_pixels) {
      r = src.raster_;
    } else {
      // Without pixels only the shape is taken over: the size, the depth and, where the source has
      // one, an alpha plane set to 255.
      if (src.IsValid() && !r.Allocate(src.GetWidth(), src.GetHeight())) return false;
      r.depth = src.raster_.depth;
      if (src.AlphaIsValid()) r.alpha.assign(src.raster_.alpha.size(), 255);
    }
    if (!copy_alpha) r.alpha.clear();
    raster_ = std::move(r);
    type_ = src.type_;
    source_width_ = src.source_width_;
    source_height_ = src.source_height_;
    // Copying an invalid source counts as success.
    return src.IsValid() ? IsValid() : true;
  } catch (const std::bad_alloc&) {
    ResetPicture();
    return false;
  }
}

bool KitImage::Crop(int left, int top, int right, int bottom, KitImage* dst) {
  // TakeResult needs null for a crop in place.
  if (dst == this) dst = nullptr;
  if (!IsValid()) return false;
  const int w = raster_.width, h = raster_.height;
  const int x0 = std::clamp(left, 0, w), x1 = std::clamp(right, 0, w);
  // The edges are cut to the picture and then turned over, as raster rows run from the bottom up:
  // with height 100, top 10 and bottom 30 give y0 70 and y1 90, so rows 70 to 89 are copied.
  const int t0 = std::clamp(top, 0, h), t1 = std::clamp(bottom, 0, h);
  if (x1 <= x0 || t1 <= t0) return false;
  // Rows counted from the top: row t is kit row h - 1 - t.
  const int y0 = h - t1, y1 = h - t0;
  try {
    codecs::Raster out;
    if (!out.Allocate(x1 - x0, y1 - y0)) return false;
    out.depth = raster_.depth;
    for (int y = y0; y < y1; ++y)
      std::copy_n(raster_.Row(y) + static_cast<std::size_t>(x0) * 3,
                  static_cast<std::size_t>(x1 - x0) * 3, out.Row(y - y0));
    if (!raster_.alpha.empty()) {
      // The alpha plane has one byte a pixel and no padding, so its rows are found by width
      // instead of through Row.
      out.alpha.resize(static_cast<std::size_t>(out.width) * out.height);
      for (int y = y0; y < y1; ++y)
        std::copy_n(raster_.alpha.data() + static_cast<std::size_t>(y) * w + x0, out.width,
                    out.alpha.data() + static_cast<std::size_t>(y - y0) * out.width);
    }
    // The cropped size also becomes the source size.
    TakeResult(std::move(out), dst, false);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool KitImage::IncreaseBpp(int bpp) {
  if (bpp != 24 || !IsValid()) return false;
  // The bits hold three bytes a pixel even beside a palette, so dropping the palette and indices
  // is the whole conversion.
  raster_.palette.clear();
  raster_.indices.clear();
  return true;
}
