// Dialog 145. The sequence itself lives in the core (RunCompactionTool); this
// window shows its phases and progress, pumps between records and refuses to
// close while it runs.
#include "catalog/ui/compaction_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "catalog/long_operation.h"
#include "catalog/ui/lost_file_dlg.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_pump.h"
#include "res/ids.h"
#include "res/resources.h"

namespace {

// Lays out the window and, when Run is pressed, passes the dialog itself to RunCompactionTool as
// its view. The core then calls back into SetPhase, SetProgressText, SetProgressBar, Pump and
// RunLostFileTool on the same call stack. m_Running spans exactly that call, and the Close button
// and the close box both test it. OnRun copies the two check boxes into members before the call
// and keeps the result in m_Succeeded afterwards. Run and the check boxes are not enabled again,
// so after a run the user can only close the window.
wxString Text(int control) {
  return wxString::FromUTF8(res::Res().DialogText(res::dialog::kCompaction, control));
}

}  // namespace

CCompactionDlg::CCompactionDlg(wxWindow* parent, catalog::CPictureDb* db)
    : wxDialog(parent, wxID_ANY, Text(0), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_Db(db) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  for (const std::string& note : res::Res().DialogListItems(res::dialog::kCompaction, kUnnamedStatics)) {
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(note)), 0, wxALL | wxEXPAND, 6);
  }
  m_DropBox = new wxCheckBox(this, kIdDropLostFiles, Text(kIdDropLostFiles));
  m_ColourBox = new wxCheckBox(this, kIdRebuildColours, Text(kIdRebuildColours));
  top->Add(m_DropBox, 0, wxALL, 6);
  top->Add(m_ColourBox, 0, wxALL, 6);
  // The fixed width and wxST_NO_AUTORESIZE keep the label from resizing with each new phase text,
  // which would upset the layout fitted below.
  m_Phase = new wxStaticText(this, kIdPhase, Text(kIdPhase), wxDefaultPosition, wxSize(440, -1),
                             wxST_NO_AUTORESIZE);
  top->Add(m_Phase, 0, wxALL | wxEXPAND, 6);
  m_ProgressText = new wxStaticText(this, kIdProgressText, Text(kIdProgressText),
                                    wxDefaultPosition, wxSize(440, 140), wxST_NO_AUTORESIZE);
  top->Add(m_ProgressText, 1, wxALL | wxEXPAND, 6);
  m_Progress = new wxGauge(this, kIdProgress, 100, wxDefaultPosition, wxSize(440, -1));
  top->Add(m_Progress, 0, wxALL | wxEXPAND, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_RunButton = new wxButton(this, kIdRun, Text(kIdRun));
  m_CloseButton = new wxButton(this, kIdClose, Text(kIdClose));
  buttons->Add(m_RunButton, 0, wxALL, 4);
  buttons->AddStretchSpacer();
  buttons->Add(m_CloseButton, 0, wxALL, 4);
  top->Add(buttons, 0, wxALL | wxEXPAND, 4);
  SetSizerAndFit(top);

  // Escape counts as a press of Close, so it goes through the same handler and its m_Running test.
  SetEscapeId(kIdClose);
  m_RunButton->Bind(wxEVT_BUTTON, &CCompactionDlg::OnRun, this);
  m_CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (!m_Running) EndWith(wxID_CANCEL);
  });
  Bind(wxEVT_CLOSE_WINDOW, &CCompactionDlg::OnClose, this);
}

void CCompactionDlg::OnRun(wxCommandEvent&) {
  if (m_Running || m_Db == nullptr) return;
  // No compaction inside an import or another long operation.
  catalog::LongOperation op;
  // On this return nothing has changed yet, so Run stays enabled and can be pressed again later.
  // Once acquired, op stays in scope until OnRun returns and so covers the lost-file tool as well.
  if (!op.Acquired()) return;
  m_DropLostFiles = m_DropBox->GetValue();
  m_RebuildColours = m_ColourBox->GetValue();
  // Set before the core starts, because Pump dispatches window messages during the run and a close
  // request may arrive among them.
  m_Running = true;
  for (wxWindow* w : {static_cast<wxWindow*>(m_RunButton), static_cast<wxWindow*>(m_CloseButton),
                      static_cast<wxWindow*>(m_DropBox), static_cast<wxWindow*>(m_ColourBox)}) {
    platform::ui::EnableControl(w, false);
  }
  catalog::CompactionToolOptions options;
  options.m_DropLostFiles = m_DropLostFiles;
  options.m_RebuildColours = m_RebuildColours;
  m_Succeeded = catalog::RunCompactionTool(*m_Db, options, *this);
  m_Running = false;
  platform::ui::EnableControl(m_CloseButton, true);
}

void CCompactionDlg::SetPhase(const std::string& text) {
  m_Phase->SetLabel(wxString::FromUTF8(text));
  // The core runs on the thread that paints, so without Update the new text would wait for the
  // next message pump.
  m_Phase->Update();
}

void CCompactionDlg::SetProgressText(const std::string& text) {
  m_ProgressText->SetLabel(wxString::FromUTF8(text));
  m_ProgressText->Update();
}

// The gauge has a range of 100, so a percent of 130 is shown as 100 and one of -5 as 0.
void CCompactionDlg::SetProgressBar(int percent) { m_Progress->SetValue(std::clamp(percent, 0, 100)); }

void CCompactionDlg::Pump() { platform::ui::PumpMessages(); }

void CCompactionDlg::RunLostFileTool(catalog::CPictureDb& db) {
  CLostFileDlg tool(this, &db);
  // Must be set before ShowModal, which returns only when the tool has closed; the compaction
  // waits for it here.
  tool.m_AutoRun = true;
  tool.ShowModal();
}

void CCompactionDlg::OnClose(wxCloseEvent& event) {
  if (m_Running && event.CanVeto()) {
    event.Veto();
    return;
  }
  EndWith(wxID_CANCEL);
}

void CCompactionDlg::EndWith(int code) { platform::ui::EndDialog(this, code); }
