// The view's import commands over a real catalogue and real folders: drops of
// many files, folders that vanish and files that cannot be read, an abort in
// the middle (each must leave a catalogue that reads back whole), no import
// inside another, the hand-off lists (a damaged one is left alone), timer 124,
// the folder import's settings and thumbnail reloading.
#include "view/import_commands.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/long_operation.h"
#include "catalog/picture_db.h"
#include "imaging/kit_image.h"
#include "platform/absolute_path.h"
#include "platform/dialogs.h"
#include "shell/handoff_list.h"
#include "platform/scoped_tz.h"
#include "platform/temp_folder.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_settings.h"
#include "view/view_state.h"

namespace view {
namespace {

using namespace catalog;

using Bytes = std::vector<std::uint8_t>;

constexpr std::int64_t kDay = 1623751200;  // 2021-06-15 10:00 UTC

// The seed shifts red and blue, so files with different seeds hold different pixels. The casts
// wrap past 255: a blue of 300 for seed 100 becomes 44.
Bytes SmallJpeg(int seed) {
  KitImage img;
  EXPECT_TRUE(img.Create(24, 16, 24));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      img.SetPixelColor(
          x, y,
          KitRgb(static_cast<std::uint8_t>(x * 10 + seed), static_cast<std::uint8_t>(y * 15),
                 static_cast<std::uint8_t>(seed * 3)));
  Bytes out;
  EXPECT_TRUE(img.Encode(out, codecs::kTypeJpeg));
  return out;
}

void WriteBytes(const std::string& path, const Bytes& bytes, std::int64_t mtime = kDay) {
  {
    // The inner scope closes the stream before the time is set; a later flush would write to the
    // file and replace the chosen modification time with the current one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // UTIME_OMIT leaves the access time alone, so just the modification time is fixed.
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(mtime), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // lstat looks at the name itself and not at what a link points to, so a dangling link counts as
  // existing.
  return ::lstat(path.c_str(), &st) == 0;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process works in `folder` for the scope, as a program started there.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) {
    // With a null buffer getcwd allocates the result itself, which is why it is freed below;
    // freeing null after a failure does nothing.
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd != nullptr) old_ = cwd;
    std::free(cwd);
    EXPECT_EQ(::chdir(folder.c_str()), 0) << folder;
  }
  ~InFolder() {
    if (!old_.empty()) EXPECT_EQ(::chdir(old_.c_str()), 0);
  }
  // A copy would change the folder back a second time when it is destroyed, perhaps in the middle
  // of another scope.
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::string old_;
};

// A status line and message pump that tests can script: a hook on each status
// text and on each pump (whose answer asks the run to stop).
class ScriptSink : public platform::ProgressSink {
 public:
  void Status(const std::string& text) override {
    // The text is stored before the hook runs, so a hook can already see it in the list.
    statuses.push_back(text);
    if (on_status) on_status(text);
  }
  bool ShouldStop() override {
    ++pumps;
    // Without a hook the answer is to go on. A hook is called from inside the running import, so
    // it can look at a half-filled catalogue or try to start something else.
    return on_pump ? on_pump() : false;
  }
  std::vector<std::string> statuses;
  int pumps = 0;
  std::function<void(const std::string&)> on_status;
  std::function<bool()> on_pump;
};

// RecordTimeWrite is a plain function with no object to keep its calls in, so they go to this
// global, which SetUp empties for each test.
std::vector<std::pair<std::string, std::int64_t>> g_time_writes;
bool RecordTimeWrite(const std::string& path, std::int64_t time) {
  g_time_writes.emplace_back(path, time);
  // Reports success without touching the file, so a test sees the requested time and the file
  // keeps its own.
  return true;
}

// The window as the import commands see it, recording what they ask of it.
class FakeHost : public ImportCommandsHost {
 public:
  explicit FakeHost(ImportDialogRunner& runner) : runner_(&runner) {}
  ImportDialogRunner& Runner() override { return *runner_; }
  shell::CHandoffList* TulexList() override { return tulex; }
  shell::CHandoffList* MorvuList() override { return morvu; }
  FileTimeWriter TimeWriter() override { return writer; }
  void ImportEnded(const ImportResult& r) override { results.push_back(r); }
  void RefreshAfterImport() override { ++refreshes; }
  void RedrawNow() override { ++redraws; }
  bool SaveSettings() override {
    ++saves;
    return true;
  }
  void ResortCurrentView() override { ++resorts; }
  void MarkSearchRebuild() override { ++search_rebuilds; }
  // Merely counts the request. A test has to call RunPendingHandoffCheck itself, where a real
  // window would do so later.
  void DeferHandoffCheck() override { ++deferred; }

  void SetRunner(ImportDialogRunner& r) { runner_ = &r; }

  // Null means that the host offers no such list; a test that needs one points this at a list of
  // its own.
  shell::CHandoffList* tulex = nullptr;
  shell::CHandoffList* morvu = nullptr;
  FileTimeWriter writer = nullptr;
  std::vector<ImportResult> results;
  int refreshes = 0, redraws = 0, saves = 0, resorts = 0, search_rebuilds = 0, deferred = 0;

