// Dialog 130. The import itself is the core's (catalog/image_import.h); this
// window shows its three phases, pumps between items and passes Abort on.
#include "catalog/ui/import_dlg.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "imaging/kit_image.h"
#include "imaging/ui/wx_picture.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_pump.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

using namespace catalog;

namespace {

// Runs an import inside a dialog that is also the view the job reports to. RunFolders enters the
// modal loop first and the job starts from OnStart inside it; RunPaths runs the job first and
// enters the loop only if WaitsForTheUser says so. During a run the job calls back on the same
// stack, and ShouldStop pumps messages, so clicks on Abort or the close box are handled in the
// middle of the run. m_Running, m_Started and m_Waiting decide what each button and a close may do
// at that moment.
constexpr int kPreviewSide = kThumbnailSide;

wxString Text(int control) {
  return wxString::FromUTF8(res::Res().DialogText(res::dialog::kImport, control));
}

using imaging::ui::ToWxImage;

// A grey square of the full preview size holds the place until the first thumbnail arrives.
wxBitmap BlankPreview() {
  wxImage blank(kPreviewSide, kPreviewSide, false);
  blank.SetRGB(wxRect(0, 0, kPreviewSide, kPreviewSide), 192, 192, 192);
  return wxBitmap(blank);
}

}  // namespace

CImportDlg::CImportDlg(wxWindow* parent)
    : wxDialog(parent, res::dialog::kImport, Text(0), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
  const std::vector<std::string>& notes = res::Res().DialogListItems(res::dialog::kImport, kNotes);
  const std::vector<std::string>& phases =
      res::Res().DialogListItems(res::dialog::kImport, kPhaseCaptions);
  // An index past the end of the list gives an empty label, so a short resource list cannot be
  // read out of range.
  auto note = [&](std::size_t i) {
    return new wxStaticText(this, wxID_ANY,
                            wxString::FromUTF8(i < notes.size() ? notes[i] : std::string()));
  };
  auto phase = [&](std::size_t i) {
    return new wxStaticText(this, wxID_ANY,
                            wxString::FromUTF8(i < phases.size() ? phases[i] : std::string()));
  };

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(note(0), 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 8);

  auto* folders = new wxBoxSizer(wxHORIZONTAL);
  m_FolderEdit = new wxTextCtrl(this, kImportFolders, wxEmptyString, wxDefaultPosition,
                                wxSize(420, -1));
  folders->Add(m_FolderEdit, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  auto* browse = new wxButton(this, kImportBrowse, Text(kImportBrowse));
  folders->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
  top->Add(folders, 0, wxALL | wxEXPAND, 8);

  m_AutorunBox = new wxCheckBox(this, kImportNextAutorun, Text(kImportNextAutorun));
  top->Add(m_AutorunBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);

  m_TypesEdit = new wxTextCtrl(this, kImportTypes, wxEmptyString, wxDefaultPosition,
                               wxSize(-1, 64), wxTE_MULTILINE | wxTE_READONLY);
  top->Add(m_TypesEdit, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
  // Note 0 already stands above the folder edit, so this starts at 1: of three notes, 1 and 2 are
  // placed here.
  for (std::size_t i = 1; i < std::max<std::size_t>(notes.size(), 1); ++i)
    top->Add(note(i), 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 8);

  struct PhaseRow {
    int text;
    int bar;
    // The address of the member that receives the gauge, so that one loop can build all three rows
    // and still fill the named members.
    wxGauge** gauge;
  };
  const PhaseRow rows[] = {{kImportPhase1Text, kImportPhase1Bar, &m_Phase1Bar},
                           {kImportPhase2Text, kImportPhase2Bar, &m_Phase2Bar},
                           {kImportPhase3Text, kImportPhase3Bar, &m_Phase3Bar}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(phase(i), 0, wxEXPAND);
    auto* text = new wxStaticText(this, rows[i].text, Text(rows[i].text), wxDefaultPosition,
                                  wxSize(420, -1), wxST_NO_AUTORESIZE);
    box->Add(text, 0, wxEXPAND | wxTOP, 2);
    *rows[i].gauge = new wxGauge(this, rows[i].bar, 100, wxDefaultPosition, wxSize(420, -1));
    box->Add(*rows[i].gauge, 0, wxEXPAND | wxTOP, 2);
    top->Add(box, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 8);
  }

  auto* work = new wxBoxSizer(wxHORIZONTAL);
  auto* file = new wxStaticText(this, kImportFileText, Text(kImportFileText), wxDefaultPosition,
                                wxSize(300, kPreviewSide), wxST_NO_AUTORESIZE);
  work->Add(file, 1, wxEXPAND | wxRIGHT, 8);
  m_Preview = new wxStaticBitmap(this, kImportPreview, BlankPreview(), wxDefaultPosition,
                                 wxSize(kPreviewSide, kPreviewSide));
  work->Add(m_Preview, 0);
  top->Add(work, 0, wxALL | wxEXPAND, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* start = new wxButton(this, kImportStart, Text(kImportStart));
  auto* abort = new wxButton(this, kImportAbort, Text(kImportAbort));
  auto* cancel = new wxButton(this, kImportCancel, Text(kImportCancel));
  buttons->Add(start, 0, wxRIGHT, 4);
  buttons->Add(abort, 0);
  buttons->AddStretchSpacer();
  buttons->Add(cancel, 0);
  top->Add(buttons, 0, wxALL | wxEXPAND, 8);
  SetSizerAndFit(top);

  abort->Disable();  // nothing to abort before a start
  SetEscapeId(kImportCancel);
  SetAffirmativeId(wxID_NONE);
  start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
  abort->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAbort(); });
  browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
  // Cancel has three cases: after a run that waits for the user it ends with OK, before any start
  // it ends with Cancel, and otherwise it does nothing.
  cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (m_Waiting)
      EndWith(wxID_OK);
    else if (!m_Running && !m_Started)
      EndWith(wxID_CANCEL);
  });
  Bind(wxEVT_CLOSE_WINDOW, &CImportDlg::OnClose, this);
}

