// UTF-8 helpers and numbers that never look at the C locale: "%f" through
// std::to_chars, atof through std::from_chars, printf under a private "C" locale
// object (uselocale is per thread, so other threads keep theirs).
#include "platform/text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace platform {

namespace {

// The "C" locale object, made once and never freed.
locale_t CLocale() {
  // Made on first use; the language lets one thread run the initialiser while others wait.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of a well-formed sequence at s[pos], 0 when ill-formed; cp gets the value.
std::size_t DecodeAt(std::string_view s, std::size_t pos, char32_t& cp) {
  // Reads s[pos] at once, so the caller must have checked that pos is below s.size().
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  char32_t min;
  // C0 and C1 are left out because they could only start overlong forms of ASCII, and F5 upwards
  // because they would pass U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, min = 0x80, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, min = 0x800, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    return 0;
  }
  // Subtracting from the size cannot wrap as pos + len could. A sequence cut off by the end of the
  // text is ill-formed.
  if (s.size() - pos < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // The lead byte alone does not rule out everything: E0 80 80 decodes to 0, below the minimum
  // 0x800, and F4 90 80 80 decodes to 0x110000. Surrogates are no characters in UTF-8 either.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string AsciiLowerCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

std::string AsciiUpperCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

int AsciiCompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned, so that bytes of non-ASCII letters sort after ASCII even where char is signed.
    const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  char32_t cp;
  while (pos < s.size()) {
    const std::size_t len = DecodeAt(s, pos, cp);
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
  // A NUL in the text also gives 0, so loops must test pos, not the result, to find the end.
  if (pos >= s.size()) return 0;
  char32_t cp;
  const std::size_t len = DecodeAt(s, pos, cp);
  if (len == 0) {
    // Just one byte is skipped, so a good character after a bad byte is still found and a loop
    // always moves on. A text ending in the cut-off pair E2 82 gives two U+FFFD.
    ++pos;
    return 0xFFFD;
  }
  pos += len;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Values with no UTF-8 form are replaced first, so what is appended is well-formed. U+00E9 then
  // becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string SanitizeUtf8(std::string_view s) {
  if (IsValidUtf8(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 8);
  std::size_t pos = 0;
  while (pos < s.size()) AppendUtf8(out, NextCodePoint(s, pos));
  return out;
}

std::string FormatFixed(double v, int decimals) {
  if (!std::isfinite(v)) v = 0.0;
  if (decimals < 0) decimals = 6;  // printf treats a negative precision as none given
  // Keeps the longest result inside the buffer: a sign, 309 digits, the point and 100 decimals
  // make 411 of 420 bytes.
  if (decimals > 100) decimals = 100;
  // The largest double has 309 integral digits.
  char buf[320 + 100];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return std::string();
  return std::string(buf, res.ptr);
}

std::string FormatFixed6(double v) { return FormatFixed(v, 6); }

double ParseDouble(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsCSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // from_chars takes no '+', and a second sign after ours is no number.
  if (i >= s.size() || s[i] == '+' || s[i] == '-') return 0.0;
  double v = 0.0;
  const char* first = s.data() + i;
  const char* last = s.data() + s.size();
  const auto res = std::from_chars(first, last, v, std::chars_format::general);
  if (res.ec == std::errc::invalid_argument) return 0.0;
  // from_chars leaves v alone here but sets res.ptr to the end of the number. The copy ends
  // strtod_l there and gives it the NUL it needs. The sign was taken off earlier, so "-1e999"
  // becomes HUGE_VAL and is negated on return.
  if (res.ec == std::errc::result_out_of_range) {
    // Overflow and underflow: the C library's answer (HUGE_VAL, 0 or a denormal).
    const std::string copy(first, res.ptr);
    v = strtod_l(copy.c_str(), nullptr, CLocale());
  }
  return negative ? -v : v;
}

int ParseInt(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsCSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // As strtol on a 64-bit long, then cut to int: saturate at 2^63, keep the low 32 bits.
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  std::uint64_t mag = 0;
  bool saturated = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    if (saturated) continue;
    const unsigned d = static_cast<unsigned>(s[i] - '0');
    // Tests mag * 10 + d > 2^63 without computing it, as the product could wrap. Exactly 2^63
    // passes, because it is the magnitude of LONG_MIN.
    if (mag > (kLimit - d) / 10) {
      saturated = true;
      continue;
    }
    mag = mag * 10 + d;
  }
  std::uint64_t bits;
  if (saturated) {
    bits = negative ? kLimit : kLimit - 1;  // LONG_MIN or LONG_MAX
  } else if (negative) {
    // Two's complement negation done unsigned, so 2^63 needs no special case, where negating a
    // signed value would overflow.
    bits = ~mag + 1;
  } else {
    bits = mag > kLimit - 1 ? kLimit - 1 : mag;
  }
  // "2147483648" has the low bits 0x80000000 and gives -2147483648; "4294967297" gives 1. A
  // saturated positive number ends in 32 one bits and gives -1, a saturated negative one gives 0.
  return static_cast<int>(static_cast<std::uint32_t>(bits));
}

std::optional<std::int64_t> ParseInt64Strict(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::int64_t v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  // from_chars takes a minus but no plus and no blanks, and stops at the first non-digit;
  // comparing the end pointer is what rejects "12a". Overflow arrives as an error code.
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string Format(const char* fmt, ...) {
  locale_t c = CLocale();
  // The thread stays in the "C" locale until the restore near the end, so a return added in
  // between must restore it too.
  locale_t old = c ? uselocale(c) : static_cast<locale_t>(0);
  std::string out;
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  // The first vsnprintf uses up ap, so a second pass needs its own copy.
  va_copy(ap2, ap);
  char small[256];
  const int n = std::vsnprintf(small, sizeof small, fmt, ap);
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(n));
  } else if (n >= 0) {
    // One byte extra for the NUL that vsnprintf writes, cut off again afterwards. A negative n, an
    // encoding error, leaves the result empty.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, ap2);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(ap2);
  va_end(ap);
  if (c) uselocale(old);
  return out;
}

std::vector<std::string> SplitAt(std::string_view s, char delim) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(delim, start);
    if (at == std::string_view::npos) {
      // The rest after the last delimiter is a field even when empty: "a,,b" gives three fields
      // and "a," gives two.
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// The result points into the caller's bytes and must not outlive them.
std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace platform

void StripNewline(char* text) {
  if (text == nullptr) return;
  if (char* cr = std::strrchr(text, '\r')) *cr = '\0';
  // Searches what the first cut left. "a\r\n" is already done by then, while "a\nb\r\n" is cut
  // twice and keeps just "a".
  if (char* lf = std::strrchr(text, '\n')) *lf = '\0';
}

void StripNewline(std::string& text) {
  const std::size_t cr = text.rfind('\r');
  if (cr != std::string::npos) text.resize(cr);
  const std::size_t lf = text.rfind('\n');
  if (lf != std::string::npos) text.resize(lf);
}