 private:
  ImportDialogRunner* runner_;
};

class ImportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    utc_.emplace("UTC");
    res::LoadMessageStrings();
    // The folder has to be set before the files are made in it, and the files have to exist before
    // Connect.
    db_.SetFolder(catalogue_.path());
    ASSERT_TRUE(db_.CreateFiles());
    ASSERT_TRUE(db_.Connect());
    state_.settings.m_EDIT_OTHER_FILE_EXTENSIONS = "";
    ValidateSettings(state_.settings);
    // A place far from any test picture, whose days lie near 18793, so a camera that moved is
    // easily told from one that stayed.
    state_.m_Camera.m_CenterX = 50.0;
    state_.m_Camera.m_CenterY = 0.25;
    state_.m_Camera.m_Zoom = 0.5;
    g_time_writes.clear();
  }
  void TearDown() override { utc_.reset(); }

  std::string Pic(const std::string& name) const { return pictures_ / name; }

  // Folder `sub` (made when missing) with `count` pictures "p<i>.jpg".
  std::vector<std::string> MakePictures(const std::string& sub, int count, int first_seed = 0) {
    const std::string folder = Pic(sub);
    ::mkdir(folder.c_str(), 0755);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      // Counting from 1000 keeps the names equally long, so sorting by path gives the order in
      // which they were made.
      const std::string path = folder + "/p" + std::to_string(1000 + i) + ".jpg";
      // The times lie a minute apart, so later pictures in the list are also later in time.
      WriteBytes(path, SmallJpeg(first_seed + i), kDay + i * 60);
      paths.push_back(path);
    }
    return paths;
  }

  std::set<std::string> CataloguePaths() {
    std::set<std::string> out;
    for (const DbRecord& r : db_.Records()) out.insert(r.m_Path);
    return out;
  }

  // Closes the catalogue, reads its files back in a fresh object and checks
  // that they hold exactly `expected`, each path once, each thumbnail whole;
  // then connects again.
  void ExpectConsistent(const std::set<std::string>& expected) {
    // Closed first, so that the second object reads what is in the files and not what this one
    // holds in memory.
    ASSERT_TRUE(db_.Close());
    {
      CPictureDb again;
      again.SetFolder(catalogue_.path());
      ASSERT_TRUE(again.Connect());
      // A multiset keeps repeated paths, which a set would hide; comparing the two sizes below
      // reveals a path stored twice.
      std::multiset<std::string> paths;
      for (int i = 0; i < again.GetRecordCount(); ++i) {
        DbRecord r;
        ASSERT_TRUE(again.GetRecord(i, r));
        paths.insert(r.m_Path);
        const int length = again.GetDataLength(i);
        ASSERT_GT(length, 0) << r.m_Path;
        Bytes payload(static_cast<std::size_t>(length));
        ASSERT_TRUE(again.GetDataWO(i, payload.data(), payload.size())) << r.m_Path;
        KitImage thumb;
        ASSERT_TRUE(thumb.Decode(payload, codecs::kTypeJpeg)) << r.m_Path;
        // Thumbnails are always expected at 128 x 128, although the test pictures measure just 24
        // x 16.
        EXPECT_EQ(thumb.GetWidth(), 128);
        EXPECT_EQ(thumb.GetHeight(), 128);
      }
      EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), paths.size())
          << "a path is catalogued twice";
      EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), expected);
      again.Close();
    }
    ASSERT_TRUE(db_.Connect());
  }

  std::optional<ScopedTz> utc_;
  // Declared before db_, so that it is destroyed after it and the catalogue's folder outlasts the
  // object working in it.
  TempFolder catalogue_;
  TempFolder pictures_;
  platform::ScriptedResponder dialogs_;
  CPictureDb db_;
  ViewState state_;
  ScriptSink sink_;
  SinkImportRunner runner_{&sink_};
  FakeHost host_{runner_};
  // Last, because it is built from the state, the catalogue and the host, and the host in turn
  // from the runner and its sink.
  CImportCommands entry_{state_, db_, host_};
};

// ---- drops, vanishing folders, unreadable files, abort ----------------------------

TEST_F(ImportCommandsTest, DropOfAThousandFilesCataloguesEachReadableOneOnce) {
  std::vector<std::string> dropped = MakePictures("many", 960);
  std::set<std::string> expected(dropped.begin(), dropped.end());
  // Damaged pictures, paths that do not exist, and one file named twice.
  for (int i = 0; i < 20; ++i) {
    const std::string path = Pic("many/bad" + std::to_string(i) + ".jpg");
    // The round brackets choose the constructor taking a count and a value: 200 + i bytes that all
    // equal i, which no decoder takes for a JPEG.
    WriteBytes(path, Bytes(200 + i, static_cast<std::uint8_t>(i)));
    dropped.push_back(path);
  }
  for (int i = 0; i < 19; ++i) dropped.push_back(Pic("gone" + std::to_string(i) + ".jpg"));
  dropped.push_back(dropped.front());
  // 960 good files, 20 damaged ones, 19 missing paths and one repeated path.
  ASSERT_EQ(dropped.size(), 1000u);
  // Record numbers may change in an import, so a selection made before it must be gone afterwards.
  state_.m_Selection = {0};

  ASSERT_TRUE(entry_.OnDropFiles(dropped));
  ASSERT_EQ(host_.results.size(), 1u);
  EXPECT_EQ(host_.results[0].m_Stored, 960);
  // The damaged files alone count as failures; neither the missing paths nor the repeated one
  // appear in this number.
  EXPECT_EQ(host_.results[0].m_Failed, 20);
  EXPECT_TRUE(state_.m_Selection.empty());
  EXPECT_GT(state_.m_Camera.m_CenterX, 0.0);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_Zoom, 0.5);
  ExpectConsistent(expected);

  // The same drop again adds nothing, but the camera still goes to the last
  // picture met, since dropped files count for it even when unchanged.
  state_.m_Camera.m_CenterX = 1.0;
  ASSERT_TRUE(entry_.OnDropFiles(dropped));
  // The damaged files are tried again, and fail again.
  EXPECT_EQ(host_.results.back().m_Stored, 0);
  // 960 and not 961: the file named twice is met once.
  EXPECT_EQ(host_.results.back().m_Unchanged, 960);
  // A failed file gets no record, so on the next run it counts as new again.
  EXPECT_EQ(host_.results.back().m_New, 20);
  EXPECT_GT(state_.m_Camera.m_CenterX, 1.0);
  EXPECT_EQ(CataloguePaths(), expected);
}

