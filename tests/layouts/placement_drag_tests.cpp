// The mouse edits: the snap of a turn, the clamps of tilt, scale and depth,
// the group turn and scale round the centre, and the smart move's chain.
#include "layouts/placement_drag.h"

#include <gtest/gtest.h>

#include <cmath>

#include "layouts/placement_fixture.h"

namespace layouts {
namespace {

// An angle is first brought into the range from 0 up to 360, then snaps when it is less than 10
// degrees from a right angle. So -95 becomes 265 and snaps to 270, while -400 becomes 320 and
// stays. Exactly 10 degrees away, as with 80 or 100, does not snap.
TEST(PlacementDrag, SnapRotationToRightAngles) {
  const struct {
    double in;
    int out;
  } kCases[] = {{81, 90}, {80, 80}, {99, 90}, {100, 100}, {352, 0}, {350, 350},
                {351, 0}, {9, 0}, {10, 10}, {265.7, 270}, {-5, 0}, {-95, 270},
                {725, 0}, {-400, 320}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(SnapRotation(c.in), c.out);
  }
}

// Each edit starts from the value the one before it stored, so every pair runs from one limit to
// the other. The third flag makes the drag change the tilt instead of the rotation.
TEST(PlacementDrag, ClampsOfTiltScaleAndDepth) {
  FakeRecords db;
  db.Add(10);
  const std::vector<int> sel{0};
  const PlacementTarget t{db, sel, kT};
  ASSERT_TRUE(RotateSelection(t, 100, {false, false, true}));
  EXPECT_EQ(db.records[0].m_Tilt, 85);
  RotateSelection(t, -300, {false, false, true});
  EXPECT_EQ(db.records[0].m_Tilt, -85);
  ASSERT_TRUE(ScaleSelection(t, 200, {}));
  EXPECT_FLOAT_EQ(db.records[0].m_Scale, 10.0f);
  ScaleSelection(t, -1000, {});
  EXPECT_FLOAT_EQ(db.records[0].m_Scale, 0.1f);
  ASSERT_TRUE(ChangeSelectionZ(t, 500));
  EXPECT_EQ(db.records[0].m_Z, 90);
  ChangeSelectionZ(t, -500);
  EXPECT_EQ(db.records[0].m_Z, -90);
}

TEST(PlacementDrag, TurnAloneWithShiftSnaps) {
  FakeRecords db;
  db.Add(10);
  db.records[0].m_Rotation = 75;
  const std::vector<int> sel{0};
  // 75 + 6 = 81, which is 9 degrees from 90 and so snaps.
  ASSERT_TRUE(RotateSelection({db, sel, kT}, 6, {false, true, false}));
  EXPECT_EQ(db.records[0].m_Rotation, 90);
  // The next turn starts from the snapped 90, not from 81, so it gives 80 and not 71.
  ASSERT_TRUE(RotateSelection({db, sel, kT}, -10, {}));
  EXPECT_EQ(db.records[0].m_Rotation, 80);
}

TEST(PlacementDrag, NotesNeitherTurnNorTiltButScale) {
  FakeRecords db;
  // The fourth argument is the lock, which is off here, so the refusals below come from the
  // record's kind.
  db.Add(10, 0, 0, false, catalog::kKindNote);
  const std::vector<int> sel{0};
  EXPECT_FALSE(RotateSelection({db, sel, kT}, 20, {}));
  EXPECT_FALSE(RotateSelection({db, sel, kT}, 20, {false, false, true}));
  EXPECT_TRUE(ScaleSelection({db, sel, kT}, 2, {}));
}

TEST(PlacementDrag, GroupTurnsRoundItsCentre) {
  FakeRecords db;
  db.Add(10, 0, 0);
  db.Add(10, 2, 0);
  const std::vector<int> sel{0, 1};
  ASSERT_TRUE(RotateSelection({db, sel, kT}, 90, {}));
  // Centre (11, 0): the left one goes below it, the right one above it.
  EXPECT_NEAR(PlacedX(db.records[0]), 11, 1e-4);
  // A positive angle turns counter-clockwise: (-1, 0) from the centre becomes (0, -1), and (1, 0)
  // becomes (0, 1).
  EXPECT_NEAR(db.records[0].m_OffsetY, -1, 1e-5);
  EXPECT_NEAR(PlacedX(db.records[1]), 11, 1e-4);
  EXPECT_NEAR(db.records[1].m_OffsetY, 1, 1e-5);
  EXPECT_EQ(db.records[0].m_Rotation, 90);
  // With Ctrl each turns in place.
  ASSERT_TRUE(RotateSelection({db, sel, kT}, 10, {true, false, false}));
  // The offset is still -1 from the first turn, while the rotation goes on from 90 to 100.
  EXPECT_NEAR(db.records[0].m_OffsetY, -1, 1e-5);
  EXPECT_EQ(db.records[0].m_Rotation, 100);
}

TEST(PlacementDrag, GroupScaleSpreadsFromTheCentre) {
  FakeRecords db;
  db.Add(10, 0, 0);
  db.Add(10, 2, -1);
  const std::vector<int> sel{0, 1};
  ASSERT_TRUE(ScaleSelection({db, sel, kT}, 2, {}));  // 10 % bigger
  // The centre is (11, -0.5) and distances from it grow by 1.1. The left one goes from (-1, 0.5)
  // to (-1.1, 0.55) relative to it, which is x 9.9 and y 0.05.
  EXPECT_NEAR(PlacedX(db.records[0]), 10 - 0.1, 1e-4);
  EXPECT_NEAR(db.records[0].m_OffsetY, 0.05, 1e-5);
  EXPECT_NEAR(PlacedX(db.records[1]), 12 + 0.1, 1e-4);
  EXPECT_FLOAT_EQ(db.records[1].m_Scale, 1.1f);
}

TEST(PlacementOverlap, LockedAndNotesNeverOverlap) {
  FakeRecords db;
  db.Add(10, 0, 0);
  db.Add(10, 0.1f, 0);   // 0.1 < 0.19
  db.Add(10, 0.2f, 0);   // 0.2 from the first: apart
  db.Add(10, 0, 0, true);
  db.Add(10, 0, 0, false, catalog::kKindNote);
  const auto& r = db.records;
  EXPECT_TRUE(IsOverlapping(r[0], r[1]));
  EXPECT_FALSE(IsOverlapping(r[0], r[2]));
  // The locked record and the note lie exactly on the first one, so distance alone would count
  // them as overlapping. The note is passed as the first argument, so the rule is checked on that
  // side too.
  EXPECT_FALSE(IsOverlapping(r[0], r[3]));
  EXPECT_FALSE(IsOverlapping(r[4], r[0]));
}

TEST(SmartMove, ARowOfTouchingThumbnailsIsPushedAlongTheChain) {
  FakeRecords db;
  // Thumbnails of scale 1 overlap within 0.19; a row 0.15 apart.
  const int dragged = db.Add(10, -0.15f, 0);
  for (int i = 0; i < 4; ++i) db.Add(10, 0.15f * i + 0.1f, 0);
  const std::vector<int> items{0, 1, 2, 3, 4};
  ASSERT_TRUE(SmartMove(db, items, 0.1, 0, dragged));
  // Each pushed thumbnail moves 1.5 times as far as the one that pushed it. The dragged one goes
  // to -0.05, within 0.19 of the one at 0.1, which moves 0.15 to 0.25. There it also overlaps the
  // one at 0.4, yet that one is expected to move 0.3375, the push of its nearer neighbour, so the
  // order in which pushes are followed matters.
  const double kMoves[] = {0.1, 0.15, 0.225, 0.3375, 0.50625};
  const float kStart[] = {-0.15f, 0.1f, 0.25f, 0.4f, 0.55f};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(db.records[i].m_OffsetX - kStart[i], kMoves[i], 1e-5);
  }
}

TEST(SmartMove, EachItemMovesOnceAndLockedOnesStay) {
  FakeRecords db;
  const int dragged = db.Add(10, 0, 0);
  db.Add(10, 0.05f, 0);
  db.Add(10, 0.05f, 0.05f);
  db.Add(10, 0.02f, 0, true);
  const std::vector<int> items{0, 1, 2, 3};
  ASSERT_TRUE(SmartMove(db, items, 0.01, 0.01, dragged));
  // The two unlocked neighbours overlap the dragged one and each other, so each could be pushed
  // twice; three writes mean one per moved record.
  EXPECT_EQ(db.written.size(), 3u);
  EXPECT_EQ(db.records[3].m_OffsetX, 0.02f);
}

TEST(SmartMove, RefusedMoves) {
  FakeRecords db;
  db.Add(10);
  db.Add(10, 0, 0, true);
  db.Add(10, 0, 0, false, catalog::kKindNote);
  const std::vector<int> items{0, 1, 2};
  EXPECT_FALSE(SmartMove(db, {1, 2}, 0.1, 0, 0));  // not among the items
  EXPECT_FALSE(SmartMove(db, items, 0.1, 0, 1));   // locked
  EXPECT_FALSE(SmartMove(db, items, 0.1, 0, 2));   // a note
  EXPECT_FALSE(SmartMove(db, items, 0.1, 0, 9));   // unreadable
  // This has to come before the last call, which does write.
  EXPECT_TRUE(db.written.empty());
  // With pushing switched off the item list is not consulted, so an empty one is accepted here.
  EXPECT_TRUE(SmartMove(db, {}, 0.1, 0, 0, false));  // no push: moved alone
}

// Every picture overlaps all the others at the start, so the pushing has to end by moving each one
// a single time.
TEST(SmartMove, AThousandPicturesStackedOnOneSpotMoveOnceEach) {
  FakeRecords db;
  std::vector<int> items;
  for (int i = 0; i < 1000; ++i) items.push_back(db.Add(10, 0, 0));
  ASSERT_TRUE(SmartMove(db, items, 1e-3, 0, 0));
  EXPECT_EQ(db.written.size(), items.size());
  for (const auto& r : db.records) {
    // The offset is a float, and 1.5 multiplied up through a thousand pushes in a row, about 10 to
    // the power 173, would overflow it.
    EXPECT_TRUE(std::isfinite(r.m_OffsetX));
    // The write count could also be reached by writing one record twice and missing another; a
    // positive offset on every record rules that out.
    EXPECT_GT(r.m_OffsetX, 0);
  }
}

}  // namespace
}  // namespace layouts
