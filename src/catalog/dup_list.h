// "morvu_dup.dat", the kept result of the similar-image tool, in the program
// folder: a header line "MORVU_DUPLIST <record count> <asctime text>", an
// empty line, then "<group> <full path>" for every record whose score, taken
// as unsigned, is below SCORE_NOT_SIMILAR, in record order. Lines end with
// CR LF; the reader takes LF or CR LF. The file is saved whole through a
// temporary file and a rename.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "catalog/db_record.h"
#include "catalog/similarity_scale.h"

namespace catalog {

class CPictureDb;

inline constexpr char kDupListFileName[] = "morvu_dup.dat";

// The bytes of the file for these records at local time `now`. A record whose
// path holds a line end cannot be written as one line and is left out.
std::string FormatDupList(const std::vector<DbRecord>& records, std::time_t now);

struct DupListEntry {
  std::int32_t group = 0;
  std::string path;
};
struct DupListContent {
  std::string header;  // line 1 without its line end, at most 8191 bytes
  std::vector<DupListEntry> entries;
};
// Reads the bytes of a list. Line 2 is skipped; a line without a blank, or
// whose number is not a group number (0 up to NotListedKey(record_count)
// exclusive, digits only), is skipped. The magic word is not checked: paths
// that name no record are ignored by ApplyDupList.
DupListContent ParseDupList(std::string_view bytes, int record_count);

// Writes `folder` + "morvu_dup.dat" (folder ends with '/'); empty paths are
// filled from the data file first. False when the file cannot be written (the
// old one is then left whole).
bool WriteDupList(CPictureDb& db, const std::string& folder, std::time_t now);
// Reads `folder` + "morvu_dup.dat" into the scores: the catalogue is sorted by
// path, every score set to NotListedKey, then each listed path found gets its
// group. The header line goes to `header`. False (nothing changed) when the
// file cannot be read.
bool ReadDupList(CPictureDb& db, const std::string& folder, std::string* header = nullptr);

}  // namespace catalog
