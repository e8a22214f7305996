// Hand-off list files: the magic line, both line ends, empty lines, long
// entries, the exact bytes written and the whole-or-nothing replace.
#include "shell/handoff_list.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fifo_guard.h"
#include "platform/safe_files.h"
#include "platform/temp_folder.h"

namespace {

using shell::CHandoffList;

// The file name carries the name given to the list, so tests that write or read this file directly
// must construct their list with "tulex".
constexpr char kFile[] = "morvu_exp_tulex.dat";

// Reads the list through its public calls. The check on GetAt can't be a fatal one, because those
// need a function returning void; a failed call therefore adds an empty entry and the comparison
// in the test fails too.
std::vector<std::string> EntriesOf(const CHandoffList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string e;
    EXPECT_TRUE(list.GetAt(i, e));
    out.push_back(e);
  }
  return out;
}

// Constructing a list only works out its path: folder and file name are joined as they are, so the
// folder must end in a separator. Nothing is created until Write.
TEST(HandoffList, NamesItsFileWithoutTouchingIt) {
  TempFolder dir;
  CHandoffList morvu(dir.path(), "morvu");
  CHandoffList tulex(dir.path(), "tulex");
  EXPECT_EQ(morvu.FullPath(), dir.path() + "morvu_exp_morvu.dat");
  EXPECT_EQ(tulex.FullPath(), dir.path() + "morvu_exp_tulex.dat");
  EXPECT_EQ(morvu.GetCount(), 0);
  EXPECT_FALSE(morvu.Exists());
  EXPECT_TRUE(dir.Names().empty());
}

TEST(HandoffList, ReadsTheFileFormat) {
  const std::string long_entry(10000, 'x');
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nullopt: no file
    bool ok;
    std::vector<std::string> entries;  // after the read; {"before"} when unchanged
  };
  // The entry "before" tells a refused read from an empty one. A file holding just the magic line
  // succeeds and leaves no entries, while a missing, empty or wrongly headed file fails and leaves
  // "before" in place.
  const std::vector<Case> cases = {
      {"no file", std::nullopt, false, {"before"}},
      {"empty file", "", false, {"before"}},
      {"magic without line end", "MORVUEXPORT_001", true, {}},
      {"magic with LF only", "MORVUEXPORT_001\n", true, {}},
      {"magic with CR LF only", "MORVUEXPORT_001\r\n", true, {}},
      {"another number", "MORVUEXPORT_002\n/a.jpg\n", false, {"before"}},
      {"trailing blank on the magic", "MORVUEXPORT_001 \n/a.jpg\n", false, {"before"}},
      {"leading blank on the magic", " MORVUEXPORT_001\n/a.jpg\n", false, {"before"}},
      {"lower-case magic", "morvuexport_001\n/a.jpg\n", false, {"before"}},
      {"entry as the first line", "/a.jpg\nMORVUEXPORT_001\n", false, {"before"}},
      {"LF lines", "MORVUEXPORT_001\n/p/a.jpg\n/p q/b.png\n", true, {"/p/a.jpg", "/p q/b.png"}},
      {"CR LF lines", "MORVUEXPORT_001\r\n/p/a.jpg\r\n/p q/b.png\r\n", true,
       {"/p/a.jpg", "/p q/b.png"}},
      {"mixed ends and empty lines", "MORVUEXPORT_001\r\n\r\n/a\n\n\n/b\r\n\n", true, {"/a", "/b"}},
      {"last line without end", "MORVUEXPORT_001\n/a\n/b", true, {"/a", "/b"}},
      {"blanks inside entries kept", "MORVUEXPORT_001\n  /a b  \n", true, {"  /a b  "}},
      {"UTF-8 bytes kept", "MORVUEXPORT_001\n/写真/猫.jpg\n", true, {"/写真/猫.jpg"}},
      // A path is never cut in two, however long its line.
      {"10000-character entry", "MORVUEXPORT_001\r\n" + long_entry + "\r\n/b\r\n", true,
       {long_entry, "/b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    // An empty string still creates a file of zero bytes; only nullopt leaves the folder without
    // one.
    if (c.bytes) dir.Write(kFile, *c.bytes);
    CHandoffList list(dir.path(), "tulex");
    list.Add("before");
    EXPECT_EQ(list.Read(), c.ok);
    EXPECT_EQ(EntriesOf(list), c.entries);
    // A read never removes or changes the file, good or damaged.
    if (c.bytes) {
      EXPECT_EQ(dir.Read(kFile), *c.bytes);
    }
  }
}

TEST(HandoffList, WritesExactBytesAndReadsThemBack) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    std::string bytes;
    // Differs from entries where the format can't carry one: "/a", "" and "/b" are written as
    // three lines after the magic, but only two entries come back.
    std::vector<std::string> read_back;
  };
  const std::string long_entry(10000, 'y');
  const std::vector<Case> cases = {
      {"empty list", {}, "MORVUEXPORT_001\n", {}},
      {"two entries", {"/p/a.jpg", "/写真/b c.png"}, "MORVUEXPORT_001\n/p/a.jpg\n/写真/b c.png\n",
       {"/p/a.jpg", "/写真/b c.png"}},
      {"long entry", {long_entry}, "MORVUEXPORT_001\n" + long_entry + "\n", {long_entry}},
      // An empty entry is an empty line, which carries nothing.
      {"empty entry", {"/a", "", "/b"}, "MORVUEXPORT_001\n/a\n\n/b\n", {"/a", "/b"}},
      // A line break inside an entry would hand over other paths than the one given.
      {"entries with line breaks left out", {"/a", "/b\n/etc/x.jpg", "/c\r", "/d"},
       "MORVUEXPORT_001\n/a\n/d\n", {"/a", "/d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    CHandoffList out(dir.path(), "tulex");
    for (const std::string& e : c.entries) out.Add(e);
    // Write reports success even when it leaves out entries with line breaks, so its result does
    // not tell the caller that the file holds fewer entries than were added.
    ASSERT_TRUE(out.Write());
    EXPECT_EQ(dir.Read(kFile), c.bytes);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{kFile});  // no temporary file left
    // A second object is used so that the entries can only have come from the file, not from what
    // out still holds.
    CHandoffList in(dir.path(), "tulex");
    ASSERT_TRUE(in.Read());
    EXPECT_EQ(EntriesOf(in), c.read_back);
  }
}