TEST_F(ImportCommandsTest, FolderVanishingDuringTheImportCostsOnlyItsOwnFiles) {
  const std::vector<std::string> kept = MakePictures("kept", 6);
  const std::vector<std::string> vanishing = MakePictures("vanishing", 6, 50);
  // Once the look-up starts, the second folder and its files are gone.
  sink_.on_status = [&](const std::string& text) {
    // The hook sees every status text but acts on this one alone. The files have been collected by
    // then, so their loss shows up as six failures and not as an empty folder.
    if (text != res::Msg(62091)) return;
    for (const std::string& p : vanishing) ::unlink(p.c_str());
    ::rmdir(Pic("vanishing").c_str());
  };
  // One folder is given without its closing separator and one with it; both forms must work.
  ASSERT_TRUE(entry_.OnDropFiles({Pic("kept"), Pic("vanishing/")}));
  ASSERT_FALSE(FileExists(Pic("vanishing")));
  EXPECT_EQ(host_.results.back().m_Failed, 6);
  ExpectConsistent(std::set<std::string>(kept.begin(), kept.end()));

  // Imported again, the vanished folder is simply not there.
  sink_.on_status = nullptr;
  // The missing folder does not make the call fail, and the six known files are not stored again.
  ASSERT_TRUE(entry_.OnDropFiles({Pic("kept"), Pic("vanishing/")}));
  EXPECT_EQ(host_.results.back().m_Stored, 0);
  ExpectConsistent(std::set<std::string>(kept.begin(), kept.end()));
}

TEST_F(ImportCommandsTest, UnreadableFilesAreSkippedAndTheOthersStored) {
  const std::vector<std::string> good = MakePictures("mixed", 3);
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    bool counts_as_failed;  // collected, then not loadable (else never collected)
    bool needs_non_root;
  };
  // The pipe and the dangling link must be rejected before loading: opening a pipe that has no
  // writer would block the import for good. The other three are collected, fail to load and are
  // counted.
  const std::vector<Case> cases = {
      {"truncated.jpg",
       [](const std::string& p) {
         Bytes b = SmallJpeg(9);
         // A quarter of the file keeps the JPEG signature but loses most of the data, so the name
         // and the first bytes still look right.
         b.resize(b.size() / 4);
         WriteBytes(p, b);
       },
       true, false},
      {"text.png", [](const std::string& p) { WriteBytes(p, Bytes(64, 'x')); }, true, false},
      {"fifo.jpg", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false,
       false},
      {"dangling.jpg",
       [](const std::string& p) { ASSERT_EQ(::symlink("/nonexistent/x.jpg", p.c_str()), 0); },
       false, false},
      {"locked.jpg",
       [](const std::string& p) {
         WriteBytes(p, SmallJpeg(7));
         ::chmod(p.c_str(), 0);
       },
       true, true},
  };
  const bool root = ::geteuid() == 0;
  int expected_failures = 0;
  for (const Case& c : cases) {
    // Skipped before the file is made, since as root it would be stored and upset both counts
    // below.
    if (c.needs_non_root && root) continue;  // root reads every file
    SCOPED_TRACE(c.name);
    c.make(Pic(std::string("mixed/") + c.name));
    if (c.counts_as_failed) ++expected_failures;
  }
  ASSERT_TRUE(entry_.OnDropFiles({Pic("mixed")}));
  EXPECT_EQ(host_.results.back().m_Stored, 3);
  EXPECT_EQ(host_.results.back().m_Failed, expected_failures);
  ExpectConsistent(std::set<std::string>(good.begin(), good.end()));
}

TEST_F(ImportCommandsTest, AbortInTheMiddleKeepsWhatWasStoredAndTheNextRunAddsTheRest) {
  const std::vector<std::string> all = MakePictures("abort", 20);
  // The answer is asked for between steps, so the run may store a few more than five before it
  // stops; the checks below therefore allow a range.
  sink_.on_pump = [&] { return db_.GetRecordCount() >= 5; };
  ASSERT_TRUE(entry_.ImportPaths({Pic("abort")}, false));
  // A copy and not a reference, because the next import appends to results and may move its
  // elements.
  const ImportResult aborted = host_.results.back();
  EXPECT_TRUE(aborted.m_Aborted);
  EXPECT_GE(aborted.m_Stored, 5);
  EXPECT_LT(aborted.m_Stored, 20);
  std::set<std::string> stored = CataloguePaths();
  // Every picture counted as stored has its record, so the interrupted run left none half entered.
  EXPECT_EQ(static_cast<int>(stored.size()), aborted.m_Stored);
  ExpectConsistent(stored);

  sink_.on_pump = nullptr;
  ASSERT_TRUE(entry_.ImportPaths({Pic("abort")}, false));
  // If the first run stored 7, the second must store 13, with nothing done twice.
  EXPECT_EQ(host_.results.back().m_Stored, 20 - aborted.m_Stored);
  ExpectConsistent(std::set<std::string>(all.begin(), all.end()));
}

