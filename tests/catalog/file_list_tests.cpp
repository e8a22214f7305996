// The folder walk: what is collected, in which order, with which times and
// sizes; progress and stop; links, loops and special files; path lists; and
// the EXIF pass over the collected JPEGs.
#include "catalog/file_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/exif_test_blocks.h"
#include "platform/scoped_tz.h"
#include "platform/temp_folder.h"

namespace {

using catalog::CFileListCollector;
using catalog::FileListEntry;

// Makes every folder of the relative path below root and writes the file.
void MakeFile(const TempFolder& root, const std::string& rel, const std::string& bytes = "x",
              std::int64_t mtime = -1) {
  for (std::size_t at = rel.find('/'); at != std::string::npos; at = rel.find('/', at + 1)) {
    mkdir((root / rel.substr(0, at)).c_str(), 0755);
  }
  root.Write(rel, bytes);
  if (mtime >= 0) {
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(mtime), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (root / rel).c_str(), times, 0), 0);
  }
}

std::vector<std::string> PathsOf(const CFileListCollector& c) {
  std::vector<std::string> out;
  for (const FileListEntry& e : c.Entries()) out.push_back(e.FullPath());
  return out;
}

TEST(FolderWalk, MatchesExtensionsExactlyAfterUpperCasing) {
  struct Case {
    const char* name;
    const char* list;
    bool match;
  };
  const std::vector<Case> cases = {
      {"a.jpg", "JPG", true},
      {"a.JPG", "JPG,PNG", true},
      {"a.Png", "JPG,PNG", true},
      {"a.jpeg", "JPG,PNG", false},  // the import's list has JPG, not JPEG
      {"a.jpeg", "JPEG,JPG", true},
      {"a.jp", "JPG", false},        // whole pieces only
      {"a.jpgx", "JPG", false},
      {"a.jpg", "jpg", false},       // the list is compared as it is: upper case only
      {"archive.tar.gz", "GZ", true},
      {"archive.tar.gz", "TAR", false},
      {"noext", "JPG,NOEXT", false},
      {"", "JPG", false},
      {"a.jpg", "", false},
      {"a.", "JPG,", true},          // an empty extension meets an empty piece
      {"a.mov", "JPG,,MOV", true},
      {"/photos.d/file", "D/FILE", true},  // a path: the text after its last '.'
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + c.list);
    EXPECT_EQ(catalog::MatchExtensionList(c.name, c.list), c.match);
  }
}

