/*
 * Checks the JPEG codec by encoding pictures, decoding them again and comparing sizes, pixels and
 * metadata, then runs several library codecs from many threads. EncodeJpeg makes files through the
 * codec itself, while WriteRawJpeg drives libjpeg for progressive, grey and four-ink files. JPEG
 * loses detail, so a decode is compared with its source picture by tolerance, but two decodes of
 * the same bytes are compared exactly. Rasters hold the bottom row first and blue before red,
 * while JPEG rows run from the top, which is why several helpers flip rows and swap channels.
 */
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "imaging/jpeg_writer.h"
#include "library_codec_fixtures.h"

using namespace codec_fixtures;
using codecs::Raster;

namespace {

std::vector<std::uint8_t> EncodeJpeg(const Raster& img, int quality = 90,
                                     codecs::EncodeOptions opt = {}) {
  // The quality argument wins over a jpeg_quality already set in opt; opt is a copy, so the
  // caller's options stay as they were.
  opt.jpeg_quality = quality;
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(codecs::Encode(img, codecs::kTypeJpeg, opt, out));
  return out;
}

// Writes a JPEG straight through libjpeg, for colour spaces our writer never makes.
// `rows` holds `components` samples per pixel, top row first.
std::vector<std::uint8_t> WriteRawJpeg(int w, int h, int components, J_COLOR_SPACE in,
                                       J_COLOR_SPACE file_space, const std::vector<std::uint8_t>& rows,
                                       bool progressive = false) {
  // Bytes in one row: 16 CMYK pixels take 64, so row y starts at 64 * y in `rows`. The cast comes
  // first so that the product is not computed in int.
  const std::size_t stride = static_cast<std::size_t>(w) * components;
  return jpeg_writer::WriteJpeg(
      w, h, components, in, 95,
      [&](int y, unsigned char* row) { std::copy_n(rows.begin() + stride * y, stride, row); },
      [&](jpeg_compress_struct& cinfo) {
        // The colour space must be set before the progression: jpeg_simple_progression picks its
        // scan script by the file's colour space and component count.
        jpeg_set_colorspace(&cinfo, file_space);
        if (progressive) jpeg_simple_progression(&cinfo);
      });
}

// Offset of the frame header's height field, or 0 when there is none.
std::size_t FrameSizeOffset(const std::vector<std::uint8_t>& f) {
  // Starts past the two-byte start marker. After the marker come two length bytes and one
  // precision byte, so the height is at i + 5 and the width at i + 7; the bound keeps these four
  // bytes inside the file. A real offset is at least 7, which leaves 0 free to mean "not found".
  for (std::size_t i = 2; i + 9 < f.size(); ++i)
    if (f[i] == 0xFF && (f[i + 1] == 0xC0 || f[i + 1] == 0xC2)) return i + 5;
  return 0;
}

TEST(JpegCodec, RoundTripKeepsSizeAndPixelsWithinTolerance) {
  struct Case {
    int w, h, quality;
    double mean_tolerance;
  };
  // The sizes include sides that are no multiple of 8, such as 333 = 41 * 8 + 5, so edge blocks
  // are only partly filled. The 7x5 picture gets the loosest tolerance because its blue rises by
  // about 42 levels per pixel, far too steep to survive compression closely.
  const std::vector<Case> cases = {
      {1, 1, 90, 3}, {7, 5, 90, 12}, {64, 48, 90, 2}, {333, 97, 90, 2}, {120, 80, 50, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " q" + std::to_string(c.quality));
    const Raster src = Gradient(c.w, c.h);
    const auto bytes = EncodeJpeg(src, c.quality);
    Raster back;
    codecs::DecodeInfo info;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeJpeg, back, &info));
    EXPECT_EQ(back.width, c.w);
    EXPECT_EQ(back.height, c.h);
    EXPECT_EQ(info.source_width, c.w);
    EXPECT_EQ(info.source_height, c.h);
    EXPECT_EQ(back.depth, codecs::SourceDepth::kColour);
    EXPECT_LE(MeanDifference(src, back), c.mean_tolerance);
    // Also found by content.
    Raster sniffed;
    EXPECT_TRUE(DecodeAs(bytes, codecs::kTypeUnknown, sniffed));
  }
}

