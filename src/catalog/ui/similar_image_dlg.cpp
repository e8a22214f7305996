// Dialog 185. The grouping runs on the user-interface thread; between checks
// the message pump repaints the dialog, and no command or timer work starts.
#include "catalog/ui/similar_image_dlg.h"

#include <chrono>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "platform/dialogs.h"
#include "platform/pump.h"
#include "platform/ui/controls.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace {

// The text after "no similar pictures" (62226); its id carries the name of
// the metering texts that follow it.
constexpr int kSimilarDone = res::msg::kSimilarNoneFound + 1;

// Control 0 gives the dialog's caption; other numbers are the ids of the controls.
wxString Text(int control) {
  return wxString::FromUTF8(res::Res().DialogText(res::dialog::kSimilarImages, control));
}

// The grouping's count into the status text and the bar, then the pump and
// the stop check.
class GroupingSink : public platform::ProgressSink {
 public:
  // Both widgets are borrowed and must outlive the sink, which holds here because it is a local of
  // OnStart.
  GroupingSink(wxStaticText* status, wxGauge* gauge, std::function<bool()> stop)
      : status_(status), gauge_(gauge), stop_(std::move(stop)) {}
  void Progress(std::int64_t done, std::int64_t total) override {
    // An empty total would divide by zero, so the text and the bar keep what they last showed.
    if (total <= 0) return;
    // 1 of 3 gives 33.33 for the text; the cast below cuts it to 33 for the bar.
    const double percent = done * 100.0 / total;
    status_->SetLabel(wxString::FromUTF8(res::FormatMsg(
        res::msg::kSimilarProgress, static_cast<int>(done), static_cast<int>(total), percent)));
    gauge_->SetValue(static_cast<int>(percent));
    // The grouping holds this thread, so both controls are painted now and not at the next idle
    // paint.
    status_->Update();
    gauge_->Update();
  }
  bool ShouldStop() override {
    PumpMessages();
    // Asked after the pump, so a stop noted while it ran counts at this same check.
    return stop_();
  }

 private:
  wxStaticText* status_;
  wxGauge* gauge_;
  std::function<bool()> stop_;
};

}  // namespace

// The database is borrowed, not owned, and must outlive the dialog.
CSimilarImageDlg::CSimilarImageDlg(wxWindow* parent, catalog::CPictureDb* db,
                                   std::vector<int> selection)
    : wxDialog(parent, wxID_ANY, Text(0), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_Db(db),
      m_Selection(std::move(selection)) {
  // Polling the key's state works even if no key event reaches the dialog. A replacement must be
  // callable, since calling an empty std::function throws.
  m_EscapeHeld = [] { return wxGetKeyState(WXK_ESCAPE); };
  auto* top = new wxBoxSizer(wxVERTICAL);
  for (const std::string& note :
       res::Res().DialogListItems(res::dialog::kSimilarImages, kUnnamedStatics)) {
    auto* text = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(note));
    // Wrapped to the bar's width before the sizer is fitted, so that the fit counts the wrapped
    // height.
    text->Wrap(440);
    top->Add(text, 0, wxALL | wxEXPAND, 6);
  }
  m_Progress = new wxGauge(this, kIdProgress, 100, wxDefaultPosition, wxSize(440, -1));
  top->Add(m_Progress, 0, wxALL | wxEXPAND, 6);
  // Without auto-resize the label keeps its area while texts of different lengths pass through it.
  m_Status = new wxStaticText(this, kIdStatus, Text(kIdStatus), wxDefaultPosition,
                              wxSize(440, 60), wxST_NO_AUTORESIZE);
  top->Add(m_Status, 1, wxALL | wxEXPAND, 6);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_StartButton = new wxButton(this, kIdStart, Text(kIdStart));
  m_CloseButton = new wxButton(this, kIdClose, Text(kIdClose));
  buttons->Add(m_StartButton, 0, wxALL, 4);
  buttons->AddStretchSpacer();
  buttons->Add(m_CloseButton, 0, wxALL, 4);
  top->Add(buttons, 0, wxALL | wxEXPAND, 4);
  SetSizerAndFit(top);

  // Close does not use wxID_CANCEL, so the dialog must be told which button Escape stands for when
  // no grouping runs.
  SetEscapeId(kIdClose);
  m_StartButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
  m_CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (!m_Running) platform::ui::EndDialog(this, wxID_CANCEL);
  });
  Bind(wxEVT_INIT_DIALOG, &CSimilarImageDlg::OnInitDialog, this);
  // The hook sees the key before the focused control and before the dialog's own Escape handling.
  Bind(wxEVT_CHAR_HOOK, &CSimilarImageDlg::OnCharHook, this);
  Bind(wxEVT_CLOSE_WINDOW, &CSimilarImageDlg::OnCloseWindow, this);
}

