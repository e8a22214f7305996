// Starts one wx application for the whole test program (gtest_main owns main),
// and ends it after the last test. When wx is already up (another environment
// of the same program started it), it is reused and left to its owner.
#include "platform/ui/wx_test_app.h"

#include <errno.h>

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

bool g_ready = false;
bool g_owner = false;

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) return;
    if (wxTheApp != nullptr) {
      g_ready = true;
      return;
    }
    static char* argv[] = {program_invocation_short_name, nullptr};  // the test program's name
    int argc = 1;
    wxApp::SetInstance(new wxApp);
    g_ready = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    g_owner = g_ready;
  }
  void TearDown() override {
    if (g_owner) wxEntryCleanup();
    g_ready = false;
    g_owner = false;
  }
};

[[maybe_unused]] ::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

bool WxTestAppReady() { return g_ready; }
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }
