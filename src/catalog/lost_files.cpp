// The lost-file tool. Phase 1 stats every record's file; phase 2 walks the
// present records and looks each one up in a table of the lost records keyed by
// (lower-cased name, thumbnail length, file size), so the whole search costs
// N stats and N look-ups. The matched lost records are deleted in one pass.
#include "catalog/lost_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <unordered_map>

#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace catalog {

namespace {

std::string ParentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string MatchKey(const std::string& name, std::uint16_t data_length, std::uint32_t file_size) {
  std::string key = platform::AsciiLowerCopy(name);
  key += '\0';
  key += std::to_string(data_length);
  key += '\0';
  key += std::to_string(file_size);
  return key;
}

double Percent(int i, int n) { return n > 0 ? i * 100.0 / n : 0.0; }

void Status(platform::ProgressSink* sink, const std::string& text) {
  if (sink != nullptr) sink->Status(text);
}

void Bar(platform::ProgressSink* sink, int percent) {
  if (sink != nullptr) sink->Progress(std::clamp(percent, 0, 100), 100);
}

}  // namespace

FilePresence CheckFilePresence(const std::string& path) {
  if (path.empty()) return FilePresence::kUnknown;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return FilePresence::kPresent;
  if (errno != ENOENT && errno != ENOTDIR) return FilePresence::kUnknown;
  // A missing folder may be a disk that is not mounted, an unreadable one a
  // share we cannot see into: neither says the file is gone.
  const std::string parent = ParentFolder(path);
  struct stat pst;
  if (stat(parent.c_str(), &pst) != 0) return FilePresence::kUnknown;
  if (S_ISDIR(pst.st_mode) && access(parent.c_str(), R_OK | X_OK) != 0) {
    return FilePresence::kUnknown;
  }
  return FilePresence::kAbsent;
}

std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<LostFileEntry> FindLostFiles(CPictureDb& db, platform::ProgressSink* progress,
                                         std::vector<bool>* present) {
  const int n = db.GetRecordCount();
  std::vector<LostFileEntry> lost;
  if (present != nullptr) present->assign(static_cast<std::size_t>(n), false);
  BlockErrorBatch batch(db);
  std::string path;
  for (int i = 0; i < n; ++i) {
    if (db.Records()[static_cast<std::size_t>(i)].IsNote()) continue;
    db.GetPath(i, path);
    if (i % 100 == 0) {
      Bar(progress, static_cast<int>(Percent(i, n)));
      Status(progress, res::FormatMsg(res::msg::kLostFilesLookingProgress, i, n, Percent(i, n),
                                        static_cast<int>(lost.size()), path.c_str()));
    }
    const FilePresence presence = CheckFilePresence(path);
    if (presence == FilePresence::kPresent) {
      if (present != nullptr) (*present)[static_cast<std::size_t>(i)] = true;
      continue;
    }
    if (presence != FilePresence::kAbsent) continue;
    LostFileEntry entry;
    entry.m_Name = FileNamePart(path);
    entry.m_Index = i;
    db.GetRecord(i, entry.m_Record);
    lost.push_back(std::move(entry));
  }
  return lost;
}

