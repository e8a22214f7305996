// The side files: keywords, paths, titles and colour histograms, addressed by
// record index. Writers hand each file on in pieces; readers walk its lines a
// piece at a time without copying them, accept an index only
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
#include "catalog/piece_reader.h"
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

std::string Head(const char* magic, std::size_t count) {
  std::string out = magic;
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

enum class HeadCheck { kOk, kRefused };

// A side file belongs to the index when its count is the index header's or,
// for an index that announced more records than it held, the records loaded.
bool CountMatches(std::size_t count, std::size_t header_count, std::size_t loaded) {
  return count == header_count || count == loaded;
}

HeadCheck CheckHead(PieceReader& lines, const char* magic, std::size_t header_count,
                    std::size_t loaded) {
  std::string_view line;
  if (!lines.NextLine(line) || line != magic) return HeadCheck::kRefused;
  if (!lines.NextLine(line)) return HeadCheck::kRefused;
  const std::optional<std::size_t> count = StrictIndex(line);
  if (!count || !CountMatches(*count, header_count, loaded)) return HeadCheck::kRefused;
  return HeadCheck::kOk;
}

// The lines "index text" of the file-name and title files: everything after
// the first blank is the text (a path may hold blanks).
void ReadIndexedTexts(PieceReader& lines, std::vector<DbRecord>& records,
                      std::string DbRecord::*field) {
  std::string_view line;
  while (lines.NextLine(line)) {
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

bool WriteKeywordFile(const std::vector<DbRecord>& records, const PieceSink& sink) {
  Pieces pieces(sink);
  std::string& out = pieces.Buffer();
  out += Head(kKeywordMagic, records.size());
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
    pieces.Next();
  }
  return pieces.Finish();
}

bool WriteFileNameFile(const std::vector<DbRecord>& records, const PieceSink& sink) {
  Pieces pieces(sink);
  std::string& out = pieces.Buffer();
  out += Head(kFileNameMagic, records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    AppendInt(out, static_cast<long long>(i));
    out += ' ';
    AppendClean(out, records[i].m_Path, false);
    out += '\n';
    pieces.Next();
  }
  return pieces.Finish();
}

bool WriteTitleFile(const std::vector<DbRecord>& records, const PieceSink& sink) {
  Pieces pieces(sink);
  std::string& out = pieces.Buffer();
  out += Head(kTitleMagic, records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].m_Title.empty()) continue;
    AppendInt(out, static_cast<long long>(i));
    out += ' ';
    AppendClean(out, records[i].m_Title, false);
    out += '\n';
    pieces.Next();
  }
  return pieces.Finish();
}

bool WriteColourFile(const std::vector<DbRecord>& records, const PieceSink& sink) {
  Pieces pieces(sink);
  std::string& out = pieces.Buffer();
  out.assign(kColourHeaderSize, '\0');
  auto* head = reinterpret_cast<std::uint8_t*>(out.data());
  head[0] = 'C';
  head[1] = 'L';
  head[2] = '2';
  le::Put32(head + 4, static_cast<std::uint32_t>(records.size()));
  for (const DbRecord& r : records) {
    const std::size_t at = out.size();
    out.resize(at + kColourRecordSize);
    auto* q = reinterpret_cast<std::uint8_t*>(out.data() + at);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(q, r.m_Histogram.m_Counts.data(), kColourRecordSize);
    } else {
      for (std::uint16_t c : r.m_Histogram.m_Counts) {
        le::Put16(q, c);
        q += 2;
      }
    }
    pieces.Next();
  }
  return pieces.Finish();
}

std::string EncodeKeywordFile(const std::vector<DbRecord>& records) {
  return Collect([&](const PieceSink& sink) { return WriteKeywordFile(records, sink); });
}

std::string EncodeFileNameFile(const std::vector<DbRecord>& records) {
  return Collect([&](const PieceSink& sink) { return WriteFileNameFile(records, sink); });
}

std::string EncodeTitleFile(const std::vector<DbRecord>& records) {
  return Collect([&](const PieceSink& sink) { return WriteTitleFile(records, sink); });
}

