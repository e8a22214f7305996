// Compaction: the live blocks are copied, last record first, into a new data
// file written as a temporary beside the old one. The new positions are kept in
// a side table while copying; only when every block is on disk are they put
// into the records, and the new data file, the index and the side files are
// committed as one set (CommitFileSet). Any failure before that commit puts the
// records back as they were and leaves the files as they were.
#include "catalog/compaction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "catalog/data_block.h"
#include "catalog/lost_files.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/safe_files.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace catalog {

namespace {

void Say(const std::string& text) { platform::ShowMessage(text, platform::MsgIcon::kNone); }

// Where one record's block goes, and the fields that change with it. Applying
// swaps these with the record's own values, so applying twice undoes.
struct Relocation {
  std::uint64_t m_DataPos = 0;
  std::uint32_t m_FileSize = 0;
  std::uint16_t m_Width = 0;
  std::uint16_t m_Height = 0;
  std::uint16_t m_DataLength = 0;
  bool m_Dropped = false;
  bool m_SetPath = false;  // the record had no path: it takes the header's
  std::string m_Path;
};

void SwapInto(DbRecord& r, Relocation& m) {
  std::swap(r.m_DataPos, m.m_DataPos);
  std::swap(r.m_FileSize, m.m_FileSize);
  std::swap(r.m_Width, m.m_Width);
  std::swap(r.m_Height, m.m_Height);
  std::swap(r.m_DataLength, m.m_DataLength);
  if (m.m_SetPath) std::swap(r.m_Path, m.m_Path);
}

// Zero bytes that bring `pos` up to the next block boundary.
std::size_t PaddingAfter(std::uint64_t pos) {
  return static_cast<std::size_t>(AlignBlockPos(pos) - pos);
}

std::int64_t FdSize(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Text after the last '/' when `path` lies in `folder` (or has no folder).
bool NameInFolder(const std::string& path, const std::string& folder, std::string& name) {
  if (path.find('/') == std::string::npos) {
    name = path;
  } else if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
             path.find('/', folder.size()) == std::string::npos) {
    name = path.substr(folder.size());
  } else {
    return false;
  }
  return !name.empty();
}

// printf of a format widened by WidenIntegerConversions.
std::string FormatWide(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(args);
  return out;
}

// The histogram rebuild's progress, shown as message 62193.
class ColourSink : public platform::ProgressSink {
 public:
  explicit ColourSink(CompactionToolView& view) : view_(view) {}
  void Progress(std::int64_t done, std::int64_t total) override {
    if (total == 0) return;
    const std::string text = ColourProgressText(static_cast<int>(done), static_cast<int>(total));
    view_.SetProgressText(text);
    view_.SetProgressBar(static_cast<int>(done * 100 / total));
    view_.Pump();
  }

 private:
  CompactionToolView& view_;
};

}  // namespace

std::string WidenIntegerConversions(const std::string& format) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    out += c;
    ++i;
    if (c != '%') continue;
    if (i < format.size() && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // flags, width, precision
    while (i < format.size() && std::string_view("-+ #0'").find(format[i]) != std::string_view::npos) {
      out += format[i++];
    }
    while (i < format.size() && ((format[i] >= '0' && format[i] <= '9') || format[i] == '*' ||
                                 format[i] == '.')) {
      out += format[i++];
    }
    bool has_length = false;
    while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos) {
      has_length = true;
      out += format[i++];
    }
    if (i < format.size() && !has_length && (format[i] == 'd' || format[i] == 'i')) out += "ll";
  }
  return out;
}

bool IsCompactionRefresh(const CompactionProgress& p) {
  return p.m_Count == 0 || p.m_Count % 50 == 0 || p.m_Count == p.m_Total;
}

double CompactionPercent(const CompactionProgress& p) {
  return p.m_Total == 0 ? 0.0 : p.m_Count * 100.0 / p.m_Total;
}

