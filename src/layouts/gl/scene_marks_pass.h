// The stems, axis points, sticky notes and depth labels of free placement on
// GL, from their draw list (scene_marks.h), and the notes' squares under
// their record indices for a GL selection pass. Needs a current context; the
// caller has loaded the main area's projection.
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
// Each note's square (without its text) under its record index.
void DrawNotePickQuads(const SceneMarks& marks);

}  // namespace layouts
