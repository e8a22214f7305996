// Flag helpers and the time conversion of the catalogue record.
#include "catalog/db_record.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace catalog {

void DbRecord::SetLocked(bool locked) {
  // The bit operations work on int, hence the cast back to a byte; the rating bits stay as they
  // were.
  m_Flags = static_cast<std::uint8_t>(locked ? (m_Flags | kFlagLocked) : (m_Flags & ~kFlagLocked));
}

void DbRecord::SetRating(int stars) {
  stars = std::clamp(stars, 0, kMaxStars);
  // Five stars shift to 0x0A, inside the mask, so a locked record becomes 0x0B.
  m_Flags = static_cast<std::uint8_t>((m_Flags & ~kFlagRatingMask) | (stars << 1));
}

std::int32_t TimeFromDays(double days) {
  // NaN fails both range tests below and would reach the cast, which is undefined for it.
  if (std::isnan(days)) return 0;
  const double seconds = std::trunc(days * 86400.0);
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  if (seconds <= kLow) return std::numeric_limits<std::int32_t>::min();
  if (seconds >= kHigh) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(seconds);
}

}  // namespace catalog
