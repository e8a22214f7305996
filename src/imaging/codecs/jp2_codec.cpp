// JPEG 2000 through OpenJPEG, from memory: JP2 files (boxes) and bare code streams.
// Reads grey, grey with alpha, RGB and RGBA (sYCC converted), any precision scaled to
// 8 bits, signed samples shifted; pictures whose colour components differ in size
// (subsampled chroma) are refused. Truncated code streams are refused too (strict
// mode). Writes 8-bit RGB at a compression ratio of 100 / quality, lossless at 100.
// OpenJPEG's messages are counted per codec, never printed.
#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "imaging/codecs/codec.h"

namespace codecs {
namespace {

const std::uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
const std::uint8_t kJpcSignature[4] = {0xFF, 0x4F, 0xFF, 0x51};

// The size test must come first, since the comparison reads 12 bytes whatever the source holds.
bool SniffJp2(ByteSource src) { return src.size >= 12 && std::memcmp(src.data, kJp2Signature, 12) == 0; }
bool SniffJpc(ByteSource src) { return src.size >= 4 && std::memcmp(src.data, kJpcSignature, 4) == 0; }

// The user pointer is the int registered with the error handler. The text is dropped; callers only
// ask whether the count is above zero, which also catches an error reported by a call that still
// returned success.
void CountMessage(const char*, void* errors) {
  if (errors != nullptr) ++*static_cast<int*>(errors);
}
void IgnoreMessage(const char*, void*) {}

// Owns the three OpenJPEG objects of one call, so each early return and a thrown bad_alloc release
// whatever has been created so far. A member that is destroyed by hand must be set back to null.
struct CodecHandle {
  opj_codec_t* codec = nullptr;
  opj_stream_t* stream = nullptr;
  opj_image_t* image = nullptr;
  ~CodecHandle() {
    if (image != nullptr) opj_image_destroy(image);
    if (stream != nullptr) opj_stream_destroy(stream);
    if (codec != nullptr) opj_destroy_codec(codec);
  }
};

// ---------------------------------------------------------------------------
// Decoding

struct MemoryReader {
  ByteSource src;
  std::size_t pos = 0;
};

// Hands over at most what is left: with 10 bytes remaining, a request for 64 copies 10 and returns
// 10. Only the next call reports the end, as OpenJPEG expects it, with -1 and not 0.
OPJ_SIZE_T ReadProc(void* buf, OPJ_SIZE_T n, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  if (r->pos >= r->src.size) return static_cast<OPJ_SIZE_T>(-1);  // the end of the stream
  const std::size_t take = std::min<std::size_t>(n, r->src.size - r->pos);
  std::memcpy(buf, r->src.data + r->pos, take);
  r->pos += take;
  return take;
}

// Moves either way but stays inside the source, and returns the signed distance really moved:
// asked for -50 at position 20, it goes to 0 and returns -20.
OPJ_OFF_T SkipReadProc(OPJ_OFF_T n, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  if (n < 0) {
    const std::size_t back = std::min<std::size_t>(static_cast<std::size_t>(-n), r->pos);
    r->pos -= back;
    return -static_cast<OPJ_OFF_T>(back);
  }
  const std::size_t skip = std::min<std::size_t>(static_cast<std::size_t>(n), r->src.size - r->pos);
  r->pos += skip;
  return static_cast<OPJ_OFF_T>(skip);
}

OPJ_BOOL SeekReadProc(OPJ_OFF_T to, void* user) {
  auto* r = static_cast<MemoryReader*>(user);
  // A target equal to the size is accepted; the next read there reports the end.
  if (to < 0 || static_cast<std::uint64_t>(to) > r->src.size) return OPJ_FALSE;
  r->pos = static_cast<std::size_t>(to);
  return OPJ_TRUE;
}

// A sample at its precision, signed or not, brought to 0..255.
struct SampleScale {
  std::int64_t offset;  // added first: shifts signed samples to start at 0
  std::int64_t max;     // the largest value after the shift
  int shift;            // > 0: precision above 8, divided by a shift
  std::uint8_t Apply(int sample) const {
    // The sum is 64-bit, so adding the offset to a large sample cannot overflow, and the clamp
    // keeps out-of-range samples from wrapping when narrowed to a byte.
    const std::int64_t v = std::clamp<std::int64_t>(sample + offset, 0, max);
    if (shift > 0) return static_cast<std::uint8_t>(v >> shift);
    // Low precisions are stretched with rounding so that the full range is used: at 4 bits max is
    // 15, and 7 becomes (7 * 255 + 7) / 15 = 119, while 15 becomes 255.
    return static_cast<std::uint8_t>(max == 255 ? v : (v * 255 + max / 2) / max);
  }
};

// Needs a precision of 1 to 31, which ToRaster checks first. Signed 8-bit gives offset 128 and max
// 255, so -128 maps to 0; unsigned 12-bit gives max 4095 and shift 4, so 4095 maps to 255.
SampleScale ScaleOf(const opj_image_comp_t& c) {
  const int prec = static_cast<int>(c.prec);
  return {c.sgnd ? std::int64_t{1} << (prec - 1) : 0, (std::int64_t{1} << prec) - 1, prec > 8 ? prec - 8 : 0};
}

// ToRaster reads all components with one index computed from the first one's size, so a smaller
// plane would be read past its end.
bool SameGeometry(const opj_image_comp_t& a, const opj_image_comp_t& b) {
  return a.w == b.w && a.h == b.h && a.dx == b.dx && a.dy == b.dy && a.x0 == b.x0 && a.y0 == b.y0;
}

// Turns the decoded components into BGR rows and an alpha plane.
bool ToRaster(const opj_image_t& img, Raster& out) {
  const int n = static_cast<int>(img.numcomps);
  if (n < 1 || img.comps == nullptr) return false;
  for (int i = 0; i < n; ++i) {
    const opj_image_comp_t& c = img.comps[i];
    if (c.data == nullptr || c.prec < 1 || c.prec > 31 || !SameGeometry(c, img.comps[0])) return false;
  }
  const bool colour = n >= 3;
  // The component count decides the layout: 1 is grey, 2 grey with alpha, 3 colour, 4 colour with
  // alpha; -1 stands for no alpha.
  const int alpha_comp = colour ? (n >= 4 ? 3 : -1) : (n >= 2 ? 1 : -1);
  const bool sycc = colour && img.color_space == OPJ_CLRSPC_SYCC;
  if (img.color_space == OPJ_CLRSPC_CMYK || img.color_space == OPJ_CLRSPC_EYCC) return false;

  const int w = static_cast<int>(img.comps[0].w), h = static_cast<int>(img.comps[0].h);
  if (!out.Allocate(w, h)) return false;
  // The plane is sized only when there is an alpha component; the loop below writes each of its
  // bytes under the same condition.
  if (alpha_comp >= 0) out.alpha.resize(static_cast<std::size_t>(w) * h);
  SampleScale scale[4];
  for (int i = 0; i < std::min(n, 4); ++i) scale[i] = ScaleOf(img.comps[i]);

  for (int y = 0; y < h; ++y) {
    // OpenJPEG stores the top row first and the raster the bottom row first, so with h = 10 source
    // row 0 lands in Row(9). The alpha index below flips the same way.
    std::uint8_t* p = out.Row(h - 1 - y);
    const std::size_t base = static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x, p += 3) {
      const std::size_t i = base + x;
      if (!colour) {
        p[0] = p[1] = p[2] = scale[0].Apply(img.comps[0].data[i]);
      } else if (sycc) {
        // All three are scaled to 0..255 before the conversion, so 128 is the neutral chroma at
        // any precision. The factors are fixed point with 16 fractional bits: 91881 is about 1.402
        // * 65536, so luma 100 with cr 50 gives red 100 + 70 = 170.
        const int yy = scale[0].Apply(img.comps[0].data[i]);
        const int cb = scale[1].Apply(img.comps[1].data[i]) - 128;
        const int cr = scale[2].Apply(img.comps[2].data[i]) - 128;
        p[2] = static_cast<std::uint8_t>(std::clamp(yy + (91881 * cr + 32768) / 65536, 0, 255));
        p[1] = static_cast<std::uint8_t>(std::clamp(yy - (22554 * cb + 46802 * cr + 32768) / 65536, 0, 255));
        p[0] = static_cast<std::uint8_t>(std::clamp(yy + (116130 * cb + 32768) / 65536, 0, 255));
      } else {
        p[2] = scale[0].Apply(img.comps[0].data[i]);
        p[1] = scale[1].Apply(img.comps[1].data[i]);
        p[0] = scale[2].Apply(img.comps[2].data[i]);
      }
      if (alpha_comp >= 0)
        out.alpha[static_cast<std::size_t>(h - 1 - y) * w + x] = scale[alpha_comp].Apply(img.comps[alpha_comp].data[i]);
    }
  }
  out.depth = colour ? SourceDepth::kColour : SourceDepth::kGrey;
  return true;
}

bool DecodeWith(OPJ_CODEC_FORMAT format, ByteSource src, Raster& out, DecodeInfo& info) {
  // Declared before the handle so that it outlives the stream that points at it.
  MemoryReader reader{src, 0};
  CodecHandle h;
  int errors = 0;
  h.codec = opj_create_decompress(format);
  if (h.codec == nullptr) return false;
  opj_set_error_handler(h.codec, CountMessage, &errors);
  opj_set_warning_handler(h.codec, IgnoreMessage, nullptr);
  opj_set_info_handler(h.codec, IgnoreMessage, nullptr);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  if (!opj_setup_decoder(h.codec, &params) || !opj_decoder_set_strict_mode(h.codec, OPJ_TRUE)) return false;

  h.stream = opj_stream_create(64 * 1024, OPJ_TRUE);
  if (h.stream == nullptr) return false;
  // The null free function leaves the reader with this function; the stream never releases it.
  opj_stream_set_user_data(h.stream, &reader, nullptr);
  // The library cannot learn the length from the callbacks, and uses this value to work out how
  // many bytes remain.
  opj_stream_set_user_data_length(h.stream, src.size);
  opj_stream_set_read_function(h.stream, ReadProc);
  opj_stream_set_skip_function(h.stream, SkipReadProc);
  opj_stream_set_seek_function(h.stream, SeekReadProc);

  if (!opj_read_header(h.stream, h.codec, &h.image) || h.image == nullptr || errors > 0) return false;
  // The size is checked against the cap before a sample is decoded.
  const std::int64_t w = static_cast<std::int64_t>(h.image->x1) - h.image->x0;
  const std::int64_t ht = static_cast<std::int64_t>(h.image->y1) - h.image->y0;
  // The sides were widened to 64 bits before subtracting, so an x1 below x0 yields a negative
  // width and not a huge unsigned one. The component limit matches the four scales ToRaster keeps.
  if (!SizeAllowed(w, ht) || h.image->numcomps < 1 || h.image->numcomps > 4) return false;
  if (!opj_decode(h.codec, h.stream, h.image) || !opj_end_decompress(h.codec, h.stream) || errors > 0)
    return false;
  if (!ToRaster(*h.image, out)) return false;
  info.source_width = out.width;
  info.source_height = out.height;
  return true;
}

bool DecodeJp2(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    if (SniffJp2(src) && DecodeWith(OPJ_CODEC_JP2, src, out, info)) return true;
  } catch (const std::bad_alloc&) {
  }
  // Reached on refusal and on lack of memory alike; it drops a raster that may already be
  // allocated or partly filled.
  out = Raster{};
  return false;
}

