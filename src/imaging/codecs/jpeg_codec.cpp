// JPEG through libjpeg (the 6b API of libjpeg-turbo), from memory. Reads baseline,
// progressive and arithmetic files: colour, grey and CMYK/YCCK (Adobe files store
// CMYK inverted), decoded at 1/1, 1/2, 1/4 or 1/8 of each side, with the APP1 (EXIF)
// and APP2 (ICC) segments kept. Writes 24-bit colour at a quality, 4:2:0, copying the
// given segments. A file that ends before its pixels do is refused, as is a header
// whose size the bytes present could never fill. A reduced decode of a progressive
// file leaves out the scans that carry no coefficient its reduced inverse DCT reads
// (see jpeg_scan_plan.h); the pixels are the same. All libjpeg state is per call.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

#include "imaging/codecs/codec.h"
#include "imaging/codecs/jpeg_scan_plan.h"

namespace codecs {
namespace {

// Progressive files with absurd scan counts take forever to decode; real ones have
// a dozen or so.
constexpr int kMaxScans = 1000;
// Even the most compressible Huffman-coded file spends a bit or more on every 8x8
// block; a header claiming more pixels than this many per byte present is a lie.
constexpr std::uint64_t kMaxPixelsPerByte = 2048;
// The most the library may hold for one decode, beyond our raster: a progressive
// file keeps every coefficient of the picture (two bytes a sample), which near the
// pixel cap runs past a gigabyte; such a file is refused instead.
constexpr long kMaxLibraryMemory = 1L << 30;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  bool eof_seen = false;  // the data ran out and the library made up an end marker
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

// Warnings are silent, except that a file cut short ends the decode: the library
// would otherwise fill the missing rows with grey and succeed. Running out of data
// only counts once the decoder needs bits that are not there, so a file missing
// no more than its end marker is whole. (Multi-scan files are checked after their
// input is absorbed, in RunDecode.)
void OnMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level >= 0) return;
  if (err->pub.msg_code == JWRN_JPEG_EOF) err->eof_seen = true;
  if (err->pub.msg_code == JWRN_HIT_MARKER && err->eof_seen) OnError(cinfo);
}

void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
    OnError(cinfo);
}

void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.pub.output_message = OnOutput;
}

// ---------------------------------------------------------------------------
// Sniffing

bool SniffJpeg(ByteSource src) {
  return src.size >= 3 && src.data[0] == 0xFF && src.data[1] == 0xD8 && src.data[2] == 0xFF;
}

// ---------------------------------------------------------------------------
// Decoding

// Owns the decompressor and every buffer the decode needs, so that a longjmp out
// of the library leaks nothing: the setjmp function below creates no objects.
struct Decompressor {
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_progress_mgr progress{};
  bool created = false;
  std::vector<std::uint8_t> scratch;  // one row of CMYK samples
  std::vector<std::uint8_t> reduced;  // a progressive file without the scans a reduced decode skips
  ~Decompressor() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

int ValidScale(int s) { return (s == 2 || s == 4 || s == 8) ? s : 1; }

// Converts one row of CMYK samples to BGR. Adobe writers store the inks inverted
// (255 is no ink), which is what nearly every CMYK JPEG holds.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

// Spreads grey samples held at the start of a row to BGR, from the right so the
// samples are read before they are overwritten.
void GreyToBgrInPlace(std::uint8_t* row, int width) {
  for (int x = width - 1; x >= 0; --x) {
    const std::uint8_t v = row[x];
    row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = v;
  }
}

void KeepMarkers(const jpeg_decompress_struct& cinfo, DecodeInfo& info) {
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
    if (m->marker != JPEG_APP0 + 1 && m->marker != JPEG_APP0 + 2) continue;
    info.jpeg_markers.emplace_back(static_cast<std::uint8_t>(m->marker),
                                   std::vector<std::uint8_t>(m->data, m->data + m->data_length));
  }
}

// The output colour space and size: BGR, grey for grey files, CMYK (converted
// here) for CMYK and YCCK files, at 1/scale.
void ChooseOutput(jpeg_decompress_struct& cinfo, int scale) {
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo.out_color_space = JCS_GRAYSCALE;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo.out_color_space = JCS_CMYK;
      break;
    default:
      cinfo.out_color_space = JCS_EXT_BGR;
      break;
  }
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(scale);
  jpeg_calc_output_dimensions(&cinfo);
}

