/*
 * Pumps before reading the stop flag, so an Abort click handled there counts at once.
 */
#include "platform/ui/progress.h"

#include <wx/utils.h>

#include "platform/ui/message_pump.h"

namespace platform::ui {

PumpingProgressSink::~PumpingProgressSink() { Busy(false); }

bool PumpingProgressSink::ShouldStop() {
  PumpMessages();
  return stop_ != nullptr && *stop_;
}

void PumpingProgressSink::Busy(bool on) {
  // wx counts nested busy cursors, so calls must pair.
  if (on == busy_) return;
  busy_ = on;
  if (on) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

}  // namespace platform::ui
