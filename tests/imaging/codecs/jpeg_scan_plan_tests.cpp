// The reduced decode of progressive JPEGs: it leaves out the scans it can, and
// its pixels are those of libjpeg's plain decode of the whole file.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "imaging/codecs/jpeg_scan_plan.h"
#include "imaging/jpeg_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Configure = std::function<void(jpeg_compress_struct&)>;

// 203 is 25 blocks of 8 and 3 samples more, 157 is 19 blocks and 5 more.
constexpr int kW = 203, kH = 157;  // partial blocks and MCUs on both sides

// A picture with detail at every frequency, so every coefficient matters.
Bytes WritePhoto(int components, const Configure& configure) {
  // The seed is fixed, so the same settings give the same picture on each run. The state carries
  // on from row to row, so the result also depends on rows being asked for in order.
  unsigned state = 99;
  return jpeg_writer::WriteJpeg(
      kW, kH, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB, 88,
      [&](int y, unsigned char* row) {
        for (int x = 0; x < kW; ++x)
          for (int k = 0; k < components; ++k) {
            state = state * 1664525u + 1013904223u;
            // A ramp of 0 to 255 with a different slope per channel, plus noise from the top five
            // bits of the state: 0 to 31, times 4, minus 60. The sum runs from -60 to 319, hence
            // the clamp before it is stored in a byte.
            const int v = (x * (k + 1) + y * (3 - k)) % 256 + static_cast<int>(state >> 27) * 4 - 60;
            row[x * components + k] = static_cast<unsigned char>(std::clamp(v, 0, 255));
          }
      },
      configure);
}

void Sampling(jpeg_compress_struct& c, int h, int v) {
  // Only the first component changes. With the others at 1x1, factors 2 and 1 give 4:2:2, and 1
  // and 1 give 4:4:4.
  c.comp_info[0].h_samp_factor = h;
  c.comp_info[0].v_samp_factor = v;
}

// A scan script kept alive for the encoder.
void Script(jpeg_compress_struct& c, std::vector<jpeg_scan_info> scans) {
  // libjpeg stores only a pointer to the script, so the array must outlive the configure call.
  // There is one static slot and each call replaces its content, so only one encoder with a script
  // may be at work at a time.
  static std::vector<jpeg_scan_info> kept;
  kept = std::move(scans);
  c.scan_info = kept.data();
  c.num_scans = static_cast<int>(kept.size());
}

// Offsets of the scan headers (FF DA: it never occurs in entropy data).
std::vector<std::size_t> ScanOffsets(const Bytes& f) {
  std::vector<std::size_t> at;
  // Written as i + 1 < size so that an empty file doesn't wrap around. The offsets come out in
  // rising order: the first scan is at the front, the last at the back.
  for (std::size_t i = 0; i + 1 < f.size(); ++i)
    if (f[i] == 0xFF && f[i + 1] == 0xDA) at.push_back(i);
  return at;
}

// A libjpeg decoder taken as far as the header and the output size, but not started, so a caller
// can plan from it or start it. cinfo points at the err member beside it and at the caller's
// bytes, so the object must not be copied and the file must outlive it.
struct Decoder {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr err{};
  Decoder(const Bytes& f, int scale) {
    // The standard handler ends the process on a fatal error, so the files given here need a
    // header libjpeg can read.
    cinfo.err = jpeg_std_error(&err);
    // Warnings, such as those for a scan that ends early, are neither printed nor counted, and
    // decoding goes on.
    err.emit_message = [](j_common_ptr, int) {};
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, f.data(), static_cast<unsigned long>(f.size()));
    jpeg_read_header(&cinfo, TRUE);
    // These settings must follow jpeg_read_header, which resets them to defaults, and come before
    // the output size is worked out from them.
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(scale);
    cinfo.out_color_space = cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&cinfo);
  }
  ~Decoder() { jpeg_destroy_decompress(&cinfo); }
};

// The scans the reduced decode reads, or 0 when it reads the file as it is.
int PlannedScans(const Bytes& f, int scale) {
  // Runs the planner without decoding pixels. A pixel comparison can't show whether scans were
  // left out, since both ways must give the same picture; this count can.
  Decoder d(f, scale);
  Bytes reduced;
  if (!codecs::jpeg_plan::ReducedStream(d.cinfo, 1000, f.data(), f.size(), reduced)) return 0;
  return static_cast<int>(ScanOffsets(reduced).size());
}

// libjpeg's plain decode of the whole file, as BGR rows top first.
Bytes ReferenceBgr(const Bytes& f, int scale) {
  Decoder d(f, scale);
  jpeg_start_decompress(&d.cinfo);
  const int w = static_cast<int>(d.cinfo.output_width), n = d.cinfo.output_components;
  Bytes row(static_cast<std::size_t>(w) * n), out;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&d.cinfo, &r, 1);
    // A grey file has one sample per pixel, repeated three times here to match the three channels
    // of the codec's raster.
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) out.push_back(row[static_cast<std::size_t>(x) * n + (n == 1 ? 0 : k)]);
  }
  jpeg_finish_decompress(&d.cinfo);
  return out;
}