TEST(FolderWalk, KindComesFromTheSuffix) {
  struct Case {
    const char* name;
    int kind;
  };
  const std::vector<Case> cases = {
      {"a.jpg", 5}, {"a.JPEG", 5}, {"a.JpG", 5},  {"a.tif", 7},  {"a.TIFF", 7}, {"a.bmp", 7},
      {"a.gif", 7}, {"a.ico", 7},  {"a.cur", 7},  {"a.pcx", 7},  {"a.png", 7},  {"a.tga", 7},
      {"a.wbmp", 7}, {"a.wmf", 7}, {"a.jp2", 7},  {"a.jpc", 7},  {"a.j2k", 7},  {"a.pgx", 7},
      {"a.pnm", 7}, {"a.ppm", 7},  {"a.pgm", 7},  {"a.pbm", 7},  {"a.ras", 7},  {"a.mov", 0},
      {"a.jpg.txt", 0}, {"jpg", 0}, {"", 0},      {"a.", 0},     {"a.jp", 0},   {".png", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(catalog::GetImageKind(c.name), c.kind);
  }
}

TEST(FolderWalk, CollectsOnlyListedRegularFilesInPathOrder) {
  TempFolder root;
  for (const char* rel : {"b.JPG", "a.jpg", "c.jpeg", "noext", "d.png", "e.txt", ".hidden.jpg",
                          "PREVIEW/p.jpg", "Preview/q.jpg", "sub/f.jpg", "sub/deeper/h.png",
                          "dir.jpg/g.jpg", "Zeta.jpg"}) {
    MakeFile(root, rel);
  }
  ASSERT_EQ(mkfifo((root / "fifo.jpg").c_str(), 0644), 0);
  ASSERT_EQ(symlink("nowhere.jpg", (root / "dangling.jpg").c_str()), 0);

  CFileListCollector c;
  c.SetExtensions("JPG,PNG");
  c.CollectFolders(root.path(), nullptr);
  // Listings in path order with sub-folders walked where they stand; "PREVIEW"
  // is left out but "Preview" walked; a FIFO, a dangling link, a folder whose
  // name has a listed suffix, and unlisted or missing suffixes are not files
  // to collect.
  const std::vector<std::string> expected = {
      root / ".hidden.jpg", root / "a.jpg",         root / "b.JPG",
      root / "d.png",       root / "dir.jpg/g.jpg", root / "Preview/q.jpg",
      root / "sub/deeper/h.png", root / "sub/f.jpg", root / "Zeta.jpg"};
  EXPECT_EQ(PathsOf(c), expected);
  std::vector<int> kinds;
  for (const FileListEntry& e : c.Entries()) kinds.push_back(e.m_Kind);
  EXPECT_EQ(kinds, (std::vector<int>{5, 5, 5, 7, 5, 5, 7, 5, 5}));
  const FileListEntry& g = c.Entries()[4];
  EXPECT_EQ(g.m_Folder, root / "dir.jpg/");
  EXPECT_EQ(g.m_Name, "g.jpg");
  EXPECT_EQ(c.FoldersEntered(), 5);  // root, dir.jpg, Preview, sub, sub/deeper

  // The same tree walked again gives the same list.
  CFileListCollector again;
  again.SetExtensions("JPG,PNG");
  again.CollectFolders(root.path(), nullptr);
  EXPECT_EQ(PathsOf(again), expected);
}

// The catalogue keeps one path a line in its side files, so a path with a line
// break in it could not come back from them: such files and folders are left out.
TEST(FolderWalk, NamesWithLineBreaksAreLeftOut) {
  TempFolder root;
  for (const char* rel : {"a.jpg", "b\nc.jpg", "d\r.jpg", "bad\nfolder/e.jpg", "sub/f.jpg"}) {
    MakeFile(root, rel);
  }
  CFileListCollector walk;
  walk.SetExtensions("JPG");
  walk.CollectFolders(root.path(), nullptr);
  EXPECT_EQ(PathsOf(walk), (std::vector<std::string>{root / "a.jpg", root / "sub/f.jpg"}));

  CFileListCollector named;
  named.SetExtensions("JPG");
  named.CollectPaths({root / "b\nc.jpg", root / "d\r.jpg", root / "bad\nfolder", root / "a.jpg"},
                     nullptr);
  EXPECT_EQ(PathsOf(named), std::vector<std::string>{root / "a.jpg"});
}

TEST(FolderWalk, TimesAreTheFilesOwnAndSizesStayWhole) {
  // A zone with daylight saving: the file times must not move with it.
  ScopedTz tz("CET-1CEST,M3.5.0,M10.5.0/3");
  TempFolder root;
  const std::int64_t winter = 1262401445;  // 2010-01-02
  const std::int64_t summer = 1083827289;  // 2004-05-06
  MakeFile(root, "summer.jpg", std::string(1000, 's'), summer);
  MakeFile(root, "winter.jpg", std::string(20, 'w'), winter);
  MakeFile(root, "empty.jpg", "", 0);
  // A sparse 5 GiB file: a record keeps its low 32 bits (1 GiB).
  const std::int64_t big = std::int64_t{5} << 30;
  {
    const int fd = open((root / "big.jpg").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, big), 0);
    close(fd);
  }

  CFileListCollector c;
  const std::int64_t total = c.CollectFolders(root.path(), nullptr);
  EXPECT_EQ(total, big + 1000 + 20);
  EXPECT_EQ(c.ByteTotal(), total);
  ASSERT_EQ(c.GetCount(), 4);
  struct Expect {
    const char* name;
    std::int64_t time;
    std::int64_t size;
    std::uint32_t stored;
  };
  const std::vector<Expect> expected = {
      {"big.jpg", -1, big, 1u << 30},
      {"empty.jpg", 0, 0, 0},
      {"summer.jpg", summer, 1000, 1000},
      {"winter.jpg", winter, 20, 20},
  };
  for (int i = 0; i < c.GetCount(); ++i) {
    SCOPED_TRACE(expected[i].name);
    FileListEntry e;
    ASSERT_TRUE(c.GetEntry(i, e));
    EXPECT_EQ(e.m_Name, expected[i].name);
    EXPECT_EQ(e.m_Size, expected[i].size);
    EXPECT_EQ(e.StoredSize(), expected[i].stored);
    EXPECT_EQ(e.m_Time, e.m_FileTime);
    if (expected[i].time >= 0) {
      EXPECT_EQ(e.m_FileTime, expected[i].time);
    }
  }
  FileListEntry untouched;
  untouched.m_Name = "keep";
  EXPECT_FALSE(c.GetEntry(4, untouched));
  EXPECT_FALSE(c.GetEntry(-1, untouched));
  EXPECT_EQ(untouched.m_Name, "keep");
}

