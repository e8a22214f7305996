// Record access: adding records with their blocks (every write checked),
// deleting, block reads, paths and their rewriting, the path and time
// look-ups (path identity is exact bytes), marks, open counts and comments.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "catalog/data_block.h"
#include "catalog/picture_db.h"
#include "catalog/picture_db_test_access.h"
#include "imaging/jpeg_comment.h"
#include "platform/safe_files.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace catalog {
namespace {

using catalogtest::CatalogFixture;
using catalogtest::Payload;
using catalogtest::PictureRecord;
using catalogtest::SizeOf;

// Gives each test an open, empty catalogue in its own folder. Tests compare two places that must
// agree: the record in memory and the carrier header at the start of its block in the data file.
class RecordAccess : public CatalogFixture {
 protected:
  void SetUp() override {
    CatalogFixture::SetUp();
    OpenEmpty();
  }

  // Reads the header back through GetData, so it shows what was written to the block and not what
  // the record in memory says. The index must be valid and the block readable, else the
  // expectation fails.
  DbCarrierHeader HeaderOf(int index) {
    std::vector<std::uint8_t> bytes(kCarrierHeaderSize);
    EXPECT_TRUE(db_.GetData(index, bytes.data(), bytes.size()));
    DbCarrierHeader h;
    DecodeCarrierHeader(bytes, h);
    return h;
  }

  // Records without paths whose blocks lie past the end of the data file.
  static std::vector<DbRecord> PastTheEnd(int n) {
    // With no path in memory, an operation that needs the path has to read the block header, and
    // at 0x100000 and beyond the small test file has nothing to read. The steps of 16 keep the
    // positions aligned and distinct.
    std::vector<DbRecord> records;
    for (int i = 0; i < n; ++i) {
      DbRecord r = PictureRecord("", i, 40);
      r.m_DataPos = 0x100000 + 16 * i;
      records.push_back(r);
    }
    return records;
  }

  // Lists the paths in vector order from memory alone, so it shows both the order of the records
  // and what a rename did to them.
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const DbRecord& r : db_.Records()) out.push_back(r.m_Path);
    return out;
  }
};

TEST_F(RecordAccess, AddDataAppendsInsertsAndReplacesWithAlignedBlocks) {
  // The first block of an empty data file starts at 256, and later ones start at multiples of 16.
  Add("/p/a.jpg", 1, 1000);
  EXPECT_EQ(db_.Records()[0].m_DataPos, 256u);
  Add("/p/b.jpg", 2, 20);
  EXPECT_EQ(db_.Records()[1].m_DataPos, 1568u);  // 256 + 304 + 1000, rounded to 16
  // Header and payload end at 1568 + 304 + 20 = 1892. Twelve bytes of padding bring the file to
  // 1904, a multiple of 16, so the next block can follow directly.
  EXPECT_EQ(SizeOf(folder_ / kDataFileName), 1568 + 304 + 20 + 12);

  // Insert before record 1; a caller's pixel pointer is never taken over.
  DbRecord r = PictureRecord("/p/ab.jpg", 3, 16);
  // These pixels are on the stack. If the catalogue took the pointer over it would later free
  // memory it does not own, so the stored record must have a null pointer and no atlas cell.
  std::uint8_t caller_pixels[4] = {};
  r.m_Pixels = caller_pixels;
  r.m_AtlasColumn = 3;
  // Marks the list as sorted by path first, so the pending re-sort checked below can come only
  // from the insert.
  PictureDbTestAccess::SetOrder(db_, kOrderPath, false);
  ASSERT_TRUE(db_.AddData("/p/ab.jpg", Payload(16, 9), r, 10, 20, 128, 128, 1, false));
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/a.jpg", "/p/ab.jpg", "/p/b.jpg"}));
  EXPECT_TRUE(db_.IsResortPending());
  EXPECT_EQ(db_.Records()[1].m_Pixels, nullptr);
  EXPECT_EQ(db_.Records()[1].m_AtlasColumn, kNoAtlasCell);
  const DbCarrierHeader h = HeaderOf(1);
  EXPECT_TRUE(h.HasMark());
  EXPECT_EQ(h.m_SourceWidth, 10);
  EXPECT_EQ(h.m_SourceHeight, 20);
  EXPECT_EQ(h.Path(), "/p/ab.jpg");

  // Replace record 0: its decoded pixels are freed, its block is new.
  ASSERT_TRUE(db_.AttachPixels(0, new std::uint8_t[16], kBaseTextureLevel));
  EXPECT_EQ(db_.GetDecodedCount(), 1);
  const std::uint64_t old_pos = db_.Records()[0].m_DataPos;
  DbRecord again = PictureRecord("/p/a.jpg", 4, 8);
  ASSERT_TRUE(db_.AddData("/p/a.jpg", Payload(8, 1), again, 1, 1, 128, 128, 0, true));
  EXPECT_EQ(db_.GetRecordCount(), 3);
  EXPECT_EQ(db_.GetDecodedCount(), 0);
  // The new block gets its own position, although its 8 bytes would fit in the old block of 1000.
  // The replace leaves the number of records at 3.
  EXPECT_NE(db_.Records()[0].m_DataPos, old_pos);
  std::vector<std::uint8_t> payload(8);
  // GetDataWO delivers the payload without the carrier header, so eight bytes compare directly
  // with what was added.
  ASSERT_TRUE(db_.GetDataWO(0, payload.data(), payload.size()));
  EXPECT_EQ(payload, Payload(8, 1));
}

