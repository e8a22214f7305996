// The similarity view's commands without a window (similarity_commands.h).
#include "view/similarity_commands.h"

#include "catalog/colour_histogram.h"
#include "catalog/dup_list.h"
#include "catalog/picture_db.h"
#include "catalog/similarity_scale.h"
#include "platform/file_io.h"
#include "platform/pump.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "view/colour_pick.h"
#include "view/similarity_order.h"
#include "view/view_state.h"

namespace view {

// The sink may be null; scoring then runs without any texts.
void ColourScoreProgress::Status(const std::string& text) {
  if (status_ != nullptr) status_->Status(text);
}

void ColourScoreProgress::Progress(std::int64_t done, std::int64_t total) {
  // A total of zero would divide by zero in the percentage; 50 of 200 gives 25.0.
  if (total == 0) return;
  Status(res::FormatMsg(res::msg::kColourScoreProgress, static_cast<int>(done),
                        static_cast<int>(total), done * 100.0 / total));
  // Window messages are handled here, in the middle of the scoring, so their handlers can run
  // before the scores are complete.
  PumpMessages();
}

void ColourScoreProgress::Busy(bool on) {
  if (status_ != nullptr) status_->Busy(on);
}

void ColourModeOrders::ResortByPathAndGroup(catalog::CPictureDb& db,
                                            platform::ProgressSink* progress) {
  inner_.ResortByPathAndGroup(db, progress);
}

void ColourModeOrders::RebuildListOrder(int mode, catalog::CPictureDb& db) {
  inner_.RebuildListOrder(mode, db);
}

void ColourModeOrders::OrderByColourSimilarity(catalog::CPictureDb& db, int reference) {
  platform::BusyScope wait(progress_);
  DbSimilarityCatalogue cat(db);
  ColourScoreProgress scoring(progress_);
  // The one reference is passed as both the selected and the shown record, so it is the one used
  // either way; a negative one scores nothing. The view:: prefix reaches the free function, which
  // the member of the same name would otherwise hide.
  view::OrderByColourSimilarity(cat, reference, reference, reference_, &scoring);
}

void ColourModeOrders::OrderByFftSimilarity(catalog::CPictureDb& db) {
  DbSimilarityCatalogue cat(db);
  view::OrderByFftSimilarity(cat, state_.m_PreciseColour != 0, edge_, state_.m_ItemsOnScreen,
                             progress_);
}

bool OrderBySingleColour(ViewState& state, catalog::CPictureDb& db, ModeOrders& orders,
                         catalog::ColourHistogram& reference, std::uint32_t colour,
                         platform::ProgressSink* progress) {
  if (state.settings.PictureDrawMode != settings::kModeColourSimilar) return false;
  platform::BusyScope wait(progress);
  // The mask keeps the low 24 bits for the histogram. It must be filled before ScoreByColour
  // measures the records against it.
  catalog::MakeSingleColourHistogram(colour & 0xFFFFFF, reference);
  ColourScoreProgress scoring(progress);
  db.ScoreByColour(&reference, &scoring, MeasureOfColour(colour), false);
  // The order step of the next paint would sort as well; the view is shown
  // in the new order at once.
  orders.OrderByFftSimilarity(db);
  state.settings.PicStartIndex = 0;
  state.m_FirstRowOffset = 0.0;
  state.m_TransitionPending = 1;
  return true;
}

void ShowSimilarGroups(ViewState& state) {
  state.m_SimilarGroups = 1;
  state.settings.PicStartIndex = 0;
  state.m_FirstRowOffset = 0.0;
  // The selection holds record indices, and a sort by score, as in ShowDupList, can put other
  // records at those places.
  state.m_Selection.clear();
  state.settings.PictureDrawMode = settings::kModeColourSimilar;
}

bool DupListExists(const std::string& folder) {
  // Folder and file name are joined as they stand; no separator is put between them.
  return platform::IsRegularFile(folder + catalog::kDupListFileName);
}

DupListView ShowDupList(ViewState& state, catalog::CPictureDb& db, const std::string& folder) {
  DupListView result;
  result.read = catalog::ReadDupList(db, folder, &result.header);
  // An unreadable list ends here, before the sort and the change of mode.
  if (!result.read) return result;
  // This key, derived from the record count, stands for "not in the list"; each record with a
  // different score counts as listed.
  const std::int32_t not_listed = catalog::NotListedKey(db.GetRecordCount());
  for (const catalog::DbRecord& r : db.Records()) {
    if (r.m_Score != not_listed) ++result.listed;
  }
  db.SortByScore();
  if (result.listed > 0) ShowSimilarGroups(state);
  return result;
}

}  // namespace view
