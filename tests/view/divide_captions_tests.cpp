// The group captions of every separator kind, pinned in both languages, with
// the week's bounds, the file-size buckets and the pictures-folder prefix.
#include "view/divide_captions.h"

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "catalog/db_record.h"
#include "layouts/divide_kinds.h"
#include "view/language_fixture.h"
#include "view/scoped_time_zone.h"

namespace view {
namespace {

using namespace layouts;  // the kinds

// GoogleTest builds a new fixture per test and parameter, so the zone is set before each body
// runs.
class DivideCaptions : public LanguageTest {
 protected:
  ScopedTimeZone zone_{"JST-9"};
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, DivideCaptions, ::testing::Bool(), LanguageName);

TEST_P(DivideCaptions, EveryKindInBothLanguages) {
  catalog::DbRecord r;
  r.m_Time = 1709917200;  // Sat 9 March 2024 02:00:00 JST
  r.m_Path = "/home/u/Pictures/trip/img_0001.jpeg";
  r.m_FileSize = 2500000;
  r.m_Width = 4000;
  r.m_Height = 3000;
  r.m_OpenCount = 7;
  r.SetRating(3);
  struct Case {
    int kind;
    std::string ja, en;
  };
  // Worked values: 2500000 / 1048576 is 2.38, shown as 2.4; 4000 x 3000 is 12.0 million pixels;
  // 4000 / 3000 is 1.333333. The format is the last three characters in capitals, so .jpeg gives
  // PEG. An unknown kind such as 99 gives an empty caption.
  const std::vector<Case> cases = {
      {kDivideYear, "2024", "2024"},
      {kDivideMonth, "2024.3", "March 2024"},
      {kDivideDay, "2024.3.9(土)", "Sat Mar 09 2024"},
      {kDivideWeek, "2024.3.3(日)-2024.3.9(土)", "Sun Mar 03 2024 - Sat Mar 09 2024"},
      {kDivideHour, "2024.3.9(土) 2:00-2:59", "02AM Sat Mar 09 2024"},
      {kDivideRating, "★★★", "***"},
      {kDivideFileSize, "2.4 MBytes", "2.4 MB"},
      {kDividePixelSize, "12.0 MPixel", "12.0 megapixels"},
      {kDivideFormat, "PEG", "PEG"},
      {kDivideViewCount, "Counts: 7", "Times opened: 7"},
      {kDivideAspectRatio, "Aspect Ratio: 1.333333", "Aspect ratio: 1.333333"},
      {kDivideFolder, "/home/u/Pictures/trip/", "/home/u/Pictures/trip/"},
      {99, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(DivideKeyText(c.kind, r, English()), English() ? c.en : c.ja);
  }
}

TEST(DivideCaptionsOf, WeekRunsFromSundayToSaturday) {
  ScopedTimeZone zone("JST-9");
  // Saturday 9 March 2024 23:59:59 JST and the Sunday second after it.
  const std::int64_t saturday = 1709996399;
  // The POSIX global timezone holds seconds west of UTC, -32400 for JST, so the zone has to be set
  // before it is read.
  const WeekBounds a = WeekOf(saturday, timezone);
  const WeekBounds b = WeekOf(saturday + 1, timezone);
  EXPECT_EQ(a.last, saturday);
  EXPECT_EQ(b.first, saturday + 1);
  // Both ends belong to the week: 7 * 86400 - 1 seconds lie between them.
  EXPECT_EQ(b.last - b.first, 604799);
  // Before the first Sunday of the epoch the week still holds its time.
  for (std::int64_t t : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{-700000}}) {
    // C++ division rounds towards zero, so week arithmetic that works for positive times can slip
    // by a week below zero. Time 0 is a Thursday, so even its week begins at a negative time.
    const WeekBounds w = WeekOf(t, timezone);
    EXPECT_LE(w.first, t);
    EXPECT_GE(w.last, t);
  }
}

TEST(DivideCaptionsOf, FileSizeBuckets) {
  struct Case {
    std::uint32_t bytes;
    std::string text;
  };
  // The upper bounds are inclusive: 1024 is still in bytes, 1025 is in KBytes, and 1048577 is the
  // first in MBytes. Bytes and KBytes are rounded down, so 99 shows as 90, 1025 as 0 KBytes and
  // 1048576, which is 1024 KB, as 1020. Small numbers are padded to three places. The largest
  // 32-bit size rounds up to 4096.0.
  const std::vector<Case> cases = {
      {0, "  0 Bytes"},      {99, " 90 Bytes"},       {100, "100 Bytes"},
      {1024, "1000 Bytes"},  {1025, "0 KBytes"},      {1048576, "1020 KBytes"},
      {1048577, "1.0 MBytes"}, {4294967295u, "4096.0 MBytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(FileSizeCaption(c.bytes), c.text);
  }
}

TEST(DivideCaptionsOf, ZeroHeightAndShortPaths) {
  catalog::DbRecord r;
  r.m_Width = 640;
  r.m_Path = "ab";
  // The height is left unset; the ratio falls back to 1 rather than dividing by zero.
  EXPECT_EQ(DivideKeyText(kDivideAspectRatio, r, false), "Aspect Ratio: 1.000000");
  // A path shorter than three characters is used whole.
  EXPECT_EQ(DivideKeyText(kDivideFormat, r, false), "AB");
  r.m_Path = "/p/写真.jpg";
  EXPECT_EQ(DivideKeyText(kDivideFormat, r, false), "JPG");
  r.m_Path = "/p/写真";
  // Counted in characters, not bytes: each of the two kanji takes three bytes in UTF-8, so a cut
  // by bytes would keep just the last one.
  EXPECT_EQ(DivideKeyText(kDivideFormat, r, false), "/写真");
}

TEST(DivideCaptionsOf, PicturesPrefixIsTakenOffFolderCaptions) {
  EXPECT_EQ(StripPicturesPrefix("/home/u/Pictures/2024/", "/home/u/Pictures/"), "2024/");
  EXPECT_EQ(StripPicturesPrefix("/media/card/2024/", "/home/u/Pictures/"), "/media/card/2024/");
  // Without its closing slash the folder itself does not match the prefix and stays whole.
  EXPECT_EQ(StripPicturesPrefix("/home/u/Pictures", "/home/u/Pictures/"), "/home/u/Pictures");
  EXPECT_EQ(StripPicturesPrefix("/x/", ""), "/x/");
  const std::string& prefix = PicturesFolderPrefix();
  ASSERT_FALSE(prefix.empty());
  // The closing slash keeps a sibling such as /home/u/Pictures2/ from matching, and leaves no
  // leading slash on what remains.
  EXPECT_EQ(prefix.back(), '/');
}

}  // namespace
}  // namespace view