// With one record, -1 appends and is valid, while 2 and -2 are refused. A payload one byte shorter
// than the 40 the record states is refused as well. The unchanged file size shows that the
// arguments are checked before anything is written.
TEST_F(RecordAccess, AddDataRefusesBadArguments) {
  Add("/p/a.jpg");
  const auto size = SizeOf(folder_ / kDataFileName);
  struct Case {
    const char* name;
    int index;
    std::size_t payload;
  };
  const std::vector<Case> cases = {
      {"index past the end", 2, 40}, {"index below -1", -2, 40}, {"payload shorter than the record says", -1, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DbRecord r = PictureRecord("/p/x.jpg", 1, 40);
    EXPECT_FALSE(db_.AddData("/p/x.jpg", Payload(c.payload, 1), r, 1, 1, 128, 128, c.index, false));
    EXPECT_EQ(db_.GetRecordCount(), 1);
    EXPECT_EQ(SizeOf(folder_ / kDataFileName), size);
  }
}

TEST_F(RecordAccess, AFailedBlockWriteLeavesTheFileAndTheVectorAsTheyWere) {
  Add("/p/a.jpg", 1, 100);
  const std::string data = folder_.Read(kDataFileName);
  const std::vector<DbRecord> records = db_.Records();
  // The file may grow by 200 bytes only: the block (304 + 1000) is cut short.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit limit = old_limit;
  limit.rlim_cur = static_cast<rlim_t>(data.size() + 200);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const DbRecord r = PictureRecord("/p/b.jpg", 2, 1000);
  // The result is kept and checked only after the limit and the signal are back. A failing
  // assertion before that would leave the limit in force for all later tests in the process.
  const bool added = db_.AddData("/p/b.jpg", Payload(1000, 2), r, 1, 1, 128, 128, 0, false);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(added);
  // The part of the block that did fit must be gone again, so the file is compared byte for byte
  // and not just by its length.
  EXPECT_EQ(folder_.Read(kDataFileName), data);
  ASSERT_EQ(db_.GetRecordCount(), 1);
  EXPECT_EQ(db_.Records()[0].Persistent(), records[0].Persistent());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Add error"});
  // The next block goes where the failed one would have.
  Add("/p/c.jpg", 3, 10);
  EXPECT_EQ(db_.Records()[1].m_DataPos, AlignBlockPos(data.size()));
}

TEST_F(RecordAccess, CopiesOutAndBackKeepTheDecodedPixels) {
  Add("/p/a.jpg");
  auto* pixels = new std::uint8_t[49152];
  ASSERT_TRUE(db_.AttachPixels(0, pixels, 7));
  DbRecord copy;
  ASSERT_TRUE(db_.GetRecord(0, copy));
  // GetRecord copies the pointer, not the pixels, so the copy refers to memory the catalogue still
  // owns.
  EXPECT_EQ(copy.m_Pixels, pixels);
  // A stale copy whose buffer was freed meanwhile must not bring the pointer back.
  ASSERT_TRUE(db_.FreePixels(0));
  copy.m_Title = "kept";
  db_.SetRecord(0, copy);
  EXPECT_EQ(db_.Records()[0].m_Pixels, nullptr);
  EXPECT_EQ(db_.Records()[0].m_Title, "kept");
  EXPECT_EQ(db_.GetDecodedCount(), 0);
  EXPECT_FALSE(db_.GetRecord(1, copy));
  // An index out of range is ignored here, while GetRecord reports it by returning false.
  db_.SetRecord(-1, copy);  // nothing
}

// The list may be unsorted and hold duplicates and bad indices: {3, 1, 3, 99, -1} removes records
// 3 and 1 and counts 2. Removing record 3 also frees its pixels. After the next single delete two
// records are left, so index 2 is out of range.
TEST_F(RecordAccess, DeletingManyRecordsKeepsTheRestInOrder) {
  for (const char* p : {"/p/0", "/p/1", "/p/2", "/p/3", "/p/4"}) Add(p);
  ASSERT_TRUE(db_.AttachPixels(3, new std::uint8_t[4], kBaseTextureLevel));
  EXPECT_EQ(db_.DeleteRecords({3, 1, 3, 99, -1}), 2);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/0", "/p/2", "/p/4"}));
  EXPECT_EQ(db_.GetDecodedCount(), 0);
  EXPECT_TRUE(db_.DeleteRecord(0));
  EXPECT_FALSE(db_.DeleteRecord(2));
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/2", "/p/4"}));
}

// An atlas cell names its record by index. Whatever moves records to other
// indices must free the cells first, or a record keeps a cell that the table
// no longer gives it (and that another picture then takes over).
TEST_F(RecordAccess, ChangesThatMoveIndicesLeaveNoRecordHoldingACell) {
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    std::function<void(CPictureDb&)> change;
  };
  const std::vector<Case> cases = {
      {"delete one", {"/p/a", "/p/b", "/p/c"}, [](CPictureDb& db) { db.DeleteRecord(0); }},
      {"delete many", {"/p/a", "/p/b", "/p/c"}, [](CPictureDb& db) { db.DeleteRecords({1}); }},
      {"insert", {"/p/a", "/p/b", "/p/c"},
       [](CPictureDb& db) {
         const DbRecord r = PictureRecord("/p/0", 5, 16);
         db.AddData("/p/0", Payload(16, 1), r, 10, 10, 128, 128, 0, false);
       }},
      {"duplicate paths", {"/p/a", "/p/a", "/p/c"}, [](CPictureDb& db) { db.RemoveDuplicatePaths(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deletes from the back, so the indices still to come stay valid.
    for (int i = db_.GetRecordCount() - 1; i >= 0; --i) db_.DeleteRecord(i);
    for (const std::string& p : c.paths) Add(p);
    db_.SetAtlasSize(256);  // 2 x 2 cells
    // A reference to the catalogue's own vector, so after the change the loops below see the new
    // records and the new size.
    std::vector<DbRecord>& records = PictureDbTestAccess::Records(db_);
    auto& cells = PictureDbTestAccess::Cells(db_);
    // Clears what an earlier case may have left; -1 stands for a free cell. The table and the
    // records' columns and rows must be set together, since each side names the other.
    cells.fill(-1);
    // Record 0 in cell 0, record 2 in cell 3.
    cells[0] = 0;
    records[0].m_AtlasColumn = 0;
    records[0].m_AtlasRow = 0;
    // With two cells per side, row 1 and column 1 give 1 * 2 + 1 = 3. If record 0 is deleted,
    // record 2 moves to index 1, and an entry still saying 2 would name a record that no longer
    // exists.
    cells[3] = 2;
    records[2].m_AtlasColumn = 1;
    records[2].m_AtlasRow = 1;

    c.change(db_);

    const int n = db_.CellsPerSide();
    // First direction: a record that claims a cell must be the one the table names for it.
    for (std::size_t i = 0; i < records.size(); ++i) {
      const DbRecord& r = records[i];
      if (r.m_AtlasColumn == kNoAtlasCell && r.m_AtlasRow == kNoAtlasCell) continue;
      const int cell = r.m_AtlasRow * n + r.m_AtlasColumn;
      ASSERT_TRUE(cell >= 0 && cell < kMaxAtlasCells) << r.m_Path;
      EXPECT_EQ(cells[static_cast<std::size_t>(cell)], static_cast<int>(i)) << r.m_Path << " holds cell " << cell;
    }
    // Second direction: an occupied cell must name a valid record that points back to it. Both
    // loops are needed, as a stale entry in the table alone would pass the first one.
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
      const int e = cells[cell];
      if (e < 0) continue;
      ASSERT_TRUE(db_.IsValidIndex(e)) << "cell " << cell;
      const DbRecord& r = records[static_cast<std::size_t>(e)];
      EXPECT_EQ(r.m_AtlasRow * n + r.m_AtlasColumn, static_cast<int>(cell)) << r.m_Path;
    }
  }
}

TEST_F(RecordAccess, PathLookUpsFollowThePathOrderAndExactIdentity) {
  for (const char* p : {"A.jpg", "B.jpg", "C.jpg"}) Add(p);
  struct Case {
    const char* path;
    // An insert position of 3 is the end of the list. The nearest record is the one before the
    // insert position, but it is 0 when that position is the start or the end: BB.jpg gives 2 and
    // 1, D.jpg gives 3 and 0.
    int sorted, nearest, insert;
  };
  // Case is folded for the order only: b.jpg sorts right after B.jpg but is
  // another file.
  const std::vector<Case> cases = {
      {"B.jpg", 1, 1, 2},  {"b.jpg", -1, 1, 2},  {"b.JPG", -1, 1, 2}, {"BB.jpg", -1, 1, 2},
      {"0.jpg", -1, 0, 0}, {"A.jpg", 0, 0, 1},   {"C.jpg", 2, 0, 3},  {"D.jpg", -1, 0, 3},
      {"c.jpg", -1, 0, 3}, {"", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // FindPathSorted relies on the path order and FindPath is expected to agree with it. Both
    // compare exact bytes, so b.jpg gives -1 although it sorts beside B.jpg.
    EXPECT_EQ(db_.FindPathSorted(c.path), c.sorted);
    EXPECT_EQ(db_.FindNearestPath(c.path), c.nearest);
    EXPECT_EQ(db_.FindInsertPosition(c.path), c.insert);
    EXPECT_EQ(db_.FindPath(c.path), c.sorted);
  }
}

TEST_F(RecordAccess, TimeLookUpsUseThePlacedTime) {
  // Times of d * 86400 seconds put the three records at 1.0, 2.0 and 3.0 on the day scale that the
  // look-ups take.
  for (int d = 1; d <= 3; ++d) Add("/p/" + std::to_string(d), d * 86400);
  struct Case {
    double x;
    int last_before, first_after;
  };
  // Both look-ups are strict: at 2.0 the record at 2.0 itself is passed over, giving 0 and 2. At
  // 9.0, beyond all records, both give -1, so FindLastBefore does not fall back to the last record
  // there.
  const std::vector<Case> cases = {
      {2.5, 1, 2}, {0.5, -1, 0}, {9.0, -1, -1}, {2.0, 0, 2}, {3.0, 1, -1}, {1.0, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(db_.FindLastBefore(c.x), c.last_before);
    EXPECT_EQ(db_.FindFirstAfter(c.x), c.first_after);
  }
  std::vector<int> range;
  // The range includes both of its ends, unlike the two look-ups above: 2.0 to 3.0 gives the
  // records at exactly those times.
  EXPECT_TRUE(db_.GetTimeRange(2.0, 3.0, range));
  EXPECT_EQ(range, (std::vector<int>{1, 2}));
  range.clear();
  EXPECT_FALSE(db_.GetTimeRange(3.5, 4.0, range));
  EXPECT_TRUE(range.empty());
}

// The folder is given with its closing slash, which keeps /Pics/Older/ from matching /Pics/Old/.
// The comparison is by exact bytes, so a folder in other case stays as well.
TEST_F(RecordAccess, RelocateFolderRewritesOnlyPathsUnderTheFolder) {
  const std::string long_name(300, 'x');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/Pics/Old/sub/a.jpg", "/Pics/New/sub/a.jpg"},
      {"/Pics/Older/b.jpg", "/Pics/Older/b.jpg"},
      {"/PICS/OLD/c.jpg", "/PICS/OLD/c.jpg"},  // another folder on Linux
      {"/Pics/Old/" + long_name, "/Pics/New/" + long_name},
  };
  for (const auto& c : cases) Add(c.first);
  platform::ProgressSink sink;
  ASSERT_TRUE(db_.RelocateFolder("/Pics/Old/", "/Pics/New/", &sink));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first.substr(0, 30));
    // The record in memory holds the whole path, even the one with a name of 300 characters; the
    // shorter form exists only in the block.
    EXPECT_EQ(db_.Records()[i].m_Path, cases[i].second);
    // The block keeps the first 255 bytes.
    EXPECT_EQ(HeaderOf(static_cast<int>(i)).Path(), cases[i].second.substr(0, 255));
  }
  // Saved at once.
  EXPECT_NE(folder_.Read(kFileNameFileName).find("0 /Pics/New/sub/a.jpg\n"), std::string::npos);
}

// A changed path moves its record in the path order (and the extension
// order): the order must read as stale afterwards, even when the save fails.
TEST_F(RecordAccess, ChangedPathsMarkThePathOrderStale) {
  struct Case {
    const char* name;
    std::function<void(CPictureDb&)> change;
  };
  const std::vector<Case> cases = {
      {"relocate that cannot save",
       [](CPictureDb& db) {
         // Makes the creation of the index file fail, so the save fails after the paths were
         // changed in memory: RelocateFolder returns false, yet the record has its new path. The
         // hook applies beyond this call and must be taken off again before the next step.
         platform::SetFsFaultHook([](platform::FsStep step, const std::string& path) {
           return step == platform::FsStep::kCreate && path.find(kIndexFileName) != std::string::npos;
         });
         EXPECT_FALSE(db.RelocateFolder("/Pics/Old/", "/Pics/Z/", nullptr));
         platform::SetFsFaultHook(nullptr);
       }},
      {"set path", [](CPictureDb& db) { EXPECT_TRUE(db.SetPath(0, "/Pics/Z/a.jpg")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = db_.GetRecordCount() - 1; i >= 0; --i) db_.DeleteRecord(i);
    Add("/Pics/Old/a.jpg");
    Add("/Pics/Q/b.jpg");
    // The order is declared valid first, so a stale order afterwards comes from the path change.
    // It really is out of order then: /Pics/Z/a.jpg stands before /Pics/Q/b.jpg.
    PictureDbTestAccess::SetOrder(db_, kOrderPath, false);
    c.change(db_);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/Pics/Z/a.jpg", "/Pics/Q/b.jpg"}));
    EXPECT_TRUE(db_.IsPathOrderStale());
  }
}

TEST_F(RecordAccess, SetPathRewritesTheBlockHeader) {
  Add("/p/a.jpg");
  // The path is 3 + 297 = 300 bytes long, more than the block header can hold, so memory and block
  // differ from here on.
  const std::string long_path = "/q/" + std::string(297, 'y');
  ASSERT_TRUE(db_.SetPath(0, long_path));
  EXPECT_EQ(db_.Records()[0].m_Path, long_path);
  EXPECT_EQ(HeaderOf(0).Path(), long_path.substr(0, 255));
  // An empty in-memory path falls back to the header.
  PictureDbTestAccess::Records(db_)[0].m_Path.clear();
  std::string path;
  ASSERT_TRUE(db_.GetPath(0, path));
  EXPECT_EQ(path, long_path.substr(0, 255));
  EXPECT_FALSE(db_.GetPath(1, path));
}

// The next number is one above the highest in use, so gaps are not filled: 3 and 10 give 11. A
// name without digits counts as no number. Digits too many for an integer are held to a limit
// instead of overflowing, and the next name then has the number one with eighteen zeros.
TEST_F(RecordAccess, NoteNamesTakeTheNextNumber) {
  struct Case {
    const char* name;
    std::vector<std::string> notes;
    std::string next;
  };
  const std::vector<Case> cases = {
      {"no notes", {}, "__MORVU_FUSEN_1"},
      {"3 and 10", {"__MORVU_FUSEN_3", "__MORVU_FUSEN_10"}, "__MORVU_FUSEN_11"},
      {"no digits", {"__MORVU_FUSEN_x"}, "__MORVU_FUSEN_1"},
      {"huge number", {"__MORVU_FUSEN_99999999999999999999999"}, "__MORVU_FUSEN_1000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DbRecord> records;
    // A picture whose file happens to have such a name must not count, or the first case would
    // give 501. The kind decides, not the text of the path.
    records.push_back(PictureRecord("/p/__MORVU_FUSEN_500", 1, 4));  // not a note
    for (const std::string& n : c.notes) {
      DbRecord r = PictureRecord(n, 1, 4);
      r.m_Kind = kKindNote;
      records.push_back(r);
    }
    PictureDbTestAccess::SetRecords(db_, records);
    std::string name;
    db_.MakeNoteName(name);
    EXPECT_EQ(name, c.next);
  }
  // These records were put in without blocks of their own, so they are taken out again and nothing
  // later works on them.
  PictureDbTestAccess::SetRecords(db_, {});
}

// The renamed note gets 5 although the note with number 4 comes after it in the list, so the
// numbers of all records have to be considered before a name is given. The new name goes into both
// the record and its block header, or the old name would return at the next restore.
TEST_F(RecordAccess, RestorePathsRenamesNotesOfTheOldFixedName) {
  Add("/p/a.jpg");
  DbRecord note = PictureRecord(kOldNoteName, 1, 8);
  note.m_Kind = kKindNote;
  ASSERT_TRUE(db_.AddData(kOldNoteName, Payload(8, 0), note, 1, 1, 256, 256, -1, false));
  DbRecord named = note;
  named.m_Path = "__MORVU_FUSEN_4";
  ASSERT_TRUE(db_.AddData(named.m_Path, Payload(8, 0), named, 1, 1, 256, 256, -1, false));
  // Emptying the picture's path makes RestorePaths fetch it from the block header, next to the
  // renaming of the notes in the same call.
  PictureDbTestAccess::Records(db_)[0].m_Path.clear();
  ASSERT_TRUE(db_.RestorePaths());
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/a.jpg", "__MORVU_FUSEN_5", "__MORVU_FUSEN_4"}));
  EXPECT_EQ(HeaderOf(1).Path(), "__MORVU_FUSEN_5");
}

TEST_F(RecordAccess, BlockErrorsAreReportedAndALoopReportsOnce) {
  Add("/p/a.jpg", 1, 40);
  // Four calls with bad indices give three messages: GetDataLength reports by its return value of
  // -1 alone. GetDataWO uses the same wording as GetData.
  std::vector<std::uint8_t> buf(400);
  EXPECT_FALSE(db_.GetData(5, buf.data(), buf.size()));
  EXPECT_FALSE(db_.SetData(-1, buf.data(), buf.size()));
  EXPECT_FALSE(db_.GetDataWO(1, buf.data(), buf.size()));
  EXPECT_EQ(db_.GetDataLength(1), -1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"GetData IndexError (DB)1 <= 5(index_in)",
                                               "SetData IndexError (DB)1 <= -1(index_in)",
                                               "GetData IndexError (DB)1 <= 1(index_in)"}));
  // Blocks past the end of the file: one message, the first with the count of the rest.
  PictureDbTestAccess::SetRecords(db_, PastTheEnd(5));
  // Drops the three index errors, so the comparison below sees only what RestorePaths shows.
  dialogs_.messages.clear();
  // All five reads fail, but the loop goes on and still returns true. The one message describes
  // record 0, with its offset in hexadecimal and the 304 header bytes asked for, and counts the
  // other four.
  ASSERT_TRUE(db_.RestorePaths());
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "GetData ReadError index =0 off=100000 (read)0 != 304(req)bytes\n\n" +
                         res::FormatStr(res::str::kMoreBlockErrors, 4)}));
  // A path that could not be read stays empty, so a later operation can try it again.
  for (const DbRecord& r : db_.Records()) EXPECT_TRUE(r.m_Path.empty());
  PictureDbTestAccess::SetRecords(db_, {});
}

