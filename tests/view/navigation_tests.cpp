// Navigation in every view mode: the time steps of free placement, the
// picture steps of the single-picture view with its selection, hit and
// slideshow rules, the row steps of the lists, pages, the ends and Enter.
#include "view/navigation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "res/ids.h"
#include "view/catalogue_fixture.h"
#include "view/list_orders.h"
#include "view/list_view_state.h"

namespace view {
namespace {

// Fixture with twenty records placed one day apart, from day 1 to day 20. The camera's x axis
// counts days, so record i stands at x = i + 1; the free placement test relies on this.
class NavigationTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    std::vector<catalog::DbRecord> records;
    for (int i = 0; i < 20; ++i)
      records.push_back(Record("/p/" + std::to_string(100 + i) + ".jpg", 86400 * (i + 1), 0.0f));
    // Each record starts as a match, so a test can make a single gap by clearing one flag.
    for (auto& r : records) r.m_Matched = 1;
    catalog::PictureDbTestAccess::SetRecords(db_, std::move(records));
    // Times rise with i, so sorting leaves record i at index i and tests can address records by
    // number.
    db_.SortByPlacedTime();
    list_.layout.metrics.items_per_row = 2;
  }
  catalog::DbRecord& At(int i) { return catalog::PictureDbTestAccess::Records(db_)[i]; }
  // The context works on the fixture's own state rather than a copy: tests change the mode,
  // selection or settings after building it, and the next call sees the change.
  NavigationContext Context() { return NavigationContext{state_, list_, db_, orders_}; }
  void Mode(int mode) { state_.settings.PictureDrawMode = mode; }

  ListViewState list_;
  // Has to stay below list_, because members are initialised in declaration order and this
  // constructor receives list_.
  ListOrders orders_{state_, list_, nullptr};
};

TEST_F(NavigationTest, TimeStepsMoveRowsInTheListsAndPicturesInTheSinglePicture) {
  struct Case {
    int seconds, pictures;
    int list_start;  // from 0, two to a row, in the favourites view
    int picture;     // from picture 0 of 2000
  };
  // The lists go by the seconds, the single picture by the picture count. A week is 604800 / 86400
  // = 7 rows of two, so 14. Thirty rows would be 60, past the twenty records, so the start is held
  // at 18, as it is for the year.
  const std::vector<Case> cases = {
      {86400, 1, 2, 1},          // a day: one row, one picture
      {604800, 100, 14, 100},    // a week: seven rows, 100 pictures
      {2592000, 10, 18, 10},     // a month: thirty rows (then the last row), 10 pictures
      {31536000, 1000, 18, 1000},
  };
  // The largest picture step is 1000, so the twenty fixture records would not do. They are swapped
  // in only after the list loop, whose expected values depend on twenty.
  std::vector<catalog::DbRecord> many(2000, Record("/p/x.jpg", 0, 0.0f));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Mode(3);
    state_.settings.PicStartIndex = 0;
    // A non-zero offset makes it visible that a step lines the view up with a row start again.
    state_.m_FirstRowOffset = 0.5;
    NavigationContext context = Context();
    EXPECT_TRUE(Navigate(context, c.seconds, c.pictures).changed);
    EXPECT_EQ(state_.settings.PicStartIndex, c.list_start);
    EXPECT_EQ(state_.m_FirstRowOffset, 0);
  }
  catalog::PictureDbTestAccess::SetRecords(db_, many);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pictures);
    Mode(1);
    state_.m_CurrentRecord = 0;
    NavigationContext context = Context();
    const NavigationResult r = Navigate(context, c.seconds, c.pictures);
    EXPECT_EQ(r.show_picture, c.picture);
    // The prefetch index is where the same step would land next. It is not held to the catalogue:
    // the step of 1000 gives 2000, one past the last index.
    EXPECT_EQ(r.prefetch, 2 * c.picture);
    EXPECT_EQ(state_.m_CurrentRecord, c.picture);
  }
}

// The selection is walked in ascending index order, not in the order it was made. From 2, the note
// at 3 and the other file at 6 are passed over, so the step lands on 9. Running off either end
// shows nothing, reports a message for that end and leaves the current record in place.
TEST_F(NavigationTest, PictureStepsKeepToTheSelectionAndSkipOtherKinds) {
  Mode(1);
  At(3).m_Kind = catalog::kKindNote;
  At(6).m_Kind = catalog::kKindOtherFile;
  state_.m_Selection = {9, 3, 6, 2};
  state_.m_CurrentRecord = 2;
  NavigationContext c = Context();
  EXPECT_EQ(Navigate(c, 86400, 1).show_picture, 9);
  const NavigationResult end = Navigate(c, 86400, 1);
  EXPECT_EQ(end.show_picture, -1);
  EXPECT_EQ(end.error_message, res::msg::kNoMorePicturesInSelectionEnd);
  EXPECT_EQ(state_.m_CurrentRecord, 9);
  EXPECT_EQ(Navigate(c, -86400, -1).show_picture, 2);
  EXPECT_EQ(Navigate(c, -86400, -1).error_message, res::msg::kNoMorePicturesInSelection);
  // Without a selection the whole catalogue is walked, and its ends have a message of their own.
  state_.m_Selection.clear();
  state_.m_CurrentRecord = 0;
  EXPECT_EQ(Navigate(c, -86400, -1).error_message, res::msg::kNoMorePictures);
}

// With this return mode, the unmatched record 5 ends the walk although the records from 6 on
// match: a miss is a boundary here and is not skipped as a note would be.
TEST_F(NavigationTest, PictureStepsFromTheSearchStopAtTheFirstMiss) {
  Mode(1);
  state_.m_ReturnMode = 6;
  At(5).m_Matched = 0;
  state_.m_CurrentRecord = 4;
  NavigationContext c = Context();
  EXPECT_EQ(Navigate(c, 86400, 1).error_message, res::msg::kNoMorePicturesEnd);
  EXPECT_EQ(state_.m_CurrentRecord, 4);
}

