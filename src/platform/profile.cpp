// The settings document: the file's lines kept as they were read, each tagged as
// a section header, a key line or anything else (comments, blanks, stray text),
// so that a write changes one line and a save gives back everything else.
#include "platform/profile.h"

#include <cerrno>

#include "platform/file_io.h"
#include "platform/text.h"

namespace platform {

namespace {

enum class LineKind { kOther, kSection, kKey };

struct Line {
  std::string raw;
  LineKind kind = LineKind::kOther;
  std::string name;  // section or key name, trimmed
};

Line ParseLine(std::string raw) {
  Line line;
  const std::string_view t = TrimBlanks(raw);
  if (!t.empty() && t.front() == '[') {
    std::string_view name = t.substr(1);
    const std::size_t close = name.find(']');
    if (close != std::string_view::npos) name = name.substr(0, close);
    line.kind = LineKind::kSection;
    line.name = std::string(TrimBlanks(name));
  } else if (!t.empty() && t.front() != ';') {
    const std::size_t eq = t.find('=');
    const std::string_view name = TrimBlanks(t.substr(0, eq));
    if (!name.empty()) {
      line.kind = LineKind::kKey;  // a line without '=' is a key without value
      line.name = std::string(name);
    }
  }
  line.raw = std::move(raw);
  return line;
}

std::string_view ValueOf(const Line& line) {
  const std::size_t eq = line.raw.find('=');
  if (eq == std::string::npos) return std::string_view();
  return TrimBlanks(std::string_view(line.raw).substr(eq + 1));
}

// A value is one line: line breaks in it would start new keys or sections.
std::string OneLine(std::string_view value) {
  std::string out(value);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

}  // namespace

struct ProfileStore::Doc {
  std::string path;
  std::vector<Line> lines;
  bool dirty = false;
  // The file is there but could not be read: saving would put only the keys
  // of this run in place of everything it holds, so it is refused.
  bool unreadable = false;
  int read_error = 0;
  int save_error = 0;

  // Index of the section's header line, or -1.
  long FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].kind == LineKind::kSection && AsciiEqualNoCase(lines[i].name, section)) {
        return static_cast<long>(i);
      }
    }
    return -1;
  }
  // One past the section's last line.
  std::size_t SectionEnd(long header) const {
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < lines.size() && lines[i].kind != LineKind::kSection) ++i;
    return i;
  }
  const Line* FindKey(std::string_view section, std::string_view key) const {
    const long header = FindSection(section);
    if (header < 0) return nullptr;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i) {
      if (lines[i].kind == LineKind::kKey && AsciiEqualNoCase(lines[i].name, key)) {
        return &lines[i];
      }
    }
    return nullptr;
  }
};

ProfileStore::ProfileStore() : doc_(std::make_unique<Doc>()) {}
ProfileStore::~ProfileStore() = default;

void ProfileStore::Open(const std::string& path) {
  doc_ = std::make_unique<Doc>();
  doc_->path = path;
  const std::optional<std::string> text = ReadFileText(path);
  if (!text) {
    doc_->unreadable = errno != ENOENT && errno != ENOTDIR;
    doc_->read_error = errno;
    return;
  }
  std::size_t start = 0;
  while (start < text->size()) {
    std::size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string raw = text->substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    doc_->lines.push_back(ParseLine(std::move(raw)));
    start = end + 1;
  }
}

const std::string& ProfileStore::Path() const { return doc_->path; }

int ProfileStore::GetInt(std::string_view section, std::string_view key, int def) const {
  const std::string value = GetString(section, key, std::string_view());
  if (value.empty()) return def;
  return ParseInt(value);
}

std::string ProfileStore::GetString(std::string_view section, std::string_view key,
                                    std::string_view def) const {
  const Line* line = doc_->FindKey(section, key);
  if (line == nullptr) return std::string(def);
  std::string_view v = ValueOf(*line);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

bool ProfileStore::HasKey(std::string_view section, std::string_view key) const {
  return doc_->FindKey(section, key) != nullptr;
}

void ProfileStore::WriteInt(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, Format("%d", value));
}

void ProfileStore::WriteString(std::string_view section, std::string_view key,
                               std::string_view value) {
  Doc& d = *doc_;
  const std::string v = OneLine(value);
  const long header = d.FindSection(section);
  if (header < 0) {
    d.lines.push_back(ParseLine("[" + std::string(section) + "]"));
    d.lines.push_back(ParseLine(std::string(key) + "=" + v));
    d.dirty = true;
    return;
  }
  const std::size_t end = d.SectionEnd(header);
  std::size_t last = static_cast<std::size_t>(header);  // last line of the section that is not blank
  for (std::size_t i = static_cast<std::size_t>(header) + 1; i < end; ++i) {
    Line& line = d.lines[i];
    if (line.kind == LineKind::kKey && AsciiEqualNoCase(line.name, key)) {
      // The same value again changes nothing, not even the line's layout.
      if (line.raw.find('=') != std::string::npos && ValueOf(line) == v) return;
      line.raw = line.name + "=" + v;  // the key keeps its spelling
      d.dirty = true;
      return;
    }
    if (!TrimBlanks(line.raw).empty()) last = i;
  }
  d.lines.insert(d.lines.begin() + static_cast<long>(last) + 1,
                 ParseLine(std::string(key) + "=" + v));
  d.dirty = true;
}

bool ProfileStore::Save() {
  if (!doc_->dirty) return true;
  if (doc_->path.empty() || doc_->unreadable) {
    doc_->save_error = doc_->unreadable ? doc_->read_error : ENOENT;
    return false;
  }
  if (!WriteFileAtomic(doc_->path, Text())) {
    doc_->save_error = errno != 0 ? errno : EIO;
    return false;
  }
  doc_->dirty = false;
  doc_->save_error = 0;
  return true;
}

int ProfileStore::SaveError() const { return doc_->save_error; }

std::string ProfileStore::Text() const {
  std::string out;
  for (const Line& line : doc_->lines) {
    out += line.raw;
    out += '\n';
  }
  return out;
}

ProfileStore& Profile() {
  static ProfileStore store;
  return store;
}

}  // namespace platform