// The whole libjpeg decode, with its setjmp. Objects with destructors live in the
// caller; here only references are touched after setjmp.
bool RunDecode(Decompressor& d, ByteSource src, int scale, Raster& out, DecodeInfo& info) {
  jpeg_decompress_struct& cinfo = d.cinfo;
  if (setjmp(d.err.jump)) return false;

  jpeg_create_decompress(&cinfo);
  d.created = true;
  cinfo.mem->max_memory_to_use = kMaxLibraryMemory;
  d.progress.progress_monitor = OnProgress;
  cinfo.progress = &d.progress;
  jpeg_mem_src(&cinfo, src.data, static_cast<unsigned long>(src.size));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;

  const std::int64_t sw = cinfo.image_width, sh = cinfo.image_height;
  if (!SizeAllowed(sw, sh)) return false;
  if (!cinfo.arith_code &&
      static_cast<std::uint64_t>(sw) * static_cast<std::uint64_t>(sh) / kMaxPixelsPerByte > src.size)
    return false;

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  ChooseOutput(cinfo, scale);
  if (jpeg_plan::ReducedStream(cinfo, kMaxScans, src.data, src.size, d.reduced)) {
    // Read again from the file without the scans the reduced transform never
    // reads; smoothing would guess the coefficients those scans carried.
    jpeg_abort_decompress(&cinfo);
    jpeg_mem_src(&cinfo, d.reduced.data(), static_cast<unsigned long>(d.reduced.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    ChooseOutput(cinfo, scale);
    cinfo.do_block_smoothing = FALSE;
  }
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  if (!SizeAllowed(w, h)) return false;
  if (cmyk) d.scratch.resize(static_cast<std::size_t>(w) * 4);
  if (!out.Allocate(w, h)) return false;

  jpeg_start_decompress(&cinfo);
  // A multi-scan file has absorbed all its input by now: running out means lost scans.
  if (jpeg_has_multiple_scans(&cinfo) && d.err.eof_seen) return false;
  if (static_cast<int>(cinfo.output_width) != w || static_cast<int>(cinfo.output_height) != h)
    return false;
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    std::uint8_t* row = out.Row(h - 1 - y);
    if (cmyk) {
      JSAMPROW rows[1] = {d.scratch.data()};
      if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return false;
      CmykToBgr(d.scratch.data(), row, w, cinfo.saw_Adobe_marker);
    } else {
      // Rows go straight into the bottom-up raster, several per call.
      JSAMPROW rows[8];
      int n = 0;
      for (; n < 8 && y + n < h; ++n) rows[n] = out.Row(h - 1 - y - n);
      const int got = static_cast<int>(jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n)));
      if (got <= 0) return false;
      if (grey)
        for (int i = 0; i < got; ++i) GreyToBgrInPlace(rows[i], w);
    }
  }
  // The saved segments live in the library's image pool, which finishing frees.
  KeepMarkers(cinfo, info);
  jpeg_finish_decompress(&cinfo);

  out.depth = grey ? SourceDepth::kGrey : SourceDepth::kColour;
  info.source_width = static_cast<int>(sw);
  info.source_height = static_cast<int>(sh);
  return true;
}

bool DecodeJpeg(ByteSource src, const DecodeOptions& opt, Raster& out, DecodeInfo& info) {
  try {
    Decompressor d;
    d.cinfo.err = &d.err.pub;
    InitErrors(d.err);
    if (RunDecode(d, src, ValidScale(opt.jpeg_scale), out, info)) return true;
  } catch (const std::bad_alloc&) {
  }
  out = Raster{};
  info = DecodeInfo{};
  return false;
}

// ---------------------------------------------------------------------------
// Encoding

// Appends the compressed bytes to a vector; a failed growth ends the encode
// through the library's error exit.
struct VectorDestination {
  jpeg_destination_mgr pub;
  std::vector<std::uint8_t>* out;
  std::vector<std::uint8_t> block;
};

constexpr std::size_t kBlock = 64 * 1024;

void DestInit(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  d->pub.next_output_byte = d->block.data();
  d->pub.free_in_buffer = d->block.size();
}

bool Flush(VectorDestination* d, std::size_t n) {
  try {
    d->out->insert(d->out->end(), d->block.begin(), d->block.begin() + static_cast<std::ptrdiff_t>(n));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

boolean DestEmpty(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  if (!Flush(d, d->block.size())) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  d->pub.next_output_byte = d->block.data();
  d->pub.free_in_buffer = d->block.size();
  return TRUE;
}

void DestTerm(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
  if (!Flush(d, d->block.size() - d->pub.free_in_buffer)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
}

struct Compressor {
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  VectorDestination dest{};
  bool created = false;
  ~Compressor() {
    if (created) jpeg_destroy_compress(&cinfo);
  }
};

// A marker the writer may copy: APP1..APP15 or a comment, with a payload that fits
// one segment. APP0 is left out because the writer puts its own JFIF header first.
bool WritableMarker(std::uint8_t marker, std::size_t size) {
  const bool app = marker > JPEG_APP0 && marker <= JPEG_APP0 + 15;
  return (app || marker == JPEG_COM) && size <= 65533;
}

bool RunEncode(Compressor& c, const Raster& img, const EncodeOptions& opt) {
  jpeg_compress_struct& cinfo = c.cinfo;
  if (setjmp(c.err.jump)) return false;

  jpeg_create_compress(&cinfo);
  c.created = true;
  c.dest.pub.init_destination = DestInit;
  c.dest.pub.empty_output_buffer = DestEmpty;
  c.dest.pub.term_destination = DestTerm;
  cinfo.dest = &c.dest.pub;

  cinfo.image_width = static_cast<JDIMENSION>(img.width);
  cinfo.image_height = static_cast<JDIMENSION>(img.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(opt.jpeg_quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (const auto& [marker, payload] : opt.jpeg_markers)
    if (WritableMarker(marker, payload.size()))
      jpeg_write_marker(&cinfo, marker, payload.data(), static_cast<unsigned>(payload.size()));
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    JSAMPROW rows[1] = {const_cast<std::uint8_t*>(img.Row(img.height - 1 - y))};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

bool EncodeJpeg(const Raster& img, const EncodeOptions& opt, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!img.IsValid()) return false;
  try {
    Compressor c;
    c.cinfo.err = &c.err.pub;
    InitErrors(c.err);
    c.dest.out = &out;
    c.dest.block.resize(kBlock);
    if (RunEncode(c, img, opt)) return true;
  } catch (const std::bad_alloc&) {
  }
  out.clear();
  return false;
}

}  // namespace

extern const Codec kJpegCodec;
const Codec kJpegCodec = {kTypeJpeg, "jpeg", SniffJpeg, DecodeJpeg, EncodeJpeg};

}  // namespace codecs
