/*
 * Checks that compaction rewrites a catalogue's data file without its dead blocks and loses no
 * record, whether it succeeds, is stopped or fails. The usual path is to fill a catalogue, take a
 * Snapshot, run Compaction and compare the records in memory and after reopening with that
 * snapshot. A ScriptedResponder gathers the messages and a Recorder the progress reports, which
 * can also stop the run. One test makes the file-system steps fail in turn through a hook with
 * global counters. The last tests cover the surrounding tool and the progress texts.
 */
#include "catalog/compaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "catalog/data_block.h"
#include "catalog/lost_files.h"
#include "platform/safe_files.h"
#include "res/ids.h"
#include "tool_catalog_fixture.h"

namespace {

using catalog::CompactionProgress;
using tooltest::Item;
using tooltest::SizeOf;
using tooltest::Snapshot;

// Names that start with a dot count as temporaries. The sub folder is relative to the test folder
// and must end with a slash, because it is simply appended.
std::vector<std::string> Temporaries(const TempFolder& dir, const std::string& sub) {
  std::vector<std::string> out;
  for (const std::string& name : FolderNames(dir.path() + sub)) {
    if (name.starts_with(".")) out.push_back(name);
  }
  return out;
}

std::vector<std::string> Texts(const platform::ScriptedResponder& r) {
  std::vector<std::string> out;
  for (const auto& m : r.messages) out.push_back(m.text);
  return out;
}

// Records every report; answers `answer` from report number `stop_at` on.
struct Recorder {
  std::vector<CompactionProgress> reports;
  // The default is never reached, so a Recorder lets the run go through unless a test lowers it.
  std::size_t stop_at = SIZE_MAX;
  catalog::CompactionCallback Callback() {
    // The callback holds a pointer to this Recorder, which must therefore stay in place and
    // outlive the compaction.
    return [this](const CompactionProgress& p) {
      reports.push_back(p);
      // The report is stored before the test, so with stop_at 2 the first report answers true (1 <
      // 2) and the second answers false.
      return reports.size() < stop_at;
    };
  }
};

class CompactionTest : public tooltest::ToolCatalog {
 protected:
  // a.jpg, b.jpg (replaced once, so its first block is dead) and c.jpg.
  void AddThreeWithDeadBlock() {
    Add("a.jpg", 1);
    const int b = Add("b.jpg", 2);
    Add("c.jpg", 3);
    catalog::DbRecord r;
    db_.GetRecord(b, r);
    // The new payload has 900 bytes instead of 700. Passing index b and true replaces the block of
    // that record instead of adding a record, so the count stays at three.
    r.m_DataLength = 900;
    const auto bytes = tooltest::MakePayload(900, 22);
    ASSERT_TRUE(db_.AddData(r.m_Path, bytes, r, 640, 480, 128, 96, b, true));
    ASSERT_TRUE(db_.Flush());
  }
  // The dead block of b: header and 700 payload bytes, padded to 16.
  static constexpr std::int64_t kDeadBlock = 1008;
};

TEST_F(CompactionTest, RemovesDeadBlocksAndKeepsEveryRecord) {
  AddThreeWithDeadBlock();
  const std::vector<Item> before = Snapshot(db_);
  const std::int64_t old_size = SizeOf(DataPath());
  const std::string old_bytes = dir_.Read("cat/morvu_dat.dat");
  platform::ScriptedResponder responder;
  Recorder rec;
  ASSERT_TRUE(db_.Compaction(rec.Callback(), false));
  // The text after << is evaluated only when the check fails, so reading element 0 of an empty
  // list does not happen.
  EXPECT_TRUE(responder.messages.empty()) << Texts(responder)[0];

  const std::int64_t new_size = SizeOf(DataPath());
  EXPECT_EQ(new_size, old_size - kDeadBlock);
  ASSERT_FALSE(rec.reports.empty());
  const CompactionProgress& last = rec.reports.back();
  EXPECT_EQ(last.m_Phase, 2);
  EXPECT_EQ(last.m_Count, 3);
  EXPECT_EQ(last.m_Total, 3);
  EXPECT_EQ(last.m_OldSize, old_size);
  EXPECT_EQ(last.m_Position, new_size);
  // The plain int arguments suit the integer conversions of the stored message, and the files here
  // are small enough for them. The last argument is the space gained, old size minus new size.
  EXPECT_EQ(catalog::CompactionProgressText(last, false),
            res::FormatMsg(62190, 3, 3, 100.0, static_cast<int>(old_size),
                             static_cast<int>(new_size), static_cast<int>(kDeadBlock)));

  EXPECT_EQ(Snapshot(db_), before);
  EXPECT_EQ(Reopened(), before);
  // The old data file is kept whole, the index was backed up, no temporary stays.
  EXPECT_EQ(dir_.Read("cat/morvu_dat.dat.bak"), old_bytes);
  EXPECT_TRUE(dir_.Exists("cat/morvu_idx.dat.bak"));
  EXPECT_TRUE(Temporaries(dir_, "cat/").empty());
  // Compaction leaves the catalogue without a valid order and asks for a re-sort, so code that
  // relies on sorted records must sort again first.
  EXPECT_EQ(db_.SortOrder(), catalog::kOrderNone);
  EXPECT_TRUE(db_.IsResortPending());
}

// The dialog lets the window paint between records, and a paint may re-sort
// the catalogue: the new positions must never land on other records.
TEST_F(CompactionTest, CatalogueReorderedWhileCopyingKeepsEveryRecordWithItsOwnBlock) {
  struct Case {
    const char* name;
    bool drop_lost_files;
  };
  for (const Case& c : {Case{"keep", false}, Case{"drop", true}}) {
    SCOPED_TRACE(c.name);
    AddThreeWithDeadBlock();
    Add("gone.jpg", 4, false);
    ASSERT_TRUE(db_.Flush());
    platform::ScriptedResponder responder;
    bool reordered = false;
    const bool done = db_.Compaction(
        [&](const CompactionProgress& p) {
          // The sort runs once, after one record has been handled and while others are still to
          // come. From then on an index noted earlier names a different record.
          if (p.m_Count == 1 && !reordered) {
            reordered = true;
            db_.SortByTimeDescending();  // a, b, c, gone -> gone, c, b, a
          }
          return true;
        },
        c.drop_lost_files);
    ASSERT_TRUE(reordered);
    std::vector<Item> now = Snapshot(db_);
    for (const Item& item : now) {
      SCOPED_TRACE(item.m_Path);
      EXPECT_TRUE(item.m_PayloadOk);
      EXPECT_TRUE(item.m_HeaderPathOk);
    }
    EXPECT_EQ(Reopened(), now);
    // Both outcomes are allowed: the compaction may cope with the new order or give up. If it
    // gives up, all four records must remain and a message must say so; in either case each record
    // must still own its block.
    if (!done) {
      EXPECT_EQ(now.size(), 4u);
      EXPECT_FALSE(responder.messages.empty());  // the user is told nothing was done
    }
    // Whatever happened, the catalogue still answers for every present file.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) EXPECT_GE(db_.FindPath(pics_ + name), 0) << name;
    // Deleting from the end keeps the indexes still to be visited valid. The second case then
    // starts with an empty catalogue.
    for (int i = db_.GetRecordCount() - 1; i >= 0; --i) db_.DeleteRecord(i);
    ASSERT_TRUE(db_.Flush());
  }
}

// The first run has already removed the dead block, so the second has nothing to gain. A growing
// size would mean that padding or headers were being added on each run.
TEST_F(CompactionTest, SecondRunLeavesTheSameSize) {
  AddThreeWithDeadBlock();
  const std::vector<Item> before = Snapshot(db_);
  ASSERT_TRUE(db_.Compaction(nullptr, false));
  const std::int64_t first = SizeOf(DataPath());
  ASSERT_TRUE(db_.Compaction(nullptr, false));
  EXPECT_EQ(SizeOf(DataPath()), first);
  EXPECT_EQ(Reopened(), before);
}

TEST_F(CompactionTest, ReportsProgressForEveryRecordLastFirst) {
  for (int i = 0; i < 5; ++i) Add("p" + std::to_string(i) + ".jpg", i);
  Recorder rec;
  ASSERT_TRUE(db_.Compaction(rec.Callback(), false));
  // The first report before any copy, one per record, one at the end.
  ASSERT_EQ(rec.reports.size(), 7u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(rec.reports[k].m_Count, static_cast<int>(k));
    EXPECT_EQ(rec.reports[k].m_Phase, 1);
    if (k > 0) {
      EXPECT_GT(rec.reports[k].m_Position, rec.reports[k - 1].m_Position);
    }
  }
  // Visited from the last record down: the last record's block comes first.
  catalog::DbRecord first, last;
  db_.GetRecord(0, first);
  db_.GetRecord(4, last);
  // The last record's block directly follows the file header, and the first record's block lies
  // further back.
  EXPECT_EQ(last.m_DataPos, catalog::kFileHeaderSize);
  EXPECT_GT(first.m_DataPos, last.m_DataPos);
}

// One record to add and what should become of it. The dropped field applies only to the round with
// the drop box checked; in the other round every record stays.
struct DropCase {
  const char* what;
  std::string path;  // relative to pics/ unless it starts with "__"
  std::uint8_t kind;
  bool on_disk;
  bool dropped;  // with the drop box checked
};

// The table is built on the first call and then shared, so the references handed out stay valid
// for the whole run.
const std::vector<DropCase>& DropCases() {
  static const std::vector<DropCase> cases = {
      {"present picture", "here.jpg", catalog::kKindPicture, true, false},
      {"deleted picture", "gone.jpg", catalog::kKindPicture, false, true},
      {"deleted other file", "gone.avi", catalog::kKindOtherFile, false, true},
      {"picture on a disk that is not mounted", "unmounted/card/x.jpg", catalog::kKindPicture,
       false, false},
      {"note whose name is no file", "__MORVU_FUSEN_1", catalog::kKindNote, false, false},
  };
  return cases;
}

// A missing file alone is not enough to drop a record. One under a folder that does not exist may
// be on a disk that is not mounted, and a note never had a file, so both are kept even with the
// box checked.
TEST_F(CompactionTest, DropsOnlyRecordsOfFilesThatAreReallyGone) {
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "drop box checked" : "drop box clear");
    // Empties the catalogue before each round, so that the records dropped or kept in one do not
    // affect the next. In the first round the list is empty.
    db_.DeleteRecords([&] {
      std::vector<int> all;
      for (int i = 0; i < db_.GetRecordCount(); ++i) all.push_back(i);
      return all;
    }());
    for (std::size_t k = 0; k < DropCases().size(); ++k) {
      const DropCase& c = DropCases()[k];
      Add(c.path, static_cast<int>(k), c.on_disk, 500, 5000, c.kind);
    }
    Recorder rec;
    ASSERT_TRUE(db_.Compaction(rec.Callback(), drop));
    int expect_dropped = 0;
    for (const DropCase& c : DropCases()) {
      SCOPED_TRACE(c.what);
      // A note is stored under its bare name, without the picture folder in front, and must be
      // looked up the same way.
      const std::string full = c.path.starts_with("__") ? c.path : pics_ + c.path;
      const bool kept = db_.FindPath(full) >= 0;
      EXPECT_EQ(kept, !(drop && c.dropped));
      if (drop && c.dropped) ++expect_dropped;
    }
    EXPECT_EQ(rec.reports.back().m_Dropped, expect_dropped);
    // Dropped records count as handled, so the count still reaches the total.
    EXPECT_EQ(rec.reports.back().m_Count, rec.reports.back().m_Total);
    const std::string text = catalog::CompactionProgressText(rec.reports.back(), drop);
    // Only the first ten characters are compared, because the rest of the text holds numbers that
    // depend on the run.
    EXPECT_EQ(text.starts_with(res::Msg(drop ? 62189 : 62190).substr(0, 10)), true) << text;
    EXPECT_EQ(Reopened(), Snapshot(db_));
  }
}

