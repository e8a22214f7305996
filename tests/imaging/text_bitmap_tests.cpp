// Captions rendered into the BGRA bitmap: its size, grey pixels with alpha
// equal to their brightness, top row first, the condensing by the bitmap
// width, the face rule and what happens without a buffer or a face.
#include "imaging/text_bitmap.h"

#include <gtest/gtest.h>

namespace {

struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
  bool grey = true;  // every pixel has B = G = R = A
};

Ink FindInk(const CTextBitmap& bitmap) {
  Ink ink;
  const std::uint8_t* p = bitmap.Buffer();
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x, p += 4) {
      if (p[0] != p[1] || p[0] != p[2] || p[0] != p[3]) ink.grey = false;
      if (p[3] == 0) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

class TextBitmapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bitmap_.SetSize(2048, 64);
    ASSERT_TRUE(bitmap_.Allocate());
    if (bitmap_.RenderText("T") == nullptr) GTEST_SKIP() << "no caption face installed";
  }
  CTextBitmap bitmap_;
};

}  // namespace

TEST_F(TextBitmapTest, CaptionIsGreyWithAlphaAtTheTopLeft) {
  EXPECT_EQ(bitmap_.ByteSize(), 2048 * 64 * 4);
  const Ink ink = FindInk(bitmap_);
  EXPECT_TRUE(ink.grey);
  EXPECT_GE(ink.left, 0);
  EXPECT_LT(ink.right, 64);  // one letter, condensed
  // The crossbar of the T lies in the upper rows, its stem reaches down.
  EXPECT_LT(ink.top, 20);
  EXPECT_GT(ink.bottom, 30);
  const std::uint8_t* crossbar = bitmap_.Buffer() + (static_cast<std::size_t>(ink.top + 1) * 2048) * 4;
  int opaque = 0;
  for (int x = ink.left; x <= ink.right; ++x) opaque += crossbar[x * 4 + 3] == 255 ? 1 : 0;
  EXPECT_GT(opaque, (ink.right - ink.left) / 2);
}

TEST_F(TextBitmapTest, WidthOfTheBitmapCondensesTheFace) {
  ASSERT_NE(bitmap_.RenderText("MMMMMMMM"), nullptr);
  const int wide = FindInk(bitmap_).right;
  bitmap_.SetSize(1024, 64);
  ASSERT_TRUE(bitmap_.Allocate());
  ASSERT_NE(bitmap_.RenderText("MMMMMMMM"), nullptr);
  const int narrow = FindInk(bitmap_).right;
  EXPECT_NEAR(static_cast<double>(narrow) / wide, 0.5, 0.1);
}

TEST_F(TextBitmapTest, JapaneseFaceAndFallbackBothDrawKanji) {
  for (CaptionFace face : {CaptionFace::kJapanese, CaptionFace::kLatin}) {
    ASSERT_NE(bitmap_.RenderText("漢字", face), nullptr);
    EXPECT_GT(FindInk(bitmap_).right, 0);
  }
  // A long text is cut at the right edge; nothing is written past the buffer.
  ASSERT_NE(bitmap_.RenderText(std::string(400, 'W')), nullptr);
  EXPECT_EQ(FindInk(bitmap_).right, 2047);
  ASSERT_NE(bitmap_.RenderText(""), nullptr);
  EXPECT_EQ(FindInk(bitmap_).right, -1);
}

TEST(TextBitmap, FaceRuleAndMissingBufferOrFace) {
  EXPECT_EQ(CaptionFaceFor(false, false), CaptionFace::kJapanese);
  EXPECT_EQ(CaptionFaceFor(true, false), CaptionFace::kLatin);
  EXPECT_EQ(CaptionFaceFor(false, true), CaptionFace::kLatin);

  CTextBitmap bitmap;
  EXPECT_EQ(bitmap.Width(), 2048);
  EXPECT_EQ(bitmap.Height(), 32);
  EXPECT_FALSE(bitmap.IsValid());
  EXPECT_EQ(bitmap.RenderText("T"), nullptr);  // not allocated
  bitmap.SetFaces(nullptr, nullptr);
  ASSERT_TRUE(bitmap.Allocate());
  EXPECT_EQ(bitmap.RenderText("T"), nullptr);  // no face
}
