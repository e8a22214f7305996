/*
 * Checks number formatting and parsing, UTF-8 handling, ASCII case folding, splitting and
 * trimming, mostly with tables of input and expected output. The tables for decimals are run
 * twice, once as the program starts and once under a locale with a decimal comma, because the C
 * library's number functions follow the locale and these must not. The locale belongs to the whole
 * process, so it is switched by an object that puts the old one back.
 */
#include "platform/text.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::FormatFixed;
using platform::FormatFixed6;
using platform::ParseDouble;
using platform::ParseInt;

// Switches to a locale whose decimal mark is ',' for one test, if one exists.
class CommaLocale {
 public:
  // Passing nullptr only asks for the current locale. The answer is copied because a later
  // setlocale may overwrite it. A locale that loads but has no comma is passed over, and the last
  // line undoes it.
  CommaLocale() {
    const char* old = std::setlocale(LC_ALL, nullptr);
    old_ = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"}) {
      if (std::setlocale(LC_ALL, name) != nullptr &&
          std::localeconv()->decimal_point[0] == ',') {
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_ALL, old_.c_str());
  }
  ~CommaLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  bool active() const { return active_; }

 private:
  std::string old_;
  bool active_ = false;
};

struct FixedCase {
  double value;
  int decimals;
  const char* expected;
};

// 0.125 is exact in binary and lies halfway between 0.12 and 0.13, so the even digit wins.
// Infinity and NaN come out as zero, so neither word reaches the text.
const FixedCase kFixedCases[] = {
    {0.05, 6, "0.050000"},
    {0.0, 6, "0.000000"},
    {-1.5, 6, "-1.500000"},
    {1234567.125, 6, "1234567.125000"},
    {2.5, 0, "2"},      // ties to even, as printf
    {3.5, 0, "4"},
    {0.125, 2, "0.12"},
    {99.95, 1, "100.0"},
    {1e20, 1, "100000000000000000000.0"},
    {std::numeric_limits<double>::infinity(), 6, "0.000000"},
    {std::numeric_limits<double>::quiet_NaN(), 6, "0.000000"},
    {1.0, -1, "1.000000"},  // a negative precision means the default
};

void CheckFixed() {
  for (const FixedCase& c : kFixedCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected);
    // The six-decimal form must agree with the general one, so it shares these rows.
    if (c.decimals == 6) {
      EXPECT_EQ(FormatFixed6(c.value), c.expected);
    }
  }
}

struct DoubleCase {
  const char* text;
  double expected;
};

// Parsing takes the longest number at the start and ignores the rest: "1e" gives 1 because an
// exponent without digits does not count. Text that does not begin with a number, such as one with
// two signs, gives 0.
const DoubleCase kDoubleCases[] = {
    {"0.050000", 0.05},
    {"  -2.5xyz", -2.5},
    {"+7", 7.0},
    {"1e3", 1000.0},
    {"1e", 1.0},
    {".5", 0.5},
    {"abc", 0.0},
    {"", 0.0},
    {"--1", 0.0},
    {"+-1", 0.0},
    {"3,75", 3.0},  // ',' is never a decimal mark here
    {"\t\n 42", 42.0},
};

void CheckParseDouble() {
  for (const DoubleCase& c : kDoubleCases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseDouble(c.text), c.expected);
  }
}

TEST(FixedNumbers, FormatLikePrintfWithPoint) { CheckFixed(); }

TEST(FixedNumbers, ParseLikeAtofWithPoint) {
  CheckParseDouble();
  // Too large becomes infinity with its sign kept, too small becomes 0.
  EXPECT_TRUE(std::isinf(ParseDouble("1e400")));
  EXPECT_EQ(ParseDouble("1e-400"), 0.0);
  EXPECT_LT(ParseDouble("-1e400"), 0.0);
}

TEST(FixedNumbers, UnchangedUnderCommaLocale) {
  CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  CheckFixed();
  CheckParseDouble();
  // 2.25 is an exact tie and goes to 2.2; the width of 5 pads 0.50 with one blank. Plain printf
  // would write commas here.
  EXPECT_EQ(platform::Format("%.1f|%d|%5.2f", 2.25, 7, 0.5), "2.2|7| 0.50");
}

TEST(FormatText, PrintfConversions) {
  EXPECT_EQ(platform::Format("%d/%d(%3.1f%%)", 3, 4, 75.0), "3/4(75.0%)");
  EXPECT_EQ(platform::Format("%s-%05d", "ab", 42), "ab-00042");
  EXPECT_EQ(platform::Format("%s", ""), "");
  // Long enough to show a result cut off at a small fixed buffer.
  const std::string long_text(1000, 'x');
  EXPECT_EQ(platform::Format("[%s]", long_text.c_str()), "[" + long_text + "]");
}

struct IntCase {
  const char* text;
  int expected;
};

// The value is read as 64 bits, then its low 32 bits are kept. 4294967297 is 2^32 + 1 and gives 1.
// Twenty nines stop at 2^63 - 1, whose low half is all ones, so -1; the negative one stops at
// -2^63, whose low half is 0.
TEST(IntegerParsing, LikeAtoi) {
  const IntCase cases[] = {
      {"12abc", 12},
      {" -5", -5},
      {"\t+8", 8},
      {"abc", 0},
      {"0x10", 0},
      {"", 0},
      {"- 5", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -2147483647 - 1},        // wraps to 32 bits
      {"4294967297", 1},
      {"99999999999999999999", -1},           // saturates at the 64-bit maximum first
      {"-99999999999999999999", 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInt(c.text), c.expected);
  }
}

