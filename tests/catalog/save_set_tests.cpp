// The index and its side files are saved as one set: whichever file-system step
// fails or is cut short by a crash, the next connect sees the whole old set or
// the whole new one, and no temporary file is left behind.
#include "catalog/save_set.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>

#include <gtest/gtest.h>

#include "catalog/picture_db_test_access.h"
#include "platform/safe_files.h"

namespace catalog {
namespace {

using catalogtest::CatalogFixture;
using catalogtest::Payload;
using catalogtest::PictureRecord;
using Files = std::vector<std::pair<std::string, std::string>>;

// The fault hook: counts every step and fails (or crashes at) the chosen one.
std::atomic<int> g_steps{0};
std::atomic<int> g_fail_at{0};
std::atomic<bool> g_crash{false};

bool CountingHook(platform::FsStep, const std::string&) {
  const int n = ++g_steps;
  if (n != g_fail_at) return false;
  if (g_crash) _exit(0);
  return true;
}

class HookScope {
 public:
  HookScope(int fail_at, bool crash) {
    g_steps = 0;
    g_fail_at = fail_at;
    g_crash = crash;
    platform::SetFsFaultHook(&CountingHook);
  }
  ~HookScope() { platform::SetFsFaultHook(nullptr); }
};

Files SetFiles(const Files& all);

class FileSetCommit : public CatalogFixture {
 protected:
  // The old set: three records with metadata, closed.
  void MakeOldSet() {
    OpenEmpty();
    Add("/p/a.jpg", 1);
    Add("/p/b.jpg", 2);
    Add("/p/c.jpg", 3);
    ASSERT_TRUE(db_.AddKeyword(0, "old"));
    ASSERT_TRUE(db_.Close());
    old_ = Snapshot();
  }

  // Connects and changes metadata and records, but not the data file.
  static void Mutate(CPictureDb& db) {
    db.AddKeyword(1, "new");
    db.RemoveKeyword(0, "old");
    DbRecord r;
    db.GetRecord(2, r);
    r.m_Title = "renamed";
    r.m_OpenCount = 9;
    db.SetRecord(2, r);
    db.DeleteRecord(0);
  }

  // A flush of the changes without faults: the steps it takes and the set it leaves.
  void RunWithoutFaults(int& steps, Files& fresh) {
    CPictureDb db;
    db.SetFolder(folder_.path());
    ASSERT_TRUE(db.Connect());
    Mutate(db);
    HookScope hook(0, false);
    ASSERT_TRUE(db.Flush());
    steps = g_steps;
    fresh = SetFiles(Snapshot());
    PictureDbTestAccess::Disconnect(db);
  }

  void RestoreOld() {
    for (const std::string& name : folder_.Names()) ::unlink((folder_ / name).c_str());
    for (const auto& [name, bytes] : old_) folder_.Write(name, bytes);
  }