TEST(JpegCodec, KeepsChannelOrderAndRowOrder) {
  // Top half pure red, bottom half pure blue.
  Raster src;
  ASSERT_TRUE(src.Allocate(32, 32));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Here y counts from the top, so it is turned into the raster's bottom-up row. Only one byte
      // of each pixel is written, 2 for red or 0 for blue, so the pure colours rely on Allocate
      // leaving zeroes in the others.
      std::uint8_t* p = src.Row(31 - y) + 3 * x;
      p[y < 16 ? 2 : 0] = 255;
    }
  Raster back;
  ASSERT_TRUE(DecodeAs(EncodeJpeg(src, 95), codecs::kTypeJpeg, back));
  // Both points lie 12 rows from the colour border. The border at row 16 is also a block edge,
  // even with chroma at half size, so no block mixes red and blue.
  const Bgr top = PixelAt(back, 4, 4), bottom = PixelAt(back, 4, 28);
  EXPECT_GT(top.r, 230);
  EXPECT_LT(top.b, 25);
  EXPECT_GT(bottom.b, 230);
  EXPECT_LT(bottom.r, 25);
}

TEST(JpegCodec, LowerQualityGivesSmallerFile) {
  // Noise fills the high frequencies, which are the ones coarser quantisation drops first, so the
  // gap between the two sizes is wide.
  const Raster src = Noise(96, 96);
  EXPECT_LT(EncodeJpeg(src, 20).size(), EncodeJpeg(src, 95).size());
}

TEST(JpegCodec, ScaledDecodeRoundsSidesUp) {
  struct Case {
    int w, h, scale, want_w, want_h;
  };
  // A side is divided and rounded up: 1023 / 4 = 255.75 gives 256, and 9 / 8 gives 2. A scale the
  // codec doesn't offer falls back to the full size instead of failing.
  const std::vector<Case> cases = {
      {4000, 3000, 8, 500, 375}, {1023, 700, 4, 256, 175}, {255, 255, 1, 255, 255},
      {256, 100, 2, 128, 50},    {9, 9, 8, 2, 2},          {100, 60, 3, 100, 60},  // 3 is no scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " /" + std::to_string(c.scale));
    const auto bytes = EncodeJpeg(Gradient(c.w, c.h), 75);
    Raster back;
    codecs::DecodeInfo info;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeJpeg, back, &info, c.scale));
    EXPECT_EQ(back.width, c.want_w);
    EXPECT_EQ(back.height, c.want_h);
    // The source size stays that of the file, whatever the scale.
    EXPECT_EQ(info.source_width, c.w);
    EXPECT_EQ(info.source_height, c.h);
  }
}

// Rows of a w x h picture in RGB order, top first, from a raster.
std::vector<std::uint8_t> RgbRows(const Raster& r) {
  std::vector<std::uint8_t> v;
  // Walks the raster from its last row to its first to get top-first order, and takes bytes 2, 1,
  // 0 to turn BGR into RGB.
  for (int y = r.height - 1; y >= 0; --y)
    for (int x = 0; x < r.width; ++x) v.insert(v.end(), {r.Row(y)[3 * x + 2], r.Row(y)[3 * x + 1], r.Row(y)[3 * x]});
  return v;
}

TEST(JpegCodec, ReadsProgressive) {
  const Raster src = Gradient(70, 50);
  const auto bytes = WriteRawJpeg(70, 50, 3, JCS_RGB, JCS_YCbCr, RgbRows(src), true);
  Raster back;
  ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeJpeg, back));
  EXPECT_LE(MeanDifference(src, back), 2);
  // Decodes again into the same raster, which must take the new size: 70 / 4 = 17.5 gives 18 and
  // 50 / 4 = 12.5 gives 13.
  ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeJpeg, back, nullptr, 4));
  EXPECT_EQ(back.width, 18);
  EXPECT_EQ(back.height, 13);
  // Cut short, scans are lost: refused, not shown blurred.
  ExpectCutsRefused(bytes, bytes.size() - 2, codecs::kTypeJpeg);
}