void CSimilarImageDlg::OnInitDialog(wxInitDialogEvent& event) {
  // Skipping lets wxDialog do its own initialisation as well.
  event.Skip();
  // Once the dialog is on screen and its modal loop runs.
  CallAfter([this] { OnStart(); });
}

// During a run Escape only sets the flag and is swallowed; passed on, it would reach the dialog's
// Escape handling. The grouping reads the flag at its next check.
void CSimilarImageDlg::OnCharHook(wxKeyEvent& event) {
  if (m_Running && event.GetKeyCode() == WXK_ESCAPE) {
    m_StopAsked = true;
    return;
  }
  event.Skip();
}

void CSimilarImageDlg::OnCloseWindow(wxCloseEvent& event) {
  // The grouping still uses this object, so a close is refused while it runs; one that cannot be
  // vetoed goes through.
  if (m_Running && event.CanVeto()) {
    event.Veto();
    return;
  }
  platform::ui::EndDialog(this, wxID_CANCEL);
}

void CSimilarImageDlg::SetStatus(const std::string& text) {
  m_Status->SetLabel(wxString::FromUTF8(text));
  m_Status->Update();
}

void CSimilarImageDlg::EnableButtons(bool enable) {
  platform::ui::EnableControl(m_StartButton, enable);
  platform::ui::EnableControl(m_CloseButton, enable);
}

// Steps: the phases with their status texts; then stopped, nothing found or
// done, each ending the dialog its own way.
void CSimilarImageDlg::OnStart() {
  // The pump runs inside the grouping, so a second start must be turned away here. Without a
  // database the dialog simply stays open.
  if (m_Running || m_Db == nullptr) return;
  const auto start = std::chrono::steady_clock::now();
  // Set before the grouping starts, because the close handlers rely on it whenever the pump runs.
  m_Running = true;
  // A stop left over from an earlier run would otherwise cancel this one at its first check.
  m_StopAsked = false;
  EnableButtons(false);
  m_Progress->SetValue(0);
  SetStatus(res::Msg(res::msg::kSimilarPhase1));
  SetStatus(res::Msg(res::msg::kSimilarPhase2));
  catalog::DbSimilarGroupSource source(*m_Db);
  // The key is polled only while no stop has been noted.
  GroupingSink sink(m_Status, m_Progress, [this] { return m_StopAsked || m_EscapeHeld(); });
  // The selection is kept, so Start groups the same pictures again.
  m_Result = catalog::GroupSimilarImages(source, m_Selection, &sink);
  m_Running = false;

  switch (m_Result.outcome) {
    case catalog::GroupingOutcome::kCancelled:
      SetStatus(res::Msg(res::msg::kSimilarStopped));
      EnableButtons(true);
      // The sleep blocks this thread, but SetStatus has already painted the message. The test also
      // keeps a negative pause from turning into a huge unsigned one.
      if (m_StopPauseMs > 0) wxMilliSleep(static_cast<unsigned long>(m_StopPauseMs));
      platform::ui::EndDialog(this, wxID_CANCEL);
      return;
    case catalog::GroupingOutcome::kNoGroups:
      EnableButtons(true);
      platform::ShowMessage(res::Msg(res::msg::kSimilarNoneFound), platform::MsgIcon::kInfo);
      platform::ui::EndDialog(this, wxID_CANCEL);
      return;
    case catalog::GroupingOutcome::kGrouped: break;
  }
  SetStatus(res::Msg(res::msg::kSimilarPhase3));
  m_Progress->SetValue(100);
  // Whole seconds, cut and not rounded: 2.9 s is shown as 2.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  SetStatus(res::FormatMsg(kSimilarDone, static_cast<int>(seconds)));
  EnableButtons(true);
  // The caller can still read the groups through LastResult after the dialog has ended.
  platform::ui::EndDialog(this, wxID_OK);
}
