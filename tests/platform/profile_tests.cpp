/*
 * Exercises the settings store, which reads an INI file on Open, answers lookups from memory,
 * collects changes, and writes the file on Save. The fixture holds a temporary folder and one
 * store; tests compare the store's text with the bytes on disk to tell a pending change from a
 * saved one. Save does nothing while no value has changed, and a failed one keeps both the old
 * file and the pending change. A missing file counts as empty, but one that exists and cannot be
 * read blocks saving, so its contents are not lost.
 */
#include "platform/profile.h"

#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/fifo_guard.h"
#include "platform/file_io.h"
#include "platform/safe_files.h"
#include "temp_folder.h"

namespace {

class ProfileFile : public ::testing::Test {
 protected:
  // Opens a store over a file holding text.
  void Load(const std::string& text) {
    folder_.Write("MorVu.ini", text);
    store_.Open(folder_ / "MorVu.ini");
  }
  // Reads the file past the store, so it shows what was really written.
  std::string OnDisk() const { return folder_.Read("MorVu.ini"); }

  TempFolder folder_;
  platform::ProfileStore store_;
};

TEST_F(ProfileFile, FindsSectionsAndKeysIgnoringCase) {
  // The same key sits in two sections with different values, so a lookup that ignored the section
  // would show up.
  Load("[ProgramData]\nm_JPEGQUALITY=85\nOtherApplication=/usr/bin/gimp\n[ConvData]\nm_JPEGQUALITY=70\n");
  EXPECT_EQ(store_.GetInt("programdata", "M_JpegQuality", 0), 85);
  EXPECT_EQ(store_.GetInt("CONVDATA", "m_jpegquality", 0), 70);
  EXPECT_EQ(store_.GetString("ProgramData", "otherapplication", ""), "/usr/bin/gimp");
  EXPECT_TRUE(store_.HasKey("PROGRAMDATA", "OTHERAPPLICATION"));
  // "Other" is only the start of a key, and "Program" below only the start of a section: names
  // have to match in full.
  EXPECT_FALSE(store_.HasKey("ProgramData", "Other"));
  EXPECT_FALSE(store_.HasKey("Program", "m_JPEGQUALITY"));
}

TEST_F(ProfileFile, IntegersReadLikeTheProfileFunctions) {
  Load("[S]\na=12abc\nb= -5\nc=abc\nd=0x10\ne=\nf=  \ng=\"42\"\nh=+7\ni=4294967297\nj=\"\"\n");
  struct Case {
    const char* key;
    int expected;
  };
  // Parsing stops at the first character that is no digit: "12abc" gives 12 and "0x10" gives 0.
  // Text without a number gives 0 and not the default. 4294967297 is 2^32 + 1 and wraps to 1 in 32
  // bits.
  const Case cases[] = {
      {"a", 12}, {"b", -5}, {"c", 0}, {"d", 0},
      {"e", 99},  // an empty value gives the default
      {"f", 99},  // so does a blank one
      {"g", 42},  // quotes stripped first
      {"h", 7},   {"i", 1},
      {"j", 99},  // empty once the quotes go
      {"missing", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store_.GetInt("S", c.key, 99), c.expected);
  }
}

TEST_F(ProfileFile, StringsTrimmedAndUnquoted) {
  Load("[S]\nplain =  a b  \ndq=\"  spaced  \"\nsq='x'\nmixed=\"x'\nlone=\"\nempty=\nnoequals\n");
  struct Case {
    const char* key;
    const char* expected;
  };
  // Blanks around a value are trimmed first, then one matching pair of quotes is removed, which
  // keeps the blanks inside. An unpaired or single quote stays. A key that is present but empty
  // gives "" and not the default.
  const Case cases[] = {
      {"plain", "a b"}, {"dq", "  spaced  "}, {"sq", "x"}, {"mixed", "\"x'"},
      {"lone", "\""},   {"empty", ""},        {"noequals", ""}, {"missing", "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store_.GetString("S", c.key, "dflt"), c.expected);
  }
}

TEST_F(ProfileFile, ReadsCrLfAndWritesLf) {
  Load("[ProgramData]\r\nm_AGE=1\r\n; note\r\n\r\n[RenDlg]\r\nx=2\r\n");
  EXPECT_EQ(store_.GetInt("ProgramData", "m_AGE", 0), 1);
  EXPECT_EQ(store_.GetInt("RenDlg", "x", 0), 2);
  // Save writes only after a change, so one value is altered to make the whole file go out with
  // its new line ends.
  store_.WriteInt("RenDlg", "x", 3);
  ASSERT_TRUE(store_.Save());
  EXPECT_EQ(OnDisk(), "[ProgramData]\nm_AGE=1\n; note\n\n[RenDlg]\nx=3\n");
}

TEST_F(ProfileFile, WritesInPlaceAppendAndKeepEverythingElse) {
  Load("; settings\n[ProgramData]\n  M_Age = 0\nunknown=keep me\n; inner comment\n\n[ConvData]\nq=1\n");
  store_.WriteInt("programdata", "m_AGE", 1);           // in place, the key keeps its spelling
  store_.WriteString("ProgramData", "i_PlaceDir", "/photos");  // end of its section
  store_.WriteString("New", "k", "v");                     // new section at the end
  // The changed line loses its indentation and the blanks around "=". The new key goes after the
  // section's last line that is not blank, so the empty line still separates it from [ConvData].
  EXPECT_EQ(store_.Text(),
            "; settings\n[ProgramData]\nM_Age=1\nunknown=keep me\n; inner comment\n"
            "i_PlaceDir=/photos\n\n[ConvData]\nq=1\n[New]\nk=v\n");
  ASSERT_TRUE(store_.Save());
  EXPECT_EQ(OnDisk(), store_.Text());

  // A second store reads the file afresh, so these values come from disk and not from the first
  // store's memory.
  platform::ProfileStore again;
  again.Open(folder_ / "MorVu.ini");
  EXPECT_EQ(again.GetInt("ProgramData", "m_AGE", 0), 1);
  EXPECT_EQ(again.GetString("ProgramData", "i_PlaceDir", ""), "/photos");
  EXPECT_EQ(again.GetString("new", "K", ""), "v");
  EXPECT_EQ(again.GetInt("ConvData", "q", 0), 1);
}

TEST_F(ProfileFile, MissingFileStartsEmptyAndSaveCreatesIt) {
  store_.Open(folder_ / "MorVu.ini");
  EXPECT_EQ(store_.GetInt("ProgramData", "m_AGE", 7), 7);
  EXPECT_TRUE(store_.Save());  // nothing changed: nothing written
  EXPECT_FALSE(folder_.Exists("MorVu.ini"));
  store_.WriteInt("ProgramData", "m_JPEGQUALITY", 90);
  store_.WriteInt("ProgramData", "m_NUMBEROFCACHE", -500);
  store_.WriteString("ProgramData", "LastExitZoom", "0.050000");
  ASSERT_TRUE(store_.Save());
  EXPECT_EQ(OnDisk(), "[ProgramData]\nm_JPEGQUALITY=90\nm_NUMBEROFCACHE=-500\nLastExitZoom=0.050000\n");
  // The only name left in the folder: saving leaves no helper file behind.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"MorVu.ini"});
}

TEST_F(ProfileFile, LineBreaksInAValueCannotAddKeys) {
  store_.Open(folder_ / "MorVu.ini");
  // Written as they are, these breaks would start a section and a key of their own. The inner ones
  // become spaces, and the one at the end leaves nothing in the value read back.
  store_.WriteString("ProgramData", "ReopenTreeItemDirName", "/a\n[Evil]\nm_AGE=1\r");
  EXPECT_FALSE(store_.HasKey("Evil", "m_AGE"));
  ASSERT_TRUE(store_.Save());
  platform::ProfileStore again;
  again.Open(folder_ / "MorVu.ini");
  EXPECT_FALSE(again.HasKey("Evil", "m_AGE"));
  EXPECT_EQ(again.GetString("ProgramData", "ReopenTreeItemDirName", ""), "/a [Evil] m_AGE=1");
}

TEST_F(ProfileFile, UnchangedValueLeavesTheFileAlone) {
  Load("[S]\nk = 5\n");
  // The key matches without regard to case and the value is the same, so the line keeps even its
  // blanks and nothing is pending.
  store_.WriteInt("S", "K", 5);
  EXPECT_EQ(store_.Text(), "[S]\nk = 5\n");
  // Changed behind the store's back, so that a Save that wrote anything would be noticed.
  folder_.Write("MorVu.ini", "changed elsewhere\n");
  EXPECT_TRUE(store_.Save());  // nothing to write
  EXPECT_EQ(OnDisk(), "changed elsewhere\n");
  store_.WriteInt("S", "k", 6);
  EXPECT_EQ(store_.Text(), "[S]\nk=6\n");  // rewritten, the spelling kept
}

// Fails every step of the given kind.
platform::FsStep g_failing;
// The hook is installed as a plain function pointer and can carry no state, so the step to fail
// reaches it through the global.
bool FailStep(platform::FsStep step, const std::string&) { return step == g_failing; }

TEST_F(ProfileFile, FailedSaveKeepsTheOldFile) {
  const std::string old = "[ProgramData]\nm_AGE=0\n";
  for (platform::FsStep step : {platform::FsStep::kCreate, platform::FsStep::kWrite,
                                platform::FsStep::kFsync, platform::FsStep::kClose,
                                platform::FsStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // The previous round ended with a successful save of m_AGE=1, so the old text and the store
    // are set up again.
    Load(old);
    store_.WriteInt("ProgramData", "m_AGE", 1);
    g_failing = step;
    platform::SetFsFaultHook(&FailStep);
    EXPECT_FALSE(store_.Save());
    // Removed before the second Save below, which has to succeed, and before the next round writes
    // its file.
    platform::SetFsFaultHook(nullptr);
    EXPECT_EQ(OnDisk(), old);
    // A failure at any of these steps also leaves no half-written helper file in the folder.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"MorVu.ini"});
    // The change is still pending and a later save writes it.
    EXPECT_TRUE(store_.Save());
    EXPECT_EQ(OnDisk(), "[ProgramData]\nm_AGE=1\n");
  }
}

TEST_F(ProfileFile, UnreadableFileIsNeverOverwritten) {
  const std::string old = "[ConvData]\nq=1\n";
  folder_.Write("MorVu.ini", old);
  ASSERT_EQ(chmod((folder_ / "MorVu.ini").c_str(), 0), 0);
  // A user such as root can read the file in spite of mode 0, and then the case cannot be
  // produced.
  if (platform::ReadFileText(folder_ / "MorVu.ini").has_value()) {
    GTEST_SKIP() << "permissions do not stop this user from reading";
  }
  store_.Open(folder_ / "MorVu.ini");
  store_.WriteInt("ProgramData", "m_AGE", 1);
  // The store holds only the new key here; writing it out would lose the [ConvData] section that
  // could not be read.
  EXPECT_FALSE(store_.Save());
  // Readable again, since OnDisk opens the same file.
  ASSERT_EQ(chmod((folder_ / "MorVu.ini").c_str(), 0644), 0);
  EXPECT_EQ(OnDisk(), old);
}

TEST(ProfileDocument, OneProcessWideStore) {
  EXPECT_EQ(&platform::Profile(), &platform::Profile());
}

TEST_F(ProfileFile, SomethingElseInTheFilesPlaceIsNeverReadOrSaved) {
  struct Case {
    const char* name;
    // The lambdas in the table capture nothing, so they convert to this plain pointer.
    bool (*make)(const std::string& path);
    int error;
  };
  const Case cases[] = {
      {"folder", [](const std::string& p) { return mkdir(p.c_str(), 0755) == 0; }, EISDIR},
      {"fifo", [](const std::string& p) { return MakeFifo(p); }, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ / "MorVu.ini";
    ASSERT_TRUE(c.make(path));
    // A store of its own for each kind, so no error or pending change carries over from the round
    // before.
    platform::ProfileStore store;
    EXPECT_TRUE(ReturnsWithoutBlocking(path, [&] { store.Open(path); }));
    store.WriteInt("ProgramData", "m_AGE", 1);
    EXPECT_FALSE(store.Save());
    // The reason found when opening is still there after the refused save: EISDIR for the folder,
    // EINVAL for the FIFO.
    EXPECT_EQ(store.SaveError(), c.error);
    ::remove(path.c_str());
  }
}

}  // namespace