bool CodecBgr(const Bytes& f, int scale, Bytes& out) {
  codecs::Raster r;
  codecs::DecodeInfo info;
  codecs::DecodeOptions opt;
  // The output has the same layout as ReferenceBgr, so the two can be compared byte for byte.
  opt.jpeg_scale = scale;
  if (!codecs::Decode({f.data(), f.size()}, codecs::kTypeJpeg, opt, r, info)) return false;
  out.clear();
  // Turns the bottom-up raster into top-first rows, taking 3 * width bytes of each so that no row
  // padding gets in. On a failed decode `out` keeps its old content.
  for (int y = r.height - 1; y >= 0; --y) out.insert(out.end(), r.Row(y), r.Row(y) + 3 * r.width);
  return true;
}

struct Variant {
  const char* name;
  int components;
  Configure configure;
  // Reads fewer scans than the file holds at 1/8.
  bool reduced_at_eighth;
};

std::vector<Variant> Variants() {
  const auto progressive = [](std::function<void(jpeg_compress_struct&)> more) -> Configure {
    // `more` is captured by value because the returned function is called long after this lambda's
    // argument is gone.
    return [more](jpeg_compress_struct& c) {
      more(c);
      jpeg_simple_progression(&c);
    };
  };
  return {
      {"4:2:0", 3, progressive([](jpeg_compress_struct&) {}), true},
      {"4:4:4", 3, progressive([](jpeg_compress_struct& c) { Sampling(c, 1, 1); }), true},
      {"4:2:2", 3, progressive([](jpeg_compress_struct& c) { Sampling(c, 2, 1); }), true},
      {"4:1:1", 3, progressive([](jpeg_compress_struct& c) { Sampling(c, 4, 1); }), true},
      {"grey", 1, progressive([](jpeg_compress_struct&) {}), true},
      {"restart every row", 3, progressive([](jpeg_compress_struct& c) { c.restart_in_rows = 1; }), true},
      {"restart every 5 MCUs", 3, progressive([](jpeg_compress_struct& c) { c.restart_interval = 5; }), true},
      {"arithmetic", 3, progressive([](jpeg_compress_struct& c) { c.arith_code = TRUE; }), true},
      {"optimised tables", 3, progressive([](jpeg_compress_struct& c) { c.optimize_coding = TRUE; }), true},
      {"spectral selection only", 3,
       [](jpeg_compress_struct& c) {
         Sampling(c, 1, 1);
         // Each entry lists the component count, the component indexes, the first and last
         // coefficient in zigzag order, and the previous and current bit position of successive
         // approximation. In a 4:4:4 file 1/8 needs only coefficient 0, which the first of these
         // five scans sends complete.
         Script(c, {{3, {0, 1, 2}, 0, 0, 0, 0},
                    {1, {0}, 1, 5, 0, 0},
                    {1, {2}, 1, 63, 0, 0},
                    {1, {1}, 1, 63, 0, 0},
                    {1, {0}, 6, 63, 0, 0}});
       },
       true},
      {"successive approximation of the DC last", 3,
       [](jpeg_compress_struct& c) {
         // The first scan sends the DC values without their two lowest bits, and the last two
         // scans supply one bit each. Stopping at the AC scans would leave the DC up to 3 steps
         // off, so a plan has to skip scans in the middle and still read the end.
         Script(c, {{3, {0, 1, 2}, 0, 0, 0, 2},
                    {1, {0}, 1, 63, 0, 1},
                    {1, {1}, 1, 63, 0, 0},
                    {1, {2}, 1, 63, 0, 0},
                    {1, {0}, 1, 63, 1, 0},
                    {3, {0, 1, 2}, 0, 0, 2, 1},
                    {3, {0, 1, 2}, 0, 0, 1, 0}});
       },
       true},
      // At 1/4 the band of the refinement holds coefficient 3, which the 2x2
      // transform never reads, yet its first pass must be read for the
      // refinement to be parsed right.
      {"refinement over a band sent in two parts", 3,
       [](jpeg_compress_struct& c) {
         Sampling(c, 1, 1);
         // Coefficients 1 to 2 and coefficient 3 arrive in separate scans, then one scan refines 1
         // to 3 together. A refinement scan carries a correction bit for each coefficient that is
         // already non-zero, so without the scan of coefficient 3 the decoder would lose its place
         // in the bits.
         Script(c, {{3, {0, 1, 2}, 0, 0, 0, 0},
                    {1, {0}, 1, 2, 0, 1},
                    {1, {0}, 3, 3, 0, 1},
                    {1, {0}, 1, 3, 1, 0},
                    {1, {0}, 4, 63, 0, 0},
                    {1, {1}, 1, 63, 0, 0},
                    {1, {2}, 1, 63, 0, 0}});
       },
       true},
      {"DC scans one component each", 3,
       [](jpeg_compress_struct& c) {
         Sampling(c, 1, 1);
         // No single scan holds the DC of the whole picture: 1/8 needs the first three of these
         // six.
         Script(c, {{1, {0}, 0, 0, 0, 0},
                    {1, {1}, 0, 0, 0, 0},
                    {1, {2}, 0, 0, 0, 0},
                    {1, {0}, 1, 63, 0, 0},
                    {1, {1}, 1, 63, 0, 0},
                    {1, {2}, 1, 63, 0, 0}});
       },
       true},
  };
}