std::string CompactionProgressText(const CompactionProgress& p, bool drop_lost_files) {
  using ll = long long;
  const double percent = CompactionPercent(p);
  if (p.m_Count != p.m_Total) {
    return FormatWide(WidenIntegerConversions(res::Msg(res::msg::kCompactionCopying)).c_str(), ll{p.m_Count}, ll{p.m_Total},
                      percent, ll{p.m_Position});
  }
  const ll saved = static_cast<ll>(p.m_OldSize) - static_cast<ll>(p.m_Position);
  if (drop_lost_files) {
    return FormatWide(WidenIntegerConversions(res::Msg(res::msg::kCompactionDoneDropped)).c_str(), ll{p.m_Count}, ll{p.m_Total},
                      percent, ll{p.m_Dropped}, static_cast<ll>(p.m_OldSize),
                      static_cast<ll>(p.m_Position), saved);
  }
  return FormatWide(WidenIntegerConversions(res::Msg(res::msg::kCompactionDone)).c_str(), ll{p.m_Count}, ll{p.m_Total},
                    percent, static_cast<ll>(p.m_OldSize), static_cast<ll>(p.m_Position), saved);
}

std::string ColourProgressText(int index, int count) {
  if (count == 0) return std::string();
  return res::FormatMsg(res::msg::kColourRebuildProgress, index, count, index * 100.0 / count);
}

// ---- the compaction's phases -----------------------------------------------------

// One compaction, phase by phase: Start, CopyBlocks and FinishCopy build the
// new data file and answer false where the compaction stops (the records and
// the files untouched); ApplyMoves puts the new positions into the records,
// and after the swap either DiscardDropped or PutBack ends it.
class CompactionRun {
 public:
  CompactionRun(CPictureDb& db, const CompactionCallback& callback, bool drop_lost_files)
      : db_(db), callback_(callback), drop_lost_files_(drop_lost_files) {}

  bool Start();
  bool CopyBlocks();
  bool FinishCopy();
  void ApplyMoves();
  void DiscardDropped();
  void PutBack();

  // The finished new data file (after FinishCopy).
  const std::string& TempPath() const { return temp_; }

 private:
  bool Report() { return !callback_ || callback_(progress_); }
  bool Fail(bool write_error);
  bool SameRecords() const;
  bool CopyBlock(int index);
  bool WriteEmptyBlock(const DbRecord& r, const DbCarrierHeader& header, bool have_header,
                       const std::string& path, Relocation& m);
  void PutBackInPlace();
  void PutBackReordered();

  CPictureDb& db_;
  const CompactionCallback& callback_;
  const bool drop_lost_files_;
  platform::AtomicFile out_;
  std::uint64_t written_ = 0;
  CompactionProgress progress_;
  std::vector<Relocation> moves_;
  // What each index named at the start (data position and length).
  std::vector<std::pair<std::uint64_t, std::uint16_t>> started_;
  std::vector<std::uint8_t> block_;
  std::string temp_;
  // Set aside by ApplyMoves: the dropped records with their old indices, and
  // the new position of each kept record.
  std::vector<std::pair<std::size_t, DbRecord>> dropped_;
  std::vector<std::uint64_t> applied_;
};

bool CompactionRun::Fail(bool write_error) {
  out_.Abort();
  db_.EndErrorBatch();
  if (write_error) Say(kCompactionWriteError);
  return false;
}

// The copy starts from a saved catalogue (a catalogue that cannot be saved is
// not rebuilt; Flush has said why) with the index kept as its backup.
bool CompactionRun::Start() {
  if (!db_.Flush()) return false;
  const std::string index_path = db_.IndexPath();
  if (platform::CopyFileKeepTime(index_path, index_path + kBackupSuffix, true) !=
      platform::FileOpResult::kOk) {
    Say(kCompactionWriteError);
    return false;
  }
  db_.m_SortOrder = kOrderNone;
  db_.m_ResortFlag = true;

  const std::vector<std::uint8_t> head = EmptyDataFile();
  if (!out_.Open(db_.m_Folder + kDataFileName) || !out_.Write(head.data(), head.size())) {
    out_.Abort();
    return false;
  }
  written_ = head.size();

  const int n = db_.GetRecordCount();
  progress_.m_Total = n;
  progress_.m_OldSize = FdSize(db_.m_DataFile);
  progress_.m_Position = 0;
  progress_.m_Phase = 1;
  if (!Report()) return Fail(false);

  moves_.resize(static_cast<std::size_t>(n));
  // The callback lets the window paint, and a paint may re-sort the records:
  // what each index named at the start is kept, so that moves made for one
  // record are never put into another.
  started_.resize(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < started_.size(); ++i) {
    started_[i] = {db_.m_Records[i].m_DataPos, db_.m_Records[i].m_DataLength};
  }
  return true;
}

