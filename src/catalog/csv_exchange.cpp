// CSV export and import of the catalogue's metadata, the plain-text listing,
// the exit backup and the line helpers. Files are written whole through a
// temporary file and a rename, so a failed or interrupted export leaves the
// previous file as it was. A CSV file holds one record a line, both ways:
// texts are written with their line breaks as blanks, and a line is read as one
// record whatever quotes it holds. Imported titles and keywords are cleaned (control
// characters become blanks, bytes that are not UTF-8 are read as Latin-1);
// paths are made absolute and normal, then matched by exact bytes.
#include "catalog/csv_exchange.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/picture_db.h"
#include "catalog/side_files.h"
#include "platform/absolute_path.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "platform/path_order.h"
#include "platform/program_folder.h"
#include "platform/safe_files.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace catalog {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// The header line shown in the message about an unreadable header is cut to this.
constexpr std::size_t kMaxHeaderShown = 1000;
constexpr std::size_t kWriteChunk = 1 << 20;

using platform::BusyScope;

void SetStatus(platform::ProgressSink* sink, const std::string& text) {
  if (sink) sink->Status(text);
}

// A text file written in chunks to a temporary file and renamed over the
// target only when every byte went out.
class TextFileWriter {
 public:
  bool Open(const std::string& path) { return file_.Open(path); }
  void Append(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kWriteChunk) Drain();
  }
  bool Commit() {
    Drain();
    if (!ok_) {
      file_.Abort();
      return false;
    }
    return file_.Commit(true) == platform::FileOpResult::kOk;
  }

 private:
  void Drain() {
    if (ok_ && !buffer_.empty()) ok_ = file_.Write(buffer_);
    buffer_.clear();
  }
  platform::AtomicFile file_;
  std::string buffer_;
  bool ok_ = true;
};

bool NeedsQuotes(std::string_view field) {
  return field.find_first_of(",\r\n") != std::string_view::npos;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  else return 0;
  if (i + len > s.size()) return 0;
  return platform::IsValidUtf8(s.substr(i, len)) ? len : 0;
}

// Text taken from a CSV file into a title or keywords: every control
// character becomes a blank (line breaks would split the side files' lines),
// and a byte that is not part of well-formed UTF-8 is read as Latin-1.
std::string CleanImportedText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t len = Utf8SequenceLength(s, i);
    if (len == 1) {
      const auto c = static_cast<unsigned char>(s[i]);
      out.push_back(c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
      ++i;
    } else if (len > 1) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      platform::AppendUtf8(out, static_cast<unsigned char>(s[i]));
      ++i;
    }
  }
  return out;
}

// Reads a CSV file one record a line. A record ends at its line feed, whatever
// quotes it holds (a quote left open ends with its line); its CR before the
// line feed is dropped. A line longer than kMaxLineBytes is read past and
// reported as too long, so memory stays bounded whatever the file holds.
class CsvLineReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 16u << 20;

  explicit CsvLineReader(std::FILE* file) : file_(file) {}

  // The next line without its line end; false at the end of the file.
  // `too_long` is set for a line cut at kMaxLineBytes.
  bool NextLine(std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    int c = getc_unlocked(file_);
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = getc_unlocked(file_)) {
      if (too_long) continue;
      if (line.size() == kMaxLineBytes) {
        too_long = true;
        line.clear();
        continue;
      }
      line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  std::FILE* file_;
};

// Closes a C stream when the scope ends.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

// The keywords joined by blanks, each kept to one word on one line as the
// side files keep it, so that the line reads back as the same keywords.
std::string JoinKeywords(const std::vector<std::string>& keywords) {
  std::string out;
  for (std::size_t i = 0; i < keywords.size(); ++i) {
    if (i > 0) out.push_back(' ');
    AppendClean(out, keywords[i], true);
  }
  return out;
}

// A path or title kept on its line.
std::string OnOneLine(std::string_view text) {
  std::string out;
  AppendClean(out, text, false);
  return out;
}

// The final component of a path has an extension (a dot after its first byte).
bool NameHasExtension(std::string_view path) {
  const std::size_t slash = path.rfind(platform::kPathSep);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return name.size() > 1 && name.find('.', 1) != std::string_view::npos;
}

