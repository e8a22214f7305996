// The view's side of the search (search_commands.h).
#include "view/search_commands.h"

#include <algorithm>

#include "catalog/keyword_palette.h"
#include "catalog/keyword_search.h"
#include "catalog/note_search.h"
#include "catalog/picture_db.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"
#include "view/list_orders.h"
#include "view/list_view_state.h"
#include "view/view_state.h"

namespace view {
namespace {

// A chip row in the keyword pane.
constexpr double kChipRow = 16.0;

// The search view starts again at its first item and searches again.
void RestartSearchView(ViewState& state, ListViewState& list) {
  // Position, row offset and run index all belong to the old result, so they are reset together
  // before the first search pass is asked for.
  state.settings.PicStartIndex = 0;
  state.m_FirstRowOffset = 0.0;
  list.run_index.clear();
  state.m_SearchPass = 1;
}

}  // namespace

void ApplySearchText(ViewState& state, ListViewState& list, catalog::CPictureDb& db,
                     catalog::CKeywordPalette& palette, const std::string& text) {
  state.m_Selection.clear();
  catalog::SearchFilter filter = catalog::BuildSearchFilter(text);
  // Has to come before the move below, which leaves filter.words without usable content.
  catalog::CheckChipsOfFilter(palette, filter.words);
  list.filter_words = std::move(filter.words);
  list.no_keywords = filter.no_keywords;
  RestartSearchView(state, list);
  db.MarkResort();
  state.m_TransitionPending = 1;
}

std::string BuildKeywordFilter(ListViewState& list, const catalog::CKeywordPalette& palette) {
  // The no-keywords flag goes in from the list and is not copied back; only the words are replaced
  // by those of the checked chips.
  catalog::SearchFilter filter{{}, list.no_keywords};
  std::string shown = catalog::BuildFilterFromChips(palette, filter);
  list.filter_words = std::move(filter.words);
  return shown;
}

bool SelectByCheckedKeywords(ViewState& state, ListViewState& list, const catalog::CPictureDb& db,
                             const catalog::CKeywordPalette& palette, bool refresh,
                             std::string* bar_text) {
  // Refused before anything is changed, so a false return leaves the selection, filter and bar
  // text as they were.
  if (state.settings.PictureDrawMode == settings::kModeSinglePicture) return false;
  // Chosen from the visible items, not from the whole catalogue. Without `refresh` this is the
  // only change, and the running search keeps its filter.
  state.m_Selection = catalog::SelectByCheckedKeywords(palette, state.m_VisibleItems, db.Records());
  if (refresh) {
    std::string shown = BuildKeywordFilter(list, palette);
    if (bar_text != nullptr) *bar_text = std::move(shown);
    RestartSearchView(state, list);
  }
  return true;
}

std::string SearchByCheckedChips(ViewState& state, ListViewState& list, catalog::CPictureDb& db,
                                 const catalog::CKeywordPalette& palette, ListOrders& orders) {
  std::string shown = BuildKeywordFilter(list, palette);
  RestartSearchView(state, list);
  // The marks move with their records through the re-sort.
  db.ClearSelectMarks();
  for (int index : state.m_Selection) db.SetSelectMark(index);
  orders.Rebuild(settings::kModeSearch, db);
  // Rebuilt from the marks in ascending index order, so the order in which the items were picked
  // is not kept and duplicates fold into one.
  state.m_Selection.clear();
  for (std::size_t i = 0; i < db.Records().size(); ++i)
    if (db.Records()[i].m_SelectMark == 1) state.m_Selection.push_back(static_cast<int>(i));
  db.ClearSelectMarks();
  return shown;
}

void SelectFilterMatches(ViewState& state, ListViewState& list, const catalog::CPictureDb& db) {
  // Works on a copy, so the list's words stay as they are; only the flag is written back after the
  // match.
  catalog::SearchFilter filter{list.filter_words, list.no_keywords};
  state.m_Selection = catalog::ListFilterMatches(filter, db.Records());
  list.no_keywords = filter.no_keywords;
}

NoteFindResult FindNoteText(ViewState& state, catalog::CPictureDb& db, const std::string& text,
                            int direction) {
  // Emptied before the walk, so a search that fails leaves nothing selected, while the camera
  // stays where it was.
  state.m_Selection.clear();
  const catalog::NoteSearchResult walk =
      catalog::FindNoteText(db, text, direction, state.m_Camera.m_CenterX);
  NoteFindResult result;
  if (walk.loop_error) {
    result.message = res::Res().String(res::str::kNoteSearchLoop);
    return result;
  }
  // An index outside the catalogue stands for no match. A direction of 0 gets the same message as
  // a forward search.
  if (!db.IsValidIndex(walk.found)) {
    result.message = res::Msg(direction < 0 ? res::msg::kNoteNotFoundBackward : res::msg::kNoteNotFound);
    return result;
  }
  const catalog::DbRecord& note = db.Records()[static_cast<std::size_t>(walk.found)];
  state.m_Camera.m_CenterX = note.TimeKey();
  state.m_Camera.m_CenterY = note.m_OffsetY;
  // Called after both centre coordinates are set, so that what the camera derives from them
  // matches the new position.
  state.m_Camera.Recalc();
  state.m_Selection.push_back(walk.found);
  result.found = true;
  return result;
}

double NewChipTop(const SearchState& search, const catalog::CKeywordPalette& palette) {
  // A press position of 0 or more wins; a negative one means there is none, and the chip goes
  // below the lowest row. Chips at 0 and 32 give 32 + 16 = 48, and an empty palette gives 0.
  if (search.keyword_press_y >= 0.0) return search.keyword_press_y;
  double top = 0.0;
  for (const catalog::KeywordPaletteItem& item : palette.Items()) top = std::max(top, item.m_Y + kChipRow);
  return top;
}

bool KeepNoteSearchText(SearchState& search, const std::string& typed) {
  // Stored even when nothing is left after trimming, so blank input also wipes the earlier search
  // text and returns false.
  search.note_text = std::string(platform::TrimBlanks(typed));
  return !search.note_text.empty();
}

}  // namespace view
