/*
 * Drives SwitchViewMode, RunModeCommand and ApplyViewLayout over a five-picture catalogue and
 * checks the order, start index, selection and camera they leave behind. The fixture fills db_ and
 * sorts it by placed time; RecordingOrders replaces similarity with a plain reversal and logs the
 * requests. Setting PictureDrawMode by hand sorts nothing, so a test that depends on a list's
 * order must also sort db_ before it switches. Results are compared as paths because an index
 * names another picture once the records are reordered.
 */
#include "view/mode_switch.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "res/ids.h"
#include "view/catalogue_fixture.h"

namespace view {
namespace {

namespace cmd = res::cmd;

// The default orders, with a record of what was asked; the colour orders
// reverse the records so that a switch that forgets to follow them shows.
class RecordingOrders : public ModeOrders {
 public:
  // Logs the reference index and mirrors the present order, so the effect is known in advance:
  // colour followed by spectrum brings the order back to where it was, and three reversals leave
  // it reversed.
  void OrderByColourSimilarity(catalog::CPictureDb& db, int reference) override {
    calls.push_back("colour " + std::to_string(reference));
    Reverse(db);
  }
  void OrderByFftSimilarity(catalog::CPictureDb& db) override {
    calls.push_back("spectrum");
    Reverse(db);
  }
  void RebuildListOrder(int mode, catalog::CPictureDb& db) override {
    calls.push_back("list " + std::to_string(mode));
    ModeOrders::RebuildListOrder(mode, db);
  }
  static void Reverse(catalog::CPictureDb& db) {
    std::vector<catalog::DbRecord> records = db.Records();
    std::reverse(records.begin(), records.end());
    catalog::PictureDbTestAccess::SetRecords(db, records);
  }
  std::vector<std::string> calls;
};

// Five pictures in placed order d b e a c (days 100 to 104); by time b c e d a;
// by path a b c d e.
class ModeSwitch : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    std::vector<catalog::DbRecord> records = {
        Record("/p/d.jpg", 400, 100.0f), Record("/p/b.jpg", 100, 101.0f),
        Record("/p/e.jpg", 300, 102.0f), Record("/p/a.jpg", 500, 103.0f),
        Record("/p/c.jpg", 200, 104.0f)};
    // Gives the records different heights, a tenth of their day: e at day 102 sits at 10.2, the
    // value the centring test expects.
    for (catalog::DbRecord& r : records) r.m_OffsetY = r.m_OffsetX / 10.0f;
    catalog::PictureDbTestAccess::SetRecords(db_, records);
    db_.SortByPlacedTime();
  }
  // Reads the present order, so call it after the switch whose result it reports. The index is not
  // checked and has to lie inside the catalogue.
  std::string PathAt(int index) const { return db_.Records()[static_cast<std::size_t>(index)].m_Path; }
  std::vector<std::string> PathsOf(const std::vector<int>& indices) const {
    std::vector<std::string> out;
    for (int i : indices) out.push_back(PathAt(i));
    return out;
  }
  ModeSwitchResult Switch(int mode, bool busy = false) {
    return SwitchViewMode(state_, db_, orders_, mode, busy, nullptr);
  }

  RecordingOrders orders_;
};

// Newest first the records run a d e c b, so the selected b, e, c come back as indices 2, 3, 4.
// The selection is thus rewritten in the new list order, and the list starts at e, its lowest
// index, not at b, which was first before.
TEST_F(ModeSwitch, TheSelectionSurvivesTheResortAndTheListStartsAtItsFirst) {
  state_.m_Selection = {1, 2, 4};  // b, e, c
  const ModeSwitchResult r = Switch(4);
  EXPECT_TRUE(r.changed);
  EXPECT_TRUE(r.selection_kept);
  EXPECT_TRUE(r.apply_layout);
  EXPECT_EQ(r.final_status, res::msg::kModeSwitched);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/a.jpg", "/p/d.jpg", "/p/e.jpg", "/p/c.jpg", "/p/b.jpg"}));
  EXPECT_EQ(PathsOf(state_.m_Selection), (std::vector<std::string>{"/p/e.jpg", "/p/c.jpg", "/p/b.jpg"}));
  EXPECT_EQ(PathAt(state_.settings.PicStartIndex), "/p/e.jpg");
}