TEST_F(ImportCommandsTest, AbortRunningImportStopsTheRunUnderWay) {
  MakePictures("closing", 10);
  // With no import running there is nothing to stop, and the call says so.
  EXPECT_FALSE(AbortRunningImport());
  EXPECT_FALSE(ImportRunning());
  bool was_running = false;
  sink_.on_pump = [&] {
    if (db_.GetRecordCount() >= 2 && !was_running) {
      was_running = ImportRunning();
      EXPECT_TRUE(AbortRunningImport());  // what closing the window does
    }
    // The hook itself never asks for a stop, so an aborted result can come only from
    // AbortRunningImport.
    return false;
  };
  ASSERT_TRUE(entry_.ImportPaths({Pic("closing")}, false));
  EXPECT_TRUE(was_running);
  EXPECT_TRUE(host_.results.back().m_Aborted);
  EXPECT_LT(db_.GetRecordCount(), 10);
  EXPECT_FALSE(ImportRunning());
}

// ---- one import at a time ---------------------------------------------------------------

TEST_F(ImportCommandsTest, NothingStartsInsideARunningImport) {
  MakePictures("outer", 4);
  const std::vector<std::string> inner = MakePictures("inner", 3, 40);
  shell::CHandoffList morvu(catalogue_.path(), "morvu");
  morvu.Add(Pic("inner"));
  ASSERT_TRUE(morvu.Write());
  host_.morvu = &morvu;
  // Cooperation is switched on, so the timer attempt is turned down because of the running import
  // and not because of the setting.
  state_.settings.m_CHECK_SUPPORT_TULEX = 1;

  struct Attempt {
    const char* what;
    std::function<bool()> run;
  };
  // Each way of starting an import, to be called from inside another one. They capture by
  // reference and run while this test's locals are alive.
  const std::vector<Attempt> attempts = {
      {"paths", [&] { return entry_.ImportPaths(inner, false); }},
      {"drop", [&] { return entry_.OnDropFiles(inner); }},
      {"command line", [&] { return entry_.ImportCommandLine(inner); }},
      {"folder import", [&] { return entry_.OnImport(true); }},
      {"hand-off list", [&] { return entry_.ImportHandoffList(&morvu); }},
      {"reload", [&] { return entry_.ReloadThumbnails(); }},
      {"sub-folders", [&] { return entry_.OnImportSubfolders(Pic("inner/")); }},
      {"timer 124", [&] { return entry_.OnTimer124({true}); }},
  };
  bool tried = false;
  sink_.on_pump = [&] {
    if (tried || db_.GetRecordCount() < 1) return false;
    // Set before the attempts, so that a pump reached from within one of them cannot start the
    // whole round again.
    tried = true;
    for (const Attempt& a : attempts) {
      SCOPED_TRACE(a.what);
      EXPECT_FALSE(a.run());
    }
    entry_.CheckHandoffLists();
    // CheckHandoffLists returns nothing, so its refusal is seen from the pending flag it leaves.
    EXPECT_TRUE(entry_.HandoffCheckPending());
    return false;
  };
  ASSERT_TRUE(entry_.ImportPaths({Pic("outer")}, false));
  ASSERT_TRUE(tried);
  // One result, from the outer import: the refused attempts did not report an end of their own.
  EXPECT_EQ(host_.results.size(), 1u);
  EXPECT_EQ(db_.GetRecordCount(), 4);
  // The held-back list waited on disk and is asked for once the import is over.
  EXPECT_TRUE(morvu.Exists());
  EXPECT_EQ(host_.deferred, 1);
  entry_.RunPendingHandoffCheck();
  EXPECT_FALSE(morvu.Exists());
  EXPECT_FALSE(entry_.HandoffCheckPending());
  // The four outer pictures and the three from the list that had to wait.
  EXPECT_EQ(db_.GetRecordCount(), 7);
}

TEST_F(ImportCommandsTest, AnotherLongOperationKeepsEveryImportOut) {
  const std::vector<std::string> paths = MakePictures("held", 2);
  shell::CHandoffList tulex(catalogue_.path(), "tulex");
  tulex.Add(paths[0]);
  ASSERT_TRUE(tulex.Write());
  host_.tulex = &tulex;
  {
    // Holds the one slot for long operations until the block ends. Anything may hold it, not just
    // an import, and a second holder is turned away without waiting.
    LongOperation compaction;
    ASSERT_TRUE(compaction.Acquired());
    LongOperation second;
    EXPECT_FALSE(second.Acquired());
    EXPECT_FALSE(entry_.ImportPaths(paths, false));
    EXPECT_FALSE(entry_.OnImport(false));
    entry_.CheckHandoffLists();
    EXPECT_TRUE(tulex.Exists());
  }
  // The refused second object must not have kept or released the slot on its own account; leaving
  // the block frees it.
  EXPECT_FALSE(LongOperation::Running());
  EXPECT_EQ(db_.GetRecordCount(), 0);
  EXPECT_TRUE(host_.results.empty());
  // The check that was refused above was remembered, so it can be made up for without a new
  // request.
  entry_.RunPendingHandoffCheck();
  EXPECT_FALSE(tulex.Exists());
  EXPECT_EQ(db_.GetRecordCount(), 1);
}

