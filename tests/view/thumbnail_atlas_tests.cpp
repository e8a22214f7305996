// Atlas cells and detail levels: which cell a thumbnail takes, when the atlas
// is flushed, what reaches the texture, the texture rectangles, and which
// level a record ends up holding.
#include "view/thumbnail_atlas.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "atlas_fixture.h"

using atlastest::Decode;
using atlastest::FillCatalogue;
using atlastest::RecordingUpload;

namespace {

class AtlasTest : public ::testing::Test {
 protected:
  void Start(int records, int texture_size) {
    FillCatalogue(db_, records, texture_size);
    for (int i = 0; i < records; ++i) Decode(db_, i);
  }
  const catalog::DbRecord& Record(int i) const { return db_.Records()[static_cast<std::size_t>(i)]; }
  bool Bind(int i) { return view::BindThumbnail(db_, i, upload_, rect_); }

  catalog::CPictureDb db_;
  RecordingUpload upload_;
  view::TextureRect rect_;
};

}  // namespace

// Cells fill every page of the atlas in turn; rows count on through the
// pages, and the seam addresses page p from y = p * T (at 4096 a page holds
// 16 x 16 cells and more than its rows).
TEST_F(AtlasTest, ThumbnailsFillCellsInOrderUntilTheAtlasIsFullThenFlushIt) {
  const struct {
    int texture_size;
    int cells;
  } kCases[] = {{4096, 1024}, {2048, 1024}, {1024, 256}, {512, 64}, {128, 4}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.texture_size);
    upload_.calls.clear();
    Start(c.cells + 1, c.texture_size);
    const int n = std::min(c.texture_size / 128, 16);
    for (int i = 0; i < c.cells; ++i) {
      ASSERT_TRUE(Bind(i));
      ASSERT_EQ(db_.HeldAtlasCell(i), i);
      const int page = i / (n * n), row = i / n % n;
      EXPECT_EQ(Record(i).m_AtlasColumn, i % n);
      EXPECT_EQ(Record(i).m_AtlasRow, i / n);
      EXPECT_EQ(rect_.m_Page, page);
      EXPECT_EQ(rect_.m_T0, row * 128.0f / c.texture_size);
      EXPECT_EQ(upload_.calls.back().x, (i % n) * 128);
      EXPECT_EQ(upload_.calls.back().y, page * c.texture_size + row * 128);
    }
    // One more: no cell is free, every cell is freed and it takes cell 0.
    ASSERT_TRUE(Bind(c.cells));
    EXPECT_EQ(db_.HeldAtlasCell(c.cells), 0);
    EXPECT_EQ(rect_, (view::TextureRect{0, 0, 128.0f / c.texture_size, 128.0f / c.texture_size}));
    for (int i = 0; i < c.cells; ++i) {
      EXPECT_EQ(Record(i).m_AtlasColumn, catalog::kNoAtlasCell);
      EXPECT_EQ(Record(i).m_AtlasRow, catalog::kNoAtlasCell);
    }
    EXPECT_EQ(upload_.calls.size(), static_cast<std::size_t>(c.cells + 1));
    const RecordingUpload::Call& last = upload_.calls.back();
    EXPECT_EQ(last.x, 0);
    EXPECT_EQ(last.y, 0);
    EXPECT_EQ(last.width, 128);
    EXPECT_EQ(last.height, 128);
    EXPECT_EQ(last.bgr, Record(c.cells).m_Pixels);
  }
}

TEST_F(AtlasTest, TextureRectanglesAreTheCellsShareOfTheTexture) {
  Start(20, 2048);
  for (int i = 0; i <= 17; ++i) ASSERT_TRUE(Bind(i));
  EXPECT_EQ(rect_, (view::TextureRect{1 / 16.0f, 1 / 16.0f, 2 / 16.0f, 2 / 16.0f}));
}

TEST_F(AtlasTest, StillScreenUploadsNothingAndReleasedCellsUploadAgain) {
  Start(10, 2048);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Bind(i));
  ASSERT_EQ(upload_.calls.size(), 10u);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Bind(i));
  EXPECT_EQ(upload_.calls.size(), 10u);

  // Records 3 and 7 left the screen: their cells are the first free ones.
  db_.ReleaseUnlistedSlots({0, 1, 2, 4, 5, 6, 8, 9});
  ASSERT_TRUE(Bind(7));
  EXPECT_EQ(db_.HeldAtlasCell(7), 3);
  EXPECT_EQ(upload_.calls.size(), 11u);

  // A re-sort frees every cell: everything is uploaded again.
  db_.MarkResort();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(db_.HeldAtlasCell(i), -1);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Bind(i));
  EXPECT_EQ(upload_.calls.size(), 21u);
}

