/*
 * Answers requests for messages, files, folders and colours with modal wx dialogs. A request is
 * turned into wx text and style flags, the dialog runs until the user closes it, and the outcome
 * is mapped back to the platform's own types, with nullopt for a cancelled file, folder or colour
 * choice. One shared responder, registered by InstallWxDialogResponder, does this.
 */
#include "platform/ui/wx_dialogs.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace platform::ui {

namespace {

wxString Wx(const std::string& s) { return wxString::FromUTF8(s.data(), s.size()); }
std::string Utf8(const wxString& s) {
  // The buffer is kept in a local because its bytes may go with it; the explicit length keeps
  // embedded NULs.
  const wxScopedCharBuffer buf = s.utf8_str();
  return std::string(buf.data(), buf.length());
}

// With no top window yet the dialog simply gets no parent.
wxWindow* Parent() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

}  // namespace

// Label and patterns alternate, as wx expects: {"Images", "*.png"} and {"All", "*"} give
// "Images|*.png|All|*".
std::string WildcardText(const std::vector<std::pair<std::string, std::string>>& filters) {
  if (filters.empty()) return "*";
  std::string out;
  for (const auto& [label, patterns] : filters) {
    if (!out.empty()) out += '|';
    out += label;
    out += '|';
    out += patterns;
  }
  return out;
}

long MessageStyle(MsgIcon icon, MsgButtons buttons) {
  long style = 0;
  switch (buttons) {
    case MsgButtons::kOk: style |= wxOK; break;
    case MsgButtons::kOkCancel: style |= wxOK | wxCANCEL; break;
    case MsgButtons::kYesNo: style |= wxYES_NO; break;
    case MsgButtons::kYesNoCancel: style |= wxYES_NO | wxCANCEL; break;
  }
  switch (icon) {
    case MsgIcon::kNone: style |= wxICON_NONE; break;
    case MsgIcon::kError: style |= wxICON_ERROR; break;
    case MsgIcon::kWarning: style |= wxICON_WARNING; break;
    case MsgIcon::kInfo: style |= wxICON_INFORMATION; break;
    case MsgIcon::kQuestion: style |= wxICON_QUESTION; break;
  }
  return style;
}

MsgAnswer AnswerFromId(int id, MsgButtons buttons) {
  switch (id) {
    case wxID_OK: return MsgAnswer::kOk;
    case wxID_YES: return MsgAnswer::kYes;
    case wxID_NO: return MsgAnswer::kNo;
    default: break;
  }
  // Closed without a choice (Escape, the window's close box).
  switch (buttons) {
    case MsgButtons::kOk: return MsgAnswer::kOk;
    case MsgButtons::kYesNo: return MsgAnswer::kNo;
    default: return MsgAnswer::kCancel;
  }
}

// Red sits in the lowest byte: (255, 128, 0) gives 0x0080FF. ColourDialog unpacks its initial
// colour in the same order.
std::uint32_t ColourValue(unsigned char r, unsigned char g, unsigned char b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
         (static_cast<std::uint32_t>(b) << 16);
}

MsgAnswer WxDialogResponder::Message(const MessageRequest& req) {
  wxMessageDialog dlg(Parent(), Wx(req.text), Wx(req.caption), MessageStyle(req.icon, req.buttons));
  // wx sets both labels in one call, so a single custom label is ignored and the standard ones
  // stay.
  if (req.buttons == MsgButtons::kOkCancel && !req.ok_label.empty() && !req.cancel_label.empty())
    dlg.SetOKCancelLabels(Wx(req.ok_label), Wx(req.cancel_label));
  return AnswerFromId(dlg.ShowModal(), req.buttons);
}

std::optional<std::string> WxDialogResponder::FileDialog(const FileDialogRequest& req) {
  if (req.kind == FileDialogKind::kFolder) {
    wxDirDialog dlg(Parent(), Wx(req.title), Wx(req.initial_folder),
                    wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return std::nullopt;
    return Utf8(dlg.GetPath());
  }
  long style = req.kind == FileDialogKind::kOpen ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : wxFD_SAVE;
  // Without this flag an existing name is returned unasked, and the caller has to deal with the
  // overwrite.
  if (req.kind == FileDialogKind::kSave && req.confirm_overwrite) style |= wxFD_OVERWRITE_PROMPT;
  wxFileDialog dlg(Parent(), Wx(req.title), Wx(req.initial_folder), Wx(req.initial_name),
                   Wx(WildcardText(req.filters)), style);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  return Utf8(dlg.GetPath());
}

std::optional<std::uint32_t> WxDialogResponder::ColourDialog(const ColourDialogRequest& req) {
  wxColourData data;
  data.SetChooseFull(true);
  data.SetColour(wxColour(req.initial & 0xFF, (req.initial >> 8) & 0xFF, (req.initial >> 16) & 0xFF));
  wxColourDialog dlg(Parent(), &data);
  if (dlg.ShowModal() != wxID_OK) return std::nullopt;
  const wxColour c = dlg.GetColourData().GetColour();
  return ColourValue(c.Red(), c.Green(), c.Blue());
}

void InstallWxDialogResponder() {
  // Static, so the registered pointer stays valid after this function returns; repeated calls
  // register the same object.
  static WxDialogResponder responder;
  platform::SetDialogResponder(&responder);
}

}  // namespace platform::ui
