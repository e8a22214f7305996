// The keyword pane's commands as core functions: delete the checked chips,
// arrange them (in their order or by name) and colour the checked chips. Each
// asks through the dialogs layer, does its work and says whether the pane
// changed. No state of the view greys them; they set no check mark.
#pragma once

#include "catalog/keyword_palette.h"
#include "view/view_camera.h"

namespace view {

// Asks, then removes the checked chips; the palette is saved whatever the
// answer. The pictures keep their keywords.
bool DeleteCheckedKeywords(catalog::CKeywordPalette& palette);
// Asks, then puts every chip in a row of its own (sorted by name first when
// `by_name`) and scrolls the pane back to its start.
bool ArrangeKeywords(catalog::CKeywordPalette& palette, CViewCamera& camera, bool by_name);
// A colour dialog from `default_colour` (0x00BBGGRR); on OK it becomes the
// default and the colour of every checked chip.
bool ColourCheckedKeywords(catalog::CKeywordPalette& palette, int& default_colour);

bool KeywordCommandEnabled(int command_id);

}  // namespace view
