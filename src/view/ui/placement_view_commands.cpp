// The placement commands' rows and handlers (see placement_view_commands.h).
#include "view/ui/placement_view_commands.h"

#include "layouts/placement_drag.h"
#include "layouts/placement_edits.h"
#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "shell/command_router.h"
#include "view/cursor_rule.h"
#include "view/placement_commands.h"
#include "view/ui/picture_view.h"
#include "view/ui/view_cursors.h"

namespace view::ui {
namespace {

namespace cmd = res::cmd;

using Edit = bool (*)(const layouts::PlacementTarget&);

// The guard's message, shown; true when the edit may go on.
bool PassesGuard(CPictureView& view) {
  // Reads the state only. The rule itself sits in PlacementGuardMessage, which gets two facts:
  // whether the single-picture view is on and whether nothing is selected.
  const view::ViewState& s = view.State();
  const int message = layouts::PlacementGuardMessage(
      s.settings.PictureDrawMode == settings::kModeSinglePicture, s.m_Selection.empty());
  // Zero means there is no objection. Any other value is the number of the text to show, and the
  // caller then has to stop, since showing the message changes no state.
  if (message == 0) return true;
  platform::ShowMessage(res::Msg(message), platform::MsgIcon::kError);
  return false;
}

// Runs `edit` over the selection after the guard. The scene pass rebuilds
// the visible items at the repaint, so a moved thumbnail is found again.
template <Edit E>
void Run(CPictureView& view) {
  if (!PassesGuard(view)) return;
  // Adapter through which the edits reach the catalogue's records. It and the target are locals,
  // so an edit must not keep either of them after it returns.
  view::CataloguePlacementRecords records(view.Db());
  const layouts::PlacementTarget target{records, view.State().m_Selection,
                                        view.Settings().m_ScaleDays};
  // An edit that returns false ends the command here: the calendar counts stay valid and no
  // repaint is asked for.
  if (!E(target)) return;
  // The calendar counts the records by their placed time.
  view.Scene().calendar_counts.Invalidate();
  view.Refresh(false);
}

// Gather and Scatter share one routine and differ only in the factor. The wrappers give them the
// one-argument form of Edit, so that they can be template arguments of Run.
bool Gather(const layouts::PlacementTarget& t) {
  return layouts::GatherScatterSelection(t, layouts::kGatherFactor);
}
bool Scatter(const layouts::PlacementTarget& t) {
  return layouts::GatherScatterSelection(t, layouts::kScatterFactor);
}
bool Lock(const layouts::PlacementTarget& t) { return layouts::SetSelectionLocked(t, true); }
bool Unlock(const layouts::PlacementTarget& t) { return layouts::SetSelectionLocked(t, false); }

// A mouse edit mode on, or off when it is on; the copy/move mode ends.
template <int Id>
void ToggleMouseMode(CPictureView& view) {
  // The guard applies to switching a mode off as well as on.
  if (!PassesGuard(view)) return;
  view::ViewState& s = view.State();
  const int mode = view::PlacementMouseModeOf(Id);
  // One mode at a time: the command of the mode that is on sets 0, while another mode's command
  // replaces the value directly, without passing through 0.
  s.m_MouseMode = s.m_MouseMode == mode ? 0 : mode;
  s.m_CopyMoveMode = 0;
  // The canvas is null before the view's Create; the mode is then still set, just without a
  // cursor.
  if (view.Canvas() != nullptr) {
    view::CursorInputs in;
    // The cursor is chosen from the mode just stored, so this has to come after the toggle above.
    in.mouse_mode = s.m_MouseMode;
    in.view_mode = s.settings.PictureDrawMode;
    view.Canvas()->SetCursor(ViewCursor(view::CursorFor(in)));
  }
  view.UpdateStatusLine();
  view.UpdateBarStates();
  view.Refresh(false);
}

// Common end of select all and invert: the core works out a SelectionChange, and this either shows
// its message or takes over its selection.
void ApplySelection(CPictureView& view, const view::SelectionChange& change) {
  if (change.message != 0) {
    // Being unable to select all in this view is told without an icon; the other messages appear
    // as errors.
    const bool no_icon = change.message == res::msg::kCannotSelectAllHere;
    platform::ShowMessage(res::Msg(change.message),
                          no_icon ? platform::MsgIcon::kNone : platform::MsgIcon::kError);
    // A refused change leaves the old selection as it was.
    return;
  }
  // The new selection replaces the old one whole, so it must already hold everything that is to
  // stay selected. It is stored before the status updates because the count pane shows the number
  // selected.
  view.State().m_Selection = change.selection;
  view.UpdateStatusLine();
  view.UpdateCountStatus();
  view.Refresh(false);
}

void InvertSelection(CPictureView& view) {
  const view::ViewState& s = view.State();
  // The qualified name reaches the core function, not this handler again; the parameter called
  // view does not get in the way, as a name before :: is never looked up as a variable.
  ApplySelection(view, view::InvertSelection(s.settings.PictureDrawMode, s.m_Selection,
                                             view.Db().GetRecordCount()));
}

void SelectAll(CPictureView& view) {
  const catalog::CPictureDb& db = view.Db();
  // The core gets the record count and a test by index instead of the records themselves. An index
  // passed to the test must lie from 0 to the count less one, as it goes straight into Records().
  ApplySelection(view, view::SelectAll(view.State().settings.PictureDrawMode,
                                       db.GetRecordCount(), [&db](int i) {
                                         return db.Records()[static_cast<std::size_t>(i)]
                                                    .m_Matched != 0;
                                       }));
}

// Works out a command's state afresh from the view mode, the number of selected pictures and the
// mouse mode, so nothing has to be stored per command.
shell::CommandUi PlacementUi(const CPictureView& view, int id) {
  const view::ViewState& s = view.State();
  return view::PlacementCommandUi(id, s.settings.PictureDrawMode,
                                  static_cast<int>(s.m_Selection.size()), s.m_MouseMode);
}

}  // namespace

// Menu and bar ids have separate rows but share the handler for the same edit, so a changed edit
// takes effect in both.
std::vector<ViewCommand> PlacementCommandRows() {
  using R = StateRule;
  // Builds a row whose state comes from PlacementUi, hence the rule kNone. The handler is a plain
  // function pointer, which is why edits and ids are template arguments and not captured values.
  const auto row = [](int id, void (*run)(CPictureView&)) {
    return ViewCommand{id, run, R::kNone, PlacementUi};
  };
  // The mouse-mode rows name their id twice, and the two must agree: the first is the command
  // answered, the second picks the mode that is toggled.
  return {
      // Select all and invert have no state rule of their own.
      {cmd::kSelectAll, SelectAll, R::kNone},
      {cmd::kInvertSelection, InvertSelection, R::kNone},
      row(cmd::kRotate, ToggleMouseMode<cmd::kRotate>),
      row(cmd::kBarRotate, ToggleMouseMode<cmd::kBarRotate>),
      row(cmd::kScale, ToggleMouseMode<cmd::kScale>),
      row(cmd::kBarScale, ToggleMouseMode<cmd::kBarScale>),
      row(cmd::kAdjustZOrder, ToggleMouseMode<cmd::kAdjustZOrder>),
      row(cmd::kBarAdjustZOrder, ToggleMouseMode<cmd::kBarAdjustZOrder>),
      row(cmd::kPlaceByTime, Run<layouts::AlignSelectionToTime>),
      row(cmd::kBarPlaceByTime, Run<layouts::AlignSelectionToTime>),
      row(cmd::kPlaceByTimeShifted, Run<layouts::AlignSelectionToTimeStaggered>),
      row(cmd::kBarPlaceByTimeShifted, Run<layouts::AlignSelectionToTimeStaggered>),
      row(cmd::kAlignOnAxis, Run<layouts::AlignSelectionOnAxis>),
      row(cmd::kBarAlignOnAxis, Run<layouts::AlignSelectionOnAxis>),
      row(cmd::kClearScale, Run<layouts::ResetSelectionScale>),
      row(cmd::kClearRotation, Run<layouts::ResetSelectionRotation>),
      row(cmd::kClearRotationAndScale, Run<layouts::ResetSelectionRotationAndScale>),
      row(cmd::kClearZOrder, Run<layouts::ResetSelectionZ>),
      row(cmd::kArrange, Run<layouts::AlignSelection>),
      row(cmd::kBarArrange, Run<layouts::AlignSelection>),
      row(cmd::kRandomPlacement, Run<layouts::PlaceSelectionRandomly>),
      row(cmd::kBarRandomPlacement, Run<layouts::PlaceSelectionRandomly>),
      row(cmd::kRandomTilt, Run<layouts::RotateSelectionRandomly>),
      row(cmd::kBarRandomTilt, Run<layouts::RotateSelectionRandomly>),
      row(cmd::kScatter, Run<Scatter>),
      row(cmd::kBarScatter, Run<Scatter>),
      row(cmd::kGather, Run<Gather>),
      row(cmd::kBarGather, Run<Gather>),
      row(cmd::kLock, Run<Lock>),
      row(cmd::kBarLock, Run<Lock>),
      row(cmd::kUnlock, Run<Unlock>),
      row(cmd::kBarUnlock, Run<Unlock>),
  };
}

}  // namespace view::ui
