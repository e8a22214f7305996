// Absolute, lexically normal paths (absolute_path.h).
#include "platform/absolute_path.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/path_order.h"

namespace platform {

namespace {

// Appends the pieces of `path` to `pieces`, resolving "." and ".." on the way.
// A ".." with nothing before it is kept only when the path is relative.
void AddPieces(std::string_view path, bool absolute, std::vector<std::string_view>& pieces) {
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t to = path.find(kPathSep, from);
    if (to == std::string_view::npos) to = path.size();
    const std::string_view piece = path.substr(from, to - from);
    from = to + 1;
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (!pieces.empty() && pieces.back() != "..") {
        pieces.pop_back();
        continue;
      }
      if (absolute) continue;  // above the root is the root
    }
    pieces.push_back(piece);
  }
}

// True when the path names a folder by its form: it ends with '/', "/." or
// "/..", or is "." or "..".
bool NamesFolder(std::string_view path) {
  if (path.empty()) return false;
  if (path.back() == kPathSep) return true;
  const std::size_t slash = path.rfind(kPathSep);
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return last == "." || last == "..";
}

}  // namespace

std::string CurrentFolder() {
  char* cwd = ::getcwd(nullptr, 0);
  if (cwd == nullptr) return std::string();
  std::string folder(cwd);
  std::free(cwd);
  return folder;
}

std::string AbsolutePath(std::string_view path, std::string_view current_folder) {
  if (path.empty()) return std::string();
  std::vector<std::string_view> pieces;
  bool absolute = path.front() == kPathSep;
  if (!absolute && !current_folder.empty() && current_folder.front() == kPathSep) {
    AddPieces(current_folder, true, pieces);
    absolute = true;
  }
  AddPieces(path, absolute, pieces);

  std::string out;
  for (std::string_view piece : pieces) {
    if (absolute || !out.empty()) out += kPathSep;
    out.append(piece);
  }
  if (out.empty()) return absolute ? std::string(1, kPathSep) : std::string(".") + kPathSep;
  if (NamesFolder(path)) out += kPathSep;
  return out;
}

std::string AbsolutePath(std::string_view path) { return AbsolutePath(path, CurrentFolder()); }

}  // namespace platform