bool CompactionRun::SameRecords() const {
  if (db_.m_Records.size() != started_.size()) return false;
  for (std::size_t i = 0; i < started_.size(); ++i) {
    if (db_.m_Records[i].m_DataPos != started_[i].first ||
        db_.m_Records[i].m_DataLength != started_[i].second) {
      return false;
    }
  }
  return true;
}

// Every block, last record first; a block-read error is reported once for
// the whole copy.
bool CompactionRun::CopyBlocks() {
  db_.BeginErrorBatch();
  for (int i = progress_.m_Total - 1; i >= 0; --i) {
    if (!CopyBlock(i)) return false;
  }
  db_.EndErrorBatch();
  return true;
}

// One record's block (or, for a lost file being dropped, none) with the
// padding to the next block boundary; false when the compaction stops.
bool CompactionRun::CopyBlock(int index) {
  static constexpr std::array<std::uint8_t, kBlockAlign> kZeros{};
  const DbRecord& r = db_.m_Records[static_cast<std::size_t>(index)];
  Relocation& m = moves_[static_cast<std::size_t>(index)];
  block_.resize(kCarrierHeaderSize + r.m_DataLength);
  const long long got = db_.ReadAt(r.m_DataPos, block_.data(), block_.size());
  DbCarrierHeader header;
  const bool have_header = got >= static_cast<long long>(kCarrierHeaderSize) &&
                           DecodeCarrierHeader(block_, header) && header.HasMark();
  const bool whole = have_header && got == static_cast<long long>(block_.size());
  // The record's own path is the one to trust: a header holds at most 255 bytes.
  std::string path = r.m_Path;
  if (path.empty() && have_header) {
    path = header.Path();
    m.m_SetPath = true;
    m.m_Path = path;
  }
  const bool is_file = r.m_Kind == kKindPicture || r.m_Kind == kKindOtherFile;
  if (drop_lost_files_ && is_file && CheckFilePresence(path) == FilePresence::kAbsent) {
    m.m_Dropped = true;
    ++progress_.m_Count;
    ++progress_.m_Dropped;
    return Report() || Fail(false);
  }
  m.m_DataPos = written_;
  m.m_FileSize = r.m_FileSize;
  m.m_DataLength = r.m_DataLength;
  if (whole) {
    m.m_Width = header.m_SourceWidth;
    m.m_Height = header.m_SourceHeight;
    if (!out_.Write(block_.data(), block_.size())) return Fail(true);
    written_ += block_.size();
  } else if (!WriteEmptyBlock(r, header, have_header, path, m)) {
    return Fail(true);
  }
  const std::size_t pad = PaddingAfter(written_);
  if (pad > 0) {
    if (!out_.Write(kZeros.data(), pad)) return Fail(true);
    written_ += pad;
  }
  ++progress_.m_Count;
  progress_.m_Position = static_cast<std::int64_t>(written_);
  return Report() || Fail(false);
}

// The block cannot be read: the record keeps its metadata and gets an empty
// block of its own (no thumbnail), and a file size of 0 so that the next
// import of its folder renews the thumbnail. False when the write fails.
bool CompactionRun::WriteEmptyBlock(const DbRecord& r, const DbCarrierHeader& header,
                                    bool have_header, const std::string& path, Relocation& m) {
  db_.ReportBlockError(kCompactionReadError);
  const bool is_file = r.m_Kind == kKindPicture || r.m_Kind == kKindOtherFile;
  m.m_Width = have_header ? header.m_SourceWidth : r.m_Width;
  m.m_Height = have_header ? header.m_SourceHeight : r.m_Height;
  m.m_DataLength = 0;
  if (is_file) m.m_FileSize = 0;
  DbIndexRecord empty = r.Persistent();
  empty.m_DataLength = 0;
  const std::uint16_t side = r.IsNote() ? kNoteThumbSide : kPictureThumbSide;
  const DbCarrierHeader fresh =
      MakeCarrierHeader(empty, path, m.m_Width, m.m_Height,
                        have_header ? header.m_ThumbWidth : side,
                        have_header ? header.m_ThumbHeight : side);
  const auto bytes = EncodeCarrierHeader(fresh);
  if (!out_.Write(bytes.data(), bytes.size())) return false;
  written_ += bytes.size();
  return true;
}

