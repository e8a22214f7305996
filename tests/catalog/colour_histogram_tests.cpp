// Colour histograms of pictures, single-colour histograms and the two
// distances between them.
#include "catalog/colour_histogram.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "catalog/picture_db.h"
#include "catalog/picture_db_test_access.h"
#include "imaging/codecs/codec.h"
#include "imaging/kit_image.h"
#include "imaging/solid_picture.h"
#include "platform/dialogs.h"

namespace catalog {
namespace {

// The pixels of a 128 x 128 picture. Each pixel is counted once per group, so this is also the sum
// expected of every group.
constexpr int kFull = 128 * 128;

// The 48 counts form three groups of 16: hue in bins 0..15, saturation in 16..31 and lightness in
// 32..47. The group number is 0, 1 or 2.
int GroupSum(const ColourHistogram& h, int group) {
  return std::accumulate(h.m_Counts.begin() + group * 16, h.m_Counts.begin() + group * 16 + 16, 0);
}

// A histogram of zeros with the given counts set.
ColourHistogram Counts(std::vector<std::pair<int, int>> counts) {
  ColourHistogram h;
  // Filling with zeros matters: a default histogram counts as not computed, whereas Counts({})
  // counts as computed with nothing in it. The progress tests below rely on that difference.
  h.m_Counts.fill(0);
  for (auto [bin, value] : counts) h.m_Counts[bin] = static_cast<std::uint16_t>(value);
  return h;
}

// Black has hue bin 10, saturation bin 0 (16 + 0) and lightness bin 0 (32 + 0). The histogram made
// from the bare colour must equal the one counted from pixels, or a search for an exact colour
// would not score 0.
TEST(ColourHistogramOfPicture, BlackCountsGreyHueZeroSaturationZeroLightness) {
  ColourHistogram made;
  ASSERT_TRUE(MakeColourHistogram(made, SolidPicture(128, 128, KitRgb(0, 0, 0))));
  EXPECT_EQ(made, Counts({{10, kFull}, {16, kFull}, {32, kFull}}));

  ColourHistogram single;
  MakeSingleColourHistogram(0x000000, single);
  EXPECT_EQ(single, made);
  EXPECT_EQ(HistogramDistance(single, made), 0);
  EXPECT_EQ(HistogramDistance2(single, made), 0);
}

// A grey has no hue of its own, so it needs an agreed bin. Levels near both ends and in the middle
// show that the bin does not depend on the lightness.
TEST(ColourHistogramOfPicture, GreysFallInHueBinTen) {
  for (int level : {1, 128, 200, 255}) {
    SCOPED_TRACE(level);
    const auto v = static_cast<std::uint8_t>(level);
    ColourHistogram made;
    ASSERT_TRUE(MakeColourHistogram(made, SolidPicture(128, 128, KitRgb(v, v, v))));
    EXPECT_EQ(made.m_Counts[10], kFull);
    EXPECT_EQ(made.m_Counts[16], kFull);  // no saturation
  }
}

TEST(ColourHistogramOfPicture, EveryGroupOfAThumbnailHoldsEveryPixel) {
  KitImage picture;
  ASSERT_TRUE(picture.Create(128, 128));
  // Red rises with x, green with y and blue with their product modulo 256, which gives many
  // different hues, saturations and lightnesses in one picture.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      picture.SetPixelColor(x, y, KitRgb(static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2),
                                         static_cast<std::uint8_t>((x * y) & 0xFF)));
  ColourHistogram made;
  ASSERT_TRUE(MakeColourHistogram(made, picture));
  ASSERT_TRUE(made.IsComputed());
  int filled_bins = 0;
  for (int group = 0; group < 3; ++group) {
    SCOPED_TRACE(group);
    EXPECT_EQ(GroupSum(made, group), kFull);
  }
  // The comparison adds 1 for each bin in use. Without this count, a picture that fell into one
  // bin per group would pass the sums above too.
  for (std::uint16_t c : made.m_Counts) filled_bins += c != 0;
  EXPECT_GT(filled_bins, 10);  // the gradient really spreads over the bins
}

