// CTitleBarDlg (dialog 172), the title bar in the strip above the view: a
// static "Title", the title edit (1147, at most 256 characters), the button
// that applies it (1149) and the zoom slider (1165, 0..100, with its tool
// tip). It decides nothing: an applied title and a moved slider go to its
// host (the frame, which hands them to the view); the view fills the edit and
// sets the slider. Setting the edit or the slider from the program sends no
// event back.
#pragma once

#include <string>

#include <wx/panel.h>

#include "view/title_edit.h"

class wxButton;
class wxSlider;
class wxTextCtrl;

namespace view::ui {

class CTitleBarDlg : public wxPanel {
 public:
  static constexpr int kIdTitleEdit = 1147;
  static constexpr int kIdUpdate = 1149;
  static constexpr int kIdZoomSlider = 1165;
  static constexpr int kMaxTitleChars = 256;
  static constexpr int kSliderMax = 100;
  // The bar's least height in the strip.
  static constexpr int kHeight = 24;

  // Where the user's input goes.
  class Host {
   public:
    virtual ~Host() = default;
    // The title to give the selected pictures (empty for none).
    virtual void SetTitleText(const std::string& title) = 0;
    // The slider's new position, 0..100.
    virtual void SetZoomSlider(int position) = 0;
  };

  CTitleBarDlg(wxWindow* parent, Host* host);

  // The slider's position, held to 0..100, without an event.
  void SetSliderPos(int position);
  int SliderPos() const;
  // The height the bar needs for its controls to show whole (at least kHeight).
  int RowHeight() const;
  // The edit's text and whether the edit and the button take input.
  void SetTitleEdit(const view::TitleEditContent& content);
  std::string TitleText() const;
  // The user is working in the edit (the view then leaves the focus alone);
  // cleared when a title is applied.
  bool EditFocused() const { return m_EditFocused; }

  wxTextCtrl* TitleEdit() const { return m_TitleEdit; }
  wxButton* UpdateButton() const { return m_UpdateButton; }
  wxSlider* ZoomSlider() const { return m_ZoomSlider; }

 private:
  void OnUpdate(wxCommandEvent& event);
  void OnSlider(wxCommandEvent& event);
  // The user starts working in the edit: the placeholder goes.
  void BeginEditing();

  Host* m_Host;
  wxTextCtrl* m_TitleEdit = nullptr;
  wxButton* m_UpdateButton = nullptr;
  wxSlider* m_ZoomSlider = nullptr;
  bool m_EditFocused = false;
};

}  // namespace view::ui