TEST(JpegCodec, ReadsGreyAndCmyk) {
  const int w = 16, h = 8;
  {
    SCOPED_TRACE("grey");
    std::vector<std::uint8_t> grey(w * h);
    // A ramp along x, the same in each row: column 0 holds 0 and column 15 holds 240.
    for (int i = 0; i < w * h; ++i) grey[i] = static_cast<std::uint8_t>(i % w * 16);
    Raster back;
    ASSERT_TRUE(DecodeAs(WriteRawJpeg(w, h, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, grey), codecs::kTypeJpeg, back));
    // The depth tells what the file held; the raster still has three channels per pixel, equal to
    // each other.
    EXPECT_EQ(back.depth, codecs::SourceDepth::kGrey);
    for (int x = 0; x < w; ++x) {
      const Bgr p = PixelAt(back, x, 3);
      EXPECT_EQ(p.b, p.g);
      EXPECT_EQ(p.g, p.r);
      EXPECT_NEAR(p.g, x * 16, 6);
    }
  }
  // Adobe CMYK stores the inks inverted: pure red is C=0 M=255 Y=255 K=0, kept as
  // 255, 0, 0, 255.
  for (J_COLOR_SPACE space : {JCS_CMYK, JCS_YCCK}) {
    SCOPED_TRACE(space == JCS_CMYK ? "cmyk" : "ycck");
    std::vector<std::uint8_t> cmyk;
    // Read as plain ink amounts these bytes would mean full cyan with full black, a black pixel,
    // so the red expected below proves the inversion is honoured. One flat colour keeps
    // compression loss small enough for tight limits.
    for (int i = 0; i < w * h; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
    Raster back;
    ASSERT_TRUE(DecodeAs(WriteRawJpeg(w, h, 4, JCS_CMYK, space, cmyk), codecs::kTypeJpeg, back));
    const Bgr p = PixelAt(back, 5, 5);
    EXPECT_GT(p.r, 245);
    EXPECT_LT(p.g, 10);
    EXPECT_LT(p.b, 10);
  }
}

TEST(JpegCodec, KeepsAppSegmentsAndWritesThemBack) {
  codecs::EncodeOptions opt;
  std::vector<std::uint8_t> exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
  std::vector<std::uint8_t> icc(3000);
  // Copies 12 bytes: the 11 letters and the closing zero, which is part of the profile's
  // identifier. The filler after it wraps at 256, so it also holds 0xFF bytes that must come back
  // unchanged.
  std::memcpy(icc.data(), "ICC_PROFILE", 12);
  for (std::size_t i = 12; i < icc.size(); ++i) icc[i] = static_cast<std::uint8_t>(i);
  opt.jpeg_markers = {{0xE1, exif}, {0xE2, icc},
                      {0xD9, {1, 2, 3}},  // an end-of-picture marker would cut the file
                      {0xE1, std::vector<std::uint8_t>(70000, 1)}};  // too long for one segment
  const auto bytes = EncodeJpeg(Gradient(40, 30), 90, opt);
  Raster back;
  codecs::DecodeInfo info;
  ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeJpeg, back, &info));
  // The two unusable segments are dropped without failing the encode, and the usable ones keep
  // their order. This is an ASSERT because the lines below index both entries.
  ASSERT_EQ(info.jpeg_markers.size(), 2u);
  EXPECT_EQ(info.jpeg_markers[0].first, 0xE1);
  EXPECT_EQ(info.jpeg_markers[0].second, exif);
  EXPECT_EQ(info.jpeg_markers[1].first, 0xE2);
  EXPECT_EQ(info.jpeg_markers[1].second, icc);

  // Read again and written again, the segments survive a second time.
  codecs::EncodeOptions again;
  again.jpeg_markers = info.jpeg_markers;
  codecs::DecodeInfo info2;
  // EncodeJpeg finishes before DecodeAs is entered, so `back` can be both the source and the
  // target.
  ASSERT_TRUE(DecodeAs(EncodeJpeg(back, 90, again), codecs::kTypeJpeg, back, &info2));
  EXPECT_EQ(info2.jpeg_markers, info.jpeg_markers);
}

