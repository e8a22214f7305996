// The time axis of free placement on GL: the ruler's grids and labels
// (time_ruler.h) behind the scene, and the calendar panel (calendar_layout.h)
// over it with its cells, count bars, labels and clock. Needs a current
// context; the caller has loaded the main area's projection (for the
// calendar, the one of the camera the layout was made with). Each leaves the
// enable bits, the colour and the line state as they were.
#pragma once

#include "imaging/bitmap_font.h"
#include "layouts/calendar_layout.h"
#include "layouts/time_ruler.h"

namespace layouts {

void DrawTimeRuler(const RulerLayout& ruler, CBitmapFont& font);
void DrawCalendar(const CalendarLayout& calendar, CBitmapFont& font);

}  // namespace layouts
