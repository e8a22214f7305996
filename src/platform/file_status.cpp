// File status through stat(2); folders made with mkdir(2), one per separator.
#include "platform/file_status.h"

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/path_order.h"

std::int64_t GetFileSizeStat(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::int64_t GetFileModTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtime);
}

bool MakeFolderPath(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] != platform::kPathSep) continue;
    const std::string part = path.substr(0, i);
    ::mkdir(part.c_str(), 0777);  // a folder that exists already fails harmlessly
  }
  return true;
}