TEST_F(CompactionTest, UnreadableBlocksKeepTheirRecordsWithAnEmptyBlock) {
  const int a = Add("a.jpg", 1);
  Add("b.jpg", 2);
  const int c = Add("c.jpg", 3);
  ASSERT_TRUE(db_.Flush());
  catalog::DbRecord ra, rc;
  db_.GetRecord(a, ra);
  db_.GetRecord(c, rc);
  // a's header loses its mark; c's block is cut in the middle of its payload.
  const int fd = open(DataPath().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // The damage is done straight on the file while the catalogue is connected, at the positions its
  // records hold. The block of c is the last in the file, so cutting there leaves a and b at full
  // length.
  ASSERT_EQ(pwrite(fd, "XX", 2, static_cast<off_t>(ra.m_DataPos)), 2);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(rc.m_DataPos + catalog::kCarrierHeaderSize + 100)), 0);
  close(fd);

  platform::ScriptedResponder responder;
  ASSERT_TRUE(db_.Compaction(nullptr, false));
  // Two blocks cannot be read, but the user gets one message: the text of the first error and a
  // line saying that 1 more followed.
  ASSERT_FALSE(responder.messages.empty());
  // One box: the first error and how many more.
  EXPECT_EQ(responder.messages[0].text, std::string(catalog::kCompactionReadError) + "\n\n" +
                                            res::FormatStr(res::str::kMoreBlockErrors, 1));
  EXPECT_EQ(responder.messages.size(), 1u);

  ASSERT_EQ(db_.GetRecordCount(), 3);
  for (const std::string name : {"a.jpg", "c.jpg"}) {
    SCOPED_TRACE(name);
    const int i = db_.FindPath(pics_ + name);
    ASSERT_GE(i, 0);
    catalog::DbRecord r;
    db_.GetRecord(i, r);
    // The rest of the record survives, such as its title. A length of 0 stands for the empty
    // block, so nothing tries to read a thumbnail that is no longer there.
    EXPECT_EQ(r.m_DataLength, 0);
    EXPECT_EQ(r.m_FileSize, 0u);  // the next import renews the thumbnail
    EXPECT_EQ(r.m_Title, name == std::string("a.jpg") ? "title 1" : "title 3");
  }
  // No record points at another record's block.
  const std::vector<Item> after = Snapshot(db_);
  // Giving up a block must not shift the others: each record still has to find its own path in the
  // header its position leads to.
  for (const Item& it : after) {
    SCOPED_TRACE(it.m_Path);
    EXPECT_TRUE(it.m_PayloadOk);
    EXPECT_TRUE(it.m_HeaderPathOk);
  }
  const Item& b = *std::find_if(after.begin(), after.end(),
                                [&](const Item& it) { return it.m_Path == pics_ + "b.jpg"; });
  EXPECT_EQ(b.m_Payload, tooltest::MakePayload(700, 2));
  EXPECT_EQ(Reopened(), after);
}

