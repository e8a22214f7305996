// The stems, axis points, sticky notes and depth labels of free placement on
// GL, from their draw list (scene_marks.h); the notes are picked with the
// thumbnails (NotePickShape). Needs a current context; the caller has loaded
// the main area's projection.
#pragma once

#include "imaging/bitmap_font.h"
#include "layouts/scene_marks.h"

namespace layouts {

// Stems and points, smoothed and blended; leaves the enable bits as they were.
void DrawStemsAndPoints(const SceneMarks& marks);
// The notes (square, frame, text) with the depth test on.
void DrawNotes(const SceneMarks& marks, CBitmapFont& font);
// The depth labels in black with a white copy over them, depth test off.
void DrawDepthLabels(const SceneMarks& marks);

}  // namespace layouts
