/*
 * Tests the JPEG 2000 codec in both forms, the JP2 container and the bare code stream. Round trips
 * go through our own encoder, while WriteComponents drives OpenJPEG directly to get bit depths,
 * signs and subsampling for the decoder to reduce to 8 bits or refuse. Those fixtures pass through
 * a temporary file, which is read back and removed before the bytes reach DecodeAs. The last test
 * cuts or alters good files.
 */
#include <openjpeg.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "library_codec_fixtures.h"

using namespace codec_fixtures;
using codecs::Raster;

namespace {

struct Component {
  int prec;
  bool sgnd;
  int dx;  // subsampling in both directions
  // The count must match the plane exactly, because WriteComponents copies the samples into a
  // buffer of that size without a check.
  std::vector<int> samples;  // (w / dx) x (h / dx), top row first
};

// Writes a lossless code stream straight through OpenJPEG, for component layouts
// our writer never makes.
std::vector<std::uint8_t> WriteComponents(OPJ_CODEC_FORMAT format, int w, int h, OPJ_COLOR_SPACE space,
                                          const std::vector<Component>& comps) {
  std::vector<opj_image_cmptparm_t> parms(comps.size());
  for (std::size_t i = 0; i < comps.size(); ++i) {
    // Zeroing also sets each component's origin to 0,0.
    std::memset(&parms[i], 0, sizeof parms[i]);
    parms[i].dx = parms[i].dy = static_cast<OPJ_UINT32>(comps[i].dx);
    parms[i].w = static_cast<OPJ_UINT32>(w / comps[i].dx);
    parms[i].h = static_cast<OPJ_UINT32>(h / comps[i].dx);
    parms[i].prec = static_cast<OPJ_UINT32>(comps[i].prec);
    parms[i].sgnd = comps[i].sgnd;
  }
  opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(comps.size()), parms.data(), space);
  // opj_image_create sizes the planes but not the image area, so its far corner is set here in
  // full-resolution units, whatever the subsampling.
  image->x1 = static_cast<OPJ_UINT32>(w);
  image->y1 = static_cast<OPJ_UINT32>(h);
  for (std::size_t i = 0; i < comps.size(); ++i)
    std::copy(comps[i].samples.begin(), comps[i].samples.end(), image->comps[i].data);
  // With two or four components the last one is alpha. The flag is kept in the JP2 container; a
  // bare code stream has no place for it, so there a decoder has to go by the component count.
  if (comps.size() == 4) image->comps[3].alpha = 1;
  if (comps.size() == 2) image->comps[1].alpha = 1;
  opj_cparameters_t params;
  opj_set_default_encoder_parameters(&params);
  // Each extra level halves the picture, and OpenJPEG refuses a side shorter than 2 to the power
  // of levels - 1. Its default of six would need 32 samples, while the smallest fixture here is 4
  // x 2.
  params.numresolution = 2;
  params.tcp_numlayers = 1;
  // Rate 0 in a single layer means no data is dropped, so the samples come back exactly.
  params.tcp_rates[0] = 0;
  params.cp_disto_alloc = 1;
  opj_codec_t* codec = opj_create_compress(format);
  EXPECT_TRUE(opj_setup_encoder(codec, &params, image));
  const std::string path = testing::TempDir() + "morvu_jp2_fixture";
  opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
  // The three calls must run in this order, and && stops at the first that fails.
  EXPECT_TRUE(opj_start_compress(codec, image, stream) && opj_encode(codec, stream) && opj_end_compress(codec, stream));
  // Destroying the stream closes the file, so this has to come before the file is read below.
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

// Step 0 gives a flat plane: Ramp(8, 0, 77) is eight times 77.
std::vector<int> Ramp(int n, int step, int start = 0) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(start + i * step);
  return v;
}

