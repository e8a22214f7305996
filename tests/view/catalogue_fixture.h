// A catalogue of its own in a temporary folder, with the view state the core
// functions take, for the tests of the re-sort and the mode switch.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/picture_db.h"
#include "catalog/picture_db_test_access.h"
#include "platform/temp_folder.h"
#include "res/message_texts.h"
#include "view/view_state.h"

namespace view {

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    res::LoadMessageStrings();
    db_.SetFolder(folder_.path());
    ASSERT_TRUE(db_.CreateFiles());
    ASSERT_TRUE(db_.Connect());
  }
  // A picture at `time` seconds, placed `offset_days` along the time axis.
  static catalog::DbRecord Record(const std::string& path, std::int32_t time, float offset_days) {
    catalog::DbRecord r;
    r.m_Path = path;
    r.m_Kind = catalog::kKindPicture;
    r.m_Time = time;
    r.m_OffsetX = offset_days;
    return r;
  }
  // The paths in the catalogue's order.
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const catalog::DbRecord& r : db_.Records()) out.push_back(r.m_Path);
    return out;
  }

  TempFolder folder_;
  catalog::CPictureDb db_;
  ViewState state_;
};

}  // namespace view