// Records whose positions point past the data file, with no path of their own:
// each whole operation over them (the exit, a save, the CSV backup) shows one
// "GetData ReadError" box that counts the others.
TEST_F(RecordAccess, AnOperationOverGarbagePositionsShowsOneBoxThatCountsTheRest) {
  struct Case {
    const char* name;
    std::function<bool(CPictureDb&)> run;
  };
  const std::string csv = folder_ / "backup.csv";
  const std::vector<Case> cases = {
      {"close", [](CPictureDb& db) { return db.Close(); }},
      {"flush", [](CPictureDb& db) { return db.Flush(); }},
      {"CSV export", [&csv](CPictureDb& db) { return db.ExportCsv(csv); }},
  };
  // The count line, whatever the count (a path left empty is looked for again).
  const std::string count_line = res::Res().String(res::str::kMoreBlockErrors);
  // Splits the text at its %d, skipping those two characters, so the parts before and after the
  // number can be compared in whatever language the resources are.
  const std::string count_tail = count_line.substr(count_line.find("%d") + 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The close case leaves the catalogue disconnected, so the next one connects again. This comes
    // before SetRecords, so the bad records are in place whatever Connect loads.
    if (!db_.IsConnected()) ASSERT_TRUE(db_.Connect());
    PictureDbTestAccess::SetRecords(db_, PastTheEnd(6));
    dialogs_.messages.clear();
    EXPECT_TRUE(c.run(db_));
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    // A search from the back that may start only at position 0 is a test for the beginning of the
    // text. The index after it is left open, since the operations may meet the records in
    // different ways.
    EXPECT_EQ(dialogs_.messages[0].text.rfind("GetData ReadError index =", 0), 0u);
    const std::string& text = dialogs_.messages[0].text;
    EXPECT_NE(text.find("\n\n" + count_line.substr(0, count_line.find("%d"))), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - count_tail.size()), count_tail);
  }
  PictureDbTestAccess::SetRecords(db_, {});
}