TEST(ColourHistogramOfPicture, AlphaIsIgnored) {
  KitImage picture = SolidPicture(128, 128, KitRgb(255, 0, 0));
  ASSERT_TRUE(picture.AlphaCreate());
  // Every pixel becomes fully transparent, yet the result must equal that of opaque red.
  picture.AlphaSet(0);
  ColourHistogram made, single;
  ASSERT_TRUE(MakeColourHistogram(made, picture));
  MakeSingleColourHistogram(0x0000FF, single);
  EXPECT_EQ(made, single);
}

// The target starts with a recognisable count, 7 in bin 3, so that clearing it before the picture
// is checked would show up as a difference.
TEST(ColourHistogramOfPicture, EmptyPictureLeavesTheHistogramAlone) {
  ColourHistogram h = Counts({{3, 7}});
  const ColourHistogram before = h;
  EXPECT_FALSE(MakeColourHistogram(h, KitImage()));
  EXPECT_EQ(h, before);
}

TEST(ColourHistogramOfPicture, LargePictureCountsStopBelowTheSignedLimit) {
  // 200 x 200 = 40000 pixels of one colour: a 16-bit count would wrap, and
  // above 32767 it would read as negative in the distances.
  ColourHistogram made;
  // All 40000 pixels fall into the same bin of each group, so the count is held at 32767, the
  // largest signed 16-bit value.
  ASSERT_TRUE(MakeColourHistogram(made, SolidPicture(200, 200, KitRgb(0, 0, 0))));
  EXPECT_TRUE(made.IsComputed());
  EXPECT_EQ(made.m_Counts[10], 32767);
  EXPECT_EQ(made.m_Counts[16], 32767);
  EXPECT_EQ(made.m_Counts[32], 32767);
  EXPECT_GE(HistogramDistance(Counts({}), made), 0);
}

// The low byte is red and the high byte blue. A bin is the 0..255 value divided by 16, truncated:
// hue 85 gives 5, hue 235 gives 14, and full saturation 255 gives 15.
TEST(SingleColourHistogram, ReadsTheColourAsBlueGreenRed) {
  struct Case {
    std::uint32_t colour;
    int hue_bin, saturation_bin, lightness_bin;
  };
  const std::vector<Case> cases = {
      {0x0000FF, 0, 15, 8},    // red: hue 0, full saturation, lightness 128
      {0x00FF00, 5, 15, 8},    // green: hue 85
      {0xFF0000, 10, 15, 8},   // blue: hue 170
      {0xFFFFFF, 10, 0, 15},   // white: a grey
      {0x808080, 10, 0, 8},    // mid grey
      {0x8000FF, 14, 15, 8},   // (255, 0, 128): hue 235
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    ColourHistogram h;
    MakeSingleColourHistogram(c.colour, h);
    EXPECT_EQ(h, Counts({{c.hue_bin, kFull}, {16 + c.saturation_bin, kFull}, {32 + c.lightness_bin, kFull}}));
  }
}

// The first distance weighs a hue difference by 1.5 and the other two groups by 0.75; the second
// uses 0.5 and 1.25. Moving all pixels to another hue bin changes two bins, so it costs 2 x 16384
// x 1.5 = 49152, or 16384 with the weight 0.5. The running sum is cut to a whole number after
// every bin, so the small cases depend on that order of work.
TEST(HistogramDistances, WeighAndTruncateEachBin) {
  struct Case {
    std::string name;
    ColourHistogram target, record;
    int measure0, measure1;
  };
  const ColourHistogram a = Counts({{2, kFull}, {20, kFull}, {40, kFull}});
  const std::vector<Case> cases = {
      {"identical", a, a, 0, 0},
      {"hue bin only", a, Counts({{3, kFull}, {20, kFull}, {40, kFull}}), 49152, 16384},
      {"all three bins", a, Counts({{5, kFull}, {17, kFull}, {33, kFull}}), 98304, 98304},
      // 0.75 per step is truncated back to 0 each time; 1.25 leaves 1 each time.
      {"three saturation counts off by one", Counts({}), Counts({{16, 1}, {17, 1}, {18, 1}}), 0, 3},
      // 1.5, 2.5, 3.5 truncate to 1, 2, 3 (the untruncated sum is 4.5); 0.5 never adds up.
      {"three hue counts off by one", Counts({}), Counts({{0, 1}, {1, 1}, {2, 1}}), 3, 0},
      {"record below target counts the same", Counts({{40, 10}}), Counts({}), 7, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HistogramDistance(c.target, c.record), c.measure0);
    EXPECT_EQ(HistogramDistance2(c.target, c.record), c.measure1);
  }
}

