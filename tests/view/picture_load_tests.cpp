// One load of a record's picture: the request copied out of the catalogue,
// the decode or the prefetch hit, the slot it fills, the status texts in
// order, the prefetch itself, the real file decoder at the size shown, and
// what the view makes of each outcome.
#include "view/picture_load.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "catalog/picture_db_test_access.h"
#include "imaging/jpeg_writer.h"
#include "loader_fixture.h"
#include "platform/temp_folder.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "view/picture_prefetch.h"

using loadertest::FakeDecoder;
using view::LoadFailure;

namespace {

// Fixture that runs a load in the test's own thread, with a fake decoder that knows only the paths
// a test registers. The status texts are collected in the order they are reported, so tests can
// compare the whole sequence.
class PictureLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The outcome test compares formatted messages, so the strings are loaded afresh for each
    // test.
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
  }
  // Builds a request by hand, without a catalogue. Index 3 and rotation 12.5 are unlike any
  // default, so a result that carries them must have taken them from the request.
  view::LoadRequest Request(const std::string& path, int edge = 64) {
    view::LoadRequest r;
    r.m_Index = 3;
    r.m_Path = path;
    r.m_Rotation = 12.5;
    r.m_Edge = edge;
    // The prefetch is looked up when the request is made, not when it is loaded, so the prefetch
    // has to run before this call to be found.
    r.m_Prefetched = prefetch_.Match(path);
    return r;
  }
  view::LoadResult Load(const view::LoadRequest& r) {
    return view::LoadPicture(r, decoder_, [this](int id) { texts_.push_back(id); });
  }

  FakeDecoder decoder_;
  view::PicturePrefetch prefetch_;
  std::vector<int> texts_;
};

std::vector<std::uint8_t> GreyJpeg(int w, int h) {
  // The callback fills one row of w * 3 bytes; three equal channels make the picture grey.
  return jpeg_writer::WriteRgbJpeg(w, h, 85, [w](int, unsigned char* row) { std::fill(row, row + w * 3, 128); });
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Binary mode keeps line-end bytes unchanged on each platform. The temporary stream closes at
  // the end of the statement, so the file is complete before a decoder opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST_F(PictureLoad, DecodedPictureFillsTheSlotWithTheRecordsRotation) {
  decoder_.Add("/p/a.jpg", 100, 50);
  const view::LoadResult r = Load(Request("/p/a.jpg"));
  ASSERT_TRUE(r.m_Loaded);
  EXPECT_EQ(r.m_Failure, LoadFailure::kNone);
  EXPECT_EQ(r.m_Index, 3);
  EXPECT_EQ(r.m_Path, "/p/a.jpg");
  EXPECT_FALSE(r.m_PrefetchHit);
  EXPECT_EQ(r.m_Slot.m_SlotNumber, 0);
  EXPECT_DOUBLE_EQ(r.m_Slot.m_Rotation, 12.5);
  // Each side is fitted to the edge of 64 on its own: the width of 100 is squeezed to 64, while
  // the height of 50 already fits and stays. That is why only the width reports resampling.
  EXPECT_EQ(r.m_Slot.m_Fit, SlotFit::kWidthSqueezed);
  EXPECT_EQ(r.m_Slot.m_UsedWidth, 64);
  EXPECT_EQ(r.m_Slot.m_UsedHeight, 50);
  // The load only fills pixels; the slot is handed over as not yet uploaded.
  EXPECT_FALSE(r.m_Slot.m_Uploaded);
  EXPECT_EQ(texts_, (std::vector<int>{res::msg::kPictureReading, res::msg::kResamplingWidth,
                                      res::msg::kPictureConverted}));
}

