// The codec layer: one format per file, each described by one Codec row in
// codecs.cpp (the only list of formats). Codecs read from memory and decode
// into a Raster: 24-bit BGR rows, bottom row first, each row padded to 4 bytes,
// with an optional alpha plane. They hold no global state, never throw, and
// refuse any picture above kMaxPixels before allocating its rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace codecs {

// Image type ids, as the rest of the program numbers formats.
enum TypeId : int {
  kTypeUnknown = 0,
  kTypeBmp = 1,
  kTypeGif = 2,
  kTypeJpeg = 3,
  kTypePng = 4,
  kTypeIco = 5,
  kTypeTiff = 6,
  kTypeTga = 7,
  kTypePcx = 8,
  kTypeWbmp = 9,
  kTypeWmf = 10,
  kTypeJp2 = 11,
  kTypeJpc = 12,
  kTypePgx = 13,
  kTypePnm = 14,
  kTypeRas = 15,
};
constexpr int kTypeCount = 16;

// Pictures above this many pixels are refused (decompression bombs).
constexpr std::uint64_t kMaxPixels = 256ull * 1024 * 1024;
// Sides above this are refused whatever the pixel count.
constexpr int kMaxSide = 65535;

// What the source held before it was widened to 24 bits; lets a picture be
// saved again in its own class (a rotated 1-bit file stays 1-bit).
enum class SourceDepth : std::uint8_t { kColour, kGrey, kBilevel, kPalette };

// A read-only view of encoded bytes.
struct ByteSource {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

struct Raster {
  int width = 0;
  int height = 0;
  // Rows bottom first, blue-green-red, each row padded to a multiple of 4 bytes.
  std::vector<std::uint8_t> bits;
  // Empty, or width*height bytes, bottom row first, rows not padded; 255 is opaque.
  std::vector<std::uint8_t> alpha;
  // Empty, or up to 256 BGRA entries together with one index byte per pixel
  // (bottom row first, rows padded to 4), made by the 8-bit reduction; GIF and
  // palette writers use it when present.
  std::vector<std::uint32_t> palette;
  std::vector<std::uint8_t> indices;
  SourceDepth depth = SourceDepth::kColour;
  // Number of frames the file holds (GIF, TIFF, ICO); the first is decoded.
  int frames = 1;

  std::size_t Stride() const { return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}; }
  std::size_t IndexStride() const { return (static_cast<std::size_t>(width) + 3) & ~std::size_t{3}; }
  // Allocates zeroed rows; false (and an empty raster) when the size is out of range
  // or memory runs out.
  bool Allocate(int w, int h);
  std::uint8_t* Row(int y) { return bits.data() + Stride() * static_cast<std::size_t>(y); }
  const std::uint8_t* Row(int y) const { return bits.data() + Stride() * static_cast<std::size_t>(y); }
  bool IsValid() const { return width > 0 && height > 0 && bits.size() == Stride() * static_cast<std::size_t>(height); }
};

// True when w x h is a size a codec may allocate.
bool SizeAllowed(std::int64_t w, std::int64_t h);

struct DecodeOptions {
  int jpeg_scale = 1;  // 1, 2, 4 or 8: JPEG decodes at 1/scale of each side
};

struct EncodeOptions {
  int jpeg_quality = 90;  // 1..100; also drives the JPEG 2000 rate
  // APP1/APP2 segments (marker byte, then payload) a JPEG writer copies out.
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> jpeg_markers;
};

// Side facts a decoder may report beside the pixels.
struct DecodeInfo {
  int source_width = 0;   // the full size when a JPEG was decoded scaled
  int source_height = 0;
  // JPEG only: APP1 (EXIF) and APP2 segments, kept for re-encoding.
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> jpeg_markers;
  // Set by Decode: the type of the codec that read the picture (with type 0,
  // not necessarily the first whose sniffer took the bytes).
  int type = kTypeUnknown;
};

struct Codec {
  TypeId type;
  const char* name;
  // Looks at the first bytes only.
  bool (*sniff)(ByteSource src);
  // Null when the format is not read.
  bool (*decode)(ByteSource src, const DecodeOptions& opt, Raster& out, DecodeInfo& info);
  // Null when the format is not written.
  bool (*encode)(const Raster& img, const EncodeOptions& opt, std::vector<std::uint8_t>& out);
};

// The row of a type id; null for 0 and ids out of range.
const Codec* FindCodec(int type);
// The first codec whose sniffer accepts the bytes, in priority order; null when none.
const Codec* SniffCodec(ByteSource src);

// Decodes by type; type 0 tries every decoder by content. Never throws.
bool Decode(ByteSource src, int type, const DecodeOptions& opt, Raster& out, DecodeInfo& info);
// Encodes by type; false for a type that is not written or a failure. Never throws.
bool Encode(const Raster& img, int type, const EncodeOptions& opt, std::vector<std::uint8_t>& out);

}  // namespace codecs