bool DecodeJpc(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    if (SniffJpc(src) && DecodeWith(OPJ_CODEC_J2K, src, out, info)) return true;
  } catch (const std::bad_alloc&) {
  }
  out = Raster{};
  return false;
}

// ---------------------------------------------------------------------------
// Encoding

// A growable file: the JP2 writer seeks back to fill in box lengths.
struct MemoryWriter {
  std::vector<std::uint8_t>* out;
  std::size_t pos = 0;
};

// Overwrites bytes already present and grows the vector only when the write passes its end; a gap
// left by an earlier skip or seek is filled with zeros. The bad_alloc is turned into -1 here
// because an exception must not unwind through the C library.
OPJ_SIZE_T WriteProc(void* buf, OPJ_SIZE_T n, void* user) {
  auto* w = static_cast<MemoryWriter*>(user);
  try {
    if (w->pos + n > w->out->size()) w->out->resize(w->pos + n);
  } catch (const std::bad_alloc&) {
    return static_cast<OPJ_SIZE_T>(-1);
  }
  std::memcpy(w->out->data() + w->pos, buf, n);
  w->pos += n;
  return n;
}

// Only the position moves; the vector grows at the next write. Stepping back before the start is
// refused and leaves the position unchanged.
OPJ_OFF_T SkipWriteProc(OPJ_OFF_T n, void* user) {
  auto* w = static_cast<MemoryWriter*>(user);
  if (n < 0 && static_cast<std::size_t>(-n) > w->pos) return -1;
  w->pos = static_cast<std::size_t>(static_cast<OPJ_OFF_T>(w->pos) + n);
  return n;
}

