// GLib reads the user data folder once, at its first use, so the trash used
// here is pointed at a folder of this test program while it starts.
#include "tools/file_utils.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/codecs/codec.h"
#include "imaging/exif_reader.h"
#include "imaging/exif_test_blocks.h"
#include "imaging/kit_image.h"
#include "platform/dialogs.h"
#include "platform/safe_files.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;
using exif_test::Bytes;

namespace {

// The one root shared by all tests here: their work folders lie directly under it, and the trash
// under its data folder.
TempDataHome* const g_home = TempDataHome::Add("morvu_utils");

class FileUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(g_home->Root().empty());
    // Named after the running test, so tests do not meet each other's files.
    work_ = g_home->Root() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(work_);
  }
  void TearDown() override {
    // Gives the owner full rights back first, since a folder without them could not be emptied.
    // Errors go into ec and are ignored, so the clean-up does not throw.
    std::error_code ec;
    fs::permissions(work_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(work_, ec);
  }
  // The mode is set after writing, which makes it exact whatever the umask and lets a read-only
  // file have contents. Writing the same name again needs the file to be writable by then.
  std::string Put(const std::string& name, const Bytes& b, mode_t mode = 0644) {
    const std::string p = work_ + "/" + name;
    EXPECT_TRUE(exif_test::WriteBytes(p, b));
    EXPECT_EQ(chmod(p.c_str(), mode), 0);
    return p;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : responder_.messages) texts.push_back(m.text);
    return texts;
  }
  std::string work_;
  platform::ScriptedResponder responder_;  // installed while the test runs
};

TEST_F(FileUtils, SetFileTimeStampSetsTheModificationTimeAndClearsReadOnly) {
  struct Case {
    const char* name;
    mode_t before, after;
    std::int64_t time;
  };
  const std::vector<Case> cases = {
      {"writable", 0644, 0644, 1078095600},
      {"read-only", 0444, 0644, 1000000000},
      {"owner read-only, group writable", 0464, 0664, 31503600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = Put("t.jpg", {1, 2, 3}, c.before);
    // utimensat takes the access time first and the modification time second. The odd old values
    // make any unwanted change to either one show.
    struct timespec old[2] = {{1234567, 0}, {7654321, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), old, 0), 0);
    EXPECT_TRUE(SetFileTimeStamp(p, c.time));
    struct stat st{};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, c.time);
    EXPECT_EQ(st.st_atime, 1234567);  // the access time stays as it was
    // Only the owner's write bit is added: 0464 becomes 0664 and 0444 becomes 0644, with the group
    // and other bits kept.
    EXPECT_EQ(st.st_mode & 07777, c.after);
    EXPECT_EQ(exif_test::ReadBytes(p), (Bytes{1, 2, 3}));
  }
  EXPECT_FALSE(SetFileTimeStamp(work_ + "/missing.jpg", 1000));
  // A missing file is a failure and must not be created by the attempt.
  EXPECT_FALSE(fs::exists(work_ + "/missing.jpg"));
}

