// The folder walk over opendir/readdir and stat, and the EXIF pass.
// A listing is read whole and closed before its sub-folders are entered, so a
// deep tree holds one open folder at a time.
#include "catalog/file_list.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <unordered_set>

#include "catalog/csv_exchange.h"
#include "imaging/exif_date.h"
#include "platform/absolute_path.h"
#include "platform/path_order.h"
#include "platform/path_parts.h"
#include "platform/text.h"

namespace catalog {

namespace {

constexpr int kProgressEvery = 200;
constexpr char kSkippedFolder[] = "PREVIEW";

// The current folder as an absolute path ending with '/'; empty when unknown.
std::string CurrentFolder() {
  std::string folder = platform::CurrentFolder();
  if (!folder.empty() && folder.back() != platform::kPathSep) folder += platform::kPathSep;
  return folder;
}

// The path is not there (as opposed to there and not readable).
bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

struct Listed {
  std::string name;
  unsigned char type;  // d_type
};

// The names of one folder, "." and ".." left out, in path order. False when
// the folder cannot be listed.
bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

bool ListFolder(const std::string& folder, std::vector<Listed>& out) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* d = readdir(dir)) {
    const std::string_view name(d->d_name);
    if (name == "." || name == "..") continue;
    // The catalogue keeps one path a line: a name with a line break could not
    // come back from its side files, so such files and folders are left out.
    if (HasLineBreak(name)) continue;
    out.push_back(Listed{std::string(name), d->d_type});
  }
  closedir(dir);
  std::sort(out.begin(), out.end(), [](const Listed& a, const Listed& b) {
    return platform::ComparePaths(a.name, b.name) < 0;
  });
  return true;
}

}  // namespace

bool MatchExtensionList(std::string_view name, std::string_view list) {
  if (name.empty() || list.empty()) return false;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = platform::AsciiUpperCopy(name.substr(dot + 1));
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string_view piece =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (piece == ext) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

int GetImageKind(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return 0;
  const std::string ext = platform::AsciiUpperCopy(name.substr(dot));
  if (ext == ".JPG" || ext == ".JPEG") return 5;
  static constexpr std::array<std::string_view, 20> kOther = {
      ".TIF", ".TIFF", ".BMP", ".GIF", ".ICO", ".CUR", ".PCX", ".PNG", ".TGA", ".WBMP",
      ".WMF", ".JP2",  ".JPC", ".J2K", ".PGX", ".PNM", ".PPM", ".PGM", ".PBM", ".RAS"};
  for (std::string_view other : kOther) {
    if (ext == other) return 7;
  }
  return 0;
}

void CFileListCollector::ResetWalkState() {
  m_FoldersEntered = 0;
  m_Stop = false;
  m_ByteTotal = 0;
  m_Visited.clear();
  m_Collected.clear();
  m_MissingPaths.clear();
  m_UnreadableFolders = 0;
  m_UnreadableFiles = 0;
}

void CFileListCollector::AddFile(const std::string& folder, const std::string& name,
                                 std::int64_t size, std::int64_t mtime,
                                 std::vector<FileListEntry>& list) {
  if (!m_Collected.insert(folder + name).second) return;
  FileListEntry e;
  e.m_Folder = folder;
  e.m_Name = name;
  e.m_Time = mtime;
  e.m_FileTime = mtime;
  e.m_Size = size;
  e.m_Kind = GetImageKind(name);
  m_ByteTotal += size;
  list.push_back(std::move(e));
}

bool CFileListCollector::WalkFolder(const std::string& folder, std::vector<FileListEntry>& list,
                                    const WalkProgress& progress, std::string_view extensions) {
  if (m_Stop) return false;
  // Only a folder named with its trailing separator is listed.
  if (folder.empty() || folder.back() != platform::kPathSep || HasLineBreak(folder)) return false;
  struct stat st {};
  if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    const auto key = std::make_pair(static_cast<std::uint64_t>(st.st_dev),
                                    static_cast<std::uint64_t>(st.st_ino));
    if (!m_Visited.insert(key).second) return false;  // a loop, or a second way in
  }
  if (m_FoldersEntered % kProgressEvery == 0 && progress) {
    if (!progress(m_FoldersEntered, 0, folder)) {
      m_Stop = true;
      return false;
    }
  }
  ++m_FoldersEntered;
  std::vector<Listed> items;
  if (!ListFolder(folder, items)) {
    if (!IsMissing(errno)) ++m_UnreadableFolders;
    return false;
  }

  for (const Listed& item : items) {
    if (m_Stop) break;
    const std::string path = folder + item.name;
    bool is_dir = item.type == DT_DIR;
    bool is_reg = item.type == DT_REG;
    bool have_status = false;
    struct stat ist {};
    // A file on the list whose status cannot be read (a file that is gone,
    // or a dangling link, is simply not there).
    const auto unreadable = [&] {
      if (!IsMissing(errno) && MatchExtensionList(item.name, extensions)) ++m_UnreadableFiles;
    };
    if (!is_dir && !is_reg) {
      // A link or an unknown type: its target decides.
      if (stat(path.c_str(), &ist) != 0) {
        unreadable();
        continue;
      }
      have_status = true;
      is_dir = S_ISDIR(ist.st_mode);
      is_reg = S_ISREG(ist.st_mode);
    }
    if (is_dir) {
      if (item.name != kSkippedFolder) WalkFolder(path + platform::kPathSep, list, progress, extensions);
      continue;
    }
    if (!is_reg || !MatchExtensionList(item.name, extensions)) continue;
    if (!have_status && stat(path.c_str(), &ist) != 0) {
      unreadable();
      continue;
    }
    if (!S_ISREG(ist.st_mode)) continue;
    AddFile(folder, item.name, static_cast<std::int64_t>(ist.st_size),
            static_cast<std::int64_t>(ist.st_mtim.tv_sec), list);
  }
  return true;
}