TEST_F(CompactionTest, StoppedByItsCallbackChangesNothing) {
  AddThreeWithDeadBlock();
  const std::vector<Item> before = Snapshot(db_);
  const std::string old_bytes = dir_.Read("cat/morvu_dat.dat");
  Recorder rec;
  // The first report comes before any copy, so stopping at the second interrupts the run after one
  // record has been written to the new file. That half-made file must be gone afterwards.
  rec.stop_at = 2;
  EXPECT_FALSE(db_.Compaction(rec.Callback(), true));
  EXPECT_EQ(dir_.Read("cat/morvu_dat.dat"), old_bytes);
  EXPECT_EQ(Snapshot(db_), before);
  EXPECT_TRUE(Temporaries(dir_, "cat/").empty());
}

TEST_F(CompactionTest, BackupThatCannotBeRemovedLeavesTheCatalogueAsItWas) {
  AddThreeWithDeadBlock();
  Add("gone.jpg", 9, false);
  ASSERT_TRUE(db_.Flush());
  const std::vector<Item> before = Snapshot(db_);
  const std::string old_bytes = dir_.Read("cat/morvu_dat.dat");
  // The backup's name is taken by a folder, and the file put inside keeps it from being removed,
  // so the swap of the files cannot go ahead.
  ASSERT_EQ(mkdir((cat_ + "morvu_dat.dat.bak").c_str(), 0755), 0);
  tooltest::ToolCatalog::WriteFile(cat_ + "morvu_dat.dat.bak/keep", 1);

  platform::ScriptedResponder responder;
  EXPECT_FALSE(db_.Compaction(nullptr, true));
  EXPECT_EQ(Texts(responder), std::vector<std::string>{catalog::kReplaceDeleteError});
  EXPECT_TRUE(db_.IsConnected());
  // By the time the swap fails, the record of gone.jpg has been chosen for dropping. Finding it
  // again shows that both the list of records and their old positions were put back.
  EXPECT_EQ(Snapshot(db_), before);  // the lost record is still there
  EXPECT_EQ(dir_.Read("cat/morvu_dat.dat"), old_bytes);
  EXPECT_TRUE(Temporaries(dir_, "cat/").empty());
  EXPECT_EQ(Reopened(), before);
}

