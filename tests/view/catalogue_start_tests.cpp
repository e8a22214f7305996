// The catalogue's start: made and connected, one message for one cause.
#include "view/catalogue_start.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/picture_db.h"
#include "platform/child_as_nobody.h"
#include "platform/dialogs.h"
#include "platform/temp_folder.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"

namespace {

class CatalogueStart : public ::testing::Test {
 protected:
  void SetUp() override {
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : responder_.messages) out.push_back(m.text);
    return out;
  }

  TempFolder folder_;
  platform::ScriptedResponder responder_;
};

TEST_F(CatalogueStart, AFreshFolderGetsAConnectedCatalogueWithoutAWord) {
  catalog::CPictureDb db;
  EXPECT_TRUE(view::StartCatalogue(db, folder_.path()));
  EXPECT_TRUE(db.IsConnected());
  EXPECT_TRUE(responder_.messages.empty());
}

// A failure the catalogue does not name as the folder's keeps the start's own
// message after the catalogue's.
TEST_F(CatalogueStart, FilesThatCannotBeMadeAreReportedByTheStart) {
  folder_.Write("morvu_idx.dat", std::string(4096, 'x'));  // records, no data file
  catalog::CPictureDb db;
  EXPECT_FALSE(view::StartCatalogue(db, folder_.path()));
  const std::vector<std::string> texts = Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_NE(std::find(texts.begin(), texts.end(), res::Msg(res::msg::kCannotCreateCatalogue)), texts.end());
  EXPECT_NE(texts.front(), res::Msg(res::msg::kCannotCreateCatalogue));
}

// The folder is made read-only for a process that honours it.
TEST_F(CatalogueStart, AReadOnlyFolderGivesOnlyTheMessageNamingIt) {
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
  const test_child::ChildResult child = test_child::RunAsNobody([this](std::string& out) {
    catalog::CPictureDb db;
    const bool started = view::StartCatalogue(db, folder_.path());
    for (const std::string& text : Texts()) out += text + '\0';
    return started ? 1 : 0;
  });
  ::chmod(folder_.path().c_str(), 0755);
  if (child.skipped) GTEST_SKIP() << "cannot become another user";
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.code, 0) << "the catalogue was started";
  EXPECT_EQ(child.text, res::FormatStr(res::str::kFolderReadOnly, folder_.path().c_str()) + '\0');
}

}  // namespace
