// The search by one colour and the kept result of the similar-image tool,
// over a small catalogue with histograms set by hand.
#include "view/similarity_commands.h"

#include <gtest/gtest.h>

#include "catalog/colour_histogram.h"
#include "catalog/dup_list.h"
#include "catalog/similarity_scale.h"
#include "catalogue_fixture.h"
#include "settings/view_mode.h"

namespace view {
namespace {

catalog::ColourHistogram SingleColour(std::uint32_t colour) {
  catalog::ColourHistogram h;
  catalog::MakeSingleColourHistogram(colour, h);
  return h;
}

// The histogram `from` with all of one bin's count moved to bin + 1.
catalog::ColourHistogram Shifted(catalog::ColourHistogram from, int first_bin) {
  // Only the 16 bins from first_bin on are searched and changed, so the rest of the histogram
  // still equals the source.
  for (int k = first_bin; k < first_bin + 16; ++k) {
    if (from.m_Counts[static_cast<std::size_t>(k)] != 0) {
      // The last bin wraps to the first of its block: with first_bin 16, bin 31 moves to 16 and
      // not to 32, which lies outside the block.
      const int to = k + 1 < first_bin + 16 ? k + 1 : first_bin;
      // This overwrites the target bin instead of adding to it, so the block must hold a single
      // non-zero bin or a count is lost.
      from.m_Counts[static_cast<std::size_t>(to)] = from.m_Counts[static_cast<std::size_t>(k)];
      from.m_Counts[static_cast<std::size_t>(k)] = 0;
      // Without the break the loop would meet the moved count again at k + 1 and carry it through
      // the whole block.
      break;
    }
  }
  return from;
}

// Set replaces the whole catalogue. The records get equal arguments apart from the path, so a
// difference in score comes from the histogram alone.
class SingleColourSearch : public CatalogueTest {
 protected:
  void Set(const std::vector<std::pair<std::string, catalog::ColourHistogram>>& items) {
    std::vector<catalog::DbRecord> records;
    for (const auto& [path, histogram] : items) {
      catalog::DbRecord r = Record(path, 100, 100.0f);
      r.m_Histogram = histogram;
      records.push_back(r);
    }
    catalog::PictureDbTestAccess::SetRecords(db_, records);
  }
  ModeOrders others_;
  catalog::ColourHistogram reference_;
};

// The colour scored with the measure its lightness asks for: a record that
// differs only in hue is nearer under measure 1, one that differs only in
// saturation under measure 0.
TEST_F(SingleColourSearch, ScoresWithTheMeasureOfTheColourAndSorts) {
  struct Case {
    std::uint32_t colour;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {0x000000, {"/p/same.jpg", "/p/hue.jpg", "/p/sat.jpg", "/p/none.jpg"}},
      {0xFFFFFF, {"/p/same.jpg", "/p/hue.jpg", "/p/sat.jpg", "/p/none.jpg"}},
      {0x3060C0, {"/p/same.jpg", "/p/sat.jpg", "/p/hue.jpg", "/p/none.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    const catalog::ColourHistogram target = SingleColour(c.colour);
    // The exact match is put in last and the record with an empty histogram first, so no expected
    // order can come out without a sort.
    Set({{"/p/none.jpg", catalog::ColourHistogram()},
         {"/p/sat.jpg", Shifted(target, 16)},
         {"/p/hue.jpg", Shifted(target, 0)},
         {"/p/same.jpg", target}});
    // Each round leaves 0, 0.0 and 1 in the three view fields below, so they are set to other
    // values again here; otherwise a later round would pass without the search touching them.
    state_.settings.PictureDrawMode = settings::kModeColourSimilar;
    state_.settings.PicStartIndex = 3;
    state_.m_FirstRowOffset = 0.5;
    state_.m_TransitionPending = 0;
    ColourModeOrders orders(others_, state_, reference_, nullptr, false);
    ASSERT_TRUE(OrderBySingleColour(state_, db_, orders, reference_, c.colour, nullptr));
    EXPECT_EQ(Paths(), c.order);
    EXPECT_EQ(reference_, target);
    // After the sort the last record is none.jpg, whose histogram was never computed; it gets the
    // fixed score for that instead of a distance.
    EXPECT_EQ(db_.Records().back().m_Score, catalog::SCORE_NOT_SIMILAR);
    EXPECT_EQ(state_.settings.PicStartIndex, 0);
    EXPECT_EQ(state_.m_FirstRowOffset, 0.0);
    EXPECT_EQ(state_.m_TransitionPending, 1);
  }
}

TEST_F(SingleColourSearch, NothingOutsideTheSimilarityView) {
  // a.jpg has exactly the colour searched for, so a search that ran in spite of the mode would
  // move it to the front.
  Set({{"/p/b.jpg", SingleColour(0xFF)}, {"/p/a.jpg", SingleColour(0xFF0000)}});
  state_.settings.PictureDrawMode = settings::kModeFreePlacement;
  ColourModeOrders orders(others_, state_, reference_, nullptr, false);
  EXPECT_FALSE(OrderBySingleColour(state_, db_, orders, reference_, 0xFF0000, nullptr));
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/b.jpg", "/p/a.jpg"}));
  EXPECT_FALSE(reference_.IsComputed());
}

class KeptResult : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    catalog::PictureDbTestAccess::SetRecords(
        db_, {Record("/p/a.jpg", 100, 1.0f), Record("/p/b.jpg", 200, 2.0f),
              Record("/p/c.jpg", 300, 3.0f), Record("/p/d.jpg", 400, 4.0f)});
    state_.settings.PictureDrawMode = settings::kModeNewest;
    state_.m_Selection = {1};
  }
  // Writes the list under the name the reader looks for, replacing what an earlier call left in
  // the folder.
  void Keep(const std::string& bytes) { prog_.Write(catalog::kDupListFileName, bytes); }
  TempFolder prog_;
};

TEST_F(KeptResult, GroupsFirstInMode7FromTheFirstItem) {
  // Each entry is a group number and a path. Group 0 holds d and a, group 1 holds b and a file
  // that is not in the catalogue, so 3 of the 4 entries count as listed. Within group 0 the
  // expected order is a, d, as in the catalogue and not as in the list.
  Keep("MORVU_DUPLIST 4 Wed Dec  9 10:06:03 2026\r\n\r\n1 /p/b.jpg\r\n0 /p/d.jpg\r\n"
       "0 /p/a.jpg\r\n1 /p/gone.jpg\r\n");
  ASSERT_TRUE(DupListExists(prog_.path()));
  const DupListView kept = ShowDupList(state_, db_, prog_.path());
  EXPECT_TRUE(kept.read);
  EXPECT_EQ(kept.listed, 3);
  EXPECT_EQ(kept.header, "MORVU_DUPLIST 4 Wed Dec  9 10:06:03 2026");
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/p/a.jpg", "/p/d.jpg", "/p/b.jpg", "/p/c.jpg"}));
  // c.jpg is in no group; its key places it behind all the listed records.
  EXPECT_EQ(db_.Records()[3].m_Score, catalog::KEY_NOT_LISTED);
  EXPECT_EQ(state_.settings.PictureDrawMode, settings::kModeColourSimilar);
  EXPECT_EQ(state_.m_SimilarGroups, 1);
  // Entry 1 is b.jpg before the sort and d.jpg after it, so a selection kept across the sort would
  // point at another picture.
  EXPECT_TRUE(state_.m_Selection.empty());
  EXPECT_EQ(state_.settings.PicStartIndex, 0);
}

// Another catalogue's list, a damaged one and none at all leave the view as
// it was.
TEST_F(KeptResult, ForeignDamagedOrMissingListsShowNothing) {
  struct Case {
    const char* name;
    const char* bytes;  // null: no file
    bool read;
  };
  // The damaged list does name a.jpg and b.jpg, but without a plain non-negative number in front,
  // and neither is counted. A file that opens but matches nothing still reports read as true, with
  // 0 listed.
  const Case cases[] = {
      {"foreign", "MORVU_DUPLIST 2 x\r\n\r\n0 /elsewhere/a.jpg\r\n0 /elsewhere/b.jpg\r\n", true},
      {"damaged", "\x01\x02\xff\n\n\xfe\xfd 9x /p/a.jpg\n-3 /p/b.jpg\nno-blank\n", true},
      {"missing", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes != nullptr) {
      Keep(c.bytes);
    } else {
      // The earlier rounds wrote a list into the same folder, so it has to go before the missing
      // case can hold.
      std::remove((prog_ / catalog::kDupListFileName).c_str());
    }
    EXPECT_EQ(DupListExists(prog_.path()), c.bytes != nullptr);
    const DupListView kept = ShowDupList(state_, db_, prog_.path());
    EXPECT_EQ(kept.read, c.read);
    EXPECT_EQ(kept.listed, 0);
    EXPECT_EQ(state_.settings.PictureDrawMode, settings::kModeNewest);
    EXPECT_EQ(state_.m_SimilarGroups, 0);
    EXPECT_EQ(state_.m_Selection, std::vector<int>{1});
  }
}

}  // namespace
}  // namespace view