// A message box lets the window paint, and a paint may re-sort the records
// while they still hold the new positions: putting the old ones back must
// still give every record its own block.
TEST_F(CompactionTest, ReorderedWhileTheFailedSwapIsReportedStillRestoresEveryRecord) {
  struct ReorderingResponder : platform::ScriptedResponder {
    catalog::CPictureDb* db = nullptr;
    platform::MsgAnswer Message(const platform::MessageRequest& req) override {
      // The sort comes before the call to the base class, so the records are already in another
      // order when the message returns. The base class still stores the text for the check below.
      db->SortByTimeDescending();
      return ScriptedResponder::Message(req);
    }
  };
  AddThreeWithDeadBlock();
  Add("gone.jpg", 9, false);
  ASSERT_TRUE(db_.Flush());
  const std::vector<Item> before = Snapshot(db_);
  ASSERT_EQ(mkdir((cat_ + "morvu_dat.dat.bak").c_str(), 0755), 0);
  tooltest::ToolCatalog::WriteFile(cat_ + "morvu_dat.dat.bak/keep", 1);

  ReorderingResponder responder;
  responder.db = &db_;
  EXPECT_FALSE(db_.Compaction(nullptr, true));
  EXPECT_EQ(Texts(responder), std::vector<std::string>{catalog::kReplaceDeleteError});
  EXPECT_EQ(Snapshot(db_), before);
  EXPECT_EQ(Reopened(), before);
}