// The new list is shorter than the old one, so writing over the old bytes without cutting the rest
// off would leave old paths behind.
TEST(HandoffList, WriteReplacesAnOldList) {
  TempFolder dir;
  dir.Write(kFile, "MORVUEXPORT_001\n/old/1.jpg\n/old/2.jpg\n/old/3.jpg\n");
  CHandoffList list(dir.path(), "tulex");
  list.Add("/new.jpg");
  ASSERT_TRUE(list.Write());
  EXPECT_EQ(dir.Read(kFile), "MORVUEXPORT_001\n/new.jpg\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{kFile});
}

// Every file-system step of the write may fail; none may leave a half list.
platform::FsStep g_failing_step;
// The hook is a plain function and can't capture anything, so the step that should fail reaches it
// through the global variable.
bool FailOneStep(platform::FsStep step, const std::string&) { return step == g_failing_step; }

TEST(HandoffList, FailedWriteKeepsTheOldListWhole) {
  const std::string old_bytes = "MORVUEXPORT_001\n/old.jpg\n";
  for (platform::FsStep step : {platform::FsStep::kCreate, platform::FsStep::kWrite,
                                platform::FsStep::kFsync, platform::FsStep::kClose,
                                platform::FsStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder dir;
    dir.Write(kFile, old_bytes);
    CHandoffList list(dir.path(), "tulex");
    list.Add("/new.jpg");
    g_failing_step = step;
    platform::SetFsFaultHook(&FailOneStep);
    const bool written = list.Write();
    // The hook is taken out before the checks, so that neither the reads below nor the next
    // round's folder setup meets the injected failure. The result of Write is kept in a variable
    // for that reason.
    platform::SetFsFaultHook(nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.Read(kFile), old_bytes);
    // No second name may remain either, so a failure at any step, even the final rename, has to
    // clean up the temporary file.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{kFile});
  }
}

TEST(HandoffList, WriteIntoAMissingFolderFails) {
  TempFolder dir;
  CHandoffList list(dir.path() + "gone/", "tulex");
  list.Add("/a.jpg");
  EXPECT_FALSE(list.Write());
  EXPECT_FALSE(list.Exists());
}

TEST(HandoffList, ReadReplacesTheEntries) {
  TempFolder dir;
  dir.Write(kFile, "MORVUEXPORT_001\n/a\n");
  CHandoffList list(dir.path(), "tulex");
  list.Add("x");
  list.Add("y");
  ASSERT_TRUE(list.Read());
  EXPECT_EQ(EntriesOf(list), std::vector<std::string>{"/a"});
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(HandoffList, GetAtOutsideTheListLeavesTheTextAlone) {
  CHandoffList list("/nowhere/", "morvu");
  list.Add("/a");
  list.Add("/b");
  struct Case {
    int index;
    bool ok;
    std::string text;
  };
  // The lowest int is written as a subtraction because 2147483648 does not fit an int, and braces
  // would refuse the wider type.
  for (const Case& c : std::vector<Case>{{-1, false, "keep"}, {0, true, "/a"}, {1, true, "/b"},
                                         {2, false, "keep"}, {-2147483647 - 1, false, "keep"}}) {
    SCOPED_TRACE(c.index);
    std::string text = "keep";
    EXPECT_EQ(list.GetAt(c.index, text), c.ok);
    EXPECT_EQ(text, c.text);
  }
}

TEST(HandoffList, DeleteRemovesOnlyAnExistingFile) {
  TempFolder dir;
  CHandoffList list(dir.path(), "morvu");
  EXPECT_FALSE(list.Delete());
  // Writing a list without entries still creates the file with its magic line, which is all that
  // Delete needs here.
  ASSERT_TRUE(list.Write());
  EXPECT_TRUE(list.Exists());
  EXPECT_TRUE(list.Delete());
  EXPECT_FALSE(list.Exists());
  EXPECT_FALSE(list.Read());
}

TEST(HandoffList, AFifoInTheListsPlaceIsNoListAndNeverBlocks) {
  TempFolder dir;
  ASSERT_TRUE(MakeFifo(dir / kFile));
  CHandoffList list(dir.path(), "tulex");
  list.Add("kept");
  // Starts as true so that a Read that never ran can't pass for one that refused the file. Opening
  // a FIFO for reading normally waits for a writer, hence the guard around the call.
  bool read = true;
  EXPECT_TRUE(ReturnsWithoutBlocking(dir / kFile, [&] { read = list.Read(); }));
  EXPECT_FALSE(read);
  EXPECT_EQ(EntriesOf(list), std::vector<std::string>{"kept"});
}

}  // namespace