  Files old_;
};

// Files the reconnect check compares: the set, without the data file (not
// changed here) and without the side effects of the closing destructor.
Files SetFiles(const Files& all) {
  Files out;
  for (const auto& f : all) {
    if (f.first == kIndexFileName || f.first == kKeywordFileName ||
        f.first == kFileNameFileName || f.first == kTitleFileName ||
        f.first == kColourFileName || f.first == kDataFileName) {
      out.push_back(f);
    }
  }
  return out;
}

// Reads the set as a fresh connect sees it, without saving anything.
Files SeenByConnect(const TempFolder& folder, std::vector<std::string>* names) {
  CPictureDb db;
  db.SetFolder(folder.path());
  EXPECT_TRUE(db.Connect());
  Files out;
  for (const std::string& name : folder.Names()) {
    out.emplace_back(name, folder.Read(name));
    if (names != nullptr) names->push_back(name);
  }
  PictureDbTestAccess::Disconnect(db);
  return SetFiles(out);
}

TEST_F(FileSetCommit, EveryFailedStepLeavesTheWholeOldOrTheWholeNewSet) {
  MakeOldSet();
  // A run without faults gives the new set and the number of steps.
  int steps = 0;
  Files fresh;
  ASSERT_NO_FATAL_FAILURE(RunWithoutFaults(steps, fresh));
  ASSERT_GE(steps, 5 * 4);  // create, write, sync, close, rename per file at least
  ASSERT_NE(fresh, SetFiles(old_));

  for (int k = 1; k <= steps; ++k) {
    SCOPED_TRACE(k);
    RestoreOld();
    bool flushed = false;
    {
      CPictureDb db;
      db.SetFolder(folder_.path());
      ASSERT_TRUE(db.Connect());
      Mutate(db);
      HookScope hook(k, false);
      flushed = db.Flush();
      PictureDbTestAccess::Disconnect(db);
    }
    std::vector<std::string> names;
    const Files seen = SeenByConnect(folder_, &names);
    EXPECT_TRUE(seen == SetFiles(old_) || seen == fresh);
    if (flushed) {
      EXPECT_EQ(seen, fresh);
    }
    for (const std::string& n : names) {
      EXPECT_NE(n[0], '.') << "temporary left: " << n;
      EXPECT_NE(n, kCommitMarkerName);
    }
  }
}

TEST_F(FileSetCommit, ACrashAtAnyStepIsFinishedOrRolledBackAtTheNextConnect) {
  MakeOldSet();
  int steps = 0;
  Files fresh;
  ASSERT_NO_FATAL_FAILURE(RunWithoutFaults(steps, fresh));

  bool saw_old = false;
  bool saw_new = false;
  for (int k = 1; k <= steps; ++k) {
    SCOPED_TRACE(k);
    RestoreOld();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CPictureDb db;
      db.SetFolder(folder_.path());
      if (!db.Connect()) _exit(2);
      Mutate(db);
      HookScope hook(k, true);
      db.Flush();
      _exit(3);  // the crash did not happen
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not stop at step " << k;
    // The crash leaves temporaries and perhaps the marker behind.
    std::vector<std::string> names;
    const Files seen = SeenByConnect(folder_, &names);
    const bool is_old = seen == SetFiles(old_);
    const bool is_new = seen == fresh;
    EXPECT_TRUE(is_old || is_new);
    saw_old = saw_old || is_old;
    saw_new = saw_new || is_new;
    for (const std::string& n : names) {
      EXPECT_NE(n[0], '.') << "temporary left: " << n;
      EXPECT_NE(n, kCommitMarkerName);
    }
  }
  // Crashes before the marker roll back; crashes after it are finished.
  EXPECT_TRUE(saw_old);
  EXPECT_TRUE(saw_new);
}

class FileSetRecovery : public ::testing::Test {
 protected:
  struct Case {
    const char* name;
    Files before;
    Files after;
    RecoverResult result;
  };
  // Each case in an emptied folder: the files before, the result, the files after.
  void RunCases(const std::vector<Case>& cases);

