// The record orders of the catalogue: the keys and directions of every order,
// stability, the skip rule with the re-sort flag, freeing of the atlas, the
// matched-first step and the path order that fills missing paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "catalog/picture_db.h"
#include "catalog/picture_db_test_access.h"
#include "platform/path_order.h"

namespace catalogtest {
namespace {

using catalog::PictureDbTestAccess;
using Access = PictureDbTestAccess;

// A record labelled by its title, the one field no order reads.
struct Rec {
  std::string label;
  // Runs after Build has set the kind and the title, so a setter may overwrite either of them.
  std::function<void(DbRecord&)> set;
};

// Keeps the order of the list, so the labels as written in a test are also the order the records
// have before the first sort. The stability checks depend on that.
std::vector<DbRecord> Build(const std::vector<Rec>& recs) {
  std::vector<DbRecord> out;
  for (const Rec& r : recs) {
    DbRecord record;
    record.m_Kind = catalog::kKindPicture;
    record.m_Title = r.label;
    r.set(record);
    out.push_back(std::move(record));
  }
  return out;
}

// Reads the titles in the present record order, which turns a sort result into a list that can be
// compared with the expected labels.
std::vector<std::string> Labels(CPictureDb& db) {
  std::vector<std::string> out;
  for (const DbRecord& r : Access::Records(db)) out.push_back(r.m_Title);
  return out;
}

std::vector<std::string> Paths(CPictureDb& db) {
  std::vector<std::string> out;
  for (const DbRecord& r : Access::Records(db)) out.push_back(r.m_Path);
  return out;
}

// The returned setter holds copies of the arguments, so it can be stored in a Rec and run long
// after this call has returned.
auto TimeCount(std::int32_t time, std::uint16_t count) {
  return [=](DbRecord& r) {
    r.m_Time = time;
    r.m_OpenCount = count;
  };
}
// The stars go in through SetRating, not by writing a field, because a record also carries a lock
// bit that must not count as part of the rating.
auto TimeStars(std::int32_t time, int stars) {
  return [=](DbRecord& r) {
    r.m_Time = time;
    r.SetRating(stars);
  };
}
// Both sides are 16 bits wide, but their product is not: 46341 * 46341 = 2147488281 is just above
// the signed 32-bit maximum of 2147483647, and 65535 * 65535 = 4294836225 still fits in 32
// unsigned bits.
auto Size(std::uint16_t width, std::uint16_t height) {
  return [=](DbRecord& r) {
    r.m_Width = width;
    r.m_Height = height;
  };
}
auto Path(std::string path) {
  return [=](DbRecord& r) { r.m_Path = path; };
}

// One table row: starting records, one sort call, and the state that call must leave behind. The
// starting order should differ from the expected one, or a sort that does nothing would pass.
struct OrderCase {
  std::string name;
  std::vector<Rec> records;
  std::function<bool(CPictureDb&)> sort;
  // Names the order, not its direction: rows with the flag set and rows with it clear expect the
  // same id.
  int order_id;
  std::vector<std::string> expected;
};

TEST(RecordOrders, PutRecordsInTheOrderOfTheirKeys) {
  // A NaN compares false with every number, so using it directly as a key would break the strict
  // ordering that a comparison sort needs. The first case requires such a record to come last.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Placed time counts in days: 86400 seconds plus offset 1.0 gives 2.0, and 0 seconds plus offset
  // 1.5 gives 1.5, so the later offset can still come first. The file size 0xFFFFFFF0 would be -16
  // if read as signed and would then sort below 0. For the aspect ratio, 4000x3000 gives 0.75 and
  // 3000x4000 gives 1.33 as height over width; 0x0 has no ratio and stays last in both directions.
  const std::vector<OrderCase> cases = {
      {"placed time: seconds plus day offset, a damaged offset last",
       {{"2.0", [](DbRecord& r) { r.m_Time = 86400, r.m_OffsetX = 1.0f; }},
        {"nan", [=](DbRecord& r) { r.m_OffsetX = nan; }},
        {"1.5", [](DbRecord& r) { r.m_Time = 0, r.m_OffsetX = 1.5f; }},
        {"-1.0", [](DbRecord& r) { r.m_Time = -86400; }},
        {"3.0", [](DbRecord& r) { r.m_Time = 3 * 86400; }}},
       [](CPictureDb& db) { return db.SortByPlacedTime(); },
       catalog::kOrderPlacedTime,
       {"-1.0", "1.5", "2.0", "3.0", "nan"}},
      {"time ascending, before 1970 first",
       {{"30", TimeCount(30, 0)}, {"-5", TimeCount(-5, 0)}, {"10", TimeCount(10, 0)}},
       [](CPictureDb& db) { return db.SortByTime(); },
       catalog::kOrderTime,
       {"-5", "10", "30"}},
      {"time descending",
       {{"10", TimeCount(10, 0)}, {"30", TimeCount(30, 0)}, {"-5", TimeCount(-5, 0)}},
       [](CPictureDb& db) { return db.SortByTimeDescending(); },
       catalog::kOrderTimeDescending,
       {"30", "10", "-5"}},
      {"path: letters folded, then the raw bytes",
       {{"b.jpg", Path("/p/b.jpg")},
        {"a.jpg", Path("/p/a.jpg")},
        {"B.jpg", Path("/p/B.jpg")},
        {"b_x", Path("/p/b_x.jpg")},  // '_' sorts before the letters once they are folded
        {"A.jpg", Path("/p/A.jpg")},
        {"p", Path("/p")}},
       [](CPictureDb& db) { return db.SortByPath(); },
       catalog::kOrderPath,
       {"p", "A.jpg", "a.jpg", "B.jpg", "b.jpg", "b_x"}},
      {"open count, most opened first, newest first among equal counts",
       {{"(10,1)", TimeCount(10, 1)}, {"(30,1)", TimeCount(30, 1)}, {"(20,2)", TimeCount(20, 2)}},
       [](CPictureDb& db) { return db.SortByOpenCount(); },
       catalog::kOrderOpenCount,
       {"(20,2)", "(30,1)", "(10,1)"}},
      {"open count directed, flag set",
       {{"(10,1)", TimeCount(10, 1)}, {"(30,1)", TimeCount(30, 1)}, {"(20,2)", TimeCount(20, 2)}},
       [](CPictureDb& db) { return db.SortByOpenCountDirected(true); },
       catalog::kOrderOpenCount,
       {"(20,2)", "(30,1)", "(10,1)"}},
      {"open count directed, flag clear: least opened first, still newest first",
       {{"(10,1)", TimeCount(10, 1)}, {"(30,1)", TimeCount(30, 1)}, {"(20,2)", TimeCount(20, 2)}},
       [](CPictureDb& db) { return db.SortByOpenCountDirected(false); },
       catalog::kOrderOpenCount,
       {"(30,1)", "(10,1)", "(20,2)"}},
      {"open count: a time before 1970 is the oldest among equal counts",
       {{"(-86400,1)", TimeCount(-86400, 1)},
        {"(30,1)", TimeCount(30, 1)},
        {"(min,1)", TimeCount(INT32_MIN, 1)},
        {"(-5,2)", TimeCount(-5, 2)},
        {"(max,1)", TimeCount(INT32_MAX, 1)}},
       [](CPictureDb& db) { return db.SortByOpenCount(); },
       catalog::kOrderOpenCount,
       {"(-5,2)", "(max,1)", "(30,1)", "(-86400,1)", "(min,1)"}},
      {"score ascending, negative scores first",
       {{"98304", [](DbRecord& r) { r.m_Score = 98304; }},
        {"0", [](DbRecord& r) { r.m_Score = 0; }},
        {"-3", [](DbRecord& r) { r.m_Score = -3; }},
        {"none", [](DbRecord& r) { r.m_Score = catalog::SCORE_NOT_SIMILAR; }}},
       [](CPictureDb& db) { return db.SortByScore(); },
       catalog::kOrderScore,
       {"-3", "0", "98304", "none"}},
      {"rating, flag set: five stars first, newest first among equals",
       {{"3*old", TimeStars(10, 3)},
        {"5*old", TimeStars(10, 5)},
        {"0*", TimeStars(50, 0)},
        {"5*new", TimeStars(40, 5)},
        {"3*new", TimeStars(30, 3)}},
       [](CPictureDb& db) { return db.SortByRating(true); },
       catalog::kOrderRating,
       {"5*new", "5*old", "3*new", "3*old", "0*"}},
      {"rating, flag clear: no stars first, newest first among equals",
       {{"3*old", TimeStars(10, 3)},
        {"5*old", TimeStars(10, 5)},
        {"0*", TimeStars(50, 0)},
        {"5*new", TimeStars(40, 5)},
        {"3*new", TimeStars(30, 3)}},
       [](CPictureDb& db) { return db.SortByRating(false); },
       catalog::kOrderRating,
       {"0*", "3*new", "3*old", "5*new", "5*old"}},
      {"rating: a time before 1970 is the oldest among equal ratings",
       {{"2*-86400", TimeStars(-86400, 2)},
        {"2*10", TimeStars(10, 2)},
        {"2*-1", TimeStars(-1, 2)},
        {"4*-100", TimeStars(-100, 4)}},
       [](CPictureDb& db) { return db.SortByRating(true); },
       catalog::kOrderRating,
       {"4*-100", "2*10", "2*-1", "2*-86400"}},
      {"rating ignores the lock bit",
       {{"2*", TimeStars(10, 2)},
        {"1*locked", [](DbRecord& r) { r.SetRating(1), r.SetLocked(true); }}},
       [](CPictureDb& db) { return db.SortByRating(true); },
       catalog::kOrderRating,
       {"2*", "1*locked"}},
      {"file size, flag set: largest first",
       {{"10", [](DbRecord& r) { r.m_FileSize = 10; }},
        {"4G", [](DbRecord& r) { r.m_FileSize = 0xFFFFFFF0u; }},
        {"0", [](DbRecord& r) { r.m_FileSize = 0; }}},
       [](CPictureDb& db) { return db.SortByFileSize(true); },
       catalog::kOrderFileSize,
       {"4G", "10", "0"}},
      {"file size, flag clear: smallest first",
       {{"10", [](DbRecord& r) { r.m_FileSize = 10; }},
        {"4G", [](DbRecord& r) { r.m_FileSize = 0xFFFFFFF0u; }},
        {"0", [](DbRecord& r) { r.m_FileSize = 0; }}},
       [](CPictureDb& db) { return db.SortByFileSize(false); },
       catalog::kOrderFileSize,
       {"0", "10", "4G"}},
      {"pixel count, flag set: largest first, beyond the 32-bit signed range",
       {{"640x480", Size(640, 480)}, {"65535^2", Size(65535, 65535)}, {"46341^2", Size(46341, 46341)},
        {"0x9", Size(0, 9)}},
       [](CPictureDb& db) { return db.SortByPixelCount(true); },
       catalog::kOrderPixelCount,
       {"65535^2", "46341^2", "640x480", "0x9"}},
      {"pixel count, flag clear: smallest first",
       {{"640x480", Size(640, 480)}, {"65535^2", Size(65535, 65535)}, {"0x9", Size(0, 9)}},
       [](CPictureDb& db) { return db.SortByPixelCount(false); },
       catalog::kOrderPixelCount,
       {"0x9", "640x480", "65535^2"}},
      {"extension, flag set: A to Z, case ignored",
       {{"c.png", Path("/x/c.png")}, {"a.bmp", Path("/z/a.bmp")}, {"b.JPG", Path("/y/b.JPG")}},
       [](CPictureDb& db) { return db.SortByExtension(true); },
       catalog::kOrderExtension,
       {"a.bmp", "b.JPG", "c.png"}},
      {"extension, flag clear: Z to A",
       {{"c.png", Path("/x/c.png")}, {"a.bmp", Path("/z/a.bmp")}, {"b.JPG", Path("/y/b.JPG")}},
       [](CPictureDb& db) { return db.SortByExtension(false); },
       catalog::kOrderExtension,
       {"c.png", "b.JPG", "a.bmp"}},
      {"extension: the last three bytes only, short paths whole, equal endings keep their order",
       {{"x.JPG", Path("/a/x.JPG")},
        {"jp", Path("jp")},
        {"y.jpg", Path("/b/y.jpg")},
        {"z.jpeg", Path("/c/z.jpeg")},  // "peg"
        {"j", Path("j")},
        {"empty", Path("")}},
       [](CPictureDb& db) { return db.SortByExtension(true); },
       catalog::kOrderExtension,
       {"empty", "j", "jp", "x.JPG", "y.jpg", "z.jpeg"}},
      {"aspect ratio, flag set: tallest first, no size last",
       {{"landscape", Size(4000, 3000)},
        {"none", Size(0, 0)},
        {"portrait", Size(3000, 4000)},
        {"no width", Size(0, 100)},
        {"square", Size(50, 50)}},
       [](CPictureDb& db) { return db.SortByAspectRatio(true); },
       catalog::kOrderAspectRatio,
       {"no width", "portrait", "square", "landscape", "none"}},
      {"aspect ratio, flag clear: widest first, no size still last",
       {{"landscape", Size(4000, 3000)},
        {"none", Size(0, 0)},
        {"portrait", Size(3000, 4000)},
        {"no width", Size(0, 100)},
        {"no height", Size(100, 0)}},
       [](CPictureDb& db) { return db.SortByAspectRatio(false); },
       catalog::kOrderAspectRatio,
       {"no height", "landscape", "portrait", "no width", "none"}},
  };
  // Each row gets its own database, so the order id and the re-sort flag left by one row can't
  // make the next one skip its sort.
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPictureDb db;
    Access::SetRecords(db, Build(c.records));
    // True means that the sort ran. A request that was skipped would answer false and leave the
    // starting order in place.
    EXPECT_TRUE(c.sort(db));
    EXPECT_EQ(Labels(db), c.expected);
    EXPECT_EQ(db.SortOrder(), c.order_id);
    EXPECT_FALSE(db.IsResortPending());
  }
}

// Every order keeps the order that records with equal keys had before.
TEST(RecordOrders, KeepTheOrderOfRecordsWithEqualKeys) {
  struct Case {
    std::string name;
    std::function<bool(CPictureDb&)> sort;
  };
  // Directed orders appear here with one flag value each. A descending order made by sorting
  // upwards and then reversing the list would fail, since it would turn r0..r59 into r59..r0.
  const std::vector<Case> cases = {
      {"placed time", [](CPictureDb& db) { return db.SortByPlacedTime(); }},
      {"time", [](CPictureDb& db) { return db.SortByTime(); }},
      {"path", [](CPictureDb& db) { return db.SortByPath(); }},
      {"open count", [](CPictureDb& db) { return db.SortByOpenCount(); }},
      {"time descending", [](CPictureDb& db) { return db.SortByTimeDescending(); }},
      {"score", [](CPictureDb& db) { return db.SortByScore(); }},
      {"rating", [](CPictureDb& db) { return db.SortByRating(true); }},
      {"file size", [](CPictureDb& db) { return db.SortByFileSize(false); }},
      {"pixel count", [](CPictureDb& db) { return db.SortByPixelCount(true); }},
      {"extension", [](CPictureDb& db) { return db.SortByExtension(false); }},
      {"aspect ratio", [](CPictureDb& db) { return db.SortByAspectRatio(true); }},
      {"aspect ratio without sizes", [](CPictureDb& db) { return db.SortByAspectRatio(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Rec> recs;
    std::vector<std::string> labels;
    for (int i = 0; i < 60; ++i) {  // more than a small run, so every code path is taken
      labels.push_back("r" + std::to_string(i));
      // With sizes, every record is 10x10 and has the ratio 1. Without them, every record is 0x0
      // and falls into the group that has no ratio, which must keep its order as well.
      const bool sized = c.name != "aspect ratio without sizes";
      recs.push_back({labels.back(), [sized](DbRecord& r) {
                        // One shared path makes the path keys and the extension keys equal. Fields
                        // that are not set here keep the same default in all records, so no order
                        // finds a difference to sort by.
                        r.m_Path = "/same/path.jpg";
                        r.m_Time = 77;
                        if (sized) r.m_Width = r.m_Height = 10;
                      }});
    }
    CPictureDb db;
    Access::SetRecords(db, Build(recs));
    c.sort(db);
    // All keys are equal, so the only stable result is the input order itself.
    EXPECT_EQ(Labels(db), labels);
  }
}

// The path order sorts by 32 bytes at a time; compare it with the plain
// comparator on paths that share long prefixes, differ in case, end inside a
// chunk or hold UTF-8.
TEST(RecordOrders, PathOrderAgreesWithThePathComparatorOnLargeSets) {
  // A fixed seed gives the same paths on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  // The pieces aim at the edges of case folding. '@' and '[' are the bytes just outside A to Z,
  // '`' and '{' those just outside a to z, and a range test that is off by one would fold them.
  // The bytes C1 and E1 differ by 0x20 just as 'A' and 'a' do, but they are not ASCII letters.
  const std::vector<std::string> parts = {"/home/user/Pictures/", "2024/", "2024/05/", "Holiday/", "HOLIDAY/",
                                          "holiday/", "IMG_0001", "img_0001", "写真", "a", "A", "_", "-",
                                          ".jpg", ".JPG", "/", "@Z[", "`z{", "\xC1\xE1"};
  for (std::size_t count : {40u, 700u, 5000u, 150000u}) {  // the last on several threads
    SCOPED_TRACE(count);
    std::vector<DbRecord> records(count);
    std::vector<std::string> expected;
    for (DbRecord& r : records) {
      // One to seven pieces per path. Seven times the 20-byte home prefix makes 140 bytes, so a
      // comparison may have to go through several 32-byte steps before it finds a difference.
      const int pieces = 1 + static_cast<int>(rng() % 7);
      for (int k = 0; k < pieces; ++k) r.m_Path += parts[rng() % parts.size()];
      // The expected list takes its copy here, before the records are moved into the database.
      expected.push_back(r.m_Path);
    }
    std::stable_sort(expected.begin(), expected.end(), platform::PathLess());
    CPictureDb db;
    Access::SetRecords(db, std::move(records));
    ASSERT_TRUE(db.SortByPath());
    // Only paths are compared, so two records with the same path can't be told apart here. The
    // next test checks their order by label.
    EXPECT_EQ(Paths(db), expected);
  }
}

// Awkward paths under prefixes that end just before, at and after the 32-byte
// steps of the path sort, each three times (equal keys keep their order):
// the result must be the plain comparator's stable sort, record for record.
TEST(RecordOrders, PathOrderOfAwkwardPathsIsThePathComparatorsStableOrder) {
  // The strings with an embedded zero byte need an explicit length, because construction from a
  // plain literal would stop at the zero. They matter because "ab", "ab\0" and "ab\0c" look alike
  // at the start if a short chunk is padded with zeros; the length has to decide between the first
  // two.
  const std::vector<std::string> names = {
      "a.jpg", "A.jpg", "A.JPG", "a.JPG", "b", "B", "", "IMG_9.jpg", "IMG_10.jpg", "IMG_010.jpg",
      "img_10.jpg", "x/y", "x-y", "x_y", "x.y", "x/y/z", "x", "x/", "[", "`", "_", "@", "{",
      "é.jpg", "É.jpg", "e.jpg", "写真.jpg", "写真/a", "\x7F", "\x80", "\xFF", "ab", std::string("ab\0", 3),
      std::string("ab\0c", 4), std::string(40, 'q'), std::string(40, 'Q') + "r", std::string(31, 'z')};
  // The lengths are 0, 25, 30, 29, 31 and 39 bytes. With the names added, paths end on both sides
  // of a step and right on it: the 31-byte prefix plus "b" is exactly 32 bytes, and so is the
  // 29-byte prefix plus "x/y". One prefix has a small p in "pictures", so case also differs early
  // in the path.
  const std::vector<std::string> prefixes = {"", "/home/user/Pictures/2024/", "/home/user/Pictures/2024/05-1/",
                                             "/home/user/Pictures/2024/05-1", "/home/user/pictures/2024/05-12/",
                                             "/home/user/Pictures/2024/05-12/holiday/"};
  std::vector<DbRecord> records;
  std::vector<std::pair<std::string, std::string>> expected;  // path, label
  // The copy loop is the outermost one, so equal paths lie a whole pass apart in the input and are
  // not neighbours from the start.
  for (int copy = 0; copy < 3; ++copy) {
    for (const std::string& prefix : prefixes) {
      for (const std::string& name : names) {
        DbRecord r;
        r.m_Path = prefix + name;
        // The running number is unique, so swapping two records with equal paths shows up in the
        // result.
        r.m_Title = std::to_string(records.size());
        // Must come before the push below, which moves the record's strings away.
        expected.emplace_back(r.m_Path, r.m_Title);
        records.push_back(std::move(r));
      }
    }
  }
  std::mt19937 rng(3);
  // Shuffling indices instead of records lets one permutation be applied to both lists, which
  // keeps each record in step with its expected pair.
  std::vector<std::size_t> shuffle(records.size());
  for (std::size_t i = 0; i < shuffle.size(); ++i) shuffle[i] = i;
  std::shuffle(shuffle.begin(), shuffle.end(), rng);
  std::vector<DbRecord> shuffled;
  std::vector<std::pair<std::string, std::string>> shuffled_expected;
  for (std::size_t i : shuffle) {
    // Copies, because the unshuffled records are still needed as the first of the two inputs.
    shuffled.push_back(records[i]);
    shuffled_expected.push_back(expected[i]);
  }
  for (auto* input : {&records, &shuffled}) {
    // Takes a copy, since it is sorted in place, and starts from the same order as the records. A
    // stable sort is only comparable when both sides begin alike.
    std::vector<std::pair<std::string, std::string>> want = input == &records ? expected : shuffled_expected;
    // Compares the path alone. The default comparison of pairs would go on to the label when paths
    // are equal, and would put "10" before "9" instead of keeping the input order.
    std::stable_sort(want.begin(), want.end(),
                     [](const auto& a, const auto& b) { return platform::ComparePaths(a.first, b.first) < 0; });
    CPictureDb db;
    Access::SetRecords(db, *input);
    ASSERT_TRUE(db.SortByPath());
    std::vector<std::pair<std::string, std::string>> got;
    for (const DbRecord& r : Access::Records(db)) got.emplace_back(r.m_Path, r.m_Title);
    EXPECT_EQ(got, want);
  }
}

// Checks neighbours against the key instead of building an expected list, so it proves the order
// of the keys but says nothing about the order of equal records.
TEST(RecordOrders, NumericOrdersAgreeWithTheirKeysOnLargeSets) {
  std::mt19937 rng(11);
  std::vector<DbRecord> records(3000);
  for (DbRecord& r : records) {
    // Times run from -200 to 199 seconds, on both sides of 1970. That is at most about 0.0023
    // days, so the time decides only between records with the same offset.
    r.m_Time = static_cast<std::int32_t>(rng() % 400) - 200;
    // Offsets run from -4.0 to 3.875 in steps of 1/8, which a float holds exactly. The small set
    // of values gives many records the same offset.
    r.m_OffsetX = static_cast<float>(rng() % 64) / 8.0f - 4.0f;
    // Sides from 0 to 4 bring up zero width, zero height and no size at all many times over, along
    // with equal ratios from different sizes, such as 1/2 and 2/4.
    r.m_Width = static_cast<std::uint16_t>(rng() % 5);
    r.m_Height = static_cast<std::uint16_t>(rng() % 5);
  }
  CPictureDb db;
  Access::SetRecords(db, records);
  ASSERT_TRUE(db.SortByPlacedTime());
  // A reference to the database's own list, not a copy, so after the second sort below it shows
  // the new order.
  const auto& sorted = Access::Records(db);
  for (std::size_t i = 1; i < sorted.size(); ++i) ASSERT_LE(sorted[i - 1].TimeKey(), sorted[i].TimeKey()) << i;

  ASSERT_TRUE(db.SortByAspectRatio(true));
  // States the expected key apart from the code under test: height over width, infinity when only
  // the width is zero, and -1 as a mark for 0x0. A record 2 wide and 3 high gives 1.5.
  auto ratio = [](const DbRecord& r) {
    if (r.m_Width == 0) return r.m_Height == 0 ? -1.0 : std::numeric_limits<double>::infinity();
    return static_cast<double>(r.m_Height) / r.m_Width;
  };
  // Once a record without a size has been seen, all later ones must be without a size too. This
  // also means that the comparison below never reads the -1 mark of the record before.
  bool seen_none = false;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (ratio(sorted[i]) < 0) {
      seen_none = true;
      continue;
    }
    ASSERT_FALSE(seen_none) << "a record with a size after one without, at " << i;
    if (i > 0) {
      ASSERT_GE(ratio(sorted[i - 1]), ratio(sorted[i])) << i;
    }
  }
}

// ---- the skip rule --------------------------------------------------------

struct SkipCase {
  std::string name;
  // Answers true when the records were sorted and false when the request was skipped.
  std::function<bool(CPictureDb&)> sort;
};

// The sorts that may skip a repeated request, with the direction fixed so that a second call asks
// for exactly the same thing. The list is built on the first call and shared after that. The name
// "score" is compared in the atlas test, so renaming it would change what is checked there.
const std::vector<SkipCase>& SkippingSorts() {
  static const std::vector<SkipCase> cases = {
      {"placed time", [](CPictureDb& db) { return db.SortByPlacedTime(); }},
      {"time", [](CPictureDb& db) { return db.SortByTime(); }},
      {"path", [](CPictureDb& db) { return db.SortByPath(); }},
      {"path, filling", [](CPictureDb& db) { return db.EnsurePathOrder(nullptr); }},
      {"open count", [](CPictureDb& db) { return db.SortByOpenCount(); }},
      {"open count directed", [](CPictureDb& db) { return db.SortByOpenCountDirected(false); }},
      {"time descending", [](CPictureDb& db) { return db.SortByTimeDescending(); }},
      {"score", [](CPictureDb& db) { return db.SortByScore(); }},
      {"rating", [](CPictureDb& db) { return db.SortByRating(true); }},
      {"file size", [](CPictureDb& db) { return db.SortByFileSize(true); }},
      {"pixel count", [](CPictureDb& db) { return db.SortByPixelCount(false); }},
      {"extension", [](CPictureDb& db) { return db.SortByExtension(true); }},
      {"aspect ratio", [](CPictureDb& db) { return db.SortByAspectRatio(true); }},
  };
  return cases;
}

// The starting order a, b, c is neither the time order (c, a, b for 1, 5, 9) nor the path order
// (b, c, a), so both sorts visibly move records.
std::vector<DbRecord> ThreeRecords() {
  return Build({{"a", [](DbRecord& r) { r.m_Path = "/c.jpg", r.m_Time = 5; }},
                {"b", [](DbRecord& r) { r.m_Path = "/a.png", r.m_Time = 9; }},
                {"c", [](DbRecord& r) { r.m_Path = "/b.bmp", r.m_Time = 1; }}});
}

TEST(SortSkipRule, ASecondRequestWithoutAChangeSortsNothing) {
  for (const SkipCase& c : SkippingSorts()) {
    SCOPED_TRACE(c.name);
    CPictureDb db;
    Access::SetRecords(db, ThreeRecords());
    EXPECT_TRUE(c.sort(db));
    EXPECT_FALSE(c.sort(db));
    // The flag alone has to bring the sort back. No record changes here, and the order id still
    // names the same order.
    db.MarkResort();
    EXPECT_TRUE(c.sort(db));
    EXPECT_FALSE(db.IsResortPending());
  }
}

TEST(SortSkipRule, ASkippedRequestLeavesTheRecordsAlone) {
  CPictureDb db;
  Access::SetRecords(db, ThreeRecords());
  Access::SetOrder(db, catalog::kOrderTime, false);  // claims time order, records are not in it
  EXPECT_FALSE(db.SortByTime());
  // A real sort by time would have put c first, as its time is 1.
  EXPECT_EQ(Labels(db), (std::vector<std::string>{"a", "b", "c"}));
}

// The second call of each pair is the one that matters: order and flag are already up to date
// then, and the plain sorts would answer false.
TEST(SortSkipRule, ResortsAlwaysSort) {
  CPictureDb db;
  Access::SetRecords(db, ThreeRecords());
  EXPECT_TRUE(db.ResortByPlacedTime());
  EXPECT_TRUE(db.ResortByPlacedTime());
  EXPECT_EQ(db.SortOrder(), catalog::kOrderPlacedTime);
  EXPECT_TRUE(db.ResortByOpenCount());
  EXPECT_TRUE(db.ResortByOpenCount());
  EXPECT_EQ(db.SortOrder(), catalog::kOrderOpenCount);
  EXPECT_FALSE(db.IsResortPending());
}

TEST(SortSkipRule, AnotherOrderSortsAgain) {
  CPictureDb db;
  Access::SetRecords(db, ThreeRecords());
  EXPECT_TRUE(db.SortByTime());
  EXPECT_TRUE(db.SortByPath());
  // Time order was built before, but only the latest order counts. The path sort in between has
  // moved the records, so this must sort again.
  EXPECT_TRUE(db.SortByTime());
  EXPECT_EQ(Labels(db), (std::vector<std::string>{"c", "a", "b"}));
}

// The directed orders share one id for both directions; asking for the other
// direction must not be skipped, or the list shows the wrong end first.
TEST(SortSkipRule, TheOtherDirectionSortsAgain) {
  struct Case {
    std::string name;
    std::function<bool(CPictureDb&, bool)> sort;
  };
  const std::vector<Case> cases = {
      {"open count", [](CPictureDb& db, bool f) { return db.SortByOpenCountDirected(f); }},
      {"rating", [](CPictureDb& db, bool f) { return db.SortByRating(f); }},
      {"file size", [](CPictureDb& db, bool f) { return db.SortByFileSize(f); }},
      {"pixel count", [](CPictureDb& db, bool f) { return db.SortByPixelCount(f); }},
      {"extension", [](CPictureDb& db, bool f) { return db.SortByExtension(f); }},
      {"aspect ratio", [](CPictureDb& db, bool f) { return db.SortByAspectRatio(f); }},
  };
  // In every key tested here the second record is larger: 9 pixels against 1, ratio 9 against 1,
  // "bbb" against "aaa". Without ties, the two directions must be exact mirror images.
  const std::vector<Rec> recs = {
      {"small", [](DbRecord& r) { r.m_OpenCount = 1, r.SetRating(1), r.m_FileSize = 1, r.m_Width = 1, r.m_Height = 1, r.m_Path = "a.aaa"; }},
      {"large", [](DbRecord& r) { r.m_OpenCount = 9, r.SetRating(4), r.m_FileSize = 9, r.m_Width = 1, r.m_Height = 9, r.m_Path = "b.bbb"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPictureDb db;
    Access::SetRecords(db, Build(recs));
    EXPECT_TRUE(c.sort(db, true));
    const std::vector<std::string> first = Labels(db);
    EXPECT_TRUE(c.sort(db, false));
    // Mirroring is a valid expectation only because no keys are equal. Equal records keep their
    // order in both directions and would not be reversed.
    std::vector<std::string> reversed = first;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(Labels(db), reversed);
    // The direction is remembered together with the id, so a repeat of the latest direction is
    // skipped again.
    EXPECT_FALSE(c.sort(db, false));
  }
  // The undirected open-count order is the directed one with the flag set.
  CPictureDb db;
  Access::SetRecords(db, Build(recs));
  EXPECT_TRUE(db.SortByOpenCount());
  EXPECT_FALSE(db.SortByOpenCountDirected(true));
  EXPECT_TRUE(db.SortByOpenCountDirected(false));
}

TEST_F(CatalogFixture, AddingARecordMakesTheCurrentOrderSortAgain) {
  OpenEmpty();
  Add("/p/b.jpg", 20);
  Add("/p/a.jpg", 10);
  EXPECT_TRUE(db_.SortByPath());
  EXPECT_FALSE(db_.SortByPath());
  // '0' sorts before the letters, so the new record belongs at the front, and the check below
  // fails if it stays where it was added.
  Add("/p/0.jpg", 30);
  EXPECT_TRUE(db_.IsResortPending());
  EXPECT_TRUE(db_.SortByPath());
  EXPECT_EQ(Paths(db_), (std::vector<std::string>{"/p/0.jpg", "/p/a.jpg", "/p/b.jpg"}));
}

TEST_F(CatalogFixture, ScoreOrderSortsAgainAfterScoring) {
  OpenEmpty();
  Add("/p/b.jpg");
  Add("/p/a.jpg");
  EXPECT_TRUE(db_.SortByScore());
  EXPECT_FALSE(db_.SortByScore());
  // The content of the histogram doesn't matter here. The test only asks whether a scoring run
  // makes the score order stale, though no record was added or removed.
  const catalog::ColourHistogram target;
  db_.ScoreByColour(&target, nullptr, 0, false);
  EXPECT_TRUE(db_.SortByScore());
}

// ---- the atlas -------------------------------------------------------------

// Gives record `index` the atlas cell `cell`.
void GiveCell(CPictureDb& db, int index, int cell) {
  // An atlas cell is recorded twice: the table maps the cell to a record index, and the record
  // holds its column and row. Both sides must agree. The atlas size has to be set before this is
  // called, and both indices must lie within their lists.
  Access::Cells(db)[static_cast<std::size_t>(cell)] = index;
  DbRecord& r = Access::Records(db)[static_cast<std::size_t>(index)];
  // Cells are numbered row by row, 16 to a row: cell 17 is column 1, row 1, and cell 5 is column
  // 5, row 0.
  r.m_AtlasColumn = static_cast<std::uint8_t>(cell % 16);
  r.m_AtlasRow = static_cast<std::uint8_t>(cell / 16);
}

TEST(SortAtlas, EverySortFreesEveryCellEvenWhenItSkips) {
  for (const SkipCase& c : SkippingSorts()) {
    for (bool skipped : {false, true}) {
      SCOPED_TRACE(c.name + (skipped ? ", skipped" : ", sorted"));
      CPictureDb db;
      db.SetAtlasSize(2048);
      Access::SetRecords(db, ThreeRecords());
      // This first call brings the order up to date, so the call after GiveCell is a repeat and
      // gets skipped. The cell has to be given in between, or the first sort would already have
      // freed it.
      if (skipped) c.sort(db);
      GiveCell(db, 1, 17);
      c.sort(db);
      if (skipped && c.name == "score") continue;  // checked below
      for (const DbRecord& r : Access::Records(db)) {
        EXPECT_EQ(r.m_AtlasColumn, catalog::kNoAtlasCell);
        EXPECT_EQ(r.m_AtlasRow, catalog::kNoAtlasCell);
      }
      // -1 marks a free cell, since 0 is a valid record index.
      for (int cell : Access::Cells(db)) EXPECT_EQ(cell, -1);
    }
  }
}

TEST(SortAtlas, ASkippedScoreOrderKeepsTheAtlas) {
  CPictureDb db;
  db.SetAtlasSize(2048);
  Access::SetRecords(db, ThreeRecords());
  ASSERT_TRUE(db.SortByScore());
  // Given after the sort, so that it is the skipped request, and not the first one, that has to
  // leave the cell alone.
  GiveCell(db, 2, 5);
  EXPECT_FALSE(db.SortByScore());
  // The records have equal scores, so the first sort kept their order and index 2 still means the
  // same record.
  EXPECT_EQ(Access::Cells(db)[5], 2);
  EXPECT_EQ(Access::Records(db)[2].m_AtlasColumn, 5);
}

// ---- matched first ---------------------------------------------------------

TEST(SortMatchedFirst, MatchedFirstEachGroupInItsOrder) {
  std::vector<Rec> recs;
  std::vector<std::string> matched, unmatched;
  for (int i = 0; i < 50; ++i) {
    // Marks r1, r4 and so on up to r49, which makes 17 matched records spread among 33 others.
    // Record 0 is unmatched, so the step can't pass without moving anything.
    const bool is_matched = i % 3 == 1;
    const std::string label = "r" + std::to_string(i);
    (is_matched ? matched : unmatched).push_back(label);
    recs.push_back({label, [is_matched](DbRecord& r) { r.m_Matched = is_matched ? 1 : 0; }});
  }
  CPictureDb db;
  db.SetAtlasSize(2048);
  Access::SetRecords(db, Build(recs));
  // The id is only claimed, as the records are not in rating order. The step groups whatever order
  // it finds and must leave the id and the flag as they were.
  Access::SetOrder(db, catalog::kOrderRating, false);
  EXPECT_TRUE(db.SortMatchedFirst());
  std::vector<std::string> expected = matched;
  expected.insert(expected.end(), unmatched.begin(), unmatched.end());
  EXPECT_EQ(Labels(db), expected);
  EXPECT_EQ(db.SortOrder(), catalog::kOrderRating);
  EXPECT_FALSE(db.IsResortPending());

  // Now with the flag set. The step still answers true on a list that is already grouped, and the
  // flag must survive so that the next request for the real order is not skipped.
  Access::SetOrder(db, catalog::kOrderTime, true);
  EXPECT_TRUE(db.SortMatchedFirst());
  EXPECT_EQ(db.SortOrder(), catalog::kOrderTime);
  EXPECT_TRUE(db.IsResortPending());
}

// The cells stay, and the cell table follows its records to their new
// indices: otherwise a cell would name a record that shows another picture.
TEST(SortMatchedFirst, AtlasCellsFollowTheirRecords) {
  CPictureDb db;
  db.SetAtlasSize(2048);
  Access::SetRecords(db, Build({{"u0", [](DbRecord& r) { r.m_Matched = 0; }},
                                {"m1", [](DbRecord& r) { r.m_Matched = 1; }},
                                {"u2", [](DbRecord& r) { r.m_Matched = 0; }}}));
  GiveCell(db, 0, 3);  // u0 moves from 0 to 1
  GiveCell(db, 1, 4);  // m1 moves from 1 to 0
  // The checks below use fixed indices, so there is no point in going on if the step or the order
  // after it is wrong.
  ASSERT_TRUE(db.SortMatchedFirst());
  ASSERT_EQ(Labels(db), (std::vector<std::string>{"m1", "u0", "u2"}));
  EXPECT_EQ(Access::Cells(db)[3], 1);
  EXPECT_EQ(Access::Cells(db)[4], 0);
  // Column and row travel inside the record, so they keep their values while the index in the cell
  // table changes.
  EXPECT_EQ(Access::Records(db)[1].m_AtlasColumn, 3);
  EXPECT_EQ(Access::Records(db)[0].m_AtlasColumn, 4);
}

// ---- the path order that fills missing paths ----------------------------

struct RecordingSink : platform::ProgressSink {
  // The reported pairs of done and total, in the order of the calls.
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  std::vector<std::string> status;
  void Status(const std::string& text) override { status.push_back(text); }
  void Progress(std::int64_t done, std::int64_t total) override { progress.emplace_back(done, total); }
};

TEST_F(CatalogFixture, PathOrderFillsMissingPathsFromTheBlocks) {
  OpenEmpty();
  Add("/p/c.jpg");
  Add("/p/a.jpg");
  Add("/p/b.jpg");
  Access::Records(db_)[0].m_Path.clear();  // as after a missing file-name file
  Access::Records(db_)[2].m_Path.clear();
  RecordingSink sink;
  // Record 1 kept its path, so this run mixes filled and existing paths. The filling has to come
  // before the sort, or records 0 and 2 would be ordered by their empty paths.
  EXPECT_TRUE(db_.SortByPathFillingPaths(&sink));
  EXPECT_EQ(Paths(db_), (std::vector<std::string>{"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
  // Record 0 was filled: the only index that is a multiple of 100.
  ASSERT_EQ(sink.progress.size(), 2u);
  EXPECT_EQ(sink.progress[0], std::make_pair(std::int64_t{0}, std::int64_t{3}));
  EXPECT_EQ(sink.progress[1], std::make_pair(std::int64_t{3}, std::int64_t{3}));
  // Record 2 is filled as well, but its path is not reported, because 2 is not a multiple of 100.
  // The two messages follow the one path that is.
  EXPECT_EQ(sink.status, (std::vector<std::string>{"/p/c.jpg", res::Msg(62244), res::Msg(62245)}));
  // It leaves the order id to its caller.
  EXPECT_NE(db_.SortOrder(), catalog::kOrderPath);
  EXPECT_TRUE(db_.IsResortPending());
}

TEST_F(CatalogFixture, EnsurePathOrderSortsOnlyWhenStale) {
  OpenEmpty();
  Add("/p/b.jpg");
  Add("/p/a.jpg");
  // One path is missing, so the call below has to fill it even though no sink is given.
  Access::Records(db_)[1].m_Path.clear();
  EXPECT_TRUE(db_.EnsurePathOrder(nullptr));
  EXPECT_EQ(Paths(db_), (std::vector<std::string>{"/p/a.jpg", "/p/b.jpg"}));
  // Here the id is set and the order counts as fresh, unlike after SortByPathFillingPaths alone.
  EXPECT_EQ(db_.SortOrder(), catalog::kOrderPath);
  EXPECT_FALSE(db_.IsPathOrderStale());
  RecordingSink sink;
  EXPECT_FALSE(db_.EnsurePathOrder(&sink));
  // A skipped request must not report anything either. The sink is passed only to the second call
  // for this reason.
  EXPECT_TRUE(sink.status.empty());
}

TEST(SortEmptyCatalogue, EveryOrderAnswersOnNoRecords) {
  for (const SkipCase& c : SkippingSorts()) {
    SCOPED_TRACE(c.name);
    CPictureDb db;
    // An empty list is no reason to skip: a first request on a new database still counts as a sort
    // and answers true.
    EXPECT_TRUE(c.sort(db));
    EXPECT_EQ(db.GetRecordCount(), 0);
  }
  CPictureDb db;
  EXPECT_TRUE(db.SortMatchedFirst());
}

}  // namespace
}  // namespace catalogtest
