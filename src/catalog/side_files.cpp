// The side files: keywords, paths, titles and colour histograms, addressed by
// record index. Writers build each file in one buffer; readers take the whole
// file into memory, walk its lines without copying them, accept an index only
// when it is all digits and names a loaded record, and refuse a file whose
// magic or count does not match, or a file-name file whose paths disagree with
// the blocks' (keeping a copy of it, so the next save cannot lose what it held).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <bit>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "catalog/data_block.h"
#include "catalog/le_bytes.h"
#include "catalog/picture_db.h"
#include "catalog/save_set.h"
#include "catalog/side_files.h"
#include "platform/file_io.h"
#include "platform/safe_files.h"

namespace catalog {

namespace {

void AppendInt(std::string& out, long long v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

}  // namespace

void AppendClean(std::string& out, std::string_view text, bool keyword) {
  const auto has = [&](char c) { return std::memchr(text.data(), c, text.size()) != nullptr; };
  const bool plain = text.empty() ||
                     (!has('\n') && !has('\r') && !has('\0') && !(keyword && has(' ')));
  if (plain) {
    out.append(text);
    return;
  }
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\0') c = keyword ? '_' : ' ';
    else if (keyword && c == ' ') c = '_';
    out.push_back(c);
  }
}

namespace {

std::string Head(const char* magic, std::size_t count, std::size_t reserve) {
  std::string out;
  out.reserve(reserve);
  out += magic;
  out += '\n';
  AppendInt(out, static_cast<long long>(count));
  out += '\n';
  return out;
}

// All digits (at least one), no sign; nullopt otherwise or when too large.
std::optional<std::size_t> StrictIndex(std::string_view s) {
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::size_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::size_t>(c - '0');
  }
  return v;
}

// An optional '-' and digits.
std::optional<long long> StrictInt(std::string_view s) {
  bool neg = false;
  if (!s.empty() && s[0] == '-') {
    neg = true;
    s.remove_prefix(1);
  }
  const std::optional<std::size_t> v = StrictIndex(s);
  if (!v) return std::nullopt;
  return neg ? -static_cast<long long>(*v) : static_cast<long long>(*v);
}

// Walks the lines of a text file; LF or CR LF ends a line, and a last line
// without its end counts.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

enum class HeadCheck { kOk, kRefused };

// A side file belongs to the index when its count is the index header's or,
// for an index that announced more records than it held, the records loaded.
bool CountMatches(std::size_t count, std::size_t header_count, std::size_t loaded) {
  return count == header_count || count == loaded;
}

HeadCheck CheckHead(LineReader& lines, const char* magic, std::size_t header_count,
                    std::size_t loaded) {
  std::string_view line;
  if (!lines.Next(line) || line != magic) return HeadCheck::kRefused;
  if (!lines.Next(line)) return HeadCheck::kRefused;
  const std::optional<std::size_t> count = StrictIndex(line);
  if (!count || !CountMatches(*count, header_count, loaded)) return HeadCheck::kRefused;
  return HeadCheck::kOk;
}

std::string_view BufferText(std::span<const std::uint8_t> b) {
  return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
}

// The lines "index text" of the file-name and title files: everything after
// the first blank is the text (a path may hold blanks).
void ReadIndexedTexts(LineReader& lines, std::vector<DbRecord>& records,
                      std::string DbRecord::*field) {
  std::string_view line;
  while (lines.Next(line)) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) continue;
    const std::optional<std::size_t> i = StrictIndex(line.substr(0, blank));
    if (!i || *i >= records.size()) continue;
    (records[*i].*field).assign(line.substr(blank + 1));
  }
}

// A path from the file-name file against the one its record's block holds:
// the file writes line breaks as blanks, and a block keeps at most 255 bytes of
// a path, cut before a UTF-8 character.
bool SamePathAsBlock(std::string_view side, std::string_view block) {
  std::string clean;
  AppendClean(clean, block, false);
  if (side == clean) return true;
  return clean.size() + 4 > kNewBlockPathMax && side.size() > clean.size() &&
         side.substr(0, clean.size()) == clean;
}

}  // namespace

std::string EncodeKeywordFile(const std::vector<DbRecord>& records) {
  std::string out = Head(kKeywordMagic, records.size(), 64 + records.size() * 8);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::vector<std::string>& kw = records[i].m_Keywords;
    if (kw.empty()) continue;
    AppendInt(out, static_cast<long long>(i));
    out += ' ';
    AppendInt(out, static_cast<long long>(kw.size()));
    out += ' ';
    for (std::size_t k = 0; k < kw.size(); ++k) {
      if (k > 0) out += ' ';
      AppendClean(out, kw[k], true);
    }
    out += '\n';
  }
  return out;
}