// The new data file complete on disk, and the records still the ones the
// copy started from.
bool CompactionRun::FinishCopy() {
  if (!out_.Finish()) {
    out_.Abort();
    Say(kCompactionWriteError);
    return false;
  }
  progress_.m_Phase = 2;
  progress_.m_Position = static_cast<std::int64_t>(written_);
  if (!Report()) {
    out_.Abort();
    return false;
  }
  if (!SameRecords()) {
    out_.Abort();
    Say(kCompactionReordered);
    return false;
  }
  temp_ = out_.Release();
  return true;
}

// Puts the new positions in and sets the dropped records aside; the atlas
// cells name indices, which change here.
void CompactionRun::ApplyMoves() {
  std::vector<DbRecord>& records = db_.m_Records;
  db_.ReleaseThumbnailSlots();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (moves_[i].m_Dropped) {
      dropped_.emplace_back(i, std::move(records[i]));
      continue;
    }
    SwapInto(records[i], moves_[i]);
    if (kept != i) records[kept] = std::move(records[i]);
    ++kept;
  }
  records.resize(kept);
  // The new position of each kept record: a message box shown by the swap
  // lets the window paint (and re-sort), so the records may have to be found
  // again by these to be put back.
  applied_.resize(records.size());
  for (std::size_t i = 0; i < applied_.size(); ++i) applied_[i] = records[i].m_DataPos;
}

void CompactionRun::DiscardDropped() {
  for (auto& [index, record] : dropped_) {
    if (record.m_Pixels != nullptr) {
      delete[] record.m_Pixels;
      record.m_Pixels = nullptr;
      if (db_.m_DecodedCount > 0) --db_.m_DecodedCount;
    }
  }
}

// Back to the records as they were: the files on disk are the old set.
void CompactionRun::PutBack() {
  const std::vector<DbRecord>& records = db_.m_Records;
  bool in_place = records.size() == applied_.size();
  for (std::size_t i = 0; in_place && i < applied_.size(); ++i) {
    in_place = records[i].m_DataPos == applied_[i];
  }
  if (in_place) {
    PutBackInPlace();
  } else {
    PutBackReordered();
  }
}

// The records kept their order: the dropped ones go back to their indices.
void CompactionRun::PutBackInPlace() {
  std::vector<DbRecord>& records = db_.m_Records;
  std::vector<DbRecord> kept_records = std::move(records);
  records.clear();
  records.reserve(kept_records.size() + dropped_.size());
  std::size_t next_kept = 0;
  std::size_t next_dropped = 0;
  for (std::size_t i = 0; i < moves_.size(); ++i) {
    if (next_dropped < dropped_.size() && dropped_[next_dropped].first == i) {
      records.push_back(std::move(dropped_[next_dropped++].second));
    } else {
      records.push_back(std::move(kept_records[next_kept++]));
      SwapInto(records.back(), moves_[i]);
    }
  }
}

// Reordered meanwhile: each kept record is found by its new position (unique,
// and below the old file's end where any record added meanwhile lies), and
// the dropped ones come back at the end.
void CompactionRun::PutBackReordered() {
  std::vector<DbRecord>& records = db_.m_Records;
  std::unordered_map<std::uint64_t, std::size_t> start_index;
  std::size_t k = 0;
  for (std::size_t i = 0; i < moves_.size(); ++i) {
    if (!moves_[i].m_Dropped) start_index.emplace(applied_[k++], i);
  }
  for (DbRecord& r : records) {
    const auto it = start_index.find(r.m_DataPos);
    if (it == start_index.end()) continue;
    SwapInto(r, moves_[it->second]);
    start_index.erase(it);
  }
  for (auto& entry : dropped_) records.push_back(std::move(entry.second));
}