// The search begins 100 pixels left of the camera centre and takes the first record beyond that
// point. e lies at 102 days plus 300 seconds, about 102.0035: a start at 102.0 finds it, one at
// 102.01 passes it and finds a. When nothing lies to the right, the first placed record, d, is
// used.
TEST_F(ModeSwitch, LeavingFreePlacementStartsAtTheFirstRecordNearTheCentre) {
  const double px100 = state_.m_Camera.PixelsToWorld(100.0);
  struct Case {
    const char* name;
    double centre;
    std::string first;
  };
  const Case cases[] = {
      {"100 px right of the third", 102.0 + px100, "/p/e.jpg"},
      {"just past the third", 102.01 + px100, "/p/a.jpg"},
      {"left of every record", 50.0, "/p/d.jpg"},
      {"right of every record", 1000.0, "/p/d.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left mode 5, records sorted by time and one picture selected. All three are
    // put back, since a surviving selection would decide the start instead of the centre.
    state_.settings.PictureDrawMode = 0;
    db_.SortByPlacedTime();
    state_.m_Selection.clear();
    state_.m_Camera.m_CenterX = c.centre;
    Switch(5);
    EXPECT_EQ(PathAt(state_.settings.PicStartIndex), c.first);
    EXPECT_EQ(PathsOf(state_.m_Selection), std::vector<std::string>{c.first});
  }
}

TEST_F(ModeSwitch, EachModeGetsItsOrderAndFirstItem) {
  // From the newest-first list started at c (index 3): the anchor is c, but
  // the colour view starts at the record most like it.
  struct Case {
    int mode;
    std::string first;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {2, "/p/c.jpg", {}},                  // nearest path
      {3, "/p/c.jpg", {}},                  // open counts
      {5, "/p/c.jpg", {"list 5"}},
      {6, "/p/c.jpg", {"list 6"}},
      {7, "/p/b.jpg", {"colour 3", "spectrum"}},  // the most like it first
      {8, "/p/c.jpg", {"list 8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    state_.settings.PictureDrawMode = 4;
    db_.SortByTimeDescending();
    state_.settings.PicStartIndex = 3;
    state_.m_Selection.clear();
    state_.m_FirstRowOffset = 0.5;
    orders_.calls.clear();
    Switch(c.mode);
    EXPECT_EQ(state_.settings.PictureDrawMode, c.mode);
    EXPECT_EQ(orders_.calls, c.calls);
    // For mode 7 the colour reversal turns a d e c b into b c e d a, so b leads as the most
    // similar. The spectrum reversal then restores the old order, yet the start must still be b.
    EXPECT_EQ(PathAt(state_.settings.PicStartIndex), c.first);
    EXPECT_EQ(state_.m_FirstRowOffset, 0.0);
    // The playlist starts without a selection.
    EXPECT_EQ(state_.m_Selection.size(), c.mode == 8 ? 0u : 1u);
  }
  EXPECT_EQ(state_.m_SearchPass, 1);
  EXPECT_EQ(state_.m_PlaylistPass, 1);
}

TEST_F(ModeSwitch, EnteringFreePlacementCentresOnTheAnchor) {
  state_.settings.PictureDrawMode = 5;
  db_.SortByTime();  // b c e d a
  state_.settings.PicStartIndex = 2;  // e
  state_.m_Camera.m_Zoom = 2.5;
  Switch(0);
  EXPECT_EQ(PathsOf(state_.m_Selection), std::vector<std::string>{"/p/e.jpg"});
  EXPECT_DOUBLE_EQ(state_.m_Camera.m_CenterX, 300 / 86400.0 + 102.0);
  EXPECT_FLOAT_EQ(static_cast<float>(state_.m_Camera.m_CenterY), 10.2f);
  EXPECT_EQ(state_.m_Camera.m_Zoom, 1.0);
}

TEST_F(ModeSwitch, TheSameModeAgainReordersOnlyTheColourView) {
  state_.settings.PictureDrawMode = 4;
  db_.SortByTimeDescending();
  state_.settings.PicStartIndex = 3;
  const std::vector<std::string> before = Paths();
  ModeSwitchResult r = Switch(4);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(Paths(), before);
  EXPECT_EQ(state_.settings.PicStartIndex, 3);
  EXPECT_TRUE(orders_.calls.empty());

  // The records are still newest first and the start index is still 3, so the colour request names
  // c as its reference.
  state_.settings.PictureDrawMode = 7;
  r = Switch(7);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(orders_.calls, (std::vector<std::string>{"colour 3", "spectrum"}));
}

TEST_F(ModeSwitch, ASwitchDuringASlideshowOnlyEndsIt) {
  state_.settings.PictureDrawMode = 4;
  state_.m_SlideshowRunning = 1;
  const ModeSwitchResult r = Switch(2);
  EXPECT_TRUE(r.ended_slideshow);
  EXPECT_FALSE(r.changed);
  EXPECT_EQ(state_.settings.PictureDrawMode, 4);
}

TEST_F(ModeSwitch, ReturningFromTheSinglePictureKeepsTheList) {
  state_.settings.PictureDrawMode = 4;
  db_.SortByTimeDescending();
  state_.m_Camera.m_CenterX = 123.0;
  Switch(1);
  EXPECT_EQ(state_.m_ReturnMode, 4);
  // The single picture moves the camera; the return restores it.
  state_.m_Camera.m_CenterX = 500.0;
  // Set after the single picture was entered, so the checks below hold only if the return leaves
  // the list position alone.
  state_.settings.PicStartIndex = 3;
  state_.m_FirstRowOffset = 0.25;
  const std::vector<std::string> before = Paths();
  const ModeSwitchResult r = Switch(4);
  EXPECT_TRUE(r.changed);
  EXPECT_EQ(Paths(), before);
  EXPECT_EQ(state_.settings.PicStartIndex, 3);
  EXPECT_EQ(state_.m_FirstRowOffset, 0.25);
  EXPECT_EQ(state_.m_Camera.m_CenterX, 123.0);

  // The recent-first favourites go back to their start.
  state_.settings.PictureDrawMode = 3;
  state_.settings.m_AGE = 1;
  // Start index 3 and row offset 0.25 are still in place from the first half, so the zeros below
  // show a real reset.
  Switch(1);
  Switch(3);
  EXPECT_EQ(state_.settings.PicStartIndex, 0);
  EXPECT_EQ(state_.m_FirstRowOffset, 0.0);
  EXPECT_EQ(state_.m_Selection, std::vector<int>{0});
}

TEST_F(ModeSwitch, TheColourViewFromTheSinglePictureKeepsThatPictureSelected) {
  state_.settings.PictureDrawMode = 1;
  state_.m_ReturnMode = 4;
  state_.m_CurrentRecord = 1;  // b
  // Starts from the placed order d b e a c with b at 1. Three reversals leave c a e b d, so b ends
  // at index 3 and the selection must have followed it.
  Switch(7);
  // Colour, then the switch's spectrum, then the spectrum of the picture.
  EXPECT_EQ(orders_.calls, (std::vector<std::string>{"colour 1", "spectrum", "spectrum"}));
  EXPECT_EQ(PathsOf(state_.m_Selection), std::vector<std::string>{"/p/b.jpg"});
  EXPECT_EQ(state_.m_SuppressDraw, 0);
}

TEST_F(ModeSwitch, AnEmptyCatalogueGetsTheEmptyLayout) {
  catalog::PictureDbTestAccess::SetRecords(db_, {});
  state_.settings.PicStartIndex = 7;
  state_.m_Camera.m_Zoom = 2.0;
  const ModeSwitchResult r = Switch(2);
  EXPECT_TRUE(r.apply_layout);
  EXPECT_EQ(r.final_status, res::msg::kModeSwitchedEmpty);
  EXPECT_EQ(state_.settings.PicStartIndex, 0);
  EXPECT_EQ(state_.m_Camera.m_Zoom, 1.0);
  // The camera goes to today, counted in days since 1970. The division drops the time of day and
  // midnight may pass during the test, hence the tolerance of one day.
  EXPECT_NEAR(state_.m_Camera.m_CenterX, static_cast<double>(std::time(nullptr) / 86400), 1.0);
}

TEST_F(ModeSwitch, TheUserSwitchRefusesWhenBusyOrOutOfRangeAndHidesTheLastTime) {
  state_.settings.PictureDrawMode = 4;
  state_.m_LastOpSeconds = 1.25;
  state_.m_SimilarGroups = 1;
  EXPECT_FALSE(Switch(5, true).changed);
  EXPECT_FALSE(Switch(9).changed);
  EXPECT_FALSE(Switch(-1).changed);
  // Checked after all three refusals and before the switch that succeeds: a refused request leaves
  // the last time at 1.25, an accepted one sets it to -1.
  EXPECT_EQ(state_.m_LastOpSeconds, 1.25);
  EXPECT_TRUE(Switch(5).changed);
  EXPECT_EQ(state_.m_LastOpSeconds, -1.0);
  EXPECT_EQ(state_.m_SimilarGroups, 0);
}

TEST_F(ModeSwitch, ModeCommandsSwitchAndSetThePreciseFlag) {
  struct Case {
    int id;
    int mode;
    int precise;     // the flag after the command
    int transition;  // the cross-fade asked for
  };
  const Case cases[] = {
      {cmd::kFreePlacementView, 0, 1, 0}, {cmd::kFolderView, 2, 1, 0},
      {cmd::kFavouritesView, 3, 1, 0},    {cmd::kNewestView, 4, 1, 0},
      {cmd::kOldestView, 5, 1, 0},        {cmd::kBarSearchView, 6, 1, 0},
      {cmd::kSearchView, 6, 1, 0},        {cmd::kColourSimilarView, 7, 0, 1},
      {cmd::kColourSimilarPrecise, 7, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ(ModeOfCommand(c.id), c.mode);
    // The starting mode must differ from the target, since asking for the present mode reports no
    // change outside the colour view. Free placement therefore starts from 4 and the rest from 0.
    state_.settings.PictureDrawMode = c.mode == 0 ? 4 : 0;
    state_.m_PreciseColour = 1;
    state_.m_TransitionPending = 0;
    EXPECT_TRUE(RunModeCommand(state_, db_, orders_, c.id, false, nullptr).changed);
    EXPECT_EQ(state_.settings.PictureDrawMode, c.mode);
    EXPECT_EQ(state_.m_PreciseColour, c.precise);
    EXPECT_EQ(state_.m_TransitionPending, c.transition);
  }
  EXPECT_FALSE(ModeOfCommand(cmd::kImport));
  // Busy: nothing at all, not even the flag.
  state_.m_PreciseColour = 1;
  EXPECT_FALSE(RunModeCommand(state_, db_, orders_, cmd::kColourSimilarView, true, nullptr).changed);
  EXPECT_EQ(state_.m_PreciseColour, 1);
}

TEST_F(ModeSwitch, TheLayoutRefreshHidesTheFocusAndPlacesTheSlider) {
  state_.settings.m_PaneMode = 1;
  state_.settings.windowPoint1_x = 150;
  state_.m_FocusValid = 1;
  struct Case {
    int mode;
    double zoom;
    int position;
  };
  // The lower end depends on the mode: zoom 0.1 gives position 0 in free placement, 0.3 does so in
  // a list, and 3.0 gives 100 in both.
  const Case cases[] = {{0, 0.1, 0}, {0, 3.0, 100}, {4, 0.3, 0}, {4, 3.0, 100}};
  for (const Case& c : cases) {
    state_.settings.PictureDrawMode = c.mode;
    state_.m_Camera.m_Zoom = c.zoom;
    EXPECT_EQ(ApplyViewLayout(state_), c.position) << c.mode << " " << c.zoom;
  }
  EXPECT_EQ(state_.m_FocusValid, 0);
  EXPECT_EQ(state_.m_TransitionPending, 1);
  EXPECT_EQ(state_.m_Camera.m_MarginLeft, 150);
  EXPECT_EQ(state_.m_Camera.m_MarginRight, 0);
}

}  // namespace
}  // namespace view
