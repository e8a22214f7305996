// The title bar's logic (see title_edit.h).
#include "view/title_edit.h"

#include <vector>

#include "platform/dialogs.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "view/view_state.h"

namespace view {

// Turns a stored title into edit text and back: an empty title is shown as the placeholder, and
// WithoutPlaceholder maps exactly that text to empty again. SetTitleOfSelection only trims what it
// gets, so its caller must pass the text through WithoutPlaceholder first.
std::optional<TitleEditContent> TitleEditFor(const catalog::CPictureDb& db, int record) {
  if (record == -1) return TitleEditContent{};
  catalog::DbRecord r;
  if (!db.GetRecord(record, r)) return std::nullopt;
  TitleEditContent content;
  content.text = r.m_Title.empty() ? res::Msg(res::msg::kTitlePlaceholder) : r.m_Title;
  content.enabled = true;
  return content;
}

std::string WithoutPlaceholder(const std::string& edit_text) {
  return edit_text == res::Msg(res::msg::kTitlePlaceholder) ? std::string() : edit_text;
}

bool SetTitleOfSelection(ViewState& state, catalog::CPictureDb& db, const std::string& text,
                         int* single) {
  if (single != nullptr) *single = -1;
  const std::string title(platform::TrimBlanks(text));
  // Working on a copy lets the single-picture view swap in its one record without touching the
  // selection.
  std::vector<int> targets = state.m_Selection;
  if (state.settings.PictureDrawMode == settings::kModeSinglePicture)
    targets.assign(1, state.m_CurrentRecord);
  if (targets.empty()) {
    platform::ShowMessage(res::Msg(res::msg::kNoSelectionForTitle));
    return false;
  }
  for (int index : targets) {
    catalog::DbRecord r;
    // A record that does not read is skipped; the rest are still titled and the result stays true.
    if (!db.GetRecord(index, r)) continue;
    r.m_Title = title;
    db.SetRecord(index, r);
  }
  if (single != nullptr && targets.size() == 1 && db.IsValidIndex(targets.front()))
    *single = targets.front();
  return true;
}

}  // namespace view
