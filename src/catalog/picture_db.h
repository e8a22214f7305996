// The catalogue object: the record vector, the data file of thumbnail blocks and
// the index with its four side files. One class whose members are defined by
// concern in several files (each group below names its file). No wx, no GL:
// messages and questions go through platform::ShowMessage, progress and the
// wait cursor through a platform::ProgressSink, and the thumbnail atlas is plain
// bookkeeping here. Used on the user-interface thread; the background loader
// only calls GetRecord and GetData (blocks are read with pread, so no shared
// file position). Indices are positions in the vector, valid until the next
// sort, insertion or deletion. Nothing is saved while not connected; the index
// and side files are committed as one set (save_set.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "catalog/data_block.h"
#include "catalog/db_record.h"
#include "imaging/texture_upload.h"
#include "catalog/index_file.h"

namespace platform {
class ProgressSink;
}

namespace catalog {

class PieceReader;
class SaveSet;
struct PictureDbTestAccess;
enum class RecoverResult;

// Side-file names, in the catalogue folder.
inline constexpr char kKeywordFileName[] = "morvu_kwd.dat";
inline constexpr char kFileNameFileName[] = "morvu_fnm.dat";
inline constexpr char kTitleFileName[] = "morvu_ttl.dat";
inline constexpr char kColourFileName[] = "morvu_col.dat";
// A rejected side file is kept under its name followed by this (one copy).
inline constexpr char kRejectedSuffix[] = ".rejected";
// A copy of a damaged index or data file, kept before anything is changed.
inline constexpr char kDamagedSuffix[] = ".damaged";

// Sort order ids (m_SortOrder).
enum SortOrderId : int {
  kOrderNone = 0,
  kOrderPlacedTime = 1,
  kOrderTime = 2,
  kOrderPath = 3,
  kOrderOpenCount = 4,
  kOrderTimeDescending = 5,
  kOrderScore = 6,
  kOrderRating = 7,
  kOrderFileSize = 8,
  kOrderPixelCount = 9,
  kOrderExtension = 10,
  kOrderAspectRatio = 11,
};

// Atlas bookkeeping limits: at most 16 x 16 cells of 128 pixels a page, on
// kAtlasPages pages. A record's atlas row counts on through the pages: rows
// p*n to p*n + n-1 are page p's (n cells a side), so page 0 is numbered as a
// single atlas is.
inline constexpr int kMaxCellsPerPage = 256;
inline constexpr int kMaxAtlasCells = kMaxCellsPerPage * kAtlasPages;

// Note names: "__MORVU_FUSEN_%d"; notes of an earlier version share one fixed name.
inline constexpr char kNoteNamePrefix[] = "__MORVU_FUSEN_";
inline constexpr char kOldNoteName[] = "__MORVU_DB_FUSEN__";

// What compaction reports to its dialog after each record.
struct CompactionProgress {
  int m_Count = 0;             // records handled
  int m_Total = 0;             // records at the start
  std::int64_t m_OldSize = 0;  // bytes of the old data file
  std::int64_t m_Position = 0; // bytes written to the new data file; -1 unknown
  int m_Phase = 1;             // 1 while copying, 2 at the end
  int m_Dropped = 0;           // records of lost files removed
};
// Answers true to go on (the dialog's callback always does).
using CompactionCallback = std::function<bool(const CompactionProgress&)>;

class CPictureDb {
 public:
  // ---- life cycle: picture_db.cpp ----------------------------------------
  CPictureDb();
  virtual ~CPictureDb();
  CPictureDb(const CPictureDb&) = delete;
  CPictureDb& operator=(const CPictureDb&) = delete;

  // Folder of the catalogue files, with a trailing '/' (added when missing).
  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return m_Folder; }
  std::string IndexPath() const { return m_Folder + kIndexFileName; }
  const std::string& DataPath() const { return m_DataPath; }

  // Progress, status texts and the wait cursor go here; null for none. Not owned.
  void SetProgressSink(platform::ProgressSink* sink) { m_Progress = sink; }
  platform::ProgressSink* Progress() const { return m_Progress; }
  // The clock for the conversion backup's name (C time); tests set it.
  void SetClock(std::function<std::int64_t()> clock) { m_Clock = std::move(clock); }

