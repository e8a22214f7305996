// The folder walk: top folders or a list of paths become a flat list of the
// files whose extension is on an upper-case, comma-separated extension list,
// each with its folder, name, modification time, size and picture kind. Each
// folder's listing is taken in path order, so a walk is repeatable; only
// regular files are collected; a folder reached a second time (a symbolic-link
// loop, or two ways into one folder) is not walked again. The EXIF pass puts
// each JPEG's shooting date in place of its file time and can write that date
// into the file. No file is opened by the walk itself.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace catalog {

// One found file.
struct FileListEntry {
  std::string m_Folder;          // folder of the file, ending with '/'
  std::string m_Name;            // file name with extension
  std::int64_t m_Time = 0;       // shooting time: the file time, or the EXIF date after the pass
  std::int64_t m_FileTime = 0;   // the file's own modification time (seconds since 1970, UTC)
  std::int32_t m_Orientation = 0;  // EXIF orientation, set by the EXIF pass
  std::int32_t m_Reserved1 = 0;
  std::int32_t m_Reserved2 = 0;
  // The whole size in bytes. A catalogue record keeps the low 32 bits
  // (StoredSize); compare and store through that, never by casting here.
  std::int64_t m_Size = 0;
  std::int32_t m_ExifError = 0;    // the EXIF reader's error code; 0 when not read
  std::int32_t m_ImportState = 0;  // owned by the import
  std::int32_t m_Kind = 0;         // GetImageKind of the name: 5 JPEG, 7 other picture, 0 else
  std::int32_t m_DbIndex = -1;     // owned by the import

  std::string FullPath() const { return m_Folder + m_Name; }
  // The size as a catalogue record stores it: its low 32 bits.
  std::uint32_t StoredSize() const { return static_cast<std::uint32_t>(m_Size); }
  // The shooting time as a catalogue record stores it (32 bits): a time
  // outside that range is held at its nearer end, never wrapped around.
  std::int32_t StoredTime() const { return ClampToRecordTime(m_Time); }
  static std::int32_t ClampToRecordTime(std::int64_t t) {
    if (t > INT32_MAX) return INT32_MAX;
    if (t < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(t);
  }
};

// Called before the walk enters every 200th folder (counting from the first):
// (folders entered so far, always 0, the folder about to be listed). False
// stops the whole collecting call.
using WalkProgress = std::function<bool(int folders_entered, int unused, const std::string& folder)>;
// Called after each entry of the EXIF pass: (context, entries done, entry
// count). False stops the pass.
using ExifProgress = bool (*)(void* context, int done, int total);
// Sets a file's modification time (the program passes SetFileTimeStamp).
using FileTimeWriter = bool (*)(const std::string& path, std::int64_t time);
// True while the Escape key is held down.
using EscapeProbe = bool (*)();

// True when the text after the name's last '.', upper-cased, equals one of the
// comma-separated pieces of the list (compared byte for byte, so the list must
// be upper case). False for an empty name or list, or a name without '.'.
bool MatchExtensionList(std::string_view name, std::string_view list);
// 5 for ".JPG" and ".JPEG", 7 for the other picture suffixes the program
// reads, 0 for anything else and for a name without '.'; case is ignored.
int GetImageKind(std::string_view name);

class CFileListCollector {
 public:
  CFileListCollector() = default;
  virtual ~CFileListCollector() = default;

  // Replaces the list by the files under the comma-separated top folders. The
  // text is trimmed of blanks at both ends; the pieces are not. A piece must
  // end with '/' to be walked; an empty piece walks the current folder (named
  // by its absolute path); a piece ending with '/' that is no folder is noted
  // in MissingPaths. Answers the byte total of the collected files.
  std::int64_t CollectFolders(std::string_view folders, const WalkProgress& progress);
  // Replaces the list by the given files (those on the extension list) and the
  // files under the given folders. Empty paths, missing paths and anything
  // that is neither a folder nor a regular file are skipped; missing paths are
  // noted in MissingPaths.
  std::int64_t CollectPaths(const std::vector<std::string>& paths, const WalkProgress& progress);
  // Appends the files of one folder (ending with '/') and, depth first in path
  // order, of its sub-folders; a sub-folder named exactly "PREVIEW" is passed
  // over. False when the walk was stopped, or this folder does not end with
  // '/', cannot be listed, or was walked before in this collecting call
  // (nothing is added then). A folder that exists and cannot be listed, and a
  // file whose status cannot be read, are counted (UnreadableFolders/Files).
  bool WalkFolder(const std::string& folder, std::vector<FileListEntry>& list,
                  const WalkProgress& progress, std::string_view extensions);

  int GetCount() const { return static_cast<int>(m_Entries.size()); }
  // Copies entry i out; false, out unchanged, when i is out of range.
  bool GetEntry(int i, FileListEntry& out) const;
  const std::vector<FileListEntry>& Entries() const { return m_Entries; }
  std::vector<FileListEntry>& Entries() { return m_Entries; }

  // The EXIF pass over the entries in order. A JPEG (kind 5) read with
  // read_exif set and holding a date gets that date as m_Time and its
  // orientation; every other entry gets m_Time := m_FileTime and orientation
  // 0. With write_times set, a found date that differs from the file time is
  // written into the file through `writer` (nothing is written without one).
  // After each entry the callback runs; the pass stops when it answers false
  // or when `escape` reports the key down. True when every entry was done.
  bool ApplyExifTimes(void* context, ExifProgress callback, bool read_exif, bool write_times,
                      FileTimeWriter writer = nullptr, EscapeProbe escape = nullptr);

  const std::string& Extensions() const { return m_Extensions; }
  void SetExtensions(std::string extensions) { m_Extensions = std::move(extensions); }

  // The walk state of the collecting call under way.
  int FoldersEntered() const { return m_FoldersEntered; }
  bool Stopped() const { return m_Stop; }
  std::int64_t ByteTotal() const { return m_ByteTotal; }

  // What the collecting call could not take, for its caller to report. Paths
  // named to it (the paths of CollectPaths, the top folders of CollectFolders)
  // that do not exist, or, for a top folder, are no folder:
  const std::vector<std::string>& MissingPaths() const { return m_MissingPaths; }
  // Folders that exist but could not be listed, and files on the extension
  // list whose status could not be read (a named path of unknown kind counts
  // as a file when its extension is on the list, else as a folder).
  int UnreadableFolders() const { return m_UnreadableFolders; }
  int UnreadableFiles() const { return m_UnreadableFiles; }

 private:
  void ResetWalkState();
  // Appends the regular file folder + name when its extension is on the list.
  void AddFile(const std::string& folder, const std::string& name, std::int64_t size,
               std::int64_t mtime, std::vector<FileListEntry>& list);

  std::vector<FileListEntry> m_Entries;
  std::string m_Extensions = "JPG";

  int m_FoldersEntered = 0;
  bool m_Stop = false;
  std::int64_t m_ByteTotal = 0;
  std::vector<std::string> m_MissingPaths;
  int m_UnreadableFolders = 0;
  int m_UnreadableFiles = 0;
  // Folders walked in this collecting call, by device and inode.
  std::set<std::pair<std::uint64_t, std::uint64_t>> m_Visited;
  // Paths collected in this call: a file reached twice (named twice, or named
  // and also inside a named folder) is kept once.
  std::unordered_set<std::string> m_Collected;
};

}  // namespace catalog
