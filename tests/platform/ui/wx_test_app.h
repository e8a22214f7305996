// The wx application of the display tests, one for the whole test program.
// Tests that need it start with REQUIRE_WX_APP(): skipped without a display,
// failed when wx cannot start. Every display test program uses this one
// fixture (its folder's wx_test_app.cpp includes wx_test_app.cpp from here);
// no test file starts wx on its own.
#pragma once

bool WxTestAppReady();
bool HaveDisplay();

#define REQUIRE_WX_APP()                                                       \
  do {                                                                         \
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (run under xvfb-run)"; \
    ASSERT_TRUE(WxTestAppReady()) << "wx did not start";                       \
  } while (0)