std::string EncodeColourFile(const std::vector<DbRecord>& records) {
  return Collect([&](const PieceSink& sink) { return WriteColourFile(records, sink); });
}

// ---- CPictureDb members ---------------------------------------------------

bool CPictureDb::WriteKeywordFile(SaveSet& set) const {
  return set.AddFile(kKeywordFileName, [this](const PieceSink& sink) { return catalog::WriteKeywordFile(m_Records, sink); });
}

bool CPictureDb::WriteFileNameFile(SaveSet& set) {
  FillEmptyPaths(nullptr);
  return set.AddFile(kFileNameFileName, [this](const PieceSink& sink) { return catalog::WriteFileNameFile(m_Records, sink); });
}

bool CPictureDb::WriteTitleFile(SaveSet& set) const {
  return set.AddFile(kTitleFileName, [this](const PieceSink& sink) { return catalog::WriteTitleFile(m_Records, sink); });
}

bool CPictureDb::WriteColourFile(SaveSet& set) const {
  return set.AddFile(kColourFileName, [this](const PieceSink& sink) { return catalog::WriteColourFile(m_Records, sink); });
}

void CPictureDb::KeepRejected(const std::string& name) {
  const std::string path = m_Folder + name;
  platform::CopyFileKeepTime(path, path + kRejectedSuffix, true);
  m_RejectedFiles.push_back(name);
}

bool CPictureDb::ReadKeywordFile() {
  PieceReader lines;
  if (!lines.Open(m_Folder + kKeywordFileName)) return false;
  if (CheckHead(lines, kKeywordMagic, m_SideFileCount, m_Records.size()) != HeadCheck::kOk) {
    KeepRejected(kKeywordFileName);
    return false;
  }
  // A line is "index count keyword..." split at every blank: at least three
  // fields, and the count must be the number of keyword fields (or -1: none).
  std::string_view line;
  while (lines.NextLine(line)) {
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
  PieceReader lines;
  if (!lines.Open(m_Folder + kFileNameFileName)) return false;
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
  PieceReader lines;
  if (!lines.Open(m_Folder + kTitleFileName)) return false;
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
  PieceReader file;
  if (!file.Open(m_Folder + kColourFileName)) {
    clear_all();
    return false;
  }
  const std::span<const std::uint8_t> head = file.Take(kColourHeaderSize);
  const std::size_t count = head.size() == kColourHeaderSize ? le::Get32(head.data() + 4) : 0;
  const bool ok = head.size() == kColourHeaderSize && head[0] == 'C' && head[1] == 'L' && head[2] == '2' &&
                  CountMatches(count, m_SideFileCount, m_Records.size()) &&
                  file.Size() == kColourHeaderSize + kColourRecordSize * std::uint64_t{count};
  const std::size_t n = std::min(m_Records.size(), count);
  // The histograms a piece at a time; a file that ends early is refused whole.
  constexpr std::size_t kPerPiece = PieceReader::kBufferBytes / kColourRecordSize;
  std::size_t i = 0;
  while (ok && i < n) {
    const std::size_t want = std::min(kPerPiece, n - i);
    const std::span<const std::uint8_t> piece = file.Take(want * kColourRecordSize);
    if (piece.size() != want * kColourRecordSize) break;
    const std::uint8_t* q = piece.data();
    for (const std::size_t end = i + want; i < end; ++i, q += kColourRecordSize) {
      std::array<std::uint16_t, ColourHistogram::kBins>& counts = m_Records[i].m_Histogram.m_Counts;
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(counts.data(), q, kColourRecordSize);
      } else {
        for (int k = 0; k < ColourHistogram::kBins; ++k) counts[k] = le::Get16(q + 2 * k);
      }
    }
  }
  if (!ok || i < n) {
    clear_all();
    KeepRejected(kColourFileName);
    return false;
  }
  for (std::size_t k = n; k < m_Records.size(); ++k) m_Records[k].m_Histogram.Clear();
  return true;
}

}  // namespace catalog
