// The orders of the grouped list views: the sort and its direction by kind
// and view, the search pass and the playlist's expansion that put the matched
// records first, a rebuild that costs nothing when nothing changed, and the
// switch of the separator kind.
#include "view/list_orders.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/divide_kinds.h"
#include "view/catalogue_fixture.h"
#include "view/list_view_state.h"

namespace view {
namespace {

using namespace layouts;  // the kinds

class ListOrdersTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    std::vector<catalog::DbRecord> records = {
        Sized("/p/b.png", 300, 20), Sized("/p/a.bmp", 100, 30), Sized("/p/c.jpg", 200, 10)};
    records[0].m_Keywords = {"sea", "blue"};
    records[2].m_Title = "Harbour at night";
    catalog::PictureDbTestAccess::SetRecords(db_, std::move(records));
  }
  static catalog::DbRecord Sized(const std::string& path, std::int32_t time, std::uint32_t size) {
    catalog::DbRecord r = Record(path, time, 0.0f);
    r.m_FileSize = size;
    return r;
  }
  std::vector<std::string> MatchedPaths() const {
    std::vector<std::string> out;
    for (const catalog::DbRecord& r : db_.Records())
      if (r.m_Matched) out.push_back(r.m_Path);
    return out;
  }
  bool Rebuild(int mode, int kind) {
    state_.settings.PictureDrawMode = mode;
    state_.settings.ViewDivideMode = kind;
    return orders_.Rebuild(mode, db_);
  }

  ListViewState list_;
  ListOrders orders_{state_, list_, nullptr};
};

TEST_F(ListOrdersTest, KindAndViewChooseTheSortAndItsDirection) {
  struct Case {
    int mode, kind;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {4, kDivideFileSize, {"/p/a.bmp", "/p/b.png", "/p/c.jpg"}},  // largest first
      {5, kDivideFileSize, {"/p/c.jpg", "/p/b.png", "/p/a.bmp"}},  // smallest first
      {4, kDivideFormat, {"/p/a.bmp", "/p/c.jpg", "/p/b.png"}},    // A to Z
      {5, kDivideFormat, {"/p/b.png", "/p/c.jpg", "/p/a.bmp"}},    // Z to A
      {4, kDivideDay, {"/p/b.png", "/p/c.jpg", "/p/a.bmp"}},       // newest first
      {8, kDivideDay, {"/p/a.bmp", "/p/c.jpg", "/p/b.png"}},       // oldest first
      {5, kDivideFolder, {"/p/a.bmp", "/p/b.png", "/p/c.jpg"}},    // by path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " kind " << c.kind);
    state_.m_PlaylistPass = 0;
    db_.MarkResort();
    Rebuild(c.mode, c.kind);
    EXPECT_EQ(Paths(), c.order);
    EXPECT_EQ(list_.run_index.size(), 3u);
  }
}

TEST_F(ListOrdersTest, RebuildWithNothingChangedReordersNothing) {
  EXPECT_TRUE(Rebuild(4, kDivideFileSize));
  const std::vector<int> run = list_.run_index;
  EXPECT_FALSE(Rebuild(4, kDivideFileSize));
  EXPECT_EQ(list_.run_index, run);
  // An unknown kind sorts nothing.
  EXPECT_FALSE(Rebuild(4, 77));
}