TEST_F(AtlasTest, LargeLevelUploadsAtTheOriginEveryTimeAndFreesTheCells) {
  Start(3, 2048);
  ASSERT_TRUE(Bind(0));
  ASSERT_TRUE(Bind(1));
  Decode(db_, 2, 8);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(Bind(2));
    const RecordingUpload::Call& call = upload_.calls.back();
    EXPECT_EQ(call.x, 0);
    EXPECT_EQ(call.y, 0);
    EXPECT_EQ(call.width, 512);
    EXPECT_EQ(call.height, 512);
    EXPECT_EQ(rect_, (view::TextureRect{0, 0, 0.25f, 0.25f}));
    EXPECT_EQ(db_.HeldAtlasCell(0), -1);
    EXPECT_EQ(Record(2).m_AtlasColumn, catalog::kNoAtlasCell);
  }
  EXPECT_EQ(upload_.calls.size(), 4u);
}

TEST_F(AtlasTest, NothingIsBoundWithoutPixelsCellsOrRoom) {
  Start(4, 2048);
  db_.FreePixels(0);
  EXPECT_FALSE(Bind(0));  // no pixels
  EXPECT_FALSE(Bind(-1));
  EXPECT_FALSE(Bind(4));
  catalog::DbRecord note;
  db_.GetRecord(1, note);
  note.m_Kind = catalog::kKindNote;  // a note's pixels are its text
  db_.SetRecord(1, note);
  EXPECT_FALSE(Bind(1));
  Decode(db_, 2, 10);
  db_.SetAtlasSize(1024);  // 2048 pixels do not fit
  EXPECT_FALSE(Bind(2));
  db_.SetAtlasSize(64);  // a texture below one cell has no cells
  EXPECT_FALSE(Bind(3));
  db_.SetAtlasSize(0);
  EXPECT_FALSE(Bind(3));
  EXPECT_TRUE(upload_.calls.empty());
}

// Before a frame draws, the thumbnails without a cell go up in order into
// free cells as far as the frame's budget goes; held cells, records without
// pixels, notes and larger levels are passed over.
TEST_F(AtlasTest, NewCellsGoUpBeforeTheFrameAsFarAsTheBudgetGoes) {
  Start(8, 2048);
  ASSERT_TRUE(Bind(1));  // already held
  db_.FreePixels(2);
  Decode(db_, 4, 8);
  catalog::DbRecord note;
  db_.GetRecord(5, note);
  note.m_Kind = catalog::kKindNote;
  db_.SetRecord(5, note);
  upload_.calls.clear();
  view::UploadBudget budget;
  budget.cells_left = 2;
  EXPECT_EQ(view::UploadNewCells(db_, {0, 1, 2, 3, 4, 5, 6, 7}, upload_, budget), 2);
  EXPECT_EQ(budget.cells_left, 0);
  ASSERT_EQ(upload_.calls.size(), 2u);
  EXPECT_EQ(upload_.calls[0].bgr, Record(0).m_Pixels);
  EXPECT_EQ(upload_.calls[1].bgr, Record(3).m_Pixels);
  EXPECT_GE(db_.HeldAtlasCell(1), 0);
  EXPECT_EQ(db_.HeldAtlasCell(6), -1);

  // The rest wait: a spent budget binds what is held and defers the others.
  ASSERT_TRUE(view::BindThumbnail(db_, 3, upload_, rect_, &budget));
  EXPECT_FALSE(budget.deferred);
  EXPECT_FALSE(view::BindThumbnail(db_, 6, upload_, rect_, &budget));
  EXPECT_TRUE(budget.deferred);
  EXPECT_EQ(upload_.calls.size(), 2u);

  // The next frame brings them.
  view::UploadBudget next;
  EXPECT_EQ(view::UploadNewCells(db_, {0, 1, 2, 3, 4, 5, 6, 7}, upload_, next), 2);
  EXPECT_GE(db_.HeldAtlasCell(6), 0);
  EXPECT_GE(db_.HeldAtlasCell(7), 0);
}

// Up front only free cells are taken: a full atlas is never flushed there,
// since the frame may already have handed out its cells.
TEST_F(AtlasTest, UpFrontUploadsNeverFlushAFullAtlas) {
  Start(1025, 2048);
  for (int i = 0; i < 1024; ++i) ASSERT_TRUE(Bind(i));
  upload_.calls.clear();
  view::UploadBudget budget;
  EXPECT_EQ(view::UploadNewCells(db_, {1024}, upload_, budget), 0);
  EXPECT_TRUE(upload_.calls.empty());
  EXPECT_EQ(db_.HeldAtlasCell(0), 0);
  // Drawn, it takes its cell the way a bind always has.
  ASSERT_TRUE(view::BindThumbnail(db_, 1024, upload_, rect_, &budget));
  EXPECT_EQ(db_.HeldAtlasCell(1024), 0);
}

