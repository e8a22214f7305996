/*
 * Checks the ranges and thumbs of the time bar and the list bar for the view modes, and the
 * conversion of a record's placed time to seconds. UpdateScrollRange changes the two bars in place
 * from a camera and a ScrollRangeInput, so the tests start from recognisable old values. Free
 * placement uses both bars, list modes use the list bar alone, and the single-picture view hides
 * both.
 */
#include "view/scroll_ranges.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/camera_fixture.h"

namespace view {
namespace {

// x 11999..12001 (two days wide), centre y 0.25, zoom 1.
CViewCamera Camera() { return PanedCamera(12000.0, 0.25, 1.0); }

// Bars as a previous update left them, so a test sees what changed.
const ScrollBarRange kOld = {true, 7, 8, 7, 8};

// An empty catalogue is handled before the mode is looked at: even mode 1, which otherwise hides
// both bars, leaves the list bar with its old values here.
TEST(ScrollRanges, WithoutRecordsOnlyTheTimeBarHides) {
  for (int mode : {0, 1, 2, 6}) {
    SCOPED_TRACE(mode);
    ScrollBarRange time_bar = kOld;
    ScrollBarRange list_bar = kOld;
    ScrollRangeInput in;
    in.mode = mode;
    UpdateScrollRange(time_bar, list_bar, Camera(), in);
    EXPECT_FALSE(time_bar.visible);
    EXPECT_EQ(list_bar, kOld);
  }
}

TEST(ScrollRanges, FreePlacementSpansTheCatalogueInSeconds) {
  struct Case {
    std::string name;
    int count;
    std::int64_t first, last;
    double minimum, maximum;
  };
  // The camera sees two days, 172800 seconds. The maximum lies that far past the last record, so
  // the start of the thumb can still reach the last record itself.
  const double width = 2 * 86400.0;
  const std::vector<Case> cases = {
      {"one record", 1, 1000000000, 1000000000, 1000000000, 1000000000 + width},
      {"many records", 50000, 900000000, 1100000000, 900000000, 1100000000 + width},
      {"first record before 1970", 3, -86400 * 400, 1100000000, 0, 1100000000 + width},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollBarRange time_bar = kOld;
    ScrollBarRange list_bar = kOld;
    ScrollRangeInput in;
    in.mode = 0;
    in.record_count = c.count;
    in.first_placed_seconds = c.first;
    in.last_placed_seconds = c.last;
    UpdateScrollRange(time_bar, list_bar, Camera(), in);
    // The thumb starts at the camera's centre, day 12000, and not at the left edge, day 11999. A
    // first record before 1970 does not pull the minimum below 0.
    EXPECT_EQ(time_bar, (ScrollBarRange{true, c.minimum, c.maximum, 12000 * 86400.0,
                                        12000 * 86400.0 + width}));
    // The vertical range is the same for all three catalogues; with the centre at 0.25 the thumb
    // ends there and is 1 long.
    EXPECT_EQ(list_bar, (ScrollBarRange{true, -1.0, 5.0, -0.75, 0.25}));
  }
}

TEST(ScrollRanges, SinglePictureViewHidesBothBars) {
  ScrollBarRange time_bar = kOld;
  ScrollBarRange list_bar = kOld;
  ScrollRangeInput in;
  in.mode = 1;
  // Records are needed here, since without them the list bar would be left as it was.
  in.record_count = 10;
  UpdateScrollRange(time_bar, list_bar, Camera(), in);
  EXPECT_FALSE(time_bar.visible);
  EXPECT_FALSE(list_bar.visible);
}

TEST(ScrollRanges, ListModesRunOverTheItems) {
  struct Case {
    std::string name;
    int mode;
    int items_on_screen;
    double maximum;
    double thumb_end;
  };
  // 1000 records, 30 in the playlist or search result, the list from item 40.
  const std::vector<Case> cases = {
      {"folder view", 2, 24, 1024, 64},      {"by time", 3, 24, 1024, 64},
      {"newest", 4, 24, 1024, 64},           {"favourites", 5, 24, 1024, 64},
      {"similar pictures", 7, 24, 1024, 64}, {"playlist of 30", 6, 24, 30, 64},
      {"search result of 30", 8, 24, 30, 64}, {"nothing drawn yet", 3, -1, 1000, 40},
  };
  // Most list modes end one screen past the records, 1000 + 24 = 1024, so that the last item can
  // be scrolled to the top. The playlist and the search result end at their own count, 30. An
  // items_on_screen of -1 counts as 0, which gives a maximum of 1000 and an empty thumb at 40.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScrollBarRange time_bar = kOld;
    ScrollBarRange list_bar = kOld;
    ScrollRangeInput in;
    in.mode = c.mode;
    in.record_count = 1000;
    in.items_on_screen = c.items_on_screen;
    in.shown_count = 30;
    in.pic_start_index = 40;
    UpdateScrollRange(time_bar, list_bar, Camera(), in);
    EXPECT_FALSE(time_bar.visible);
    EXPECT_EQ(list_bar, (ScrollBarRange{true, 0.0, c.maximum, 40.0, c.thumb_end}));
  }
}

TEST(ScrollRanges, PlacedSecondsAddTheDayOffset) {
  struct Case {
    std::string name;
    std::int32_t time;
    float offset;
    std::int64_t seconds;
  };
  // The offset is in days, so -0.25 takes 21600 seconds off. For 3e38 the product is far outside
  // 64 bits, where a plain conversion would be undefined; the result stops at the largest value
  // instead.
  const std::vector<Case> cases = {
      {"no offset", 1234567, 0.0f, 1234567},
      {"half a day later", 1234567, 0.5f, 1234567 + 43200},
      {"a day earlier", 1234567, -1.0f, 1234567 - 86400},
      {"before 1970 truncates toward zero", -100, -0.25f, -100 - 21600},
      {"an offset far off the axis", 0, 3e38f, std::numeric_limits<std::int64_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    catalog::DbRecord r;
    r.m_Time = c.time;
    r.m_OffsetX = c.offset;
    EXPECT_EQ(PlacedSeconds(r), c.seconds);
  }
}

}  // namespace
}  // namespace view