TEST_F(RecordAccess, SelectionMarksReportBadIndicesOnce) {
  for (const char* p : {"/p/0", "/p/1", "/p/2"}) Add(p);
  // With nothing marked the first selected index is 0, so this result alone cannot tell an empty
  // selection from a marked record 0.
  EXPECT_EQ(db_.GetFirstSelected(), 0);
  // The indices 7, -3 and 9 are bad: one message is shown, with a count of 2 for the others. The
  // good ones are still marked and come back in rising order, not in the order given.
  db_.Setselectmarkvector({2, 7, 1, -3, 9});
  std::vector<int> marked;
  db_.GetSelectedIndices(marked);
  EXPECT_EQ(marked, (std::vector<int>{1, 2}));
  EXPECT_EQ(db_.GetFirstSelected(), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Setselectmarkvector error\n\n" +
                                               res::FormatStr(res::str::kMoreBlockErrors, 2)}));
  db_.ClearSelectMarks();
  db_.SetSelectMark(5);
  // The bad index 5 marks nothing. The vector still held 1 and 2 from before, so its being empty
  // shows that the call clears it first.
  db_.GetSelectedIndices(marked);
  EXPECT_TRUE(marked.empty());
}

// A keyword with a blank is refused because the keywords are joined with blanks: "two words" would
// read as two. Adding one that is there and removing one that is not both return false and change
// nothing.
TEST_F(RecordAccess, KeywordsAreDistinctWordsInOrder) {
  Add("/p/a.jpg");
  EXPECT_TRUE(db_.AddKeyword(0, "sea"));
  EXPECT_TRUE(db_.AddKeyword(0, "sky"));
  EXPECT_FALSE(db_.AddKeyword(0, "sea"));
  EXPECT_FALSE(db_.AddKeyword(0, "two words"));
  EXPECT_TRUE(db_.AddKeyword(0, "sun"));
  EXPECT_TRUE(db_.RemoveKeyword(0, "sky"));
  EXPECT_FALSE(db_.RemoveKeyword(0, "sky"));
  std::string text;
  EXPECT_TRUE(db_.GetKeywordsText(0, text));
  EXPECT_EQ(text, "sea sun");
  EXPECT_FALSE(db_.AddKeyword(1, "x"));
  // The text still holds "sea sun" from the call above; a bad index must empty it, so a caller
  // cannot take the former record's keywords for this one's.
  EXPECT_FALSE(db_.GetKeywordsText(1, text));
  EXPECT_TRUE(text.empty());
}

