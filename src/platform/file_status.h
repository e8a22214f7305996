// What a path's status says (size and modification time) and the folders a
// path names, made where they are missing. Paths are UTF-8 byte strings.
#pragma once

#include <cstdint>
#include <string>

// The file's size from its status; -1 when the status cannot be read.
std::int64_t GetFileSizeStat(const std::string& path);
// The modification time in seconds since 1970; 0 when the status cannot be read.
std::int64_t GetFileModTime(const std::string& path);
// When the path exists: whether it is a folder (nothing is made). Otherwise makes
// every folder named before a separator (the root excepted) and returns true; the
// last component is made only when the path ends with a separator.
bool MakeFolderPath(const std::string& path);
