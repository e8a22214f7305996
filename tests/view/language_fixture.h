// A test run in both languages: the program's own (Japanese) tables and the
// English module found beside the test programs (MORVU_BIN). The message
// texts and weekday names are loaded for the language and put back after.
#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "res/message_texts.h"
#include "res/resources.h"

class LanguageTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    res::ResetResourcesForTest();
    if (English()) ASSERT_TRUE(res::LoadResourceModule(BinFolder())) << BinFolder();
    res::LoadMessageStrings();
    res::InitWeekdayNames();
  }
  void TearDown() override {
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    res::InitWeekdayNames();
  }
  static bool English() { return GetParam(); }
  static std::string BinFolder() {
    const char* bin = std::getenv("MORVU_BIN");
    return bin ? std::string(bin) + "/" : std::string();
  }
};

// The suffix of a test's name for its language.
inline std::string LanguageName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "English" : "Japanese";
}
