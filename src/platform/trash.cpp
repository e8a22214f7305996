// g_file_trash puts the file in $XDG_DATA_HOME/Trash when it lies on that file
// system, else in the mount's own .Trash-$UID, and fails (without deleting) where
// neither can be used. The user data folder is read by GLib once, at first use.
#include "platform/trash.h"

#include <gio/gio.h>

namespace platform {

TrashResult MoveToTrash(const std::string& path) {
  TrashResult r;
  if (path.empty()) {
    r.code = G_IO_ERROR_INVALID_ARGUMENT;
    r.message = "no path";
    return r;
  }
  GFile* file = g_file_new_for_path(path.c_str());
  GError* err = nullptr;
  r.ok = g_file_trash(file, nullptr, &err) != FALSE;
  if (!r.ok) {
    r.code = err ? err->code : G_IO_ERROR_FAILED;
    r.message = err && err->message ? err->message : "the trash failed";
  }
  if (err) g_error_free(err);
  g_object_unref(file);
  return r;
}

}  // namespace platform
