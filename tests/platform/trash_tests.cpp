// GLib reads the user data folder once, at its first use, so this file points
// XDG_DATA_HOME at a folder of its own while the program starts, before any
// test runs; the files sent to the trash live in that same folder (one file
// system), so GIO uses the home trash there.
#include "platform/trash.h"

#include <gtest/gtest.h>
#include <gio/gio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace fs = std::filesystem;
using platform::TrashResult;

namespace {

TempDataHome* const g_home = TempDataHome::Add("morvu_trash");

std::string TrashDir() { return g_home->Root() + "/data/Trash"; }

std::string Slurp(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class TrashFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(g_home->Root().empty());
    std::error_code ec;
    fs::remove_all(TrashDir(), ec);
    work_ = g_home->Root() + "/work";
    fs::remove_all(work_, ec);
    fs::create_directories(work_);
  }
  std::string Make(const std::string& name, const std::string& bytes) {
    const std::string p = work_ + "/" + name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::string work_;
};

TEST_F(TrashFile, GoesToTheTrashWithItsInfoRecord) {
  struct Case {
    const char* name;
    std::string file_name;
    std::string trashinfo_path;  // the Path= line as the trash records it
  };
  const std::vector<Case> cases = {
      {"plain name", "a.jpg", "a.jpg"},
      {"blanks and UTF-8", "写真 1.jpg", "%E5%86%99%E7%9C%9F%201.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string p = Make(c.file_name, "picture bytes");
    TrashResult r = platform::MoveToTrash(p);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_FALSE(fs::exists(p));
    EXPECT_EQ(Slurp(TrashDir() + "/files/" + c.file_name), "picture bytes");
    const std::string info = Slurp(TrashDir() + "/info/" + c.file_name + ".trashinfo");
    EXPECT_EQ(info.rfind("[Trash Info]\n", 0), 0u) << info;
    EXPECT_NE(info.find("Path="), std::string::npos);
    EXPECT_NE(info.find(c.trashinfo_path + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos);
  }
}

TEST_F(TrashFile, TwoFilesOfOneNameAreBothKept) {
  const std::string first = Make("same.jpg", "first");
  ASSERT_TRUE(platform::MoveToTrash(first).ok);
  const std::string second = Make("same.jpg", "second");
  ASSERT_TRUE(platform::MoveToTrash(second).ok);
  std::vector<std::string> kept;
  for (const auto& e : fs::directory_iterator(TrashDir() + "/files")) kept.push_back(Slurp(e.path()));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TrashFile, AFolderGoesWhole) {
  fs::create_directories(work_ + "/album/sub");
  Make("album/sub/x.jpg", "x");
  ASSERT_TRUE(platform::MoveToTrash(work_ + "/album").ok);
  EXPECT_FALSE(fs::exists(work_ + "/album"));
  EXPECT_EQ(Slurp(TrashDir() + "/files/album/sub/x.jpg"), "x");
}

TEST_F(TrashFile, AFailedTrashDeletesNothing) {
  // A file where the trash folder should be: the trash cannot be made.
  fs::create_directories(g_home->Root() + "/data");
  std::ofstream(TrashDir()) << "in the way";
  const std::string p = Make("keep.jpg", "keep me");
  TrashResult r = platform::MoveToTrash(p);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(Slurp(p), "keep me");
  fs::remove(TrashDir());

  TrashResult missing = platform::MoveToTrash(work_ + "/missing.jpg");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.code, G_IO_ERROR_NOT_FOUND);
  EXPECT_FALSE(platform::MoveToTrash("").ok);
}

}  // namespace