// ---- CPictureDb members ---------------------------------------------------------

bool CPictureDb::Compaction(const CompactionCallback& callback, bool drop_lost_files) {
  if (!m_Connected) return false;
  CompactionRun run(*this, callback, drop_lost_files);
  if (!run.Start() || !run.CopyBlocks() || !run.FinishCopy()) return false;
  run.ApplyMoves();
  if (ReplaceFromTempDataFile(run.TempPath())) {
    run.DiscardDropped();
    m_SortOrder = kOrderNone;
    m_ResortFlag = true;
    return true;
  }
  run.PutBack();
  if (m_Connected) {
    if (PathExists(run.TempPath())) unlink(run.TempPath().c_str());
  } else {
    // The swap was committed but could not be finished or reopened: the files
    // decide what the catalogue is, and the next connect finishes the set.
    Connect();
  }
  m_ResortFlag = true;
  return false;
}

bool CPictureDb::ReplaceFromTempDataFile(const std::string& new_data_file) {
  std::string name;
  if (!m_Connected || !NameInFolder(new_data_file, m_Folder, name) || name == kDataFileName) {
    Say(kReplaceRename2Error);
    return false;
  }
  const std::string data = m_Folder + kDataFileName;
  const std::string backup = data + kBackupSuffix;
  if (PathExists(backup) && unlink(backup.c_str()) != 0) {
    Say(kReplaceDeleteError);
    return false;
  }
  // The old data file stays whole under the backup name: a second name for the
  // same file (a copy where links are not supported); the live name is only
  // ever replaced by the commit's rename.
  if (link(data.c_str(), backup.c_str()) != 0 &&
      platform::CopyFileKeepTime(data, backup, false) != platform::FileOpResult::kOk) {
    Say(kReplaceRenameError);
    return false;
  }
  if (!CommitFileSet(m_Records, name)) {
    Say(m_Connected ? kReplaceRename2Error : kReplaceConnectError);
    return false;
  }
  return true;
}

// ---- the tool's sequence --------------------------------------------------------

void CompactionToolView::RunLostFileTool(CPictureDb& db) { RelinkLostFiles(db, nullptr, true); }

bool RunCompactionTool(CPictureDb& db, const CompactionToolOptions& options,
                       CompactionToolView& view) {
  view.SetPhase(res::Msg(res::msg::kCompactionLostFiles));
  view.RunLostFileTool(db);

  view.SetPhase(res::Msg(res::msg::kCompactionFlushBefore));
  db.Flush();

  view.SetPhase(res::Msg(res::msg::kCompactionCompacting));
  view.SetPhase(res::Msg(res::msg::kCompactionLookingForUnused));
  const bool drop = options.m_DropLostFiles;
  const bool compacted = db.Compaction(
      [&view, drop](const CompactionProgress& p) {
        if (IsCompactionRefresh(p)) {
          view.SetProgressBar(static_cast<int>(CompactionPercent(p)));
          view.SetProgressText(CompactionProgressText(p, drop));
          view.Pump();
        }
        return true;
      },
      drop);
  if (!compacted) return false;

  if (options.m_RebuildColours) {
    view.SetPhase(res::Msg(res::msg::kCompactionColours));
    ColourSink sink(view);
    db.ScoreByColour(nullptr, &sink, 0, true);
    view.SetProgressBar(100);
    view.SetProgressText(res::Msg(res::msg::kCompactionColoursDone));
  }
  bool ok = true;
  view.SetPhase(res::Msg(res::msg::kCompactionFlushAfter));
  ok = db.Flush() && ok;
  view.SetPhase(res::Msg(res::msg::kCompactionSorting));
  db.EnsurePathOrder(nullptr);
  view.SetPhase(res::Msg(res::msg::kCompactionDuplicates));
  db.RemoveDuplicatePaths();
  view.SetPhase(res::Msg(res::msg::kCompactionFlushLast));
  ok = db.Flush() && ok;
  view.SetPhase(res::Msg(res::msg::kCompactionFinished));
  return ok;
}

}  // namespace catalog