// ---- scoring passes over a catalogue ---------------------------------------

using catalogtest::CatalogFixture;

// Keeps the reports in order, so that a test can compare the whole sequence, including that there
// was none.
struct ProgressLog : platform::ProgressSink {
  std::vector<std::pair<std::int64_t, std::int64_t>> calls;
  void Progress(std::int64_t done, std::int64_t total) override { calls.emplace_back(done, total); }
};

class ColourScoring : public CatalogFixture {
 protected:
  // Appends a picture record whose block holds a 128x128 JPEG of one colour.
  void AddPicture(const std::string& path, KitColor colour) {
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(SolidPicture(128, 128, colour).Encode(jpeg, codecs::kTypeJpeg));
    // The length is stored in 16 bits, so the encoded picture must stay below 65536 bytes; a
    // single colour at this size does.
    DbRecord r = catalogtest::PictureRecord(path, 1000, static_cast<std::uint16_t>(jpeg.size()));
    ASSERT_TRUE(db_.AddData(path, jpeg, r, 640, 480, 128, 128, -1, false));
  }
  void AddNote(const std::string& name) {
    const std::string text = "a note";
    // The length includes the closing zero byte that is appended to the payload below; the two
    // must agree.
    DbRecord r = catalogtest::PictureRecord(name, 1000, static_cast<std::uint16_t>(text.size() + 1));
    r.m_Kind = kKindNote;
    std::vector<std::uint8_t> payload(text.begin(), text.end());
    payload.push_back(0);
    ASSERT_TRUE(db_.AddData(name, payload, r, 256, 256, 256, 256, -1, false));
  }
  // Gives the catalogue's own record and not a copy, so tests can set scores, histograms and atlas
  // places through it.
  DbRecord& Record(int index) { return PictureDbTestAccess::Records(db_)[static_cast<std::size_t>(index)]; }
};

TEST_F(ColourScoring, MakeHistogramDecodesTheStoredThumbnail) {
  OpenEmpty();
  AddPicture("/p/red.jpg", KitRgb(255, 0, 0));
  ASSERT_TRUE(db_.MakeHistogram(0));
  const ColourHistogram made = Record(0).m_Histogram;
  ASSERT_TRUE(made.IsComputed());
  for (int group = 0; group < 3; ++group) EXPECT_EQ(GroupSum(made, group), kFull) << group;
  // JPEG is lossy, so red may shift slightly to either side of hue 0 and land in bin 0 or wrap
  // round to bin 15. Both are added, and nine tenths of the pixels (14745) are enough.
  EXPECT_GT(made.m_Counts[0] + made.m_Counts[15], kFull * 9 / 10);  // red hue, near 0
  EXPECT_GT(made.m_Counts[31], kFull * 9 / 10);                     // full saturation

  // Into a histogram of the caller's: the record's own stays.
  Record(0).m_Histogram.Clear();
  ColourHistogram out;
  ASSERT_TRUE(db_.MakeHistogram(0, &out));
  EXPECT_EQ(out, made);
  EXPECT_FALSE(Record(0).m_Histogram.IsComputed());
  EXPECT_TRUE(Shown().empty());
}

// Two records exist, so index 2 is the first one past the end. Both forms of the call are tried
// for each case: one must leave the caller's histogram uncomputed, the other the record's.
TEST_F(ColourScoring, MakeHistogramRefusesWhatIsNoThumbnail) {
  OpenEmpty();
  AddNote("__MORVU_FUSEN_1");
  Add("/p/not-a-jpeg.jpg");  // a payload of arbitrary bytes
  struct Case {
    std::string name;
    int index;
  };
  for (const Case& c : std::vector<Case>{{"note", 0}, {"undecodable", 1}, {"negative", -1}, {"past the end", 2}}) {
    SCOPED_TRACE(c.name);
    ColourHistogram out;
    EXPECT_FALSE(db_.MakeHistogram(c.index, &out));
    EXPECT_FALSE(out.IsComputed());
    EXPECT_FALSE(db_.MakeHistogram(c.index));
  }
  EXPECT_FALSE(Record(0).m_Histogram.IsComputed());
  EXPECT_FALSE(Record(1).m_Histogram.IsComputed());
}