TEST(IntegerParsing, StrictInt64TakesOnlyWholeNumbers) {
  EXPECT_EQ(platform::ParseInt64Strict("-9223372036854775808"),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(platform::ParseInt64Strict("0"), 0);
  // No value is returned for blanks, trailing text, a lone sign or 2^63, which is one above the
  // maximum.
  for (const char* bad : {"", " 1", "1 ", "1x", "9223372036854775808", "+", "-", "0x1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(platform::ParseInt64Strict(bad).has_value());
  }
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
  std::string sanitized;
};

// Each byte that is not part of a valid sequence becomes one U+FFFD: the three bytes of the
// surrogate give three marks, not one.
TEST(Utf8Text, ValidatesAndSanitizes) {
  const std::string fffd = "\xEF\xBF\xBD";
  const Utf8Case cases[] = {
      {"ascii", "abc", true, "abc"},
      {"kana and emoji", "\xE3\x81\x82\xF0\x9F\x98\x80", true, "\xE3\x81\x82\xF0\x9F\x98\x80"},
      {"lone continuation", "a\x80z", false, "a" + fffd + "z"},
      {"overlong slash", "\xC0\xAF", false, fffd + fffd},
      {"surrogate", "\xED\xA0\x80", false, fffd + fffd + fffd},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, fffd + fffd + fffd + fffd},
      {"cut short", "\xE3\x81", false, fffd + fffd},
      {"shift-jis bytes", "\x82\xA0", false, fffd + fffd},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(platform::SanitizeUtf8(c.bytes), c.sanitized);
  }
}

TEST(Utf8Text, CodePointsRoundTrip) {
  // Covers encodings of one to four bytes. U+0000 takes one byte, so the position must still move
  // to 1.
  for (char32_t cp : {U'\0', U'A', U'\u00E9', U'\u3000', U'\U0001F600', U'\U0010FFFF'}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    std::string s;
    platform::AppendUtf8(s, cp);
    std::size_t pos = 0;
    EXPECT_EQ(platform::NextCodePoint(s, pos), cp);
    EXPECT_EQ(pos, s.size());
  }
  std::string bad;
  // A surrogate has no UTF-8 form, so U+FFFD is appended instead.
  platform::AppendUtf8(bad, 0xD800);
  EXPECT_EQ(bad, "\xEF\xBF\xBD");
  std::size_t end = 0;
  // At the end the answer is also U+0000, but the position stays, which sets it apart from a real
  // zero byte.
  EXPECT_EQ(platform::NextCodePoint("", end), U'\0');
  EXPECT_EQ(end, 0u);
}

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
  // The bytes C3 89 and C3 A9 are the two cases of one accented letter. They are left alone, so
  // they also compare as different below.
  EXPECT_EQ(platform::AsciiLowerCopy("AbC\xC3\x89"), "abc\xC3\x89");
  EXPECT_EQ(platform::AsciiUpperCopy("jpeg\xC3\xA9"), "JPEG\xC3\xA9");
  EXPECT_TRUE(platform::AsciiEqualNoCase("ProgramData", "PROGRAMDATA"));
  EXPECT_FALSE(platform::AsciiEqualNoCase("\xC3\xA9", "\xC3\x89"));
  EXPECT_FALSE(platform::AsciiEqualNoCase("abc", "abcd"));
  EXPECT_LT(platform::AsciiCompareNoCase("a", "\xC3\xA9"), 0);  // unsigned bytes
  // A text that is the beginning of the other sorts first.
  EXPECT_LT(platform::AsciiCompareNoCase("ab", "ABC"), 0);
  EXPECT_EQ(platform::AsciiCompareNoCase("Z_", "z_"), 0);
  EXPECT_LT(platform::AsciiCompareNoCase("_", "A"), 0);  // folded to lower: '_' before 'a'
}

TEST(SplitAndTrim, FieldsAndBlanks) {
  using V = std::vector<std::string>;
  EXPECT_EQ(platform::SplitAt("", ','), V{""});
  // Three separators give four fields; empty ones are kept, also at the end.
  EXPECT_EQ(platform::SplitAt("a,,b,", ','), (V{"a", "", "b", ""}));
  EXPECT_EQ(platform::SplitAt("abc", ','), V{"abc"});
  EXPECT_EQ(platform::TrimBlanks(" \t\r\nx y\r\n"), "x y");
  EXPECT_EQ(platform::TrimBlanks("  "), "");
  EXPECT_EQ(platform::TrimBlanks("\xE3\x80\x80x"), "\xE3\x80\x80x");  // U+3000 is no blank here
}

}  // namespace

// The text is cut at the first CR or LF, wherever it stands: "a\rb\n" becomes "a", not "a\rb".
TEST(TextUtilities, StripNewline) {
  struct Case {
    const char* in;
    const char* out;
  };
  const std::vector<Case> cases = {
      {"line\r\n", "line"}, {"line\n", "line"}, {"line", "line"}, {"", ""},
      {"a\nb", "a"},        {"a\rb\n", "a"},    {"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string buf = c.in;
    // The char* form shortens the text in place, so it gets a writable copy with its own
    // terminator; the string form runs on the same cases.
    std::vector<char> cbuf(buf.begin(), buf.end());
    cbuf.push_back('\0');
    StripNewline(cbuf.data());
    EXPECT_STREQ(cbuf.data(), c.out);
    StripNewline(buf);
    EXPECT_EQ(buf, c.out);
  }
  StripNewline(static_cast<char*>(nullptr));  // no crash
}