std::string EncodeFileNameFile(const std::vector<DbRecord>& records) {
  std::size_t total = 64;
  for (const DbRecord& r : records) total += r.m_Path.size() + 9;
  std::string out = Head(kFileNameMagic, records.size(), total);
  for (std::size_t i = 0; i < records.size(); ++i) {
    AppendInt(out, static_cast<long long>(i));
    out += ' ';
    AppendClean(out, records[i].m_Path, false);
    out += '\n';
  }
  return out;
}

std::string EncodeTitleFile(const std::vector<DbRecord>& records) {
  std::string out = Head(kTitleMagic, records.size(), 64);
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].m_Title.empty()) continue;
    AppendInt(out, static_cast<long long>(i));
    out += ' ';
    AppendClean(out, records[i].m_Title, false);
    out += '\n';
  }
  return out;
}

std::string EncodeColourFile(const std::vector<DbRecord>& records) {
  std::string out(kColourHeaderSize + kColourRecordSize * records.size(), '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(out.data());
  p[0] = 'C';
  p[1] = 'L';
  p[2] = '2';
  le::Put32(p + 4, static_cast<std::uint32_t>(records.size()));
  std::uint8_t* q = p + kColourHeaderSize;
  for (const DbRecord& r : records) {
    for (std::uint16_t c : r.m_Histogram.m_Counts) {
      le::Put16(q, c);
      q += 2;
    }
  }
  return out;
}

// ---- CPictureDb members ---------------------------------------------------

bool CPictureDb::WriteKeywordFile(SaveSet& set) const {
  return set.AddFile(kKeywordFileName, EncodeKeywordFile(m_Records));
}

bool CPictureDb::WriteFileNameFile(SaveSet& set) {
  FillEmptyPaths(nullptr);
  return set.AddFile(kFileNameFileName, EncodeFileNameFile(m_Records));
}

bool CPictureDb::WriteTitleFile(SaveSet& set) const {
  return set.AddFile(kTitleFileName, EncodeTitleFile(m_Records));
}

bool CPictureDb::WriteColourFile(SaveSet& set) const {
  return set.AddFile(kColourFileName, EncodeColourFile(m_Records));
}

bool CPictureDb::ReadIntoBuffer(const std::string& path) {
  const int fd = platform::OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  m_ReadSize = 0;
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  if (size > m_ReadCapacity) {
    // The old bytes are not needed: free them first, and leave the new ones
    // as they are (read(2) fills what is used).
    FreeReadBuffer();
    m_ReadBuffer.reset(new (std::nothrow) std::uint8_t[size]);
    if (!m_ReadBuffer) {
      close(fd);
      return false;
    }
    m_ReadCapacity = size;
    AdviseHugePages(m_ReadBuffer.get(), size);
  }
  std::uint8_t* const buffer = m_ReadBuffer.get();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, buffer + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    if (n == 0) break;  // the file shrank meanwhile
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  m_ReadSize = done;
  return true;
}

void CPictureDb::ReserveReadBuffer() {
  const char* const names[] = {kIndexFileName, kKeywordFileName, kFileNameFileName, kTitleFileName,
                               kColourFileName};
  std::size_t largest = 0;
  for (const char* name : names) {
    struct stat st;
    if (stat((m_Folder + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      largest = std::max(largest, static_cast<std::size_t>(st.st_size));
    }
  }
  if (largest <= m_ReadCapacity) return;
  FreeReadBuffer();
  // A failure here is not one: ReadIntoBuffer tries again for the file it needs.
  m_ReadBuffer.reset(new (std::nothrow) std::uint8_t[largest]);
  if (!m_ReadBuffer) return;
  m_ReadCapacity = largest;
  AdviseHugePages(m_ReadBuffer.get(), largest);
}

void CPictureDb::FreeReadBuffer() {
  m_ReadBuffer.reset();
  m_ReadSize = 0;
  m_ReadCapacity = 0;
}

void CPictureDb::KeepRejected(const std::string& name) {
  const std::string path = m_Folder + name;
  platform::CopyFileKeepTime(path, path + kRejectedSuffix, true);
  m_RejectedFiles.push_back(name);
}

bool CPictureDb::ReadKeywordFile() {
  if (!ReadIntoBuffer(m_Folder + kKeywordFileName)) return false;
  LineReader lines(BufferText(ReadBytes()));
  if (CheckHead(lines, kKeywordMagic, m_SideFileCount, m_Records.size()) != HeadCheck::kOk) {
    KeepRejected(kKeywordFileName);
    return false;
  }
  // A line is "index count keyword..." split at every blank: at least three
  // fields, and the count must be the number of keyword fields (or -1: none).
  std::string_view line;
  while (lines.Next(line)) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) continue;
    const std::size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos) continue;
    const std::optional<std::size_t> i = StrictIndex(line.substr(0, first));
    if (!i || *i >= m_Records.size()) continue;
    const std::optional<long long> n = StrictInt(line.substr(first + 1, second - first - 1));
    if (!n) continue;
    std::vector<std::string>& kw = m_Records[*i].m_Keywords;
    if (*n == -1) {
      kw.clear();
      continue;
    }
    std::string_view rest = line.substr(second + 1);
    const auto fields = static_cast<long long>(std::count(rest.begin(), rest.end(), ' ')) + 1;
    if (*n != fields) continue;
    kw.clear();
    kw.reserve(static_cast<std::size_t>(fields));
    while (true) {
      const std::size_t blank = rest.find(' ');
      if (blank == std::string_view::npos) {
        kw.emplace_back(rest);
        break;
      }
      kw.emplace_back(rest.substr(0, blank));
      rest.remove_prefix(blank + 1);
    }
  }
  return true;
}