// ---- hand-off lists --------------------------------------------------------------------

TEST_F(ImportCommandsTest, HandoffListIsDeletedBeforeItsPathsAreImported) {
  const std::vector<std::string> paths = MakePictures("list", 3);
  shell::CHandoffList list(catalogue_.path(), "tulex");
  for (const std::string& p : paths) list.Add(p);
  ASSERT_TRUE(list.Write());
  // Starts as true, so the test also fails if the hook is never called.
  bool file_during_import = true;
  sink_.on_pump = [&] {
    file_during_import = FileExists(list.FullPath());
    return false;
  };
  ASSERT_TRUE(entry_.ImportHandoffList(&list));
  EXPECT_FALSE(file_during_import);
  EXPECT_FALSE(list.Exists());
  // The paths are dropped from memory as well, otherwise adding to the list again below would hand
  // them over twice.
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(db_.GetRecordCount(), 3);

  // Handed over again (already catalogued), the camera still goes to them.
  for (const std::string& p : paths) list.Add(p);
  ASSERT_TRUE(list.Write());
  state_.m_Camera.m_CenterX = 1.0;
  ASSERT_TRUE(entry_.ImportHandoffList(&list));
  EXPECT_GT(state_.m_Camera.m_CenterX, 1.0);
  EXPECT_EQ(db_.GetRecordCount(), 3);
}

TEST_F(ImportCommandsTest, DamagedOrMissingHandoffListIsLeftAlone) {
  MakePictures("damaged", 1);
  struct Case {
    const char* what;
    std::string bytes;  // empty with exists false: no file at all
    bool exists;
    bool read_ok;
  };
  const std::string path = Pic("damaged/p1000.jpg");
  // The first line must match the magic exactly; one trailing blank is enough to reject the file.
  // The binary case gives its length of 8 because the text starts with a zero byte, where a plain
  // C string would end.
  const std::vector<Case> cases = {
      {"no file", "", false, false},
      {"empty file", "", true, false},
      {"other magic", "MORVUEXPORT_002\n" + path + "\n", true, false},
      {"magic with a trailing blank", "MORVUEXPORT_001 \n" + path + "\n", true, false},
      {"binary", std::string("\x00\xff\x10MORVU", 8), true, false},
      {"magic only", "MORVUEXPORT_001\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::CHandoffList list(catalogue_.path(), "morvu");
    ::unlink(list.FullPath().c_str());
    if (c.exists) {
      std::ofstream out(list.FullPath(), std::ios::binary);
      out << c.bytes;
    }
    EXPECT_EQ(entry_.ImportHandoffList(&list), c.read_ok);
    if (c.read_ok) {
      // A list with the magic and no paths is valid, so it is used up and deleted, but it starts
      // no import: the results stay empty.
      EXPECT_FALSE(FileExists(list.FullPath()));
    } else {
      EXPECT_EQ(FileExists(list.FullPath()), c.exists);
      if (c.exists) {
        // A file that was not understood keeps its contents byte for byte, so whatever wrote it
        // loses nothing.
        EXPECT_EQ(ReadAll(list.FullPath()), c.bytes);
      }
    }
    EXPECT_EQ(db_.GetRecordCount(), 0);
    EXPECT_TRUE(host_.results.empty());
  }
  // A host without a list passes null, which is answered like a list that could not be read.
  EXPECT_FALSE(entry_.ImportHandoffList(nullptr));
}

TEST_F(ImportCommandsTest, CheckReadsTulexThenMorvu) {
  const std::vector<std::string> paths = MakePictures("both", 2);
  shell::CHandoffList tulex(catalogue_.path(), "tulex");
  shell::CHandoffList morvu(catalogue_.path(), "morvu");
  tulex.Add(paths[0]);
  morvu.Add(paths[1]);
  ASSERT_TRUE(tulex.Write());
  ASSERT_TRUE(morvu.Write());
  host_.tulex = &tulex;
  host_.morvu = &morvu;
  entry_.CheckHandoffLists();
  EXPECT_FALSE(tulex.Exists());
  EXPECT_FALSE(morvu.Exists());
  ASSERT_EQ(host_.results.size(), 2u);
  // Each list is its own import; the camera ends on the second list's picture.
  DbRecord last;
  ASSERT_TRUE(db_.GetRecord(db_.FindPath(paths[1]), last));
  // The centre is the record's time in days plus its own offset. It matches the second list's
  // picture, which shows that this list was imported last.
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, last.m_Time / 86400.0 + last.m_OffsetX);
}

// ---- timer 124 -----------------------------------------------------------------------

TEST_F(ImportCommandsTest, TimerImportsTheTulexListOnlyWhenCooperationIsOn) {
  const std::vector<std::string> paths = MakePictures("timer", 1);
  shell::CHandoffList tulex(catalogue_.path(), "tulex");
  tulex.Add(paths[0]);
  ASSERT_TRUE(tulex.Write());
  host_.tulex = &tulex;
  TulexPollState state;
  state.m_SupportTulex = false;
  // Refused before the list is read, so the file is still there for the call made once cooperation
  // is on.
  EXPECT_FALSE(entry_.OnTimer124(state));
  EXPECT_TRUE(tulex.Exists());
  state.m_SupportTulex = true;
  EXPECT_TRUE(entry_.OnTimer124(state));
  EXPECT_FALSE(tulex.Exists());
  EXPECT_EQ(db_.GetRecordCount(), 1);
  EXPECT_FALSE(entry_.OnTimer124(state));  // nothing there any more
}

