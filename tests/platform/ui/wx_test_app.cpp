// Starts one wx application for the whole test program (gtest_main owns main),
// and ends it after the last test.
#include "wx_test_app.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

bool g_ready = false;

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) return;
    static char arg0[] = "morvu_platform_ui_tests";
    static char* argv[] = {arg0, nullptr};
    int argc = 1;
    wxApp::SetInstance(new wxApp);
    g_ready = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  }
  void TearDown() override {
    if (g_ready) wxEntryCleanup();
    g_ready = false;
  }
};

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

bool WxTestAppReady() { return g_ready; }
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }
