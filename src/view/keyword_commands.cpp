// The keyword pane's commands (see keyword_commands.h).
#include "view/keyword_commands.h"

#include <cstdint>

#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace view {
namespace {

// Anything but an explicit Yes counts as a refusal, so a dialog that ends in any other answer
// changes nothing.
bool AskYes(int message, platform::MsgIcon icon) {
  return platform::ShowMessage(res::Msg(message), icon, platform::MsgButtons::kYesNo) ==
         platform::MsgAnswer::kYes;
}

}  // namespace

bool DeleteCheckedKeywords(catalog::CKeywordPalette& palette) {
  bool changed = false;
  // When the user declines, `changed` stays false. After a Yes it carries what DeleteSelected
  // answers, so the caller learns whether chips really went.
  if (AskYes(res::msg::kDeleteCheckedKeywords, platform::MsgIcon::kNone))
    changed = palette.DeleteSelected();
  palette.Save();  // a failed save is skipped silently
  return changed;
}

bool ArrangeKeywords(catalog::CKeywordPalette& palette, CViewCamera& camera, bool by_name) {
  if (!AskYes(res::msg::kArrangeAllKeywords, platform::MsgIcon::kQuestion)) return false;
  if (by_name)
    palette.SortAndArrange();
  else
    palette.Arrange();
  camera.m_KeywordScrollX = 0.0;
  camera.m_KeywordScrollY = 0.0;
  return true;
}

bool ColourCheckedKeywords(catalog::CKeywordPalette& palette, int& default_colour) {
  platform::ColourDialogRequest req;
  // The mask keeps the 24 colour bits, so a stored -1 opens the dialog at 0xFFFFFF.
  req.initial = static_cast<std::uint32_t>(default_colour) & 0xFFFFFFu;
  const std::optional<std::uint32_t> chosen = platform::RunColourDialog(req);
  if (!chosen) return false;
  // Stored before the chips are visited, so the choice lasts even when no chip is checked; the
  // function then still answers true.
  default_colour = static_cast<int>(*chosen & 0xFFFFFFu);
  for (int i = 0; i < palette.Count(); ++i) {
    catalog::KeywordPaletteItem item;
    if (!palette.GetItem(i, item) || !item.m_Selected) continue;
    // Red sits in the lowest byte and each channel is scaled to 0..1: 0x00FF8000 gives red 0,
    // green 128/255 (about 0.502) and blue 1. `item` is a local copy, so the colour reaches the
    // palette only through SetItem.
    item.m_R = static_cast<double>(*chosen & 0xFF) / 255.0;
    item.m_G = static_cast<double>((*chosen >> 8) & 0xFF) / 255.0;
    item.m_B = static_cast<double>((*chosen >> 16) & 0xFF) / 255.0;
    palette.SetItem(i, item);
  }
  return true;
}

bool KeywordCommandEnabled(int command_id) {
  switch (command_id) {
    case res::cmd::kDeleteKeyword:
    case res::cmd::kArrangeKeywords:
    case res::cmd::kArrangeKeywordsByName:
    case res::cmd::kKeywordColour:
      return true;
    default:
      return false;
  }
}

}  // namespace view