TEST(JpegCodec, RefusesDamagedInput) {
  const auto good = EncodeJpeg(Gradient(64, 48), 80);
  Raster out;
  // Cut anywhere before the end marker, rows are missing.
  for (std::size_t cut : CutPoints(good.size() - 2)) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(DecodeAs(part, codecs::kTypeJpeg, out));
    EXPECT_TRUE(out.bits.empty());
  }
  // Missing only the end marker, every row is there: the picture is whole.
  Raster whole;
  ASSERT_TRUE(DecodeAs(good, codecs::kTypeJpeg, whole));
  // Dropping 1 leaves a lone 0xFF at the end, dropping 2 leaves no trace of the marker. The scan
  // data is untouched, so the pixels must match exactly.
  for (std::size_t drop : {1, 2}) {
    SCOPED_TRACE("end marker short by " + std::to_string(drop));
    std::vector<std::uint8_t> part(good.begin(), good.end() - static_cast<std::ptrdiff_t>(drop));
    ASSERT_TRUE(DecodeAs(part, codecs::kTypeJpeg, out));
    EXPECT_EQ(out.bits, whole.bits);
  }

  struct Lie {
    const char* name;
    int w, h;
  };
  const std::vector<Lie> lies = {{"65535 square", 65535, 65535},
                                 {"under the cap but far more than the bytes hold", 60000, 4000},
                                 {"zero width", 0, 48}};
  const std::size_t at = FrameSizeOffset(good);
  ASSERT_NE(at, 0u);
  for (const Lie& lie : lies) {
    SCOPED_TRACE(lie.name);
    auto bad = good;
    // Height comes before width, both high byte first: 4000 is written as 0x0F, 0xA0. Only the
    // header changes, so the scan data no longer fits the claimed size.
    bad[at] = static_cast<std::uint8_t>(lie.h >> 8);
    bad[at + 1] = static_cast<std::uint8_t>(lie.h);
    bad[at + 2] = static_cast<std::uint8_t>(lie.w >> 8);
    bad[at + 3] = static_cast<std::uint8_t>(lie.w);
    EXPECT_FALSE(DecodeAs(bad, codecs::kTypeJpeg, out));
  }

  auto wrong_magic = good;
  wrong_magic[1] = 0xD9;
  EXPECT_FALSE(DecodeAs(wrong_magic, codecs::kTypeJpeg, out));

  // Garbage after a valid header: the scan is noise.
  auto noisy = good;
  // The last two bytes are left alone so the end marker stays. As 37 is odd, the pattern passes
  // through 256 different values before repeating, 0xFF among them.
  for (std::size_t i = good.size() / 2; i < good.size() - 2; ++i) noisy[i] = static_cast<std::uint8_t>(i * 37);
  DecodeAs(noisy, codecs::kTypeJpeg, out);  // either answer; never a crash
}

// The loader thread decodes while the interface thread does: no codec may keep
// state between calls. Every library codec runs on several threads at once and
// must give the same pixels as it does alone.
TEST(LibraryCodecs, DecodeOnManyThreadsAtOnce) {
  const Raster src = Gradient(97, 61);
  std::vector<std::pair<int, std::vector<std::uint8_t>>> files;
  for (int type : {codecs::kTypeJpeg, codecs::kTypePng, codecs::kTypeGif, codecs::kTypeTiff, codecs::kTypeJp2,
                   codecs::kTypeJpc}) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codecs::Encode(src, type, {}, bytes)) << type;
    files.emplace_back(type, std::move(bytes));
  }
  // Results of decoding with no other thread running; the threads below only read them and the
  // files.
  std::vector<Raster> alone(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) ASSERT_TRUE(DecodeAs(files[i].second, files[i].first, alone[i]));

  constexpr int kThreads = 6, kRounds = 8;
  // One slot per thread, so counting needs no lock, and the assertions stay on the main thread.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round)
        for (std::size_t k = 0; k < files.size(); ++k) {
          // Thread t starts at file t, so different codecs can overlap at once, and the same codec
          // too as the threads drift apart. In all 6 * 8 * 6 = 288 decodes run.
          const std::size_t i = (k + static_cast<std::size_t>(t)) % files.size();
          Raster out;
          codecs::DecodeOptions opt;
          codecs::DecodeInfo info;
          if (!codecs::Decode({files[i].second.data(), files[i].second.size()}, files[i].first, opt, out, info) ||
              out.bits != alone[i].bits)
            ++mismatches[t];
        }
    });
  // Joining comes before the counts are read, and before the vectors the threads hold by reference
  // go away.
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
