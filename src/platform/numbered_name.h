// Numbered file names ("a_01.jpg") for copies that must not replace a file, and
// the byte comparison that recognises a copy already there.
#pragma once

#include <string>

// True when both files can be read and hold the same bytes (files of different
// sizes are different).
bool CompareFileBytes(const std::string& path_a, const std::string& path_b);
// Finds the first free name base + separator + number (zero-padded to `digits`)
// + extension, the extension being the file name's part from its last '.'.
// Digits below 1 count as 1, above 9 as 9. With `compare` set, an existing
// candidate holding the same bytes as the file at `path` ends the search: false.
// False, path unchanged, when the name has no '.' or every number is taken.
bool MakeNumberedName(std::string& path, const std::string& separator, int digits, bool compare);
