// Zoom, Escape and the opening Enter asks for (see mouse_commands.h).
#include "view/ui/mouse_commands.h"

#include "res/ids.h"
#include "settings/view_mode.h"
#include "view/ui/picture_view.h"
#include "view/ui/view_mouse.h"
#include "view/zoom_rules.h"

namespace view::ui {
namespace {

namespace cmd = res::cmd;

// The step is a template argument so that each direction is a plain function that fits a row of
// the command table. Before the mouse exists the command does nothing.
template <int Delta>
void ZoomBy(CPictureView& view) {
  if (view.Mouse() != nullptr) view.Mouse()->Scene().Zoom(Delta);
}

void Escape(CPictureView& view) {
  if (view.Mouse() == nullptr) return;
  ViewSceneOps& scene = view.Mouse()->Scene();
  // The slideshow is tested first, so one Escape runs only one of the two operations, even when a
  // slideshow runs in the single-picture view.
  if (view.State().m_SlideshowRunning) {
    scene.EndSlideshow();
  } else if (view.Settings().PictureDrawMode == settings::kModeSinglePicture) {
    scene.LeaveSinglePicture();
  }
}

}  // namespace

std::vector<ViewCommand> MouseCommandRows() {
  using R = StateRule;
  return {
      {cmd::kZoomIn, ZoomBy<view::kWheelNotch>, R::kView},
      {cmd::kZoomOut, ZoomBy<-view::kWheelNotch>, R::kView},
      {cmd::kEscape, Escape, R::kNone},
  };
}

void OpenEnteredRecord(CPictureView& view, const view::EnterResult& result) {
  if (view.Mouse() == nullptr || result.record < 0) return;
  view::OpenHow how;
  // Opening by association does not depend on the record's kind, so it is settled before the kinds
  // are looked at.
  if (result.action == view::EnterAction::kOpenWithAssociation) {
    how = view::OpenHow::kAssociation;
  } else if (result.action != view::EnterAction::kOpen) {
    return;
  } else if (result.kind == catalog::kKindPicture) {
    how = view::OpenHow::kPicture;
  } else if (result.kind == catalog::kKindNote) {
    how = view::OpenHow::kNote;
  } else if (result.kind == catalog::kKindOtherFile) {
    how = view::OpenHow::kShell;
  } else {
    // A record of some other kind opens nothing.
    return;
  }
  view.Mouse()->Scene().OpenRecord(result.record, how);
}

}  // namespace view::ui
