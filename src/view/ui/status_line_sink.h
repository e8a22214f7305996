// A progress sink over the view's status line: its texts go to pane 0, its
// busy state is the wait cursor.
#pragma once

#include <string>

#include <wx/utils.h>

#include "platform/dialogs.h"
#include "view/ui/picture_view.h"

namespace view::ui {

class StatusLineSink : public platform::ProgressSink {
 public:
  explicit StatusLineSink(CPictureView& view) : view_(view) {}
  void Status(const std::string& text) override { view_.SetStatusText(text); }
  void Busy(bool on) override {
    if (on)
      wxBeginBusyCursor();
    else
      wxEndBusyCursor();
  }

 private:
  CPictureView& view_;
};

}  // namespace view::ui
