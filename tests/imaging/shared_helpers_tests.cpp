/*
 * Runs the shared helpers for picture types, paths, files, JPEG sizes, name patterns, random
 * numbers, colours, text and dialogs, mostly by sending a table of inputs and expected results
 * through one loop, with SCOPED_TRACE naming the row that failed. Tests that need real files use
 * the TempFolder fixture, so each one works in a folder of its own. Time zone, weekday names,
 * random seed and message pump are state shared by the whole process. The tests therefore set what
 * they need first, and the name pattern and pump tests put theirs back at the end.
 */
#include "imaging/shared_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/pump.h"
#include "platform/random.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X characters, so it needs a writable string and
    // not a literal.
    std::string tmpl = (fs::temp_directory_path() / "morvu_helpers_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    // The trailing separator lets tests build a path as dir_ plus a name.
    dir_ = tmpl + "/";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form reports a failed removal without throwing, so cleanup cannot end the
    // test run.
    fs::remove_all(dir_, ec);
  }
  // Creates or overwrites a file and returns its full path. The unnamed stream is destroyed at the
  // end of its statement, which flushes and closes the file before the caller reads it.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

// Takes ints so that tables can list bytes such as 0xFF without casts. Appending one char at a
// time keeps zero bytes, which a string literal passed as a C string would end at.
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

}  // namespace

// The type follows from the text after the last dot of the file name, in upper or lower case, and
// 0 means unknown. A dot in a folder name does not count, so "/photos.2004/img" gives 0, while a
// bare ".jpg" still gives 3.
TEST(PictureTypes, ExtensionGivesTypeId) {
  struct Case {
    const char* path;
    int type;
  };
  const std::vector<Case> cases = {
      {"/p/a.jpg", 3},      {"/p/a.JpEg", 3},    {"/p/a.tif", 6},     {"/p/a.TIFF", 6},
      {"/p/a.bmp", 1},      {"/p/a.gif", 2},     {"/p/a.ico", 5},     {"/p/a.cur", 0},
      {"/p/a.pcx", 8},      {"/p/a.png", 4},     {"/p/a.tga", 7},     {"/p/a.wbmp", 9},
      {"/p/a.wmf", 10},     {"/p/a.jp2", 11},    {"/p/a.J2K", 12},    {"/p/a.jpc", 12},
      {"/p/a.pgx", 13},     {"/p/a.pnm", 14},    {"/p/a.pgm", 14},    {"/p/a.ppm", 14},
      {"/p/a.PBM", 14},     {"/p/a.ras", 15},    {"/p/a.emf", 0},     {"/p/a.jpgx", 0},
      {"/photos.2004/img", 0}, {"noext", 0},     {"", 0},             {"/p/a.tar.jpg", 3},
      {"/p/a.jpg.txt", 0},  {".jpg", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Path2CxType(c.path), c.type);
  }
}

