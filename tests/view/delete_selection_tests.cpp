// The Delete key: the selection leaves the catalogue except what is locked;
// in the single picture the shown record, refused when locked, and the way
// back to the list when nothing is left.
#include "view/delete_selection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "res/ids.h"
#include "view/catalogue_fixture.h"

namespace view {
namespace {

// Gives each test four records, of which index 1, /p/b.jpg, is locked.
class DeleteSelectionTest : public CatalogueTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it makes and connects the catalogue that the records are then
    // put into.
    CatalogueTest::SetUp();
    std::vector<catalog::DbRecord> records = {Record("/p/a.jpg", 1, 0), Record("/p/b.jpg", 2, 0),
                                              Record("/p/c.jpg", 3, 0), Record("/p/d.jpg", 4, 0)};
    records[1].SetLocked(true);
    catalog::PictureDbTestAccess::SetRecords(db_, std::move(records));
  }
  // Collects the message boxes, so tests can check both their text and that none appeared.
  platform::ScriptedResponder dialogs_;
};

TEST_F(DeleteSelectionTest, ListRemovesTheUnlockedSelection) {
  state_.settings.PictureDrawMode = 3;
  state_.settings.PicStartIndex = 3;
  // Out of order on purpose of the check: 3 and 0 go, the locked 1 stays, and the order of the
  // indices must not make the wrong record go. What remains is b and c, the selection is emptied
  // although b survived, and the start index 3 comes back to 1, the last one left.
  state_.m_Selection = {3, 1, 0};
  const DeleteResult r = RemoveSelectedRecords(state_, db_);
  EXPECT_EQ(r.removed, 2);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/b.jpg", "/p/c.jpg"}));
  EXPECT_TRUE(state_.m_Selection.empty());
  EXPECT_EQ(state_.settings.PicStartIndex, 1);
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(DeleteSelectionTest, NothingSelectedSaysSo) {
  state_.settings.PictureDrawMode = 0;
  EXPECT_FALSE(RemoveSelectedRecords(state_, db_).changed);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, res::Msg(res::msg::kNothingSelected));
  EXPECT_EQ(db_.GetRecordCount(), 4);
}

TEST_F(DeleteSelectionTest, SinglePictureRemovesTheShownOne) {
  // In mode 1 the target is m_CurrentRecord; m_Selection is not set here and is still filled in by
  // the removal.
  state_.settings.PictureDrawMode = 1;
  state_.m_CurrentRecord = 1;
  EXPECT_FALSE(RemoveSelectedRecords(state_, db_).changed);  // locked
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, res::Msg(res::msg::kLockedNotRemoved));
  state_.m_CurrentRecord = 3;
  DeleteResult r = RemoveSelectedRecords(state_, db_);
  EXPECT_TRUE(r.load_current);
  // Record 3 was the last one, so its index no longer exists and the view falls back to 2, with
  // the selection following it.
  EXPECT_EQ(state_.m_CurrentRecord, 2);
  EXPECT_EQ(state_.m_Selection, std::vector<int>{2});
  // With a single record there is no neighbour to show, so the result asks to leave the single
  // picture instead of loading another.
  catalog::PictureDbTestAccess::SetRecords(db_, {Record("/p/z.jpg", 1, 0)});
  state_.m_CurrentRecord = 0;
  r = RemoveSelectedRecords(state_, db_);
  EXPECT_TRUE(r.leave_single_picture);
  EXPECT_EQ(db_.GetRecordCount(), 0);
}

}  // namespace
}  // namespace view
