// The keyword palette and its file (see keyword_palette.h). The file is text:
// the count, then one line per chip, "name x y red green blue" with six
// decimals. A chip line that stops early keeps a new chip's values for the
// rest (white, at 0, 0) and, without a name, repeats the name read before.
// Numbers never depend on the C locale.
#include "catalog/keyword_palette.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "catalog/side_files.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace catalog {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipBlanks(std::string_view s, std::size_t& pos) {
  while (pos < s.size() && IsBlank(s[pos])) ++pos;
}

// A leading decimal count ("%d"); nullopt when there is none or it is negative.
std::optional<int> ReadCount(std::string_view s, std::size_t& pos) {
  SkipBlanks(s, pos);
  std::size_t p = pos;
  if (p < s.size() && s[p] == '+') ++p;
  int count = 0;
  const auto res = std::from_chars(s.data() + p, s.data() + s.size(), count);
  if (res.ec != std::errc() || count < 0) return std::nullopt;
  pos = static_cast<std::size_t>(res.ptr - s.data());
  return count;
}

// One "%lf" at pos: false (pos unchanged) when no number starts there. A
// value that is not finite is read past but not taken.
bool ReadNumber(std::string_view s, std::size_t& pos, double& out) {
  std::size_t p = pos;
  SkipBlanks(s, p);
  if (p < s.size() && s[p] == '+') ++p;
  double v = 0.0;
  const auto res = std::from_chars(s.data() + p, s.data() + s.size(), v);
  if (res.ec == std::errc::invalid_argument) return false;
  pos = static_cast<std::size_t>(res.ptr - s.data());
  if (res.ec == std::errc() && std::isfinite(v)) out = v;
  return true;
}

// Scans one chip line into `item`; `name` is the name read before and becomes
// this line's name when the line has one.
void ScanChipLine(std::string_view line, std::string& name, KeywordPaletteItem& item) {
  std::size_t pos = 0;
  SkipBlanks(line, pos);
  const std::size_t start = pos;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  if (pos > start) name.assign(line.substr(start, pos - start));
  item.m_Name = name;
  if (pos == start) return;  // nothing on the line: no numbers either
  for (double* field : {&item.m_X, &item.m_Y, &item.m_R, &item.m_G, &item.m_B})
    if (!ReadNumber(line, pos, *field)) return;
}

void AppendChipLine(std::string& out, const KeywordPaletteItem& item) {
  AppendClean(out, item.m_Name, true);
  for (double v : {item.m_X, item.m_Y, item.m_R, item.m_G, item.m_B}) {
    out += ' ';
    out += platform::FormatFixed6(v);
  }
  out += '\n';
}

int RowCentre(double y) {
  const double centre = std::trunc(y + CKeywordPalette::kRowStep / 2.0);
  if (!(centre > INT_MIN)) return INT_MIN;
  if (!(centre < INT_MAX)) return INT_MAX;
  return static_cast<int>(centre);
}

}  // namespace

CKeywordPalette::CKeywordPalette(std::string folder)
    : m_Path(std::move(folder) + kKeywordPaletteFileName) {
  m_Items.reserve(256);
  Load();
}

CKeywordPalette::~CKeywordPalette() { Save(); }

bool CKeywordPalette::Load() {
  m_Items.clear();
  m_KeepFile = false;
  const std::optional<std::string> text = platform::ReadFileText(m_Path);
  if (!text) {
    m_KeepFile = errno != ENOENT;
    return false;
  }
  const std::string_view s = *text;
  std::size_t pos = 0;
  const std::optional<int> count = ReadCount(s, pos);
  if (!count) {
    m_KeepFile = true;
    return false;
  }
  SkipBlanks(s, pos);  // "%d\n" passes every blank and empty line after the count
  std::string name;
  for (int i = 0; i < *count && pos < s.size(); ++i) {
    std::size_t end = s.find('\n', pos);
    if (end == std::string_view::npos) end = s.size();
    KeywordPaletteItem item;
    ScanChipLine(s.substr(pos, end - pos), name, item);
    m_Items.push_back(std::move(item));
    pos = end + 1;
  }
  SortUnique();
  return true;
}

