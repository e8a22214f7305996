// Picture slots: the fit of a picture into the texture corner, the packed
// rows, the status texts, a reduced decode fitted as the whole picture, and
// the single upload per new picture.
#include "imaging/picture_slot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/jpeg_writer.h"
#include "res/ids.h"
#include "solid_picture.h"

namespace {

// Keeps each call's pixel pointer without copying the bytes, so a test can compare it with the
// slot's own buffer. A recorded pointer must not be read once that buffer has been refilled or
// freed.
struct RecordingUpload : TextureUpload {
  struct Call {
    int x, y, width, height;
    const std::uint8_t* bgr;
  };
  std::vector<Call> calls;
  void ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) override {
    calls.push_back({x, y, width, height, bgr});
  }
};

// Fills a slot of `edge` from `image`, keeping the status texts.
bool Fill(const KitImage& image, PictureSlot& slot, int edge, std::vector<int>* texts = nullptr) {
  // The edge travels inside the slot, since FillPictureSlot has no argument for it; it must be set
  // before the call. It replaces whatever edge an earlier fill used.
  slot.m_Edge = edge;
  return FillPictureSlot(image, slot, [texts](int id) {
    if (texts) texts->push_back(id);
  });
}

// A picture whose every pixel tells its place: red x, green y.
KitImage PlacePicture(int w, int h) {
  // Colours wrap at 256, so columns 0 and 256 look alike, while neighbouring pixels always differ.
  // Blue stays at 7, which would expose a swap of red and blue.
  KitImage p;
  EXPECT_TRUE(p.Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixelColor(x, y, KitRgb(x % 256, y % 256, 7));
  return p;
}

}  // namespace

TEST(PictureSlot, FitsSidesBeyondTheEdgeAndRecordsExtentsAndDistortion) {
  // The ratio is the horizontal scale divided by the vertical one. For 4000x3000 that is (2048 /
  // 4000) / (2048 / 3000) = 0.75, and for 1500x2500 it is 1 / (2048 / 2500). A side of exactly
  // 2048 counts as fitting.
  const struct {
    int w, h;
    SlotFit fit;
    int used_w, used_h;
    double ratio;
    std::vector<int> texts;
  } kCases[] = {
      {3000, 2000, SlotFit::kWidthSqueezed, 2048, 2000, 2048.0 / 3000,
       {res::msg::kResamplingWidth, res::msg::kPictureConverted}},
      {4000, 3000, SlotFit::kBothSqueezed, 2048, 2048, 0.75,
       {res::msg::kResamplingBoth, res::msg::kPictureConverted}},
      {1500, 2500, SlotFit::kHeightSqueezed, 1500, 2048, 2500.0 / 2048,
       {res::msg::kResamplingHeight, res::msg::kPictureConverted}},
      {1001, 700, SlotFit::kAsIs, 1001, 700, 1.0, {res::msg::kPictureConverted}},
      {2048, 2048, SlotFit::kAsIs, 2048, 2048, 1.0, {res::msg::kPictureConverted}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    PictureSlot slot;
    // Set beforehand so that the check after the fill proves the flag was cleared; a fresh slot
    // might pass without the fill touching it.
    slot.m_Uploaded = true;
    std::vector<int> texts;
    ASSERT_TRUE(Fill(SolidPicture(c.w, c.h, KitRgb(1, 2, 3)), slot, 2048, &texts));
    EXPECT_EQ(slot.m_Fit, c.fit);
    EXPECT_EQ(slot.m_UsedWidth, c.used_w);
    EXPECT_EQ(slot.m_UsedHeight, c.used_h);
    EXPECT_EQ(slot.m_PictureWidth, c.w);
    EXPECT_EQ(slot.m_PictureHeight, c.h);
    // Extents are the used part of the square texture: 1001 used columns of 2048 give about 0.489.
    // They are measured against the edge, not against the picture's own size.
    EXPECT_DOUBLE_EQ(slot.m_SExtent, c.used_w / 2048.0);
    EXPECT_DOUBLE_EQ(slot.m_TExtent, c.used_h / 2048.0);
    EXPECT_NEAR(slot.m_DistortionRatio, c.ratio, 1e-12);
    EXPECT_EQ(slot.m_Pixels.size(), static_cast<std::size_t>(c.used_w) * c.used_h * 3);
    EXPECT_FALSE(slot.m_Uploaded);
    EXPECT_EQ(texts, c.texts);
  }
}

TEST(PictureSlot, RowsAreTightlyPackedBottomFirstWhateverTheWidth) {
  // The rows take 3003, 24 and 15 bytes. Only 24 is a multiple of four, so padding rows to four
  // bytes would change the size for the other two widths and shift their later rows.
  for (int w : {1001, 8, 5}) {
    SCOPED_TRACE(w);
    const KitImage picture = PlacePicture(w, 3);
    PictureSlot slot;
    ASSERT_TRUE(Fill(picture, slot, 2048));
    ASSERT_EQ(slot.m_Pixels.size(), static_cast<std::size_t>(w) * 3 * 3);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < w; ++x) {
        // Row 0 is the picture's bottom row. At width 5, pixel (2, 1) starts at byte (1 * 5 + 2) *
        // 3 = 21, with its bytes in the order blue, green, red.
        const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 3;
        const KitColor c = picture.GetPixelColor(x, y);
        ASSERT_EQ(slot.m_Pixels[at], c.blue);
        ASSERT_EQ(slot.m_Pixels[at + 1], c.green);
        ASSERT_EQ(slot.m_Pixels[at + 2], c.red);
      }
  }
}

