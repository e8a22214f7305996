// Path order: ASCII letters folded first, then the raw bytes, all unsigned.
#include "platform/path_order.h"

#include "platform/text.h"

namespace platform {

int ComparePaths(std::string_view a, std::string_view b) {
  const int folded = AsciiCompareNoCase(a, b);
  if (folded != 0) return folded;
  // Same length and same letters: the raw bytes decide ('A' before 'a').
  const int raw = a.compare(b);  // char_traits<char>::compare is unsigned (memcmp)
  return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

}  // namespace platform
