// UTF-8 text helpers and locale-independent numbers. Case folding is ASCII only;
// "%f" and integer parsing never depend on the C locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLowerCopy(std::string_view s);
std::string AsciiUpperCopy(std::string_view s);
bool AsciiEqualNoCase(std::string_view a, std::string_view b);
// <0, 0, >0 with ASCII letters folded to lower case, bytes compared unsigned.
int AsciiCompareNoCase(std::string_view a, std::string_view b);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view s);
// Replaces every ill-formed sequence by U+FFFD, for display.
std::string SanitizeUtf8(std::string_view s);
// Decodes one code point at s[pos] and advances pos; U+FFFD for a bad byte.
char32_t NextCodePoint(std::string_view s, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

// "%f": six decimals, '.' always ("0.050000"); non-finite values give "0.000000".
std::string FormatFixed6(double v);
// Formats like printf's "%.*f" with '.' always.
std::string FormatFixed(double v, int decimals);
// Parses like atof (leading blanks, the longest valid prefix, 0 when none), '.' always.
double ParseDouble(std::string_view s);
// Parses like atoi: leading blanks, sign, decimal digits up to the first non-digit,
// 0 when none; wraps to 32 bits as the C library does on overflow.
int ParseInt(std::string_view s);
// Strict parse of a whole text as a decimal int64; nullopt when anything else is there.
std::optional<std::int64_t> ParseInt64Strict(std::string_view s);

// printf into a std::string with the C locale's number format ("%d %s %.1f").
// The format is trusted program text, never outside input.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Splits at every occurrence of a one-byte delimiter; an empty text gives one empty field.
std::vector<std::string> SplitAt(std::string_view s, char delim);
// Drops blanks, tabs, CR and LF at both ends.
std::string_view TrimBlanks(std::string_view s);

}  // namespace platform

// Cuts the text at its last carriage return, then at its last line feed.
void StripNewline(char* text);
void StripNewline(std::string& text);
