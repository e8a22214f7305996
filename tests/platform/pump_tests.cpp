/*
 * Checks that pumping messages calls the installed function once per call and answers 0 whatever
 * that function returns, through both the platform name and the global one.
 */
#include "platform/pump.h"

#include <gtest/gtest.h>

namespace {

int g_calls = 0;
int CountingPump() {
  ++g_calls;
  // Not 0, so a pump result passed on to the caller would show.
  return 7;
}

TEST(CorePump, CallsWhatTheUiInstalledElseNothing) {
  g_calls = 0;
  platform::SetMessagePump(nullptr);
  EXPECT_EQ(platform::PumpMessages(), 0);
  platform::SetMessagePump(&CountingPump);
  EXPECT_EQ(platform::PumpMessages(), 0);
  EXPECT_EQ(g_calls, 1);
  platform::SetMessagePump(nullptr);
  EXPECT_EQ(platform::PumpMessages(), 0);
  EXPECT_EQ(g_calls, 1);
}

// The program's own name outside the namespace reaches the same pump.
TEST(MessagePump, GoesThroughInstalledPump) {
  g_calls = 0;
  platform::SetMessagePump(&CountingPump);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(g_calls, 1);
  platform::SetMessagePump(nullptr);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(g_calls, 1);
}

}  // namespace
