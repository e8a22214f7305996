// A temporary folder for one test, removed with everything in it afterwards;
// and a user data folder of its own for a whole test program.
#pragma once

#include <dirent.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Names in a folder, sorted ("." and ".." left out).
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") out.push_back(n);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class TempFolder {
 public:
  TempFolder() {
    std::string templ = "/tmp/morvu_test_XXXXXX";
    if (mkdtemp(templ.data()) != nullptr) path_ = templ + "/";
  }
  ~TempFolder() {
    if (path_.empty()) return;
    nftw(path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); },
         16, FTW_DEPTH | FTW_PHYS);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing '/'.
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ + name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const {
    struct stat st;
    return lstat((path_ + name).c_str(), &st) == 0;
  }
  // Names in the folder, sorted.
  std::vector<std::string> Names() const { return FolderNames(path_); }

 private:
  std::string path_;
};

// GLib reads the user data folder once, at its first use: a test program
// whose code reaches the trash points XDG_DATA_HOME at "<Root()>/data" while it
// starts, before any test runs, with
//   TempDataHome* const g_home = TempDataHome::Add("morvu_trash");
// The files sent to the trash must live under Root() too (one file system), so
// that GIO uses the home trash there. Removed after the last test.
class TempDataHome : public ::testing::Environment {
 public:
  explicit TempDataHome(const std::string& prefix) {
    std::string templ = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (mkdtemp(templ.data()) != nullptr) root_ = templ;
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    setenv("GIO_USE_VFS", "local", 1);
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  // The folder, without a trailing '/'; empty when it could not be made.
  const std::string& Root() const { return root_; }

  static TempDataHome* Add(const std::string& prefix) {
    return static_cast<TempDataHome*>(::testing::AddGlobalTestEnvironment(new TempDataHome(prefix)));
  }

 private:
  std::string root_;
};

// A test fixture over a TempFolder: dir_ is the folder with a trailing '/', and
// Write answers the path of the file it wrote.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }
  std::string Write(const std::string& name, const std::string& bytes) {
    folder_.Write(name, bytes);
    return folder_ / name;
  }
  TempFolder folder_;
  const std::string dir_ = folder_.path();
};
