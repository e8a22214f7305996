// The lost-file tool: finds the records whose picture files are gone, looks for
// a record of the same file at its new place, moves the metadata over and
// deletes the lost record. A file counts as gone only when it is really absent
// (see CheckFilePresence), and metadata goes only to records whose own file is
// present, with the same name (ASCII case folded), the same thumbnail length and
// the same file size. Works on the records in memory and saves nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/db_record.h"

namespace platform {
class ProgressSink;
}

namespace catalog {

class CPictureDb;

enum class FilePresence {
  kPresent,  // the path names something
  kAbsent,   // stat fails with ENOENT or ENOTDIR and the parent exists and is readable
  kUnknown,  // anything else: an unmounted disk, an unreadable folder, an empty path
};

FilePresence CheckFilePresence(const std::string& path);

// At most this many lost paths are listed in the status text after phase 1.
inline constexpr int kListedLostPaths = 20;

struct LostFileEntry {
  std::string m_Name;  // file name with its extension
  int m_Index = -1;    // the record's index at the search
  DbRecord m_Record;   // a copy of the record (its pixels are not owned)
};

struct LostFileResult {
  int m_Lost = 0;      // records found lost
  int m_Relinked = 0;  // lost records whose metadata moved on; they were deleted
};

// The whole search. Status texts (messages 62259 to 62265) go to
// progress->Status and the bar (0..100) to progress->Progress(percent, 100).
// When nothing is lost and the run is not automatic, message 62262 is shown.
LostFileResult RelinkLostFiles(CPictureDb& db, platform::ProgressSink* progress, bool automatic);

// Phase 1 alone: the lost records in index order (notes are never lost), and
// for every record whether its file is present (notes: false).
std::vector<LostFileEntry> FindLostFiles(CPictureDb& db, platform::ProgressSink* progress,
                                         std::vector<bool>* present = nullptr);

// The file name of a path: what follows its last '/'.
std::string FileNamePart(const std::string& path);

}  // namespace catalog
