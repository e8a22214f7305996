// Status-bar texts of the view (see status_text.h).
#include "view/status_text.h"

#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"

namespace view {

std::string IdleStatusText(double last_op_seconds) {
  std::string text;
  if (last_op_seconds > 0) text = res::FormatMsg(res::msg::kLastOpSeconds, last_op_seconds);
  return text + res::Res().String(res::str::kIdle);
}

std::string ModePaneText(int mode, int shown_count, int record_count) {
  const settings::ViewModeInfo* info = settings::FindViewMode(mode);
  if (info == nullptr) return std::string();
  std::string text = res::Msg(info->name_id);
  const bool shows_a_result = mode == settings::kModeSearch || mode == settings::kModePlaylist;
  if (shows_a_result && shown_count != 0 && shown_count != record_count)
    text += platform::Format("(%d)", shown_count);
  return text;
}

std::string CountPaneText(int selected, int records) {
  return platform::Format("%d/%d", selected, records);
}

}  // namespace view