std::int64_t CFileListCollector::CollectFolders(std::string_view folders,
                                                const WalkProgress& progress) {
  ResetWalkState();
  std::vector<std::string> pieces;
  SplitString(platform::TrimBlanks(folders), ',', pieces);
  m_Entries.clear();
  for (const std::string& piece : pieces) {
    if (piece.empty()) {
      const std::string here = CurrentFolder();
      if (!here.empty()) WalkFolder(here, m_Entries, progress, m_Extensions);
    } else {
      struct stat st {};
      if (piece.back() == platform::kPathSep &&
          (stat(piece.c_str(), &st) == 0 ? !S_ISDIR(st.st_mode) : IsMissing(errno))) {
        m_MissingPaths.push_back(piece);
      }
      WalkFolder(piece, m_Entries, progress, m_Extensions);
    }
  }
  return m_ByteTotal;
}

std::int64_t CFileListCollector::CollectPaths(const std::vector<std::string>& paths,
                                              const WalkProgress& progress) {
  ResetWalkState();
  m_Entries.clear();
  for (const std::string& path : paths) {
    if (path.empty() || HasLineBreak(path)) continue;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
      if (IsMissing(errno)) {
        m_MissingPaths.push_back(path);
      } else if (MatchExtensionList(path, m_Extensions)) {
        ++m_UnreadableFiles;
      } else {
        ++m_UnreadableFolders;
      }
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      // One separator between the folder and its names, however it was given.
      std::string folder = path;
      if (folder.back() != platform::kPathSep) folder += platform::kPathSep;
      WalkFolder(folder, m_Entries, progress, m_Extensions);
      continue;
    }
    if (!S_ISREG(st.st_mode) || !MatchExtensionList(path, m_Extensions)) continue;
    std::string folder, base, ext;
    SplitPath(path, folder, base, ext);
    AddFile(folder, base + ext, static_cast<std::int64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec), m_Entries);
  }
  return m_ByteTotal;
}

bool CFileListCollector::GetEntry(int i, FileListEntry& out) const {
  if (i < 0 || i >= GetCount()) return false;
  out = m_Entries[static_cast<std::size_t>(i)];
  return true;
}

bool CFileListCollector::ApplyExifTimes(void* context, ExifProgress callback, bool read_exif,
                                        bool write_times, FileTimeWriter writer,
                                        EscapeProbe escape) {
  const int total = GetCount();
  for (int i = 0; i < total; ++i) {
    FileListEntry& e = m_Entries[static_cast<std::size_t>(i)];
    bool found = false;
    std::int64_t date = 0;
    e.m_Orientation = 0;
    e.m_Reserved1 = 0;
    e.m_Reserved2 = 0;
    if (e.m_Kind == 5) {
      e.m_ExifError = 0;
      if (read_exif) {
        CExifDateReader reader;
        found = reader.Read(e.FullPath());
        e.m_ExifError = reader.m_Error;
        if (found) {
          date = reader.m_Time;
          e.m_Orientation = reader.m_Orientation;
          e.m_Reserved1 = reader.m_Spare1;
          e.m_Reserved2 = reader.m_Spare2;
        }
      }
    }
    e.m_Time = found ? date : e.m_FileTime;
    if (write_times && found && date != e.m_FileTime && writer != nullptr) {
      writer(e.FullPath(), date);  // a file that stays locked keeps its time; nothing is reported
    }
    const bool go_on = (callback == nullptr || callback(context, i + 1, total)) &&
                       (escape == nullptr || !escape());
    if (!go_on) return i + 1 == total;
  }
  return true;
}

}  // namespace catalog
