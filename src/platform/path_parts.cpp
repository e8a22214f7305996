// The path parts: byte scans for the separator.
#include "platform/path_parts.h"

#include "platform/path_order.h"

namespace {
constexpr char kSep = platform::kPathSep;
}  // namespace

int FindLastBackslash(std::string_view text) {
  const std::size_t pos = text.rfind(kSep);
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

int CountBackslashes(std::string_view text) {
  if (text.empty()) return -1;
  int n = 0;
  for (char c : text) n += (c == kSep);
  return n;
}

std::string GetFolderPart(std::string path) {
  const int pos = FindLastBackslash(path);
  // The +1 keeps the separator: "a/b.jpg" has it at 1 and is cut to the two characters "a/".
  if (pos >= 0) path.resize(static_cast<std::size_t>(pos) + 1);
  return path;
}

bool SplitParentFolder(const std::string& folder, std::string& parent, std::string& last) {
  if (folder.size() <= 1) return false;
  // Only a trailing separator is dropped: a folder given without one keeps its
  // last character instead of losing it.
  std::string_view rest(folder);
  // Just one separator goes: "/photos//" leaves "/photos/", which splits into "/photos" and an
  // empty last part.
  if (rest.back() == kSep) rest.remove_suffix(1);
  const int pos = FindLastBackslash(rest);
  if (pos < 0) return false;
  // rest still looks into folder, so neither output may be the same string as folder. For
  // "/photos/" the cut is at 0, and parent becomes empty.
  parent.assign(rest.substr(0, static_cast<std::size_t>(pos)));
  last.assign(rest.substr(static_cast<std::size_t>(pos) + 1));
  return true;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name,
               std::string& extension) {
  const int sep = FindLastBackslash(path);
  const std::size_t name_start = sep < 0 ? 0 : static_cast<std::size_t>(sep) + 1;
  folder = path.substr(0, name_start);
  const std::string_view file = std::string_view(path).substr(name_start);
  // The search covers the file name alone, so the dot in "a.b/c" makes no extension. A name like
  // ".jpg" is all extension, with an empty name.
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    name.assign(file);
    extension.clear();
  } else {
    name.assign(file.substr(0, dot));
    extension.assign(file.substr(dot));
  }
}
