// The set commit and its recovery. Temporaries are the hidden, unique files
// that platform::AtomicFile makes beside a target (".<name>.XXXXXX"); the marker
// lists "temporary<TAB>target" per line after its magic line and is itself put
// in place atomically, so it is either absent or whole.
#include "catalog/save_set.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "catalog/index_file.h"
#include "catalog/picture_db.h"
#include "platform/file_io.h"
#include "platform/safe_files.h"

namespace catalog {

namespace {

constexpr char kMarkerMagic[] = "MORVU_SAVESET_001";

// The files a set may hold; stray temporaries of these are removed on recovery.
const char* const kMembers[] = {kIndexFileName,  kKeywordFileName, kFileNameFileName,
                                kTitleFileName,  kColourFileName,  kDataFileName,
                                kCommitMarkerName};

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\n') == std::string::npos &&
         name.find('\t') == std::string::npos;
}

// ".<member>.XXXXXX" as AtomicFile names its temporaries.
bool IsMemberTemporary(const std::string& file) {
  for (const char* member : kMembers) {
    const std::string prefix = std::string(".") + member + ".";
    if (file.size() == prefix.size() + 6 && file.compare(0, prefix.size(), prefix) == 0) {
      return true;
    }
  }
  return false;
}

void RemoveStrayTemporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stray;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (IsMemberTemporary(name)) stray.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : stray) unlink((folder + name).c_str());
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

std::optional<Pairs> ParseMarker(const std::string& text) {
  Pairs pairs;
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (first) {
      if (line != kMarkerMagic) return std::nullopt;
      first = false;
      continue;
    }
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    std::string temp = line.substr(0, tab);
    std::string target = line.substr(tab + 1);
    if (!IsPlainName(temp) || !IsPlainName(target)) return std::nullopt;
    pairs.emplace_back(std::move(temp), std::move(target));
  }
  if (first) return std::nullopt;
  return pairs;
}

// Renames every listed temporary that is still there over its target. A
// temporary that is gone was renamed before.
bool FinishRenames(const std::string& folder, const Pairs& pairs) {
  bool ok = true;
  for (const auto& [temp, target] : pairs) {
    const std::string from = folder + temp;
    if (!platform::FileExists(from)) continue;
    if (!platform::RenameReplacing(from, folder + target)) ok = false;
  }
  return ok;
}

std::string FolderForSync(const std::string& folder) {
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace

SaveSet::SaveSet(std::string folder) : folder_(std::move(folder)) {}

SaveSet::~SaveSet() {
  if (!done_) Abort();
}

bool SaveSet::AddFile(const std::string& name, std::string_view bytes) {
  if (failed_ || done_ || !IsPlainName(name)) {
    failed_ = true;
    return false;
  }
  platform::AtomicFile file;
  if (!file.Open(folder_ + name) || !file.Write(bytes) || !file.Finish()) {
    file.Abort();
    failed_ = true;
    return false;
  }
  std::string temp = file.Release();
  const std::size_t slash = temp.rfind('/');
  if (slash != std::string::npos) temp.erase(0, slash + 1);
  entries_.push_back({std::move(temp), name, true});
  return true;
}

bool SaveSet::AddFinishedFile(const std::string& temp_name, const std::string& name) {
  if (failed_ || done_ || !IsPlainName(temp_name) || !IsPlainName(name) ||
      !platform::IsRegularFile(folder_ + temp_name)) {
    failed_ = true;
    return false;
  }
  entries_.push_back({temp_name, name, false});
  return true;
}

void SaveSet::Abort() {
  for (const Entry& e : entries_) {
    if (e.owned) unlink((folder_ + e.temp).c_str());
  }
  entries_.clear();
  done_ = true;
}

CommitResult SaveSet::Commit() {
  if (done_ || failed_) {
    Abort();
    return CommitResult::kFailed;
  }
  std::string marker = std::string(kMarkerMagic) + "\n";
  for (const Entry& e : entries_) marker += e.temp + "\t" + e.target + "\n";
  platform::AtomicFile file;
  if (!file.Open(folder_ + kCommitMarkerName) || !file.Write(marker) ||
      file.Commit(true) != platform::FileOpResult::kOk) {
    Abort();
    return CommitResult::kFailed;
  }
  // From here on the new set is the catalogue: a failure is finished later.
  done_ = true;
  Pairs pairs;
  for (const Entry& e : entries_) pairs.emplace_back(e.temp, e.target);
  entries_.clear();
  if (!FinishRenames(folder_, pairs)) return CommitResult::kPending;
  if (!platform::SyncFolder(FolderForSync(folder_))) return CommitResult::kPending;
  unlink((folder_ + kCommitMarkerName).c_str());
  platform::SyncFolder(FolderForSync(folder_));
  return CommitResult::kCommitted;
}

RecoverResult RecoverFileSet(const std::string& folder) {
  const std::string marker_path = folder + kCommitMarkerName;
  RecoverResult result = RecoverResult::kNothing;
  if (platform::FileExists(marker_path)) {
    const std::optional<std::string> text = platform::ReadFileText(marker_path);
    if (!text) return RecoverResult::kFailed;
    const std::optional<Pairs> pairs = ParseMarker(*text);
    if (!pairs) return RecoverResult::kFailed;
    if (!FinishRenames(folder, *pairs)) return RecoverResult::kFailed;
    if (!platform::SyncFolder(FolderForSync(folder))) return RecoverResult::kFailed;
    if (unlink(marker_path.c_str()) != 0) return RecoverResult::kFailed;
    result = RecoverResult::kFinished;
  }
  // Temporaries of a set that never reached its marker (or of the marker).
  DIR* dir = opendir(FolderForSync(folder).c_str());
  bool stray = false;
  if (dir != nullptr) {
    while (dirent* entry = readdir(dir)) {
      if (IsMemberTemporary(entry->d_name)) stray = true;
    }
    closedir(dir);
  }
  if (stray) {
    RemoveStrayTemporaries(folder);
    if (result == RecoverResult::kNothing) result = RecoverResult::kRolledBack;
  }
  platform::SyncFolder(FolderForSync(folder));
  return result;
}

}  // namespace catalog
