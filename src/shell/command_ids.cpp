// The bijective mapping between command ids and wx ids (see command_ids.h).
#include "shell/command_ids.h"

namespace shell {

// Converts between command ids and wx ids by shifting two ranges by constants, with nothing
// stored. ToWxId and FromWxId undo each other within those ranges, and IsMappedCommandId is true
// exactly where ToWxId gives a value, so their range tests must change together.
bool IsMappedCommandId(int command_id) {
  return (command_id >= kProgramCommandFirst && command_id <= kProgramCommandLast) ||
         (command_id >= kFrameworkCommandFirst && command_id <= kFrameworkCommandLast);
}

std::optional<int> ToWxId(int command_id) {
  if (command_id >= kProgramCommandFirst && command_id <= kProgramCommandLast)
    return kWxProgramCommandFirst + (command_id - kProgramCommandFirst);
  // For example, 57665 lies 321 above 57344 and becomes 11321.
  if (command_id >= kFrameworkCommandFirst && command_id <= kFrameworkCommandLast)
    return kWxFrameworkCommandFirst + (command_id - kFrameworkCommandFirst);
  return std::nullopt;
}

std::optional<int> FromWxId(int wx_id) {
  // Last minus first is 511, so 10511 still maps back and 10512 does not.
  constexpr int kProgramSpan = kProgramCommandLast - kProgramCommandFirst;
  constexpr int kFrameworkSpan = kFrameworkCommandLast - kFrameworkCommandFirst;
  if (wx_id >= kWxProgramCommandFirst && wx_id <= kWxProgramCommandFirst + kProgramSpan)
    return kProgramCommandFirst + (wx_id - kWxProgramCommandFirst);
  if (wx_id >= kWxFrameworkCommandFirst && wx_id <= kWxFrameworkCommandFirst + kFrameworkSpan)
    return kFrameworkCommandFirst + (wx_id - kWxFrameworkCommandFirst);
  return std::nullopt;
}

}  // namespace shell