  TempFolder folder_;
};

TEST_F(FileSetRecovery, FinishesACommittedSetAndRemovesUncommittedTemporaries) {
  const std::string marker = std::string("MORVU_SAVESET_001\n") +
                             ".morvu_idx.dat.aaaaaa\tmorvu_idx.dat\n" +
                             ".morvu_kwd.dat.bbbbbb\tmorvu_kwd.dat\n";
  const std::vector<Case> cases = {
      {"nothing half done", {{"morvu_idx.dat", "old"}}, {{"morvu_idx.dat", "old"}},
       RecoverResult::kNothing},
      {"committed, nothing renamed yet",
       {{".morvu_idx.dat.aaaaaa", "new i"}, {".morvu_kwd.dat.bbbbbb", "new k"},
        {"morvu_idx.dat", "old i"}, {"morvu_kwd.dat", "old k"}, {kCommitMarkerName, marker}},
       {{"morvu_idx.dat", "new i"}, {"morvu_kwd.dat", "new k"}},
       RecoverResult::kFinished},
      {"committed, one renamed",
       {{".morvu_kwd.dat.bbbbbb", "new k"}, {"morvu_idx.dat", "new i"},
        {"morvu_kwd.dat", "old k"}, {kCommitMarkerName, marker}},
       {{"morvu_idx.dat", "new i"}, {"morvu_kwd.dat", "new k"}},
       RecoverResult::kFinished},
      {"not committed",
       {{".morvu_idx.dat.aaaaaa", "new i"}, {".morvu_save.commit.cccccc", "half"},
        {"morvu_idx.dat", "old i"}},
       {{"morvu_idx.dat", "old i"}},
       RecoverResult::kRolledBack},
      {"other files are left alone",
       {{".morvu_idx.dat.damaged.abcdef", "x"}, {"morvu_idx.dat.abcdef", "y"},
        {".morvu_idx.dat.abc", "z"}, {"morvu_idx.dat", "old"}},
       {{".morvu_idx.dat.abc", "z"}, {".morvu_idx.dat.damaged.abcdef", "x"},
        {"morvu_idx.dat", "old"}, {"morvu_idx.dat.abcdef", "y"}},
       RecoverResult::kNothing},
  };
  RunCases(cases);
}

// A marker is obeyed only when each line renames a save's own temporary onto
// its own member; any other marker is set aside with the members' temporaries
// and nothing is renamed.
TEST_F(FileSetRecovery, AForeignOrEmptyMarkerIsSetAsideAndRenamesNothing) {
  const std::string rejected_marker = RejectedMarkerName();
  const auto with_marker = [](const std::string& lines) {
    return std::string("MORVU_SAVESET_001\n") + lines;
  };
  struct MarkerCase {
    const char* name;
    std::string marker;
  };
  const std::vector<MarkerCase> markers = {
      {"empty", ""},
      {"garbage", "garbage\n"},
      {"magic only", with_marker("")},
      {"another program's file as the temporary", with_marker("morvu_en.dll\tmorvu_idx.dat\n")},
      {"a file outside the folder", with_marker("../x/.morvu_idx.dat.aaaaaa\tmorvu_idx.dat\n")},
      {"one member's temporary onto another", with_marker(".morvu_kwd.dat.bbbbbb\tmorvu_idx.dat\n")},
      {"a target that is no member", with_marker(".morvu_en.dll.aaaaaa\tmorvu_en.dll\n")},
      {"a temporary of another shape", with_marker(".morvu_idx.dat.aa-aaa\tmorvu_idx.dat\n")},
      {"one good line, one bad", with_marker(".morvu_idx.dat.aaaaaa\tmorvu_idx.dat\n"
                                             "morvu_en.dll\tmorvu_kwd.dat\n")},
  };
  std::vector<Case> cases;
  for (const MarkerCase& m : markers) {
    cases.push_back({m.name,
                     {{".morvu_idx.dat.aaaaaa", "new i"}, {".morvu_kwd.dat.bbbbbb", "new k"},
                      {".morvu_en.dll.aaaaaa", "dll temp"}, {"morvu_en.dll", "module"},
                      {"morvu_idx.dat", "old i"}, {"morvu_kwd.dat", "old k"},
                      {kCommitMarkerName, m.marker}},
                     {{".morvu_en.dll.aaaaaa", "dll temp"}, {".morvu_idx.dat.aaaaaa.rejected", "new i"},
                      {".morvu_kwd.dat.bbbbbb.rejected", "new k"}, {"morvu_en.dll", "module"},
                      {"morvu_idx.dat", "old i"}, {"morvu_kwd.dat", "old k"},
                      {rejected_marker, m.marker}},
                     RecoverResult::kRejected});
  }
  RunCases(cases);
}

// A finished file joins the set under a name the recovery obeys, whatever the
// caller called it, and gets its own name back when the set is abandoned.
TEST_F(FileSetRecovery, AFinishedFileTakesATemporaryNameTheRecoveryObeys) {
  folder_.Write(kDataFileName, "old data");
  folder_.Write("morvu_dat.dat.tmp", "new data");
  {
    SaveSet abandoned(folder_.path());
    ASSERT_TRUE(abandoned.AddFinishedFile("morvu_dat.dat.tmp", kDataFileName));
    EXPECT_FALSE(abandoned.AddFile("morvu_en.dll", "not a member"));
  }
  EXPECT_EQ(folder_.Read("morvu_dat.dat.tmp"), "new data");
  EXPECT_EQ(folder_.Read(kDataFileName), "old data");

  SaveSet set(folder_.path());
  ASSERT_TRUE(set.AddFinishedFile("morvu_dat.dat.tmp", kDataFileName));
  // The rename onto the data file fails after the marker: the next start finishes it.
  platform::SetFsFaultHook([](platform::FsStep step, const std::string& path) {
    return step == platform::FsStep::kRename && path.find("morvu_dat.dat") != std::string::npos;
  });
  EXPECT_EQ(set.Commit(), CommitResult::kPending);
  platform::SetFsFaultHook(nullptr);
  EXPECT_EQ(RecoverFileSet(folder_.path()), RecoverResult::kFinished);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{kDataFileName});
  EXPECT_EQ(folder_.Read(kDataFileName), "new data");
}

void FileSetRecovery::RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& n : folder_.Names()) ::unlink((folder_ / n).c_str());
    for (const auto& [name, bytes] : c.before) folder_.Write(name, bytes);
    EXPECT_EQ(RecoverFileSet(folder_.path()), c.result);
    Files after;
    for (const std::string& n : folder_.Names()) after.emplace_back(n, folder_.Read(n));
    Files expected = c.after;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
  }
}