TEST_F(ColourScoring, ScoresEveryRecordAgainstTheTarget) {
  OpenEmpty();
  AddPicture("/p/red.jpg", KitRgb(255, 0, 0));
  AddPicture("/p/blue.jpg", KitRgb(0, 0, 255));
  AddNote("__MORVU_FUSEN_1");
  ColourHistogram red;
  MakeSingleColourHistogram(0x0000FF, red);
  db_.SetAtlasSize(2048);
  // Record 1 is put into cell 0 of the atlas from both sides: the cell names the record, and the
  // record names column and row 0. Scoring must undo both, or one would still point at the other.
  PictureDbTestAccess::Cells(db_)[0] = 1;
  Record(1).m_AtlasColumn = Record(1).m_AtlasRow = 0;
  // With the score as the sort key, new scores make the present order stale, which is why a
  // pending re-sort is expected below.
  PictureDbTestAccess::SetOrder(db_, kOrderScore, false);

  ASSERT_TRUE(db_.ScoreByColour(&red, nullptr, kMeasureHue, false));
  ASSERT_TRUE(Record(0).m_Histogram.IsComputed());
  ASSERT_TRUE(Record(1).m_Histogram.IsComputed());
  EXPECT_EQ(Record(0).m_Score, HistogramDistance(red, Record(0).m_Histogram));
  EXPECT_EQ(Record(1).m_Score, HistogramDistance(red, Record(1).m_Histogram));
  // Red and blue share their saturation and lightness bins, so only the hue differs: 2 x 16384 x
  // 1.5 = 49152. The margin of 40000 leaves room for JPEG losses.
  EXPECT_LT(Record(0).m_Score + 40000, Record(1).m_Score);  // the hue weighs most
  EXPECT_EQ(Record(2).m_Score, SCORE_NOT_SIMILAR);
  EXPECT_FALSE(Record(2).m_Histogram.IsComputed());
  EXPECT_TRUE(db_.IsResortPending());
  EXPECT_EQ(PictureDbTestAccess::Cells(db_)[0], -1);
  EXPECT_EQ(Record(1).m_AtlasColumn, kNoAtlasCell);

  ASSERT_TRUE(db_.ScoreByColour(&red, nullptr, kMeasureSaturationLightness, false));
  EXPECT_EQ(Record(1).m_Score, HistogramDistance2(red, Record(1).m_Histogram));

  // A measure that does not exist leaves the scores of scored records alone.
  Record(0).m_Score = 7;
  ASSERT_TRUE(db_.ScoreByColour(&red, nullptr, 2, false));
  EXPECT_EQ(Record(0).m_Score, 7);
  EXPECT_EQ(Record(2).m_Score, SCORE_NOT_SIMILAR);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ColourScoring, HistogramsReadFromFileAreKeptUnlessForced) {
  OpenEmpty();
  AddPicture("/p/red.jpg", KitRgb(255, 0, 0));
  // A red picture cannot give hue bin 7, so these counts show whether the stored histogram was
  // kept or made anew. The null target below means that histograms are prepared without being
  // compared.
  const ColourHistogram kept = Counts({{7, kFull}, {20, kFull}, {40, kFull}});
  Record(0).m_Histogram = kept;
  ASSERT_TRUE(db_.ScoreByColour(nullptr, nullptr, kMeasureHue, false));
  EXPECT_EQ(Record(0).m_Histogram, kept);
  ASSERT_TRUE(db_.ScoreByColour(nullptr, nullptr, kMeasureHue, true));
  EXPECT_NE(Record(0).m_Histogram, kept);
  EXPECT_TRUE(Record(0).m_Histogram.IsComputed());
}