// 450 folders: root and 449 sub-folders, each sub-folder with one picture.
void MakeWideTree(const TempFolder& root) {
  for (int i = 0; i < 449; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "d%03d/x.jpg", i);
    MakeFile(root, name);
  }
}

TEST(FolderWalk, ReportsProgressEvery200FoldersAndStopsTheWholeCall) {
  TempFolder root, second;
  MakeWideTree(root);
  MakeFile(second, "late.jpg");
  const std::string text = root.path() + "," + second.path();

  std::vector<std::pair<int, int>> calls;
  std::vector<std::string> folders;
  CFileListCollector c;
  c.CollectFolders(text, [&](int entered, int zero, const std::string& folder) {
    calls.emplace_back(entered, zero);
    folders.push_back(folder);
    return true;
  });
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}, {200, 0}, {400, 0}}));
  EXPECT_EQ(folders[0], root.path());
  EXPECT_EQ(folders[1], root / "d199/");
  EXPECT_EQ(c.GetCount(), 450);

  // A stop at folder 200 keeps what was found, and the later piece adds nothing.
  const std::int64_t total = c.CollectFolders(
      text, [](int entered, int, const std::string&) { return entered < 200; });
  EXPECT_TRUE(c.Stopped());
  EXPECT_EQ(c.GetCount(), 199);  // d000 .. d198
  EXPECT_EQ(total, 199);
  EXPECT_FALSE(c.WalkFolder(second.path(), c.Entries(), nullptr, "JPG"));
  EXPECT_EQ(c.GetCount(), 199);

  // The next collecting call starts afresh.
  c.CollectFolders(text, nullptr);
  EXPECT_FALSE(c.Stopped());
  EXPECT_EQ(c.GetCount(), 450);
}

TEST(FolderWalk, LinksLoopsAndUnreadableFoldersDoNotStopIt) {
  TempFolder root, outside;
  MakeFile(root, "a/x.jpg");
  MakeFile(root, "sub/f.jpg");
  MakeFile(outside, "y.jpg");
  ASSERT_EQ(symlink("..", (root / "a/up").c_str()), 0);           // a loop through the parent
  ASSERT_EQ(symlink(".", (root / "self").c_str()), 0);            // a loop onto itself
  ASSERT_EQ(symlink((root / "sub").c_str(), (root / "alias").c_str()), 0);  // a second way in
  ASSERT_EQ(symlink(outside.path().c_str(), (root / "out").c_str()), 0);    // followed
  MakeFile(root, "locked/hidden.jpg");
  ASSERT_EQ(chmod((root / "locked").c_str(), 0), 0);

  CFileListCollector c;
  c.CollectFolders(root.path(), nullptr);
  chmod((root / "locked").c_str(), 0755);
  std::vector<std::string> expected = {root / "a/x.jpg", root / "alias/f.jpg"};
  if (geteuid() == 0) expected.push_back(root / "locked/hidden.jpg");  // root reads anything
  expected.push_back(root / "out/y.jpg");
  EXPECT_EQ(PathsOf(c), expected);
}

