// The keyword pane's clicks and drags (see keyword_pane_clicks.h).
#include "view/ui/keyword_pane_clicks.h"

#include <unordered_set>

#include <wx/utils.h>

#include "catalog/keyword_search.h"
#include "layouts/keyword_pane_layout.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "tools/keyword_tools.h"

namespace view::ui {
namespace {

bool SinglePicture(const view::ViewState& state) {
  return state.settings.PictureDrawMode == settings::kModeSinglePicture;
}

// The records in view carrying a checked keyword become the selection, each
// once (a record with two checked keywords is found twice), in the order found.
void SelectByCheckedKeywords(KeywordPaneContext& c) {
  // In the single-picture view the checks may change, but the selection is left as it is.
  if (SinglePicture(c.state)) return;
  const std::vector<int> found =
      catalog::SelectByCheckedKeywords(c.palette, c.state.m_VisibleItems, c.db.Records());
  // The set only answers whether an index was met before; the vector keeps the order, so found
  // records 4, 9, 4 become the selection 4, 9.
  std::unordered_set<int> seen;
  std::vector<int>& selection = c.state.m_Selection;
  selection.clear();
  for (const int index : found)
    if (seen.insert(index).second) selection.push_back(index);
}

// The chip alone checked, unless it is checked already.
void CheckOnly(catalog::CKeywordPalette& palette, int chip) {
  // A chip that is already checked keeps the other checks too, so pressing one chip of a checked
  // group does not break up the group before MoveCheckedChips drags it.
  if (palette.IsSelected(chip)) return;
  palette.SetAllSelected(0);
  palette.SetSelected(chip, 1);
}

// The chip's keyword added to or taken from every selected picture (in the
// single-picture view, the picture shown); the selection itself stays.
int EditKeyword(KeywordPaneContext& c, int chip, bool add) {
  catalog::KeywordPaletteItem item;
  // A chip the palette does not have changes nothing and reports no caption.
  if (!c.palette.GetItem(chip, item)) return -1;
  wxBusyCursor wait;
  const std::vector<int> kept = c.state.m_Selection;
  // The selection is swapped for the shown picture because both the loop and
  // MarkKeywordsOfSelection read m_Selection; the copy in kept brings it back at the end.
  if (SinglePicture(c.state)) c.state.m_Selection.assign(1, c.state.m_CurrentRecord);
  const std::vector<int>& selection = c.state.m_Selection;
  const int message = add ? res::msg::kAddingKeyword : res::msg::kRemovingKeyword;
  for (std::size_t h = 0; h < selection.size(); ++h) {
    const int index = selection[h];
    if (add) {
      c.db.AddKeyword(index, item.m_Name);
    } else {
      c.db.RemoveKeyword(index, item.m_Name);
    }
    if (c.status) c.status(res::FormatMsg(message, static_cast<int>(h), item.m_Name.c_str()));
  }
  // Taken while the swapped selection is still in place: one edited record gives its index, none
  // or several give -1.
  const int caption = selection.size() == 1 ? selection.front() : -1;
  // This has to come before the selection is put back, or in the single-picture view the checks
  // would follow the kept selection and not the picture just edited.
  MarkKeywordsOfSelection(c);
  c.state.m_Selection = kept;
  return caption;
}

}  // namespace

KeywordClick KeywordPaneButtonDown(KeywordPaneContext& c, int element, bool left_button,
                                   bool ctrl) {
  KeywordClick out;
  if (element < -1) return out;
  // Element 7, for example, is chip 2 and part 1, and the background's -1 leaves both at -1.
  const int chip = element >= 0 ? element / 3 : -1;
  const int part = element >= 0 ? element % 3 : -1;
  if (!left_button) {
    if (chip < 0) return out;
    if (part == layouts::kPickBar) CheckOnly(c.palette, chip);
    out.chip = chip;
    out.chip_menu = true;
    return out;
  }
  if (element == -1) {
    // A plain click on the background clears the checks and so rebuilds the selection from none;
    // with Ctrl the checks stay and the selection is rebuilt from them.
    if (!ctrl) c.palette.SetAllSelected(0);
    SelectByCheckedKeywords(c);
    return out;
  }
  out.chip = chip;
  if (part == layouts::kPickBar) {
    if (ctrl) {
      c.palette.SetSelected(chip, c.palette.IsSelected(chip) ? 0 : 1);
    } else {
      CheckOnly(c.palette, chip);
    }
    SelectByCheckedKeywords(c);
    return out;
  }
  // The bar was dealt with above, so a part other than the plus box counts as removal.
  out.caption_record = EditKeyword(c, chip, part == layouts::kPickPlus);
  return out;
}

void MoveCheckedChips(catalog::CKeywordPalette& palette, int dy) {
  for (int i = 0; i < palette.Count(); ++i) {
    catalog::KeywordPaletteItem item;
    if (!palette.IsSelected(i) || !palette.GetItem(i, item)) continue;
    item.m_X = 0.0;
    item.m_Y += dy;
    palette.SetItem(i, item);
  }
}

void CheckChipsInBand(KeywordPaneContext& c, const std::vector<int>& hits, bool toggle) {
  for (const int name : hits) {
    // The background and the plus and minus boxes are passed over, so a chip counts only when the
    // band meets its bar.
    if (name < 0 || name % 3 != layouts::kPickBar) continue;
    const int chip = name / 3;
    // Without toggle the value is 1 whatever the chip's state; with toggle a checked chip gets 0
    // and an unchecked one 1.
    c.palette.SetSelected(chip, toggle && c.palette.IsSelected(chip) ? 0 : 1);
  }
  SelectByCheckedKeywords(c);
}

void MarkKeywordsOfSelection(KeywordPaneContext& c) {
  tools::MarkKeywordsOfRecords(c.palette, c.db, c.state.m_Selection);
}

}  // namespace view::ui
