// The keyword tools over a small catalogue: new chips, clearing, replacing,
// camera keywords and the JPEG comment exchange, with stops, notes, read-only
// and vanished files.
#include "tools/keyword_tools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/keyword_palette.h"
#include "catalog/tool_catalog_fixture.h"
#include "imaging/exif_test_blocks.h"
#include "imaging/jpeg_comment.h"
#include "res/ids.h"

namespace tools {
namespace {

// Runs the keyword tools on a small catalogue and checks the records, palette chips and files they
// leave behind. A typical test adds records with the fixture's Add, prepares them with SetKeywords
// or WriteJpeg, calls one tool and reads the outcome back through KeywordsOf or the database.
// StopAt is the progress sink handed to the tools: it collects the status texts and asks for a
// stop at one chosen ShouldStop call.
class StopAt final : public platform::ProgressSink {
 public:
  explicit StopAt(int calls) : left_(calls) {}
  void Status(const std::string& text) override { statuses.push_back(text); }
  // True at exactly one call: a start of 1 stops at the first question. A start of -1 counts away
  // from zero, so the tool runs to its end.
  bool ShouldStop() override { return --left_ == 0; }
  std::vector<std::string> statuses;

 private:
  int left_;
};

class KeywordTools : public tooltest::ToolCatalog {
 protected:
  // Reads the whole record and writes it back with just the keywords replaced, so title and size
  // survive. A failed ASSERT leaves this helper, not the calling test.
  void SetKeywords(int index, std::vector<std::string> keywords) {
    catalog::DbRecord r;
    ASSERT_TRUE(db_.GetRecord(index, r));
    r.m_Keywords = std::move(keywords);
    db_.SetRecord(index, r);
  }
  std::vector<std::string> KeywordsOf(int index) {
    return db_.Records()[static_cast<std::size_t>(index)].m_Keywords;
  }
  // A JPEG skeleton with an EXIF block naming the camera, at pics/<name>.
  void WriteJpeg(const std::string& name, const std::string& maker, const std::string& model) {
    // 271 and 272 are the EXIF tags for the camera's maker and model.
    const auto bytes = exif_test::JpegWithExif(exif_test::BuildExifPayload(
        false, {exif_test::Ascii(271, maker), exif_test::Ascii(272, model)}, {}));
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // tool opens it.
    std::ofstream(pics_ + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(KeywordTools, NewChipsStackFromThePressPointAndExistingOnesAreReported) {
  catalog::CKeywordPalette palette(dir_.path());
  palette.AddNameAt("two", 0, 0);
  double y = 40;
  // The escaped bytes are an ideographic space in UTF-8, which parts words as a blank does. "one"
  // lands at y 40 and "three" at 56; "two" is in the palette already, so it takes no place and is
  // named in the report. Two new chips of 16 move y from 40 to 72.
  const std::string report = AddNewKeywordChips(palette, "  one two\xE3\x80\x80three ", y);
  EXPECT_EQ(y, 72);
  ASSERT_EQ(palette.Count(), 3);
  EXPECT_EQ(palette.Items()[1].m_Name, "one");
  EXPECT_EQ(palette.Items()[1].m_Y, 40);
  EXPECT_EQ(palette.Items()[2].m_Name, "three");
  EXPECT_EQ(palette.Items()[2].m_Y, 56);
  EXPECT_NE(report.find("two"), std::string::npos);
  EXPECT_EQ(NewKeywordWords("a  b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(NewKeywordWords(" \xE3\x80\x80 ").empty());
}

TEST_F(KeywordTools, ClearShowsEachStepAndStopsAfterTheCurrentRecord) {
  for (int i = 0; i < 3; ++i) SetKeywords(Add("p" + std::to_string(i) + ".jpg", i), {"a", "b"});
  StopAt never(-1);
  EXPECT_EQ(ClearKeywords(db_, {0, 1, 2}, &never), 3);
  // One text for each of the three records and one more at the end. The share counts the record in
  // hand: 1/3 gives 33.3 and the third gives 100.0.
  ASSERT_EQ(never.statuses.size(), 4u);
  EXPECT_NE(never.statuses[0].find("1/3"), std::string::npos);
  EXPECT_NE(never.statuses[0].find("33.3"), std::string::npos);
  EXPECT_NE(never.statuses[2].find("100.0"), std::string::npos);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(KeywordsOf(i).empty());

  for (int i = 0; i < 3; ++i) SetKeywords(i, {"a"});
  StopAt first(1);
  // The very first question is answered with a stop, yet record 0 is cleared and counted, so the
  // stop takes effect only after the current record is written.
  EXPECT_EQ(ClearKeywords(db_, {0, 1, 2, 99}, &first), 1);
  EXPECT_TRUE(KeywordsOf(0).empty());
  EXPECT_EQ(KeywordsOf(1), (std::vector<std::string>{"a"}));
}

TEST_F(KeywordTools, ReplaceTable) {
  struct Case {
    const char* name;
    std::vector<std::string> keywords;
    std::string from, to;
    std::vector<std::string> expected;
    int changed;
  };
  // Matching works inside a keyword: "bobcat" becomes "bobdog", or "bob" when the replacement is
  // empty, while a keyword left with no text drops out. "cat" to "catcat" must end after one pass;
  // searching the inserted text again would never finish.
  const std::vector<Case> cases = {
      {"substring, duplicates kept", {"cat", "bobcat", "dog"}, "cat", "dog", {"dog", "bobdog", "dog"}, 1},
      {"empty replacement erases", {"cat", "bobcat"}, "cat", "", {"bob"}, 1},
      {"case-sensitive", {"cat"}, "Cat", "dog", {"cat"}, 0},
      {"texts trimmed", {"cat"}, "  cat ", " dog  ", {"dog"}, 1},
      {"a blank in the replacement splits", {"cat"}, "cat", "big cat", {"big", "cat"}, 1},
      {"replacement holding the text", {"cat"}, "cat", "catcat", {"catcat"}, 1},
  };
  const int index = Add("r.jpg", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetKeywords(index, c.keywords);
    const ReplaceResult r = ReplaceKeywords(&db_, {index}, c.from, c.to, nullptr);
    EXPECT_EQ(r.message, 0);
    EXPECT_EQ(KeywordsOf(index), c.expected);
    // Counts records, not keywords: the first case alters two keywords and still gives 1.
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(r.skipped, 1 - c.changed);
    EXPECT_EQ(r.reached, 1);
  }
}

TEST_F(KeywordTools, ReplaceRefusesAnEmptyTextAndSkipsNotes) {
  // A text of blanks is empty once trimmed, and is refused even with no records to work on.
  EXPECT_EQ(ReplaceKeywords(&db_, {}, "  ", "x", nullptr).message, res::msg::kReplaceNoText);
  EXPECT_EQ(ReplaceKeywords(nullptr, {}, "a", "x", nullptr).message, res::msg::kReplaceInternalError);
  const int note = Add("__note1", 1, false, 700, 0, catalog::kKindNote);
  SetKeywords(note, {"cat"});
  const int pic = Add("p.jpg", 2);
  SetKeywords(pic, {"cat"});
  // The note holds the searched word too, so its unchanged keywords show that its kind made the
  // tool skip it.
  const ReplaceResult r = ReplaceKeywords(&db_, {note, pic}, "cat", "dog", nullptr);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(r.changed, 1);
  EXPECT_EQ(KeywordsOf(note), (std::vector<std::string>{"cat"}));
  // The width shows that writing the new keywords back keeps the record's other fields.
  EXPECT_EQ(db_.Records()[static_cast<std::size_t>(pic)].m_Width, 640);
}

TEST_F(KeywordTools, CameraKeywordsSkipWhatIsPresentInAnyCase) {
  const int a = Add("a.jpg", 1);
  const int b = Add("b.png", 2);
  const int gone = Add("gone.jpg", 3, false);
  WriteJpeg("a.jpg", "Maker Inc.", "Model 1");
  SetKeywords(a, {"maker_inc."});
  // Blanks become underscores, so "Maker Inc." is compared as "Maker_Inc." and matches the keyword
  // present in lower case; only "Model_1" is added. The result counts all three records, including
  // the PNG and the vanished file that gained nothing.
  EXPECT_EQ(AddCameraKeywords(db_, {a, b, gone}, nullptr), 3);
  EXPECT_EQ(KeywordsOf(a), (std::vector<std::string>{"maker_inc.", "Model_1"}));
  EXPECT_EQ(KeywordsOf(b), (std::vector<std::string>{"kw2"}));
  EXPECT_EQ(KeywordsOf(gone), (std::vector<std::string>{"kw3"}));
  EXPECT_FALSE(AddKeywordIfAbsent(db_, a, "  "));
  EXPECT_FALSE(AddKeywordIfAbsent(db_, 99, "x"));
}

TEST_F(KeywordTools, CommentsBothWaysAndReadOnlyOrVanishedFilesCount) {
  const int a = Add("a.jpg", 1);
  const int ro = Add("ro.jpg", 2);
  const int gone = Add("gone.jpg", 3, false);
  const int note = Add("__note2", 4, false, 700, 0, catalog::kKindNote);
  const int png = Add("b.png", 5);
  const int bare = Add("bare.jpg", 6);
  WriteJpeg("a.jpg", "M", "N");
  WriteJpeg("bare.jpg", "M", "N");
  WriteJpeg("ro.jpg", "M", "N");
  // The mode changes after WriteJpeg, which could not open a read-only file for writing.
  ASSERT_EQ(chmod((pics_ + "ro.jpg").c_str(), 0444), 0);
  const std::string ro_before = dir_.Read("pics/ro.jpg");
  catalog::DbRecord rec;
  ASSERT_TRUE(db_.GetRecord(a, rec));
  rec.m_Title = "Holiday";
  db_.SetRecord(a, rec);

  CommentResult w = ConvertComments(db_, {a, ro, gone, note, png}, 1, nullptr);
  EXPECT_EQ(w.converted, 1);
  // The read-only and the vanished JPEG fail; the note and the PNG count neither as converted nor
  // as failed.
  EXPECT_EQ(w.failed, 2);
  EXPECT_FALSE(w.stopped);
  std::string comment;
  ASSERT_TRUE(ReadJpegComment(pics_ + "a.jpg", comment));
  EXPECT_EQ(comment, "Holiday kw1");
  EXPECT_EQ(dir_.Read("pics/ro.jpg"), ro_before);

  // Empties keywords and title, so what is found after the next call can only have come from the
  // file's comment.
  SetKeywords(a, {});
  ASSERT_TRUE(db_.GetRecord(a, rec));
  rec.m_Title.clear();
  db_.SetRecord(a, rec);
  // A JPEG without a comment gives nothing and has not failed; a vanished
  // one has.
  CommentResult r = ConvertComments(db_, {a, bare, gone, png}, 0, nullptr);
  EXPECT_EQ(r.converted, 1);
  EXPECT_EQ(r.failed, 1);
  // "Holiday kw1" is split again: the first word returns as the title, the rest as keywords.
  EXPECT_EQ(KeywordsOf(a), (std::vector<std::string>{"kw1"}));
  EXPECT_EQ(db_.Records()[static_cast<std::size_t>(a)].m_Title, "Holiday");

  StopAt stop(1);
  EXPECT_TRUE(ConvertComments(db_, {a, ro}, 0, &stop).stopped);
}

TEST_F(KeywordTools, MarksTheChipsOfTheRecords) {
  catalog::CKeywordPalette palette(dir_.path());
  palette.AddNameAt("kw1", 0, 0);
  palette.AddNameAt("kw2", 0, 16);
  palette.AddNameAt("other", 0, 32);
  // Selected beforehand to show that marking also clears chips whose keyword no given record has.
  palette.SetSelected(2, 1);
  Add("a.jpg", 1);
  Add("b.jpg", 2);
  // Record 1 carries kw2. There is no record 7, and that index is passed over.
  MarkKeywordsOfRecords(palette, db_, {1, 7});
  EXPECT_EQ(palette.IsSelected(0), 0);
  EXPECT_EQ(palette.IsSelected(1), 1);
  EXPECT_EQ(palette.IsSelected(2), 0);
}

}  // namespace
}  // namespace tools
