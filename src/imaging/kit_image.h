// KitImage: the picture object every part of the program decodes into, edits
// and saves from. It wraps a codecs::Raster (24-bit BGR rows, bottom row first,
// each row padded to 4 bytes, optional alpha plane) and keeps the per-object
// JPEG settings (decode scale, quality, kept APPn segments). No wx, no GL, no
// global state: objects may be used on any thread, one object per thread.
// Nothing throws out of it; every failure, bad_alloc included, is a false result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "imaging/codecs/codec.h"

// One pixel as the kit passes it. `alpha` is 255 for opaque.
struct KitColor {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  std::uint8_t alpha = 0;

  friend bool operator==(const KitColor&, const KitColor&) = default;
};

inline KitColor KitRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                       std::uint8_t alpha = 255) {
  return KitColor{blue, green, red, alpha};
}

// Hue, saturation and lightness on the kit's 0..255 integer scale.
struct KitHsl {
  std::uint8_t hue = 0;
  std::uint8_t saturation = 0;
  std::uint8_t lightness = 0;

  friend bool operator==(const KitHsl&, const KitHsl&) = default;
};

using JpegMarkers = std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>;

class KitImage {
 public:
  // Resample modes.
  static constexpr int kResampleSmooth = 0;   // bilinear; area average when shrinking
  static constexpr int kResampleNearest = 1;  // nearest pixel
  static constexpr int kResampleCubic = 2;    // bicubic

  KitImage() = default;
  // Decodes the buffer at once as the given type (0: any type, by content);
  // IsValid() tells whether it worked.
  KitImage(const std::uint8_t* data, std::size_t size, int type);
  KitImage(const KitImage&) = default;
  KitImage(KitImage&&) noexcept = default;
  KitImage& operator=(const KitImage&) = default;
  KitImage& operator=(KitImage&&) noexcept = default;
  virtual ~KitImage() = default;

  // --- Decoding and encoding -------------------------------------------------
  // Reads the whole file and decodes it as `type` (0: every decoder, by
  // content). The JPEG scale set by SetJpegScale applies. On failure the
  // object is left empty.
  bool Load(const std::string& path, int type = 0);
  bool Decode(const std::uint8_t* data, std::size_t size, int type = 0);
  bool Decode(const std::vector<std::uint8_t>& data, int type = 0);
  // Writes the picture as `type` through a temporary file in the same folder
  // and a rename: a failed save leaves the target as it was.
  bool Save(const std::string& path, int type) const;
  // Encodes as `type` into `out` (cleared first); false when the type is not
  // written or the picture is empty.
  bool Encode(std::vector<std::uint8_t>& out, int type) const;

  // 1, 2, 4 or 8: every later JPEG decode of this object comes out reduced by
  // this much in each direction (sides rounded up). Other values are refused
  // and keep the current scale. Sticky, and copied with the object.
  void SetJpegScale(int scale);
  int GetJpegScale() const { return jpeg_scale_; }
  // 1..100 (clamped); used by JPEG and JPEG 2000 encodes. Default 90.
  void SetJpegQuality(int quality);
  int GetJpegQuality() const { return jpeg_quality_; }

  // APP1 (EXIF) and APP2 segments of the last JPEG decode. A JPEG encode
  // writes them back only when SetKeepJpegMarkers(true) was called.
  const JpegMarkers& GetJpegMarkers() const { return jpeg_markers_; }
  void SetJpegMarkers(JpegMarkers markers) { jpeg_markers_ = std::move(markers); }
  void SetKeepJpegMarkers(bool keep) { keep_jpeg_markers_ = keep; }
  bool GetKeepJpegMarkers() const { return keep_jpeg_markers_; }

  // The type id of the last successful decode (0 when none).
  int GetType() const { return type_; }
  // The size of the picture in the file: differs from the decoded size after
  // a scaled JPEG decode.
  int GetSourceWidth() const { return source_width_; }
  int GetSourceHeight() const { return source_height_; }
  codecs::SourceDepth GetSourceDepth() const { return raster_.depth; }
  int GetNumFrames() const { return raster_.frames; }

  // --- Shape and pixels ------------------------------------------------------
  bool IsValid() const { return raster_.IsValid(); }
  int GetWidth() const { return raster_.width; }
  int GetHeight() const { return raster_.height; }
  // 24 after a decode or Create; 8 after DecreaseBpp(8); 0 when empty.
  int GetBpp() const;
  // Bytes per row (width * 3 rounded up to 4).
  std::size_t GetEffWidth() const { return raster_.Stride(); }
  // Row `row` (0 = bottom row); null when empty or the row is out of range.
  // Writing through it on an 8-bit picture leaves the index rows behind:
  // IncreaseBpp(24) first.
  std::uint8_t* GetBits(int row = 0);
  const std::uint8_t* GetBits(int row = 0) const;
  const codecs::Raster& GetRaster() const { return raster_; }

  bool IsInside(int x, int y) const {
    return x >= 0 && y >= 0 && x < raster_.width && y < raster_.height;
  }
  // (x, y) counted from the bottom-left pixel. Outside the picture: black,
  // alpha 0. With get_alpha the alpha is the plane's value (255 when there is
  // no alpha plane); without it, alpha is 0.
  KitColor GetPixelColor(int x, int y, bool get_alpha = true) const;
  // Writes outside the picture are ignored. With set_alpha and an alpha plane
  // the alpha is written too; otherwise the alpha stays. On an 8-bit picture
  // the nearest palette colour is stored.
  void SetPixelColor(int x, int y, KitColor c, bool set_alpha = false);
  // The kit's grey value of a colour: (306 R + 601 G + 117 B) >> 10.
  static std::uint8_t GrayValue(KitColor c);

