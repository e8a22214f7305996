// The stems, points, notes and depth labels of free placement (see
// scene_marks.h).
#include "layouts/scene_marks.h"

#include <cstdio>

#include "layouts/placement_records.h"

namespace layouts {
namespace {

// Builds the draw list of stems, axis points, notes and depth labels in one pass over the visible
// records. The colours tell the state: red for selected, magenta for selected and locked, grey or
// a note's default frame otherwise. A note is also turned into a thumbnail shape for picking, so
// its square must match the one drawn.
constexpr Rgba kStemGrey{0.8, 0.8, 0.8, 1};
constexpr Rgba kPointGrey{0.5, 0.5, 0.5, 1};
constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kMagenta{1, 0, 1, 1};

void AddStemAndPoint(const catalog::DbRecord& r, bool selected, SceneMarks& out) {
  const double moment = Moment(r);
  if (selected) {
    // A selected note shows its state through its frame in LayoutNote instead.
    if (r.IsNote()) return;
    const Rgba colour = r.IsLocked() ? kMagenta : kRed;
    out.stems.push_back({moment, 0, PlacedX(r), r.m_OffsetY, colour});
    out.points.push_back({moment, colour});
    return;
  }
  // An unselected record still on its moment gets only the point, whereas a selected one gets a
  // stem even then.
  if (r.m_OffsetX != 0.0f) out.stems.push_back({moment, 0, PlacedX(r), r.m_OffsetY, kStemGrey});
  out.points.push_back({moment, kPointGrey});
}

NoteShape LayoutNote(int index, const catalog::DbRecord& r, bool selected, std::string text,
                     const SceneMarksView& view) {
  NoteShape note;
  note.index = index;
  note.x = PlacedX(r);
  note.y = r.m_OffsetY;
  note.z = r.m_Z;
  // The stored size is in pixels: at 0.01 units a pixel, 200 pixels at scale 1.5 become 3 units.
  note.width = view.pixel * r.m_Width * r.m_Scale;
  note.height = view.pixel * r.m_Height * r.m_Scale;
  if (selected) {
    note.frame = r.IsLocked() ? kMagenta : kRed;
    note.frame_width = 2;
  }
  note.text = std::move(text);
  note.text_y = r.m_OffsetY + view.pixel * r.m_Height;
  // A zero pixel size would divide by zero below, so the text then stays unclipped.
  if (view.keyword_pane && view.pixel > 0) {
    const double room = (view.right - note.x) / view.pixel;
    // With the right edge at 5, the note at 2 and a pixel of 0.01, 300 pixels remain. A note
    // starting beyond the edge gets 0, as -1 would mean no clipping.
    note.clip_pixels = room > 0 ? static_cast<int>(room) : 0;
  }
  return note;
}

std::string DepthText(double z) {
  char text[32];
  // Maps depth to a percentage: -100 gives 0, 0 gives 50 and 20 gives 60.
  std::snprintf(text, sizeof text, "%3.0f", (z + 100.0) * 100.0 / 200.0);
  return text;
}

}  // namespace

ThumbnailShape NotePickShape(const NoteShape& note) {
  ThumbnailShape s;
  s.index = note.index;
  // A note is placed by its bottom-left corner but a thumbnail square by its centre, hence the
  // half width and height.
  s.x = note.x + note.width / 2;
  s.y = note.y + note.height / 2;
  s.z = note.z;
  s.scale_x = note.width;
  s.scale_y = note.height;
  return s;
}

SceneMarks LayoutSceneMarks(const std::vector<int>& visible, const ThumbnailReader& read,
                            const SelectionQuery& selected, const NoteTextReader& note_text,
                            const SceneMarksView& view) {
  SceneMarks out;
  catalog::DbRecord r;
  for (const int index : visible) {
    if (!read(index, r)) continue;
    const bool is_selected = selected(index);
    // Only stems and points depend on the keyword pane; notes and depth labels are laid out with
    // or without it.
    if (!view.keyword_pane) AddStemAndPoint(r, is_selected, out);
    if (r.IsNote()) out.notes.push_back(LayoutNote(index, r, is_selected, note_text(index, r), view));
    if (view.depth_labels) out.depth_labels.push_back({PlacedX(r), r.m_OffsetY, DepthText(r.m_Z)});
  }
  return out;
}

}  // namespace layouts
