/*
 * Checks reading, inserting, replacing and writing a JPEG comment on real files in a temporary
 * folder. Small files are put together from marker segments, stored with an old modification time,
 * passed to one of the calls and compared byte for byte afterwards. The old time shows whether a
 * file was rewritten, and the folder listing shows whether a temporary file stayed behind. Store
 * failures are provoked through a fault hook, which must be cleared again before other tests run.
 */
#include "imaging/jpeg_comment.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imaging/exif_test_blocks.h"
#include "platform/safe_files.h"

namespace {

using exif_test::AppendSegment;
using exif_test::Bytes;

// A scan header of length 8 (its own 2 bytes plus 6), entropy data and the end marker. The data
// holds FF 00 FE, a stuffed FF followed by the comment code, which must not pass for a comment
// marker.
const Bytes kScan = {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 63, 0, 0x12, 0xFF, 0x00, 0xFE, 0x34, 0xFF, 0xD9};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// The length field counts its own two bytes, so three bytes of content give a length of 5.
Bytes Seg(std::uint8_t code, const Bytes& content) {
  Bytes out;
  AppendSegment(out, code, content);
  return out;
}
Bytes Com(const std::string& text) { return Seg(0xFE, Bytes(text.begin(), text.end())); }
const Bytes kSoi = {0xFF, 0xD8};
const Bytes kApp0 = Seg(0xE0, exif_test::JfifContent());
// A minimal big-endian EXIF block: the identifier, a TIFF header pointing at offset 8, and a
// directory with zero entries.
const Bytes kApp1 = Seg(0xE1, {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0});
const Bytes kDqt = Seg(0xDB, Bytes(65, 3));

// Far enough in the past that a file stored during the test cannot have the same modification
// time.
constexpr std::time_t kOldTime = 1000000000;

// GoogleTest creates a new fixture object for each test, so every test starts with an empty
// folder, removed when the object goes.
class JpegCommentFile : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const Bytes& bytes) {
    std::string p = dir_.File(name);
    EXPECT_TRUE(exif_test::WriteBytes(p, bytes));
    // Set after the write, because writing would bring the modification time back to the present.
    struct timespec times[2] = {{kOldTime, 0}, {kOldTime, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    return p;
  }
  static std::time_t MTime(const std::string& p) {
    struct stat st{};
    stat(p.c_str(), &st);
    return st.st_mtime;
  }
  // The directory order is unspecified, so the tests compare this only with empty or one-name
  // lists.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path)) names.push_back(e.path().filename());
    return names;
  }
  exif_test::TempDir dir_;
};