std::optional<std::string> AskPath(platform::FileDialogKind kind, const char* name,
                                   const char* extension, int label) {
  platform::FileDialogRequest req;
  req.kind = kind;
  req.initial_name = name;
  const std::string ext = extension;
  // GTK filters are case-sensitive and "*.*" would hide names without a dot.
  req.filters = {{res::Res().String(label), "*." + ext + ";*." + platform::AsciiUpperCopy(ext)},
                 {res::Res().String(res::str::kAllFilesFilter), "*"}};
  req.confirm_overwrite = kind == platform::FileDialogKind::kSave;
  std::optional<std::string> chosen = platform::RunFileDialog(req);
  if (!chosen || chosen->empty()) return std::nullopt;
  if (kind == platform::FileDialogKind::kSave && !NameHasExtension(*chosen)) {
    // The dialog asked about the name as typed; the name with the extension
    // is another file, so replacing it is asked here.
    chosen->append(".").append(ext);
    if (platform::FileExists(*chosen)) {
      const std::string question = res::FormatStr(res::str::kReplaceQuestion, chosen->c_str());
      if (platform::ShowMessage(question, platform::MsgIcon::kWarning,
                                platform::MsgButtons::kYesNo) != platform::MsgAnswer::kYes) {
        return std::nullopt;
      }
    }
  }
  return chosen;
}

}  // namespace

void SplitString(std::string_view text, std::string_view delimiter, std::vector<std::string>& out) {
  out.clear();
  if (text.empty()) return;
  if (delimiter.empty()) {
    out.emplace_back(text);
    return;
  }
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(delimiter, from);
    if (at == std::string_view::npos) {
      out.emplace_back(text.substr(from));
      return;
    }
    out.emplace_back(text.substr(from, at - from));
    from = at + delimiter.size();
  }
}

void SplitString(std::string_view text, char delimiter, std::vector<std::string>& out) {
  SplitString(text, std::string_view(&delimiter, 1), out);
}

bool MakeCsvLine(std::string& out, const std::vector<std::string>& fields) {
  out.clear();
  if (fields.size() == 1 && fields[0].empty()) {
    out = "\"\"";
    return true;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out.push_back(',');
    const std::string& field = fields[i];
    if (field.find('"') != std::string::npos) {
      out.push_back('"');
      for (char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
      }
      out.push_back('"');
    } else if (NeedsQuotes(field)) {
      out.push_back('"');
      out.append(field);
      out.push_back('"');
    } else {
      out.append(field);
    }
  }
  return true;
}

int SplitCsvLine(std::string_view line, std::vector<std::string>& out) {
  out.clear();
  if (line.empty()) return 0;
  const std::size_t n = line.size();
  std::size_t i = 0;
  while (true) {
    std::string field;
    if (i < n && line[i] == '"') {
      ++i;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            field.push_back('"');
            i += 2;
          } else {
            ++i;
            break;
          }
        } else {
          field.push_back(line[i++]);
        }
      }
      // Text after the closing quote, up to the comma, stays with the field.
      const std::size_t comma = line.find(',', i);
      const std::size_t stop = comma == std::string_view::npos ? n : comma;
      field.append(line.substr(i, stop - i));
      i = stop;
    } else {
      const std::size_t comma = line.find(',', i);
      const std::size_t stop = comma == std::string_view::npos ? n : comma;
      field.assign(line.substr(i, stop - i));
      i = stop;
    }
    out.push_back(std::move(field));
    if (i >= n) break;
    ++i;  // the comma; a comma at the very end gives a last empty field
  }
  return static_cast<int>(out.size());
}

bool CPictureDb::ExportCsv(const std::string& path) {
  if (!m_Connected) return false;
  BusyScope busy(m_Progress);
  BlockErrorBatch batch(*this);
  RestorePaths();
  TextFileWriter writer;
  if (!writer.Open(path)) return false;
  std::string line;
  MakeCsvLine(line, {"FULLPATH", "CAPTION", "KEYWORDS", "STARS", "OPENCOUNT"});
  writer.Append(line);
  writer.Append("\n");
  std::vector<std::string> fields(5);
  for (const DbRecord& record : m_Records) {
    if (record.m_Kind != kKindPicture && record.m_Kind != kKindOtherFile) continue;
    // One record a line: a line break in a text is written as a blank.
    fields[0] = OnOneLine(record.m_Path);
    fields[1] = OnOneLine(record.m_Title);
    fields[2] = JoinKeywords(record.m_Keywords);
    fields[3] = std::to_string(record.Rating());
    fields[4] = std::to_string(record.m_OpenCount);
    MakeCsvLine(line, fields);
    writer.Append(line);
    writer.Append("\n");
  }
  if (!writer.Commit()) return false;
  Flush();
  return true;
}