// The path "/p/gone.jpg" was never registered, which the fake reports as a missing file. A failed
// result still carries its path, because the view compares it with the current record before it
// reports anything.
TEST_F(PictureLoad, FailuresLeaveTheSlotEmptyWithTheirCause) {
  decoder_.Fail("/p/bad.jpg", LoadFailure::kNotDecodable);
  decoder_.Fail("/p/huge.jpg", LoadFailure::kTooLarge, 30000, 20000);
  const struct {
    const char* path;
    LoadFailure failure;
  } kCases[] = {{"/p/gone.jpg", LoadFailure::kMissingFile},
                {"/p/bad.jpg", LoadFailure::kNotDecodable},
                {"/p/huge.jpg", LoadFailure::kTooLarge}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    const view::LoadResult r = Load(Request(c.path));
    EXPECT_FALSE(r.m_Loaded);
    EXPECT_EQ(r.m_Failure, c.failure);
    EXPECT_EQ(r.m_Path, c.path);
    EXPECT_TRUE(r.m_Slot.m_Pixels.empty());
  }
  // The size in the file survives the refusal, since the message for a picture that is too large
  // names it.
  const view::LoadResult huge = Load(Request("/p/huge.jpg"));
  EXPECT_EQ(huge.m_FileWidth, 30000);
  EXPECT_EQ(huge.m_FileHeight, 20000);
}

TEST_F(PictureLoad, PrefetchHitNeedsNoDecodeAndStaysForTheNextHit) {
  decoder_.Add("/p/next.jpg", 40, 30);
  EXPECT_TRUE(prefetch_.Run("/p/next.jpg", true, {}, 64, decoder_,
                            [this](int id) { texts_.push_back(id); }));
  EXPECT_EQ(texts_, (std::vector<int>{res::msg::kPreloadStarting, res::msg::kPreloadDone}));
  // The one decode is the prefetch's own; the count must stay at 1 through both hits.
  ASSERT_EQ(decoder_.Decodes(), 1);
  // The second round shows that a hit does not use up the prefetch. The rotation comes from the
  // request, as the prefetch was never given one, and each hit yields a slot that still has to be
  // uploaded.
  for (int hit = 0; hit < 2; ++hit) {
    SCOPED_TRACE(hit);
    texts_.clear();
    const view::LoadResult r = Load(Request("/p/next.jpg"));
    ASSERT_TRUE(r.m_Loaded);
    EXPECT_TRUE(r.m_PrefetchHit);
    EXPECT_EQ(r.m_Slot.m_UsedWidth, 40);
    EXPECT_DOUBLE_EQ(r.m_Slot.m_Rotation, 12.5);
    EXPECT_FALSE(r.m_Slot.m_Uploaded);
    EXPECT_EQ(texts_, std::vector<int>{res::msg::kPreloadHit});
    EXPECT_EQ(decoder_.Decodes(), 1);
    EXPECT_TRUE(prefetch_.Valid());
  }
  // The match is by the exact path.
  EXPECT_EQ(prefetch_.Match("/p/NEXT.jpg"), nullptr);
  // The path in capitals misses the prefetch and falls through to the decoder, so the load is not
  // counted as a hit.
  EXPECT_FALSE(Load(Request("/p/NEXT.jpg")).m_PrefetchHit);
}

