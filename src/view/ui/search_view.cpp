// The view's search bar and the search run from it (see picture_view.h): the
// bar kept in step with the view, and a search text shown in the search
// view with its order rebuilt at once, matched records first.
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "settings/view_mode.h"
#include "view/list_orders.h"
#include "view/ui/picture_view.h"
#include "view/ui/status_line_sink.h"

void CPictureView::AttachSearchBar(view::ui::CSearchBarDlg* bar) {
  m_SearchBar = bar;
  if (m_SearchBar == nullptr) return;
  m_SearchBar->SetIncremental(m_State.settings.m_CHECK_QUERY_INCREMENTAL);
  ShowDivideKind();
}

void CPictureView::SearchByKeywordText(const std::string& text) {
  if (m_TornDown) return;
  wxBusyCursor wait;
  if (m_State.settings.PictureDrawMode != settings::kModeSearch) {
    SwitchViewMode(settings::kModeSearch);
    // A switch the view refused (a long operation holds it) searches nothing.
    if (m_State.settings.PictureDrawMode != settings::kModeSearch) return;
    if (m_SearchBar != nullptr) {
      // The toolkit selects an entry's whole text when it takes the focus;
      // the next key typed must add to it, not replace it.
      m_SearchBar->SearchEdit()->SetFocus();
      m_SearchBar->SearchEdit()->SetInsertionPointEnd();
    }
  }
  view::ApplySearchText(m_State, m_ListState, m_Db, m_KeywordPalette, text);
  RebuildSearchOrder();
  SetStatusText(std::string());
  Refresh(false);
  Update();
}

void CPictureView::RebuildSearchOrder() {
  if (m_State.settings.PictureDrawMode != settings::kModeSearch) return;
  view::ui::StatusLineSink sink(*this);
  view::ListOrders orders(m_State, m_ListState, &sink);
  orders.Rebuild(settings::kModeSearch, m_Db);
}

void CPictureView::SearchByCheckedChips() {
  if (m_State.settings.PictureDrawMode != settings::kModeSearch) return;
  wxBusyCursor wait;
  view::ui::StatusLineSink sink(*this);
  view::ListOrders orders(m_State, m_ListState, &sink);
  const std::string shown =
      view::SearchByCheckedChips(m_State, m_ListState, m_Db, m_KeywordPalette, orders);
  if (m_SearchBar != nullptr) m_SearchBar->SetSearchText(shown);
  SetStatusText(std::string());
  Refresh(false);
}
