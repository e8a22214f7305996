// The view's similarity tools (similarity_tools.h).
#include "view/ui/similarity_tools.h"

#include <chrono>
#include <ctime>

#include <wx/utils.h>

#include "catalog/colour_histogram.h"
#include "catalog/dup_list.h"
#include "catalog/ui/similar_image_dlg.h"
#include "platform/dialogs.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"
#include "settings/view_settings.h"
#include "view/ui/picture_view.h"
#include "view/ui/status_line_sink.h"

namespace view::ui {
namespace {

// Runs a colour picker window and a similar-image grouping for one picture view. The picker
// reports back through OnColorPicked, which stores its place or, for a picked colour, switches the
// view mode and orders the records by that colour. The grouping run first offers the kept list
// file; on a fresh run it scores the records, shows a modal dialog and writes a new list. Both
// paths use the same reference histogram and clear the precise-colour flag in the view state.
constexpr char kPickerX[] = "m_colorPickDlgPosX";
constexpr char kPickerY[] = "m_colorPickDlgPosY";

// Dialog 198: true to run the tool again, false to show the kept result.
bool AskRunAgain() {
  const res::Resources& r = res::Res();
  const auto& items = r.DialogListItems(res::dialog::kSimilarPrompt, 65535);
  platform::MessageRequest req;
  // An empty item list gives an empty question, since front() on an empty container is undefined.
  req.text = items.empty() ? std::string() : items.front();
  req.caption = r.DialogText(res::dialog::kSimilarPrompt, 0);
  req.icon = platform::MsgIcon::kQuestion;
  req.buttons = platform::MsgButtons::kOkCancel;
  req.ok_label = r.DialogText(res::dialog::kSimilarPrompt, 1);
  req.cancel_label = r.DialogText(res::dialog::kSimilarPrompt, 2);
  // Every answer but OK counts as a wish to see the kept result.
  return platform::ShowMessage(req) == platform::MsgAnswer::kOk;
}

}  // namespace

SimilarityTools::~SimilarityTools() {
  // The view goes first: the picker must not call back into it.
  if (picker_ != nullptr) picker_->Destroy();
}

ColourModeOrders SimilarityTools::Orders(ModeOrders& inner, platform::ProgressSink* progress) {
  // Ctrl is sampled here, when the orders are built; pressing or releasing it during the run
  // changes nothing.
  return ColourModeOrders(inner, view_.State(), reference_, progress, wxGetKeyState(WXK_CONTROL));
}

void SimilarityTools::OpenPicker() {
  // At most one picker exists at a time; a second request brings the open one forward.
  if (picker_ != nullptr) {
    picker_->Raise();
    return;
  }
  const platform::ProfileStore& profile = platform::Profile();
  const int x = profile.GetInt(kProgramDataSection, kPickerX, 0);
  const int y = profile.GetInt(kProgramDataSection, kPickerY, 0);
  auto* picker = new CColorPickDlg(
      &view_, static_cast<std::uint32_t>(view_.Settings().CurrentSingleColor),
      [this](const ColorPickInfo& info) { OnColorPicked(info); });
  // Set before Move, so that a move reported while the window is being placed already finds it.
  picker_ = picker;
  picker->Move(x, y);
  picker->Show();
  picker->Update();
}

void SimilarityTools::ClosePicker() {
  // The forced close cannot be vetoed. picker_ is not reset here; the closing report to
  // OnColorPicked does that and saves the position.
  if (picker_ != nullptr) picker_->Close(true);
}

void SimilarityTools::OnColorPicked(const ColorPickInfo& info) {
  ViewState& state = view_.State();
  state.m_PreciseColour = 0;
  // Reports are told apart in the order closing, moved, picked colour, so a closing report never
  // reaches the colour search.
  if (info.closing) {
    platform::ProfileStore& profile = platform::Profile();
    profile.WriteInt(kProgramDataSection, kPickerX, info.position.x);
    profile.WriteInt(kProgramDataSection, kPickerY, info.position.y);
    // The window destroys itself; the view only lets go of it.
    picker_ = nullptr;
    return;
  }
  if (info.moved) {
    if (picker_ != nullptr) picker_rect_ = picker_->GetScreenRect();
    return;
  }
  // During a slideshow picked colours are ignored, while moves and closing above still count.
  if (state.m_SlideshowRunning) return;
  wxBusyCursor wait;
  StatusLineSink status(view_);
  // Keeps the low 24 bits: 0x12FF8040 is stored as 0xFF8040.
  state.settings.CurrentSingleColor = static_cast<int>(info.colour & 0xFFFFFF);
  view_.SwitchViewMode(settings::kModeColourSimilar);
  // Only mode 7's own order step runs here.
  ModeOrders others;
  ColourModeOrders orders = Orders(others, &status);
  // When the ordering fails there is no repaint here, but the stored colour and the mode switch
  // above stay.
  if (!OrderBySingleColour(state, view_.Db(), orders, reference_, info.colour, &status)) return;
  view_.Refresh(false);
  view_.Update();
}

// Steps: the kept result on request; otherwise the grouping in its dialog,
// then the groups shown and kept, or the view re-sorted.
void SimilarityTools::RunSimilarImageTool() {
  ViewState& state = view_.State();
  catalog::CPictureDb& db = view_.Db();
  state.m_PreciseColour = 0;
  if (view_.IsBusy() || db.GetRecordCount() == 0) return;
  const std::string folder = GetProgramFolder();
  StatusLineSink status(view_);

  // The question appears only if a kept list exists; OK falls through to a fresh run.
  if (DupListExists(folder) && !AskRunAgain()) {
    wxBusyCursor wait;
    const DupListView kept = ShowDupList(state, db, folder);
    if (!kept.read) return;
    // A list that was read but matches no record gets a message and the normal sorting instead of
    // an empty view.
    if (kept.listed == 0) {
      platform::ShowMessage(res::FormatStr(res::str::kDupListNamesNothing),
                            platform::MsgIcon::kInfo);
      view_.ResortCurrentView();
    } else {
      view_.ApplyViewLayout();
    }
    view_.SetStatusText(std::string(catalog::kDupListFileName) + ":" + kept.header);
    view_.Refresh(false);
    return;
  }

  // Stays set through the scoring and the modal dialog, and is cleared before the groups are laid
  // out.
  state.m_Busy = 1;
  view_.Refresh(false);
  // The time reported at the end covers scoring, the dialog and the writing of the list.
  const auto start = std::chrono::steady_clock::now();
  {
    wxBusyCursor wait;
    db.Flush();
    ColourScoreProgress scoring(&status);
    // Null is passed until a reference histogram has been computed.
    db.ScoreByColour(reference_.IsComputed() ? &reference_ : nullptr, &scoring, catalog::kMeasureHue,
                     false);
  }
  view_.SetStatusText(res::Msg(res::msg::kSimilarToolStarting));
  CSimilarImageDlg dlg(&view_, &db, state.m_Selection);
  dlg.m_StopPauseMs = m_StopPauseMs;
  // Copied only when set, so an empty function does not overwrite what the dialog has.
  if (m_EscapeHeld) dlg.m_EscapeHeld = m_EscapeHeld;
  const int code = dlg.ShowModal();
  state.m_Busy = 0;

  if (code == wxID_OK) {
    ShowSimilarGroups(state);
    view_.ApplyViewLayout();
    view_.UpdateCountStatus();
    // A failed write only costs the kept result: the groups stay on screen and the run still
    // finishes normally.
    if (!catalog::WriteDupList(db, folder, std::time(nullptr))) {
      const std::string path = folder + catalog::kDupListFileName;
      platform::ShowMessage(res::FormatStr(res::str::kDupListNotSaved, path.c_str()),
                            platform::MsgIcon::kWarning);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.m_LastOpSeconds = seconds;
    view_.SetStatusText(res::FormatMsg(res::msg::kSimilarToolFinished, seconds));
  } else {
    // Any other dialog result leaves the kept list and the last duration as they were and sorts
    // the view again.
    view_.ResortCurrentView();
    view_.SetStatusText(res::Msg(res::msg::kSimilarToolNothing));
  }
  view_.Refresh(false);
}

std::vector<ViewCommand> SimilarityCommandRows() {
  using R = StateRule;
  // The handlers capture nothing and reach the tools through the view passed in, so the rows are
  // not tied to one view.
  return {
      {res::cmd::kSingleColourSearch, [](CPictureView& v) { v.Similarity().OpenPicker(); },
       R::kView},
      {res::cmd::kSimilarPicturesTool,
       [](CPictureView& v) { v.Similarity().RunSimilarImageTool(); }, R::kView},
  };
}

}  // namespace view::ui
