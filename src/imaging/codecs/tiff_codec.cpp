// TIFF through libtiff, from memory. Reads the first page of any layout libtiff's
// RGBA reader handles (strips or tiles, every photometric it knows, alpha in extra
// samples); the pages are counted. Writes one page of 8-bit RGB, Deflate-compressed
// with the horizontal predictor. Errors and warnings go to handlers of the handle
// itself, so nothing is global and nothing is printed.
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "imaging/codecs/codec.h"

namespace codecs {
namespace {

// A page whose strips or tiles claim less data than its pixels could ever be coded
// in is a lie. LZW, the loosest of the common codings, reaches about 2730:1.
constexpr std::uint64_t kMaxCodingRatio = 4096;
// libtiff refuses single allocations above this (beside our own pixel cap).
constexpr tmsize_t kMaxSingleAlloc = 1536ll * 1024 * 1024;
// Pages counted before giving up counting.
constexpr int kMaxPagesCounted = 10000;

bool SniffTiff(ByteSource src) {
  if (src.size < 4) return false;
  const std::uint8_t* d = src.data;
  return (d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
         (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43));
}

int SilentHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// A growable byte file for libtiff: reads stop at the end, writes past it grow it.
struct MemoryFile {
  const std::uint8_t* data = nullptr;  // reading
  std::size_t size = 0;
  std::vector<std::uint8_t>* out = nullptr;  // writing
  std::uint64_t pos = 0;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (n <= 0 || f->pos >= f->size) return 0;
  const std::size_t take = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), f->size - f->pos);
  std::memcpy(buf, f->data + f->pos, take);
  f->pos += take;
  return static_cast<tmsize_t>(take);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t n) {
  auto* f = static_cast<MemoryFile*>(h);
  if (f->out == nullptr || n < 0) return -1;
  try {
    const std::uint64_t end = f->pos + static_cast<std::uint64_t>(n);
    if (end > f->out->size()) f->out->resize(end);
    std::memcpy(f->out->data() + f->pos, buf, static_cast<std::size_t>(n));
    f->pos = end;
    f->size = f->out->size();
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return n;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence) {
  auto* f = static_cast<MemoryFile*>(h);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = f->pos;
  else if (whence == SEEK_END) base = f->size;
  const std::uint64_t to = base + off;
  if (to < base || to > (1ull << 40)) return static_cast<toff_t>(-1);
  f->pos = to;
  return to;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<MemoryFile*>(h)->size; }
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

struct TiffHandle {
  TIFF* tif = nullptr;
  ~TiffHandle() {
    if (tif != nullptr) TIFFClose(tif);
  }
};

TIFF* Open(MemoryFile& file, const char* mode) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  if (opts == nullptr) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(opts, SilentHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, SilentHandler, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, kMaxSingleAlloc);
  TIFF* tif = TIFFClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                MapProc, UnmapProc, opts);
  TIFFOpenOptionsFree(opts);
  return tif;
}

// ---------------------------------------------------------------------------
// Decoding

// True when the strips or tiles the page declares lie inside the file and could
// hold its pixels.
bool DataPresent(TIFF* tif, std::uint32_t w, std::uint32_t h, std::size_t file_size) {
  const bool tiled = TIFFIsTiled(tif);
  const std::uint32_t chunks = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
  std::uint64_t* counts = nullptr;
  std::uint64_t* offsets = nullptr;
  if (chunks == 0 ||
      !TIFFGetField(tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) ||
      !TIFFGetField(tif, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) || counts == nullptr ||
      offsets == nullptr)
    return false;
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < chunks; ++i) {
    if (offsets[i] > file_size || counts[i] > file_size - offsets[i]) return false;
    total += counts[i];
  }
  std::uint16_t compression = COMPRESSION_NONE, bits = 1, samples = 1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  const std::uint64_t raw = (static_cast<std::uint64_t>(w) * bits * samples + 7) / 8 * h;
  switch (compression) {
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_JBIG:
      return total >= h / 64;  // fax codes spend some bits on every row
    default:
      return total >= raw / kMaxCodingRatio;
  }
}

SourceDepth DepthOf(TIFF* tif) {
  std::uint16_t photometric = PHOTOMETRIC_RGB, bits = 8;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return SourceDepth::kColour;
  if (photometric == PHOTOMETRIC_PALETTE) return SourceDepth::kPalette;
  if (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)
    return bits == 1 ? SourceDepth::kBilevel : SourceDepth::kGrey;
  return SourceDepth::kColour;
}

