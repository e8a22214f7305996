// Tests that read local time pin the time zone and the language, and put both
// back afterwards.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "res/message_texts.h"
#include "res/resources.h"

namespace layouts {

inline void UseTimeZone(const char* tz) {
  setenv("TZ", tz, 1);
  tzset();
}

class TimeZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    had_tz_ = old != nullptr;
    if (had_tz_) old_tz_ = old;
    UseTimeZone("UTC0");
    res::LoadMessageStrings();
    res::InitWeekdayNames();
  }
  void TearDown() override {
    if (had_tz_)
      UseTimeZone(old_tz_.c_str());
    else {
      unsetenv("TZ");
      tzset();
    }
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    res::InitWeekdayNames();
  }
  // Switches the texts to the English module beside the program.
  static void UseEnglish() {
    const char* bin = std::getenv("MORVU_BIN");
    ASSERT_TRUE(res::LoadResourceModule(bin ? std::string(bin) + "/" : std::string()));
    res::LoadMessageStrings();
    res::InitWeekdayNames();
  }

 private:
  bool had_tz_ = false;
  std::string old_tz_;
};

}  // namespace layouts