TEST(Jp2Codec, RoundTripBothContainers) {
  struct Case {
    int type, w, h, quality;
    double mean_tolerance;  // 0: lossless, every pixel exact
  };
  // Quality 100 must be lossless and is tried on noise, where any loss would show. Lower qualities
  // use a smooth gradient and are judged by the mean difference, since single pixels may stray
  // further.
  const std::vector<Case> cases = {
      {codecs::kTypeJp2, 1, 1, 100, 0},   {codecs::kTypeJp2, 7, 5, 100, 0}, {codecs::kTypeJp2, 130, 67, 100, 0},
      {codecs::kTypeJpc, 64, 48, 100, 0}, {codecs::kTypeJp2, 64, 48, 50, 2}, {codecs::kTypeJpc, 90, 70, 10, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.type == codecs::kTypeJp2 ? "jp2 " : "jpc ") + std::to_string(c.w) + "x" + std::to_string(c.h) +
                 " q" + std::to_string(c.quality));
    const Raster src = c.mean_tolerance == 0 ? Noise(c.w, c.h) : Gradient(c.w, c.h);
    codecs::EncodeOptions opt;
    opt.jpeg_quality = c.quality;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codecs::Encode(src, c.type, opt, bytes));
    Raster back;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeUnknown, back));
    ASSERT_EQ(back.width, c.w);
    ASSERT_EQ(back.height, c.h);
    if (c.mean_tolerance == 0)
      EXPECT_EQ(MaxDifference(src, back), 0);
    else
      EXPECT_LE(MeanDifference(src, back), c.mean_tolerance);
    // Found by content the bytes decode, but naming the other form must fail: a container is not
    // accepted as a code stream, nor the reverse.
    Raster wrong_type;
    EXPECT_FALSE(DecodeAs(bytes, c.type == codecs::kTypeJp2 ? codecs::kTypeJpc : codecs::kTypeJp2, wrong_type));
  }
}

TEST(Jp2Codec, LowerQualityGivesSmallerFile) {
  // Noise compresses badly, so the quality setting has a clear effect on the size.
  const Raster src = Noise(64, 64);
  codecs::EncodeOptions low, high;
  low.jpeg_quality = 10;
  high.jpeg_quality = 80;
  std::vector<std::uint8_t> a, b;
  ASSERT_TRUE(codecs::Encode(src, codecs::kTypeJp2, low, a));
  ASSERT_TRUE(codecs::Encode(src, codecs::kTypeJp2, high, b));
  EXPECT_LT(a.size(), b.size());
}

