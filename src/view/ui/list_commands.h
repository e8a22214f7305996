// The view's handlers of the separator-kind, navigation and Delete commands: each
// gathers the view's state, runs the core (view/list_orders.h,
// view/navigation.h, view/delete_selection.h) and asks for a repaint.
#pragma once

namespace shell {
struct CommandUi;
}

class CPictureView;

namespace view::ui {

// The separator-kind commands: the kind of the command id.
void ChooseDivideKind(CPictureView& view, int command_id);
// The kind by its code (the search bar's and the title bar's choice).
void SetDivideKind(CPictureView& view, int code);
shell::CommandUi DivideCommandUi(const CPictureView& view, int command_id);

void StepDayBy(CPictureView& view, int seconds, int pictures);
void NavigateBy(CPictureView& view, int seconds, int pictures);
void GoToFirst(CPictureView& view);
void GoToLast(CPictureView& view);
void PageDown(CPictureView& view);
void PageUp(CPictureView& view);
void Enter(CPictureView& view);
// The Delete key: the selected records leave the catalogue, the files stay.
void RemoveSelected(CPictureView& view);

template <int Id>
void RunDivideCommand(CPictureView& view) {
  ChooseDivideKind(view, Id);
}
template <int Seconds, int Pictures>
void RunStepDay(CPictureView& view) {
  StepDayBy(view, Seconds, Pictures);
}
template <int Seconds, int Pictures>
void RunNavigate(CPictureView& view) {
  NavigateBy(view, Seconds, Pictures);
}

}  // namespace view::ui