bool HasAlpha(TIFF* tif) {
  std::uint16_t count = 0;
  std::uint16_t* kinds = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) || kinds == nullptr) return false;
  for (std::uint16_t i = 0; i < count; ++i)
    if (kinds[i] == EXTRASAMPLE_ASSOCALPHA || kinds[i] == EXTRASAMPLE_UNASSALPHA) return true;
  return false;
}

// The RGBA reader hands colours multiplied by alpha; the alpha plane goes beside
// colours that are not.
void Unpremultiply(const std::uint32_t* s, std::uint8_t* bgr, std::uint8_t* alpha, std::uint32_t w) {
  for (std::uint32_t x = 0; x < w; ++x, bgr += 3) {
    const unsigned a = TIFFGetA(s[x]);
    alpha[x] = static_cast<std::uint8_t>(a);
    if (a == 0 || a == 255) continue;
    for (int k = 0; k < 3; ++k) bgr[k] = static_cast<std::uint8_t>(std::min(255u, (bgr[k] * 255u + a / 2) / a));
  }
}

int CountPages(TIFF* tif) {
  int pages = 1;
  while (pages < kMaxPagesCounted && TIFFReadDirectory(tif)) ++pages;
  return pages;
}

bool DecodeTiff(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    if (!SniffTiff(src)) return false;
    MemoryFile file;
    file.data = src.data;
    file.size = src.size;
    TiffHandle h;
    h.tif = Open(file, "rm");
    if (h.tif == nullptr) return false;
    std::uint32_t w = 0, ht = 0;
    if (!TIFFGetField(h.tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(h.tif, TIFFTAG_IMAGELENGTH, &ht))
      return false;
    if (!SizeAllowed(w, ht) || !DataPresent(h.tif, w, ht, src.size)) return false;
    char message[1024] = "";
    if (!TIFFRGBAImageOK(h.tif, message)) return false;

    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(w) * ht);
    if (!TIFFReadRGBAImageOriented(h.tif, w, ht, rgba.data(), ORIENTATION_BOTLEFT, 1)) {
      out = Raster{};
      return false;
    }
    const bool alpha = HasAlpha(h.tif);
    if (!out.Allocate(static_cast<int>(w), static_cast<int>(ht))) return false;
    if (alpha) out.alpha.resize(static_cast<std::size_t>(w) * ht);
    // The RGBA reader's rows are bottom first already.
    for (std::uint32_t y = 0; y < ht; ++y) {
      const std::uint32_t* s = rgba.data() + static_cast<std::size_t>(y) * w;
      std::uint8_t* p = out.Row(static_cast<int>(y));
      for (std::uint32_t x = 0; x < w; ++x, p += 3) {
        p[0] = static_cast<std::uint8_t>(TIFFGetB(s[x]));
        p[1] = static_cast<std::uint8_t>(TIFFGetG(s[x]));
        p[2] = static_cast<std::uint8_t>(TIFFGetR(s[x]));
      }
      if (alpha) Unpremultiply(s, out.Row(static_cast<int>(y)), out.alpha.data() + static_cast<std::size_t>(y) * w, w);
    }
    out.depth = DepthOf(h.tif);
    out.frames = CountPages(h.tif);
    info.source_width = out.width;
    info.source_height = out.height;
    return true;
  } catch (const std::bad_alloc&) {
  }
  out = Raster{};
  return false;
}

// ---------------------------------------------------------------------------
// Encoding

// Writes the page through an open handle; the caller's handle closes the file.
bool WritePage(TIFF* tif, const Raster& img) {
  const auto w = static_cast<std::uint32_t>(img.width), h = static_cast<std::uint32_t>(img.height);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
  for (std::uint32_t y = 0; y < h; ++y) {
    const std::uint8_t* p = img.Row(static_cast<int>(h - 1 - y));
    for (std::uint32_t x = 0; x < w; ++x) {
      row[3 * x] = p[3 * x + 2];
      row[3 * x + 1] = p[3 * x + 1];
      row[3 * x + 2] = p[3 * x];
    }
    if (TIFFWriteScanline(tif, row.data(), y, 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) != 0;
}

bool EncodeTiff(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!img.IsValid()) return false;
  try {
    MemoryFile file;
    file.out = &out;
    bool ok = false;
    {
      TiffHandle h;
      h.tif = Open(file, "w");
      ok = h.tif != nullptr && WritePage(h.tif, img);
    }  // closing flushes the rest
    if (ok && !out.empty()) return true;
  } catch (const std::bad_alloc&) {
  }
  out.clear();
  return false;
}

}  // namespace

extern const Codec kTiffCodec;
const Codec kTiffCodec = {kTypeTiff, "tiff", SniffTiff, DecodeTiff, EncodeTiff};

}  // namespace codecs
