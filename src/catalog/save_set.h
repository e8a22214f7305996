// The catalogue's files saved as one set: the index and its four side files
// (and, for compaction, a new data file) are written as temporaries beside their
// targets, each write and close checked and synced; then a commit marker naming
// every temporary is put in place and the folder synced; then each temporary is
// renamed over its target, the folder synced and the marker removed. A crash or
// failure before the marker leaves the old set; after it, RecoverFileSet (run by
// Connect) finishes the renames, so the next connect sees the whole new set.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/byte_pieces.h"

namespace catalog {

// The marker's name in the catalogue folder.
inline constexpr char kCommitMarkerName[] = "morvu_save.commit";

enum class CommitResult {
  kFailed,     // nothing changed on disk: the old set is whole
  kCommitted,  // the new set is in place
  kPending,    // committed, but a rename failed: the next RecoverFileSet finishes it
};

class SaveSet {
 public:
  // `folder` ends with '/'.
  explicit SaveSet(std::string folder);
  ~SaveSet();  // removes the temporaries of a set that was not committed
  SaveSet(const SaveSet&) = delete;
  SaveSet& operator=(const SaveSet&) = delete;

  // Writes `bytes` as the new content of `name`, a member of the set (the
  // index, a side file or the data file). False on any failure or for any
  // other name; the set then commits nothing.
  bool AddFile(const std::string& name, std::string_view bytes);
  // The same for a file written in pieces: each piece goes to the disk's
  // queue while the next is made.
  bool AddFile(const std::string& name, const PieceWriter& write);
  // Joins a file the caller has already written, synced and closed in the
  // folder (compaction's new data file) as the new content of `name`, a member
  // of the set. The file is not removed when the set fails.
  bool AddFinishedFile(const std::string& temp_name, const std::string& name);

  bool Failed() const { return failed_; }
  CommitResult Commit();
  // Removes the temporaries written by AddFile.
  void Abort();

 private:
  struct Entry {
    std::string temp;    // file name in the folder
    std::string target;  // file name in the folder
    bool owned;          // written by AddFile (removed on abort)
    std::string given;   // the name AddFinishedFile was given (restored on abort)
  };
  std::string folder_;
  std::vector<Entry> entries_;
  bool failed_ = false;
  bool done_ = false;
};

enum class RecoverResult {
  kNothing,    // no set was half done
  kFinished,   // a committed set was put in place
  kRolledBack, // temporaries of an uncommitted set were removed
  kRejected,   // the marker is not one a save writes: the old set stays
  kFailed,     // a committed set could not be finished
};

// Run before the catalogue files are read: finishes a committed set or removes
// the temporaries of an uncommitted one. The files it knows are the set's
// members (index, side files, data file) and the marker. A marker is obeyed
// only when every line renames a temporary of the name a save makes
// (".<member>.XXXXXX") onto that member; any other marker (empty, unreadable,
// naming another file) is rejected: it and the members' temporaries are moved
// aside under their names + ".rejected", nothing is renamed, and `kept_aside`
// (when given) tells whether the marker could be moved.
RecoverResult RecoverFileSet(const std::string& folder, bool* kept_aside = nullptr);

// The marker's name once it has been rejected.
std::string RejectedMarkerName();

// Removes the temporaries the program itself leaves in the catalogue folder
// when it is killed while writing: those of the set's members and marker, of
// the copies kept beside them (".damaged", ".rejected", ".bak") and of the exit
// backup. Only regular files whose whole name is ".<name>.XXXXXX" for one of
// those names go; nothing else is touched.
void RemoveLeftoverTemporaries(const std::string& folder);

}  // namespace catalog
