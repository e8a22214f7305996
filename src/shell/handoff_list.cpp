// Hand-off list files: parsed from one whole read, written through
// platform::WriteFileAtomic so a reader never sees half a list.
#include "shell/handoff_list.h"

#include <unistd.h>

#include <string_view>
#include <utility>

#include "platform/file_io.h"

namespace shell {

namespace {

// The line starting at `pos` without its line end (LF or CR LF); pos moves past it.
std::string_view NextLine(std::string_view text, std::size_t& pos) {
  const std::size_t lf = text.find('\n', pos);
  std::string_view line = text.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
  pos = lf == std::string_view::npos ? text.size() : lf + 1;
  if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

CHandoffList::CHandoffList(std::string folder, const std::string& list_name)
    : m_Folder(std::move(folder)), m_FileName("morvu_exp_" + list_name + ".dat") {}

bool CHandoffList::Write() const {
  std::string text = kHandoffMagic;
  text += '\n';
  for (const std::string& entry : m_Entries) {
    if (entry.find_first_of("\r\n") != std::string::npos) continue;
    text += entry;
    text += '\n';
  }
  return platform::WriteFileAtomic(FullPath(), text);
}

bool CHandoffList::Read() {
  const std::optional<std::string> text = platform::ReadFileText(FullPath());
  if (!text) return false;
  std::size_t pos = 0;
  if (NextLine(*text, pos) != kHandoffMagic) return false;
  std::vector<std::string> entries;
  while (pos < text->size()) {
    const std::string_view line = NextLine(*text, pos);
    if (!line.empty()) entries.emplace_back(line);
  }
  m_Entries = std::move(entries);
  return true;
}

bool CHandoffList::Delete() const { return unlink(FullPath().c_str()) == 0; }

bool CHandoffList::Exists() const { return platform::FileExists(FullPath()); }

bool CHandoffList::GetAt(int index, std::string& out) const {
  if (index < 0 || index >= GetCount()) return false;
  out = m_Entries[static_cast<std::size_t>(index)];
  return true;
}

}  // namespace shell