  // Creates the missing catalogue files. An index with records whose data file
  // is gone is refused (false: new blocks would land where old records point);
  // a data file holding blocks without an index is moved aside first.
  bool CreateFiles();
  // Finishes or rolls back a half-done save, then loads the index and the side
  // files and opens the data file. False (not connected, no records) on any
  // failure, after the message for it.
  bool Connect();
  // True once CreateFiles or Connect has said that the folder cannot be
  // written (that message names the cause; callers add none of their own).
  bool FolderReadOnlyReported() const { return m_ReadOnlyReported; }
  // Converts an old-version index in place after a time-stamped backup.
  bool DoConver1to2(const std::string& index_path);
  // Writes the index and the four side files as one set (they address records
  // by index, so none is ever written alone). False when not connected or when
  // any step fails; the files on disk are then the whole previous set.
  bool SaveIndex();
  // Syncs the data file and saves the set; 62246 when it cannot be saved. Sets
  // the re-sort flag and frees the atlas.
  bool Flush();
  // Replaces the data file by an empty one; only while connected and empty.
  bool ResetDataFile();
  // The exit sequence: paths restored, path order, duplicates dropped, saved,
  // records freed. False (nothing written) when not connected.
  bool Close();
  bool IsConnected() const { return m_Connected; }

  // Commits the index and side files of `records` together with, when
  // `new_data_file` is not empty, a finished and synced data file in the
  // catalogue folder that replaces "morvu_dat.dat" in the same commit. On
  // success with a new data file, the data file is reopened from it and
  // `records` should become the catalogue (compaction swaps them in). On
  // failure the files on disk are the whole previous set and the open data
  // file is unchanged. The records' empty paths are not filled here.
  bool CommitFileSet(const std::vector<DbRecord>& records, const std::string& new_data_file);

