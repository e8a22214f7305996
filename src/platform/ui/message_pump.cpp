// While the depth counter is above 0 an event filter drops wxEVT_TIMER and
// wxEVT_MENU (wxEVT_TOOL is the same type). Timers must therefore deliver their
// ticks as events (a wxTimer with an owner), not through an overridden Notify.
#include "platform/ui/message_pump.h"

#include <memory>
#include <optional>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include "platform/pump.h"

namespace platform::ui {

namespace {

int g_depth = 0;

class DropCommandsFilter : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    if (g_depth > 0) {
      const wxEventType type = event.GetEventType();
      if (type == wxEVT_TIMER || type == wxEVT_MENU) return Event_Ignore;
    }
    return Event_Skip;
  }
};

DropCommandsFilter g_filter;

}  // namespace

int PumpMessages() {
  if (wxTheApp == nullptr || !wxIsMainThread()) return 0;
  if (g_depth++ == 0) wxEvtHandler::AddFilter(&g_filter);

  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  std::unique_ptr<wxEventLoopBase> temporary;
  std::optional<wxEventLoopActivator> activator;
  if (loop == nullptr) {
    // Before the main loop runs (start-up work, tests) a loop is made for the pump.
    temporary.reset(wxTheApp->GetTraits()->CreateEventLoop());
    loop = temporary.get();
    if (loop != nullptr) activator.emplace(loop);
  }
  if (loop != nullptr) loop->YieldFor(wxEVT_CATEGORY_ALL);
  activator.reset();
  temporary.reset();

  if (--g_depth == 0) wxEvtHandler::RemoveFilter(&g_filter);
  return 0;
}

bool IsPumping() { return g_depth > 0; }

void InstallMessagePump() { platform::SetMessagePump(&PumpMessages); }

}  // namespace platform::ui
