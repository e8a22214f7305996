/*
 * Checks how a record whose picture file is gone passes its metadata to a present record with the
 * same file name, thumbnail length and file size, and is then deleted. Whether a file is gone is
 * read from the disk, so the fixture works with real folders under pics_, and a false third
 * argument to Add stands for a record without its file. The folder must exist for such a record to
 * count as lost, which is why SetUp creates old/. Results are read back by path, because deleting
 * records shifts the indices.
 */
#include "catalog/lost_files.h"

#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>

#include "tool_catalog_fixture.h"

namespace {

using catalog::FilePresence;

// A file counts as absent when the place it should be in can be looked at and does not hold it. If
// the folder itself is missing the answer is unknown, so records on an unplugged disk are not
// taken for deleted pictures. A folder counts as present too: existence is tested, not the type.
TEST(FilePresence, CountsOnlyReallyAbsentFilesAsGone) {
  TempFolder dir;
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  dir.Write("folder/here.jpg", "x");
  dir.Write("plain", "x");
  struct Case {
    std::string path;
    FilePresence expected;
  };
  const std::vector<Case> cases = {
      {dir / "folder/here.jpg", FilePresence::kPresent},
      {dir / "folder", FilePresence::kPresent},
      {dir / "folder/gone.jpg", FilePresence::kAbsent},
      {dir / "plain/x.jpg", FilePresence::kAbsent},                // under a file: cannot exist
      {dir / "unmounted/DCIM/x.jpg", FilePresence::kUnknown},      // the folder itself is missing
      {dir / "folder/missing/x.jpg", FilePresence::kUnknown},
      {"", FilePresence::kUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(catalog::CheckFilePresence(c.path), c.expected);
  }
}

class LostFiles : public tooltest::ToolCatalog {
 protected:
  // The base set-up comes first because pics_ is used right after it. Without the folder old/, the
  // files in it would be kUnknown instead of kAbsent and no record there would be lost.
  void SetUp() override {
    ToolCatalog::SetUp();
    ASSERT_EQ(mkdir((pics_ + "old").c_str(), 0755), 0);
  }
  // Changes a copy and writes it back through SetRecord, the same way callers of the catalogue do.
  // A failed ASSERT leaves this helper only; the test that called it goes on.
  void Edit(int index, const std::function<void(catalog::DbRecord&)>& change) {
    catalog::DbRecord r;
    ASSERT_TRUE(db_.GetRecord(index, r));
    change(r);
    db_.SetRecord(index, r);
  }
  // Looks the record up by path, since indices change when lost records go. A missing path is
  // reported and gives a default record, so the caller's comparisons fail without an access at
  // index -1.
  catalog::DbRecord At(const std::string& path) {
    catalog::DbRecord r;
    const int i = db_.FindPath(pics_ + path);
    EXPECT_GE(i, 0) << path;
    if (i >= 0) db_.GetRecord(i, r);
    return r;
  }
  // Collects all indices first and deletes them in one call; deleting one at a time in rising
  // order would shift the rest and skip records.
  void Clear() {
    std::vector<int> all;
    for (int i = 0; i < db_.GetRecordCount(); ++i) all.push_back(i);
    db_.DeleteRecords(all);
  }
};

TEST_F(LostFiles, MovedPictureTakesTheOldMetadataAndTheOldRecordGoes) {
  const int lost = Add("old/x.jpg", 1, false);
  // Rating, lock and tilt are set to values the receiver does not have, so that copying one of
  // them by mistake would show in the checks below.
  Edit(lost, [](catalog::DbRecord& r) {
    r.m_Title = "holiday";
    r.m_Keywords = {"sea", "sun"};
    r.m_OpenCount = 9;
    r.m_OffsetX = 1.5f;
    r.m_OffsetY = 2.5f;
    r.m_Scale = 3.0f;
    r.m_Rotation = 45.0f;
    r.m_Z = 0.25f;
    r.m_Tilt = 7;
    r.SetRating(4);
    r.SetLocked(true);
  });
  const int found = Add("new/x.jpg", 2);
  Edit(found, [](catalog::DbRecord& r) { r.SetRating(2); });
  // Taken after the rating edit, so the later comparisons are with the receiver's last state
  // before the relink.
  const catalog::DbRecord before = At("new/x.jpg");

  platform::ScriptedResponder responder;
  const catalog::LostFileResult result = catalog::RelinkLostFiles(db_, nullptr, false);
  EXPECT_EQ(result.m_Lost, 1);
  EXPECT_EQ(result.m_Relinked, 1);
  EXPECT_TRUE(responder.messages.empty());
  ASSERT_EQ(db_.GetRecordCount(), 1);
  const catalog::DbRecord r = At("new/x.jpg");
  EXPECT_EQ(r.m_Title, "holiday");
  EXPECT_EQ(r.m_Keywords, (std::vector<std::string>{"sea", "sun"}));
  EXPECT_EQ(r.m_OpenCount, 9);
  EXPECT_EQ(r.m_OffsetX, 1.5f);
  EXPECT_EQ(r.m_OffsetY, 2.5f);
  EXPECT_EQ(r.m_Scale, 3.0f);
  EXPECT_EQ(r.m_Rotation, 45.0f);
  EXPECT_EQ(r.m_Z, 0.25f);
  // Its own time, rating, lock, tilt and block stay.
  EXPECT_EQ(r.m_Time, before.m_Time);
  EXPECT_EQ(r.m_Flags, before.m_Flags);
  EXPECT_EQ(r.Rating(), 2);
  EXPECT_FALSE(r.IsLocked());
  EXPECT_EQ(r.m_Tilt, 0);
  EXPECT_EQ(r.m_DataPos, before.m_DataPos);
}

// The lost record has x.jpg, 700 and 5000, and each case changes at most one of the three on the
// present side. The title tells which metadata the present record ends up with: "title 1" comes
// from the lost record, "title 2" is its own.
TEST_F(LostFiles, MatchesNameIgnoringCaseThumbnailLengthAndFileSize) {
  struct Case {
    const char* what;
    std::string present_name;
    std::size_t present_length;
    std::uint32_t present_size;
    bool match;
  };
  const std::vector<Case> cases = {
      {"same name, length and size", "x.jpg", 700, 5000, true},
      {"name in other case", "X.JPG", 700, 5000, true},
      {"other thumbnail length (another JPEG quality)", "x.jpg", 720, 5000, false},
      {"other file size", "x.jpg", 700, 5001, false},
      {"other name", "y.jpg", 700, 5000, false},
      {"other extension", "x.png", 700, 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    Add("old/x.jpg", 1, false, 700, 5000);
    Add("new/" + c.present_name, 2, true, c.present_length, c.present_size);
    const catalog::LostFileResult result = catalog::RelinkLostFiles(db_, nullptr, true);
    EXPECT_EQ(result.m_Lost, 1);
    EXPECT_EQ(result.m_Relinked, c.match ? 1 : 0);
    EXPECT_EQ(db_.GetRecordCount(), c.match ? 1 : 2);
    EXPECT_EQ(At("new/" + c.present_name).m_Title, c.match ? "title 1" : "title 2");
  }
}

// Both lost records fit the same present one. m_Relinked counts lost records, not receivers, so it
// is 2 although one record is left, and the later record overwrites what the first gave.
TEST_F(LostFiles, LaterLostRecordWinsAndBothAreDeleted) {
  ASSERT_EQ(mkdir((pics_ + "older").c_str(), 0755), 0);
  Add("old/x.jpg", 1, false);
  Add("older/x.jpg", 2, false);
  Add("new/x.jpg", 3);
  const catalog::LostFileResult result = catalog::RelinkLostFiles(db_, nullptr, true);
  EXPECT_EQ(result.m_Lost, 2);
  EXPECT_EQ(result.m_Relinked, 2);
  ASSERT_EQ(db_.GetRecordCount(), 1);
  EXPECT_EQ(At("new/x.jpg").m_Title, "title 2");
}

// The tool's window may repaint between its steps, and a repaint may re-sort
// the catalogue: metadata must still go to the present record and only the
// lost record may go.
TEST_F(LostFiles, CatalogueReorderedDuringTheSearchDeletesOnlyTheLostRecord) {
  // Sorts the catalogue from inside a status call, once, when the counter reaches reorder_at.
  // Index 0 is old/x.jpg before the sort and keep/y.jpg after it, so an index held across the call
  // would delete a present picture's record.
  struct ReorderingSink : platform::ProgressSink {
    catalog::CPictureDb* db = nullptr;
    int calls = 0;
    int reorder_at = 0;
    void Status(const std::string&) override {
      if (++calls == reorder_at) db->SortByTimeDescending();  // old, new, keep -> keep, new, old
    }
  };
  struct Case {
    const char* name;
    int reorder_at;  // status texts: 1 start, 2 first record, 3 lost list, 4 phase 2
  };
  for (const Case& c : {Case{"during phase 1", 2}, Case{"between the phases", 4}}) {
    SCOPED_TRACE(c.name);
    Clear();
    Add("old/x.jpg", 1, false);
    Add("new/x.jpg", 2);
    Add("keep/y.jpg", 3);
    ReorderingSink sink;
    sink.db = &db_;
    sink.reorder_at = c.reorder_at;
    catalog::RelinkLostFiles(db_, &sink, true);
    // Guards the test itself: with fewer status calls the sort would not have run and the checks
    // below would pass without testing anything.
    ASSERT_GE(sink.calls, c.reorder_at);
    ASSERT_GE(db_.FindPath(pics_ + "keep/y.jpg"), 0) << "a present picture's record was deleted";
    EXPECT_EQ(At("keep/y.jpg").m_Title, "title 3");
    const catalog::DbRecord moved = At("new/x.jpg");
    // Either relinked, or left for the next run; never given to another record.
    const bool relinked = db_.FindPath(pics_ + "old/x.jpg") < 0;
    if (relinked) {
      EXPECT_EQ(moved.m_Title, "title 1");
    } else {
      EXPECT_EQ(moved.m_Title, "title 2");
      EXPECT_EQ(At("old/x.jpg").m_Title, "title 1");
    }
    EXPECT_EQ(db_.GetRecordCount(), relinked ? 2 : 3);
  }
}

// The two records match each other in name, length and size, but neither file is present. With no
// receiver nothing is copied and nothing may be deleted.
TEST_F(LostFiles, LostRecordsNeverFeedEachOther) {
  ASSERT_EQ(mkdir((pics_ + "older").c_str(), 0755), 0);
  Add("old/x.jpg", 1, false);
  Add("older/x.jpg", 2, false);
  const catalog::LostFileResult result = catalog::RelinkLostFiles(db_, nullptr, true);
  EXPECT_EQ(result.m_Lost, 2);
  EXPECT_EQ(result.m_Relinked, 0);
  ASSERT_EQ(db_.GetRecordCount(), 2);
  EXPECT_EQ(At("old/x.jpg").m_Title, "title 1");
  EXPECT_EQ(At("older/x.jpg").m_Title, "title 2");
}

TEST_F(LostFiles, RecordsOnAMissingDiskAreNeitherLostNorRelinked) {
  // card/ does not exist: its disk is not mounted. Its record is no receiver
  // and no source, however well it would match.
  Add("card/DCIM/x.jpg", 1, false);
  Add("old/x.jpg", 2, false);
  // The one lost record is old/x.jpg, whose folder exists. The record under card/ answers
  // kUnknown, so it is not counted, and its title must come out unchanged.
  const catalog::LostFileResult result = catalog::RelinkLostFiles(db_, nullptr, true);
  EXPECT_EQ(result.m_Lost, 1);
  EXPECT_EQ(result.m_Relinked, 0);
  ASSERT_EQ(db_.GetRecordCount(), 2);
  EXPECT_EQ(At("card/DCIM/x.jpg").m_Title, "title 1");
}

// A note's name stands for no picture file, so its kind has to keep it out of the search for lost
// files.
TEST_F(LostFiles, NotesAreNeverLost) {
  Add("__MORVU_FUSEN_1", 1, false, 400, 0, catalog::kKindNote);
  const catalog::LostFileResult result = catalog::RelinkLostFiles(db_, nullptr, true);
  EXPECT_EQ(result.m_Lost, 0);
  EXPECT_EQ(db_.GetRecordCount(), 1);
}

TEST_F(LostFiles, NothingLostIsSaidOnlyWhenAskedFor) {
  Add("here.jpg", 1);
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "automatic" : "from the menu");
    // Created anew in each round, so the messages of the automatic run cannot count for the run
    // from the menu.
    platform::ScriptedResponder responder;
    const catalog::LostFileResult result = catalog::RelinkLostFiles(db_, nullptr, automatic);
    EXPECT_EQ(result.m_Lost, 0);
    if (automatic) {
      EXPECT_TRUE(responder.messages.empty());
    } else {
      ASSERT_EQ(responder.messages.size(), 1u);
      EXPECT_EQ(responder.messages[0].text, res::Msg(62262));
    }
  }
}

// Keeps all status texts and bar positions for later checks. The total is held to 100, so the
// positions can be read as percentages.
struct StatusLog : platform::ProgressSink {
  std::vector<std::string> texts;
  std::vector<std::int64_t> bars;
  void Status(const std::string& t) override { texts.push_back(t); }
  void Progress(std::int64_t done, std::int64_t total) override {
    EXPECT_EQ(total, 100);
    bars.push_back(done);
  }
};

// The list stops after kListedLostPaths names: f19 is the last one shown and f20 the first left
// out, while the counts still cover all the lost records. Only f0 has a present namesake, hence
// one relinked record.
TEST_F(LostFiles, StatusNamesTheFirstLostFilesOnlyAndEndsWithTheCounts) {
  const int lost = catalog::kListedLostPaths + 5;
  for (int k = 0; k < lost; ++k) Add("old/f" + std::to_string(k) + ".jpg", k, false);
  Add("new/f0.jpg", 0);
  StatusLog log;
  const catalog::LostFileResult result = catalog::RelinkLostFiles(db_, &log, true);
  EXPECT_EQ(result.m_Relinked, 1);
  // Formatting the message with an empty list gives the text that comes before the first path,
  // which is enough to pick this status out of the log.
  const std::string prefix = res::FormatMsg(62261, lost, "");
  const auto listed = std::find_if(log.texts.begin(), log.texts.end(),
                                   [&](const std::string& t) { return t.starts_with(prefix); });
  ASSERT_NE(listed, log.texts.end());
  EXPECT_NE(listed->find(pics_ + "old/f19.jpg "), std::string::npos);
  EXPECT_EQ(listed->find(pics_ + "old/f20.jpg"), std::string::npos);
  EXPECT_EQ(log.texts.back(), res::FormatMsg(62265, 1, lost));
  EXPECT_EQ(log.texts.front(), res::Msg(62259));
  for (std::int64_t b : log.bars) {
    EXPECT_GE(b, 0);
    EXPECT_LE(b, 100);
  }
}

}  // namespace
