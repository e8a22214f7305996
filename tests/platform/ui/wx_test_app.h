// The wx application of the display tests. Tests that need it start with
// REQUIRE_WX_APP(): skipped without a display, failed when wx cannot start.
#pragma once

bool WxTestAppReady();
bool HaveDisplay();

#define REQUIRE_WX_APP()                                                       \
  do {                                                                         \
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)"; \
    ASSERT_TRUE(WxTestAppReady()) << "wx did not start";                       \
  } while (0)
