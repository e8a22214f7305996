// CSearchBarDlg (dialog 168), the search bar in the strip above the view:
// the separator kind of the list views (combo 1202), the search edit (1126),
// the incremental check (1128) and the search button (1127). It decides
// nothing: a search and a chosen kind go to its host (the frame, which hands
// them to the view). Only what the user types starts an incremental search;
// texts the program puts into the edit (the placeholder, the chips' words)
// never do.
#pragma once

#include <string>

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;

namespace view::ui {

class CSearchBarDlg : public wxPanel {
 public:
  static constexpr int kIdSearchEdit = 1126;
  static constexpr int kIdSearch = 1127;
  static constexpr int kIdIncremental = 1128;
  static constexpr int kIdDivide = 1202;
  // The bar's least height in the strip.
  static constexpr int kHeight = 24;

  // Where the user's input goes.
  class Host {
   public:
    virtual ~Host() = default;
    // A search for the text as typed.
    virtual void Search(const std::string& text) = 0;
    // The separator kind chosen in the combo (its code).
    virtual void SetViewDivideMode(int kind) = 0;
  };

  CSearchBarDlg(wxWindow* parent, Host* host);

  // The edit's text, without an event.
  void SetSearchText(const std::string& text);
  std::string SearchText() const;
  // Selects the entry of a kind; an unknown code changes nothing.
  void SetDivideMode(int kind);
  // The kind of the selected entry; -1 when none is selected.
  int DivideMode() const;
  void EnableDivideCombo(bool enable);
  // The incremental check, 0 or 1.
  void SetIncremental(int on);
  int Incremental() const;
  // The height the bar needs for its controls to show whole (at least kHeight).
  int RowHeight() const;

  wxTextCtrl* SearchEdit() const { return m_Edit; }
  wxChoice* DivideCombo() const { return m_Divide; }

 private:
  void OnSearch(wxCommandEvent& event);
  void OnTextChange(wxCommandEvent& event);
  void OnDivide(wxCommandEvent& event);
  // The placeholder goes when the user turns to the edit.
  void ClearPlaceholder();

  Host* m_Host;
  wxChoice* m_Divide = nullptr;
  wxTextCtrl* m_Edit = nullptr;
  wxCheckBox* m_Incremental = nullptr;
  wxButton* m_SearchButton = nullptr;
};

}  // namespace view::ui