// ---- the folder import ------------------------------------------------------------------

// A dialog that answers as scripted: Cancel, or OK with the texts it ended with
// after running the job (or without running it).
class ScriptedRunner : public ImportDialogRunner {
 public:
  bool RunFolders(FolderImportRequest& request, ImportJob& job) override {
    // Copied before anything changes the request, so a test sees what the command filled in.
    seen = request;
    if (busy != nullptr) busy_while_open = *busy;
    if (!ok) return false;
    if (run_folders) {
      SinkImportRunner inner(sink);
      // The inner runner may rewrite the folder text, so it works on a copy; the request then ends
      // with the scripted texts, as if the user had typed them.
      FolderImportRequest copy = request;
      inner.RunFolders(copy, job);
    }
    request.m_Folders = end_folders;
    request.m_NextAutorun = end_autorun;
    return true;
  }
  void RunPaths(const std::vector<std::string>& paths, bool remake, const std::string& types,
                ImportJob& job) override {
    path_runs.push_back(paths);
    remakes.push_back(remake);
    types_text = types;
    SinkImportRunner(sink).RunPaths(paths, remake, types, job);
  }
  bool ok = true;
  bool run_folders = true;
  std::string end_folders;
  int end_autorun = 0;
  platform::ProgressSink* sink = nullptr;
  const int* busy = nullptr;  // the view's busy flag, read when the dialog opens
  // Stays -1 if the dialog never opened, which differs from both an idle 0 and a busy 1.
  int busy_while_open = -1;
  FolderImportRequest seen;
  std::vector<std::vector<std::string>> path_runs;
  std::vector<bool> remakes;
  std::string types_text;
};

TEST_F(ImportCommandsTest, FolderImportSavesItsTextsOnlyWhenTheDialogEndsWithOk) {
  MakePictures("top", 3);
  ScriptedRunner runner;
  runner.sink = &sink_;
  runner.busy = &state_.m_Busy;
  host_.SetRunner(runner);
  state_.settings.i_PlaceDir = Pic("top");
  state_.settings.m_NEXT_AUTORUN = 1;

  // Cancel still makes OnImport return true, so the outcome has to be read from the settings and
  // the number of saves.
  runner.ok = false;
  ASSERT_TRUE(entry_.OnImport(false));
  EXPECT_EQ(runner.seen.m_Folders, Pic("top"));
  EXPECT_EQ(runner.seen.m_NextAutorun, 1);
  EXPECT_FALSE(runner.seen.m_AutoStart);
  // rfind with position 0 can match just at the start, so this asks whether the text begins with
  // the heading.
  EXPECT_EQ(runner.seen.m_TypesText.rfind(res::Msg(res::msg::kReadableTypes) + ":\n", 0), 0u);
  EXPECT_NE(runner.seen.m_TypesText.find("JPG"), std::string::npos);
  EXPECT_EQ(state_.settings.i_PlaceDir, Pic("top"));
  EXPECT_EQ(state_.settings.m_NEXT_AUTORUN, 1);
  EXPECT_EQ(host_.saves, 0);
  EXPECT_EQ(runner.busy_while_open, 1);  // busy for the whole dialog
  EXPECT_EQ(state_.m_Busy, 0);
  EXPECT_EQ(db_.GetRecordCount(), 0);

  // OK after an aborted run still saves what the dialog ended with.
  runner.ok = true;
  runner.end_folders = Pic("other/");
  runner.end_autorun = 0;
  // Stops the run at the first stored picture, to show that the texts depend on how the dialog
  // ended and not on whether the run was completed.
  sink_.on_pump = [&] { return db_.GetRecordCount() >= 1; };
  ASSERT_TRUE(entry_.OnImport(true));
  EXPECT_TRUE(runner.seen.m_AutoStart);
  EXPECT_TRUE(host_.results.back().m_Aborted);
  EXPECT_EQ(state_.settings.i_PlaceDir, Pic("other/"));
  EXPECT_EQ(state_.settings.m_NEXT_AUTORUN, 0);
  EXPECT_EQ(host_.saves, 1);
  EXPECT_GT(state_.m_Camera.m_CenterX, 1000.0);  // the picture's day, not the old place
}

TEST_F(ImportCommandsTest, HeadlessFolderImportWalksTheTextAsStartDoes) {
  const std::vector<std::string> a = MakePictures("a", 2);
  const std::vector<std::string> b = MakePictures("b", 2, 20);
  // The last folder lacks its separator and there is a stray comma at the end.
  state_.settings.i_PlaceDir = Pic("a/") + "," + Pic("b") + ",";
  ASSERT_TRUE(entry_.OnImport(true));
  // The text is written back in tidy form: the missing separator is added and the empty piece
  // after the last comma is gone.
  EXPECT_EQ(state_.settings.i_PlaceDir, Pic("a/") + "," + Pic("b/"));
  std::set<std::string> expected(a.begin(), a.end());
  expected.insert(b.begin(), b.end());
  EXPECT_EQ(CataloguePaths(), expected);
}