LostFileResult RelinkLostFiles(CPictureDb& db, platform::ProgressSink* progress, bool automatic) {
  LostFileResult result;
  const int n = db.GetRecordCount();
  Bar(progress, 0);
  Status(progress, res::Msg(res::msg::kLostFilesLooking));

  // Status texts may let the window paint, and a paint may re-sort the
  // records: an index still names the record it named at the start only while
  // the record there has the block it had then. Phase 2 stops at the first
  // sign of a reorder, and the matched lost records are found again by their
  // block and path before they are deleted.
  std::vector<std::uint64_t> block_at;
  block_at.reserve(static_cast<std::size_t>(n));
  for (const DbRecord& r : db.Records()) block_at.push_back(r.m_DataPos);
  const auto still_at = [&](int i) {
    const auto at = static_cast<std::size_t>(i);
    return db.GetRecordCount() == n && db.Records()[at].m_DataPos == block_at[at];
  };

  std::vector<bool> present;
  const std::vector<LostFileEntry> lost = FindLostFiles(db, progress, &present);
  result.m_Lost = static_cast<int>(lost.size());

  // The list after phase 1 names the first few only: it is a status text.
  std::string listed;
  for (std::size_t k = 0; k < lost.size() && k < static_cast<std::size_t>(kListedLostPaths); ++k) {
    listed += lost[k].m_Record.m_Path + " ";
  }
  if (lost.size() > static_cast<std::size_t>(kListedLostPaths)) listed += "...";
  Bar(progress, 100);
  Status(progress, res::FormatMsg(res::msg::kLostFilesFound, result.m_Lost, listed.c_str()));

  if (lost.empty()) {
    if (!automatic) platform::ShowMessage(res::Msg(res::msg::kLostFilesNone), platform::MsgIcon::kNone);
    return result;
  }
  Status(progress, res::FormatMsg(res::msg::kLostFilesRelinking, result.m_Lost));

  std::unordered_map<std::string, std::vector<std::size_t>> by_key;
  for (std::size_t k = 0; k < lost.size(); ++k) {
    const DbRecord& r = lost[k].m_Record;
    by_key[MatchKey(lost[k].m_Name, r.m_DataLength, r.m_FileSize)].push_back(k);
  }

  std::set<std::size_t> doomed;  // positions in `lost`
  int last_bar = -1;
  DbRecord record;
  for (int i = 0; i < n; ++i) {
    const int bar = static_cast<int>(static_cast<long long>(i) * 100 / n);
    if (bar != last_bar) {
      Bar(progress, bar);
      last_bar = bar;
    }
    if (!still_at(i)) break;
    // Only a record whose own file is there can be the new place of a lost one.
    if (!present[static_cast<std::size_t>(i)]) continue;
    const DbRecord& current = db.Records()[static_cast<std::size_t>(i)];
    const auto it = by_key.find(
        MatchKey(FileNamePart(current.m_Path), current.m_DataLength, current.m_FileSize));
    if (it == by_key.end()) continue;
    for (std::size_t k : it->second) {
      const LostFileEntry& e = lost[k];
      if (e.m_Index == i) continue;
      if (!still_at(i)) break;
      db.GetRecord(i, record);
      record.m_Keywords = e.m_Record.m_Keywords;
      record.m_Title = e.m_Record.m_Title;
      record.m_OpenCount = e.m_Record.m_OpenCount;
      record.m_OffsetX = e.m_Record.m_OffsetX;
      record.m_OffsetY = e.m_Record.m_OffsetY;
      record.m_Scale = e.m_Record.m_Scale;
      record.m_Rotation = e.m_Record.m_Rotation;
      record.m_Z = e.m_Record.m_Z;
      db.SetRecord(i, record);
      doomed.insert(k);
      Status(progress, res::FormatMsg(res::msg::kLostFilesRelinkProgress, i, n, Percent(i, n), static_cast<int>(doomed.size()),
                                        result.m_Lost, e.m_Record.m_Path.c_str(),
                                        record.m_Path.c_str()));
    }
  }

  std::set<std::pair<std::uint64_t, std::string>> gone;
  for (std::size_t k : doomed) gone.emplace(lost[k].m_Record.m_DataPos, lost[k].m_Record.m_Path);
  std::vector<int> indices;
  for (int i = 0; i < db.GetRecordCount() && !gone.empty(); ++i) {
    const DbRecord& r = db.Records()[static_cast<std::size_t>(i)];
    if (gone.count({r.m_DataPos, r.m_Path}) != 0) indices.push_back(i);
  }
  result.m_Relinked = db.DeleteRecords(indices);
  Status(progress, res::FormatMsg(res::msg::kLostFilesRelinked, result.m_Relinked, result.m_Lost));
  return result;
}

}  // namespace catalog