TEST_F(FileSetCommit, AConnectSetsAForeignMarkerAsideSaysWhichAndOpensTheOldSet) {
  MakeOldSet();
  folder_.Write(kCommitMarkerName, "MORVU_SAVESET_001\nmorvu_en.dll\tmorvu_idx.dat\n");
  folder_.Write("morvu_en.dll", "module");
  folder_.Write(".morvu_kwd.dat.Ab12Cd", "half a keyword file");
  CPictureDb db;
  db.SetFolder(folder_.path());
  dialogs_.messages.clear();
  ASSERT_TRUE(db.CreateFiles());
  ASSERT_TRUE(db.Connect());
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_NE(dialogs_.messages[0].text.find(folder_ / kCommitMarkerName), std::string::npos);
  EXPECT_NE(dialogs_.messages[0].text.find(folder_ / RejectedMarkerName()), std::string::npos);
  EXPECT_EQ(db.GetRecordCount(), 3);
  std::string kw;
  EXPECT_TRUE(db.GetKeywordsText(0, kw));
  EXPECT_EQ(kw, "old");
  EXPECT_EQ(folder_.Read("morvu_en.dll"), "module");
  EXPECT_FALSE(folder_.Exists(kCommitMarkerName));
  EXPECT_EQ(folder_.Read(".morvu_kwd.dat.Ab12Cd.rejected"), "half a keyword file");
  for (const auto& [name, bytes] : old_) EXPECT_EQ(folder_.Read(name), bytes) << name;
}

TEST_F(FileSetCommit, AConnectThatCannotFinishASetRefusesToOpen) {
  MakeOldSet();
  folder_.Write(".morvu_idx.dat.aaaaaa", "new index");
  folder_.Write(kCommitMarkerName, "MORVU_SAVESET_001\n.morvu_idx.dat.aaaaaa\tmorvu_idx.dat\n");
  CPictureDb db;
  db.SetFolder(folder_.path());
  dialogs_.messages.clear();
  platform::SetFsFaultHook(
      [](platform::FsStep step, const std::string&) { return step == platform::FsStep::kRename; });
  EXPECT_FALSE(db.Connect());
  platform::SetFsFaultHook(nullptr);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text.rfind("Connect Error1", 0), 0u);
  EXPECT_FALSE(db.Close());
  EXPECT_TRUE(folder_.Exists(kCommitMarkerName));
  EXPECT_EQ(folder_.Read(".morvu_idx.dat.aaaaaa"), "new index");
}

TEST_F(FileSetCommit, ANewDataFileJoinsTheCommitAndIsReopened) {
  OpenEmpty();
  Add("/p/a.jpg", 1, 40);
  // A new data file holding the one block at 256, as compaction would write it.
  std::string data = folder_.Read(kDataFileName);
  std::vector<DbRecord> records = db_.Records();
  records[0].m_Title = "compacted";
  const std::string block = data.substr(records[0].m_DataPos, 304 + 40);
  std::string fresh = data.substr(0, 256) + block;
  fresh.resize((fresh.size() + 15) / 16 * 16, '\0');
  records[0].m_DataPos = 256;
  folder_.Write("morvu_dat.dat.tmp", fresh);
  ASSERT_TRUE(db_.CommitFileSet(records, "morvu_dat.dat.tmp"));
  EXPECT_FALSE(folder_.Exists("morvu_dat.dat.tmp"));
  EXPECT_EQ(folder_.Read(kDataFileName), fresh);
  EXPECT_EQ(folder_.Read(kTitleFileName), "MORVU_TTL_001\n1\n0 compacted\n");
  EXPECT_TRUE(db_.IsConnected());

  // A set whose file cannot be written leaves the old data file open and in place.
  folder_.Write("morvu_dat.dat.tmp", "other");
  platform::SetFsFaultHook([](platform::FsStep step, const std::string& path) {
    return step == platform::FsStep::kWrite && path.find("morvu_fnm") != std::string::npos;
  });
  EXPECT_FALSE(db_.CommitFileSet(records, "morvu_dat.dat.tmp"));
  platform::SetFsFaultHook(nullptr);
  EXPECT_EQ(folder_.Read(kDataFileName), fresh);
  EXPECT_EQ(folder_.Read("morvu_dat.dat.tmp"), "other");
  std::vector<std::uint8_t> payload(40);
  PictureDbTestAccess::SetRecords(db_, records);
  ASSERT_TRUE(db_.GetDataWO(0, payload.data(), payload.size()));
  EXPECT_EQ(payload, Payload(40, static_cast<std::uint8_t>(std::string("/p/a.jpg").size())));
}

}  // namespace
}  // namespace catalog