// The index file is compared as a whole and no backup may appear, so the refusal has to come
// before anything is written.
TEST_F(CompactionTest, RefusesWhileNotConnected) {
  Add("a.jpg", 1);
  ASSERT_TRUE(db_.Close());
  const std::string idx = dir_.Read("cat/morvu_idx.dat");
  EXPECT_FALSE(db_.Compaction(nullptr, false));
  EXPECT_EQ(dir_.Read("cat/morvu_idx.dat"), idx);
  EXPECT_FALSE(dir_.Exists("cat/morvu_idx.dat.bak"));
}

// ---- every file-system step failing in turn -------------------------------------

int g_calls = 0;
// The hook is a plain function without state of its own, so the step to fail and the manner of
// failing are kept in globals. They must be set before the hook is installed.
int g_fail_at = 0;
bool g_from_then_on = false;

// Returns true for a step that shall fail, counting from 1. With g_fail_at 3 only the third step
// fails; with g_from_then_on the third and all later ones do, so no clean-up can succeed either,
// as after a crash.
bool FailNth(platform::FsStep, const std::string&) {
  ++g_calls;
  return g_from_then_on ? g_calls >= g_fail_at : g_calls == g_fail_at;
}

// Each round builds a fresh catalogue and lets step n of its compaction fail, with n rising until
// the compaction needs fewer than n steps. Afterwards the files must hold either the complete old
// state or the complete new one, never a mixture.
TEST_F(CompactionTest, EveryFailingStepLeavesTheWholeOldOrTheWholeNewCatalogue) {
  for (bool from_then_on : {false, true}) {
    SCOPED_TRACE(from_then_on ? "every step fails from the n-th on (a crash)" : "the n-th step fails");
    bool finished = false;
    // The limit of 400 only guards against an endless loop; reaching it without finishing is
    // reported as a failure at the end.
    for (int n = 1; n < 400 && !finished; ++n) {
      SCOPED_TRACE("step " + std::to_string(n));
      // Every round has its own folder, such as run0_1/ or run1_12/, so files left by a failed
      // round cannot influence the next.
      const std::string folder = "run" + std::to_string(from_then_on) + "_" + std::to_string(n) + "/";
      ASSERT_EQ(mkdir((dir_.path() + folder).c_str(), 0755), 0);
      catalog::CPictureDb db;
      db.SetFolder(dir_.path() + folder);
      ASSERT_TRUE(db.CreateFiles());
      ASSERT_TRUE(db.Connect());
      // A live picture, a lost one (dropped), and a replaced block (dead space).
      catalog::DbRecord r;
      const std::vector<std::pair<std::string, bool>> files = {
          {pics_ + "keep.jpg", true}, {pics_ + "lost.jpg", false}, {pics_ + "twice.jpg", true}};
      for (std::size_t k = 0; k < files.size(); ++k) {
        if (files[k].second) WriteFile(files[k].first, 100);
        // The same record object serves all files, so it is reset to keep values of the previous
        // one out of the new record.
        r = catalog::DbRecord();
        r.m_Kind = catalog::kKindPicture;
        r.m_DataLength = 600;
        r.m_Title = "t" + std::to_string(k);
        ASSERT_TRUE(db.AddData(files[k].first, tooltest::MakePayload(600, static_cast<int>(k)), r, 1,
                               1, 128, 128, -1, false));
      }
      db.GetRecord(2, r);
      ASSERT_TRUE(db.AddData(r.m_Path, tooltest::MakePayload(600, 7), r, 1, 1, 128, 128, 2, true));
      ASSERT_TRUE(db.Flush());
      const std::vector<Item> old_state = Snapshot(db);
      std::vector<Item> new_state = old_state;
      // Dropping the lost file is the one visible change a successful run makes. The replaced
      // block is dead space and belongs to neither state.
      std::erase_if(new_state, [&](const Item& it) { return it.m_Path == pics_ + "lost.jpg"; });

      bool ok;
      {
        platform::ScriptedResponder quiet;
        // Counting starts after the catalogue has been set up, so step 1 is the first one of the
        // compaction itself. The hook is removed right after the call, which lets the checks below
        // use the files undisturbed.
        g_calls = 0;
        g_fail_at = n;
        g_from_then_on = from_then_on;
        platform::SetFsFaultHook(&FailNth);
        ok = db.Compaction(nullptr, true);
        platform::SetFsFaultHook(nullptr);
      }
      // Fewer calls than n means that the failure was never triggered. A compaction of 30 steps,
      // for example, ends the loop at n = 31, and that run has to succeed.
      finished = g_calls < n;
      if (finished) {
        EXPECT_TRUE(ok);
      }

      // A second catalogue object reads the same folder, so the result comes from the files and
      // not from what the first object holds in memory.
      auto reopened = [&]() {
        catalog::CPictureDb again;
        again.SetFolder(dir_.path() + folder);
        platform::ScriptedResponder quiet;
        EXPECT_TRUE(again.Connect());
        return Snapshot(again);
      };
      const std::vector<Item> disk = reopened();
      EXPECT_TRUE(disk == old_state || disk == new_state);
      // Success promises the new state. A failed run may leave either one, because the failing
      // step can come after the new files are in place.
      if (ok) {
        EXPECT_EQ(disk, new_state);
      }
      // A failed run may leave the catalogue unconnected, and then there is no memory state to
      // compare. If it is connected, saving must not bring back positions that belong to the other
      // data file.
      if (db.IsConnected()) {
        // Memory agrees with the files, and a later save keeps it so.
        const std::vector<Item> memory = Snapshot(db);
        EXPECT_EQ(memory, disk);
        ASSERT_TRUE(db.Flush());
        EXPECT_EQ(reopened(), memory);
      }
    }
    EXPECT_TRUE(finished) << "the compaction never got through";
  }
}

