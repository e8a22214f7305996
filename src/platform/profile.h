// The settings file ("MorVu.ini"), read and written with the semantics of the
// Windows profile functions: sections and keys are found case-insensitively,
// a missing key (or, for integers, an empty value) gives the default, a write
// changes one key in place (or adds it at the end of its section, new sections
// at the end of the file) and keeps every other section, key and comment.
// One in-memory document per file; Save writes it through a temporary file,
// synced and renamed over the old one, so a failed save leaves the old file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileStore {
 public:
  ProfileStore();
  ~ProfileStore();
  ProfileStore(const ProfileStore&) = delete;
  ProfileStore& operator=(const ProfileStore&) = delete;

  // Reads the file (LF or CR LF); a missing or unreadable file gives an empty
  // document. Later saves go to this path.
  void Open(const std::string& path);
  const std::string& Path() const;

  // GetPrivateProfileInt: leading blanks, sign, digits up to the first non-digit
  // (a text without digits is 0); missing key or empty value gives the default.
  int GetInt(std::string_view section, std::string_view key, int def) const;
  // GetPrivateProfileString: the value trimmed, one pair of surrounding quotes
  // removed; the default when the key is missing.
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view def) const;
  bool HasKey(std::string_view section, std::string_view key) const;

  void WriteInt(std::string_view section, std::string_view key, int value);
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Writes the document when it changed since the last save; false when the file
  // could not be written (the old file is then untouched), and false without
  // writing when Open found the file but could not read it.
  bool Save();
  // errno of the last failed Save (for a file Open could not read, of that
  // read); 0 after a good one.
  int SaveError() const;
  // The document as it would be written (LF line ends).
  std::string Text() const;

 private:
  struct Doc;
  std::unique_ptr<Doc> doc_;
};

// The program's one settings document ("MorVu.ini" in the program folder once
// the application has opened it).
ProfileStore& Profile();

}  // namespace platform