bool CPictureDb::ReadFileNameFile() {
  if (!ReadIntoBuffer(m_Folder + kFileNameFileName)) return false;
  LineReader lines(BufferText(ReadBytes()));
  if (CheckHead(lines, kFileNameMagic, m_SideFileCount, m_Records.size()) != HeadCheck::kOk) {
    KeepRejected(kFileNameFileName);
    return false;
  }
  ReadIndexedTexts(lines, m_Records, &DbRecord::m_Path);
  if (!PathsMatchBlocks()) {
    // From another catalogue of the same size: the paths come from the blocks.
    for (DbRecord& r : m_Records) r.m_Path.clear();
    KeepRejected(kFileNameFileName);
    return false;
  }
  return true;
}

bool CPictureDb::PathsMatchBlocks() const {
  constexpr std::size_t kSample = 32;
  const std::size_t n = m_Records.size();
  const std::size_t step = std::max<std::size_t>(1, n / kSample);
  std::size_t checked = 0;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < n && checked < kSample; i += step) {
    const DbRecord& r = m_Records[i];
    if (!r.HasBlock() || r.m_Path.empty()) continue;
    std::array<std::uint8_t, kCarrierHeaderSize> bytes{};
    DbCarrierHeader header;
    if (ReadAt(r.m_DataPos, bytes.data(), bytes.size()) != static_cast<long long>(bytes.size()) ||
        !DecodeCarrierHeader(bytes, header) || !header.HasMark()) {
      continue;
    }
    ++checked;
    if (!SamePathAsBlock(r.m_Path, header.Path())) ++differ;
  }
  return differ * 2 <= checked;
}

bool CPictureDb::ReadTitleFile() {
  if (!ReadIntoBuffer(m_Folder + kTitleFileName)) return false;
  LineReader lines(BufferText(ReadBytes()));
  if (CheckHead(lines, kTitleMagic, m_SideFileCount, m_Records.size()) != HeadCheck::kOk) {
    KeepRejected(kTitleFileName);
    return false;
  }
  ReadIndexedTexts(lines, m_Records, &DbRecord::m_Title);
  return true;
}

bool CPictureDb::ReadColourFile() {
  const auto clear_all = [this] {
    for (DbRecord& r : m_Records) r.m_Histogram.Clear();
  };
  if (!ReadIntoBuffer(m_Folder + kColourFileName)) {
    clear_all();
    return false;
  }
  const std::span<const std::uint8_t> b = ReadBytes();
  const std::size_t count = b.size() >= kColourHeaderSize ? le::Get32(b.data() + 4) : 0;
  const bool ok = b.size() >= kColourHeaderSize && b[0] == 'C' && b[1] == 'L' && b[2] == '2' &&
                  CountMatches(count, m_SideFileCount, m_Records.size()) &&
                  b.size() == kColourHeaderSize + kColourRecordSize * count;
  if (!ok) {
    clear_all();
    KeepRejected(kColourFileName);
    return false;
  }
  const std::uint8_t* q = b.data() + kColourHeaderSize;
  const std::size_t n = std::min(m_Records.size(), count);
  for (std::size_t i = 0; i < n; ++i, q += kColourRecordSize) {
    std::array<std::uint16_t, ColourHistogram::kBins>& counts = m_Records[i].m_Histogram.m_Counts;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(counts.data(), q, kColourRecordSize);
    } else {
      for (int k = 0; k < ColourHistogram::kBins; ++k) counts[k] = le::Get16(q + 2 * k);
    }
  }
  for (std::size_t i = n; i < m_Records.size(); ++i) m_Records[i].m_Histogram.Clear();
  return true;
}

}  // namespace catalog