TEST_F(JpegCommentFile, ReadsTheFirstCommentBeforeTheScan) {
  struct Case {
    const char* name;
    std::string file_name;
    Bytes bytes;
    bool found;
    std::string text;
  };
  // Lengths decide several cases: a length of 1 cannot even cover its own field, and 0x1000 claims
  // 4096 bytes where two follow. The marker FF D0 has no length field, so the reader has to step
  // over just two bytes. The name needs .jpg somewhere, in either case, which .jpeg does not
  // contain.
  const std::vector<Case> cases = {
      {"after APP0 and APP1", "a.jpg", Cat({kSoi, kApp0, kApp1, Com("title"), Com("second"), kDqt, kScan}), true, "title"},
      {"trimmed", "a.jpg", Cat({kSoi, kApp0, Com(" \t word \r\n"), kScan}), true, "word"},
      {"up to a zero byte", "a.jpg", Cat({kSoi, Com(std::string("ab\0cd", 5)), kScan}), true, "ab"},
      {"empty", "a.jpg", Cat({kSoi, Com(""), kScan}), true, ""},
      {"after restart-like markers", "a.jpg", Cat({kSoi, {0xFF, 0xD0}, Com("x"), kScan}), true, "x"},
      {"upper-case suffix", "B.JPG", Cat({kSoi, Com("up"), kScan}), true, "up"},
      {"suffix anywhere", "c.jpg.bak", Cat({kSoi, Com("bak"), kScan}), true, "bak"},
      {".jpeg refused", "d.jpeg", Cat({kSoi, Com("no"), kScan}), false, ""},
      {"only after the scan", "e.jpg", Cat({kSoi, kApp0, kScan, Com("late")}), false, ""},
      {"end of image first", "f.jpg", Cat({kSoi, {0xFF, 0xD9}, Com("late")}), false, ""},
      {"length below 2", "g.jpg", Cat({kSoi, {0xFF, 0xE0, 0x00, 0x01}, Com("x")}), false, ""},
      {"segment past the end", "h.jpg", Cat({kSoi, {0xFF, 0xFE, 0x10, 0x00, 'a', 'b'}}), false, ""},
      {"not a marker", "i.jpg", Bytes{'G', 'I', 'F', '8'}, false, ""},
      {"empty file", "j.jpg", Bytes{}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Put(c.file_name, c.bytes);
    // The preset text proves that an empty comment really clears the string. After a failed read
    // its content is not checked.
    std::string text = "unchanged";
    EXPECT_EQ(ReadJpegComment(p, text), c.found);
    if (c.found) {
      EXPECT_EQ(text, c.text);
    }
  }
  std::string text;
  EXPECT_FALSE(ReadJpegComment(dir_.File("missing.jpg"), text));
}

TEST_F(JpegCommentFile, InsertGoesRightAfterTheFirstSegment) {
  struct Case {
    const char* name;
    Bytes before;
    std::string text;
    Bytes after;
  };
  // The comment goes behind whichever application segment comes first, even between APP1 and APP0.
  // The length counts bytes, not characters: the two Japanese characters take three bytes each in
  // UTF-8, which gives 8.
  const std::vector<Case> cases = {
      {"after APP0", Cat({kSoi, kApp0, kDqt, kScan}), "abc",
       Cat({kSoi, kApp0, {0xFF, 0xFE, 0x00, 0x05, 'a', 'b', 'c'}, kDqt, kScan})},
      {"after APP1", Cat({kSoi, kApp1, kApp0, kScan}), "t", Cat({kSoi, kApp1, Com("t"), kApp0, kScan})},
      {"empty text", Cat({kSoi, kApp0, kScan}), "", Cat({kSoi, kApp0, {0xFF, 0xFE, 0x00, 0x02}, kScan})},
      {"UTF-8 text", Cat({kSoi, kApp0, kScan}), "写真", Cat({kSoi, kApp0, Com("写真"), kScan})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Put("p.jpg", c.before);
    EXPECT_TRUE(InsertJpegComment(p, c.text));
    EXPECT_EQ(exif_test::ReadBytes(p), c.after);
    EXPECT_EQ(Names(), std::vector<std::string>{"p.jpg"});  // no temporary file left
  }
}

TEST_F(JpegCommentFile, ReplaceChangesOnlyTheFirstComment) {
  auto p = Put("r.jpg", Cat({kSoi, kApp1, {0xFF, 0xFE, 0x00, 0x07, 'h', 'e', 'l', 'l', 'o'}, Com("keep"), kDqt, kScan}));
  ASSERT_TRUE(ReplaceJpegComment(p, "hi"));
  EXPECT_EQ(exif_test::ReadBytes(p),
            Cat({kSoi, kApp1, {0xFF, 0xFE, 0x00, 0x04, 'h', 'i'}, Com("keep"), kDqt, kScan}));
  // An empty text leaves an empty comment segment of length 2 in place; the segment is not
  // removed, and the second comment does not move up to be replaced.
  ASSERT_TRUE(ReplaceJpegComment(p, ""));
  EXPECT_EQ(exif_test::ReadBytes(p), Cat({kSoi, kApp1, {0xFF, 0xFE, 0x00, 0x02}, Com("keep"), kDqt, kScan}));
  EXPECT_EQ(Names(), std::vector<std::string>{"r.jpg"});
}

TEST_F(JpegCommentFile, RefusedWritesLeaveTheFileAsItWas) {
  // One byte over the limit, the smallest text that must be refused.
  const std::string too_long(kMaxJpegCommentBytes + 1, 'x');
  enum Op { kInsert, kReplace, kWrite };
  struct Case {
    const char* name;
    Op op;
    std::string file_name;
    Bytes bytes;
    std::string text;
    mode_t mode;
  };
  const Bytes plain = Cat({kSoi, kApp0, kScan});
  const Bytes commented = Cat({kSoi, kApp0, Com("old"), kScan});
  // The first segment must be sound and of an accepted kind: a quantisation table there is
  // refused, and so is a length of 0x4000 with two bytes behind it. A damaged segment also ends
  // the search, so the valid comment after it is not replaced. The 0444 case matters because
  // renaming over a file depends on the folder's permissions, not on the file's own.
  const std::vector<Case> cases = {
      {"quantisation table first", kInsert, "q.jpg", Cat({kSoi, kDqt, kScan}), "t", 0644},
      {"quantisation table first, write", kWrite, "q.jpg", Cat({kSoi, kDqt, kScan}), "t", 0644},
      {".jpeg path", kWrite, "p.jpeg", plain, "t", 0644},
      {"no comment to replace", kReplace, "n.jpg", plain, "t", 0644},
      {"end of image before a comment", kReplace, "e.jpg", Cat({kSoi, kApp0, {0xFF, 0xD9}}), "t", 0644},
      {"first length below 2", kInsert, "l.jpg", Cat({kSoi, {0xFF, 0xE0, 0x00, 0x01}, kScan}), "t", 0644},
      {"first length zero", kWrite, "z.jpg", Cat({kSoi, {0xFF, 0xE0, 0x00, 0x00}, kScan}), "t", 0644},
      {"first segment past the end", kInsert, "s.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 1, 2}, "t", 0644},
      {"damaged segment before the comment", kReplace, "d.jpg",
       Cat({kSoi, {0xFF, 0xE1, 0x00, 0x01}, Com("old"), kScan}), "t", 0644},
      {"text too long to insert", kInsert, "t.jpg", plain, too_long, 0644},
      {"text too long to replace", kWrite, "t.jpg", commented, too_long, 0644},
      {"read-only picture", kWrite, "ro.jpg", commented, "new", 0444},
      {"shorter than a header", kInsert, "h.jpg", Bytes{0xFF, 0xD8, 0xFF}, "t", 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Put(c.file_name, c.bytes);
    // The mode is set only now, since Put has to write the file first.
    ASSERT_EQ(chmod(p.c_str(), c.mode), 0);
    bool ok = c.op == kInsert ? InsertJpegComment(p, c.text)
              : c.op == kReplace ? ReplaceJpegComment(p, c.text)
                                 : WriteJpegComment(p, c.text);
    EXPECT_FALSE(ok);
    EXPECT_EQ(exif_test::ReadBytes(p), c.bytes);
    // Catches a rewrite that stored identical bytes, which the comparison above cannot see.
    EXPECT_EQ(MTime(p), kOldTime);
    EXPECT_EQ(Names(), std::vector<std::string>{c.file_name});
    chmod(p.c_str(), 0644);
    // The file has to go before the next case, which expects its own name alone in the folder.
    std::filesystem::remove(p);
  }
  // A write to a missing path must fail without creating the file.
  EXPECT_FALSE(WriteJpegComment(dir_.File("missing.jpg"), "t"));
  EXPECT_TRUE(Names().empty());
}

TEST_F(JpegCommentFile, WriteSkipsAnEqualCommentAndOtherwiseReplacesOrInserts) {
  struct Case {
    const char* name;
    Bytes before;
    std::string text;
    Bytes after;
    bool rewritten;
  };
  // The stored comment is compared after trimming, so "  word  " equals "word" and keeps its
  // spaces on disk. Skipping the store still counts as success.
  const std::vector<Case> cases = {
      {"equal after trimming", Cat({kSoi, kApp0, Com("  word  "), kScan}), "word",
       Cat({kSoi, kApp0, Com("  word  "), kScan}), false},
      {"different", Cat({kSoi, kApp0, Com("old"), kScan}), "new", Cat({kSoi, kApp0, Com("new"), kScan}), true},
      {"none yet", Cat({kSoi, kApp0, kScan}), "new", Cat({kSoi, kApp0, Com("new"), kScan}), true},
      {"a blank text over an empty comment", Cat({kSoi, kApp0, Com(""), kScan}), "",
       Cat({kSoi, kApp0, Com(""), kScan}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Put("w.jpg", c.before);
    EXPECT_TRUE(WriteJpegComment(p, c.text));
    EXPECT_EQ(exif_test::ReadBytes(p), c.after);
    // A rewritten file gets the current time, while a skipped one keeps the old time from Put.
    EXPECT_EQ(MTime(p) != kOldTime, c.rewritten);
    std::string back;
    EXPECT_TRUE(ReadJpegComment(p, back));
  }
}

TEST_F(JpegCommentFile, RewriteKeepsPermissionsAndFollowsALink) {
  auto real = Put("real.jpg", Cat({kSoi, kApp0, kScan}));
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  const std::string link = dir_.File("link.jpg");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  // The new content has to reach the link's target; a rename onto the link's own path would turn
  // it into a regular file. The link is named .jpg because the path's suffix is checked.
  ASSERT_TRUE(WriteJpegComment(link, "via link"));
  struct stat st{};
  // lstat looks at the link itself, while the stat below follows it to the picture.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions to compare.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(exif_test::ReadBytes(real), Cat({kSoi, kApp0, Com("via link"), kScan}));
}

// Returning true makes the given step fail, here the rename; the next hook does the same for the
// write.
bool FailRename(platform::FsStep step, const std::string&) { return step == platform::FsStep::kRename; }
bool FailWrite(platform::FsStep step, const std::string&) { return step == platform::FsStep::kWrite; }

TEST_F(JpegCommentFile, AFailedStoreIsReportedAndLeavesNoTrace) {
  const Bytes before = Cat({kSoi, kApp0, Com("old"), kScan});
  for (auto hook : {&FailRename, &FailWrite}) {
    auto p = Put("f.jpg", before);
    platform::SetFsFaultHook(hook);
    const bool replaced = WriteJpegComment(p, "new");
    const bool inserted = InsertJpegComment(p, "new");
    // Both results are kept in variables so that the hook is cleared before the checks and cannot
    // affect later file work.
    platform::SetFsFaultHook(nullptr);
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(exif_test::ReadBytes(p), before);
    EXPECT_EQ(MTime(p), kOldTime);
    EXPECT_EQ(Names(), std::vector<std::string>{"f.jpg"});
  }
}

}  // namespace
