// Sends files and folders to the desktop trash (the freedesktop trash through
// GIO). A file that cannot go to the trash stays where it is: nothing is ever
// deleted for good here, and the failure is returned to the caller.
#pragma once

#include <string>

namespace platform {

struct TrashResult {
  bool ok = false;
  int code = 0;         // the GIO error code when !ok (GIOErrorEnum)
  std::string message;  // GIO's text when !ok, UTF-8
};

TrashResult MoveToTrash(const std::string& path);

}  // namespace platform
