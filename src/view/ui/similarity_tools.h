// The view's similarity tools: the colour picker window (command 32971) and
// its callback, the reference histogram of the colour orders, the orders of
// mode 7 for the view's switches, and the similar-image tool (command 32973)
// with its question about the kept result, its dialog and the list file in
// the program folder. The view holds one; its commands are rows of their own.
#pragma once

#include <vector>

#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include "catalog/db_record.h"
#include "view/similarity_commands.h"
#include "view/ui/colour_pick_dlg.h"
#include "view/ui/view_commands.h"

class CPictureView;

namespace view::ui {

class SimilarityTools {
 public:
  explicit SimilarityTools(CPictureView& view) : view_(view) {}
  ~SimilarityTools();
  SimilarityTools(const SimilarityTools&) = delete;
  SimilarityTools& operator=(const SimilarityTools&) = delete;

  catalog::ColourHistogram& Reference() { return reference_; }
  // The orders a mode switch of the view runs: mode 7's over `inner`; with
  // Ctrl held the spectra are taken of the edges.
  ColourModeOrders Orders(ModeOrders& inner, platform::ProgressSink* progress);

  // Command 32971: the picker opened at its saved place, or raised.
  void OpenPicker();
  bool PickerOpen() const { return picker_ != nullptr; }
  CColorPickDlg* Picker() const { return picker_.get(); }
  // Closes the picker as its close box does (its place is kept).
  void ClosePicker();
  // The picker's callback.
  void OnColorPicked(const ColorPickInfo& info);

  // Command 32973.
  void RunSimilarImageTool();
  // Tests shorten the stop pause of the tool's dialog and script its Escape.
  int m_StopPauseMs = 1000;
  std::function<bool()> m_EscapeHeld;

 private:
  CPictureView& view_;
  catalog::ColourHistogram reference_;
  wxWeakRef<CColorPickDlg> picker_;
  wxRect picker_rect_;
};

// The rows of commands 32971 and 32973 for the view's table.
std::vector<ViewCommand> SimilarityCommandRows();

}  // namespace view::ui