bool CKeywordPalette::Save() {
  if (m_KeepFile) return true;
  // A chip without a name is not written: its numbers would read as a name.
  std::string out;
  std::size_t count = 0;
  for (const KeywordPaletteItem& item : m_Items) count += item.m_Name.empty() ? 0 : 1;
  out += std::to_string(count);
  out += '\n';
  for (const KeywordPaletteItem& item : m_Items)
    if (!item.m_Name.empty()) AppendChipLine(out, item);
  return platform::WriteFileAtomic(m_Path, out);
}

bool CKeywordPalette::GetItem(int index, KeywordPaletteItem& out) const {
  if (index < 0 || index >= Count()) return false;
  out = m_Items[static_cast<std::size_t>(index)];
  return true;
}

bool CKeywordPalette::SetItem(int index, const KeywordPaletteItem& item) {
  if (index < 0 || index >= Count()) return false;
  m_Items[static_cast<std::size_t>(index)] = item;
  Touch();
  return true;
}

unsigned char CKeywordPalette::IsSelected(int index) const {
  if (index < 0 || index >= Count()) return 0;
  return m_Items[static_cast<std::size_t>(index)].m_Selected;
}

bool CKeywordPalette::SetSelected(int index, unsigned char value) {
  if (index < 0 || index >= Count()) return false;
  m_Items[static_cast<std::size_t>(index)].m_Selected = value;
  return true;
}

void CKeywordPalette::SetAllSelected(unsigned char value) {
  for (KeywordPaletteItem& item : m_Items) item.m_Selected = value;
}

int CKeywordPalette::FindByName(const std::string& name) const {
  for (std::size_t i = 0; i < m_Items.size(); ++i)
    if (m_Items[i].m_Name == name) return static_cast<int>(i);
  return -1;
}

bool CKeywordPalette::SetSelectedByName(const std::string& name, unsigned char value) {
  return SetSelected(FindByName(name), value);
}

void CKeywordPalette::ClearMarks() {
  for (KeywordPaletteItem& item : m_Items) item.m_Marked = 0;
}

int CKeywordPalette::AddNameAt(const std::string& name, double x, double y) {
  if (FindByName(name) >= 0) return -1;
  KeywordPaletteItem item;
  item.m_Name = name;
  item.m_X = x;
  item.m_Y = y;
  m_Items.push_back(std::move(item));
  Touch();
  return Count() - 1;
}

// Chips made here are not the user's change: the scene makes them again.
bool CKeywordPalette::MapNames(const std::vector<std::string>& names, std::vector<int>& out) {
  out.clear();
  for (const std::string& name : names) {
    int index = FindByName(name);
    if (index < 0) {
      double lowest = 0.0;
      for (const KeywordPaletteItem& item : m_Items) lowest = std::max(lowest, item.m_Y);
      KeywordPaletteItem item;
      item.m_Name = name;
      item.m_Y = m_Items.empty() ? kRowStep : lowest + kRowStep;
      m_Items.push_back(std::move(item));
      index = Count() - 1;
    }
    KeywordPaletteItem& item = m_Items[static_cast<std::size_t>(index)];
    item.m_Marked = 1;
    out.push_back(RowCentre(item.m_Y));
  }
  return true;
}

bool CKeywordPalette::DeleteSelected() {
  const auto gone = std::remove_if(m_Items.begin(), m_Items.end(),
                                   [](const KeywordPaletteItem& item) { return item.m_Selected != 0; });
  if (gone == m_Items.end()) return false;
  m_Items.erase(gone, m_Items.end());
  Touch();
  return true;
}

void CKeywordPalette::Arrange() {
  for (std::size_t i = 0; i < m_Items.size(); ++i) {
    m_Items[i].m_X = 0.0;
    m_Items[i].m_Y = kFirstRowY + kRowStep * static_cast<double>(i);
    m_Items[i].m_Selected = 0;
  }
  Touch();
}

void CKeywordPalette::SortUnique() {
  // Stable, so that of equal names the one met first in the file stays.
  std::stable_sort(m_Items.begin(), m_Items.end(),
                   [](const KeywordPaletteItem& a, const KeywordPaletteItem& b) {
                     return a.m_Name < b.m_Name;
                   });
  const auto last = std::unique(m_Items.begin(), m_Items.end(),
                                [](const KeywordPaletteItem& a, const KeywordPaletteItem& b) {
                                  return a.m_Name == b.m_Name;
                                });
  m_Items.erase(last, m_Items.end());
}

void CKeywordPalette::SortAndArrange() {
  SortUnique();
  Arrange();
}

}  // namespace catalog
