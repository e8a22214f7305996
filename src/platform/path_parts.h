// The parts of a path: its last separator, its folder part, its parent folder,
// and folder, name and extension.
//
// In the names below "backslash" means the path separator '/' (platform::kPathSep).
// Paths are UTF-8 byte strings; a byte scan for '/' is exact in UTF-8, and no
// path is ever cut to a fixed length.
#pragma once

#include <string>
#include <string_view>

// Position of the last separator; -1 when there is none or the text is empty.
int FindLastBackslash(std::string_view text);
// Number of separators; an empty text gives -1.
int CountBackslashes(std::string_view text);
// The path up to and including its last separator; the whole path when it has none.
std::string GetFolderPart(std::string path);
// Splits a folder path "/photos/2004/" into "/photos" and "2004": the trailing
// separator is dropped, then the rest is cut at its last separator. False, outputs
// untouched, when the path has at most one character or no separator remains.
bool SplitParentFolder(const std::string& folder, std::string& parent, std::string& last);
// folder = everything up to and including the last separator; extension = the
// name's part from its last '.' (dot included); name = what lies between.
void SplitPath(const std::string& path, std::string& folder, std::string& name,
               std::string& extension);