CImportDlg::~CImportDlg() {
  // Balances the busy cursor if the dialog goes away while it is still on.
  if (m_WaitCursor) wxEndBusyCursor();
}

bool CImportDlg::TransferDataToWindow() {
  // ChangeValue sets the text without sending a text event, which SetValue would do.
  m_FolderEdit->ChangeValue(wxString::FromUTF8(m_Folders));
  m_AutorunBox->SetValue(m_NextAutorun != 0);
  m_TypesEdit->ChangeValue(wxString::FromUTF8(m_TypesText));
  return true;
}

// The types are not read back, since their edit is read-only.
bool CImportDlg::TransferDataFromWindow() {
  m_Folders = m_FolderEdit->GetValue().utf8_string();
  m_NextAutorun = m_AutorunBox->GetValue() ? 1 : 0;
  return true;
}

int CImportDlg::RunFolders(ImportJob& job, bool auto_start) {
  // The job is only borrowed: the pointer is set for this call and cleared before it returns, so
  // the callbacks test it for null.
  m_Job = &job;
  m_AutoStart = auto_start;
  m_Paths.clear();
  TransferDataToWindow();
  m_Shown = true;
  if (m_AutoStart) {
    // Runs inside the modal loop, once the dialog is up.
    CallAfter([this] {
      Raise();
      Refresh();
      Update();
      OnStart();
    });
  }
  const int code = ShowModal();
  m_Job = nullptr;
  return code;
}

int CImportDlg::RunPaths(ImportJob& job, const std::vector<std::string>& paths) {
  m_Job = &job;
  m_AutoStart = false;
  m_Paths = paths;
  TransferDataToWindow();
  m_Shown = false;
  m_Abort = false;
  // OnStart is not used on this path, so its flags are set here. m_Started also turns OnStart and
  // OnBrowse into no-ops if the dialog is shown during the run.
  m_Started = true;
  EnableForRun();
  {
    // Modal without a window until the run shows the dialog.
    wxWindowDisabler others(this);
    m_Running = true;
    job.RunPaths(m_Paths, *this);
    m_Running = false;
  }
  Busy(false);
  if (WaitsForTheUser()) ShowModal();
  // The run may have shown the window through ShowDialog, outside any modal loop, so no EndModal
  // has hidden it.
  if (IsShown()) Hide();
  m_Job = nullptr;
  // Set by hand because this path may end without a modal loop that would have set the code.
  SetReturnCode(wxID_OK);
  return wxID_OK;
}

