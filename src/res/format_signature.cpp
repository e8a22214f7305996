// Reads the conversions of a printf format text into argument tokens.
#include "res/format_signature.h"

#include <cstring>

namespace res {
namespace {

// Scans a printf format text once and turns each conversion into argument tokens, so that two
// texts can be compared by what they take from the argument list. ParseFormatSignature does the
// scan with ConversionClass to fold letters of one type together, and Invalid ends it at the first
// problem. SameFormatSignature compares two such lists and SignatureText prints one for messages.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The argument class a conversion letter consumes; 0 when it is not one we accept.
char ConversionClass(char c) {
  // Letters that differ only in how the value is printed share a class: "%x" may replace "%u", but
  // "%d" may not.
  switch (c) {
    case 'd': case 'i': return 'd';
    case 'o': case 'u': case 'x': case 'X': return 'u';
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A': return 'f';
    case 'c': return 'c';
    case 's': return 's';
    case 'p': return 'p';
    default: return 0;
  }
}

// Tokens read before the problem stay in args, so test valid before using them.
FormatSignature Invalid(FormatSignature sig, std::string why) {
  sig.valid = false;
  sig.error = std::move(why);
  return sig;
}

}  // namespace

FormatSignature ParseFormatSignature(std::string_view text) {
  FormatSignature sig;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (text[i] != '%') {
      ++i;
      continue;
    }
    const std::size_t start = i++;
    if (i < n && text[i] == '%') {
      ++i;
      continue;
    }
    // A positional argument: digits followed by '$'.
    std::size_t j = i;
    while (j < n && IsDigit(text[j])) ++j;
    // Only j has moved past the digits, because they may be a width as well: "%2$s" is refused
    // here, while "%12d" goes on and reads 12 again as the width.
    if (j < n && j > i && text[j] == '$')
      return Invalid(sig, "positional argument at offset " + std::to_string(start));
    while (i < n && std::strchr("-+ #0'", text[i]) != nullptr) ++i;
    if (i < n && text[i] == '*') {
      // A '*' takes an int before the value itself, so "%-*.*f" gives "*", "*", "f".
      sig.args.push_back("*");
      ++i;
    } else {
      while (i < n && IsDigit(text[i])) ++i;
    }
    if (i < n && text[i] == '.') {
      ++i;
      if (i < n && text[i] == '*') {
        sig.args.push_back("*");
        ++i;
      } else {
        while (i < n && IsDigit(text[i])) ++i;
      }
    }
    std::string length;
    // The doubled letters must be tried first; otherwise "%lld" would take one 'l' and see the
    // second as the conversion.
    if (i + 1 < n && ((text[i] == 'h' && text[i + 1] == 'h') || (text[i] == 'l' && text[i + 1] == 'l'))) {
      length.assign(text.substr(i, 2));
      i += 2;
    } else if (i < n && std::strchr("hlLqjzt", text[i]) != nullptr) {
      length.assign(1, text[i]);
      ++i;
    }
    if (i >= n) return Invalid(sig, "unfinished conversion at offset " + std::to_string(start));
    const char conv = text[i++];
    // "%n" writes through its argument instead of printing it.
    if (conv == 'n') return Invalid(sig, "%n at offset " + std::to_string(start));
    const char cls = ConversionClass(conv);
    if (cls == 0)
      return Invalid(sig, std::string("unknown conversion '") + conv + "' at offset " +
                              std::to_string(start));
    if (cls == 'f' && length == "l") length.clear();  // "%lf" is "%f"
    // Texts are narrow UTF-8: no wide characters or strings.
    if ((cls == 'c' || cls == 's' || cls == 'p') && !length.empty())
      return Invalid(sig, "length modifier on '" + std::string(1, conv) + "' at offset " +
                              std::to_string(start));
    sig.args.push_back(length + cls);
  }
  return sig;
}

std::string SignatureText(const FormatSignature& sig) {
  if (sig.args.empty()) return "(none)";
  std::string out;
  for (const std::string& a : sig.args) {
    if (!out.empty()) out += ' ';
    out += a;
  }
  return out;
}

bool SameFormatSignature(std::string_view a, std::string_view b) {
  const FormatSignature sa = ParseFormatSignature(a);
  const FormatSignature sb = ParseFormatSignature(b);
  // Two invalid texts do not match, even when they are identical.
  return sa.valid && sb.valid && sa.args == sb.args;
}

}  // namespace res
