// Dialog 177. The search runs on the user-interface thread; the status text and
// the bar are repainted as they change, but no other event is dispatched, so
// nothing else can start while the records are being changed.
#include "catalog/ui/lost_file_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "catalog/long_operation.h"
#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace {

wxString Text(int control) {
  return wxString::FromUTF8(res::Res().DialogText(res::dialog::kLostFiles, control));
}

// Status texts and the bar of the running search, drawn at once.
class DialogSink : public platform::ProgressSink {
 public:
  DialogSink(wxStaticText* status, wxGauge* gauge) : status_(status), gauge_(gauge) {}
  void Status(const std::string& text) override {
    status_->SetLabel(wxString::FromUTF8(text));
    status_->Update();
  }
  void Progress(std::int64_t done, std::int64_t total) override {
    const int value = total > 0 ? static_cast<int>(done * 100 / total) : 0;
    if (gauge_->GetValue() != value) {
      gauge_->SetValue(value);
      gauge_->Update();
    }
  }

 private:
  wxStaticText* status_;
  wxGauge* gauge_;
};

}  // namespace

CLostFileDlg::CLostFileDlg(wxWindow* parent, catalog::CPictureDb* db)
    : wxDialog(parent, wxID_ANY, Text(0), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_Db(db) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  const auto& notes = res::Res().DialogListItems(res::dialog::kLostFiles, kUnnamedStatics);
  for (const std::string& note : notes) {
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(note)), 0, wxALL | wxEXPAND, 6);
  }
  m_Progress = new wxGauge(this, kIdProgress, 100, wxDefaultPosition, wxSize(420, -1));
  top->Add(m_Progress, 0, wxALL | wxEXPAND, 6);
  m_Status = new wxStaticText(this, kIdStatus, Text(kIdStatus), wxDefaultPosition, wxSize(420, 120),
                              wxST_NO_AUTORESIZE);
  top->Add(m_Status, 1, wxALL | wxEXPAND, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_RunButton = new wxButton(this, kIdRun, Text(kIdRun));
  m_OkButton = new wxButton(this, kIdOk, Text(kIdOk));
  m_CloseButton = new wxButton(this, kIdClose, Text(kIdClose));
  buttons->Add(m_RunButton, 0, wxALL, 4);
  buttons->AddStretchSpacer();
  buttons->Add(m_OkButton, 0, wxALL, 4);
  buttons->Add(m_CloseButton, 0, wxALL, 4);
  top->Add(buttons, 0, wxALL | wxEXPAND, 4);
  SetSizerAndFit(top);

  SetEscapeId(kIdClose);
  SetAffirmativeId(kIdOk);
  m_RunButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Run(); });
  m_OkButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (!m_Running) EndWith(wxID_OK);
  });
  m_CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (!m_Running) EndWith(wxID_CANCEL);
  });
  Bind(wxEVT_INIT_DIALOG, &CLostFileDlg::OnInitDialog, this);
  Bind(wxEVT_CLOSE_WINDOW, &CLostFileDlg::OnClose, this);
}

void CLostFileDlg::OnInitDialog(wxInitDialogEvent& event) {
  event.Skip();
  if (!m_AutoRun) return;
  // After the dialog is on screen and its modal loop runs.
  CallAfter([this]() {
    Run();
    EndWith(wxID_OK);
  });
}

void CLostFileDlg::Run() {
  if (m_Running) return;
  if (m_Db == nullptr) {
    platform::ShowMessage(res::Msg(res::msg::kLostFilesInternalError), platform::MsgIcon::kNone);
    return;
  }
  // Run from the menu, the tool waits for any import or compaction to end; its
  // automatic run is the first step of compaction (which holds the guard) or of
  // the start, where nothing else runs.
  catalog::LongOperation op;
  if (!op.Acquired() && !m_AutoRun) return;
  m_Running = true;
  m_Progress->SetValue(0);
  platform::ui::EnableControl(m_CloseButton, false);
  platform::ui::EnableControl(m_RunButton, false);
  DialogSink sink(m_Status, m_Progress);
  m_Result = catalog::RelinkLostFiles(*m_Db, &sink, m_AutoRun);
  m_Running = false;
  platform::ui::EnableControl(m_CloseButton, true);
  // With nothing lost there is nothing to run again.
  platform::ui::EnableControl(m_RunButton, m_Result.m_Lost > 0);
}

void CLostFileDlg::OnClose(wxCloseEvent& event) {
  if (m_Running && event.CanVeto()) {
    event.Veto();
    return;
  }
  EndWith(wxID_CANCEL);
}

void CLostFileDlg::EndWith(int code) { platform::ui::EndDialog(this, code); }