  // --- Alpha plane -------------------------------------------------------------
  // Creates an opaque plane (255) when there is none; false when empty.
  bool AlphaCreate();
  void AlphaDelete();
  bool AlphaIsValid() const { return !raster_.alpha.empty(); }
  // 255 when there is no plane or (x, y) is outside.
  std::uint8_t AlphaGet(int x, int y) const;
  // Ignored without a plane or outside.
  void AlphaSet(int x, int y, std::uint8_t level);
  // Sets the whole plane; ignored without a plane.
  void AlphaSet(std::uint8_t level);

  // --- Whole-picture operations ------------------------------------------------
  // A new black 24-bit picture (bpp 8 also accepted and treated as 24).
  // Keeps the JPEG settings; false (and empty) for a size out of range.
  bool Create(int width, int height, int bpp = 24);
  // Frees the picture; the JPEG settings stay.
  void Destroy();
  // Sets every byte of the rows to `level` (0: black); alpha untouched.
  void Clear(std::uint8_t level = 0);
  // Takes the picture of `src` (pixels or only the shape, with or without its
  // alpha plane) and keeps this object's JPEG settings and markers.
  bool Copy(const KitImage& src, bool copy_pixels = true, bool copy_alpha = true);
  // Cuts out columns left..right-1 and rows top..bottom-1, rows counted from
  // the top (window coordinates), clipped to the picture; alpha comes along.
  // Into `dst` when given, else in place.
  bool Crop(int left, int top, int right, int bottom, KitImage* dst = nullptr);

  // Makes the picture 24-bit again (drops the 8-bit palette). Only 24 is taken.
  bool IncreaseBpp(int bpp);
  // Reduces to 8 bits on a fixed 256-colour palette (6x6x6 cube and greys),
  // with Floyd-Steinberg error diffusion when asked. The rows then hold the
  // palette colours and GetRaster() carries the palette and index rows. Only 8
  // is taken.
  bool DecreaseBpp(int bpp, bool error_diffusion = true);

  // Scales to new_width x new_height. Without `dst` the picture itself is
  // replaced. Alpha is scaled along.
  bool Resample(int new_width, int new_height, int mode = kResampleNearest,
                KitImage* dst = nullptr);
  // Fits the picture into a box of box_width x box_height keeping its aspect
  // ratio (shrinking only), centred on `background`. Without `dst` the
  // picture itself is replaced.
  bool Thumbnail(int box_width, int box_height, KitColor background, KitImage* dst = nullptr);
  // Sharpens: out = in + amount * (in - gaussian blur(radius)), only where the
  // difference exceeds `threshold`.
  bool UnsharpMask(float radius = 5.0f, float amount = 0.5f, int threshold = 0);
  // A quarter turn anticlockwise / clockwise.
  bool RotateLeft(KitImage* dst = nullptr);
  bool RotateRight(KitImage* dst = nullptr);

  // --- Filters and spectra (kit_image_fft.cpp) ---------------------------------
  // Each pixel becomes 255 - (max - min) per channel over the size x size window
  // reaching size / 2 pixels left and below it; pixels outside the picture read
  // as the nearest edge pixel. False for a size below 1 or an empty picture.
  bool Edge(int size = 3);
  // Two-dimensional FFT of the grey values less 128: real part from
  // `src_real`, imaginary part from `src_imag` (either may be null: zeros).
  // Rows then columns, each pass divided by its length when forward
  // (direction 1) or not when inverse (-1). With force_fft a side that is no
  // power of two is resampled up to one, else such a side fails. With
  // magnitude, `dst_real` receives 4 x 2^(log2(longest side) - 4) x (3 + ln|z|)
  // clamped to 0..255 (0 where |z| is 0) as grey, `dst_imag` the phase scaled
  // to 0..255; otherwise the two parts offset by 128 and clamped. The sides of
  // both inputs must agree. Either destination may be null.
  bool FFT2(const KitImage* src_real, const KitImage* src_imag, KitImage* dst_real,
            KitImage* dst_imag, int direction = 1, bool force_fft = true,
            bool magnitude = true) const;

  // --- Colour conversions ------------------------------------------------------
  // The kit's integer conversion (HSLMAX 255): a grey has hue 170.
  static KitHsl RGBtoHSL(KitColor rgb);
  // The inverse; the result's alpha is 255.
  static KitColor HSLtoRGB(KitHsl hsl);

 protected:
  // Takes a decoded raster (used by the loaders).
  void Adopt(codecs::Raster&& raster, codecs::DecodeInfo&& info, int type);
  // Everything but the JPEG settings back to empty.
  void ResetPicture();
  // True after DecreaseBpp(8): palette and index rows match the picture.
  bool HasPalette() const {
    return !raster_.palette.empty() &&
           raster_.indices.size() == raster_.IndexStride() * static_cast<std::size_t>(raster_.height);
  }

 private:
  // RotateLeft and RotateRight: the turned picture into dst, or in place.
  bool QuarterTurn(KitImage* dst, bool clockwise);
  // Hands a transform's result to dst (emptied first, given this picture's
  // type; never this) or, without dst, keeps it here. With keep_source_size
  // the reported source size stays this picture's, else it is the result's.
  void TakeResult(codecs::Raster&& out, KitImage* dst, bool keep_source_size);

  codecs::Raster raster_;
  int type_ = 0;
  int source_width_ = 0;
  int source_height_ = 0;
  int jpeg_scale_ = 1;
  int jpeg_quality_ = 90;
  bool keep_jpeg_markers_ = false;
  JpegMarkers jpeg_markers_;
};