struct File {
  std::string name;
  Bytes bytes;
  bool reduced_at_eighth;
};

// The variants, plus damaged forms of the first: the DC scan sent again at the
// end, and a last scan whose data is cut short before the end marker.
std::vector<File> Files() {
  std::vector<File> files;
  for (const Variant& v : Variants())
    files.push_back({v.name, WritePhoto(v.components, v.configure), v.reduced_at_eighth});
  const Bytes base = files.front().bytes;
  const std::vector<std::size_t> scans = ScanOffsets(base);
  // The end marker is taken off so the repeated scan can follow the last one, and is put back
  // afterwards. The copied range runs up to the second scan header, so it includes any segments
  // standing before that header.
  Bytes again(base.begin(), base.end() - 2);
  again.insert(again.end(), base.begin() + static_cast<std::ptrdiff_t>(scans[0]),
               base.begin() + static_cast<std::ptrdiff_t>(scans[1]));
  again.insert(again.end(), {0xFF, 0xD9});
  files.push_back({"DC scan sent again", again, false});
  // Cuts halfway between the last scan header and the end of the file. In the script of
  // jpeg_simple_progression that scan refines luma AC, which 1/8 does without, so the file still
  // counts as reducible.
  Bytes cut(base.begin(), base.begin() + static_cast<std::ptrdiff_t>((scans.back() + base.size()) / 2));
  cut.insert(cut.end(), {0xFF, 0xD9});
  files.push_back({"last scan cut short", cut, true});
  return files;
}

TEST(JpegScanPlan, ReducedDecodeGivesThePixelsOfTheWholeDecode) {
  for (const File& f : Files())
    for (int scale : {8, 4, 2}) {
      SCOPED_TRACE(f.name + " at 1/" + std::to_string(scale));
      Bytes got;
      ASSERT_TRUE(CodecBgr(f.bytes, scale, got));
      // Equality is exact, as leaving out unread coefficients must not change a single byte.
      // Comparing inside EXPECT_TRUE keeps a failure from printing both pictures.
      EXPECT_TRUE(got == ReferenceBgr(f.bytes, scale));
    }
}

TEST(JpegScanPlan, LeavesScansOutOnlyWhereTheReducedTransformAllows) {
  for (const File& f : Files()) {
    SCOPED_TRACE(f.name);
    const int total = static_cast<int>(ScanOffsets(f.bytes).size());
    const int at_eighth = PlannedScans(f.bytes, 8);
    if (f.reduced_at_eighth) {
      // 0 stands for "file read as it is", so a real reduction must lie strictly between 0 and the
      // total.
      EXPECT_GT(at_eighth, 0);
      EXPECT_LT(at_eighth, total);
    } else {
      EXPECT_EQ(at_eighth, 0);
    }
    // The full-size transform reads all 64 coefficients, so no scan can be spared.
    EXPECT_EQ(PlannedScans(f.bytes, 1), 0);
    // Every component at 1/8 of a 4:4:4 file needs its DC alone: the first scan.
    if (f.name == "spectral selection only") {
      EXPECT_EQ(at_eighth, 1);
    }
  }
}

