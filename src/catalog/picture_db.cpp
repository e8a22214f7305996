// The catalogue's life: creating missing files, connecting (with the old-index
// conversion and its time-stamped backup), saving the file set, flushing,
// resetting the data file and the exit sequence; and the atlas bookkeeping.
// Files are read and written a piece at a time; every save goes through
// one SaveSet, so the index and its side files change together or not at all.
#include "catalog/picture_db.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <utility>

#include "catalog/data_block.h"
#include "catalog/piece_reader.h"
#include "catalog/save_set.h"
#include "catalog/side_files.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "platform/safe_files.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace catalog {

namespace {

using platform::BusyScope;

void Say(const std::string& text) { platform::ShowMessage(text, platform::MsgIcon::kNone); }
void Warn(const std::string& text) { platform::ShowMessage(text, platform::MsgIcon::kWarning); }

// "YYYYMMDD_HHMMSS" of a C time in local time; zeros when it has no local form.
std::string Stamp(std::int64_t t) {
  std::tm tm{};
  if (!platform::ToLocalTime(t, tm)) {
    return "00000000_000000";
  }
  return platform::Format("%04d%02d%02d_%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                          tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

}  // namespace

void CPictureDb::AdviseHugePages(const void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (block == nullptr || bytes < 4 * kHuge) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t end = (start + bytes) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

namespace {

std::int64_t FileSize(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// Copies a damaged file beside itself before anything changes it; the line
// that says where the copy is (or that none could be made).
std::string KeepDamagedCopy(const std::string& path) {
  const std::string copy = path + kDamagedSuffix;
  if (platform::CopyFileKeepTime(path, copy, true) == platform::FileOpResult::kOk) {
    return res::FormatStr(res::str::kCopyKept, copy.c_str());
  }
  return res::Res().String(res::str::kCopyNotKept);
}

}  // namespace

CPictureDb::CPictureDb() { ResetThumbnailSlots(); }

CPictureDb::~CPictureDb() {
  if (m_Connected) Close();
  CloseDataFile();
  FreeAllRecords();
}

void CPictureDb::SetFolder(const std::string& folder) {
  m_ReadOnlyReported = false;
  m_Folder = folder;
  if (m_Folder.empty()) m_Folder = "./";
  if (m_Folder.back() != '/') m_Folder += '/';
}

bool CPictureDb::CheckFolderWritable() {
  if (access(m_Folder.c_str(), W_OK | X_OK) == 0) return true;
  // A missing folder fails later, with the message of what could not be read.
  if (errno != EACCES && errno != EROFS && errno != EPERM) return true;
  if (!m_ReadOnlyReported) Say(res::FormatStr(res::str::kFolderReadOnly, m_Folder.c_str()));
  m_ReadOnlyReported = true;
  return false;
}

RecoverResult CPictureDb::RecoverSaves() {
  bool kept_aside = false;
  const RecoverResult result = RecoverFileSet(m_Folder, &kept_aside);
  if (result == RecoverResult::kRejected) {
    const std::string marker = m_Folder + kCommitMarkerName;
    Say(res::FormatStr(res::str::kMarkerRejected, marker.c_str()) + "\n" +
        (kept_aside ? res::FormatStr(res::str::kCopyKept, (m_Folder + RejectedMarkerName()).c_str())
                    : res::Res().String(res::str::kCopyNotKept)));
  }
  return result;
}

bool CPictureDb::CreateFiles() {
  // Nothing is touched in a folder that cannot be written.
  if (!CheckFolderWritable()) return false;
  // A half-done save decides which files are there; then what a killed write
  // of the program left behind goes.
  RecoverSaves();
  RemoveLeftoverTemporaries(m_Folder);
  const std::string index_path = IndexPath();
  const std::string data_path = m_Folder + kDataFileName;
  const bool have_index = platform::FileExists(index_path);
  const bool have_data = platform::FileExists(data_path);

  if (have_index && !have_data) {
    // Records point into the missing data file: an empty one would make new
    // blocks land where old records still point.
    const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadFileBytes(index_path);
    DbFileHeader header;
    const bool has_records =
        !bytes || bytes->size() > kFileHeaderSize ||
        (DecodeFileHeader(*bytes, header) && header.m_Count > 0);
    if (has_records) {
      Say(res::FormatStr(res::str::kDataFileMissing, data_path.c_str()));
      return false;
    }
  }
  if (!have_index && have_data && FileSize(data_path) > static_cast<std::int64_t>(kFileHeaderSize)) {
    // Thumbnail blocks without an index: keep them (their headers hold the
    // paths) and start a new catalogue beside them.
    const std::int64_t now = m_Clock ? m_Clock() : platform::Now();
    const std::string aside = data_path + ".orphan-" + Stamp(now);
    if (platform::RenameNoReplace(data_path, aside) != platform::FileOpResult::kOk) {
      Say(res::FormatStr(res::str::kDataFileNotMovedAside, data_path.c_str()));
      return false;
    }
    Say(res::FormatStr(res::str::kIndexMissingDataKept, aside.c_str()));
  }
  if (!platform::FileExists(index_path) &&
      !platform::WriteFileAtomic(index_path, EmptyIndexFile())) {
    return false;
  }
  if (!platform::FileExists(data_path) && !platform::WriteFileAtomic(data_path, EmptyDataFile())) {
    return false;
  }
  return true;
}

bool CPictureDb::Connect() {
  BusyScope busy(m_Progress);
  CloseDataFile();
  FreeAllRecords();
  m_Connected = false;
  m_RejectedFiles.clear();
  m_IndexHeader = DbFileHeader::NewIndex();

  if (!CheckFolderWritable()) return false;
  if (RecoverSaves() == RecoverResult::kFailed) {
    Say(res::FormatStr(res::str::kSaveNotFinished, m_Folder.c_str()));
    return false;
  }
  // Every file is read a piece at a time through a small buffer.
  const std::string index_path = IndexPath();
  auto index = std::make_unique<PieceReader>();
  if (!index->Open(index_path)) {
    Say("Connect Error1");
    return false;
  }
  std::span<const std::uint8_t> head = index->Take(kFileHeaderSize);
  if (head.size() < kFileHeaderSize) {
    Say("Connect Error2");
    return false;
  }
  DbFileHeader header;
  DecodeFileHeader(head, header);
  const FileMagic magic = header.Magic();
  if (magic == FileMagic::kOldIndex) {
    const std::string question = res::Msg(res::msg::kUpgradeQuestion) + "\n" + header.MagicText() + "->" + kIndexMagic;
    if (platform::ShowMessage(question, platform::MsgIcon::kQuestion, platform::MsgButtons::kYesNo) !=
        platform::MsgAnswer::kYes) {
      return false;
    }
    if (!DoConver1to2(index_path)) {
      Say("DoConver1to2 Error");
      return false;
    }
    index = std::make_unique<PieceReader>();
    if (!index->Open(index_path) || (head = index->Take(kFileHeaderSize)).size() < kFileHeaderSize) {
      Say("DoConver1to2 Error2");
      return false;
    }
    DecodeFileHeader(head, header);
    platform::ShowMessage(res::Msg(res::msg::kUpgradeDone), platform::MsgIcon::kInfo);
  } else if (magic != FileMagic::kIndex) {
    Say(index_path + "\nINDEX VERSION ERROR OCCURED:\nCurrent:" + header.MagicText() +
        "\nRequired:" + kIndexMagic);
    return false;
  }
  if (!ConnectFromIndex(*index, header)) {
    FreeAllRecords();
    return false;
  }
  index.reset();
  m_DataPath = m_Folder + kDataFileName;
  if (!OpenDataFile()) {
    FreeAllRecords();
    return false;
  }
  // The blocks first: the file-name file is checked against their paths.
  CheckDataFile();
  ReadSideFiles();
  m_Connected = true;
  m_ResortFlag = true;
  return true;
}

bool CPictureDb::ConnectFromIndex(PieceReader& index, const DbFileHeader& header) {
  const std::uint64_t size = index.Size();
  if (header.m_HeaderSize < kFileHeaderSize || header.m_HeaderSize > size) {
    Say("Connect Error2");
    return false;
  }
  if (header.Magic() != FileMagic::kIndex) {
    Say(IndexPath() + "\nINDEX VERSION ERROR OCCURED:\nCurrent:" + header.MagicText() +
        "\nRequired:" + kIndexMagic);
    return false;
  }
  for (std::size_t skip = header.m_HeaderSize - kFileHeaderSize; skip > 0;) {
    const std::size_t taken = index.Take(std::min(skip, PieceReader::kBufferBytes)).size();
    if (taken == 0) {
      Say("Connect Error2");
      return false;
    }
    skip -= taken;
  }
  // The count must agree with the file's length. When it does not, the whole
  // records the file holds are loaded, whichever of the two is larger, and a
  // copy of the file is kept before the next save replaces it.
  const std::uint64_t held = size - header.m_HeaderSize;
  const auto count = static_cast<std::size_t>(held / kIndexRecordSize);
  if (held != std::uint64_t{header.m_Count} * kIndexRecordSize) {
    Say(res::FormatStr(res::str::kIndexDamaged, IndexPath().c_str(), header.m_Count,
                         static_cast<unsigned>(count)) +
        "\n" + KeepDamagedCopy(IndexPath()));
  }
  m_IndexHeader = header;
  m_SideFileCount = header.m_Count;
  m_Records.clear();
  // Headroom, so that the first appends after connecting do not move every record.
  m_Records.reserve(count + count / 8 + 1024);
  AdviseHugePages(m_Records.data(), m_Records.capacity() * sizeof(DbRecord));
  // A piece of whole records at a time; a file that shrank meanwhile gives
  // the records it still held.
  constexpr std::size_t kPerPiece = PieceReader::kBufferBytes / kIndexRecordSize;
  while (m_Records.size() < count) {
    const std::size_t want = std::min(kPerPiece, count - m_Records.size());
    const std::span<const std::uint8_t> piece = index.Take(want * kIndexRecordSize);
    const std::uint8_t* p = piece.data();
    for (std::size_t k = 0; k < piece.size() / kIndexRecordSize; ++k, p += kIndexRecordSize) {
      m_Records.emplace_back(LoadIndexRecord(p));
    }
    if (piece.size() < want * kIndexRecordSize) break;
  }
  return true;
}

void CPictureDb::ReadSideFiles() {
  ReadKeywordFile();
  ReadFileNameFile();
  ReadTitleFile();
  ReadColourFile();
  if (!m_RejectedFiles.empty()) {
    std::string list;
    for (const std::string& name : m_RejectedFiles) list += "\n" + name;
    Say(res::FormatStr(res::str::kSideFilesRejected, list.c_str()));
  }
}

void CPictureDb::CheckDataFile() {
  struct stat st;
  if (m_DataFile < 0 || fstat(m_DataFile, &st) != 0) return;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  std::array<std::uint8_t, kFileHeaderSize> head{};
  DbFileHeader header;
  const bool header_ok = ReadAt(0, head.data(), head.size()) == static_cast<long long>(head.size()) &&
                         DecodeFileHeader(head, header) && header.Magic() == FileMagic::kData;
  // The marks are read in file order; the positions are sorted as a compact
  // copy, not through the records.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
  order.reserve(m_Records.size());
  for (std::size_t i = 0; i < m_Records.size(); ++i) {
    if (m_Records[i].HasBlock()) order.emplace_back(m_Records[i].m_DataPos, static_cast<std::uint32_t>(i));
  }
  std::sort(order.begin(), order.end());
  int lost = 0;
  for (const auto& [pos, i] : order) {
    DbRecord& r = m_Records[i];
    const bool inside = pos >= kFileHeaderSize && pos % kBlockAlign == 0 && pos <= size &&
                        size - pos >= kCarrierHeaderSize + r.m_DataLength;
    std::array<std::uint8_t, 2> mark{};
    if (inside && ReadAt(pos, mark.data(), mark.size()) == 2 && mark[0] == 'D' && mark[1] == 'A') {
      continue;
    }
    r.m_DataPos = kNoBlock;
    ++lost;
  }
  if (header_ok && lost == 0) return;
  std::string text = res::FormatStr(res::str::kDataFileDamaged, m_DataPath.c_str());
  if (lost > 0) text += "\n" + res::FormatStr(res::str::kThumbnailsLost, lost, GetRecordCount());
  text += "\n" + KeepDamagedCopy(m_DataPath);
  if (!header_ok) {
    // New blocks go after a whole header, never where it was.
    const std::vector<std::uint8_t> fresh = EmptyDataFile();
    WriteAt(0, fresh.data(), fresh.size());
  }
  Say(text);
}

bool CPictureDb::DoConver1to2(const std::string& index_path) {
  BusyScope busy(m_Progress);
  const std::int64_t now = m_Clock ? m_Clock() : platform::Now();
  const std::string backup = index_path + "." + Stamp(now) + ".1to2.bak";
  if (platform::CopyFileKeepTime(index_path, backup, true) != platform::FileOpResult::kOk) {
    return false;
  }
  const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadFileBytes(index_path);
  if (!bytes) return false;
  const std::optional<std::vector<std::uint8_t>> converted = ConvertOldIndexFile(*bytes);
  if (!converted) return false;
  // The side files keep their meaning: same records, same order.
  if (!platform::WriteFileAtomic(index_path, *converted)) return false;
  m_IndexHeader = DbFileHeader::NewIndex();
  FreeAllRecords();
  return true;
}

bool CPictureDb::SyncDataFile() {
  if (m_DataFile < 0) return true;
  return fdatasync(m_DataFile) == 0;
}

bool CPictureDb::WriteFileSet(const std::vector<DbRecord>& records,
                              const std::string& new_data_file) {
  // Blocks first: the index must never point at bytes that are not on disk.
  if (!SyncDataFile()) return false;
  // Each file is written in pieces as it is made: no whole file is held.
  SaveSet set(m_Folder);
  set.AddFile(kIndexFileName, [&](const PieceSink& sink) { return WriteIndexFile(m_IndexHeader, records, sink); });
  set.AddFile(kKeywordFileName, [&](const PieceSink& sink) { return catalog::WriteKeywordFile(records, sink); });
  set.AddFile(kFileNameFileName, [&](const PieceSink& sink) { return catalog::WriteFileNameFile(records, sink); });
  set.AddFile(kTitleFileName, [&](const PieceSink& sink) { return catalog::WriteTitleFile(records, sink); });
  set.AddFile(kColourFileName, [&](const PieceSink& sink) { return catalog::WriteColourFile(records, sink); });
  if (!new_data_file.empty()) set.AddFinishedFile(new_data_file, kDataFileName);
  if (set.Failed()) {
    set.Abort();
    return false;
  }
  CommitResult result = set.Commit();
  if (result == CommitResult::kPending &&
      RecoverFileSet(m_Folder) == RecoverResult::kFinished) {
    result = CommitResult::kCommitted;
  }
  if (result != CommitResult::kCommitted) {
    if (result == CommitResult::kPending && !new_data_file.empty()) {
      // The open data file may no longer be the one the set names: stop here;
      // the next connect finishes the set.
      CloseDataFile();
      m_Connected = false;
    }
    return false;
  }
  m_IndexHeader.m_Count = static_cast<std::uint32_t>(records.size());
  m_SideFileCount = records.size();
  return true;
}

bool CPictureDb::SaveIndex() {
  if (!m_Connected) return false;
  // The file-name file holds every path: fill the ones still empty.
  FillEmptyPaths(nullptr);
  return WriteFileSet(m_Records, std::string());
}

bool CPictureDb::CommitFileSet(const std::vector<DbRecord>& records,
                               const std::string& new_data_file) {
  if (!m_Connected) return false;
  if (!WriteFileSet(records, new_data_file)) return false;
  if (!new_data_file.empty()) {
    CloseDataFile();
    if (!OpenDataFile()) {
      m_Connected = false;
      return false;
    }
  }
  return true;
}

bool CPictureDb::Flush() {
  if (!m_Connected) return false;
  BlockErrorBatch batch(*this);
  if (!SaveIndex()) {
    Warn(res::Msg(res::msg::kSaveIndexFailedOnFlush));
    return false;
  }
  m_ResortFlag = true;
  ReleaseThumbnailSlots();
  return true;
}

bool CPictureDb::ResetDataFile() {
  // Only an empty, connected catalogue may lose its blocks.
  if (!m_Connected || !m_Records.empty()) return false;
  platform::AtomicFile fresh;
  const std::vector<std::uint8_t> empty = EmptyDataFile();
  if (!fresh.Open(m_Folder + kDataFileName) || !fresh.Write(empty.data(), empty.size()) ||
      !fresh.Finish()) {
    return false;
  }
  std::string temp = fresh.Release();
  const std::size_t slash = temp.rfind('/');
  if (slash != std::string::npos) temp.erase(0, slash + 1);
  const bool ok = CommitFileSet(m_Records, temp);
  if (!ok && platform::FileExists(m_Folder + temp)) unlink((m_Folder + temp).c_str());
  m_ResortFlag = true;
  return ok && m_Connected;
}

bool CPictureDb::Close() {
  if (!m_Connected) return false;
  BlockErrorBatch batch(*this);
  RestorePaths();
  if (IsPathOrderStale()) SortByPathFillingPaths(nullptr);
  m_SortOrder = kOrderPath;
  m_ResortFlag = false;
  ReleaseThumbnailSlots();
  RemoveDuplicatePaths();
  const bool saved = SaveIndex();
  m_Connected = false;
  CloseDataFile();
  if (!saved) {
    Warn(res::Msg(res::msg::kSaveIndexFailedOnClose));
    return false;
  }
  FreeAllRecords();
  m_ResortFlag = true;
  return true;
}

bool CPictureDb::OpenDataFile() {
  m_DataPath = m_Folder + kDataFileName;
  const int fd = platform::OpenRegularFile(m_DataPath, O_RDWR);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  m_DataFile = fd;
  return true;
}

void CPictureDb::CloseDataFile() {
  if (m_DataFile >= 0) {
    close(m_DataFile);
    m_DataFile = -1;
  }
}

void CPictureDb::FreeAllRecords() {
  for (DbRecord& r : m_Records) {
    delete[] r.m_Pixels;
    r.m_Pixels = nullptr;
  }
  m_Records.clear();
  m_Records.shrink_to_fit();
  m_DecodedCount = 0;
  m_AtlasCells.fill(-1);
}

// ---- atlas bookkeeping ----------------------------------------------------

void CPictureDb::SetAtlasSize(int texture_size) {
  m_AtlasSize = texture_size;
  m_CellsPerSide = std::clamp(texture_size / 128, 0, 16);
}

int CPictureDb::ReleaseThumbnailSlots() {
  for (int& entry : m_AtlasCells) {
    if (entry >= 0 && IsValidIndex(entry)) {
      DbRecord& r = m_Records[static_cast<std::size_t>(entry)];
      r.m_AtlasColumn = kNoAtlasCell;
      r.m_AtlasRow = kNoAtlasCell;
    }
    entry = -1;
  }
  return m_CellsPerSide * m_CellsPerSide * kAtlasPages;
}

void CPictureDb::ReleaseUnlistedSlots(const std::vector<int>& listed) {
  std::array<bool, kMaxAtlasCells> keep{};
  const int n = m_CellsPerSide;
  for (int i : listed) {
    if (!IsValidIndex(i)) continue;
    const DbRecord& r = m_Records[static_cast<std::size_t>(i)];
    if (r.m_AtlasColumn == kNoAtlasCell || r.m_AtlasRow == kNoAtlasCell) continue;
    const int cell = r.m_AtlasRow * n + r.m_AtlasColumn;
    if (cell >= 0 && cell < kMaxAtlasCells && m_AtlasCells[static_cast<std::size_t>(cell)] == i) {
      keep[static_cast<std::size_t>(cell)] = true;
    }
  }
  for (std::size_t c = 0; c < m_AtlasCells.size(); ++c) {
    int& entry = m_AtlasCells[c];
    if (keep[c] || entry < 0) continue;
    if (IsValidIndex(entry)) {
      DbRecord& r = m_Records[static_cast<std::size_t>(entry)];
      r.m_AtlasColumn = kNoAtlasCell;
      r.m_AtlasRow = kNoAtlasCell;
    }
    entry = -1;
  }
}

void CPictureDb::ResetThumbnailSlots() {
  m_AtlasCells.fill(-1);
  for (DbRecord& r : m_Records) {
    r.m_AtlasColumn = kNoAtlasCell;
    r.m_AtlasRow = kNoAtlasCell;
  }
}

int CPictureDb::HeldAtlasCell(int index) const {
  const int n = m_CellsPerSide;
  if (!IsValidIndex(index) || n <= 0) return -1;
  const DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  if (r.m_AtlasColumn >= n || r.m_AtlasRow >= n * kAtlasPages) return -1;  // 255 included
  const int cell = r.m_AtlasRow * n + r.m_AtlasColumn;
  return m_AtlasCells[static_cast<std::size_t>(cell)] == index ? cell : -1;
}

int CPictureDb::TakeAtlasCell(int index) {
  const int n = m_CellsPerSide;
  if (!IsValidIndex(index) || n <= 0) return -1;
  const auto used = m_AtlasCells.begin() + n * n * kAtlasPages;
  auto free_cell = std::find(m_AtlasCells.begin(), used, -1);
  if (free_cell == used) {
    ReleaseThumbnailSlots();
    free_cell = m_AtlasCells.begin();
  }
  const int cell = static_cast<int>(free_cell - m_AtlasCells.begin());
  *free_cell = index;
  DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  r.m_AtlasColumn = static_cast<std::uint8_t>(cell % n);
  r.m_AtlasRow = static_cast<std::uint8_t>(cell / n);
  return cell;
}

bool CPictureDb::HasFreeAtlasCell() const {
  const auto used = m_AtlasCells.begin() + m_CellsPerSide * m_CellsPerSide * kAtlasPages;
  return std::find(m_AtlasCells.begin(), used, -1) != used;
}

void CPictureDb::MarkResort() {
  m_ResortFlag = true;
  ReleaseThumbnailSlots();
}

}  // namespace catalog
