// The folder view of one folder (see folder_view.h).
#include "view/folder_view.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/path_parts.h"

namespace view {
namespace {

constexpr std::size_t kMostFolders = 8192;

// The cast to unsigned char is required: toupper is undefined for negative values, which bytes
// above 127 can be.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

// Only neighbouring records are compared, so the records must be in path order for each folder to
// take one entry. The cap counts these entries, not records.
int FirstRecordOfFolder(catalog::CPictureDb& db, const std::string& folder) {
  // Each folder once, with its first record, in the walk's order.
  std::vector<std::pair<std::string, int>> folders;
  std::string previous;
  bool any = false;
  const std::vector<catalog::DbRecord>& records = db.Records();
  for (std::size_t i = 0; i < records.size() && folders.size() < kMostFolders; ++i) {
    if (records[i].IsNote()) continue;
    std::string path;
    db.GetPath(static_cast<int>(i), path);
    std::string part = GetFolderPart(path);
    // `any` is needed because a first record with an empty folder part would equal the initial
    // `previous` and be skipped.
    if (any && part == previous) continue;
    any = true;
    previous = part;
    folders.emplace_back(Upper(std::move(part)), static_cast<int>(i));
  }
  // An exact match wins even when a folder inside it comes earlier. The wanted path's final '/'
  // keeps "/photos/" from matching "/photos2/".
  const std::string wanted = Upper(folder);
  for (const auto& [name, first] : folders)
    if (name == wanted) return first;
  for (const auto& [name, first] : folders)
    if (name.compare(0, wanted.size(), wanted) == 0) return first;
  return -1;
}

bool ShowFolderInDirectoryView(ViewState& state, catalog::CPictureDb& db,
                               const std::string& folder) {
  // The lookup comes before any write, so a failure leaves the view as it was.
  const int first = FirstRecordOfFolder(db, folder);
  if (first < 0) return false;
  state.m_FirstRowOffset = 0;
  state.settings.PicStartIndex = first;
  state.m_Selection.clear();
  return true;
}

}  // namespace view
