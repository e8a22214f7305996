// Record access: copying records out and in, adding a record with its block,
// deleting, block reads and header rewrites (pread/pwrite, so the loader thread
// and the UI never share a file position), the lazily filled paths and their
// rewriting, the look-ups by path (platform::ComparePaths; equality is exact
// bytes) and by time key, keywords, titles, scores, selection marks, open
// counts and the JPEG comment sync. Every block write is checked.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <limits>
#include <new>

#include "catalog/data_block.h"
#include "catalog/index_file.h"
#include "catalog/picture_db.h"
#include "imaging/jpeg_comment.h"
#include "platform/dialogs.h"
#include "platform/path_order.h"
#include "platform/safe_files.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace catalog {

namespace {

// Keeps the in-memory vector m_Records in step with the blocks of the data file behind m_DataFile.
// A new record enters through AddData, which completes its block in the file before it touches the
// vector; later block traffic passes through GetData, GetDataWO and SetData down to ReadAt and
// WriteAt. Their failures go to ReportBlockError, which collects them while a batch is open.
// Records are named by index, so adding and deleting free the atlas slots before indices shift and
// then call MarkResort. The sorted look-ups bisect the vector as it stands, so the caller must
// have put it in path or time-key order first.
constexpr char kUntitled[] = "_UNTITLED_";

// Control characters become blanks; bytes that are not UTF-8 are read as Latin-1.
std::string CleanComment(const std::string& text) {
  std::string s = text;
  for (char& c : s) {
    const auto u = static_cast<unsigned char>(c);
    // This can run before the UTF-8 test because the bytes of a multi-byte character are 0x80 or
    // above and so are never replaced.
    if (u < 0x20 || u == 0x7F) c = ' ';
  }
  if (platform::IsValidUtf8(s)) return s;
  std::string out;
  // A Latin-1 byte from 0x80 up takes two bytes in UTF-8, so twice the length is enough. A lone
  // 0xE9, for example, becomes 0xC3 0xA9.
  out.reserve(s.size() * 2);
  for (char c : s) platform::AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// atoi of the digits after a note name's prefix, held below 10^18.
long long NoteNumber(const std::string& name) {
  // sizeof counts the terminating null, hence the minus one. The prefix is skipped by length and
  // not compared; MakeNoteName passes only names of note records.
  const std::size_t prefix = sizeof(kNoteNamePrefix) - 1;
  if (name.size() <= prefix) return 0;
  std::size_t p = prefix;
  while (p < name.size() && (name[p] == ' ' || name[p] == '\t')) ++p;
  bool neg = false;
  if (p < name.size() && (name[p] == '-' || name[p] == '+')) neg = name[p++] == '-';
  long long v = 0;
  for (; p < name.size() && name[p] >= '0' && name[p] <= '9'; ++p) {
    // Once v has reached 10^17 further digits are read but dropped. The largest v that still grows
    // is 10^17 - 1, which becomes at most 10^18 - 1, so neither this step nor the + 1 in
    // MakeNoteName can overflow.
    if (v < 100000000000000000LL) v = v * 10 + (name[p] - '0');
  }
  return neg ? -v : v;
}

}  // namespace

// ---- records ----------------------------------------------------------------

bool CPictureDb::GetRecord(int index, DbRecord& out) const {
  if (!IsValidIndex(index)) return false;
  out = m_Records[static_cast<std::size_t>(index)];
  return true;
}

// Stores the caller's fields but keeps the pixel pointer, texture level and atlas cell that the
// stored record has now. A caller may hold a copy taken before the pixels were freed or replaced;
// writing its old pointer back would leave the record pointing at released memory and
// m_DecodedCount out of step. The re-sort flag is not touched.
void CPictureDb::SetRecord(int index, const DbRecord& record) {
  if (!IsValidIndex(index)) return;
  DbRecord& stored = m_Records[static_cast<std::size_t>(index)];
  std::uint8_t* const pixels = stored.m_Pixels;
  const std::uint8_t level = stored.m_TextureLevel;
  const std::uint8_t column = stored.m_AtlasColumn;
  const std::uint8_t row = stored.m_AtlasRow;
  if (&stored != &record) stored = record;
  stored.m_Pixels = pixels;
  stored.m_TextureLevel = level;
  stored.m_AtlasColumn = column;
  stored.m_AtlasRow = row;
}

// An index of -1 appends; otherwise the new record replaces the one at index or is inserted before
// it. Even a replacement gets a new block at the end of the file, and the old block is not reused.
// The vector is not touched until the whole block has been written, so a record never points at a
// partial one.
bool CPictureDb::AddData(const std::string& path, std::span<const std::uint8_t> payload,
                         const DbRecord& record, std::uint16_t source_width,
                         std::uint16_t source_height, std::uint16_t thumb_width,
                         std::uint16_t thumb_height, int index, bool replace) {
  if (!m_Connected || m_DataFile < 0) return false;
  if (index != -1 && !IsValidIndex(index)) return false;
  // GetData and SetData work out the end of a block from m_DataLength, so a payload of another
  // size would make them stop short or run into the next block.
  if (payload.size() != record.m_DataLength) return false;
  struct stat st;
  if (fstat(m_DataFile, &st) != 0) return false;
  const auto file_end = static_cast<std::uint64_t>(st.st_size);
  // Never a block where the file's header belongs (Connect writes a lost one again).
  if (file_end < kFileHeaderSize) return false;
  const DbCarrierHeader header = MakeCarrierHeader(record, path, source_width, source_height,
                                                   thumb_width, thumb_height);
  std::optional<BlockAppend> block = MakeBlockAppend(file_end, header, payload);
  if (!block) return false;

  // The caller's record may be a copy of one already in the catalogue. The new record therefore
  // starts without pixels or an atlas cell, so that two records never own the same buffer.
  DbRecord stored = record;
  stored.m_DataPos = block->m_Position;
  stored.m_Pixels = nullptr;
  stored.m_TextureLevel = kBaseTextureLevel;
  stored.m_AtlasColumn = kNoAtlasCell;
  stored.m_AtlasRow = kNoAtlasCell;
  if (stored.m_Path.empty()) stored.m_Path = path;

  const long long written = WriteAt(file_end, block->m_Bytes.data(), block->m_Bytes.size());
  if (written != static_cast<long long>(block->m_Bytes.size())) {
    // Cut the partial block off, so the next block starts where this one did.
    if (ftruncate(m_DataFile, static_cast<off_t>(file_end)) != 0) {
      // The tail stays as dead space; no record points at it.
    }
    platform::ShowMessage("Add error", platform::MsgIcon::kWarning);
    return false;
  }
  // Atlas cells name records by index: free them before an insert moves them.
  ReleaseThumbnailSlots();
  try {
    if (index == -1) {
      m_Records.push_back(std::move(stored));
    } else if (replace) {
      // Must come before the assignment, which overwrites the pointer; the buffer could not be
      // freed afterwards and m_DecodedCount would stay too high.
      FreePixels(index);
      m_Records[static_cast<std::size_t>(index)] = std::move(stored);
    } else {
      m_Records.insert(m_Records.begin() + index, std::move(stored));
    }
  } catch (const std::bad_alloc&) {
    // The block is complete here but no record names it, so the file goes back to its earlier
    // length.
    if (ftruncate(m_DataFile, static_cast<off_t>(file_end)) != 0) {
      // As above: dead space.
    }
    return false;
  }
  MarkResort();
  return true;
}

bool CPictureDb::DeleteRecord(int index) {
  if (!IsValidIndex(index)) return false;
  // The atlas cells name records by index: free them while the indices still hold.
  ReleaseThumbnailSlots();
  FreePixels(index);
  m_Records.erase(m_Records.begin() + index);
  MarkResort();
  return true;
}

// Removes many records in one pass over the vector instead of one erase each. The indices may come
// in any order; invalid and repeated ones are skipped, and the result counts the records really
// removed.
int CPictureDb::DeleteRecords(const std::vector<int>& indices) {
  std::vector<char> doomed(m_Records.size(), 0);
  int count = 0;
  for (int i : indices) {
    if (!IsValidIndex(i) || doomed[static_cast<std::size_t>(i)] != 0) continue;
    doomed[static_cast<std::size_t>(i)] = 1;
    FreePixels(i);
    ++count;
  }
  if (count == 0) return 0;
  ReleaseThumbnailSlots();  // while the cells' indices still name their records
  // Survivors slide down over the gaps and keep their order. With five records and 1 and 3 doomed,
  // record 2 moves to 1 and record 4 to 2; out ends at 3 and the tail from there is erased.
  std::size_t out = 0;
  for (std::size_t i = 0; i < m_Records.size(); ++i) {
    if (doomed[i] != 0) continue;
    if (out != i) m_Records[out] = std::move(m_Records[i]);
    ++out;
  }
  m_Records.erase(m_Records.begin() + static_cast<std::ptrdiff_t>(out), m_Records.end());
  MarkResort();
  return count;
}

// Pixels are released here so that m_DecodedCount falls with them. A record without pixels is no
// error: the result is false only for an invalid index.
bool CPictureDb::FreePixels(int index) {
  if (!IsValidIndex(index)) return false;
  DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  if (r.m_Pixels != nullptr) {
    delete[] r.m_Pixels;
    r.m_Pixels = nullptr;
    if (m_DecodedCount > 0) --m_DecodedCount;
  }
  return true;
}

// Takes ownership of pixels, which must come from new[]. On an invalid index the buffer is
// deleted, so the caller must not use or free it after the call, whatever the result.
bool CPictureDb::AttachPixels(int index, std::uint8_t* pixels, std::uint8_t level) {
  if (!IsValidIndex(index)) {
    delete[] pixels;
    return false;
  }
  DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  // Attaching the buffer the record already holds only updates the level; freeing it first would
  // leave the record with a dead pointer. A null pointer drops the old pixels and lowers the
  // count.
  if (r.m_Pixels != pixels) {
    FreePixels(index);
    r.m_Pixels = pixels;
    if (pixels != nullptr) ++m_DecodedCount;
  }
  r.m_TextureLevel = level;
  return true;
}

bool CPictureDb::IsFileUnchanged(int index, std::int32_t time, std::uint32_t size) const {
  if (!IsValidIndex(index)) return false;
  const DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  // A record whose block is gone needs its thumbnail made again.
  return r.m_Time == time && r.m_FileSize == size && r.HasBlock();
}

// ---- blocks -----------------------------------------------------------------

long long CPictureDb::ReadAt(std::uint64_t pos, void* buffer, std::size_t size) const {
  // Returns the number of bytes read, which is less than size at the end of the file or when an
  // error follows a partial read. The result is -1 when no file is open, the position does not fit
  // off_t, or the first read fails. Callers must compare the result with the size they asked for.
  if (m_DataFile < 0 || pos > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return -1;
  }
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(m_DataFile, p + done, size - done, static_cast<off_t>(pos + done));
    if (n < 0) {
      // A signal interrupted the call before any byte was transferred, so the same range is tried
      // again.
      if (errno == EINTR) continue;
      return done > 0 ? static_cast<long long>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(done);
}

// Unlike ReadAt, a write that fails before its first byte returns 0; -1 is kept for a closed file
// or a position beyond off_t. Callers detect failure by comparing the result with the full size.
long long CPictureDb::WriteAt(std::uint64_t pos, const void* bytes, std::size_t size) {
  if (m_DataFile < 0 || pos > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return -1;
  }
  const auto* p = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(m_DataFile, p + done, size - done, static_cast<off_t>(pos + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return static_cast<long long>(done);
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(done);
}

void CPictureDb::ReportBlockError(const std::string& text) {
  if (m_ErrorBatchDepth > 0) {
    // One box per operation: the first error, shown at its end with the count
    // of the rest.
    if (m_BatchedErrors++ == 0) m_BatchFirstError = text;
    return;
  }
  platform::ShowMessage(text, platform::MsgIcon::kNone);
}

// Batches nest: only the outermost call clears the count and the stored text, so a method that
// opens its own batch can run inside another without losing earlier errors.
void CPictureDb::BeginErrorBatch() {
  if (m_ErrorBatchDepth++ == 0) {
    m_BatchedErrors = 0;
    m_BatchFirstError.clear();
  }
}

void CPictureDb::EndErrorBatch() {
  // Only the call that brings the depth back to zero shows the box; a call without a matching
  // begin is ignored.
  if (m_ErrorBatchDepth == 0 || --m_ErrorBatchDepth > 0) return;
  if (m_BatchedErrors > 0) {
    std::string text = m_BatchFirstError;
    // The first error is already in the text, so five errors show the first one and report 4 more.
    if (m_BatchedErrors > 1) text += "\n\n" + res::FormatStr(res::str::kMoreBlockErrors, m_BatchedErrors - 1);
    platform::ShowMessage(text, platform::MsgIcon::kNone);
  }
  m_BatchedErrors = 0;
  m_BatchFirstError.clear();
}

// Reads the block from its header on, at most size bytes. The buffer must hold the smaller of size
// and the block length; when the block is shorter than size, the bytes after it are left as they
// were and the result is still true.
bool CPictureDb::GetData(int index, void* buffer, std::size_t size) {
  if (!IsValidIndex(index)) {
    ReportBlockError(platform::Format("GetData IndexError (DB)%d <= %d(index_in)",
                                      GetRecordCount(), index));
    return false;
  }
  const DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  if (!r.HasBlock()) return false;  // said once, when the catalogue was opened
  const std::size_t want = std::min(size, kCarrierHeaderSize + r.m_DataLength);
  const long long got = ReadAt(r.m_DataPos, buffer, want);
  if (got != static_cast<long long>(want)) {
    ReportBlockError(platform::Format(
        "GetData ReadError index =%d off=%" PRIx64 " (read)%lld != %zu(req)bytes", index,
        r.m_DataPos, got < 0 ? 0LL : got, want));
    return false;
  }
  return true;
}

bool CPictureDb::SetData(int index, const void* bytes, std::size_t size) {
  if (!IsValidIndex(index)) {
    ReportBlockError(platform::Format("SetData IndexError (DB)%d <= %d(index_in)",
                                      GetRecordCount(), index));
    return false;
  }
  const DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  if (!r.HasBlock()) return false;
  // The cap keeps an oversized buffer from being written over the block that follows.
  const std::size_t want = std::min(size, kCarrierHeaderSize + r.m_DataLength);
  const long long put = WriteAt(r.m_DataPos, bytes, want);
  if (put != static_cast<long long>(want)) {
    ReportBlockError(platform::Format(
        "SetData WriteError index =%d off=%" PRIx64 " (read)%lld != %zu(req)bytes", index,
        r.m_DataPos, put < 0 ? 0LL : put, want));
    return false;
  }
  return true;
}

// Reads the payload alone, starting just after the carrier header, and caps the length at
// m_DataLength instead of the whole block.
bool CPictureDb::GetDataWO(int index, void* buffer, std::size_t size) {
  if (!IsValidIndex(index)) {
    ReportBlockError(platform::Format("GetData IndexError (DB)%d <= %d(index_in)",
                                      GetRecordCount(), index));
    return false;
  }
  const DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  if (!r.HasBlock()) return false;
  const std::size_t want = std::min<std::size_t>(size, r.m_DataLength);
  const std::uint64_t pos = r.m_DataPos + kCarrierHeaderSize;
  // A damaged m_DataPos close to the 64-bit limit would wrap round to a small offset when the
  // header size is added. The sum is then less than m_DataPos, and this counts as a failed read.
  const long long got = pos < r.m_DataPos ? -1 : ReadAt(pos, buffer, want);
  if (got != static_cast<long long>(want)) {
    ReportBlockError(platform::Format(
        "GetDataWO ReadError index =%d off=%" PRIx64 " (read)%lld != %zu(req)bytes", index, pos,
        got < 0 ? 0LL : got, want));
    return false;
  }
  return true;
}

int CPictureDb::GetDataLength(int index) const {
  if (!IsValidIndex(index)) return -1;
  return m_Records[static_cast<std::size_t>(index)].m_DataLength;
}

bool CPictureDb::ReadBlockHeader(int index, DbCarrierHeader& out) {
  std::array<std::uint8_t, kCarrierHeaderSize> bytes{};
  // GetData caps the length at the header plus the payload, which is never less than the header,
  // so a true result means the header was read in full.
  if (!GetData(index, bytes.data(), bytes.size())) return false;
  return DecodeCarrierHeader(bytes, out);
}

// Reads the header, changes its path and writes the header back, so its other fields keep their
// values and the payload is not rewritten.
bool CPictureDb::RewriteHeaderPath(int index, const std::string& path) {
  DbCarrierHeader header;
  if (!ReadBlockHeader(index, header)) return false;
  header.SetPathInPlace(path);
  const auto bytes = EncodeCarrierHeader(header);
  return SetData(index, bytes.data(), bytes.size());
}

// ---- paths ------------------------------------------------------------------

bool CPictureDb::GetPath(int index, std::string& out) {
  if (!IsValidIndex(index)) return false;
  DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  if (r.m_Path.empty() && m_DataFile >= 0) {
    DbCarrierHeader header;
    if (ReadBlockHeader(index, header)) r.m_Path = header.Path();
  }
  out = r.m_Path;
  return true;
}

// True means that the index was valid, not that the block header was rewritten. The path in memory
// changes in either case.
bool CPictureDb::SetPath(int index, const std::string& path) {
  if (!IsValidIndex(index)) return false;
  std::string& stored = m_Records[static_cast<std::size_t>(index)].m_Path;
  // The path and extension orders follow the path.
  if (stored != path) m_ResortFlag = true;
  stored = path;
  if (m_DataFile >= 0) RewriteHeaderPath(index, path);
  return true;
}

void CPictureDb::FillEmptyPaths(platform::ProgressSink* progress) {
  if (m_DataFile < 0) return;
  // Without the batch, a data file with many unreadable blocks would show one message box for
  // each.
  BeginErrorBatch();
  const int count = GetRecordCount();
  std::string path;
  for (int i = 0; i < count; ++i) {
    if (!m_Records[static_cast<std::size_t>(i)].m_Path.empty()) continue;
    GetPath(i, path);
    if (progress != nullptr && i % 100 == 0) {
      progress->Progress(i, count);
      progress->Status(path);
    }
  }
  EndErrorBatch();
}

bool CPictureDb::RelocateFolder(const std::string& old_folder, const std::string& new_folder,
                                platform::ProgressSink* progress) {
  if (!m_Connected || old_folder.empty()) return false;
  std::string from = old_folder;
  std::string to = new_folder;
  // The closing separator limits the match to whole folder names: with '/' as separator, moving
  // /pics/a must not touch /pics/ab/x.jpg. Moving /pics/a to /new turns /pics/a/x.jpg into
  // /new/x.jpg.
  if (from.back() != platform::kPathSep) from += platform::kPathSep;
  if (to.empty() || to.back() != platform::kPathSep) to += platform::kPathSep;
  const int count = GetRecordCount();
  BeginErrorBatch();
  std::string path;
  for (int i = 0; i < count; ++i) {
    if (progress != nullptr && i % 100 == 0) progress->Progress(i, count);
    // Loads the path if it is still empty; comparing m_Path directly would pass over records whose
    // path is only in the block header.
    GetPath(i, path);
    if (path.size() < from.size() || path.compare(0, from.size(), from) != 0) continue;
    std::string moved = to + path.substr(from.size());
    m_Records[static_cast<std::size_t>(i)].m_Path = moved;
    RewriteHeaderPath(i, moved);
  }
  EndErrorBatch();
  // The paths in memory have changed whether or not they can be saved.
  m_ResortFlag = true;
  if (!SaveIndex()) {
    platform::ShowMessage(res::Msg(res::msg::kSaveIndexFailedOnFlush), platform::MsgIcon::kWarning);
    return false;
  }
  ReleaseThumbnailSlots();
  return true;
}

bool CPictureDb::RestorePaths() {
  if (!m_Connected) return false;
  BeginErrorBatch();
  std::string path;
  for (int i = 0; i < GetRecordCount(); ++i) {
    GetPath(i, path);
    DbRecord& r = m_Records[static_cast<std::size_t>(i)];
    if (r.m_Kind == kKindNote && r.m_Path == kOldNoteName) {
      std::string name;
      // The new name is stored before the next note is looked at, so the following call counts it:
      // if the highest number so far is 7, two old names become 8 and 9.
      MakeNoteName(name);
      r.m_Path = name;
      RewriteHeaderPath(i, name);
    }
  }
  EndErrorBatch();
  return true;
}

// Compares neighbours only, so the records must already be in path order. The first of a run
// stays: with paths A, A, A, B the records at 1 and 2 go and the result is 2.
int CPictureDb::RemoveDuplicatePaths() {
  std::vector<int> doomed;
  for (std::size_t i = 1; i < m_Records.size(); ++i) {
    const std::string& path = m_Records[i].m_Path;
    // An empty path is a block that could not be read, not a duplicate.
    if (!path.empty() && path == m_Records[i - 1].m_Path) doomed.push_back(static_cast<int>(i));
  }
  if (doomed.empty()) return 0;
  // Erasing keeps the path order.
  const bool flag = m_ResortFlag;
  // DeleteRecords calls MarkResort, which would cause a needless sort here, so the earlier flag is
  // put back.
  const int removed = DeleteRecords(doomed);
  m_ResortFlag = flag;
  return removed;
}

// Picks one more than the highest number in use, so gaps are not filled: notes 1 and 5 give 6.
// Without notes, or with none numbered above zero, the result is 1.
void CPictureDb::MakeNoteName(std::string& out) {
  long long n = 0;
  std::string path;
  for (int i = 0; i < GetRecordCount(); ++i) {
    if (m_Records[static_cast<std::size_t>(i)].m_Kind != kKindNote) continue;
    GetPath(i, path);
    n = std::max(n, NoteNumber(path));
  }
  out = kNoteNamePrefix + std::to_string(n + 1);
}

// ---- look-ups ---------------------------------------------------------------

int CPictureDb::FindPath(const std::string& path) const {
  for (std::size_t i = 0; i < m_Records.size(); ++i) {
    if (m_Records[i].m_Path == path) return static_cast<int>(i);
  }
  return -1;
}

// Needs the records in path order with their paths filled; in another order the bisection may miss
// a path that is there.
int CPictureDb::FindPathSorted(const std::string& path) const {
  const auto it = std::lower_bound(m_Records.begin(), m_Records.end(), path,
                                   [](const DbRecord& r, const std::string& p) {
                                     return platform::ComparePaths(r.m_Path, p) < 0;
                                   });
  // lower_bound gives the first record not less than path, which may be a different path, so it is
  // checked for equality.
  if (it == m_Records.end() || it->m_Path != path) return -1;
  return static_cast<int>(it - m_Records.begin());
}

// upper_bound places a path after those equal to it. With B, D, F in path order, both D and E give
// 2, and G gives 3, the end.
int CPictureDb::FindInsertPosition(const std::string& path) const {
  const auto it = std::upper_bound(m_Records.begin(), m_Records.end(), path,
                                   [](const std::string& p, const DbRecord& r) {
                                     return platform::ComparePaths(p, r.m_Path) < 0;
                                   });
  return static_cast<int>(it - m_Records.begin());
}

int CPictureDb::FindNearestPath(const std::string& path) const {
  const int u = FindInsertPosition(path);
  if (u == 0 || u == GetRecordCount()) return 0;
  return u - 1;
}

// Needs ascending time keys, as do the two look-ups below. With keys 10, 20, 30, a value of 25
// gives index 1, and 20 gives 0 because an equal key is not before it. The result is -1 when no
// key is below x, and also when no key reaches x.
int CPictureDb::FindLastBefore(double x) const {
  const auto it = std::lower_bound(m_Records.begin(), m_Records.end(), x,
                                   [](const DbRecord& r, double v) { return r.TimeKey() < v; });
  if (it == m_Records.begin() || it == m_Records.end()) return -1;
  return static_cast<int>(it - m_Records.begin()) - 1;
}

int CPictureDb::FindFirstAfter(double x) const {
  // upper_bound passes over equal keys: with 10, 20, 30, a value of 20 gives index 2.
  const auto it = std::upper_bound(m_Records.begin(), m_Records.end(), x,
                                   [](double v, const DbRecord& r) { return v < r.TimeKey(); });
  if (it == m_Records.end()) return -1;
  return static_cast<int>(it - m_Records.begin());
}

// Appends to out without clearing it, and both ends belong to the range. True means only that some
// record lies at or after from: with keys 10, 20, 30, the range 12 to 15 returns true and adds
// nothing.
bool CPictureDb::GetTimeRange(double from, double to, std::vector<int>& out) const {
  auto it = std::lower_bound(m_Records.begin(), m_Records.end(), from,
                             [](const DbRecord& r, double v) { return r.TimeKey() < v; });
  if (it == m_Records.end()) return false;
  for (; it != m_Records.end() && it->TimeKey() <= to; ++it) {
    out.push_back(static_cast<int>(it - m_Records.begin()));
  }
  return true;
}

// ---- keywords, title, score -------------------------------------------------

bool CPictureDb::GetKeywordsText(int index, std::string& out) const {
  out.clear();
  if (!IsValidIndex(index)) return false;
  const std::vector<std::string>& kw = m_Records[static_cast<std::size_t>(index)].m_Keywords;
  if (kw.empty()) return false;
  for (std::size_t k = 0; k < kw.size(); ++k) {
    if (k > 0) out += ' ';
    out += kw[k];
  }
  return true;
}

bool CPictureDb::AddKeyword(int index, const std::string& keyword) {
  if (!IsValidIndex(index)) return false;
  // Keywords are stored separated by blanks, one record a line.
  if (keyword.find_first_of(" \r\n") != std::string::npos) return false;
  std::vector<std::string>& kw = m_Records[static_cast<std::size_t>(index)].m_Keywords;
  if (std::find(kw.begin(), kw.end(), keyword) != kw.end()) return false;
  kw.push_back(keyword);
  return true;
}

bool CPictureDb::RemoveKeyword(int index, const std::string& keyword) {
  if (!IsValidIndex(index)) return false;
  std::vector<std::string>& kw = m_Records[static_cast<std::size_t>(index)].m_Keywords;
  const auto it = std::find(kw.begin(), kw.end(), keyword);
  if (it == kw.end()) return false;
  kw.erase(it);
  return true;
}

// False covers both an invalid index and a record without a title; out is empty in both cases.
bool CPictureDb::GetTitle(int index, std::string& out) const {
  out.clear();
  if (!IsValidIndex(index)) return false;
  out = m_Records[static_cast<std::size_t>(index)].m_Title;
  return !out.empty();
}

// Leaves the re-sort flag alone. SortByScore answers without sorting while the score order is
// current and the flag is clear, so new scores show in the order only once something sets the
// flag.
void CPictureDb::SetScore(int index, std::int32_t score) {
  if (IsValidIndex(index)) m_Records[static_cast<std::size_t>(index)].m_Score = score;
}

// SortMatchedFirst sorts by 0xFF minus this value, so a record with 1 (key 254) comes before one
// with 0 (key 255), and larger values come earlier still.
void CPictureDb::SetMatched(int index, std::uint8_t matched) {
  if (IsValidIndex(index)) m_Records[static_cast<std::size_t>(index)].m_Matched = matched;
}

// ---- selection marks --------------------------------------------------------

void CPictureDb::ClearSelectMarks() {
  for (DbRecord& r : m_Records) r.m_SelectMark = 0;
}

void CPictureDb::SetSelectMark(int index) {
  if (IsValidIndex(index)) m_Records[static_cast<std::size_t>(index)].m_SelectMark = 1;
}

// The result is 0 both when record 0 is marked and when nothing is; GetSelectedIndices tells the
// two apart.
int CPictureDb::GetFirstSelected() const {
  for (std::size_t i = 0; i < m_Records.size(); ++i) {
    if (m_Records[i].m_SelectMark == 1) return static_cast<int>(i);
  }
  return 0;
}

// Replaces the whole selection instead of adding to it. Invalid indices are skipped, and the batch
// turns their errors into one message.
void CPictureDb::Setselectmarkvector(const std::vector<int>& indices) {
  ClearSelectMarks();
  BeginErrorBatch();
  for (int i : indices) {
    if (IsValidIndex(i)) {
      m_Records[static_cast<std::size_t>(i)].m_SelectMark = 1;
    } else {
      ReportBlockError("Setselectmarkvector error");
    }
  }
  EndErrorBatch();
}

void CPictureDb::GetSelectedIndices(std::vector<int>& out) const {
  out.clear();
  for (std::size_t i = 0; i < m_Records.size(); ++i) {
    if (m_Records[i].m_SelectMark == 1) out.push_back(static_cast<int>(i));
  }
}

// ---- open counts ------------------------------------------------------------

void CPictureDb::IncrementOpenCount(int index, bool alt_held) {
  if (!IsValidIndex(index)) return;
  const auto self = static_cast<std::size_t>(index);
  // Puts the opened record above the highest count while the other non-zero counts drop by one.
  // With counts 5, 3, 0, opening index 1 gives 4, 6, 0. Zero is left out of the decrement, since
  // an unsigned count would wrap to 65535.
  if (!alt_held) {
    std::uint16_t top = 0;
    for (const DbRecord& r : m_Records) top = std::max(top, r.m_OpenCount);
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
      if (i != self && m_Records[i].m_OpenCount != 0) --m_Records[i].m_OpenCount;
    }
    // The top is taken before the others are lowered and includes the record itself. At 0xFFFF the
    // count stays there, because one more would wrap to 0; the others have dropped, so the record
    // still leads.
    m_Records[self].m_OpenCount = top == 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(top + 1);
  } else {
    // With Alt held the opened record goes back to zero and the other non-zero counts rise by one,
    // stopping at 0xFFFF. Counts 5, 3, 0 with index 1 opened become 6, 0, 0.
    for (std::size_t i = 0; i < m_Records.size(); ++i) {
      std::uint16_t& c = m_Records[i].m_OpenCount;
      if (i != self && c != 0 && c != 0xFFFF) ++c;
    }
    m_Records[self].m_OpenCount = 0;
  }
}

// ---- JPEG comment -----------------------------------------------------------

bool CPictureDb::WriteComment(int index) {
  if (!IsValidIndex(index) || m_Records[static_cast<std::size_t>(index)].m_Kind != kKindPicture) {
    return false;
  }
  std::string path;
  GetPath(index, path);
  const DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  // ReadComment takes the first word as the title, so an empty title needs a placeholder;
  // otherwise the first keyword would come back as the title.
  std::string text = r.m_Title.empty() ? std::string(kUntitled) : r.m_Title;
  for (const std::string& k : r.m_Keywords) text += ' ' + k;
  // A file time beyond the record's 32-bit range is held in the record at the
  // range's end; such a file keeps its own time.
  std::int64_t time = r.m_Time;
  struct stat st;
  // The file time must be read before WriteJpegComment changes the file.
  if (stat(path.c_str(), &st) == 0) {
    const auto own = static_cast<std::int64_t>(st.st_mtime);
    // Both halves must hold: the file's time lies outside the 32-bit range and the record sits at
    // the matching limit. For a file time of 3000000000 and a record at 2147483647 the file keeps
    // 3000000000; with another time in the record, the record's time is set.
    if ((own > INT32_MAX && r.m_Time == INT32_MAX) || (own < INT32_MIN && r.m_Time == INT32_MIN)) {
      time = own;
    }
  }
  if (!WriteJpegComment(path, text)) return false;
  // The edit must not change the picture's time.
  platform::SetFileModTime(path, time);
  return true;
}

bool CPictureDb::ReadComment(int index) {
  if (!IsValidIndex(index) || m_Records[static_cast<std::size_t>(index)].m_Kind != kKindPicture) {
    return false;
  }
  std::string path;
  GetPath(index, path);
  std::string text;
  if (!ReadJpegComment(path, text) || text.empty()) return false;
  // Cleaning comes first, so that a line break or tab in a comment from another program separates
  // words as a blank does.
  const std::vector<std::string> words = platform::SplitAt(CleanComment(text), ' ');
  DbRecord& r = m_Records[static_cast<std::size_t>(index)];
  // Reverses WriteComment: "_UNTITLED_ dog cat" gives an empty title and the keywords dog and cat.
  if (!words.empty()) r.m_Title = words[0] == kUntitled ? std::string() : words[0];
  // A comment of a single word changes the title only, and the record keeps its keywords.
  if (words.size() >= 2) r.m_Keywords.assign(words.begin() + 1, words.end());
  return true;
}

}  // namespace catalog