// ---- the tool's sequence ------------------------------------------------------

struct RecordingView : catalog::CompactionToolView {
  std::vector<std::string> phases;
  std::vector<std::string> texts;
  std::vector<int> bars;
  void SetPhase(const std::string& t) override { phases.push_back(t); }
  void SetProgressText(const std::string& t) override { texts.push_back(t); }
  void SetProgressBar(int p) override { bars.push_back(p); }
};

// The file old/x.jpg is missing, while new/x.jpg exists with the same name and the same values 700
// and 5000, so the lost record is linked to the new path. That path and a.jpg then occur twice
// each, and dropping one of each takes the five records down to three.
TEST_F(CompactionTest, ToolRelinksCompactsSortsAndDropsDuplicatePaths) {
  ASSERT_EQ(mkdir((pics_ + "old").c_str(), 0755), 0);
  Add("z.jpg", 1);
  const int moved_from = Add("old/x.jpg", 2, false, 700, 5000);
  Add("new/x.jpg", 3, true, 700, 5000);
  Add("a.jpg", 4);
  Add("a.jpg", 5);  // the same path twice
  (void)moved_from;
  ASSERT_TRUE(db_.Flush());

  RecordingView view;
  catalog::CompactionToolOptions options;
  ASSERT_TRUE(catalog::RunCompactionTool(db_, options, view));
  std::vector<std::string> expected;
  // The order of these messages is the order of the tool's steps; a step that is skipped or moved
  // changes the list.
  for (int id : {62194, 62195, 62196, 62192, 62199, 62200, 62201, 62202, 62203}) {
    expected.push_back(res::Msg(id));
  }
  EXPECT_EQ(view.phases, expected);

  ASSERT_EQ(db_.GetRecordCount(), 3);
  EXPECT_EQ(db_.SortOrder(), catalog::kOrderPath);
  std::vector<std::string> paths;
  for (const auto& r : db_.Records()) paths.push_back(r.m_Path);
  EXPECT_EQ(paths, (std::vector<std::string>{pics_ + "a.jpg", pics_ + "new/x.jpg", pics_ + "z.jpg"}));
  catalog::DbRecord relinked;
  db_.GetRecord(1, relinked);
  // The title shows which of the two records survived: the relinked one with its old title, not
  // the fresh one, whose title is lost.
  EXPECT_EQ(relinked.m_Title, "title 2");
  EXPECT_EQ(Reopened(), Snapshot(db_));
}