TEST_F(FileUtils, ShortcutsAreLinksNamedAfterTheFile) {
  struct Case {
    const char* name;
    std::string target;
    std::string folder;  // under work_
    std::string link;    // the link made, under work_
  };
  const std::vector<Case> cases = {
      {"plain", "/photos/a.jpg", "list1/", "list1/a.jpg.lnk"},
      {"UTF-8 name", "/photos/写真 1.jpg", "list2/", "list2/写真 1.jpg.lnk"},
      {"folder without a trailing separator", "/photos/b.png", "list3", "list3/b.png.lnk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(work_ + "/" + c.folder);
    // The link is named after the last part of the target plus ".lnk". The targets are not created
    // here; a link to a file that is not there is made and read back all the same.
    ASSERT_TRUE(MakeShortcutInFolder(c.target, work_ + "/" + c.folder));
    std::string resolved;
    EXPECT_TRUE(ResolveShortcutTarget(work_ + "/" + c.link, resolved));
    EXPECT_EQ(resolved, c.target);
    // Starts non-empty to show that ResolveShortcut clears the arguments, as a link carries none.
    std::string args = "old", target;
    EXPECT_TRUE(ResolveShortcut(target, &args, work_ + "/" + c.link));
    EXPECT_EQ(args, "");
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FileUtils, AUsedShortcutNameIsNeverReplaced) {
  const std::string list = work_ + "/list/";
  fs::create_directories(list);
  ASSERT_TRUE(MakeShortcutInFolder("/one/a.jpg", list));
  ASSERT_TRUE(MakeShortcutInFolder("/one/a.jpg", list));  // already there: nothing new
  // Same file name but another target: the first link stays and the new one becomes a_2.jpg.lnk.
  ASSERT_TRUE(MakeShortcutInFolder("/two/a.jpg", list));
  Put("list/x.jpg.lnk", {9, 9});  // a real file in the way
  ASSERT_TRUE(MakeShortcutInFolder("/one/x.jpg", list));
  std::vector<std::pair<std::string, std::string>> links;
  for (const auto& e : fs::directory_iterator(list)) {
    std::string t;
    // The result is ignored on purpose: for the real file nothing resolves, t stays empty, and
    // that is the entry expected for x.jpg.lnk.
    ResolveShortcutTarget(e.path(), t);
    links.emplace_back(e.path().filename(), t);
  }
  // A directory iterator gives no fixed order, so the pairs are sorted before comparing.
  std::sort(links.begin(), links.end());
  const std::vector<std::pair<std::string, std::string>> want = {
      {"a.jpg.lnk", "/one/a.jpg"}, {"a_2.jpg.lnk", "/two/a.jpg"}, {"x.jpg.lnk", ""}, {"x_2.jpg.lnk", "/one/x.jpg"}};
  EXPECT_EQ(links, want);
  EXPECT_EQ(exif_test::ReadBytes(list + "x.jpg.lnk"), (Bytes{9, 9}));
}

TEST_F(FileUtils, ShortcutFailuresAreShown) {
  struct Case {
    const char* name;
    std::string target, folder;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"no separator", "a.jpg", work_ + "/", "Make Link Error3"},
      {"empty path", "", work_ + "/", "Make Link Error3"},
      {"missing folder", "/photos/a.jpg", work_ + "/nowhere/", "Make Link Error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that exactly one message must come from this call alone.
    responder_.messages.clear();
    EXPECT_FALSE(MakeShortcutInFolder(c.target, c.folder));
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
  // A failed resolve must empty the output rather than leave an old target in it.
  std::string t = "stale";
  Put("plain.lnk", {1});
  EXPECT_FALSE(ResolveShortcutTarget(work_ + "/plain.lnk", t));
  EXPECT_EQ(t, "");
  EXPECT_FALSE(ResolveShortcutTarget(work_ + "/missing.lnk", t));
}

TEST_F(FileUtils, ARelativeTargetIsStoredAbsolute) {
  const std::string old = fs::current_path();
  // The working folder belongs to the whole process, so it is changed only around the call and put
  // back before an ASSERT can leave the test.
  fs::current_path(work_);
  const bool made = CreateShortcut(work_ + "/r.lnk", "Created by Morvu", "pics/r.jpg");
  fs::current_path(old);
  ASSERT_TRUE(made);
  std::string t;
  ASSERT_TRUE(ResolveShortcutTarget(work_ + "/r.lnk", t));
  EXPECT_EQ(t, work_ + "/pics/r.jpg");
}

TEST_F(FileUtils, ALinkMadeElsewhereWithARelativeTargetResolvesFromItsFolder) {
  // A link made by hand ("ln -s ../pics/a.jpg a.jpg.lnk") names its target from
  // the link's own folder, not from the program's working folder; the target
  // comes back normal, as the catalogue keeps its paths.
  fs::create_directories(work_ + "/list");
  // symlink stores the text as given. Read from the link's folder, list/../pics/a.jpg comes back
  // as pics/a.jpg under work_.
  ASSERT_EQ(symlink("../pics/a.jpg", (work_ + "/list/a.jpg.lnk").c_str()), 0);
  std::string t;
  ASSERT_TRUE(ResolveShortcutTarget(work_ + "/list/a.jpg.lnk", t));
  EXPECT_EQ(t, work_ + "/pics/a.jpg");
}

TEST_F(FileUtils, DeleteSendsToTheTrashAndNeverDeletesForGood) {
  const std::string p = Put("gone.jpg", {5, 6});
  EXPECT_EQ(DeleteFileToRecycleBin(p), 0);
  EXPECT_FALSE(fs::exists(p));
  // The bytes must still be there under the trash's files folder, which proves a move and not a
  // deletion.
  EXPECT_EQ(exif_test::ReadBytes(g_home->Root() + "/data/Trash/files/gone.jpg"), (Bytes{5, 6}));
  EXPECT_NE(DeleteFileToRecycleBin(work_ + "/missing.jpg"), 0);

  // A file where the trash folder should be: the trash fails, the file stays.
  std::error_code ec;
  // The folder has to go first, or the plain file could not take its name.
  fs::remove_all(g_home->Root() + "/data/Trash", ec);
  exif_test::WriteBytes(g_home->Root() + "/data/Trash", {0});
  const std::string kept = Put("kept.jpg", {7});
  EXPECT_NE(DeleteFileToRecycleBin(kept), 0);
  EXPECT_EQ(exif_test::ReadBytes(kept), (Bytes{7}));
  // Removes the blocking file so that the trash can be created again by whatever runs next.
  fs::remove(g_home->Root() + "/data/Trash");
}

// A source JPEG with an EXIF block and a comment, made by the codec layer.
Bytes SourceJpeg() {
  codecs::Raster r;
  EXPECT_TRUE(r.Allocate(24, 16));
  for (std::size_t i = 0; i < r.bits.size(); ++i) r.bits[i] = static_cast<std::uint8_t>(i * 7);
  codecs::EncodeOptions opt;
  // Tag 274 is the orientation, here 6; the save test looks for this value again to prove that the
  // block came through readable.
  opt.jpeg_markers.emplace_back(0xE1, exif_test::BuildExifPayload(
                                          false, {exif_test::Ascii(271, "Maker"), exif_test::Short(274, 6)},
                                          {exif_test::Ascii(36867, "2004:03:01 08:00:00")}));
  const std::string text = "title kw";
  opt.jpeg_markers.emplace_back(0xFE, Bytes(text.begin(), text.end()));
  Bytes out;
  EXPECT_TRUE(codecs::Encode(r, codecs::kTypeJpeg, opt, out));
  return out;
}

// The APP1 and COM segments before the scan, whole.
std::vector<Bytes> KeptSegments(const Bytes& b) {
  std::vector<Bytes> out;
  // Skips the two-byte start marker, so pos is on the first segment. The walk ends at the scan
  // marker 0xDA, at a byte that is not 0xFF, or when fewer than four bytes are left.
  std::size_t pos = 2;
  while (pos + 4 <= b.size() && b[pos] == 0xFF && b[pos + 1] != 0xDA) {
    // The big-endian length counts its own two bytes but not the marker's two. The comment "title
    // kw" has 8 characters, so n is 10, the whole segment is 12 bytes, and pos moves on by 12.
    const std::size_t n = std::size_t{b[pos + 2]} << 8 | b[pos + 3];
    if (b[pos + 1] == 0xE1 || b[pos + 1] == 0xFE) out.emplace_back(b.begin() + pos, b.begin() + pos + 2 + n);
    pos += 2 + n;
  }
  return out;
}

// A plain picture built in memory with no metadata given to it, so segments found after saving
// must come from the source file.
KitImage Edited(int w, int h) {
  KitImage img;
  EXPECT_TRUE(img.Create(w, h));
  img.Clear(200);
  return img;
}

TEST_F(FileUtils, SaveJpegKeepingExifCarriesTheSourceBlock) {
  const Bytes src_bytes = SourceJpeg();
  const std::string src = Put("src.jpg", src_bytes);
  struct Case {
    const char* name;
    std::string target;  // under work_
  };
  const std::vector<Case> cases = {{"new name", "out.jpg"}, {"over the source", "src.jpg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = work_ + "/" + c.target;
    ASSERT_TRUE(SaveJpegKeepingExif(target, src, Edited(40, 30), 80));
    const Bytes saved = exif_test::ReadBytes(target);
    // Compared with the bytes kept in memory, because in the second case the save has just
    // replaced the source file itself.
    EXPECT_EQ(KeptSegments(saved), KeptSegments(src_bytes));
    EXPECT_EQ(KeptSegments(saved).size(), 2u);
    KitImage back;
    ASSERT_TRUE(back.Load(target));
    // The size is that of the edited picture, not the 24 by 16 of the source.
    EXPECT_EQ(back.GetWidth(), 40);
    EXPECT_EQ(back.GetHeight(), 30);
    exif::ExifRecord rec;
    ASSERT_TRUE(exif::ReadJpegExif(saved.data(), saved.size(), rec));
    EXPECT_EQ(rec.orientation, 6);
  }
  // Exactly the two pictures may be in the folder: a temporary file left behind by the save would
  // show up here.
  EXPECT_EQ((std::vector<std::string>{"out.jpg", "src.jpg"}), [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }());
}

// Asks for a failure at the rename step only, so everything before it runs normally.
bool FailRename(platform::FsStep step, const std::string&) { return step == platform::FsStep::kRename; }

TEST_F(FileUtils, AFailedSaveLeavesTheTargetAsItWas) {
  const std::string src = Put("src.jpg", SourceJpeg());
  const Bytes old_target = {'o', 'l', 'd'};
  struct Case {
    const char* name;
    std::string source;
    bool valid_image;
    // Replacing a file by rename needs write permission on the folder, not on the file, so mode
    // 0444 alone would not stop it; the save has to refuse a read-only target itself.
    mode_t target_mode;
    bool fail_rename;
  };
  const std::vector<Case> cases = {
      {"source not a JPEG", Put("src.png", {'P', 'N', 'G'}), true, 0644, false},
      {"source missing", work_ + "/missing.jpg", true, 0644, false},
      {"empty edited image", src, false, 0644, false},
      {"read-only target", src, true, 0444, false},
      {"rename fails", src, true, 0644, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = Put("target.jpg", old_target, c.target_mode);
    if (c.fail_rename) platform::SetFsFaultHook(&FailRename);
    const bool ok = SaveJpegKeepingExif(target, c.source, c.valid_image ? Edited(8, 8) : KitImage(), 90);
    // The hook is global, so it is removed right after the call; otherwise it would stay in force
    // for the following cases and tests.
    platform::SetFsFaultHook(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(exif_test::ReadBytes(target), old_target);
    // Makes the read-only target writable again, or the next case could not write its fresh copy.
    chmod(target.c_str(), 0644);
  }
}

}  // namespace
