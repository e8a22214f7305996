// The decode size of the single-picture view: how far a JPEG is reduced for
// the size it is shown at and the texture, and which pictures are refused.
#include "view/picture_size_rule.h"

#include <gtest/gtest.h>

using view::ChooseJpegDecode;
using view::ShownSize;

// A known view size counts as the picture fitted into it: 4000x6000 in 1920x1080 shows as
// 720x1080, which scale 4 (1000x1500) covers and scale 8 (500x750) does not. With a view of 0x0
// the short side must cover the texture edge instead: 4000 / 2 = 2000 is below 2048, so 6000x4000
// stays at 1.
TEST(PictureSizeRule, JpegIsReducedAsFarAsItStillCoversWhatIsShown) {
  const struct {
    const char* name;
    int w, h;
    ShownSize shown;
    int edge;
    int scale;
  } kCases[] = {
      {"24 MP on a full-HD view", 6000, 4000, {1920, 1080}, 2048, 2},
      {"24 MP, view size unknown: the texture decides", 6000, 4000, {0, 0}, 2048, 1},
      {"48 MP on a full-HD view", 8000, 6000, {1920, 1080}, 2048, 4},
      {"portrait on a full-HD view", 4000, 6000, {1920, 1080}, 2048, 4},
      {"small texture", 6000, 4000, {0, 0}, 512, 4},
      {"smaller than the view: never reduced", 1000, 800, {1920, 1080}, 2048, 1},
      {"huge square, full-HD view", 16000, 16000, {1920, 1080}, 2048, 8},
      {"huge square, texture only", 16000, 16000, {0, 0}, 2048, 4},
      {"a long strip is reduced to fit the memory cap", 60000, 4000, {0, 0}, 2048, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const view::DecodeSize d = ChooseJpegDecode(c.w, c.h, c.shown, c.edge);
    EXPECT_TRUE(d.allowed);
    EXPECT_EQ(d.jpeg_scale, c.scale);
    const std::int64_t sw = (c.w + d.jpeg_scale - 1) / d.jpeg_scale;
    const std::int64_t sh = (c.h + d.jpeg_scale - 1) / d.jpeg_scale;
    // The strip shows why the cap matters: covering the texture would keep it at scale 1 with 240
    // million pixels, so it is halved to 30000x2000.
    EXPECT_LE(sw * sh, view::kLoaderMaxPixels);
  }
}

// The stored size is judged, not the reduced one: 30000x20000 is refused although an eighth of
// each side leaves under 10 million pixels. 70000x10 has few pixels and fails on its length.
TEST(PictureSizeRule, PicturesNoDecoderMayAllocateAreRefused) {
  const struct {
    int w, h;
  } kCases[] = {{30000, 20000}, {65535, 4100}, {70000, 10}, {100, 0}, {0, 100}, {-5, 10}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_FALSE(ChooseJpegDecode(c.w, c.h, {1920, 1080}, 2048).allowed);
  }
}

TEST(PictureSizeRule, StoredAspectOfAZeroSideIsOne) {
  EXPECT_DOUBLE_EQ(view::StoredAspect(4000, 3000), 4000.0 / 3000);
  // Either side being zero gives 1, so a caller gets neither a division by zero nor an aspect of
  // 0.
  EXPECT_DOUBLE_EQ(view::StoredAspect(4000, 0), 1.0);
  EXPECT_DOUBLE_EQ(view::StoredAspect(0, 3000), 1.0);
}