// One file gets one record however it was named: relative to the folder the
// program started in, with "." and ".." pieces or doubled separators, through
// any way in. A link stays as named.
TEST_F(ImportCommandsTest, EveryWayInStoresAbsoluteNormalPaths) {
  ASSERT_EQ(::mkdir(Pic("pics").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(Pic("src").c_str(), 0755), 0);
  // MakePictures makes a single folder level, so "pics" has to exist before this call.
  const std::vector<std::string> dropped = MakePictures("pics/dropped", 2);
  ASSERT_EQ(::symlink(Pic("pics").c_str(), Pic("link").c_str()), 0);
  shell::CHandoffList list(catalogue_.path(), "morvu");
  host_.morvu = &list;
  struct Case {
    const char* way;
    std::function<bool()> import;
  };
  // The first case stores both pictures and the later ones name them differently, so the catalogue
  // must stay the same throughout. InFolder lives inside the lambda, which keeps relative names
  // meaningful until the import returns.
  const std::vector<Case> cases = {
      {"command line, from a sibling folder",
       [&] {
         InFolder here(Pic("src"));
         return entry_.ImportCommandLine({"../pics/dropped"});
       }},
      {"command line, from the folder above",
       [&] {
         InFolder here(Pic("pics"));
         return entry_.ImportCommandLine({"./dropped/", "dropped//p1001.jpg"});
       }},
      {"drop", [&] { return entry_.OnDropFiles({Pic("src/../pics/./dropped//p1000.jpg")}); }},
      {"hand-off list",
       [&] {
         list.Add(Pic("pics//dropped/./p1001.jpg"));
         EXPECT_TRUE(list.Write());
         entry_.CheckHandoffLists();
         // CheckHandoffLists returns nothing, so success is read from the list file having been
         // used up.
         return !list.Exists();
       }},
      {"a tool's files", [&] { return entry_.ImportPaths({Pic("pics/dropped/../dropped/p1000.jpg")}, false); }},
      {"the tree", [&] { return entry_.OnImportSubfolders(Pic("src/../pics/dropped/")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    ASSERT_TRUE(c.import());
    EXPECT_EQ(CataloguePaths(), std::set<std::string>(dropped.begin(), dropped.end()));
  }
  // Through the link it is another name, kept as given.
  ASSERT_TRUE(entry_.OnDropFiles({Pic("link/./dropped/p1000.jpg")}));
  // The "." piece is removed but the link is not followed; resolving it would have led back to a
  // picture already stored.
  EXPECT_EQ(CataloguePaths().count(Pic("link/dropped/p1000.jpg")), 1u);
  // Two pictures under their own names and one through the link. CataloguePaths is a set and would
  // hide duplicates, so the records are counted.
  EXPECT_EQ(db_.GetRecordCount(), 3);
}

TEST_F(ImportCommandsTest, AFolderThatIsNotThereIsReported) {
  const std::vector<std::string> top = MakePictures("top", 1);
  // Returns the messages shown so far and empties the record, so every check sees just what came
  // after the one before.
  const auto reported = [&] {
    std::vector<std::string> out;
    for (const platform::MessageRequest& m : dialogs_.messages) out.push_back(m.text);
    dialogs_.messages.clear();
    return out;
  };
  {
    InFolder here(pictures_.path());
    ASSERT_TRUE(entry_.ImportCommandLine({"nowhere", top[0], "./gone/deeper/"}));
  }
  // The messages name the absolute path even for relative arguments, and a closing separator given
  // by the user is kept.
  EXPECT_EQ(reported(), (std::vector<std::string>{res::FormatMsg(62153, Pic("nowhere").c_str()),
                                                  res::FormatMsg(62153, Pic("gone/deeper/").c_str())}));
  // The existing file between the two missing names is still imported.
  EXPECT_EQ(db_.GetRecordCount(), 1);

  // In the import dialog: each missing top folder, the others imported.
  const std::vector<std::string> more = MakePictures("more", 1, 10);
  state_.settings.i_PlaceDir = Pic("nowhere/") + "," + Pic("more");
  ASSERT_TRUE(entry_.OnImport(true));
  EXPECT_EQ(reported(), std::vector<std::string>{res::FormatMsg(62153, Pic("nowhere/").c_str())});
  EXPECT_EQ(db_.GetRecordCount(), 2);

  // A drop or a list names what exists now; what has gone since is passed over.
  ASSERT_TRUE(entry_.OnDropFiles({Pic("vanished.jpg")}));
  EXPECT_TRUE(reported().empty());
}

// ---- reloading, sub-folders, command line -----------------------------------------------

TEST_F(ImportCommandsTest, ReloadKeepsTheSelectionAndTheCameraThroughTheResort) {
  const std::vector<std::string> paths = MakePictures("reload", 4);
  ASSERT_TRUE(entry_.ImportPaths({Pic("reload")}, false));
  // Newest first, so the path order the import sorts into moves the records.
  for (int i = 0; i < 4; ++i) {
    DbRecord r;
    ASSERT_TRUE(db_.GetRecord(i, r));
    // The first path gets the oldest time, so sorting newest first exactly reverses the order:
    // p1000 goes to row 3 and p1002 to row 1.
    r.m_Time = static_cast<std::int32_t>(kDay + 86400 * (i + 1));
    db_.SetRecord(i, r);
  }
  ASSERT_TRUE(db_.SortByTimeDescending());
  const int first = db_.FindPath(paths[0]);
  const int third = db_.FindPath(paths[2]);
  ASSERT_EQ(first, 3);
  state_.m_Selection = {first, third};
  // The position of the thumbnail's data, taken before the reload. A different one afterwards
  // proves that the thumbnail was written anew and not just kept.
  const std::uint64_t old_first_block = db_.Records()[first].m_DataPos;
  DbRecord first_record;
  ASSERT_TRUE(db_.GetRecord(first, first_record));
  const CViewCamera camera = state_.m_Camera;
  ScriptedRunner runner;
  host_.SetRunner(runner);
  state_.settings.m_TIMESTAMP_OK = 1;
  host_.writer = &RecordTimeWrite;

  ASSERT_TRUE(entry_.ReloadThumbnails());
  ASSERT_EQ(runner.path_runs.size(), 1u);
  EXPECT_EQ(runner.path_runs[0], (std::vector<std::string>{paths[0], paths[2]}));
  // The remake flag is needed because the files have not changed and would otherwise be passed
  // over.
  EXPECT_EQ(runner.remakes, std::vector<bool>{true});
  ASSERT_FALSE(g_time_writes.empty());
  // The catalogue's time goes to the file: kDay plus one day as set above, not the kDay with which
  // the file was written.
  EXPECT_EQ(g_time_writes[0],
            std::make_pair(paths[0], static_cast<std::int64_t>(first_record.m_Time)));
  // Renewed, in their new places, still selected, and the camera did not move.
  EXPECT_NE(db_.Records()[db_.FindPath(paths[0])].m_DataPos, old_first_block);
  std::set<std::string> selected;
  // The import sorts by path, so rows 3 and 1 become 0 and 2. Comparing paths instead of numbers
  // shows that the selection followed its pictures.
  for (int i : state_.m_Selection) selected.insert(db_.Records()[i].m_Path);
  EXPECT_EQ(selected, (std::set<std::string>{paths[0], paths[2]}));
  EXPECT_EQ(state_.m_Selection.size(), 2u);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, camera.m_CenterX);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterY, camera.m_CenterY);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_Zoom, camera.m_Zoom);

  // In the single-picture view only the shown picture is made again, and the
  // list selection stays.
  state_.settings.PictureDrawMode = 1;
  state_.m_CurrentRecord = db_.FindPath(paths[3]);
  const std::vector<int> list_selection = state_.m_Selection;
  ASSERT_TRUE(entry_.ReloadThumbnails());
  EXPECT_EQ(runner.path_runs.back(), std::vector<std::string>{paths[3]});
  std::set<std::string> still;
  for (int i : state_.m_Selection) still.insert(db_.Records()[i].m_Path);
  EXPECT_EQ(still, (std::set<std::string>{paths[0], paths[2]}));

  // Nothing selected: nothing is imported.
  state_.settings.PictureDrawMode = 0;
  state_.m_Selection.clear();
  ASSERT_TRUE(entry_.ReloadThumbnails());
  // Still two runs, so the call with nothing selected returned true without reaching the runner.
  EXPECT_EQ(runner.path_runs.size(), 2u);
}

TEST_F(ImportCommandsTest, SubfolderImportTakesTheFolderWithoutItsSeparatorAndKeepsTheCamera) {
  MakePictures("tree", 2);
  ScriptedRunner runner;
  host_.SetRunner(runner);
  const CViewCamera camera = state_.m_Camera;
  // An empty folder name is refused before the runner is asked.
  EXPECT_FALSE(entry_.OnImportSubfolders(""));
  EXPECT_TRUE(runner.path_runs.empty());
  ASSERT_TRUE(entry_.OnImportSubfolders(Pic("tree/")));
  EXPECT_EQ(runner.path_runs.back(), std::vector<std::string>{Pic("tree")});
  EXPECT_EQ(runner.remakes.back(), false);
  EXPECT_EQ(db_.GetRecordCount(), 2);
  // Unlike a drop, an import from the tree leaves the view where it is and asks the host to sort
  // it again, once.
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, camera.m_CenterX);
  EXPECT_EQ(host_.resorts, 1);
}

