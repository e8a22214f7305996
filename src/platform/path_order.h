// The one comparator for path order: bytes compared with ASCII letters folded,
// ties broken on the raw bytes, so "A.jpg" and "a.jpg" are two paths that sort
// next to each other. Path identity is exact bytes. Every sort by path, binary
// search, duplicate removal, relocation and CSV import uses it.
#pragma once

#include <string_view>

namespace platform {

// <0, 0, >0; 0 only for identical bytes.
int ComparePaths(std::string_view a, std::string_view b);

struct PathLess {
  bool operator()(std::string_view a, std::string_view b) const { return ComparePaths(a, b) < 0; }
};

// The path separator; in the names of the path helpers "backslash" means it.
constexpr char kPathSep = '/';

}  // namespace platform
