// The search for a text inside the sticky notes: from a start record, every
// record once in one direction, wrapping at the ends. The walk is pure (the
// note texts come through a function); FindNoteText runs it over the
// catalogue, starting beside the camera's place on the time axis.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace catalog {

class CPictureDb;

struct NoteSearchResult {
  int found = -1;           // the note found, -1 when none
  bool loop_error = false;  // the walk passed the ends three times
};

// The text of record i when it is a note, nullopt otherwise.
using NoteTextFn = std::function<std::optional<std::string>(int)>;

// Walks from `start` by `direction` (+1 or -1, anything else is +1) over
// `count` records and returns the first note whose upper-cased text holds
// `upper_text`. An empty catalogue, or a start outside it, finds nothing.
NoteSearchResult FindNoteFrom(int count, int start, int direction, const std::string& upper_text,
                              const NoteTextFn& note_text);

// The start of a search from the camera centre x (days): backward the last
// record before it, the last record when there is none (the walk wraps);
// forward the first after it, 0 when there is none. The catalogue must be in
// time order.
int NoteSearchStart(const CPictureDb& db, double camera_x, int direction);

// The search over the catalogue: the text upper-cased, the notes' payloads
// read from the data file. The caller moves the camera to the note found.
NoteSearchResult FindNoteText(CPictureDb& db, const std::string& text, int direction,
                              double camera_x);

}  // namespace catalog
