/*
 * Walks the program's own cursors and five standard ones, checking that each is valid and that the
 * program's own are kept between calls.
 */
#include <gtest/gtest.h>
#include <wx/image.h>

#include <set>
#include <string>

#include "platform/ui/wx_test_app.h"
#include "view/ui/view_cursors.h"

namespace view::ui {
namespace {

TEST(ViewCursors, EveryCursorOfTheProgramIsMadeAndKept) {
  if (!WxTestAppReady()) GTEST_SKIP() << "no display";
  for (CursorId id : kResourceCursors) {
    SCOPED_TRACE(static_cast<int>(id));
    const wxCursor& c = ViewCursor(id);
    EXPECT_TRUE(c.IsOk());
    EXPECT_EQ(&ViewCursor(id), &c);  // made once
    // The accepted range is 0 to 31 on both axes, the pixels of a 32 x 32 image.
    const wxPoint hot = CursorHotSpot(id);
    EXPECT_TRUE(hot.x >= 0 && hot.x < 32 && hot.y >= 0 && hot.y < 32);
  }
  for (CursorId id :
       {CursorId::kArrow, CursorId::kCross, CursorId::kSizeWE, CursorId::kWait, CursorId::kNo}) {
    EXPECT_TRUE(ViewCursor(id).IsOk());
  }
}

}  // namespace
}  // namespace view::ui