bool CPictureDb::ImportCsv(const std::string& path, platform::ProgressSink* progress) {
  if (!progress) progress = m_Progress;
  if (!m_Connected) return false;
  BusyScope busy(progress);
  BlockErrorBatch batch(*this);
  RestorePaths();
  Flush();
  std::unique_ptr<std::FILE, FileCloser> file(platform::OpenRegularFileStream(path));
  if (!file) return false;
  CsvLineReader reader(file.get());
  std::string header;
  bool too_long = false;
  reader.NextLine(header, too_long);
  if (std::string_view(header).substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    header.erase(0, kUtf8Bom.size());
  }
  int columns = 0;
  if (header == kCsvHeader5) {
    columns = 5;
  } else if (header == kCsvHeader3) {
    columns = 3;
  } else {
    const std::string shown =
        platform::SanitizeUtf8(std::string_view(header).substr(0, kMaxHeaderShown));
    platform::ShowMessage(res::FormatStr(res::str::kCsvHeaderError, shown.c_str()), platform::MsgIcon::kNone);
    return false;
  }
  SetStatus(progress, res::FormatStr(res::str::kCsvImporting, columns));

  MarkResort();
  SortByPath();

  std::vector<std::string> fields;
  std::vector<std::string> keywords;
  int count = 0;
  std::string line;
  // Relative paths in the file are read against the folder the import started in.
  const std::string here = platform::CurrentFolder();
  while (reader.NextLine(line, too_long)) {
    if (too_long || SplitCsvLine(line, fields) != columns) continue;
    if (fields[0].empty()) continue;  // would match a record whose path is unknown
    // The catalogue keeps its paths absolute and normal: so is the one looked up.
    const int index = FindPathSorted(platform::AbsolutePath(fields[0], here));
    if (index < 0) continue;
    DbRecord record;
    if (!GetRecord(index, record)) continue;
    if (columns == 5) {
      const auto stars = static_cast<unsigned>(platform::ParseInt(fields[3]));
      record.m_Flags = static_cast<std::uint8_t>((record.m_Flags & ~kFlagRatingMask) |
                                                 ((stars << 1) & kFlagRatingMask));
      const auto opened = static_cast<unsigned>(platform::ParseInt(fields[4]));
      record.m_OpenCount = static_cast<std::uint16_t>(opened & 0xFFFFu);
    }
    record.m_Title = CleanImportedText(fields[1]);
    SplitString(CleanImportedText(fields[2]), ' ', keywords);
    record.m_Keywords = keywords;
    SetRecord(index, record);
    ++count;
    if (progress) progress->Status(res::FormatStr(res::str::kCsvLine, count, record.m_Path.c_str()));
  }

  SetStatus(progress, res::Res().String(res::str::kCsvFinishing));
  MarkResort();
  Flush();
  SetStatus(progress, "");
  return true;
}

bool CPictureDb::ExportPlainText(const std::string& path) {
  if (!m_Connected) return false;
  BusyScope busy(m_Progress);
  RestorePaths();
  TextFileWriter writer;
  if (!writer.Open(path)) return false;
  const int total = GetRecordCount();
  for (int i = 0; i < total; ++i) {
    const DbRecord& record = m_Records[static_cast<std::size_t>(i)];
    if (record.IsNote()) continue;
    std::tm tm{};
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    if (platform::ToLocalTime(record.m_Time, tm)) {
      year = tm.tm_year + 1900;
      month = tm.tm_mon + 1;
      day = tm.tm_mday;
      hour = tm.tm_hour;
      minute = tm.tm_min;
      second = tm.tm_sec;
    }
    writer.Append(platform::Format("Number: %d/%d\n", i + 1, total));
    writer.Append("Fullpath:");
    writer.Append(record.m_Path);
    writer.Append(platform::Format("\nDate: %4d.%02d.%02d %02d:%02d:%02d\n", year, month, day,
                                   hour, minute, second));
    writer.Append("Title: ");
    writer.Append(record.m_Title);
    writer.Append("\nKeywords: ");
    for (const std::string& keyword : record.m_Keywords) {
      writer.Append(keyword);
      writer.Append(" ");
    }
    writer.Append("\n\n");
  }
  if (!writer.Commit()) return false;
  Flush();
  return true;
}

std::optional<std::string> AskCsvExportPath() {
  return AskPath(platform::FileDialogKind::kSave, kCsvDefaultName, "csv", res::str::kCsvFilesFilter);
}

std::optional<std::string> AskCsvImportPath() {
  return AskPath(platform::FileDialogKind::kOpen, kCsvDefaultName, "csv", res::str::kCsvFilesFilter);
}

std::optional<std::string> AskTextExportPath() {
  return AskPath(platform::FileDialogKind::kSave, kTextDefaultName, "txt", res::str::kTextFilesFilter);
}

bool RunExportCsvCommand(CPictureDb& db) {
  const std::optional<std::string> path = AskCsvExportPath();
  return path && db.ExportCsv(*path);
}

bool RunImportCsvCommand(CPictureDb& db, platform::ProgressSink* progress) {
  const std::optional<std::string> path = AskCsvImportPath();
  return path && db.ImportCsv(*path, progress);
}

bool RunExportPlainTextCommand(CPictureDb& db) {
  const std::optional<std::string> path = AskTextExportPath();
  return path && db.ExportPlainText(*path);
}

std::string ExitBackupPath() { return platform::ProgramFolder() + kCsvBackupName; }

bool WriteExitBackup(CPictureDb& db) {
  if (!db.IsConnected()) return false;
  return db.ExportCsv(ExitBackupPath());
}

}  // namespace catalog
