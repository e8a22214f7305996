/*
 * Re-sorts a small catalogue for the current view mode and checks the resulting record order, the
 * selection and the status texts. The fixture puts three records into the database, the tests set
 * the mode in the shared state, and ResortCurrentView then works on both. Whether the path order
 * is stale decides if there is sorting to report.
 */
#include "view/resort.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "view/catalogue_fixture.h"

namespace view {
namespace {

class StatusLog : public platform::ProgressSink {
 public:
  void Status(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// Three records whose time, placed time and path orders all differ.
class ViewResort : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // The last argument shifts a record by days: b stays near its time, c moves ten days later and
    // a ten days earlier, which gives a, b, c as placed.
    catalog::PictureDbTestAccess::SetRecords(
        db_, {Record("/p/b.jpg", 300, 0.0f), Record("/p/c.jpg", 100, 10.0f),
              Record("/p/a.jpg", 200, -10.0f)});
  }
};

TEST_F(ViewResort, EachModeGetsTheOrderItKeepsAndTheSelectionEmpties) {
  struct Case {
    int mode;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {0, {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}},  // placed time
      {2, {"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}},  // path
      {4, {"/p/b.jpg", "/p/a.jpg", "/p/c.jpg"}},  // newest first
      {5, {"/p/c.jpg", "/p/a.jpg", "/p/b.jpg"}},  // oldest first
      {3, {"/p/c.jpg", "/p/a.jpg", "/p/b.jpg"}},  // time, the list orders by count itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    state_.settings.PictureDrawMode = c.mode;
    // Selected items are indexes, which would point at other records after a re-sort; that is why
    // the selection must come back empty.
    state_.m_Selection = {0, 2};
    // The records keep the order of the case before, so the order is marked stale again each time.
    db_.MarkResort();
    ResortCurrentView(state_, db_, nullptr);
    EXPECT_EQ(Paths(), c.order);
    EXPECT_TRUE(state_.m_Selection.empty());
  }
}

TEST_F(ViewResort, StalePathOrderIsSortedWithItsStatusText) {
  state_.settings.PictureDrawMode = 2;
  StatusLog log;
  ResortCurrentView(state_, db_, &log);
  ASSERT_FALSE(log.texts.empty());
  EXPECT_EQ(log.texts.front(), res::Msg(62072));
  // The closing empty text clears the status, so the sorting message does not stay on display.
  EXPECT_EQ(log.texts.back(), "");
  // Current now: a second re-sort says nothing.
  log.texts.clear();
  ResortCurrentView(state_, db_, &log);
  EXPECT_TRUE(log.texts.empty());
}

}  // namespace
}  // namespace view