// Permissions as an ordinary user meets them: root reads every folder, so
// under root the walk runs with the effective user "nobody" for the scope.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() : switched_(geteuid() == 0 && seteuid(65534) == 0) {}
  ~AsOrdinaryUser() {
    if (switched_) EXPECT_EQ(seteuid(0), 0);
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  bool switched_;
};

TEST(FolderWalk, NotesWhatItCouldNotTakeForItsCaller) {
  TempFolder root;
  ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
  MakeFile(root, "ok/a.jpg");
  MakeFile(root, "ok/locked/b.jpg");             // a folder that cannot be listed
  MakeFile(root, "ok/unsearchable/c.jpg");       // listed, but no file in it can be looked at
  MakeFile(root, "ok/unsearchable/d.txt");       // not on the list: not counted
  ASSERT_EQ(symlink("/nonexistent/x.jpg", (root / "ok/dangling.jpg").c_str()), 0);  // not there
  ASSERT_EQ(chmod((root / "ok/locked").c_str(), 0), 0);
  ASSERT_EQ(chmod((root / "ok/unsearchable").c_str(), 0644), 0);

  CFileListCollector c;
  {
    AsOrdinaryUser user;
    c.CollectFolders(root / "ok/," + root / "gone/," + root / "ok/a.jpg/", nullptr);
  }
  EXPECT_EQ(PathsOf(c), std::vector<std::string>{root / "ok/a.jpg"});
  EXPECT_EQ(c.MissingPaths(), (std::vector<std::string>{root / "gone/", root / "ok/a.jpg/"}));
  EXPECT_EQ(c.UnreadableFolders(), 1);
  EXPECT_EQ(c.UnreadableFiles(), 1);

  {
    AsOrdinaryUser user;
    c.CollectPaths({root / "gone.jpg", root / "ok/unsearchable/c.jpg", root / "ok/locked",
                    root / "ok/a.jpg"},
                   nullptr);
  }
  EXPECT_EQ(PathsOf(c), std::vector<std::string>{root / "ok/a.jpg"});
  EXPECT_EQ(c.MissingPaths(), std::vector<std::string>{root / "gone.jpg"});
  EXPECT_EQ(c.UnreadableFolders(), 1);
  EXPECT_EQ(c.UnreadableFiles(), 1);

  // Each collecting call starts its notes afresh.
  c.CollectPaths({root / "ok/a.jpg"}, nullptr);
  EXPECT_TRUE(c.MissingPaths().empty());
  EXPECT_EQ(c.UnreadableFolders() + c.UnreadableFiles(), 0);
  chmod((root / "ok/locked").c_str(), 0755);
  chmod((root / "ok/unsearchable").c_str(), 0755);
}