TEST(PictureSlot, SqueezeMatchesTheKitsNearestPixelResample) {
  // The cases cover an exact halving of the width alone, both sides squeezed by uneven factors in
  // wide, tall and square pictures, and 640 to 639, where a single column drops out.
  const struct {
    int w, h, edge;
  } kCases[] = {{8, 2, 4}, {301, 97, 64}, {97, 301, 64}, {300, 300, 61}, {640, 20, 639}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " into " << c.edge);
    const KitImage picture = PlacePicture(c.w, c.h);
    PictureSlot slot;
    ASSERT_TRUE(Fill(picture, slot, c.edge));
    KitImage reference;
    // The reference takes its size from the slot, so this test compares only which source pixels
    // were picked; the choice of size is checked by the first test.
    ASSERT_TRUE(const_cast<KitImage&>(picture).Resample(slot.m_UsedWidth, slot.m_UsedHeight,
                                                       KitImage::kResampleNearest, &reference));
    // Rows are compared one at a time through GetBits, because only the slot's rows are known to
    // follow each other without gaps. A 61-pixel row compares 183 bytes.
    const std::size_t row = static_cast<std::size_t>(slot.m_UsedWidth) * 3;
    for (int y = 0; y < slot.m_UsedHeight; ++y)
      ASSERT_EQ(0, std::memcmp(slot.m_Pixels.data() + row * y, reference.GetBits(y), row)) << "row " << y;
  }
}

TEST(PictureSlot, ReducedDecodeKeepsTheFileSizeAndItsProportions) {
  const std::vector<std::uint8_t> jpeg = jpeg_writer::WriteRgbJpeg(
      600, 400, 90, [](int, unsigned char* row) { std::fill(row, row + 600 * 3, 90); });
  KitImage image;
  // The scale has to be set before decoding: 600x400 then comes out as 150x100, while the picture
  // still knows the size given in the file.
  image.SetJpegScale(4);
  ASSERT_TRUE(image.Decode(jpeg, 3));
  ASSERT_EQ(image.GetWidth(), 150);
  // The even reduction cancels out of the ratio: (128 / 600) / (100 / 400) is about 0.853, the
  // same as 128 / 150. With an edge of 256 the reduced picture fits, so the ratio is 1 even though
  // the file is wider than the edge.
  const struct {
    int edge;
    SlotFit fit;
    int used_w, used_h;
    double ratio;
  } kCases[] = {{256, SlotFit::kAsIs, 150, 100, 1.0},
                {128, SlotFit::kWidthSqueezed, 128, 100, (128.0 / 600) / (100.0 / 400)}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.edge);
    PictureSlot slot;
    ASSERT_TRUE(Fill(image, slot, c.edge));
    EXPECT_EQ(slot.m_Fit, c.fit);
    EXPECT_EQ(slot.m_PictureWidth, 600);
    EXPECT_EQ(slot.m_PictureHeight, 400);
    EXPECT_EQ(slot.m_UsedWidth, c.used_w);
    EXPECT_EQ(slot.m_UsedHeight, c.used_h);
    EXPECT_NEAR(slot.m_DistortionRatio, c.ratio, 1e-12);
  }
}