TEST(JpegScanPlan, ReadsTheWholeFileWhenItsTailIsNotPlain) {
  const Bytes base = WritePhoto(3, [](jpeg_compress_struct& c) {
    Sampling(c, 1, 1);
    jpeg_simple_progression(&c);
  });
  // Shows that the file is reducible as it stands, so a 0 below comes from the changed tail alone.
  ASSERT_GT(PlannedScans(base, 8), 0);
  const auto before_end = [&](Bytes segment) {
    // Takes off the end marker, adds the segment and closes the file again, so the inserted bytes
    // are the only difference.
    Bytes f(base.begin(), base.end() - 2);
    f.insert(f.end(), segment.begin(), segment.end());
    f.insert(f.end(), {0xFF, 0xD9});
    return f;
  };
  struct Case {
    const char* name;
    Bytes file;
  };
  // The inserted bytes break one rule each where they are malformed: a length of 0x7FFF = 32767
  // runs past the end, a progressive scan may not send coefficients 0 to 63 together, component 9
  // is not in the frame, and three codes of one bit can't exist where there are only two.
  const std::vector<Case> cases = {
      {"no end marker", Bytes(base.begin(), base.end() - 2)},
      {"cut in the last scan", Bytes(base.begin(), base.end() - 40)},
      {"an EXIF segment after the scans", before_end({0xFF, 0xE1, 0x00, 0x04, 'a', 'b'})},
      {"an Adobe segment after the scans", before_end({0xFF, 0xEE, 0x00, 0x04, 'a', 'b'})},
      {"a segment longer than the file", before_end({0xFF, 0xFE, 0x7F, 0xFF})},
      {"a bad scan header", before_end({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00})},
      {"a scan of an unknown component", before_end({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00})},
      {"a bad Huffman table", before_end({0xFF, 0xC4, 0x00, 0x14, 0x10, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0, 1, 2, 3})},
      {"a second frame header", before_end({0xFF, 0xC2, 0x00, 0x02})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlannedScans(c.file, 8), 0);
  }
  // A comment after the scans is read past.
  EXPECT_GT(PlannedScans(before_end({0xFF, 0xFE, 0x00, 0x04, 'h', 'i'}), 8), 0);
}

TEST(JpegScanPlan, CutFilesAreStillRefused) {
  const Bytes base = WritePhoto(3, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); });
  const std::size_t last = ScanOffsets(base).back();
  // Three cuts: the end marker alone is missing, the last scan stops halfway, or its header stops
  // after the length. The halfway cut differs from "last scan cut short" in Files() only by the
  // end marker, which that file gets back and so is decoded.
  for (std::size_t size : {base.size() - 2, (last + base.size()) / 2, last + 4}) {
    SCOPED_TRACE(size);
    Bytes got;
    // Scale 1 is included, so the refusal must hold on the full-size path as well as the reduced
    // ones.
    for (int scale : {8, 4, 2, 1}) EXPECT_FALSE(CodecBgr(Bytes(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(size)), scale, got));
  }
}

TEST(JpegScanPlan, AReducedDecodeKeepsTheExifSegment) {
  const Bytes plain = WritePhoto(3, [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); });
  // The segment length of 8 counts its own two bytes and the six of the payload. The rest of the
  // file is added from its third byte, as the start marker is already here.
  Bytes file = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0, 0};
  file.insert(file.end(), plain.begin() + 2, plain.end());
  // Without this check the test could pass on a file that is read whole, and say nothing about the
  // reduced path.
  ASSERT_GT(PlannedScans(file, 8), 0);
  codecs::Raster r;
  codecs::DecodeInfo info;
  codecs::DecodeOptions opt;
  opt.jpeg_scale = 8;
  ASSERT_TRUE(codecs::Decode({file.data(), file.size()}, codecs::kTypeJpeg, opt, r, info));
  ASSERT_EQ(info.jpeg_markers.size(), 1u);
  EXPECT_EQ(info.jpeg_markers[0].first, 0xE1);
  EXPECT_EQ(info.jpeg_markers[0].second, (Bytes{'E', 'x', 'i', 'f', 0, 0}));
  // The size reported is the file's full 203, not the width of the picture at 1/8.
  EXPECT_EQ(info.source_width, kW);
}

TEST(JpegScanPlan, CoefficientsReadByEachReducedTransform) {
  using codecs::jpeg_plan::CoefficientsRead;
  // The result is a mask in which bit n stands for coefficient n in zigzag order, the same
  // numbering scan headers use for their bands. A scan matters to a transform when its band
  // overlaps the mask: for 1x1 only bit 0 is set, so AC scans fall away.
  EXPECT_EQ(CoefficientsRead(1), 1u);
  EXPECT_EQ(CoefficientsRead(8), ~std::uint64_t{0});
  // 2x2: rows and columns 0, 1, 3, 5, 7 -> 25 coefficients, the last in zigzag order among them.
  EXPECT_EQ(__builtin_popcountll(CoefficientsRead(2)), 25);
  // The shift binds tighter than the &, so this tests bit 63. With that bit set, a scan reaching
  // to the last coefficient can't be dropped at this size.
  EXPECT_TRUE(CoefficientsRead(2) >> 63 & 1);
  EXPECT_FALSE(CoefficientsRead(2) >> 3 & 1);  // zigzag 3 is row 2, column 0
  // 4x4: all but row and column 4 -> 49.
  EXPECT_EQ(__builtin_popcountll(CoefficientsRead(4)), 49);
  EXPECT_FALSE(CoefficientsRead(4) >> 10 & 1);  // zigzag 10 is row 0, column 4
}

}  // namespace