TEST_F(ImportCommandsTest, CommandLineImportsEachArgumentAsGiven) {
  const std::vector<std::string> paths = MakePictures("args", 2);
  ScriptedRunner runner;
  host_.SetRunner(runner);
  EXPECT_FALSE(entry_.ImportCommandLine({}));
  // An empty argument is dropped, and if none remain there is no import at all, the same as for an
  // empty command line.
  EXPECT_FALSE(entry_.ImportCommandLine({""}));
  EXPECT_TRUE(runner.path_runs.empty());
  // A name with blanks stays one path.
  const std::string blanks = Pic("args/with blanks.jpg");
  WriteBytes(blanks, SmallJpeg(3));
  ASSERT_TRUE(entry_.ImportCommandLine({paths[0], "", blanks}));
  // The empty argument between the two is gone, and the name with blanks was not split.
  EXPECT_EQ(runner.path_runs.back(), (std::vector<std::string>{paths[0], blanks}));
  EXPECT_EQ(CataloguePaths(), (std::set<std::string>{paths[0], blanks}));
  state_.m_Camera.m_CenterX = 1.0;
  ASSERT_TRUE(entry_.ImportCommandLine({paths[0]}));
  EXPECT_GT(state_.m_Camera.m_CenterX, 1.0);  // unchanged, yet the camera goes there
}

}  // namespace
}  // namespace view
