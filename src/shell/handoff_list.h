// A hand-off list: a small text file through which another process passes
// paths to the running program ("morvu_exp_" + list name + ".dat" in the given
// folder). Line 1 is exactly "MORVUEXPORT_001", then one path per line. The
// file is written with LF line ends, whole or not at all (a temporary file
// renamed over it); a reader accepts LF and CR LF and skips empty lines.
// Nothing is locked and no failure is shown: every operation answers false.
#pragma once

#include <string>
#include <vector>

namespace shell {

inline constexpr char kHandoffMagic[] = "MORVUEXPORT_001";

class CHandoffList {
 public:
  // Stores the folder (used as a prefix as it is, so it ends with '/') and
  // builds the file name. No file is touched.
  CHandoffList(std::string folder, const std::string& list_name);
  virtual ~CHandoffList() = default;

  // Writes the file from the entries, replacing an old one. An entry holding a
  // line break cannot be written as one line and is left out. False when the
  // file could not be written; the old file, if any, is then as it was.
  bool Write() const;
  // Replaces the entries by those of the file. False when there is no file or
  // its first line is not exactly the magic line; the entries stay unchanged
  // and the file is left where it is.
  bool Read();
  // Deletes the file; true when it was deleted.
  bool Delete() const;
  // True when the file exists (of any kind).
  bool Exists() const;

  int GetCount() const { return static_cast<int>(m_Entries.size()); }
  // Copies entry index; false, out unchanged, when index is out of range.
  bool GetAt(int index, std::string& out) const;
  void Clear() { m_Entries.clear(); }
  void Add(const std::string& text) { m_Entries.push_back(text); }

  std::string FullPath() const { return m_Folder + m_FileName; }
  const std::string& FileName() const { return m_FileName; }

 private:
  std::vector<std::string> m_Entries;
  std::string m_Folder;
  std::string m_FileName;
};

}  // namespace shell