  // ---- records and blocks: picture_db_records.cpp --------------------------
  int GetRecordCount() const { return static_cast<int>(m_Records.size()); }
  bool IsValidIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_Records.size();
  }
  // Read-only view of the vector for fast walks (layouts, searches).
  const std::vector<DbRecord>& Records() const { return m_Records; }

  bool GetRecord(int index, DbRecord& out) const;
  // Assigns the record over record `index`; the stored record keeps its own
  // pixels, detail level and atlas cell, whatever the caller's copy holds.
  void SetRecord(int index, const DbRecord& record);
  // Adds (index -1: append; in range: insert before it) or replaces (in range
  // with `replace`) a record and appends its block. The payload must hold
  // record.m_DataLength bytes. Every write is checked: on failure the data file
  // is cut back and the vector is as it was. The stored record holds no pixels.
  bool AddData(const std::string& path, std::span<const std::uint8_t> payload,
               const DbRecord& record, std::uint16_t source_width, std::uint16_t source_height,
               std::uint16_t thumb_width, std::uint16_t thumb_height, int index, bool replace);
  bool DeleteRecord(int index);
  // Deletes many records in one pass (indices in any order, repeats and bad
  // ones ignored); the number deleted.
  int DeleteRecords(const std::vector<int>& indices);
  bool FreePixels(int index);
  // Hands a decoded buffer (new[]) to record `index`, which then owns it; the
  // old buffer is freed. False (and the buffer freed) for a bad index.
  bool AttachPixels(int index, std::uint8_t* pixels, std::uint8_t level);
  bool IsFileUnchanged(int index, std::int32_t time, std::uint32_t size) const;

  // Block header and payload, payload only, header rewrite. Each shows its
  // message and answers false unless the whole amount moved.
  bool GetData(int index, void* buffer, std::size_t size);
  bool SetData(int index, const void* bytes, std::size_t size);
  bool GetDataWO(int index, void* buffer, std::size_t size);
  int GetDataLength(int index) const;

  // Paths.
  bool GetPath(int index, std::string& out);
  bool SetPath(int index, const std::string& path);
  // Rewrites every path under a renamed folder (exact-byte prefix of m_Path),
  // then saves as Flush does. Progress(i, count) every 100 records.
  bool RelocateFolder(const std::string& old_folder, const std::string& new_folder,
                      platform::ProgressSink* progress);
  bool RestorePaths();
  // In path order: of neighbouring records with byte-identical paths keeps the
  // first. Paths that differ only in case are two files and both stay.
  int RemoveDuplicatePaths();
  void MakeNoteName(std::string& out);

  // Look-ups; the sorted ones use platform::ComparePaths and need path order,
  // the time ones need order 1. Path equality is exact bytes.
  int FindPath(const std::string& path) const;
  int FindPathSorted(const std::string& path) const;
  int FindNearestPath(const std::string& path) const;
  int FindInsertPosition(const std::string& path) const;
  int FindLastBefore(double x) const;
  int FindFirstAfter(double x) const;
  bool GetTimeRange(double from, double to, std::vector<int>& out) const;
  bool IsPathOrderStale() const { return m_SortOrder != kOrderPath || m_ResortFlag; }

  // Keywords, title, histogram, score.
  bool GetKeywordsText(int index, std::string& out) const;
  bool AddKeyword(int index, const std::string& keyword);
  bool RemoveKeyword(int index, const std::string& keyword);
  bool GetTitle(int index, std::string& out) const;
  ColourHistogram& GetHistogram(int index) { return m_Records[static_cast<std::size_t>(index)].m_Histogram; }
  void SetScore(int index, std::int32_t score);
  // The search view's match byte (keyword_search.h writes it).
  void SetMatched(int index, std::uint8_t matched);

  // Selection marks.
  void ClearSelectMarks();
  void SetSelectMark(int index);
  int GetFirstSelected() const;
  void Setselectmarkvector(const std::vector<int>& indices);
  void GetSelectedIndices(std::vector<int>& out) const;

  // Open counts: the recency ranking used while the setting m_AGE is on.
  void IncrementOpenCount(int index, bool alt_held);

  // The picture's JPEG comment: the title (or "_UNTITLED_") and the keywords.
  bool WriteComment(int index);
  bool ReadComment(int index);

  // ---- side files: side_files.cpp --------------------------------------
  // Writers put their file into the set being saved; readers read from disk
  // and check the magic and the count. A file that exists but is refused is
  // copied to its name + ".rejected" (so the next save cannot lose it).
  bool WriteKeywordFile(SaveSet& set) const;
  bool WriteFileNameFile(SaveSet& set);
  bool WriteTitleFile(SaveSet& set) const;
  bool WriteColourFile(SaveSet& set) const;
  bool ReadKeywordFile();
  bool ReadFileNameFile();
  bool ReadTitleFile();
  bool ReadColourFile();

  // ---- thumbnail-atlas bookkeeping: picture_db.cpp -----------------------
  void SetAtlasSize(int texture_size);
  int ReleaseThumbnailSlots();
  void ReleaseUnlistedSlots(const std::vector<int>& listed);
  void ResetThumbnailSlots();
  // The cell record `index` holds (its column and row name a cell whose entry
  // is the record), else -1.
  int HeldAtlasCell(int index) const;
  // Gives record `index` the lowest free cell among the n x n of every page,
  // freeing every cell first when none is free, and answers it; -1 for a bad index or an
  // atlas without cells (no size set, or one below 128).
  int TakeAtlasCell(int index);
  // Whether some cell among the n x n of every page is free.
  bool HasFreeAtlasCell() const;
  void MarkResort();
  int GetDecodedCount() const { return m_DecodedCount; }
  int CellsPerSide() const { return m_CellsPerSide; }
  int AtlasSize() const { return m_AtlasSize; }
  int SortOrder() const { return m_SortOrder; }
  bool IsResortPending() const { return m_ResortFlag; }

  // ---- sort orders: picture_db_sort.cpp ---------------------------------
  // Each answers true when it sorted; a skipping call (order current, flag
  // clear) answers false. All but SortMatchedFirst and SortByPathFillingPaths
  // set the order id, clear the re-sort flag and free the atlas.
  bool SortByPlacedTime();
  bool ResortByPlacedTime();
  bool SortByTime();
  bool SortByPath();
  bool SortByPathFillingPaths(platform::ProgressSink* progress);
  bool EnsurePathOrder(platform::ProgressSink* progress);
  bool SortByOpenCount();
  bool ResortByOpenCount();
  bool SortByOpenCountDirected(bool largest_first);
  bool SortByTimeDescending();
  bool SortByScore();
  bool SortByRating(bool largest_first);
  bool SortByFileSize(bool largest_first);
  bool SortByPixelCount(bool largest_first);
  bool SortByExtension(bool a_to_z);
  bool SortByAspectRatio(bool largest_first);
  bool SortMatchedFirst();

  // ---- colour histograms and scores: colour_histogram.cpp ----------------
  // Decodes the record's JPEG payload into `out`, or into the record's own
  // histogram when `out` is null.
  bool MakeHistogram(int index, ColourHistogram* out = nullptr);
  // Makes missing histograms (all with `force`); with a target, scores every
  // record. Progress(i, count) every 100 records made.
  bool ScoreByColour(const ColourHistogram* target, platform::ProgressSink* progress,
                     int measure, bool force);
  bool ScoreByColourSubset(const ColourHistogram& target, platform::ProgressSink* progress,
                           int measure, const std::vector<int>& indices);

  // ---- CSV and text exchange: csv_exchange.cpp ----------------------------
  // The file dialogs and status texts are the view's; these do the work.
  bool ExportCsv(const std::string& path);
  bool ImportCsv(const std::string& path, platform::ProgressSink* progress);
  bool ExportPlainText(const std::string& path);

  // ---- compaction: compaction.cpp ----------------------------------------
  bool Compaction(const CompactionCallback& callback, bool drop_lost_files);
  bool ReplaceFromTempDataFile(const std::string& new_data_file);

  // ---- the lost-file tool: lost_files.cpp works through the public members.

 private:
  friend struct PictureDbTestAccess;
  friend class CompactionRun;  // compaction.cpp: the compaction phase by phase

  friend class BlockErrorBatch;

  // picture_db.cpp
  // Finishes or rejects a half-done save (saying which marker was rejected).
  RecoverResult RecoverSaves();
  // False, after saying so once per folder, when the folder cannot be written.
  bool CheckFolderWritable();
  // Checks the open data file's header and that every record's block lies
  // inside it with its mark. A record whose block is gone gets kNoBlock; on any
  // damage a copy is kept and a missing header is written again, so that new
  // blocks never land where it was.
  void CheckDataFile();
  bool OpenDataFile();
  void CloseDataFile();
  void FreeAllRecords();
  // Loads the records of a current index whose first 256 bytes were read
  // (`header`) from `index`, the rest a piece at a time.
  bool ConnectFromIndex(PieceReader& index, const DbFileHeader& header);
  void ReadSideFiles();
  // Builds the whole set for `records` (index from m_IndexHeader) and commits it.
  bool WriteFileSet(const std::vector<DbRecord>& records, const std::string& new_data_file);
  bool SyncDataFile();
  // A large block filled right after it is allocated (the record vector, the
  // read buffer) is asked for transparent huge pages: one page fault per 2 MB
  // instead of one per 4 KB. Only advice; nothing changes where it is refused.
  static void AdviseHugePages(const void* block, std::size_t bytes);

  // picture_db_records.cpp
  // Block I/O without messages: the byte count moved, -1 on error.
  long long ReadAt(std::uint64_t pos, void* buffer, std::size_t size) const;
  long long WriteAt(std::uint64_t pos, const void* bytes, std::size_t size);
  bool ReadBlockHeader(int index, DbCarrierHeader& out);
  bool RewriteHeaderPath(int index, const std::string& path);
  // Block-error messages: inside a batch (batches nest) the first is kept and
  // shown once at the end of the outermost batch, with the count of the rest.
  void ReportBlockError(const std::string& text);
  void BeginErrorBatch();
  void EndErrorBatch();
  // Fills every empty m_Path from its block header (one batched report).
  void FillEmptyPaths(platform::ProgressSink* progress);

  // side_files.cpp
  // Copies a refused side file aside and remembers its name for one message.
  void KeepRejected(const std::string& name);
  // The file-name file just read against the paths in a sample of the blocks
  // (a file of another catalogue with the same count would make every path
  // wrong). True unless most of the paths checked disagree.
  bool PathsMatchBlocks() const;
  // Members (after construction: see the constructor).
  std::vector<DbRecord> m_Records;
  int m_DataFile = -1;                // file descriptor of the data file while connected
  std::string m_Folder = "./";
  std::string m_DataPath;
  DbFileHeader m_IndexHeader = DbFileHeader::NewIndex();
  bool m_Connected = false;
  int m_SortOrder = kOrderNone;
  bool m_ResortFlag = true;
  std::array<int, kMaxAtlasCells> m_AtlasCells{};
  int m_CellsPerSide = 0;
  int m_AtlasSize = 0;
  int m_DecodedCount = 0;

  // The index header's count. A side file is read when its count is this or
  // the number of records loaded (they differ when the index was short).
  std::size_t m_SideFileCount = 0;
  std::vector<std::string> m_RejectedFiles;
  platform::ProgressSink* m_Progress = nullptr;
  std::function<std::int64_t()> m_Clock;
  int m_ErrorBatchDepth = 0;
  int m_BatchedErrors = 0;
  std::string m_BatchFirstError;
  // The read-only folder was reported (once per folder: CreateFiles, then Connect).
  bool m_ReadOnlyReported = false;

  // picture_db_sort.cpp: one sort request under the skip rule, and the
  // direction the directed orders were last sorted in (asking for the other
  // direction sorts again even while the order id is current).
  bool RequestOrder(int id, bool largest_first, bool skips);
  bool m_SortLargestFirst = true;
};

// Groups the block errors of one operation into one message: the first error,
// shown when the outermost batch ends, with the count of the others.
class BlockErrorBatch {
 public:
  explicit BlockErrorBatch(CPictureDb& db) : db_(db) { db_.BeginErrorBatch(); }
  ~BlockErrorBatch() { db_.EndErrorBatch(); }
  BlockErrorBatch(const BlockErrorBatch&) = delete;
  BlockErrorBatch& operator=(const BlockErrorBatch&) = delete;

 private:
  CPictureDb& db_;
};

}  // namespace catalog
