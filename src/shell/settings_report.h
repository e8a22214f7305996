// The one word the user gets about settings that could not be saved: the
// file and the reason, once, when the program closes.
#pragma once

namespace platform {
class ProfileStore;
}

namespace shell {

// Shows the message for the store's last failed save; nothing when it saved.
void ReportSettingsNotSaved(const platform::ProfileStore& store);

}  // namespace shell
