// The set commit and its recovery. Temporaries are the hidden, unique files
// that platform::AtomicFile makes beside a target (".<name>.XXXXXX"); the marker
// lists "temporary<TAB>target" per line after its magic line and is itself put
// in place atomically, so it is either absent or whole.
#include "catalog/save_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "catalog/compaction.h"
#include "catalog/csv_exchange.h"
#include "catalog/index_file.h"
#include "catalog/picture_db.h"
#include "platform/file_io.h"
#include "platform/safe_files.h"

namespace catalog {

namespace {

constexpr char kMarkerMagic[] = "MORVU_SAVESET_001";

// The files a set may replace.
const char* const kMembers[] = {kIndexFileName, kKeywordFileName, kFileNameFileName,
                                kTitleFileName, kColourFileName,  kDataFileName};

bool IsMember(std::string_view name) {
  for (const char* member : kMembers) {
    if (name == member) return true;
  }
  return false;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\n') == std::string::npos &&
         name.find('\t') == std::string::npos;
}

// ".<name>.XXXXXX" as AtomicFile names its temporaries (mkstemp's six letters
// and digits).
bool IsTemporaryOf(std::string_view file, std::string_view name) {
  if (file.size() != name.size() + 8 || file[0] != '.' || file.substr(1, name.size()) != name ||
      file[name.size() + 1] != '.') {
    return false;
  }
  for (const char c : file.substr(name.size() + 2)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A temporary of a member or of the marker.
bool IsMemberTemporary(std::string_view file) {
  for (const char* member : kMembers) {
    if (IsTemporaryOf(file, member)) return true;
  }
  return IsTemporaryOf(file, kCommitMarkerName);
}

std::vector<std::string> NamesIn(const std::string& folder,
                                 const std::function<bool(std::string_view)>& wanted) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    if (wanted(entry->d_name)) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

bool IsRegularEntry(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The renames a marker asks for; nullopt unless it is one a commit writes: the
// magic line, then at least one "temporary<TAB>member" line whose temporary is
// the member's own.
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
    if (!IsMember(target) || !IsTemporaryOf(temp, target)) return std::nullopt;
    pairs.emplace_back(std::move(temp), std::move(target));
  }
  if (pairs.empty()) return std::nullopt;
  return pairs;
}

// Moves a rejected marker and every member temporary aside; true when the
// marker itself was moved.
bool MoveRejectedAside(const std::string& folder) {
  const std::string marker = folder + kCommitMarkerName;
  const bool moved = platform::RenameReplacing(marker, folder + RejectedMarkerName());
  for (const std::string& name : NamesIn(folder, [](std::string_view n) {
         for (const char* member : kMembers) {
           if (IsTemporaryOf(n, member)) return true;
         }
         return false;
       })) {
    platform::RenameReplacing(folder + name, folder + name + kRejectedSuffix);
  }
  platform::SyncFolder(folder.empty() ? std::string(".") : folder);
  return moved;
}

void RemoveStrayTemporaries(const std::string& folder) {
  for (const std::string& name : NamesIn(folder, IsMemberTemporary)) {
    unlink((folder + name).c_str());
  }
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

// The files a set's renames will replace, held open: the blocks of a
// replaced file are freed only when its last descriptor closes.
std::vector<int> HoldTargets(const std::string& folder, const Pairs& pairs) {
  std::vector<int> held;
  for (const auto& pair : pairs) {
    const int fd = open((folder + pair.second).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd >= 0) held.push_back(fd);
  }
  return held;
}

// Lets the replaced files go on a thread of its own: freeing the blocks of a
// large old file takes a while, and nothing waits for it.
void ReleaseInBackground(std::vector<int> held) {
  if (held.empty()) return;
  const auto release = [](const std::vector<int>& fds) {
    for (const int fd : fds) close(fd);
  };
  try {
    std::thread(release, held).detach();
  } catch (const std::system_error&) {
    release(held);
  }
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
  return AddFile(name, [bytes](const PieceSink& sink) { return sink(bytes); });
}

bool SaveSet::AddFile(const std::string& name, const PieceWriter& write) {
  if (failed_ || done_ || !IsMember(name)) {
    failed_ = true;
    return false;
  }
  // The writing of each few megabytes starts while the next are made.
  constexpr std::size_t kWriteBackBytes = std::size_t{8} << 20;
  platform::AtomicFile file;
  std::size_t unsent = 0;
  const auto to_file = [&file, &unsent](std::string_view piece) {
    if (!file.Write(piece)) return false;
    unsent += piece.size();
    if (unsent >= kWriteBackBytes) {
      file.StartWriteBack();
      unsent = 0;
    }
    return true;
  };
  if (!file.Open(folder_ + name) || !write(to_file) || !file.Finish()) {
    file.Abort();
    failed_ = true;
    return false;
  }
  std::string temp = file.Release();
  const std::size_t slash = temp.rfind('/');
  if (slash != std::string::npos) temp.erase(0, slash + 1);
  entries_.push_back({temp, name, true, temp});
  return true;
}

bool SaveSet::AddFinishedFile(const std::string& temp_name, const std::string& name) {
  if (failed_ || done_ || !IsPlainName(temp_name) || !IsMember(name) ||
      !platform::IsRegularFile(folder_ + temp_name)) {
    failed_ = true;
    return false;
  }
  std::string temp = temp_name;
  if (!IsTemporaryOf(temp_name, name)) {
    // Recovery obeys only the names a save makes: the file takes one first
    // (and gets its own back when the set is abandoned).
    std::string reserved = folder_ + "." + name + ".XXXXXX";
    const int fd = mkostemp(reserved.data(), O_CLOEXEC);
    if (fd < 0) {
      failed_ = true;
      return false;
    }
    close(fd);
    if (!platform::RenameReplacing(folder_ + temp_name, reserved)) {
      unlink(reserved.c_str());
      failed_ = true;
      return false;
    }
    temp = reserved.substr(folder_.size());
  }
  entries_.push_back({temp, name, false, temp_name});
  return true;
}

void SaveSet::Abort() {
  for (const Entry& e : entries_) {
    if (e.owned) {
      unlink((folder_ + e.temp).c_str());
    } else if (e.temp != e.given) {
      platform::RenameReplacing(folder_ + e.temp, folder_ + e.given);
    }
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
  std::vector<int> replaced = HoldTargets(folder_, pairs);
  const bool renamed = FinishRenames(folder_, pairs);
  ReleaseInBackground(std::move(replaced));
  if (!renamed) return CommitResult::kPending;
  if (!platform::SyncFolder(FolderForSync(folder_))) return CommitResult::kPending;
  unlink((folder_ + kCommitMarkerName).c_str());
  platform::SyncFolder(FolderForSync(folder_));
  return CommitResult::kCommitted;
}

RecoverResult RecoverFileSet(const std::string& folder, bool* kept_aside) {
  const std::string marker_path = folder + kCommitMarkerName;
  RecoverResult result = RecoverResult::kNothing;
  struct stat st;
  if (lstat(marker_path.c_str(), &st) == 0) {
    std::optional<Pairs> pairs;
    if (S_ISREG(st.st_mode)) {
      if (const std::optional<std::string> text = platform::ReadFileText(marker_path)) {
        pairs = ParseMarker(*text);
      }
    }
    if (!pairs) {
      const bool moved = MoveRejectedAside(folder);
      if (kept_aside != nullptr) *kept_aside = moved;
      RemoveStrayTemporaries(folder);
      return RecoverResult::kRejected;
    }
    if (!FinishRenames(folder, *pairs)) return RecoverResult::kFailed;
    if (!platform::SyncFolder(FolderForSync(folder))) return RecoverResult::kFailed;
    if (unlink(marker_path.c_str()) != 0) return RecoverResult::kFailed;
    result = RecoverResult::kFinished;
  }
  // Temporaries of a set that never reached its marker (or of the marker).
  if (!NamesIn(folder, IsMemberTemporary).empty()) {
    RemoveStrayTemporaries(folder);
    if (result == RecoverResult::kNothing) result = RecoverResult::kRolledBack;
  }
  platform::SyncFolder(FolderForSync(folder));
  return result;
}

std::string RejectedMarkerName() { return std::string(kCommitMarkerName) + kRejectedSuffix; }

void RemoveLeftoverTemporaries(const std::string& folder) {
  std::vector<std::string> owned = {kCommitMarkerName, kCsvBackupName};
  for (const char* member : kMembers) {
    for (const char* suffix : {"", kDamagedSuffix, kRejectedSuffix, kBackupSuffix}) {
      owned.push_back(std::string(member) + suffix);
    }
  }
  const auto is_leftover = [&owned](std::string_view name) {
    return std::any_of(owned.begin(), owned.end(),
                       [name](const std::string& o) { return IsTemporaryOf(name, o); });
  };
  for (const std::string& name : NamesIn(folder, is_leftover)) {
    if (IsRegularEntry(folder + name)) unlink((folder + name).c_str());
  }
}

}  // namespace catalog