TEST(PictureTypes, TypeIdGivesExtension) {
  struct Case {
    int type;
    bool ok;
    const char* ext;
  };
  const std::vector<Case> cases = {
      {1, true, "bmp"},  {3, true, "jpg"},  {6, true, "tif"},  {9, true, "wbmp"},
      {12, true, "jpc"}, {15, true, "ras"}, {0, false, ""},    {16, false, ""},
      {-1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Starting from "old" shows that a refused id clears the string instead of leaving the earlier
    // text.
    std::string ext = "old";
    EXPECT_EQ(CxType2Ext(c.type, ext), c.ok);
    EXPECT_EQ(ext, c.ext);
  }
  // Every known extension maps back to its own id.
  for (int t = 1; t <= 15; ++t) {
    // Several extensions share an id, such as jpg and jpeg for 3, so the round trip starts from
    // the id and not from the extension.
    std::string ext;
    ASSERT_TRUE(CxType2Ext(t, ext));
    EXPECT_EQ(Path2CxType("/x/a." + ext), t) << ext;
  }
}

// The scans look for the forward slash, whatever the function names say, and positions are byte
// offsets. In "/写真/表.jpg" the two characters take three bytes each, so the second slash is at 1 +
// 6 = 7. Empty text gives -1 even for the count, and text without a separator comes back whole as
// its folder part.
TEST(PathSplitting, SeparatorScans) {
  struct Case {
    const char* text;
    int last;
    int count;
    const char* folder;
  };
  const std::vector<Case> cases = {
      {"", -1, -1, ""},
      {"name.jpg", -1, 0, "name.jpg"},
      {"/a/b/c.jpg", 4, 3, "/a/b/"},
      {"/a/b/", 4, 3, "/a/b/"},
      {"/", 0, 1, "/"},
      {"/写真/表.jpg", 7, 2, "/写真/"},  // multibyte names hold no false separator
      {"a\\b", -1, 0, "a\\b"},             // a backslash is an ordinary character here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindLastBackslash(c.text), c.last);
    EXPECT_EQ(CountBackslashes(c.text), c.count);
    EXPECT_EQ(GetFolderPart(c.text), c.folder);
  }
}

// The parent comes back without its trailing separator, so the parent of "/photos/" is the empty
// string and the call still succeeds. Input without a parent to split off, such as "/" or
// "photos/", returns false and leaves both outputs untouched, which the "keep" values show.
TEST(PathSplitting, ParentFolder) {
  struct Case {
    const char* path;
    bool ok;
    const char* parent;
    const char* last;
  };
  const std::vector<Case> cases = {
      {"/photos/2004/", true, "/photos", "2004"},
      {"/photos/", true, "", "photos"},
      {"/photos/旅行/", true, "/photos", "旅行"},
      // A folder given without its trailing separator keeps its whole name.
      {"/photos/2004", true, "/photos", "2004"},
      {"/", false, "keep", "keep"},
      {"", false, "keep", "keep"},
      {"photos/", false, "keep", "keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string parent = "keep", last = "keep";
    EXPECT_EQ(SplitParentFolder(c.path, parent, last), c.ok);
    EXPECT_EQ(parent, c.parent);
    EXPECT_EQ(last, c.last);
  }
}

// In each row folder, name and extension joined together give the path again: the folder keeps its
// last separator and the extension its dot. The extension starts at the last dot after the last
// separator, so ".bashrc" is all extension and has an empty name.
TEST(PathSplitting, FolderNameExtension) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  };
  const std::vector<Case> cases = {
      {"/a/b/c.jpg", "/a/b/", "c", ".jpg"},
      {"/a/b/c.tar.gz", "/a/b/", "c.tar", ".gz"},
      {"/a.d/c", "/a.d/", "c", ""},
      {"/a/.bashrc", "/a/", "", ".bashrc"},
      {"c.JPG", "", "c", ".JPG"},
      {"/a/b/", "/a/b/", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The "x" values show that a part missing from the path is emptied and not left as it was.
    std::string folder = "x", name = "x", ext = "x";
    SplitPath(c.path, folder, name, ext);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(ext, c.ext);
  }
  // No length limit: a long path splits whole.
  const std::string longdir = "/" + std::string(600, 'd') + "/";
  std::string folder, name, ext;
  SplitPath(longdir + "n.png", folder, name, ext);
  EXPECT_EQ(folder, longdir);
  EXPECT_EQ(name, "n");
  EXPECT_EQ(ext, ".png");
}

using FileHelpers = TempFolder;

// A missing file gives -1 as its size, which no real file has, but 0 as its time.
TEST_F(FileHelpers, SizeAndTimeFromStatus) {
  const std::string p = Write("f.bin", std::string(1234, 'x'));
  EXPECT_EQ(GetFileSizeStat(p), 1234);
  // The first entry is the access time and the second the modification time; the second is the one
  // read back below.
  struct timespec times[2] = {{1078300800, 0}, {1078300800, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  EXPECT_EQ(GetFileModTime(p), 1078300800);
  EXPECT_EQ(GetFileSizeStat(dir_ + "missing"), -1);
  EXPECT_EQ(GetFileModTime(dir_ + "missing"), 0);
}

TEST_F(FileHelpers, MakeFolderPathMakesEveryFolderBeforeASeparator) {
  EXPECT_TRUE(MakeFolderPath(dir_ + "a/b/c/"));
  EXPECT_TRUE(fs::is_directory(dir_ + "a/b/c"));
  // Exists and is a folder: true, nothing made.
  EXPECT_TRUE(MakeFolderPath(dir_ + "a/b"));
  // Without a trailing separator the last component is not made.
  EXPECT_TRUE(MakeFolderPath(dir_ + "x/y"));
  EXPECT_TRUE(fs::is_directory(dir_ + "x"));
  // Only the text up to the last separator names folders to make, so a full file path can be
  // passed to prepare the place for that file.
  EXPECT_FALSE(fs::exists(dir_ + "x/y"));
  // A file in the way.
  const std::string f = Write("file", "z");
  EXPECT_FALSE(MakeFolderPath(f));
}

// The reader walks from marker to marker, skipping segments by their length, until a frame header
// gives the size. It gives up at a scan, at the end of the image, or when a length or field does
// not fit the data.
TEST(JpegSize, FrameHeaderFoundInMarkerStream) {
  const std::string soi = Bytes({0xFF, 0xD8});
  // SOFn: FF Cn, length 17, precision 8, height, width.
  auto sof = [](int code, int h, int w) {
    // Height comes before width, both high byte first: 480 is 01 E0 and 640 is 02 80. The declared
    // length of 17 reaches beyond the bytes built here, so a frame is accepted once its size
    // fields are present, even if the rest of the segment is not.
    return Bytes({0xFF, code, 0x00, 0x11, 0x08, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 0x03});
  };
  // A segment length counts its own two bytes, so 6 covers the length and the four letters.
  const std::string app1 = Bytes({0xFF, 0xE1, 0x00, 0x06, 'E', 'x', 'i', 'f'});
  // The length 8 matches the bytes given, so the reader could step over this segment. The row that
  // puts a frame after it expects failure because the walk has to end at the scan.
  const std::string sos = Bytes({0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6});
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    int w, h;
  };
  // In the fill byte row, substr(1) drops the marker's own FF, as the last fill byte takes its
  // place. The cut frame keeps seven bytes and so ends right after the height. C4 lies in the same
  // range as the frame codes but must be skipped like an ordinary segment, which lets the C3 after
  // it supply 6 by 5.
  const std::vector<Case> cases = {
      {"baseline", soi + sof(0xC0, 480, 640), true, 640, 480},
      {"progressive after APP1", soi + app1 + sof(0xC2, 3000, 4000), true, 4000, 3000},
      {"fill bytes before the marker", soi + Bytes({0xFF, 0xFF, 0xFF}) + sof(0xC0, 2, 3).substr(1),
       true, 3, 2},
      {"restart marker without length", soi + Bytes({0xFF, 0xD0}) + sof(0xC1, 7, 9), true, 9, 7},
      {"not a JPEG", Bytes({0x89, 'P', 'N', 'G'}) + sof(0xC0, 1, 1), false, 0, 0},
      {"too short", Bytes({0xFF}), false, 0, 0},
      {"only SOI", soi, false, 0, 0},
      {"segment runs past the end", soi + Bytes({0xFF, 0xE1, 0x40, 0x00, 1, 2}), false, 0, 0},
      {"frame fields cut off", soi + sof(0xC0, 480, 640).substr(0, 7), false, 0, 0},
      {"scan before any frame", soi + sos + sof(0xC0, 1, 1), false, 0, 0},
      {"end of image", soi + Bytes({0xFF, 0xD9}) + sof(0xC0, 1, 1), false, 0, 0},
      {"segment length below 2", soi + Bytes({0xFF, 0xE0, 0x00, 0x01}) + sof(0xC0, 1, 1), false, 0,
       0},
      {"DHT is no frame marker", soi + Bytes({0xFF, 0xC4, 0x00, 0x02}) + sof(0xC3, 5, 6), true, 6,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sizes are compared only after success; a failed read promises nothing here about w and h.
    int w = -7, h = -7;
    const bool ok = ReadJpegSizeFromBytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                          c.bytes.size(), w, h);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

// The stream holds a segment with a payload, a fill byte, a marker without length and then the
// frame, so the cuts fall inside each kind of step.
TEST(JpegSize, EveryTruncationStaysInsideTheData) {
  const std::string full =
      Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, 0xFF, 0xD0, 0xFF, 0xC2, 0x00,
             0x11, 0x08, 0x00, 0x10, 0x00, 0x20, 0x03});
  // The width's low byte, 0x20, has index 19, so 20 bytes are enough and the component count after
  // it is not needed.
  const std::size_t sof_end = 20;  // one past the width's low byte
  // Length 0 is included, where the vector's data pointer may be null.
  for (std::size_t n = 0; n <= full.size(); ++n) {
    SCOPED_TRACE(n);
    // An exact-size heap copy, so that a read past the end is caught.
    std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
    int w = 0, h = 0;
    const bool ok = ReadJpegSizeFromBytes(cut.data(), cut.size(), w, h);
    EXPECT_EQ(ok, n >= sof_end);
    if (ok) {
      EXPECT_EQ(w, 32);
      EXPECT_EQ(h, 16);
    }
  }
}

TEST_F(FileHelpers, JpegSizeFromFile) {
  // The bytes stop after the component count: 01 E0 is the height 480 and 02 80 the width 640.
  const std::string p = Write(
      "a.jpg", Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03}));
  int w = 0, h = 0;
  EXPECT_TRUE(ReadJpegSize(p, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_FALSE(ReadJpegSize(dir_ + "missing.jpg", w, h));
  // Opening a folder may succeed on some systems while reading from it fails, so this differs from
  // the missing file.
  EXPECT_FALSE(ReadJpegSize(dir_, w, h));  // a folder
}

// Equality needs the same length as well as the same bytes. Each pair is compared in both orders,
// because a loop bounded by one file alone would accept a prefix in one of them.
TEST_F(FileHelpers, CompareFileBytes) {
  const std::string a = Write("a", "hello world");
  struct Case {
    const char* name;
    std::string other;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"same bytes", "hello world", true},
      {"one byte differs", "hello World", false},
      // A copy that stopped early is not a copy.
      {"prefix", "hello", false},
      {"empty", "", false},
      {"longer", "hello world!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round overwrites the same file "b", so the shorter contents also rely on Write
    // truncating it.
    const std::string b = Write("b", c.other);
    EXPECT_EQ(CompareFileBytes(a, b), c.equal);
    EXPECT_EQ(CompareFileBytes(b, a), c.equal);
  }
  EXPECT_FALSE(CompareFileBytes(a, dir_ + "missing"));
  EXPECT_FALSE(CompareFileBytes(dir_ + "missing", a));
  // Larger than one read block.
  std::string big(200000, 'q');
  const std::string x = Write("x", big);
  // Both files have the same size and share their first 150000 bytes, so neither the size nor the
  // opening bytes can reveal the difference.
  big[150000] = 'r';
  const std::string y = Write("y", big);
  EXPECT_FALSE(CompareFileBytes(x, y));
  EXPECT_TRUE(CompareFileBytes(y, y));
}

// The path is both input and result: the separator and a zero-padded number go in before the
// extension. Counting starts at 1, and since a_001.jpg is taken the answer is a_002.jpg.
TEST_F(FileHelpers, NumberedNameTakesFirstFreeNumber) {
  Write("a.jpg", "orig");
  Write("a_001.jpg", "other");
  std::string p = dir_ + "a.jpg";
  EXPECT_TRUE(MakeNumberedName(p, "_", 3, false));
  EXPECT_EQ(p, dir_ + "a_002.jpg");
}

// The digit count is held between 1 and 9, so 0 acts as 1 and 12 as 9. No a.jpg is written here:
// without the compare flag the source file need not exist.
TEST_F(FileHelpers, NumberedNameDigitRange) {
  struct Case {
    int digits;
    const char* first;
  };
  const std::vector<Case> cases = {
      {0, "a-1.jpg"}, {1, "a-1.jpg"}, {2, "a-01.jpg"}, {9, "a-000000001.jpg"},
      {12, "a-000000001.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    std::string p = dir_ + "a.jpg";
    EXPECT_TRUE(MakeNumberedName(p, "-", c.digits, false));
    EXPECT_EQ(p, dir_ + c.first);
  }
  // One digit: numbers 1 to 9 only.
  for (int i = 1; i <= 9; ++i) Write("a_" + std::to_string(i) + ".jpg", "n");
  std::string p = dir_ + "a.jpg";
  // The width 0 counts as one digit, so after 9 no number is left. The call fails and the path
  // stays as it was.
  EXPECT_FALSE(MakeNumberedName(p, "_", 0, false));
  EXPECT_EQ(p, dir_ + "a.jpg");
}

// The number goes in front of an extension, so a file name without a dot is refused and the path
// is not changed.
TEST_F(FileHelpers, NumberedNameRefusals) {
  struct Case {
    const char* name;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"no dot", dir_ + "plain"},
      // The dot of a folder name is no extension.
      {"dot only in a folder", dir_ + "f.d/plain"},
  };
  fs::create_directory(dir_ + "f.d");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = c.path;
    EXPECT_FALSE(MakeNumberedName(p, "_", 3, false));
    EXPECT_EQ(p, c.path);
  }
}

// With the compare flag, a taken name is also compared with the source. The walk passes a_01,
// whose bytes differ, and stops at a_02, whose bytes match: false then means that a copy already
// exists, and the path keeps its old value.
TEST_F(FileHelpers, NumberedNameStopsAtIdenticalCopy) {
  Write("a.jpg", "picture");
  Write("a_01.jpg", "different");
  Write("a_02.jpg", "picture");
  std::string p = dir_ + "a.jpg";
  EXPECT_FALSE(MakeNumberedName(p, "_", 2, true));
  EXPECT_EQ(p, dir_ + "a.jpg");
  // Without the compare flag the copy is only a taken name.
  EXPECT_TRUE(MakeNumberedName(p, "_", 2, false));
  EXPECT_EQ(p, dir_ + "a_03.jpg");
}

// Both leftovers are true prefixes of "picture", so a comparison that stopped at the shorter file
// would take them for finished copies and report that nothing needs saving.
TEST_F(FileHelpers, NumberedNameTruncatedCopyIsNotADuplicate) {
  Write("a.jpg", "picture");
  Write("a_1.jpg", "");     // a copy that failed at once
  Write("a_2.jpg", "pict");  // a copy that stopped half-way
  std::string p = dir_ + "a.jpg";
  EXPECT_TRUE(MakeNumberedName(p, "_", 1, true));
  EXPECT_EQ(p, dir_ + "a_3.jpg");
}

// A check that follows links finds no target and would call a_1.jpg free, but creating that file
// would then write through the link to somewhere else.
TEST_F(FileHelpers, NumberedNameCountsDanglingLinkAsTaken) {
  Write("a.jpg", "picture");
  ASSERT_EQ(::symlink((dir_ + "nowhere").c_str(), (dir_ + "a_1.jpg").c_str()), 0);
  std::string p = dir_ + "a.jpg";
  EXPECT_TRUE(MakeNumberedName(p, "_", 1, false));
  EXPECT_EQ(p, dir_ + "a_2.jpg");
}

// Name patterns read local time; the fixture pins the time zone.
class NamePatterns : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    had_tz_ = tz != nullptr;
    // The text is copied at once because the setenv call below may invalidate the pointer from
    // getenv.
    if (had_tz_) old_tz_ = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (had_tz_) {
      ::setenv("TZ", old_tz_.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
    // The weekday table outlives a test, so it is reset here. Entry 0 stands for a time without a
    // weekday, and entries 1 to 7 run from Sunday to Saturday.
    const std::string defaults[8] = {" ", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    SetLocalWeekdayNames(defaults);
  }
  // Tells an unset variable from one set to an empty string, as the two are restored differently.
  bool had_tz_ = false;
  std::string old_tz_;
};

// A plain code reads the file time, and an "a" between the percent sign and the code reads the
// current time instead. An unknown code stays in the text as written, while a percent sign or "%a"
// at the very end is dropped.
TEST_F(NamePatterns, CodesExpand) {
  // Wednesday 3 March 2004, 09:05:07 UTC; the current time is Sunday 1 January 2012 23:59:58.
  const std::int64_t file_time = 1078304707;
  const std::int64_t now = 1325462398;
  struct Case {
    const char* pattern;
    const char* ext;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"%Y%m%d_%o", "", "20040303_IMG_1"},
      {"%y-%H%M%S", ".jpg", "04-090507.jpg"},
      {"%w %W", "", "Wed Wed"},
      {"%%", "", "%"},
      {"a%q", "", "a%q"},
      {"end%", ".png", "end.png"},
      {"end%a", "", "end"},
      {"%aY%am%ad %aH:%aM:%aS", "", "20120101 23:59:58"},
      {"%aw", "", "Sun"},
      {"[%ao]", "", "[]"},  // the source name belongs to the file time only
      {"%a%", "", "%"},
      {"", ".jpg", ".jpg"},
      {"写真_%d", "", "写真_03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // The old text shows that the result replaces the string and is not appended to it.
    std::string out = "stale";
    ExpandNamePattern(out, file_time, c.pattern, now, c.ext, "IMG_1");
    EXPECT_EQ(out, c.expected);
  }
}

// A negative time has no local form here: date fields become zeros of their usual width, clock
// fields become -1, "%w" gives nothing and "%W" gives entry 0 of the weekday table, a blank by
// default.
TEST_F(NamePatterns, TimeWithoutLocalFormAndWeekdayTable) {
  std::string out;
  ExpandNamePattern(out, -5, "%Y.%y.%m.%d %H:%M:%S [%w][%W]", 0, "", "");
  EXPECT_EQ(out, "0000.00.00.00 -1:-1:-1 [][ ]");

  const std::string names[8] = {"?", "日", "月", "火", "水", "木", "金", "土"};
  SetLocalWeekdayNames(names);
  ExpandNamePattern(out, 1078304707, "%W", 0, "", "");
  // 3 March 2004 is a Wednesday, the fourth day counted from Sunday, so entry 4 is used.
  EXPECT_EQ(out, "水");
  ExpandNamePattern(out, -1, "%W", 0, "", "");
  EXPECT_EQ(out, "?");
  SetLocalWeekdayNames(std::array<std::string, 8>{" ", "So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"});
  ExpandNamePattern(out, 1078304707, "%W", 0, "", "");
  EXPECT_EQ(out, "Mi");
}

// The function reads the clock itself, so the year is taken before and after the call and either
// is accepted in case the year turns in between. The "%o" adds nothing because this call has no
// source name to give.
TEST_F(NamePatterns, MakeNameFromPatternUsesNowForAltCodes) {
  std::string out;
  const std::int64_t before = std::time(nullptr);
  MakeNameFromPattern("%Y-%aY%o", ".tif", 1078304707, out);
  const std::int64_t after = std::time(nullptr);
  std::tm tb{}, ta{};
  const time_t b = before, a = after;
  ::gmtime_r(&b, &tb);
  ::gmtime_r(&a, &ta);
  const std::string y1 = "2004-" + std::to_string(tb.tm_year + 1900) + ".tif";
  const std::string y2 = "2004-" + std::to_string(ta.tm_year + 1900) + ".tif";
  EXPECT_TRUE(out == y1 || out == y2) << out;
}

// Both ends of the range can be drawn, and a range whose end lies below its start gives the start.
// The widest row spans 4294967296 values, more than an int can count.
TEST(RandomNumbers, IntRangeEdges) {
  platform::SeedRandom(1234);
  struct Case {
    int a, b, lo, hi;
  };
  const std::vector<Case> cases = {
      {3, 3, 3, 3},      // one value
      {0, -1, 0, 0},     // empty range gives a
      {-5, 5, -5, 5},
      {0, 1, 0, 1},
      {-2147483647 - 1, 2147483647, -2147483647 - 1, 2147483647},  // no overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    bool saw_lo = false, saw_hi = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = RandomInt(c.a, c.b);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      saw_lo |= v == c.lo;
      saw_hi |= v == c.hi;
    }
    // The subtraction is done in long long because the widest row would overflow int. Only narrow
    // ranges must show both ends, since 2000 draws cannot be expected to hit the limits of a huge
    // one.
    if (c.hi - static_cast<long long>(c.lo) < 100) {
      EXPECT_TRUE(saw_lo);
      EXPECT_TRUE(saw_hi);
    }
  }
}

TEST(RandomNumbers, DoubleStaysInsideRange) {
  platform::SeedRandom(99);
  // The starting values are reversed so that the first draw replaces both.
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 100000; ++i) {
    const double v = RandomDouble(-2.0, 3.0);
    ASSERT_GE(v, -2.0);
    ASSERT_LE(v, 3.0);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  // The whole range is reached, not a sliver of it.
  EXPECT_LT(lo, -1.9);
  EXPECT_GT(hi, 2.9);
  // Repeatable under one seed.
  platform::SeedRandom(7);
  const double first = RandomDouble(0, 1);
  platform::SeedRandom(7);
  // Exact equality is right for doubles here: the same seed must give the same sequence, bit for
  // bit.
  EXPECT_EQ(RandomDouble(0, 1), first);
}

// Hue is in degrees and wraps: -120 becomes 240, which is blue, and 780 becomes 60, which is
// yellow. For -1e-20, adding 360 rounds to exactly 360, one past the last sector, and the result
// must still be red. A hue that is not finite gives black.
TEST(ColourMaths, HsvToRgbSectors) {
  struct Case {
    double h, s, v;
    double r, g, b;
  };
  const std::vector<Case> cases = {
      {0, 1, 1, 1, 0, 0},        {60, 1, 1, 1, 1, 0},       {120, 1, 1, 0, 1, 0},
      {180, 1, 1, 0, 1, 1},      {240, 1, 1, 0, 0, 1},      {300, 1, 1, 1, 0, 1},
      {360, 1, 1, 1, 0, 0},      {-120, 1, 1, 0, 0, 1},     {780, 1, 1, 1, 1, 0},
      {30, 1, 1, 1, 0.5, 0},     {0, 0, 0.5, 0.5, 0.5, 0.5}, {-1e-20, 1, 1, 1, 0, 0},
      {NAN, 1, 1, 0, 0, 0},      {INFINITY, 1, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hue " << c.h);
    double r = 9, g = 9, b = 9;  // stale values the call must not leave behind
    HsvToRgb(c.h, c.s, c.v, r, g, b);
    EXPECT_NEAR(r, c.r, 1e-9);
    EXPECT_NEAR(g, c.g, 1e-9);
    EXPECT_NEAR(b, c.b, 1e-9);
  }
}

// The text ends at the first carriage return or line feed wherever it stands, so "a\rb\n" becomes
// "a". The char buffer and std::string forms must agree on every row.
TEST(TextUtilities, StripNewline) {
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> cases = {
      {"line\r\n", "line"}, {"line\n", "line"}, {"line", "line"}, {"", ""},
      {"a\nb", "a"},        {"a\rb\n", "a"},    {"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string buf = c.in;
    std::vector<char> cbuf(buf.begin(), buf.end());
    // The range copy above leaves out the terminator, which the char pointer form needs to find
    // the end.
    cbuf.push_back('\0');
    StripNewline(cbuf.data());
    EXPECT_STREQ(cbuf.data(), c.out);
    StripNewline(buf);
    EXPECT_EQ(buf, c.out);
  }
  // The cast selects the char pointer form, which must accept null.
  StripNewline(static_cast<char*>(nullptr));  // no crash
}

// The scripted answers are used in order: first a chosen folder, then an empty optional for a
// cancelled dialog. A true result covers both, so only the folder text tells them apart.
TEST(FolderDialog, AnswersAndKeepsInitialFolder) {
  platform::ScriptedResponder responder;
  responder.file_answers.push_back(std::string("/home/u/Pictures"));
  responder.file_answers.push_back(std::nullopt);
  std::string folder = "before";
  EXPECT_TRUE(BrowseForFolder(folder, "/start", "Pick a folder"));
  EXPECT_EQ(folder, "/home/u/Pictures");
  ASSERT_EQ(responder.file_requests.size(), 1u);
  EXPECT_EQ(responder.file_requests[0].kind, platform::FileDialogKind::kFolder);
  EXPECT_EQ(responder.file_requests[0].initial_folder, "/start");
  EXPECT_EQ(responder.file_requests[0].title, "Pick a folder");
  EXPECT_EQ(BrowseForFolderInitialFolder(), "/start");
  // Cancelled: still true, the folder as it was.
  EXPECT_TRUE(BrowseForFolder(folder, "/other", "t"));
  EXPECT_EQ(folder, "/home/u/Pictures");
  // The initial folder is remembered from the latest call even when that dialog was cancelled.
  EXPECT_EQ(BrowseForFolderInitialFolder(), "/other");
}

namespace {
// The pump is installed as a plain function pointer, which cannot carry state, so the count lives
// at namespace scope.
int g_pumped = 0;
int CountingPump() { return ++g_pumped; }
}  // namespace

TEST(MessagePump, GoesThroughInstalledPump) {
  g_pumped = 0;
  platform::SetMessagePump(&CountingPump);
  // The installed pump returns 1 here, yet the result is 0: its return value is not passed on.
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(g_pumped, 1);
  // Null removes the pump, so later tests in this process do not call the counter; the unchanged
  // count below confirms it.
  platform::SetMessagePump(nullptr);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(g_pumped, 1);
}
