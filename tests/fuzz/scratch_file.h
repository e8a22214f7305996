// One file for the fuzz targets that read from a file, reused by every run of
// the process and removed at exit.
#pragma once

#include <string>

#include "imaging/exif_test_blocks.h"

namespace fuzz {

inline const std::string& ScratchFile() {
  static const std::string path = [] {
    static exif_test::TempDir dir;
    return dir.File("input.jpg");
  }();
  return path;
}

}  // namespace fuzz