TEST_F(RecordAccess, OpenCountsRankByRecency) {
  std::vector<DbRecord> records;
  for (std::uint16_t c : {0, 5, 3}) {
    DbRecord r = PictureRecord("/p", 1, 4);
    r.m_OpenCount = c;
    records.push_back(r);
  }
  PictureDbTestAccess::SetRecords(db_, records);
  auto counts = [&] {
    std::vector<int> out;
    for (const DbRecord& r : db_.Records()) out.push_back(r.m_OpenCount);
    return out;
  };
  // Without the second argument set, the opened record goes one above the highest count and the
  // others drop by one: 0, 5, 3 becomes 6, 4, 2.
  db_.IncrementOpenCount(0, false);
  EXPECT_EQ(counts(), (std::vector<int>{6, 4, 2}));
  // With it set the opposite happens: record 1 goes to 0 and the others rise by one, so 6, 4, 2
  // becomes 7, 0, 3.
  db_.IncrementOpenCount(1, true);
  EXPECT_EQ(counts(), (std::vector<int>{7, 0, 3}));
  // At the top the count stays.
  PictureDbTestAccess::Records(db_)[2].m_OpenCount = 65535;
  // The count has 16 bits, and one above 65535 would wrap round to 0 and make the latest record
  // the lowest. It is held at 65535 instead, and the other record drops to 65534 to stay below it.
  db_.IncrementOpenCount(1, false);
  EXPECT_EQ(counts(), (std::vector<int>{6, 65535, 65534}));
  // The rise is held at the top as well: 65534 becomes 65535, while the record already there
  // stays. Two records now share the highest count.
  db_.IncrementOpenCount(0, true);
  EXPECT_EQ(counts(), (std::vector<int>{0, 65535, 65535}));
  db_.IncrementOpenCount(3, false);  // nothing
  PictureDbTestAccess::SetRecords(db_, {});
}

