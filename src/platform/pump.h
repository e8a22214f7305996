// The message pump as the core sees it: long work calls PumpMessages between
// items, and the UI installs the function that really dispatches events. Without
// a UI it does nothing. Always answers 0.
#pragma once

namespace platform {

// Installs the pump (null removes it).
void SetMessagePump(int (*pump)());
int PumpMessages();

}  // namespace platform

// The program's own name for the pump, for code outside the namespace.
using platform::PumpMessages;