// Reports follow the record's index, not the number of histograms made so far. With 0 and 100
// already computed only 200 is reported, and forcing brings the other two back. Records whose
// histogram cannot be made are still reported, and the pass still succeeds.
TEST(ColourScoringProgress, ReportsEveryHundredthIndexThatIsMade) {
  struct Case {
    std::string name;
    std::vector<int> computed;  // records whose histogram is already there
    bool force;
    std::vector<std::pair<std::int64_t, std::int64_t>> expected;
  };
  const std::vector<Case> cases = {
      {"all missing", {}, false, {{0, 250}, {100, 250}, {200, 250}}},
      {"some present", {0, 100}, false, {{200, 250}}},
      {"some present, forced", {0, 100}, true, {{0, 250}, {100, 250}, {200, 250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedResponder dialogs;
    std::vector<DbRecord> records(250);  // no payloads: nothing can be made
    for (int i : c.computed) records[static_cast<std::size_t>(i)].m_Histogram = Counts({});
    CPictureDb db;
    PictureDbTestAccess::SetRecords(db, std::move(records));
    ProgressLog log;
    ASSERT_TRUE(db.ScoreByColour(nullptr, &log, kMeasureHue, c.force));
    EXPECT_EQ(log.calls, c.expected);
  }
  // Nothing to make: no report at all.
  std::vector<DbRecord> records(250);
  for (DbRecord& r : records) r.m_Histogram = Counts({});
  CPictureDb db;
  PictureDbTestAccess::SetRecords(db, std::move(records));
  ProgressLog log;
  ASSERT_TRUE(db.ScoreByColour(nullptr, &log, kMeasureHue, false));
  EXPECT_TRUE(log.calls.empty());
}

// An empty list is refused and leaves no re-sort pending. In the mixed list the indexes -5 and 99
// are skipped without failing the call. Record 3 is listed but has neither histogram nor payload,
// so it becomes not similar; record 1 keeps its old score of 1.
TEST(ColourScoringSubset, ScoresOnlyTheListedRecords) {
  platform::ScriptedResponder dialogs;
  std::vector<DbRecord> records(4);
  for (DbRecord& r : records) {
    MakeSingleColourHistogram(0xFF0000, r.m_Histogram);  // blue
    r.m_Score = 1;
  }
  records[3].m_Histogram.Clear();
  CPictureDb db;
  PictureDbTestAccess::SetRecords(db, std::move(records));
  PictureDbTestAccess::SetOrder(db, kOrderScore, false);
  ColourHistogram blue;
  MakeSingleColourHistogram(0xFF0000, blue);

  EXPECT_FALSE(db.ScoreByColourSubset(blue, nullptr, kMeasureHue, {}));
  EXPECT_FALSE(db.IsResortPending());

  ASSERT_TRUE(db.ScoreByColourSubset(blue, nullptr, kMeasureHue, {2, -5, 3, 99, 0}));
  const auto& r = PictureDbTestAccess::Records(db);
  EXPECT_EQ(r[0].m_Score, 0);
  EXPECT_EQ(r[1].m_Score, 1);  // not listed
  EXPECT_EQ(r[2].m_Score, 0);
  EXPECT_EQ(r[3].m_Score, SCORE_NOT_SIMILAR);
  EXPECT_TRUE(db.IsResortPending());
}

// The list runs backwards so that positions and record indexes differ: position 100 is record 199
// and position 200 is record 99. Reports by record index would therefore give other numbers.
// Position 0 is record 299, which is computed beforehand and so gives no report.
TEST(ColourScoringSubset, ReportsEveryHundredthListPositionThatIsMade) {
  platform::ScriptedResponder dialogs;
  CPictureDb db;
  PictureDbTestAccess::SetRecords(db, std::vector<DbRecord>(300));
  std::vector<int> listed;
  for (int i = 299; i >= 50; --i) listed.push_back(i);  // 250 positions, in reverse
  PictureDbTestAccess::Records(db)[299].m_Histogram = Counts({});  // position 0 needs nothing
  ProgressLog log;
  ColourHistogram target;
  MakeSingleColourHistogram(0, target);
  ASSERT_TRUE(db.ScoreByColourSubset(target, &log, kMeasureHue, listed));
  EXPECT_EQ(log.calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{{100, 250}, {200, 250}}));
}

}  // namespace
}  // namespace catalog
