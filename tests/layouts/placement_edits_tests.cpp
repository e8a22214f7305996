// The arranging commands: what each writes, the column alignment, the
// staggered alignment by day, the random moves, locking, and that no edit
// ever moves a locked record.
#include "layouts/placement_edits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>

#include "layouts/placement_drag.h"
#include "layouts/placement_fixture.h"
#include "layouts/time_zone_fixture.h"
#include "platform/random.h"
#include "res/ids.h"

namespace layouts {
namespace {

// Runs the arranging commands on records held in memory and checks the placement they leave
// behind. A test fills a FakeRecords, passes it on with the selected indices and the thumbnail
// size kT (1/6 day, or 4 hours), then reads the records back. The commands return true when they
// changed something, and writes through Set are logged by index. SamePlacement compares a record
// exactly, flags included, with a copy taken before the edit.
bool SamePlacement(const catalog::DbRecord& a, const catalog::DbRecord& b) {
  return a.m_OffsetX == b.m_OffsetX && a.m_OffsetY == b.m_OffsetY && a.m_Z == b.m_Z &&
         a.m_Scale == b.m_Scale && a.m_Rotation == b.m_Rotation && a.m_Tilt == b.m_Tilt &&
         a.m_Flags == b.m_Flags;
}

// The view is judged before the selection: with both problems present, the free-view message wins.
// Zero stands for no message.
TEST(PlacementGuard, SinglePictureViewThenEmptySelection) {
  EXPECT_EQ(PlacementGuardMessage(true, false), res::msg::kPlacementNeedsFreeView);
  EXPECT_EQ(PlacementGuardMessage(true, true), res::msg::kPlacementNeedsFreeView);
  EXPECT_EQ(PlacementGuardMessage(false, true), res::msg::kNothingSelected);
  EXPECT_EQ(PlacementGuardMessage(false, false), 0);
}

TEST(PlacementEdits, SimpleCommandsWriteTheirField) {
  const struct {
    const char* name;
    std::function<bool(const PlacementTarget&)> edit;
    std::function<void(const catalog::DbRecord&)> check;
  } kCases[] = {
      {"to time", AlignSelectionToTime, [](auto& r) { EXPECT_EQ(r.m_OffsetX, 0); }},
      {"on axis", AlignSelectionOnAxis, [](auto& r) { EXPECT_FLOAT_EQ(r.m_OffsetY, -0.2f); }},
      {"reset scale", ResetSelectionScale, [](auto& r) { EXPECT_EQ(r.m_Scale, 1.0f); }},
      {"reset rotation", ResetSelectionRotation,
       [](auto& r) {
         EXPECT_EQ(r.m_Rotation, 0);
         EXPECT_EQ(r.m_Tilt, 20);
       }},
      {"reset rotation and scale", ResetSelectionRotationAndScale,
       [](auto& r) {
         EXPECT_EQ(r.m_Rotation, 0);
         EXPECT_EQ(r.m_Scale, 1.0f);
       }},
      {"reset depth", ResetSelectionZ, [](auto& r) { EXPECT_EQ(r.m_Z, 0); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeRecords db;
    // The starting values differ from what the commands write (offset 0.3 against 0, height 0.4
    // against -0.2, scale 2.5 against 1), so a command that did nothing would fail its check.
    db.Add(100, 0.3f, 0.4f);
    db.records[0].m_Scale = 2.5f;
    db.records[0].m_Rotation = 40;
    db.records[0].m_Tilt = 20;
    db.records[0].m_Z = 12;
    const std::vector<int> sel{0};
    EXPECT_TRUE(c.edit({db, sel, kT}));
    c.check(db.records[0]);
  }
}

TEST(PlacementEdits, GatherAndScatterAboutTheCentre) {
  FakeRecords db;
  db.Add(10, 0, 0);
  db.Add(12, 0, -1);
  const std::vector<int> sel{0, 1};
  ASSERT_TRUE(GatherScatterSelection({db, sel, kT}, kScatterFactor));
  // Centre (11, -0.5): each moves 5 % further away.
  EXPECT_NEAR(PlacedX(db.records[0]), 10 - 0.05, 1e-4);
  // Heights follow the same rule: 0 lies 0.5 above the centre and 5 % of that lifts it to 0.025,
  // while -1 sinks to -1.025.
  EXPECT_NEAR(db.records[0].m_OffsetY, 0.025, 1e-6);
  EXPECT_NEAR(PlacedX(db.records[1]), 12 + 0.05, 1e-4);
  EXPECT_NEAR(db.records[1].m_OffsetY, -1.025, 1e-6);
  ASSERT_TRUE(GatherScatterSelection({db, sel, kT}, kGatherFactor));
  EXPECT_LT(PlacedX(db.records[1]) - PlacedX(db.records[0]), 2.1);
}

// The heights span only 0.02, far less than the row step of 0.75 * kT = 0.125, and so the three
// stay in one column. By the rule of the next test the column would have ended after the second
// record, since -0.425 is already below the lowest height, -0.32.
TEST(PlacementAlign, NearlyEqualHeightsMakeOneColumnStairStepped) {
  FakeRecords db;
  // Given out of time order; aligned oldest first.
  db.Add(20, 0.5f, -0.30f, false, catalog::kKindPicture, 200);
  db.Add(20, 0.2f, -0.31f, false, catalog::kKindPicture, 100);
  db.Add(20, 0.9f, -0.32f, false, catalog::kKindPicture, 300);
  db.records[0].m_Rotation = 30;
  db.records[0].m_Tilt = 10;
  const std::vector<int> sel{0, 1, 2};
  ASSERT_TRUE(AlignSelection({db, sel, kT}));
  const double left = 20 + 100 / 86400.0 + 0.2;
  const int order[] = {1, 0, 2};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const catalog::DbRecord& r = db.records[order[k]];
    EXPECT_NEAR(PlacedX(r), left + k * kT / 1000, 1e-5);
    // The top is the highest of the old heights, -0.30 from record 0, although record 1 takes that
    // slot. The slots fall at -0.30, -0.425 and -0.55.
    EXPECT_NEAR(r.m_OffsetY, -0.30 - k * 0.75 * kT, 1e-5);
    EXPECT_FLOAT_EQ(r.m_Scale, 1.0f);  // 4:3 at mean scale 1
    EXPECT_EQ(r.m_Rotation, 0);
    EXPECT_EQ(r.m_Tilt, 0);
  }
}

TEST(PlacementAlign, ColumnEndsAfterTheFirstPlacedBelowTheBottom) {
  FakeRecords db;
  for (int i = 0; i < 4; ++i) db.Add(30, 0, i == 3 ? -0.1f : 0.0f, false,
                                     catalog::kKindPicture, i);
  const std::vector<int> sel{0, 1, 2, 3};
  ASSERT_TRUE(AlignSelection({db, sel, kT}));
  // top 0, bottom -0.1, step 0.125: 0 and -0.125 fill the first column
  // (the second lands below the bottom), the next column starts at the top.
  EXPECT_NEAR(db.records[0].m_OffsetY, 0, 1e-6);
  EXPECT_NEAR(db.records[1].m_OffsetY, -0.125, 1e-6);
  EXPECT_NEAR(db.records[2].m_OffsetY, 0, 1e-6);
  // The stair step is taken after the column break too.
  EXPECT_NEAR(PlacedX(db.records[2]), PlacedX(db.records[0]) + kT + kT / 1000, 1e-5);
  EXPECT_NEAR(db.records[3].m_OffsetY, -0.125, 1e-6);
}

TEST(PlacementAlign, LockedRecordsTakeNoSlotAndPortraitsKeepTheirHeight) {
  FakeRecords db;
  db.Add(40, 0, 0, false, catalog::kKindPicture, 0);
  // The locked record lies between the other two in time. If it were counted it would take the
  // second slot, and record 2 would drop to -0.25.
  db.Add(40, 0.7f, 0, true, catalog::kKindPicture, 1);
  db.Add(40, 0, 0, false, catalog::kKindPicture, 2);
  db.records[2].m_Width = 300;
  db.records[2].m_Height = 400;
  const catalog::DbRecord locked = db.records[1];
  const std::vector<int> sel{0, 1, 2};
  ASSERT_TRUE(AlignSelection({db, sel, kT}));
  EXPECT_TRUE(SamePlacement(db.records[1], locked));
  EXPECT_NEAR(db.records[2].m_OffsetY, -0.75 * kT, 1e-6);  // the slot after record 0
  // Scale sets the width, so a narrow picture needs a smaller one to reach the common height:
  // 0.5625 * 400 / 300 gives 0.75, the same as a 4:3 picture at scale 1.
  EXPECT_NEAR(db.records[2].m_Scale, 0.75 / (4.0 / 3.0), 1e-6);
}

TEST(PlacementAlign, ARecordOfUnknownSizeIsNoDivisionByZero) {
  FakeRecords db;
  db.Add(50);
  db.records[0].m_Height = 0;
  const std::vector<int> sel{0};
  ASSERT_TRUE(AlignSelection({db, sel, kT}));
  // With no height to divide by, the picture counts as square: an aspect of 1 over 4/3 gives 0.75.
  EXPECT_FLOAT_EQ(db.records[0].m_Scale, 0.75f);
}

using LocalTimeUtc = TimeZoneTest;

// Here kT is 14400 seconds. Record 1 follows record 0 by 100 seconds and stacks below it; record 2
// comes 20000 seconds after record 0 and starts again at the top, -0.2, as does record 3 on the
// next day.
TEST_F(LocalTimeUtc, StaggeredStacksEachDayAndStartsAColumnPerDayOrGap) {
  FakeRecords db;
  db.Add(60, 0.5f, 0, false, catalog::kKindPicture, 3600);
  db.Add(60, 0.5f, 0, false, catalog::kKindPicture, 3700);
  db.Add(60, 0.5f, 0, false, catalog::kKindPicture, 3600 + 20000);  // beyond T
  db.Add(61, 0.5f, 0, false, catalog::kKindPicture, 100);           // next day
  db.Add(61, 0.5f, 0, true, catalog::kKindPicture, 200);            // locked
  db.Add(61, 0.5f, 0, false, catalog::kKindPicture, 300);
  const catalog::DbRecord locked = db.records[4];
  // Handed over newest first, so the expected heights hold only if the command sorts by time
  // itself.
  const std::vector<int> sel{5, 4, 3, 2, 1, 0};
  ASSERT_TRUE(AlignSelectionToTimeStaggered({db, sel, kT}));
  // A row is 0.625 * kT, about 0.104, so second slots lie near -0.304. Record 5 gets one because
  // the locked record 4 before it is passed over; the 0 at index 4 is a filler the loop skips.
  const float kExpected[] = {-0.2f, -0.2f - 0.625f * kT, -0.2f, -0.2f, 0, -0.2f - 0.625f * kT};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    if (i == 4) continue;
    EXPECT_EQ(db.records[i].m_OffsetX, 0);
    EXPECT_NEAR(db.records[i].m_OffsetY, kExpected[i], 1e-6);
  }
  EXPECT_TRUE(SamePlacement(db.records[4], locked));
}

TEST_F(LocalTimeUtc, StaggeredTakesRecordsBefore1970) {
  FakeRecords db;
  // Day -3 is -259200 seconds, and the other record lies 60 seconds later. Both must be found on
  // the same day for the second to take the lower slot.
  db.Add(-3, 0.5f);
  db.Add(-3, 0.5f, 0, false, catalog::kKindPicture, 60);
  const std::vector<int> sel{0, 1};
  ASSERT_TRUE(AlignSelectionToTimeStaggered({db, sel, kT}));
  EXPECT_NEAR(db.records[1].m_OffsetY, -0.2 - 0.625 * kT, 1e-6);
}

TEST(PlacementRandom, SeededMovesStayWithinAnHourAndBelowTheAxis) {
  FakeRecords db;
  for (int i = 0; i < 50; ++i) db.Add(70 + i, 0, 0.0f);
  std::vector<int> sel;
  for (int i = 0; i < 50; ++i) sel.push_back(i);
  platform::SeedRandom(7);
  ASSERT_TRUE(PlaceSelectionRandomly({db, sel, kT}));
  const std::vector<catalog::DbRecord> first = db.records;
  for (const auto& r : db.records) {
    EXPECT_LE(std::abs(r.m_OffsetX), 1.0 / 24 + 1e-6);
    EXPECT_LE(r.m_OffsetY, -0.1f);
  }
  ASSERT_TRUE(RotateSelectionRandomly({db, sel, kT}));
  for (const auto& r : db.records) EXPECT_LE(std::abs(r.m_Rotation), 30.0f);
  // The same seed gives the same placement.
  FakeRecords again;
  for (int i = 0; i < 50; ++i) again.Add(70 + i, 0, 0.0f);
  // Seeding again restarts the sequence, which the calls above have moved on.
  platform::SeedRandom(7);
  PlaceSelectionRandomly({again, sel, kT});
  for (int i = 0; i < 50; ++i) EXPECT_EQ(again.records[i].m_OffsetX, first[i].m_OffsetX);
}

// Unlike the edits in the next test, this command must write to locked records, or unlocking could
// not work. It returns true if at least one record changed: record 1 is locked from the start, so
// the first call alters record 0 alone.
TEST(PlacementLock, LockAndUnlockEverySelectedRecord) {
  FakeRecords db;
  db.Add(1);
  db.Add(2, 0, 0, true);
  db.Add(3);
  const std::vector<int> sel{0, 1};
  EXPECT_TRUE(SetSelectionLocked({db, sel, kT}, true));
  EXPECT_TRUE(db.records[0].IsLocked());
  EXPECT_FALSE(db.records[2].IsLocked());
  EXPECT_FALSE(SetSelectionLocked({db, sel, kT}, true));  // nothing to change
  EXPECT_TRUE(SetSelectionLocked({db, sel, kT}, false));
  EXPECT_FALSE(db.records[0].IsLocked());
  EXPECT_FALSE(db.records[1].IsLocked());
}

// Every edit, with a locked record in the selection beside an unlocked one,
// leaves the locked record as it was.
TEST(PlacementLock, NoEditMovesALockedRecord) {
  const DragKeys plain, group_alt{false, false, true}, alone{true, true, false};
  const struct {
    const char* name;
    std::function<bool(const PlacementTarget&)> edit;
  } kCases[] = {
      {"gather", [](auto& t) { return GatherScatterSelection(t, kGatherFactor); }},
      {"scatter", [](auto& t) { return GatherScatterSelection(t, kScatterFactor); }},
      {"align", AlignSelection},
      {"to time", AlignSelectionToTime},
      {"staggered", AlignSelectionToTimeStaggered},
      {"on axis", AlignSelectionOnAxis},
      {"reset scale", ResetSelectionScale},
      {"reset rotation", ResetSelectionRotation},
      {"reset both", ResetSelectionRotationAndScale},
      {"reset depth", ResetSelectionZ},
      {"random place", PlaceSelectionRandomly},
      {"random turn", RotateSelectionRandomly},
      {"turn group", [&](auto& t) { return RotateSelection(t, 30, plain); }},
      {"tilt group", [&](auto& t) { return RotateSelection(t, 30, group_alt); }},
      {"turn alone snapped", [&](auto& t) { return RotateSelection(t, 30, alone); }},
      {"scale group", [&](auto& t) { return ScaleSelection(t, 5, plain); }},
      {"scale alone", [&](auto& t) { return ScaleSelection(t, 5, alone); }},
      {"depth", [](auto& t) { return ChangeSelectionZ(t, 7); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    FakeRecords db;
    db.Add(80, 0.25f, 0.5f, true);
    // This record starts away from the values the resets write, so they have something to change.
    // For gather and scatter the locked record must still count towards the centre: a lone
    // unlocked record would be its own centre and stay put.
    db.Add(81, 0.75f, -0.5f);
    db.records[0].m_Scale = 2.0f;
    db.records[0].m_Rotation = 45;
    db.records[0].m_Tilt = 10;
    db.records[0].m_Z = 5;
    db.records[1].m_Scale = 1.5f;
    db.records[1].m_Rotation = 10;
    db.records[1].m_Z = 3;
    const catalog::DbRecord locked = db.records[0];
    const catalog::DbRecord unlocked = db.records[1];
    const std::vector<int> sel{0, 1};
    EXPECT_TRUE(c.edit({db, sel, kT}));
    EXPECT_TRUE(SamePlacement(db.records[0], locked));
    EXPECT_FALSE(SamePlacement(db.records[1], unlocked));
    // Equal values written back would pass the comparison above, so the write log is checked as
    // well.
    for (int w : db.written) EXPECT_NE(w, 0);
    // A selection of locked records alone changes nothing.
    const std::vector<int> only_locked{0};
    db.written.clear();
    EXPECT_FALSE(c.edit({db, only_locked, kT}));
    EXPECT_TRUE(db.written.empty());
  }
}

}  // namespace
}  // namespace layouts
