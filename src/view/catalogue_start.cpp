// The catalogue's start (see catalogue_start.h).
#include "view/catalogue_start.h"

#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace view {
namespace {

// The flag is read after the failed step, so a read-only folder that the step itself has just
// reported is already known here.
void SayUnlessReported(const catalog::CPictureDb& db, int message) {
  if (db.FolderReadOnlyReported()) return;
  platform::ShowMessage(res::Msg(message), platform::MsgIcon::kError);
}

}  // namespace

bool StartCatalogue(catalog::CPictureDb& db, const std::string& folder) {
  bool ok = true;
  db.SetFolder(folder);
  if (!db.CreateFiles()) {
    SayUnlessReported(db, res::msg::kCannotCreateCatalogue);
    ok = false;
  }
  // A successful connection does not reset ok, so an earlier failure to make the files still makes
  // the result false.
  if (!db.Connect()) {
    SayUnlessReported(db, res::msg::kCannotConnectCatalogue);
    ok = false;
  }
  return ok;
}

}  // namespace view