TEST(PictureSlot, PalettePictureIsWidenedWithItsColours) {
  KitImage picture = SolidPicture(16, 4, KitRgb(255, 0, 0));
  ASSERT_TRUE(picture.DecreaseBpp(8, false));
  ASSERT_EQ(picture.GetBpp(), 8);
  PictureSlot slot;
  ASSERT_TRUE(Fill(picture, slot, 64));
  EXPECT_EQ(picture.GetBpp(), 8);  // the source stays as it was
  // Each step of three lands on a pixel's blue byte, and i + 2 is its red. Palette indices copied
  // as they are would not give 0 and 255 here.
  for (std::size_t i = 0; i < slot.m_Pixels.size(); i += 3) {
    ASSERT_EQ(slot.m_Pixels[i], 0);
    ASSERT_EQ(slot.m_Pixels[i + 2], 255);
  }
}

TEST(PictureSlot, NothingToFitLeavesTheSlotEmpty) {
  const struct {
    const char* name;
    KitImage image;
    int edge;
  } kCases[] = {
      {"empty picture", KitImage(), 2048},
      {"no texture size yet", SolidPicture(4, 4, KitRgb(1, 1, 1)), 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    PictureSlot slot;
    // A successful fill comes first, so the failing one has old pixels and a set flag to clear.
    // Otherwise the previous picture could be uploaded again.
    ASSERT_TRUE(Fill(SolidPicture(4, 4, KitRgb(9, 9, 9)), slot, 64));
    slot.m_Uploaded = true;
    EXPECT_FALSE(Fill(c.image, slot, c.edge));
    EXPECT_TRUE(slot.m_Pixels.empty());
    EXPECT_FALSE(slot.m_Uploaded);
    RecordingUpload upload;
    EXPECT_FALSE(UploadPictureSlot(slot, upload));
    EXPECT_TRUE(upload.calls.empty());
  }
}

TEST(PictureSlots, EachNewPictureIsUploadedOnceIntoItsOwnTexture) {
  PictureSlots slots;
  slots.SetEdge(64);
  EXPECT_EQ(slots.Current().m_SlotNumber, 0);
  EXPECT_EQ(slots.Previous().m_SlotNumber, 1);
  EXPECT_EQ(SlotTextureIndex(0), 1);
  EXPECT_EQ(SlotTextureIndex(1), 2);

  PictureSlot loaded;
  loaded.m_Edge = 64;
  // The empty callback shows that a fill also works when nobody wants the status texts.
  ASSERT_TRUE(FillPictureSlot(SolidPicture(30, 20, KitRgb(5, 6, 7)), loaded, {}));
  slots.TakeCurrent(std::move(loaded));
  RecordingUpload upload;
  EXPECT_TRUE(UploadPictureSlot(slots.Current(), upload));
  EXPECT_FALSE(UploadPictureSlot(slots.Current(), upload));
  ASSERT_EQ(upload.calls.size(), 1u);
  EXPECT_EQ(upload.calls[0].x, 0);
  EXPECT_EQ(upload.calls[0].y, 0);
  EXPECT_EQ(upload.calls[0].width, 30);
  EXPECT_EQ(upload.calls[0].height, 20);
  // The upload must receive the slot's own buffer, not a copy; the pointer recorded earlier is
  // compared with it before the swap moves anything.
  EXPECT_EQ(upload.calls[0].bgr, slots.Current().m_Pixels.data());

  // After a swap the picture draws from the other texture: uploaded again.
  slots.SwapCurrentAndPrevious();
  // The picture moves to the other position, but the slot numbers stay with the positions.
  // Previous still means slot 1 and therefore texture 2, which has not received these pixels yet.
  EXPECT_EQ(slots.Previous().m_UsedWidth, 30);
  EXPECT_EQ(slots.Previous().m_SlotNumber, 1);
  EXPECT_EQ(slots.Current().m_SlotNumber, 0);
  EXPECT_TRUE(UploadPictureSlot(slots.Previous(), upload));
  EXPECT_FALSE(UploadPictureSlot(slots.Current(), upload));  // nothing in it
  EXPECT_EQ(upload.calls.size(), 2u);
}