// More than a question: when the answer is true it has already set m_Waiting, disabled Abort and
// turned Cancel into the closing button. Both kinds of import call it once, after the job has
// returned.
bool CImportDlg::WaitsForTheUser() {
  if (m_Job == nullptr || !m_Job->m_Result.SomethingNotRead()) return false;
  // The run has said in its last phase what it could not read: the dialog
  // stays until the user has seen it, and Cancel becomes the way out.
  m_Waiting = true;
  platform::ui::EnableControl(FindWindow(kImportAbort), false);
  if (wxWindow* cancel = FindWindow(kImportCancel)) {
    cancel->SetLabel(Text(kImportCloseLabel));
    platform::ui::EnableControl(cancel, true);
    // The new label may need another width than the old one, so the sizers are run again.
    Layout();
  }
  return true;
}

// The autorun check box is not in the list and stays usable during a run.
void CImportDlg::EnableForRun() {
  for (int id : {kImportCancel, kImportStart, kImportBrowse, kImportFolders})
    platform::ui::EnableControl(FindWindow(id), false);
  platform::ui::EnableControl(FindWindow(kImportAbort), true);
}

void CImportDlg::OnStart() {
  // m_Started is not reset after a start, so a dialog starts once, even if the automatic start and
  // a click on Start both arrive.
  if (m_Running || m_Started) return;
  m_Started = true;
  m_Abort = false;
  EnableForRun();
  // The text is put into the form FolderTextForStart gives it and shown again, so the edit and
  // m_Folders agree with what the job receives.
  m_Folders = FolderTextForStart(m_FolderEdit->GetValue().utf8_string());
  m_FolderEdit->ChangeValue(wxString::FromUTF8(m_Folders));
  // With an empty folder text no job runs, and the code goes straight on to the ending below.
  if (m_Job != nullptr && !m_Folders.empty()) {
    m_Running = true;
    m_Job->RunFolders(m_Folders, *this);
    m_Running = false;
  }
  // Does nothing if the run has already turned the cursor off.
  Busy(false);
  // Reads the autorun box again, as the user may have changed it during the run.
  TransferDataFromWindow();
  // After a start the dialog closes by itself, also after an abort, unless
  // the run could not read something: then the user closes it.
  if (!WaitsForTheUser()) EndWith(wxID_OK);
}

// Only sets the flag; the run ends when it next asks ShouldStop and acts on the answer.
void CImportDlg::OnAbort() { m_Abort = true; }

void CImportDlg::OnBrowse() {
  if (m_Running || m_Started) return;
  platform::FileDialogRequest req;
  req.kind = platform::FileDialogKind::kFolder;
  req.title = res::Msg(res::msg::kBrowseImportFolder);
  req.initial_folder = m_FolderEdit->GetValue().utf8_string();
  const std::optional<std::string> chosen = platform::RunFileDialog(req);
  // Leaving the folder dialog without a choice keeps the present list.
  if (!chosen) return;
  const std::string text = ChosenFolderText(*chosen);
  if (text.empty()) return;
  // The chosen folder replaces the whole list.
  m_Folders = text;
  m_FolderEdit->ChangeValue(wxString::FromUTF8(text));
}

void CImportDlg::OnClose(wxCloseEvent& event) {
  if (m_Running) {
    // The run must end first: closing asks for an abort, as Abort does.
    m_Abort = true;
    if (event.CanVeto()) event.Veto();
    return;
  }
  if (m_Waiting)
    EndWith(wxID_OK);
  else if (!m_Started)
    EndWith(wxID_CANCEL);
}

void CImportDlg::EndWith(int code) { platform::ui::EndDialog(this, code); }

// ---- what the run shows ----------------------------------------------------------

