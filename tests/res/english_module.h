// Where tests find the English resource module: the folder MORVU_BIN names, or
// the program folder beside the test's own folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace res::test {

inline std::string EnglishModuleFolder() {
  const char* bin = std::getenv("MORVU_BIN");
  if (bin != nullptr && *bin != '\0') return std::string(bin) + "/";
  return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/../bin/";
}

}  // namespace res::test