// A failed prefetch must also drop the picture held before it, or a later match could still find
// the old one.
TEST_F(PictureLoad, PrefetchThatFailsHoldsNothing) {
  decoder_.Add("/p/old.jpg", 8, 8);
  ASSERT_TRUE(prefetch_.Run("/p/old.jpg", true, {}, 64, decoder_, {}));
  // The second case names a path that decodes well, so only the flag that it is not a picture can
  // make it fail.
  const struct {
    const char* name;
    const char* path;
    bool is_picture;
  } kCases[] = {{"missing file", "/p/gone.jpg", true}, {"not a picture", "/p/old.jpg", false},
                {"no path", "", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Refilled for each case, because the case before it has emptied the prefetch.
    ASSERT_TRUE(prefetch_.Run("/p/old.jpg", true, {}, 64, decoder_, {}));
    texts_.clear();
    EXPECT_FALSE(prefetch_.Run(c.path, c.is_picture, {}, 64, decoder_,
                               [this](int id) { texts_.push_back(id); }));
    EXPECT_FALSE(prefetch_.Valid());
    EXPECT_EQ(prefetch_.Match("/p/old.jpg"), nullptr);
    EXPECT_EQ(texts_, (std::vector<int>{res::msg::kPreloadStarting, res::msg::kPreloadFailed}));
  }
}

// The request takes path and rotation from the record by index, and the prefetch by that path. The
// second record is a picture without a path, so index 1 is refused for its content, while 2 and -1
// are refused because they lie outside the two records.
TEST_F(PictureLoad, RequestCopiesPathRotationAndMatchingPrefetchFromTheCatalogue) {
  catalog::CPictureDb db;
  std::vector<catalog::DbRecord> records(2);
  records[0].m_Kind = catalog::kKindPicture;
  records[0].m_Path = "/p/a.jpg";
  records[0].m_Rotation = 90.0f;
  records[1].m_Kind = catalog::kKindPicture;
  catalog::PictureDbTestAccess::SetRecords(db, std::move(records));
  decoder_.Add("/p/a.jpg", 8, 8);
  // Has to come before the request is made, or the match would be null.
  ASSERT_TRUE(prefetch_.Run("/p/a.jpg", true, {}, 64, decoder_, {}));

  view::LoadRequest r;
  ASSERT_TRUE(view::MakeLoadRequest(db, 0, 2048, {1920, 1080}, prefetch_, r));
  EXPECT_EQ(r.m_Index, 0);
  EXPECT_EQ(r.m_Path, "/p/a.jpg");
  EXPECT_DOUBLE_EQ(r.m_Rotation, 90.0);
  EXPECT_EQ(r.m_Edge, 2048);
  EXPECT_EQ(r.m_Shown.width, 1920);
  EXPECT_NE(r.m_Prefetched, nullptr);
  EXPECT_FALSE(view::MakeLoadRequest(db, 1, 2048, {}, prefetch_, r));   // no path
  EXPECT_FALSE(view::MakeLoadRequest(db, 2, 2048, {}, prefetch_, r));   // no record
  EXPECT_FALSE(view::MakeLoadRequest(db, -1, 2048, {}, prefetch_, r));
}

// JudgeLoad first compares the result's path with the path the record holds now. If they differ,
// the result is stale and is dropped without a message, whether it loaded or failed. Otherwise a
// missing or too large picture is reported and ends a running slideshow, while one that cannot be
// decoded shows nothing, says nothing and lets the slideshow go on.
TEST_F(PictureLoad, OutcomeShowsDropsOrReportsOnTheUserInterfaceThread) {
  view::LoadResult loaded;
  loaded.m_Path = "/p/a.jpg";
  loaded.m_Loaded = true;
  // Each failure starts as a copy of an earlier result and changes only what differs, so all of
  // them share one path.
  view::LoadResult missing = loaded;
  missing.m_Loaded = false;
  missing.m_Failure = LoadFailure::kMissingFile;
  view::LoadResult huge = missing;
  huge.m_Failure = LoadFailure::kTooLarge;
  huge.m_FileWidth = 30000;
  huge.m_FileHeight = 20000;
  view::LoadResult broken = missing;
  broken.m_Failure = LoadFailure::kNotDecodable;

  const std::string too_large = res::FormatStr(res::str::kPictureTooLarge, "/p/a.jpg", 30000, 20000);
  // The expected text comes from the same resource as the actual one. Without this check, a text
  // that had lost its numbers would equal itself and the comparison would still pass.
  ASSERT_NE(too_large.find("30000"), std::string::npos);
  const struct {
    const char* name;
    // Refers to the results above, which outlive the table.
    const view::LoadResult& result;
    std::string current_path;
    bool slideshow;
    bool show, stale, end_slideshow;
    std::string message;
  } kCases[] = {
      {"loaded", loaded, "/p/a.jpg", false, true, false, false, ""},
      {"record now holds another file", loaded, "/p/b.jpg", false, false, true, false, ""},
      {"missing", missing, "/p/a.jpg", false, false, false, false,
       res::FormatMsg(res::msg::kPictureMissing, "/p/a.jpg")},
      {"missing in a slideshow", missing, "/p/a.jpg", true, false, false, true,
       res::FormatMsg(res::msg::kSlideshowPictureMissing, "/p/a.jpg")},
      {"too large", huge, "/p/a.jpg", false, false, false, false, too_large},
      {"too large in a slideshow", huge, "/p/a.jpg", true, false, false, true, too_large},
      {"not decodable", broken, "/p/a.jpg", true, false, false, false, ""},
      {"stale failure", missing, "/p/b.jpg", false, false, true, false, ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const view::LoadOutcome o = view::JudgeLoad(c.result, c.current_path, c.slideshow);
    EXPECT_EQ(o.show, c.show);
    EXPECT_EQ(o.stale, c.stale);
    EXPECT_EQ(o.end_slideshow, c.end_slideshow);
    EXPECT_EQ(o.message, c.message);
    // The icon is the error icon in each case, even where the message is empty.
    EXPECT_EQ(o.icon, platform::MsgIcon::kError);
  }
}

// The shown size is a quarter of the file's on both sides, 1200 / 4 = 300 and 800 / 4 = 200. The
// image comes out at that size but still knows the file's, so the two must not be confused.
TEST(FilePictureDecoder, JpegIsDecodedAtTheSizeShownAndKeepsItsFileSize) {
  TempFolder dir;
  WriteFile(dir / "a.jpg", GreyJpeg(1200, 800));
  view::FilePictureDecoder decoder;
  const view::DecodedPicture d = decoder.Decode(dir / "a.jpg", {300, 200}, 2048);
  ASSERT_EQ(d.failure, LoadFailure::kNone);
  ASSERT_NE(d.image, nullptr);
  EXPECT_EQ(d.image->GetWidth(), 300);
  EXPECT_EQ(d.image->GetHeight(), 200);
  EXPECT_EQ(d.image->GetSourceWidth(), 1200);
  EXPECT_EQ(d.image->GetSourceHeight(), 800);
}

// The kind of failure decides what is reported: only the oversized file gives its width and
// height. The flat one gives 0 x 0 although its header names a width of 640.
TEST(FilePictureDecoder, BadFilesAreReportedWithoutDecodingThem) {
  TempFolder dir;
  WriteFile(dir / "junk.jpg", std::vector<std::uint8_t>(500, 0x42));
  // A frame header claiming 30000 x 20000, and one of height 0, with no
  // picture data behind them.
  auto header_only = [](int w, int h) {
    return std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08,
                                     static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h),
                                     static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w),
                                     0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01,
                                     0xFF, 0xD9};
  };
  WriteFile(dir / "huge.jpg", header_only(30000, 20000));
  WriteFile(dir / "flat.jpg", header_only(640, 0));
  const struct {
    const char* name;
    LoadFailure failure;
    int w, h;
  } kCases[] = {{"gone.jpg", LoadFailure::kMissingFile, 0, 0},
                {"junk.jpg", LoadFailure::kNotDecodable, 0, 0},
                {"huge.jpg", LoadFailure::kTooLarge, 30000, 20000},
                {"flat.jpg", LoadFailure::kNotDecodable, 0, 0}};
  view::FilePictureDecoder decoder;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const view::DecodedPicture d = decoder.Decode(dir / c.name, {1920, 1080}, 2048);
    EXPECT_EQ(d.failure, c.failure);
    EXPECT_EQ(d.image, nullptr);
    EXPECT_EQ(d.width, c.w);
    EXPECT_EQ(d.height, c.h);
  }
  // A file in a folder that does not exist counts as missing too, just like a missing file in an
  // existing folder.
  EXPECT_EQ(decoder.Decode(dir.path() + "gone/x.jpg", {}, 2048).failure, LoadFailure::kMissingFile);
}
