// The sticky-note text search (note_search.h).
#include "catalog/note_search.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "catalog/db_record.h"
#include "catalog/keyword_search.h"
#include "catalog/note_payload.h"
#include "catalog/picture_db.h"

namespace catalog {

// The start record is tested first, so a search started on a matching note finds that note again.
// With 5 records and start 3 the order is 3, 4, 0, 1, 2 forward and 3, 2, 1, 0, 4 backward.
NoteSearchResult FindNoteFrom(int count, int start, int direction, const std::string& upper_text,
                              const NoteTextFn& note_text) {
  NoteSearchResult result;
  if (count <= 0 || start < 0 || start >= count) return result;
  const int d = direction < 0 ? -1 : 1;
  int i = start;
  int wraps = 0;
  for (;;) {
    if (const std::optional<std::string> text = note_text(i)) {
      if (SearchUpperCopy(*text).find(upper_text) != std::string::npos) {
        result.found = i;
        return result;
      }
    }
    i += d;
    if (i == count) {
      i = 0;
      ++wraps;
    } else if (i == -1) {
      i = count - 1;
      ++wraps;
    }
    // This test must follow the wrap: going forward from start 0, i would otherwise still be count
    // here and the full round would go unnoticed.
    if (i == start) return result;
    if (wraps >= 3) {
      result.loop_error = true;
      return result;
    }
  }
}

// A direction of 0 counts as forward, as in FindNoteFrom. In an empty catalogue both directions
// give 0, which FindNoteFrom rejects by its count.
int NoteSearchStart(const CPictureDb& db, double camera_x, int direction) {
  if (direction >= 0) {
    const int s = db.FindFirstAfter(camera_x);
    return db.IsValidIndex(s) ? s : 0;
  }
  // Backward with nothing found before the camera: either every record lies
  // before it, or none does and the walk wraps; both start at the last record.
  const int s = db.FindLastBefore(camera_x);
  if (db.IsValidIndex(s)) return s;
  return std::max(0, db.GetRecordCount() - 1);
}

NoteSearchResult FindNoteText(CPictureDb& db, const std::string& text, int direction,
                              double camera_x) {
  // The query and the note texts both go through SearchUpperCopy, so they are compared in the same
  // form.
  const std::string upper = SearchUpperCopy(text);
  // A note whose payload cannot be read or parsed is passed over and the walk goes on. Other
  // records are dropped before their data is read.
  const NoteTextFn note_text = [&db](int i) -> std::optional<std::string> {
    if (!db.IsValidIndex(i) || !db.Records()[static_cast<std::size_t>(i)].IsNote()) {
      return std::nullopt;
    }
    const int length = db.GetDataLength(i);
    if (length <= 0) return std::nullopt;
    std::vector<std::uint8_t> payload(static_cast<std::size_t>(length));
    if (!db.GetDataWO(i, payload.data(), payload.size())) return std::nullopt;
    std::optional<NoteContent> content = ParseNotePayload(payload);
    if (!content) return std::nullopt;
    return std::move(content->m_Text);
  };
  return FindNoteFrom(db.GetRecordCount(), NoteSearchStart(db, camera_x, direction), direction,
                      upper, note_text);
}

}  // namespace catalog