void CImportDlg::SetText(int control, const std::string& text) {
  // An id without a control, or one of another kind, gives null and is ignored. SetLabelText shows
  // an ampersand in a file name as it is, where SetLabel would take it for a mnemonic.
  if (auto* label = dynamic_cast<wxStaticText*>(FindWindow(control)))
    label->SetLabelText(wxString::FromUTF8(text));
}

void CImportDlg::SetBar(int control, int percent) {
  if (control == kImportPhase1Bar) return;  // phase 1 has no measure
  if (auto* bar = dynamic_cast<wxGauge*>(FindWindow(control)))
    bar->SetValue(std::clamp(percent, 0, 100));
}

void CImportDlg::ShowPreview(const KitImage& thumbnail) {
  // A thumbnail that is invalid or not 24 bits deep leaves the previous picture in place.
  if (!thumbnail.IsValid() || thumbnail.GetBpp() != 24) return;
  wxImage image = ToWxImage(thumbnail);
  const wxSize size = m_Preview->GetSize();
  // Scales to the control's exact size without regard to proportions, and skips the work when the
  // sizes already match or the control has none.
  if (size.x > 0 && size.y > 0 && (image.GetWidth() != size.x || image.GetHeight() != size.y))
    image.Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
  m_Preview->SetBitmap(wxBitmap(image));
  m_Preview->Refresh();
  m_Preview->Update();
}

// Show does not block, unlike ShowModal, so the run that calls this goes on with the window
// visible.
void CImportDlg::ShowDialog() {
  Show(true);
  Raise();
  Refresh();
  Update();
}

// Asks for the key's present state instead of waiting for a key event, which a hidden dialog would
// not receive.
bool CImportDlg::EscapeDown() { return wxGetKeyState(WXK_ESCAPE); }

void CImportDlg::SetViewBusy(bool busy) {
  // Both the job and its callback may be absent; the request is then dropped.
  if (m_Job != nullptr && m_Job->m_ViewBusy) m_Job->m_ViewBusy(busy);
}

void CImportDlg::Redraw() {
  if (m_Job != nullptr && m_Job->m_Redraw) m_Job->m_Redraw();
}

void CImportDlg::Status(const std::string& text) {
  if (m_StatusLine) m_StatusLine(text);
}

bool CImportDlg::ShouldStop() {
  // Pumping comes before the flag is read, so a click on Abort already in the queue counts in this
  // very answer.
  platform::ui::PumpMessages();
  return m_Abort;
}

void CImportDlg::Busy(bool on) {
  // wxBeginBusyCursor and wxEndBusyCursor are counted, so each begin needs one end. Two calls of
  // Busy(true) begin once, and a single Busy(false) restores the cursor.
  if (on == m_WaitCursor) return;
  m_WaitCursor = on;
  if (on)
    wxBeginBusyCursor();
  else
    wxEndBusyCursor();
}

// ---- the runner ----------------------------------------------------------------------

bool WxImportRunner::RunFolders(FolderImportRequest& request, ImportJob& job) {
  CImportDlg dlg(m_Parent);
  dlg.m_Folders = request.m_Folders;
  dlg.m_NextAutorun = request.m_NextAutorun;
  dlg.m_TypesText = request.m_TypesText;
  dlg.m_StatusLine = m_StatusLine;
  // On Cancel the request keeps its values. After OK it takes over the folder text and autorun
  // choice the dialog ended with.
  if (dlg.RunFolders(job, request.m_AutoStart) != wxID_OK) return false;
  request.m_Folders = dlg.m_Folders;
  request.m_NextAutorun = dlg.m_NextAutorun;
  return true;
}

void WxImportRunner::RunPaths(const std::vector<std::string>& paths, bool remake,
                              const std::string& types_text, ImportJob& job) {
  CImportDlg dlg(m_Parent);
  dlg.m_TypesText = types_text;
  dlg.m_Remake = remake;
  dlg.m_StatusLine = m_StatusLine;
  // The answer is not tested, since RunPaths has no other outcome than wxID_OK; what could not be
  // read is in the job's result.
  dlg.RunPaths(job, paths);
}