TEST(FolderWalk, FolderTextPiecesWalkOnlyWhatTheyName) {
  TempFolder a, b, here;
  MakeFile(a, "1.jpg");
  MakeFile(b, "2.jpg");
  MakeFile(here, "3.jpg");
  std::string no_slash = b.path();
  no_slash.pop_back();
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> paths;
  };
  const std::vector<Case> cases = {
      {"two folders, blanks around", "  " + a.path() + "," + b.path() + " \t", {a / "1.jpg", b / "2.jpg"}},
      {"a piece without its separator lists nothing", a.path() + "," + no_slash, {a / "1.jpg"}},
      {"nor keeps the folder from being walked later", no_slash + "," + b.path(), {b / "2.jpg"}},
      {"a missing folder is passed over", a.path() + "gone/," + b.path(), {b / "2.jpg"}},
      {"a piece is not trimmed", a.path() + ", " + b.path(), {a / "1.jpg"}},
      {"an empty piece walks the current folder", a.path() + ",", {a / "1.jpg", here / "3.jpg"}},
      {"an empty text walks nothing", "   ", {}},
      {"one folder named twice is walked once", a.path() + "," + a.path(), {a / "1.jpg"}},
  };
  char old_cwd[4096];
  ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
  ASSERT_EQ(chdir(here.path().c_str()), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFileListCollector collector;
    collector.CollectFolders(c.text, nullptr);
    EXPECT_EQ(PathsOf(collector), c.paths);
  }
  ASSERT_EQ(chdir(old_cwd), 0);
}

TEST(FolderWalk, PathListTakesFilesAndFolders) {
  TempFolder root;
  MakeFile(root, "a.jpg", "aaaa", 1000000);
  MakeFile(root, "e.txt");
  MakeFile(root, "sub/f.png", "ff");
  MakeFile(root, "sub2/g.jpg", "g");
  ASSERT_EQ(mkfifo((root / "pipe.jpg").c_str(), 0644), 0);

  CFileListCollector c;
  c.SetExtensions("JPG,PNG");
  const std::int64_t total = c.CollectPaths(
      {"", root / "missing.jpg", root / "a.jpg", root / "e.txt", root / "pipe.jpg", root / "sub",
       root / "sub2/", root / "a.jpg", root / "sub/f.png"},
      nullptr);
  // Named files come as they are given, folders are walked with one separator,
  // and a file reached a second time is kept once.
  EXPECT_EQ(PathsOf(c), (std::vector<std::string>{root / "a.jpg", root / "sub/f.png", root / "sub2/g.jpg"}));
  EXPECT_EQ(total, 4 + 2 + 1);
  const FileListEntry& a = c.Entries()[0];
  EXPECT_EQ(a.m_Folder, root.path());
  EXPECT_EQ(a.m_Name, "a.jpg");
  EXPECT_EQ(a.m_Time, 1000000);
  EXPECT_EQ(a.m_FileTime, 1000000);
  EXPECT_EQ(a.m_Size, 4);
  EXPECT_EQ(a.m_Kind, 5);
  EXPECT_EQ(c.Entries()[2].m_Folder, root / "sub2/");

  // A new call replaces the list.
  c.CollectPaths({root / "sub2/g.jpg"}, nullptr);
  EXPECT_EQ(PathsOf(c), std::vector<std::string>{root / "sub2/g.jpg"});
}

// The EXIF pass --------------------------------------------------------------

std::vector<std::pair<std::string, std::int64_t>> g_time_writes;
bool RecordTimeWrite(const std::string& path, std::int64_t t) {
  g_time_writes.emplace_back(path, t);
  return true;
}

exif_test::Bytes JpegDated(const std::string& date, int orientation) {
  using namespace exif_test;
  return JpegWithExif(BuildExifPayload(false, {Short(0x0112, orientation)},
                                       {Ascii(0x9003, date)}));
}

class ExifPass : public ::testing::Test {
 protected:
  static constexpr std::int64_t kExifTime = 1083827289;  // 2004:05:06 07:08:09 in UTC
  static constexpr std::int64_t kOldTime = 1262401445;

