// Numbered names: candidates are tried in order; a dangling symbolic link
// counts as a taken name.
#include "platform/numbered_name.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/file_io.h"
#include "platform/path_parts.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// True when something (a dangling symbolic link included) has this name.
bool NameTaken(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool CompareFileBytes(const std::string& path_a, const std::string& path_b) {
  struct stat sa, sb;
  if (::stat(path_a.c_str(), &sa) != 0 || ::stat(path_b.c_str(), &sb) != 0) return false;
  // A file that only matches the start of a longer one is a different file.
  if (sa.st_size != sb.st_size) return false;
  FilePtr fa(platform::OpenRegularFileStream(path_a));
  if (!fa) return false;
  FilePtr fb(platform::OpenRegularFileStream(path_b));
  if (!fb) return false;
  std::array<char, 65536> ba, bb;
  for (;;) {
    const std::size_t na = std::fread(ba.data(), 1, ba.size(), fa.get());
    const std::size_t nb = std::fread(bb.data(), 1, bb.size(), fb.get());
    if (na != nb) return false;  // the files changed or one could not be read
    if (na == 0) return !std::ferror(fa.get()) && !std::ferror(fb.get());
    if (std::memcmp(ba.data(), bb.data(), na) != 0) return false;
  }
}

bool MakeNumberedName(std::string& path, const std::string& separator, int digits, bool compare) {
  // Only a dot of the file name counts: one in a folder name is no extension.
  const std::size_t name_start = static_cast<std::size_t>(FindLastBackslash(path) + 1);
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < name_start) return false;
  const std::string base = path.substr(0, dot);
  const std::string ext = path.substr(dot);
  if (digits < 1) digits = 1;
  if (digits > 9) digits = 9;
  std::int64_t max = 1;
  for (int i = 0; i < digits; ++i) max *= 10;
  --max;
  for (std::int64_t i = 1; i <= max; ++i) {
    char number[24];
    std::snprintf(number, sizeof number, "%0*lld", digits, static_cast<long long>(i));
    std::string candidate = base + separator + number + ext;
    if (!NameTaken(candidate)) {
      path = std::move(candidate);
      return true;
    }
    if (compare && CompareFileBytes(candidate, path)) return false;
  }
  return false;
}
