#include "res/format_signature.h"

#include <gtest/gtest.h>

namespace res {
namespace {

struct SignatureCase {
  const char* text;
  const char* signature;  // nullptr when the text must be refused
};

TEST(FormatSignature, ReadsTheArgumentsEachConversionConsumes) {
  const std::vector<SignatureCase> cases = {
      {"", "(none)"},
      {"plain text", "(none)"},
      {"100%%", "(none)"},
      {"%d", "d"},
      {"%i", "d"},
      {"%3.1f%%", "f"},
      {"%02d:%02d:%02d", "d d d"},
      {"%-5s|%+d|% d|%#x", "s d d u"},
      {"%*d", "* d"},
      {"%.*s", "* s"},
      {"%ld %lld %hhd %hd %zu %jd %td", "ld lld hhd hd zu jd td"},
      {"%lf %Lf %e %G %a", "f Lf f f f"},
      {"%u %o %x %X", "u u u u"},
      {"%c %s %p", "c s p"},
      {"%s%s %s %d.%d.%d(%s) %d:%02d:%02d %dx%d %3.0fKB (%d/%d) | - Morvu",
       "s s s d d d s d d d d d f d d"},
      {"%12d bytes", "d"},
  };
  for (const SignatureCase& c : cases) {
    SCOPED_TRACE(c.text);
    const FormatSignature sig = ParseFormatSignature(c.text);
    ASSERT_TRUE(sig.valid) << sig.error;
    EXPECT_EQ(SignatureText(sig), c.signature);
  }
}

TEST(FormatSignature, RefusesTextsPrintfMustNotSee) {
  const std::vector<const char*> cases = {
      "%",           // lone percent at the end
      "50%",         // the same after text
      "%5",          // unfinished
      "%.",          // unfinished precision
      "%n",          // writes through its argument
      "%d%n",        // hidden after a good one
      "%08n",        // with flags
      "%1$d",        // positional
      "%2$s %1$d",   // positional, reordered
      "%y",          // unknown conversion
      "%ls",         // wide string
      "%lc",         // wide character
      "%hp",         // length on a pointer
      "%m",          // glibc's error text, consumes nothing but reads errno
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const FormatSignature sig = ParseFormatSignature(text);
    EXPECT_FALSE(sig.valid);
    EXPECT_FALSE(sig.error.empty());
  }
}

struct SameCase {
  const char* a;
  const char* b;
  bool same;
};

TEST(FormatSignature, ComparesWhatIsConsumedNotHowItIsShown) {
  const std::vector<SameCase> cases = {
      {"%d files", "%d Dateien", true},
      {"%02d", "%d", true},
      {"%3.1f%%", "%.2f percent", true},
      {"%f", "%e", true},
      {"%d %s", "%s %d", false},
      {"%d", "%d %d", false},
      {"%d", "%u", false},
      {"%d", "%ld", false},
      {"%s", "%c", false},
      {"%d", "%d%n", false},
      {"no conversion", "", true},
      {"100%", "100", false},  // the lone '%' is not a format
  };
  for (const SameCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(SameFormatSignature(c.a, c.b), c.same);
    EXPECT_EQ(SameFormatSignature(c.b, c.a), c.same);
  }
}

}  // namespace
}  // namespace res