  void SetUp() override {
    g_time_writes.clear();
    auto write = [&](const char* name, const exif_test::Bytes& bytes, std::int64_t mtime) {
      MakeFile(dir_, name, std::string(bytes.begin(), bytes.end()), mtime);
    };
    write("1_differs.jpg", JpegDated("2004:05:06 07:08:09", 6), kOldTime);
    write("2_equal.jpg", JpegDated("2004:05:06 07:08:09", 3), kExifTime);
    write("3_plain.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0,
                          1, 0, 0, 0xFF, 0xD9},
          kOldTime);
    write("4_picture.png", JpegDated("2004:05:06 07:08:09", 6), kOldTime);  // not kind 5
    collector_.SetExtensions("JPG,PNG");
    collector_.CollectFolders(dir_.path(), nullptr);
    ASSERT_EQ(collector_.GetCount(), 4);
    for (FileListEntry& e : collector_.Entries()) e.m_Orientation = 99;  // must be reset
  }

  ScopedTz tz_{"UTC0"};
  TempFolder dir_;
  CFileListCollector collector_;
};

TEST_F(ExifPass, ReadAndWriteFlagsDecideTimesAndWrites) {
  struct Case {
    const char* name;
    bool read, write;
    std::vector<std::int64_t> times;
    std::vector<int> orientations;
    std::vector<std::pair<std::string, std::int64_t>> writes;
  };
  const std::vector<std::int64_t> file_times = {kOldTime, kExifTime, kOldTime, kOldTime};
  const std::vector<std::int64_t> exif_times = {kExifTime, kExifTime, kOldTime, kOldTime};
  const std::vector<Case> cases = {
      {"neither", false, false, file_times, {0, 0, 0, 0}, {}},
      {"write without reading writes nothing", false, true, file_times, {0, 0, 0, 0}, {}},
      {"read only", true, false, exif_times, {6, 3, 0, 0}, {}},
      // Only the file whose date differs from its file time is written.
      {"read and write", true, true, exif_times, {6, 3, 0, 0}, {{dir_ / "1_differs.jpg", kExifTime}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_time_writes.clear();
    EXPECT_TRUE(collector_.ApplyExifTimes(nullptr, nullptr, c.read, c.write, &RecordTimeWrite));
    std::vector<std::int64_t> times;
    std::vector<int> orientations;
    for (const FileListEntry& e : collector_.Entries()) {
      times.push_back(e.m_Time);
      orientations.push_back(e.m_Orientation);
      EXPECT_EQ(e.m_Reserved1, 0);
      EXPECT_EQ(e.m_Reserved2, 0);
    }
    EXPECT_EQ(times, c.times);
    EXPECT_EQ(orientations, c.orientations);
    EXPECT_EQ(g_time_writes, c.writes);
  }
  // The reader's error code is kept per JPEG; a file without EXIF has one.
  EXPECT_EQ(collector_.Entries()[0].m_ExifError, 0);
  EXPECT_NE(collector_.Entries()[2].m_ExifError, 0);
}

bool StopAfterTwo(void* context, int done, int total) {
  auto* calls = static_cast<std::vector<std::pair<int, int>>*>(context);
  calls->emplace_back(done, total);
  return done < 2;
}

bool EscapeHeld() { return true; }

TEST_F(ExifPass, CallbackAndEscapeStopThePass) {
  for (FileListEntry& e : collector_.Entries()) e.m_Time = -7;
  std::vector<std::pair<int, int>> calls;
  EXPECT_FALSE(collector_.ApplyExifTimes(&calls, &StopAfterTwo, true, true, &RecordTimeWrite));
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}}));
  EXPECT_EQ(collector_.Entries()[1].m_Time, kExifTime);
  EXPECT_EQ(collector_.Entries()[2].m_Time, -7);  // never reached
  EXPECT_EQ(g_time_writes.size(), 1u);

  for (FileListEntry& e : collector_.Entries()) e.m_Time = -7;
  EXPECT_FALSE(collector_.ApplyExifTimes(nullptr, nullptr, true, false, nullptr, &EscapeHeld));
  EXPECT_EQ(collector_.Entries()[0].m_Time, kExifTime);
  EXPECT_EQ(collector_.Entries()[1].m_Time, -7);
}

}  // namespace