OPJ_BOOL SeekWriteProc(OPJ_OFF_T to, void* user) {
  auto* w = static_cast<MemoryWriter*>(user);
  if (to < 0) return OPJ_FALSE;
  w->pos = static_cast<std::size_t>(to);
  return OPJ_TRUE;
}

// As many resolution levels as the smaller side allows, up to the usual six.
int Resolutions(int w, int h) {
  int levels = 1;
  for (int side = std::min(w, h); levels < 6 && (side >> levels) > 0; ++levels) {
  }
  return levels;
}

bool EncodeWith(OPJ_CODEC_FORMAT format, const Raster& img, const EncodeOptions& opt, std::vector<std::uint8_t>& out) {
  const int quality = std::clamp(opt.jpeg_quality, 1, 100);
  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  params.tcp_numlayers = 1;
  // Makes the encoder allocate bytes by the rates in tcp_rates.
  params.cp_disto_alloc = 1;
  params.numresolution = Resolutions(img.width, img.height);
  if (quality < 100) {
    // Quality 50 asks for a ratio of 2 and quality 80 for 1.25. The irreversible wavelet is lossy
    // by itself, so the lossless branch has to turn it off as well as set the rate to 0.
    params.tcp_rates[0] = 100.0f / static_cast<float>(quality);
    params.irreversible = 1;
  } else {
    params.tcp_rates[0] = 0;  // lossless
    params.irreversible = 0;
  }
  params.tcp_mct = 1;

  opj_image_cmptparm_t comp[3];
  // Clears the fields not set below, among them the component origins.
  std::memset(comp, 0, sizeof comp);
  for (auto& c : comp) {
    c.dx = c.dy = 1;
    c.w = static_cast<OPJ_UINT32>(img.width);
    c.h = static_cast<OPJ_UINT32>(img.height);
    c.prec = 8;
    c.sgnd = 0;
  }
  CodecHandle h;
  h.image = opj_image_create(3, comp, OPJ_CLRSPC_SRGB);
  if (h.image == nullptr) return false;
  // Creating the image does not set its extent, and the encoder takes the picture size from x1 and
  // y1, so both must be filled in before opj_setup_encoder.
  h.image->x1 = static_cast<OPJ_UINT32>(img.width);
  h.image->y1 = static_cast<OPJ_UINT32>(img.height);
  for (int y = 0; y < img.height; ++y) {
    // Undoes the raster's layout: bottom-up BGR rows become top-down planes in R, G, B order. The
    // alpha plane is not read, so transparency is not saved.
    const std::uint8_t* p = img.Row(img.height - 1 - y);
    const std::size_t base = static_cast<std::size_t>(y) * img.width;
    for (int x = 0; x < img.width; ++x, p += 3) {
      h.image->comps[0].data[base + x] = p[2];
      h.image->comps[1].data[base + x] = p[1];
      h.image->comps[2].data[base + x] = p[0];
    }
  }

  int errors = 0;
  h.codec = opj_create_compress(format);
  if (h.codec == nullptr) return false;
  opj_set_error_handler(h.codec, CountMessage, &errors);
  opj_set_warning_handler(h.codec, IgnoreMessage, nullptr);
  opj_set_info_handler(h.codec, IgnoreMessage, nullptr);
  if (!opj_setup_encoder(h.codec, &params, h.image)) return false;

  MemoryWriter writer{&out, 0};
  h.stream = opj_stream_create(64 * 1024, OPJ_FALSE);
  if (h.stream == nullptr) return false;
  opj_stream_set_user_data(h.stream, &writer, nullptr);
  opj_stream_set_write_function(h.stream, WriteProc);
  opj_stream_set_skip_function(h.stream, SkipWriteProc);
  opj_stream_set_seek_function(h.stream, SeekWriteProc);
  if (!opj_start_compress(h.codec, h.image, h.stream) || !opj_encode(h.codec, h.stream) ||
      !opj_end_compress(h.codec, h.stream) || errors > 0)
    return false;
  // The stream may still hold bytes: destroying it flushes them.
  opj_stream_destroy(h.stream);
  // Keeps the handle's destructor from destroying the stream a second time.
  h.stream = nullptr;
  return !out.empty();
}

bool EncodeJp2(const Raster& img, const EncodeOptions& opt, std::vector<std::uint8_t>& out) {
  out.clear();
  try {
    if (img.IsValid() && EncodeWith(OPJ_CODEC_JP2, img, opt, out)) return true;
  } catch (const std::bad_alloc&) {
  }
  // A failed encode may have written part of a file already; the caller gets an empty vector
  // instead.
  out.clear();
  return false;
}

bool EncodeJpc(const Raster& img, const EncodeOptions& opt, std::vector<std::uint8_t>& out) {
  out.clear();
  try {
    if (img.IsValid() && EncodeWith(OPJ_CODEC_J2K, img, opt, out)) return true;
  } catch (const std::bad_alloc&) {
  }
  out.clear();
  return false;
}

}  // namespace

// A const object at namespace scope is local to its file by default; this earlier extern
// declaration gives both tables external linkage, so other files can refer to them.
extern const Codec kJp2Codec, kJpcCodec;
const Codec kJp2Codec = {kTypeJp2, "jp2", SniffJp2, DecodeJp2, EncodeJp2};
const Codec kJpcCodec = {kTypeJpc, "jpc", SniffJpc, DecodeJpc, EncodeJpc};

}  // namespace codecs
