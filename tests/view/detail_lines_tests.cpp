// The detail report's lines in both languages, and the group keys the
// catalogue gives the list layouts.
#include "view/detail_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/db_record.h"
#include "view/catalogue_fixture.h"
#include "view/catalogue_list_source.h"
#include "view/language_fixture.h"
#include "view/scoped_time_zone.h"

namespace view {
namespace {

// The parameter picks the language, so each test body runs once in Japanese and once in English on
// the same record.
class DetailLinesTest : public LanguageTest {
 protected:
  DetailLinesTest() {
    r_.m_Path = "/p/trip/a.png";
    r_.m_Time = 1709917200;  // Sat 9 March 2024 02:00:00 JST
    r_.m_Width = 640;
    r_.m_Height = 480;
    r_.m_FileSize = 2048;
    r_.m_OpenCount = 3;
    r_.SetRating(2);
    r_.m_Score = 4;
  }
  std::vector<std::string> Texts(int mode, bool tint) {
    DetailContext context;
    context.mode = mode;
    context.similar_tint = tint;
    std::vector<std::string> out;
    // The record is passed as index 9, which the report shows as similarity rank 10, counted from
    // one.
    for (const layouts::DetailText& line : DetailLines(r_, 9, context)) out.push_back(line.text);
    return out;
  }
  // POSIX zone strings count westwards, so JST-9 is nine hours ahead of UTC. Without it the
  // expected date would depend on the machine: in UTC this time is still Friday 8 March, 17:00.
  ScopedTimeZone zone_{"JST-9"};
  catalog::DbRecord r_;
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, DetailLinesTest, ::testing::Bool(), LanguageName);

TEST_P(DetailLinesTest, DateLineByViewAndTheMissingTitleAndKeywords) {
  struct Case {
    int mode;
    bool tint;
    std::string ja, en;
  };
  // The end of the date line depends on the view. Mode 4 shows the open count and the rating; mode
  // 7 shows the group when tinted, 5 for an m_Score of 4, and otherwise the rank and likeness.
  const std::vector<Case> cases = {
      {4, false, "2024.3.9(土) 02:00:00 640x480   2KB Count:3 ★★",
       "2024.3.9 (Sat) 02:00:00 640x480   2KB views: 3 **"},
      {7, true, "2024.3.9(土) 02:00:00 640x480   2KB 類似グループ:5",
       "2024.3.9 (Sat) 02:00:00 640x480   2KB similar group: 5"},
      {7, false, "2024.3.9(土) 02:00:00 640x480   2KB 類似順位:10 類似指数:100.0",
       "2024.3.9 (Sat) 02:00:00 640x480   2KB similarity rank: 10 likeness: 100.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::vector<std::string> lines = Texts(c.mode, c.tint);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "/p/trip/a.png");
    EXPECT_EQ(lines[1], English() ? c.en : c.ja);
    EXPECT_EQ(lines[2], English() ? "No title" : "タイトルなし");
    EXPECT_EQ(lines[3], English() ? "No keywords" : "キーワードなし");
  }
  // Filled in after the table, whose rows expect the placeholder texts for a record without title
  // or keywords.
  r_.m_Title = "Sea";
  r_.m_Keywords = {"blue", "sky"};
  const std::vector<std::string> lines = Texts(4, false);
  EXPECT_EQ(lines[2], English() ? "Title: Sea" : "タイトル: Sea");
  // A space follows each keyword, the last one included.
  EXPECT_EQ(lines[3], English() ? "Keywords: blue sky " : "キーワード: blue sky ");
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CatalogueListSourceTest : public CatalogueTest {};

TEST_F(CatalogueListSourceTest, GroupKeyIsTheFolderOrTheCaption) {
  // Time 0 is 1970 in UTC but still 1969 in zones west of it, so the year caption needs a fixed
  // zone.
  ScopedTimeZone zone("UTC0");
  catalog::PictureDbTestAccess::SetRecords(db_, {Record("/p/x/a.jpg", 0, 0), Record("/q/b.jpg", 0, 0)});
  // Mode 2 groups by folder, with the closing slash kept; mode 4 groups by the date caption, here
  // the year.
  EXPECT_EQ(CatalogueListSource(db_, 2, 0, false).GroupKey(0), "/p/x/");
  EXPECT_EQ(CatalogueListSource(db_, 4, 0, false).GroupKey(1), "1970");
  CatalogueListSource source(db_, 4, 0, false);
  source.SetSelection({1});
  EXPECT_TRUE(source.IsSelected(1));
  EXPECT_FALSE(source.IsSelected(0));
}

}  // namespace
}  // namespace view