TEST_F(RecordAccess, CommentsCarryTitleAndKeywordsBothWays) {
  // A minimal JPEG: start of image, an application segment, start of scan, end.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
                           std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34\xFF\xD9", 14);
  folder_.Write("pic.jpg", jpeg);
  // The record's time differs from that of the file just written, so the check of st_mtime below
  // shows that WriteComment set the file time itself.
  Add(folder_ / "pic.jpg", 1234567, 8);
  ASSERT_TRUE(db_.AddKeyword(0, "sea"));
  ASSERT_TRUE(db_.AddKeyword(0, "sky"));
  // The comment is the title followed by the keywords, with blanks between them. The record has no
  // title, so _UNTITLED_ takes its place; otherwise the first keyword would be read back as the
  // title.
  ASSERT_TRUE(db_.WriteComment(0));
  std::string comment;
  ASSERT_TRUE(ReadJpegComment(folder_ / "pic.jpg", comment));
  EXPECT_EQ(comment, "_UNTITLED_ sea sky");
  struct stat st;
  ASSERT_EQ(stat((folder_ / "pic.jpg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1234567);

  struct Case {
    const char* comment;
    std::string title;
    std::vector<std::string> keywords;
  };
  const std::vector<Case> cases = {
      {"_UNTITLED_ sea sky", "", {"sea", "sky"}},
      {"Holiday", "Holiday", {"sea", "sky"}},  // one word: keywords stay
      {"Trip a\nb", "Trip", {"a", "b"}},      // a line break never reaches the side files
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    // Sets the keywords anew in each case, because ReadComment may replace them. In the one-word
    // case, finding sea and sky afterwards shows that they were left alone.
    DbRecord r;
    db_.GetRecord(0, r);
    r.m_Keywords = {"sea", "sky"};
    db_.SetRecord(0, r);
    ASSERT_TRUE(ReplaceJpegComment(folder_ / "pic.jpg", c.comment));
    ASSERT_TRUE(db_.ReadComment(0));
    // The first word becomes the title and the rest the keywords, with _UNTITLED_ read as an empty
    // title. A line break separates words like a blank, so "Trip a\nb" gives Trip with a and b.
    EXPECT_EQ(db_.Records()[0].m_Title, c.title);
    EXPECT_EQ(db_.Records()[0].m_Keywords, c.keywords);
  }
  // Only pictures carry comments.
  DbRecord note = PictureRecord("__MORVU_FUSEN_1", 1, 8);
  note.m_Kind = kKindNote;
  ASSERT_TRUE(db_.AddData(note.m_Path, Payload(8, 0), note, 1, 1, 256, 256, -1, false));
  EXPECT_FALSE(db_.WriteComment(1));
  EXPECT_FALSE(db_.ReadComment(1));
}

// Writing the comment puts the file time back to the record's time. A file
// dated beyond the record's 32-bit range is stored at the range's end; its own
// time must then stay, not move to that end.
TEST_F(RecordAccess, CommentWriteKeepsAFileTimeTheRecordCannotHold) {
  // The lengths 20 and 14 are given explicitly because the bytes contain zeros; a string made from
  // the bare literal would end at the first one.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
                           std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\x12\x34\xFF\xD9", 14);
  struct Case {
    const char* name;
    std::int64_t file_time;
    std::int32_t record_time;
    std::int64_t after;
  };
  // The file's own time stays only when the record is at INT32_MAX and the file lies beyond it.
  // The third file has the same late time, but its record holds an ordinary value, so it is set
  // back to 1234567.
  const std::vector<Case> cases = {
      {"a.jpg", 5000, 1234567, 1234567},                         // back to the record's time
      {"b.jpg", 2147483648LL + 1000, INT32_MAX, 2147483648LL + 1000},  // past 2038: kept
      {"c.jpg", 2147483648LL + 1000, 1234567, 1234567},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ / c.name;
    folder_.Write(c.name, jpeg);
    ASSERT_TRUE(platform::SetFileModTime(path, c.file_time));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // Reads the time back before relying on it: a file system with a smaller range would store
    // something else, and the case would then test nothing useful.
    if (st.st_mtime != c.file_time) continue;  // the file system cannot hold the time
    Add(path, c.record_time, 8);
    // Add appends and the records of earlier cases stay in the catalogue, so the last index is the
    // file of this case.
    ASSERT_TRUE(db_.WriteComment(db_.GetRecordCount() - 1));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(static_cast<std::int64_t>(st.st_mtime), c.after);
  }
}

}  // namespace
}  // namespace catalog
