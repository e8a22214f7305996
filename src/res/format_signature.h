// The argument list a printf format text asks for. Message formats come from a
// resource module at run time, so the loader and the resource generator compare a
// translation's list with the program's own before the text may reach printf.
// Flags, widths and precisions may differ; what each conversion consumes may not.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace res {

struct FormatSignature {
  // False when the text is not a format printf may be given: a lone or unfinished
  // '%', an unknown conversion, a positional argument ("%1$s") or "%n".
  bool valid = true;
  std::string error;  // why it is not valid
  // One token per argument consumed, in order: "d" (int), "u" (unsigned), "f"
  // (double), "c", "s", "p", "*" (an int width or precision), with the length
  // modifier in front ("ld", "zu", "Lf").
  std::vector<std::string> args;
};

FormatSignature ParseFormatSignature(std::string_view text);

// "d s f", or "(none)" for a text without conversions.
std::string SignatureText(const FormatSignature& sig);

// True when both texts are valid formats consuming the same arguments.
bool SameFormatSignature(std::string_view a, std::string_view b);

}  // namespace res
