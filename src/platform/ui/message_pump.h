// The wx message pump for long work on the UI thread: it dispatches every
// pending event except timer ticks and menu or tool commands (menu items,
// accelerators and posted commands), which are dropped while it runs, so no
// command or timer work starts in the middle; buttons (Abort) still work.
// Callers keep their own re-entry guard (the busy flag).
#pragma once

namespace platform::ui {

// Dispatches pending events once; returns 0.
int PumpMessages();
// True while a pump runs (at any depth).
bool IsPumping();
// Points the core's platform::PumpMessages at this pump.
void InstallMessagePump();

}  // namespace platform::ui
