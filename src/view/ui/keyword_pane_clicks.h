// A button going down on the keyword pane, and the pane's drags: the chip
// checks (a single chip, Ctrl toggling), the "+" and "-" boxes adding the
// chip's keyword to the selected pictures or taking it away, the checked
// chips dragged, and the band that checks (or toggles) the chips under it;
// after a change of the checks the records in view that carry a checked
// keyword become the selection. UI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/keyword_palette.h"
#include "catalog/picture_db.h"
#include "view/view_state.h"

namespace view::ui {

struct KeywordPaneContext {
  view::ViewState& state;
  catalog::CPictureDb& db;
  catalog::CKeywordPalette& palette;
  // The status line while keywords are added or removed.
  std::function<void(const std::string&)> status;
};

struct KeywordClick {
  bool chip_menu = false;  // the chip's pop-up menu opens
  int chip = -1;           // the chip clicked, -1 for none
  // The one selected record whose caption changed, -1 for none.
  int caption_record = -1;
};

// `element` as the pane's pick gives it: -1 the background, 3 x chip + part.
KeywordClick KeywordPaneButtonDown(KeywordPaneContext& c, int element, bool left_button, bool ctrl);

// The checked chips move by dy pane pixels to the pane's left edge.
void MoveCheckedChips(catalog::CKeywordPalette& palette, int dy);

// `hits` as the pane's pick of the band gives them: the chips among them
// (the bars' names) are checked, or toggled; then the selection follows.
void CheckChipsInBand(KeywordPaneContext& c, const std::vector<int>& hits, bool toggle);

// The checks follow the keywords of the selected records.
void MarkKeywordsOfSelection(KeywordPaneContext& c);

}  // namespace view::ui
