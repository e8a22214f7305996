// The keyword tools over the selected records: new chips from a typed text,
// clearing and replacing keywords, the camera maker and model as keywords,
// the exchange between title and keywords and the JPEG comment, and the chips
// checked for a picture or the selection. Each loop reports through a
// ProgressSink (status text per record, ShouldStop after each record) and
// returns what it did; questions and boxes are the caller's.
#pragma once

#include <string>
#include <vector>

namespace catalog {
class CKeywordPalette;
class CPictureDb;
}  // namespace catalog
namespace platform {
class ProgressSink;
}

namespace tools {

// The words of a new-keyword text: trimmed, every full-width blank read as a
// blank, split at blanks, empty words left out.
std::vector<std::string> NewKeywordWords(const std::string& text);

// Adds a chip for every word at x 0 and y `press_y`, moving press_y down one
// row for each chip added. The report lists the words that already had a chip
// (one line each); empty when every word was new.
std::string AddNewKeywordChips(catalog::CKeywordPalette& palette, const std::string& text,
                               double& press_y);

// Empties the keywords of every selected record. Returns the number done
// before a stop (all of them without one).
int ClearKeywords(catalog::CPictureDb& db, const std::vector<int>& selection,
                  platform::ProgressSink* progress);

struct ReplaceResult {
  int message = 0;   // a message id when nothing was done (no text, no catalogue)
  int reached = 0;   // records looked at
  int changed = 0;
  int skipped = 0;
  std::string final_text;  // the closing text of the tool
};
// Replaces every occurrence of `from` by `to` in the keywords of the selected
// records (case-sensitive; both texts trimmed first). A keyword that becomes
// empty is erased; one that gains blanks is split into its words, since a
// keyword never holds a blank. Notes are skipped. The record's source size is
// refreshed from its block header, and its path too when it has none.
ReplaceResult ReplaceKeywords(catalog::CPictureDb* db, const std::vector<int>& selection,
                              std::string from, std::string to, platform::ProgressSink* progress);

// Appends `keyword` unless the record has it already in any letter case.
// Blanks inside it become '_' (a keyword holds none); an empty one is not
// added. True when it was appended.
bool AddKeywordIfAbsent(catalog::CPictureDb& db, int index, const std::string& keyword);

// The maker and model of every selected JPEG as keywords, then a flush.
// Returns the number of records looked at before a stop.
int AddCameraKeywords(catalog::CPictureDb& db, const std::vector<int>& selection,
                      platform::ProgressSink* progress);

struct CommentResult {
  int converted = 0;
  int failed = 0;         // JPEG files that were read-only, missing or unreadable
  bool stopped = false;
};
// Direction 0: title and keywords from each picture's JPEG comment; 1: the
// comment from them (the file rewritten through a temporary file, its time
// kept). Only JPEG pictures take part; other records are neither converted
// nor failed, and neither is a JPEG without a comment to read.
CommentResult ConvertComments(catalog::CPictureDb& db, const std::vector<int>& selection,
                              int direction, platform::ProgressSink* progress);

// Unchecks every chip, then checks the chip of each keyword of the records.
void MarkKeywordsOfRecords(catalog::CKeywordPalette& palette, const catalog::CPictureDb& db,
                           const std::vector<int>& records);

}  // namespace tools