// ---- texts --------------------------------------------------------------------

TEST(CompactionProgressText, RefreshesAtZeroEveryFiftiethAndTheLast) {
  // The text is refreshed when the count is 0, a multiple of 50 or equal to the total. So 49 and
  // 119 of 120 are passed over, while 7 of 7 is shown although it is no multiple of 50.
  struct Case {
    int count, total;
    bool refresh;
  };
  const std::vector<Case> cases = {{0, 120, true},   {1, 120, false},  {49, 120, false},
                                   {50, 120, true},  {100, 120, true}, {119, 120, false},
                                   {120, 120, true}, {7, 7, true},     {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.total));
    CompactionProgress p;
    p.m_Count = c.count;
    p.m_Total = c.total;
    EXPECT_EQ(catalog::IsCompactionRefresh(p), c.refresh);
  }
}

// Only conversions for a plain int gain the ll, and width and flags stay in front of it: %-10d
// becomes %-10lld. A conversion that already has a length (%ld), a floating-point one, a doubled
// percent sign and a lone one at the end are left as they are.
TEST(CompactionProgressText, WidensIntegerConversionsOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"%d", "%lld"},           {"%12d bytes", "%12lld bytes"}, {"(%4.1f%%)", "(%4.1f%%)"},
      {"%ld", "%ld"},           {"%s %i", "%s %lli"},           {"%%d", "%%d"},
      {"%-10d|", "%-10lld|"},   {"100%", "100%"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(catalog::WidenIntegerConversions(in), out);
  }
}

TEST(CompactionProgressText, PrintsDataFilesAboveTwoGigabytes) {
  // The progress text is built from the message strings, so they are loaded before it is asked
  // for.
  res::LoadMessageStrings();
  CompactionProgress p;
  p.m_Count = p.m_Total = 10;
  // Neither size fits a 32-bit int, whose largest value is 2147483647. The third number looked for
  // is the space gained: 5000000000 - 3000000000 = 2000000000.
  p.m_OldSize = 5'000'000'000LL;
  p.m_Position = 3'000'000'000LL;
  p.m_Dropped = 2;
  for (bool drop : {false, true}) {
    const std::string text = catalog::CompactionProgressText(p, drop);
    EXPECT_NE(text.find("5000000000"), std::string::npos) << text;
    EXPECT_NE(text.find("3000000000"), std::string::npos) << text;
    EXPECT_NE(text.find("2000000000"), std::string::npos) << text;
  }
  // Halfway through, at 5 of 10, the text must still print the position in full, so the wide
  // conversion is not limited to the final report.
  p.m_Count = 5;
  EXPECT_NE(catalog::CompactionProgressText(p, false).find("3000000000"), std::string::npos);
}

}  // namespace