// A larger level frees the cells drawn after it; they come back in the same
// frame whatever the budget, or they would never be drawn again.
TEST_F(AtlasTest, ALargeLevelLiftsTheBudget) {
  Start(3, 2048);
  Decode(db_, 0, 8);
  ASSERT_TRUE(Bind(1));
  view::UploadBudget budget;
  budget.cells_left = 0;
  ASSERT_TRUE(view::BindThumbnail(db_, 0, upload_, rect_, &budget));
  EXPECT_EQ(db_.HeldAtlasCell(1), -1);
  EXPECT_TRUE(view::BindThumbnail(db_, 1, upload_, rect_, &budget));
  EXPECT_TRUE(view::BindThumbnail(db_, 2, upload_, rect_, &budget));
  EXPECT_FALSE(budget.deferred);
}

TEST(AtlasLevels, JpegScaleAndRoomForLargeLevels) {
  const struct {
    int width, height, edge, scale;
  } kScales[] = {
      {6000, 4000, 2048, 2},  // m = min(2, 1) = 1: half size, then resampled
      {6000, 4000, 512, 4},   // m = 7
      {8192, 8192, 1024, 8},  // m = 8
      {1000, 800, 256, 4},    // m = 3
      {100, 100, 256, 2},     // smaller than the edge
      {0, 0, 512, 2},
  };
  for (const auto& c : kScales) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(view::LargeLevelJpegScale(c.width, c.height, c.edge), c.scale);
  }
  const struct {
    int level, texture_size;
    bool fits;
  } kRoom[] = {{10, 2048, true}, {10, 1024, false}, {7, 256, true}, {7, 128, false},
               {6, 2048, false}, {11, 8192, false}};
  for (const auto& c : kRoom) {
    SCOPED_TRACE(c.level * 100000 + c.texture_size);
    EXPECT_EQ(view::LargeLevelFits(c.level, c.texture_size), c.fits);
  }
}

namespace {

// Records which decoder ran; attaches pixels as a real one would.
struct FakeSource : view::ThumbnailSource {
  bool large_succeeds = true;
  std::vector<std::string> calls;
  bool DecodeStored(catalog::CPictureDb& db, int index) override {
    calls.push_back("stored");
    Decode(db, index);
    return true;
  }
  bool DecodeLarge(catalog::CPictureDb& db, int index, int level) override {
    calls.push_back("large " + std::to_string(level));
    if (large_succeeds) Decode(db, index, level);
    return large_succeeds;
  }
};

}  // namespace

TEST(AtlasLevels, EnsureKeepsReplacesOrFallsBack) {
  const struct {
    const char* name;
    std::uint8_t kind;
    const char* path;
    int held_level;  // 0: no pixels
    int wanted;
    bool large_succeeds;
    std::vector<std::string> calls;
    int level_after;
  } kCases[] = {
      {"fresh, stored level", catalog::kKindPicture, "a.jpg", 0, 6, true, {"stored"}, 6},
      {"fresh JPEG, large level", catalog::kKindPicture, "a.JPG", 0, 10, true, {"large 10"}, 10},
      {"large level refused", catalog::kKindPicture, "a.jpg", 0, 10, false, {"large 10", "stored"}, 6},
      {"PNG never goes large", catalog::kKindPicture, "a.png", 0, 8, true, {"stored"}, 6},
      {"PNG keeps its thumbnail", catalog::kKindPicture, "a.png", 6, 8, true, {}, 6},
      {"other file keeps it", catalog::kKindOtherFile, "a.jpg", 6, 8, true, {}, 6},
      {"same level kept", catalog::kKindPicture, "a.jpg", 8, 8, true, {}, 8},
      {"large back to stored", catalog::kKindPicture, "a.jpg", 8, 6, true, {"stored"}, 6},
      {"one large to another", catalog::kKindPicture, "a.jpg", 7, 9, true, {"large 9"}, 9},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    catalog::CPictureDb db;
    FillCatalogue(db, 1, 2048);
    catalog::DbRecord r;
    db.GetRecord(0, r);
    r.m_Kind = c.kind;
    r.m_Path = c.path;
    db.SetRecord(0, r);
    if (c.held_level != 0) Decode(db, 0, c.held_level);
    FakeSource source;
    source.large_succeeds = c.large_succeeds;
    EXPECT_TRUE(view::EnsureThumbnail(db, 0, c.wanted, source));
    EXPECT_EQ(source.calls, c.calls);
    EXPECT_EQ(db.Records()[0].m_TextureLevel, c.level_after);
    EXPECT_NE(db.Records()[0].m_Pixels, nullptr);
    EXPECT_EQ(db.GetDecodedCount(), 1);
  }
  catalog::CPictureDb db;
  FakeSource source;
  EXPECT_FALSE(view::EnsureThumbnail(db, 0, 6, source));
  EXPECT_TRUE(source.calls.empty());
}
