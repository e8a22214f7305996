// The separator-kind and navigation commands of the view (see list_commands.h).
#include "view/ui/list_commands.h"

#include <ctime>

#include <wx/utils.h>

#include "layouts/divide_kinds.h"
#include "platform/dialogs.h"
#include "res/message_texts.h"
#include "shell/command_router.h"
#include "view/delete_selection.h"
#include "view/list_orders.h"
#include "view/navigation.h"
#include "view/ui/mouse_commands.h"
#include "view/ui/picture_view.h"
#include "view/ui/status_line_sink.h"

namespace view::ui {
namespace {

// The window's side of a navigation step: the message box, the repaint.
void Finish(CPictureView& view, const NavigationResult& result) {
  // The slideshow has no window of its own yet: ending it is clearing its flag.
  if (result.end_slideshow) view.State().m_SlideshowRunning = 0;
  // The message comes before the picture step and the repaint, so the view behind it still shows
  // the state before the step.
  if (result.error_message != 0) platform::ShowMessage(res::Msg(result.error_message));
  if (result.show_picture >= 0 && view.SinglePicture() != nullptr)
    view.SinglePicture()->ShowStep(result.show_picture, result.prefetch);
  if (result.changed) view.Refresh(false);
}

// Sink, orders and context live on this stack frame, and the context refers to the others. The
// step therefore has to finish its work before it returns, and its result must not point back into
// them. Finish runs while they still exist.
template <typename Step>
void RunStep(CPictureView& view, Step step) {
  StatusLineSink sink(view);
  ListOrders orders(view.State(), view.ListState(), &sink);
  NavigationContext context{view.State(), view.ListState(), view.Db(), orders};
  Finish(view, step(context));
}

}  // namespace

void ChooseDivideKind(CPictureView& view, int command_id) {
  // An id that stands for no separator kind gives no value and is ignored.
  if (const std::optional<int> code = layouts::DivideKindOfCommand(command_id))
    SetDivideKind(view, *code);
}

void SetDivideKind(CPictureView& view, int code) {
  wxBusyCursor wait;
  StatusLineSink sink(view);
  ListOrders orders(view.State(), view.ListState(), &sink);
  const bool repaint = SetViewDivideMode(view.State(), view.ListState(), view.Db(), orders, code);
  // The bars are brought up to date even when no repaint is needed, because they read the kind
  // from the settings and a control may show a choice that was not taken.
  view.ShowDivideKind();
  if (repaint) view.Refresh(false);
}

shell::CommandUi DivideCommandUi(const CPictureView& view, int command_id) {
  const ViewSettings& s = view.State().settings;
  return layouts::DivideCommandState(command_id, s.PictureDrawMode, s.ViewDivideMode);
}

void StepDayBy(CPictureView& view, int seconds, int pictures) {
  // Capturing by reference is enough, since RunStep calls the lambda before it returns.
  RunStep(view, [&](NavigationContext& c) { return StepDay(c, seconds, pictures); });
}

void NavigateBy(CPictureView& view, int seconds, int pictures) {
  RunStep(view, [&](NavigationContext& c) { return Navigate(c, seconds, pictures); });
}

void GoToFirst(CPictureView& view) {
  wxBusyCursor wait;
  RunStep(view, [](NavigationContext& c) { return GoToFirstOrLast(c, true); });
}

void GoToLast(CPictureView& view) {
  wxBusyCursor wait;
  RunStep(view, [](NavigationContext& c) { return GoToFirstOrLast(c, false); });
}

void PageDown(CPictureView& view) {
  wxBusyCursor wait;
  RunStep(view, [](NavigationContext& c) { return StepPage(c, false); });
}

void PageUp(CPictureView& view) {
  wxBusyCursor wait;
  RunStep(view, [](NavigationContext& c) { return StepPage(c, true); });
}

void RemoveSelected(CPictureView& view) {
  // The result is declared outside the block so that the busy cursor is gone before the mode
  // switch and the repaint.
  DeleteResult result;
  {
    wxBusyCursor wait;
    result = RemoveSelectedRecords(view.State(), view.Db());
  }
  // The mode is left only after the records are removed, so the view returned to is set up from
  // the reduced catalogue.
  if (result.leave_single_picture) view.SetViewMode(view.State().m_ReturnMode);
  if (result.changed) view.Refresh(false);
}

// The same set-up as in RunStep, written out because OnEnter gives an EnterResult, which Finish
// does not take. Shift is read from the keyboard at this moment and not from the key event.
void Enter(CPictureView& view) {
  StatusLineSink sink(view);
  ListOrders orders(view.State(), view.ListState(), &sink);
  NavigationContext context{view.State(), view.ListState(), view.Db(), orders};
  const EnterResult result = OnEnter(context, wxGetKeyState(WXK_SHIFT), std::time(nullptr));
  if (result.action == EnterAction::kReturnToList && view.SinglePicture() != nullptr)
    view.SinglePicture()->Leave();
  // Called for each outcome; it ignores actions that open nothing, so a return to the list passes
  // through it without effect.
  OpenEnteredRecord(view, result);
  if (result.changed) view.Refresh(false);
}

}  // namespace view::ui
