// The keyword tools (keyword_tools.h).
#include "tools/keyword_tools.h"

#include <array>
#include <cstdint>

#include "catalog/data_block.h"
#include "catalog/db_record.h"
#include "catalog/keyword_palette.h"
#include "catalog/keyword_search.h"
#include "catalog/picture_db.h"
#include "imaging/codecs/codec.h"
#include "imaging/exif_reader.h"
#include "imaging/picture_types.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace tools {
namespace {

// Edits the keywords of catalogue records in batches and keeps the palette's chips in step with
// them. ClearKeywords, ReplaceKeywords and AddKeywordIfAbsent each take a copy of a record with
// GetRecord, change it and put it back with SetRecord; without that last call the edit is lost.
// Keywords are kept free of blanks, by splitting in Words and by '_' in AddKeywordIfAbsent, which
// AddCameraKeywords uses for both of its texts. The progress sink may be null, which Status and
// Stopped allow for.
constexpr double kChipRowStep = 16.0;
constexpr int kCameraStatusEvery = 10;

void Status(platform::ProgressSink* progress, const std::string& text) {
  if (progress != nullptr) progress->Status(text);
}
bool Stopped(platform::ProgressSink* progress) { return progress != nullptr && progress->ShouldStop(); }

// An empty selection counts as complete, which also avoids a division by zero. The 100.0 forces
// floating point: 1 of 3 gives 33.3, not 0.
double Percent(int done, int total) { return total > 0 ? done * 100.0 / total : 100.0; }

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` ends: "a"
  // to "aa" turns "cat" into "caat". `from` must not be empty, since an empty text matches
  // everywhere and the loop would not finish; ReplaceKeywords turns that case away.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

// The words of a keyword list, each keyword split at blanks and trimmed.
std::vector<std::string> Words(const std::vector<std::string>& keywords) {
  std::vector<std::string> out;
  for (const std::string& k : keywords) {
    for (const std::string& w : platform::SplitAt(k, ' ')) {
      // The trimmed view points into w, so it is copied into the list before the next word is
      // taken.
      const std::string_view t = platform::TrimBlanks(w);
      if (!t.empty()) out.emplace_back(t);
    }
  }
  return out;
}

// Source size, and the path when the record has none, from the block header.
void RefreshFromHeader(catalog::CPictureDb& db, int index, catalog::DbRecord& record) {
  std::array<std::uint8_t, catalog::kCarrierHeaderSize> bytes{};
  catalog::DbCarrierHeader header;
  // Each check guards the next: the bytes must be read before they are decoded, and the mark is
  // tested on a decoded header. If one fails, the record stays as it was.
  if (!db.GetData(index, bytes.data(), bytes.size()) || !catalog::DecodeCarrierHeader(bytes, header) ||
      !header.HasMark()) {
    return;
  }
  // The header holds at most 255 path bytes: a longer path of the record stays.
  if (record.m_Path.empty()) record.m_Path = header.Path();
  record.m_Width = header.m_SourceWidth;
  record.m_Height = header.m_SourceHeight;
  // Stored here at once, so a record that ReplaceKeywords then counts as skipped still keeps its
  // refreshed size.
  db.SetRecord(index, record);
}

}  // namespace

std::vector<std::string> NewKeywordWords(const std::string& text) {
  // Full-width blanks are converted after the trim, so one at either end turns into a plain blank;
  // the empty word it leaves is dropped in the loop.
  const std::string s = catalog::FullWidthBlanksToBlanks(std::string(platform::TrimBlanks(text)));
  std::vector<std::string> out;
  for (std::string& w : platform::SplitAt(s, ' ')) {
    if (!w.empty()) out.push_back(std::move(w));
  }
  return out;
}

std::string AddNewKeywordChips(catalog::CKeywordPalette& palette, const std::string& text,
                               double& press_y) {
  std::string report;
  for (const std::string& word : NewKeywordWords(text)) {
    // A negative result means the word already has a chip. The row moves only for added chips,
    // leaving no gap: from y 40, three words with the second one known give chips at 40 and 56,
    // and press_y ends at 72.
    if (palette.AddNameAt(word, 0.0, press_y) < 0) {
      report += res::FormatMsg(res::msg::kNewKeywordExists, word.c_str());
    } else {
      press_y += kChipRowStep;
    }
  }
  return report;
}

int ClearKeywords(catalog::CPictureDb& db, const std::vector<int>& selection,
                  platform::ProgressSink* progress) {
  const int n = static_cast<int>(selection.size());
  int done = 0;
  for (int index : selection) {
    // Counted before the record is read, so the result includes the record at which a stop is
    // noticed, and also those that could not be read.
    ++done;
    Status(progress, res::FormatMsg(res::msg::kClearKeywordsProgress, done, n, Percent(done, n)));
    catalog::DbRecord record;
    if (db.GetRecord(index, record)) {
      record.m_Keywords.clear();
      db.SetRecord(index, record);
    }
    if (Stopped(progress)) return done;
  }
  Status(progress, res::Msg(res::msg::kClearKeywordsDone));
  return done;
}

ReplaceResult ReplaceKeywords(catalog::CPictureDb* db, const std::vector<int>& selection,
                              std::string from, std::string to, platform::ProgressSink* progress) {
  ReplaceResult result;
  from = std::string(platform::TrimBlanks(from));
  to = std::string(platform::TrimBlanks(to));
  if (from.empty()) {
    result.message = res::msg::kReplaceNoText;
    return result;
  }
  if (db == nullptr) {
    result.message = res::msg::kReplaceInternalError;
    return result;
  }
  const int n = static_cast<int>(selection.size());
  int i = 0;
  for (; i < n; ++i) {
    const int index = selection[static_cast<std::size_t>(i)];
    catalog::DbRecord record;
    if (!db->GetRecord(index, record)) {
      ++result.skipped;
    } else if (record.IsNote()) {
      ++result.skipped;
    } else {
      RefreshFromHeader(*db, index, record);
      bool any = false;
      for (std::string& k : record.m_Keywords) {
        const std::string before = k;
        ReplaceAll(k, from, to);
        // The texts are compared, not the matches counted, so replacing a word by itself leaves
        // the record skipped and its keywords unstored.
        any = any || k != before;
      }
      if (!any) {
        ++result.skipped;
      } else {
        // Restores the rule that a keyword has no blanks: "sea" replaced by "blue sea" becomes
        // "blue" and "sea", and one replaced by nothing disappears.
        record.m_Keywords = Words(record.m_Keywords);
        db->SetRecord(index, record);
        ++result.changed;
      }
    }
    Status(progress, res::FormatMsg(res::msg::kReplaceProgress, i, n, Percent(i, n), record.m_Path.c_str(),
                                    result.changed, 0, result.skipped));
    if (progress != nullptr) progress->Progress(i, n);
    if (Stopped(progress)) break;
  }
  result.reached = i < n ? i : n;
  result.final_text = res::FormatMsg(res::msg::kReplaceDone, result.reached, n, Percent(result.reached, n),
                                     result.changed, 0, result.skipped);
  Status(progress, result.final_text);
  return result;
}

bool AddKeywordIfAbsent(catalog::CPictureDb& db, int index, const std::string& keyword) {
  // Trimmed before the blanks are replaced, so the ends gain no '_': " Big Zoom " becomes
  // "Big_Zoom". The comparison below uses this final form, so a second run finds the keyword
  // already there.
  std::string word(platform::TrimBlanks(keyword));
  for (char& c : word) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = '_';
  }
  catalog::DbRecord record;
  if (word.empty() || !db.GetRecord(index, record)) return false;
  for (const std::string& k : record.m_Keywords) {
    if (platform::AsciiEqualNoCase(k, word)) return false;
  }
  record.m_Keywords.push_back(word);
  db.SetRecord(index, record);
  return true;
}

int AddCameraKeywords(catalog::CPictureDb& db, const std::vector<int>& selection,
                      platform::ProgressSink* progress) {
  const int n = static_cast<int>(selection.size());
  int i = 0;
  for (; i < n; ++i) {
    // The stop is polled only together with the status, at records 0, 10, 20 and so on: one
    // requested during record 13 takes effect at 20, and 20 is returned.
    if (i % kCameraStatusEvery == 0) {
      Status(progress, res::FormatStr(res::str::kCameraKeywordsProgress, i, n, Percent(i, n)));
      if (Stopped(progress)) break;
    }
    const int index = selection[static_cast<std::size_t>(i)];
    std::string path;
    if (!db.GetPath(index, path) || Path2CxType(path) != codecs::kTypeJpeg) continue;
    exif::ExifRecord exif;
    if (!exif::ReadJpegExifFile(path, exif) || !exif.found) continue;
    // Each call reads and stores the record anew, so the second one sees the maker just added, and
    // a model with the same text is not added twice.
    AddKeywordIfAbsent(db, index, exif.maker);
    AddKeywordIfAbsent(db, index, exif.model);
  }
  Status(progress, res::FormatStr(res::str::kCameraKeywordsDone));
  // A stop only leaves the loop, so the keywords added before it are flushed too.
  db.Flush();
  return i;
}

CommentResult ConvertComments(catalog::CPictureDb& db, const std::vector<int>& selection,
                              int direction, platform::ProgressSink* progress) {
  CommentResult result;
  const int n = static_cast<int>(selection.size());
  int done = 0;
  for (int index : selection) {
    ++done;
    std::string path;
    // The index check has to come first, because Records() is indexed directly after it.
    if (db.IsValidIndex(index) && db.Records()[static_cast<std::size_t>(index)].m_Kind == catalog::kKindPicture &&
        db.GetPath(index, path) && Path2CxType(path) == codecs::kTypeJpeg) {
      const bool ok = direction == 0 ? db.ReadComment(index) : db.WriteComment(index);
      // A JPEG without a comment has nothing to give; only a file that is
      // gone, or one that could not be rewritten, has failed.
      if (ok) {
        ++result.converted;
      } else if (direction == 1 || !platform::IsRegularFile(path)) {
        ++result.failed;
      }
    }
    // Read after the conversion, so in direction 0 the status line shows the keywords just taken
    // from the comment.
    catalog::DbRecord record;
    db.GetRecord(index, record);
    std::string text = res::FormatStr(res::str::kCommentConvertProgress, done, n, Percent(done, n),
                                      record.m_Path.c_str());
    for (const std::string& k : record.m_Keywords) text += k + " ";
    Status(progress, text);
    if (progress != nullptr) progress->Progress(done, n);
    if (Stopped(progress)) {
      result.stopped = true;
      return result;
    }
  }
  Status(progress, res::Msg(res::msg::kCommentConvertDone));
  return result;
}

void MarkKeywordsOfRecords(catalog::CKeywordPalette& palette, const catalog::CPictureDb& db,
                           const std::vector<int>& records) {
  // Cleared once before the loop, so the marks of several records add up: records with "sea" and
  // "sky" leave both chips checked. With no records, every chip stays unchecked.
  palette.SetAllSelected(0);
  for (int index : records) {
    if (!db.IsValidIndex(index)) continue;
    for (const std::string& k : db.Records()[static_cast<std::size_t>(index)].m_Keywords) {
      palette.SetSelectedByName(k, 1);
    }
  }
}

}  // namespace tools