TEST_F(ListOrdersTest, SearchPassPutsMatchesFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    bool no_keywords;
    std::vector<std::string> matched;
  };
  const std::vector<Case> cases = {
      {"empty filter matches all", {}, false, {"/p/b.png", "/p/c.jpg", "/p/a.bmp"}},
      {"keyword", {"SEA"}, false, {"/p/b.png"}},
      {"path", {"A.BMP"}, false, {"/p/a.bmp"}},
      {"title", {"HARBOUR", "NIGHT"}, false, {"/p/c.jpg"}},
      {"every word", {"SEA", "NIGHT"}, false, {}},
      {"no keywords", {"__NOKEYWORDS__"}, true, {"/p/c.jpg", "/p/a.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.filter_words = c.words;
    list_.no_keywords = c.no_keywords;
    state_.m_SearchPass = 1;
    EXPECT_TRUE(Rebuild(6, kDivideDay));
    EXPECT_EQ(MatchedPaths(), c.matched);
    EXPECT_EQ(state_.m_ShownCount, static_cast<int>(c.matched.size()));
    EXPECT_EQ(state_.m_SearchPass, 0);
    // The matches lead the order.
    for (std::size_t i = 0; i < c.matched.size(); ++i) EXPECT_EQ(Paths()[i], c.matched[i]);
  }
}

TEST_F(ListOrdersTest, PlaylistExpansionMarksItsEntriesAndSkipsStrangers) {
  list_.playlist_paths = {"/p/c.jpg", "/elsewhere/x.jpg", "/p/a.bmp", "/p/c.jpg"};
  state_.m_PlaylistPass = 1;
  EXPECT_TRUE(Rebuild(8, kDivideDay));
  EXPECT_EQ(MatchedPaths(), (std::vector<std::string>{"/p/a.bmp", "/p/c.jpg"}));
  EXPECT_EQ(state_.m_ShownCount, 2);
  EXPECT_EQ(Paths().back(), "/p/b.png");
  EXPECT_EQ(state_.m_PlaylistPass, 0);
}

TEST_F(ListOrdersTest, KindChangeStartsAtTheAnchorSelectedAlone) {
  Rebuild(4, kDivideDay);  // b, c, a
  state_.m_Selection = {2};  // a.bmp
  ASSERT_TRUE(SetViewDivideMode(state_, list_, db_, orders_, kDivideFileSize));
  EXPECT_EQ(state_.settings.ViewDivideMode, kDivideFileSize);
  EXPECT_EQ(Paths()[static_cast<std::size_t>(state_.settings.PicStartIndex)], "/p/a.bmp");
  EXPECT_EQ(state_.m_Selection, std::vector<int>{state_.settings.PicStartIndex});

  // The playlist view keeps its first shown record.
  Rebuild(8, kDivideDay);
  state_.settings.PicStartIndex = 1;
  state_.m_Selection.clear();
  ASSERT_TRUE(SetViewDivideMode(state_, list_, db_, orders_, kDivideFormat));
  EXPECT_EQ(state_.settings.PicStartIndex, 1);
  EXPECT_EQ(state_.m_Selection, std::vector<int>{1});

  // Outside the grouped views only the kind is kept.
  state_.settings.PictureDrawMode = 3;
  EXPECT_FALSE(SetViewDivideMode(state_, list_, db_, orders_, kDivideYear));
  EXPECT_EQ(state_.settings.ViewDivideMode, kDivideYear);
}

TEST_F(ListOrdersTest, RunIndexOfAnotherViewIsNotReused) {
  // The newest view's run index, then the folder view over a current path order.
  std::vector<catalog::DbRecord> records = {Record("/a/1.jpg", 3, 0), Record("/a/2.jpg", 2, 0),
                                            Record("/b/3.jpg", 1, 0)};
  catalog::PictureDbTestAccess::SetRecords(db_, std::move(records));
  Rebuild(4, kDivideFileSize);  // every record the same size: one group
  EXPECT_EQ(list_.run_index, (std::vector<int>{0, 1, 2}));
  db_.SortByPath();
  state_.settings.PictureDrawMode = 2;
  orders_.ResortByPathAndGroup(db_, nullptr);
  EXPECT_EQ(list_.run_index, (std::vector<int>{0, 1, 0}));
}

TEST_F(ListOrdersTest, EmptyCatalogue) {
  catalog::PictureDbTestAccess::SetRecords(db_, {});
  state_.m_SearchPass = 1;
  Rebuild(6, kDivideDay);
  EXPECT_EQ(state_.m_ShownCount, 0);
  EXPECT_TRUE(SetViewDivideMode(state_, list_, db_, orders_, kDivideMonth));
  EXPECT_TRUE(state_.m_Selection.empty());
}

}  // namespace
}  // namespace view
