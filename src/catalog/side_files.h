// The bytes of the four side files for a record vector, in index order: the
// keyword, file-name and title text files (UTF-8, LF line ends) and the binary
// colour file. Texts that would break a line are written with blanks in place
// of CR and LF; a keyword's own blanks become '_' so that the keyword count of
// its line stays true. The readers are CPictureDb members (side_files.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalog/byte_pieces.h"
#include "catalog/db_record.h"

namespace catalog {

inline constexpr char kKeywordMagic[] = "MORVU_KWD_001";
inline constexpr char kFileNameMagic[] = "MORVU_FNM_001";
inline constexpr char kTitleMagic[] = "MORVU_TTL_001";
inline constexpr std::size_t kColourHeaderSize = 272;
inline constexpr std::size_t kColourRecordSize = 96;

// Appends text so that it stays on its line: CR, LF and NUL become blanks,
// and in a keyword they and the keyword's own blanks become '_'.
void AppendClean(std::string& out, std::string_view text, bool keyword);

// Each file written in pieces into a sink (as a save writes it), and whole.
bool WriteKeywordFile(const std::vector<DbRecord>& records, const PieceSink& sink);
bool WriteFileNameFile(const std::vector<DbRecord>& records, const PieceSink& sink);
bool WriteTitleFile(const std::vector<DbRecord>& records, const PieceSink& sink);
bool WriteColourFile(const std::vector<DbRecord>& records, const PieceSink& sink);
std::string EncodeKeywordFile(const std::vector<DbRecord>& records);
std::string EncodeFileNameFile(const std::vector<DbRecord>& records);
std::string EncodeTitleFile(const std::vector<DbRecord>& records);
std::string EncodeColourFile(const std::vector<DbRecord>& records);

}  // namespace catalog