TEST(Jp2Codec, ScalesComponentsToEightBits) {
  const int w = 4, h = 2;
  struct Case {
    const char* name;
    OPJ_COLOR_SPACE space;
    std::vector<Component> comps;
    Bgr first, last;  // pixels 0 and 7, top-left and bottom-right
    int first_alpha;  // -1: no alpha plane
  };
  // Deep samples lose their low bits: 12-bit 3600 becomes 3600 / 16 = 225, and 16-bit 0x8000
  // becomes 128. Shallow ones are stretched to the full range, so 4-bit 1 becomes 17 and 15
  // becomes 255. Signed ones are shifted up by 128: -128 gives 0 and 82 gives 210. Components come
  // in red, green, blue order, while the expected values are blue first.
  const std::vector<Case> cases = {
      {"grey 12-bit", OPJ_CLRSPC_GRAY, {{12, false, 1, Ramp(8, 512, 16)}}, {1, 1, 1}, {225, 225, 225}, -1},
      {"grey 4-bit", OPJ_CLRSPC_GRAY, {{4, false, 1, Ramp(8, 2, 1)}}, {17, 17, 17}, {255, 255, 255}, -1},
      {"grey signed 8-bit", OPJ_CLRSPC_GRAY, {{8, true, 1, Ramp(8, 30, -128)}}, {0, 0, 0}, {210, 210, 210}, -1},
      {"grey with alpha", OPJ_CLRSPC_GRAY, {{8, false, 1, Ramp(8, 1)}, {8, false, 1, Ramp(8, 10, 5)}},
       {0, 0, 0}, {7, 7, 7}, 5},
      {"rgb 16-bit", OPJ_CLRSPC_SRGB,
       {{16, false, 1, Ramp(8, 0, 0xFFFF)}, {16, false, 1, Ramp(8, 0, 0x8000)}, {16, false, 1, Ramp(8, 0x100)}},
       {0, 128, 255}, {7, 128, 255}, -1},
      {"rgba", OPJ_CLRSPC_SRGB,
       {{8, false, 1, Ramp(8, 1)}, {8, false, 1, Ramp(8, 2)}, {8, false, 1, Ramp(8, 3)}, {8, false, 1, Ramp(8, 0, 77)}},
       {0, 0, 0}, {21, 14, 7}, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster img;
    ASSERT_TRUE(DecodeAs(WriteComponents(OPJ_CODEC_J2K, w, h, c.space, c.comps), codecs::kTypeJpc, img));
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    // Pixel 3,1 is sample 1 * 4 + 3 = 7, the last of each ramp: 7, 14 and 21 in the rgba case.
    const Bgr a = PixelAt(img, 0, 0), b = PixelAt(img, 3, 1);
    EXPECT_EQ(a.b, c.first.b);
    EXPECT_EQ(a.g, c.first.g);
    EXPECT_EQ(a.r, c.first.r);
    EXPECT_EQ(b.b, c.last.b);
    EXPECT_EQ(b.g, c.last.g);
    EXPECT_EQ(b.r, c.last.r);
    ASSERT_EQ(!img.alpha.empty(), c.first_alpha >= 0);
    if (c.first_alpha >= 0) {
      EXPECT_EQ(AlphaAt(img, 0, 0), c.first_alpha);
    }
  }
  {
    SCOPED_TRACE("subsampled chroma is refused");
    // The stream itself is well formed: 16 luma samples and two chroma planes of 2 x 2. The
    // refusal is about the layout.
    const auto bytes = WriteComponents(OPJ_CODEC_JP2, 4, 4, OPJ_CLRSPC_SYCC,
                                       {{8, false, 1, Ramp(16, 1)}, {8, false, 2, Ramp(4, 1)}, {8, false, 2, Ramp(4, 1)}});
    Raster img;
    EXPECT_FALSE(DecodeAs(bytes, codecs::kTypeJp2, img));
  }
}

TEST(Jp2Codec, RefusesDamagedInput) {
  for (int type : {codecs::kTypeJp2, codecs::kTypeJpc}) {
    SCOPED_TRACE(type == codecs::kTypeJp2 ? "jp2" : "jpc");
    codecs::EncodeOptions opt;
    opt.jpeg_quality = 60;
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(codecs::Encode(Gradient(40, 30), type, opt, good));
    Raster out;
    ExpectCutsRefused(good, good.size(), type);
    auto wrong_magic = good;
    // Byte 5 of a JP2 file is the P of its signature box, and byte 1 of a code stream is the
    // second half of its start marker, 0x4F. Flipping one bit gives 0x70 or 0x6F.
    wrong_magic[type == codecs::kTypeJp2 ? 5 : 1] ^= 0x20;
    EXPECT_FALSE(DecodeAs(wrong_magic, type, out));
  }
  {
    SCOPED_TRACE("code stream claiming 100000 square");
    codecs::EncodeOptions opt;
    std::vector<std::uint8_t> bad;
    ASSERT_TRUE(codecs::Encode(Gradient(40, 30), codecs::kTypeJpc, opt, bad));
    // SIZ: marker, length, capabilities, then the width and height.
    for (int i = 0; i < 2; ++i) {
      // Four fields of 2 bytes put the width at 8 and the height at 12. They are big-endian, so
      // 100000 is written as 00 01 86 A0, while the data still covers 40 x 30.
      const std::uint32_t v = 100000;
      for (int k = 0; k < 4; ++k) bad[8 + 4 * i + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
    }
    Raster out;
    EXPECT_FALSE(DecodeAs(bad, codecs::kTypeJpc, out));
  }
}

}  // namespace