// A slideshow that runs out ends without an error message. The endless one wraps to
// slideshow_start, here 7, and not to record 0.
TEST_F(NavigationTest, SlideshowEndsOrGoesOnAtItsStart) {
  Mode(1);
  state_.m_SlideshowRunning = 1;
  state_.m_CurrentRecord = 19;
  NavigationContext c = Context();
  c.slideshow_start = 7;
  const NavigationResult ended = Navigate(c, 0, 1);
  EXPECT_TRUE(ended.end_slideshow);
  EXPECT_EQ(ended.error_message, 0);
  state_.settings.m_SLIDESHOW_ENDLESS = 1;
  EXPECT_EQ(Navigate(c, 0, 1).show_picture, 7);
  // With no picture to show anywhere, the endless show ends instead of spinning.
  for (int i = 0; i < 20; ++i) At(i).m_Kind = catalog::kKindNote;
  EXPECT_TRUE(Navigate(c, 0, 1).end_slideshow);
}

TEST_F(NavigationTest, FreePlacementStepsAlongTheTimeAxis) {
  Mode(0);
  state_.m_Camera.m_CenterX = 5.5;
  NavigationContext c = Context();
  NavigationResult r = StepDay(c, 86400, 1);  // the first picture right of 6.5
  EXPECT_TRUE(r.visible_items);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, 7);
  StepDay(c, -86400, -1);  // the last one left of 6
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, 5);
  Navigate(c, 604800, 100);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, 12);
  state_.m_Camera.m_CenterX = 40;
  EXPECT_FALSE(StepDay(c, 86400, 1).changed);  // nothing beyond
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, 40);
  // The width is taken before the page step, which moves by nine tenths of it, so a tenth of the
  // old view stays visible.
  const double width = state_.m_Camera.m_Right - state_.m_Camera.m_Left;
  StepPage(c, false);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, 40 + 0.9 * width);
}

TEST_F(NavigationTest, PagesAndEndsInTheLists) {
  Mode(3);
  At(0).m_Kind = catalog::kKindNote;
  At(1).m_Kind = catalog::kKindNote;
  NavigationContext c = Context();
  GoToFirstOrLast(c, true);  // Home skips the leading notes
  EXPECT_EQ(state_.settings.PicStartIndex, 2);
  // A page is 3 * 2 = 6 records, hence 2 + 6 = 8 and back again.
  StepPage(c, false);  // three rows of two
  EXPECT_EQ(state_.settings.PicStartIndex, 8);
  StepPage(c, true);
  EXPECT_EQ(state_.settings.PicStartIndex, 2);
  GoToFirstOrLast(c, false);  // End: the start of the last row
  EXPECT_EQ(state_.settings.PicStartIndex, 18);
  Mode(1);
  GoToFirstOrLast(c, false);  // the last record whatever its kind
  EXPECT_EQ(state_.m_CurrentRecord, 19);
}

TEST_F(NavigationTest, FolderViewStepsByRowsOfItsGroups) {
  Mode(2);
  // Folders of 3 and 17 records, two to a row: rows at 0, 2, 3, 5 ...
  for (int i = 0; i < 3; ++i) At(i).m_Path = "/a/" + std::to_string(i) + ".jpg";
  // The paths were changed directly in the records, so the order is marked as out of date before
  // the resort.
  db_.MarkResort();
  orders_.ResortByPathAndGroup(db_, nullptr);
  state_.settings.PicStartIndex = 2;
  NavigationContext c = Context();
  // The first folder's last row holds only record 2, so one row down moves the start by one and
  // not by items_per_row.
  Navigate(c, 86400, 1);
  EXPECT_EQ(state_.settings.PicStartIndex, 3);
  Navigate(c, -86400, -1);
  EXPECT_EQ(state_.settings.PicStartIndex, 2);
}

// Enter opens the first entry of the selection as it was made, 5 and not the lower 2, unlike the
// arrow steps, which go by index. In the single picture it returns to the list even with a
// selection set.
TEST_F(NavigationTest, EnterOpensReturnsOrCentresOnToday) {
  NavigationContext c = Context();
  Mode(0);
  EXPECT_EQ(OnEnter(c, false, 86400 * 30).action, EnterAction::kCentredOnToday);
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, 30);
  Mode(4);
  EXPECT_EQ(OnEnter(c, false, 0).action, EnterAction::kNothing);
  state_.m_Selection = {5, 2};
  EnterResult open = OnEnter(c, false, 0);
  EXPECT_EQ(open.action, EnterAction::kOpen);
  EXPECT_EQ(open.record, 5);
  EXPECT_EQ(open.kind, catalog::kKindPicture);
  EXPECT_EQ(OnEnter(c, true, 0).action, EnterAction::kOpenWithAssociation);
  Mode(1);
  EXPECT_EQ(OnEnter(c, false, 0).action, EnterAction::kReturnToList);
}

// With no records a last index would be -1, so each mode has to leave the start at 0 for steps,
// pages and both ends.
TEST_F(NavigationTest, EmptyCatalogueMovesNothing) {
  catalog::PictureDbTestAccess::SetRecords(db_, {});
  NavigationContext c = Context();
  for (int mode : {0, 1, 2, 3, 4, 7}) {
    SCOPED_TRACE(mode);
    Mode(mode);
    Navigate(c, 86400, 1);
    StepPage(c, false);
    GoToFirstOrLast(c, false);
    GoToFirstOrLast(c, true);
    EXPECT_EQ(state_.settings.PicStartIndex, 0);
  }
}

}  // namespace
}  // namespace view
