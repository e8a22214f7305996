// The message about settings that were not saved (see settings_report.h).
#include "shell/settings_report.h"

#include <cstring>

#include "platform/dialogs.h"
#include "platform/profile.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace shell {

void ReportSettingsNotSaved(const platform::ProfileStore& store) {
  if (store.SaveError() == 0) return;
  platform::ShowMessage(res::FormatStr(res::str::kSettingsNotSaved, store.Path().c_str(),
                                       std::strerror(store.SaveError())),
                        platform::MsgIcon::kWarning);
}

}  // namespace shell
