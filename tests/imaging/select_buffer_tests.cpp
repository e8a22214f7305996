// Hit records of GL selection mode read from word arrays: records without an
// element name, a buffer cut short, an overflow, and the rules that choose
// among hits.
#include "imaging/select_buffer.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kTop = 0xFFFFFFFFu;  // the -1 every pick pushes first

TEST(SelectBuffer, ReadsRecordsAndSkipsThoseWithoutAnElementName) {
  const std::vector<std::uint32_t> words = {
      2, 100, 200, kTop, 7,           // an element
      1, 50, 60, kTop,                // drawn with only the -1 on the stack
      3, 10, 20, kTop, 0xFFFFFFFEu, 9,  // a deeper stack: the second name counts
  };
  const std::vector<SelectHit> hits = ParseSelectBuffer(words, 3);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].m_Name, 7);
  EXPECT_EQ(hits[0].m_ZMin, 100u);
  EXPECT_EQ(hits[0].m_ZMax, 200u);
  EXPECT_EQ(hits[1].m_Name, -2);
}

TEST(SelectBuffer, NeverReadsPastTheWordsOrTheCount) {
  const std::vector<std::uint32_t> words = {2, 1, 1, kTop, 4, 2, 1, 1, kTop, 5, 9, 1, 1};
  const struct {
    const char* name;
    std::size_t size;
    int count;
    std::vector<int> names;
  } kCases[] = {
      {"the count stops the walk", words.size(), 1, {4}},
      {"a record cut inside its names", 9, 2, {4}},
      {"a record cut inside its depths", 7, 2, {4}},
      {"a count larger than the records there", words.size(), 5, {4, 5}},
      {"a count claiming more names than remain", words.size(), 3, {4, 5}},
      {"an overflow", words.size(), -1, {}},
      {"no hits", words.size(), 0, {}},
      {"no words", 0, 2, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto hits = ParseSelectBuffer(std::span(words.data(), c.size), c.count);
    EXPECT_EQ(HitNames(hits), c.names);
  }
}

TEST(SelectBuffer, NearestHitTakesTheLaterOfEqualDepthsAndTheNearerOtherwise) {
  const struct {
    const char* name;
    std::vector<SelectHit> hits;
    int nearest;
  } kCases[] = {
      {"none", {}, -1},
      {"one", {{5, 9, 3}}, 3},
      {"equal depths: the later wins", {{5, 9, 3}, {5, 9, 4}}, 4},
      {"a nearer earlier hit stays", {{2, 9, 3}, {5, 9, 4}}, 3},
      {"a nearer later hit wins", {{5, 9, 3}, {2, 9, 4}}, 4},
      {"its maximum counts when smaller", {{5, 9, 3}, {8, 4, 4}}, 4},
      {"depths compare unsigned", {{0x7FFFFFFFu, 0xFFFFFFFFu, 3}, {0x80000000u, 0x80000000u, 4}},
       3},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestHitName(c.hits), c.nearest);
  }
  EXPECT_EQ(LastHitName({}), -1);
  EXPECT_EQ(LastHitName({{1, 1, 3}, {9, 9, 6}}), 6);
}

}  // namespace
