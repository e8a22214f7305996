/*
 * Turns wheel events into whole notches: Feed drops what is no step, scales the rest to 120 a
 * notch and carries the unfinished part in m_Sum to the next event.
 */
#include "view/wheel_steps.h"

#include <algorithm>
#include <cstdint>

namespace view {

int WheelSteps::Feed(const WheelEvent& e) {
  if (e.horizontal || e.rotation == 0) return 0;
  if (m_HaveLast && e.timestamp != 0 && e.timestamp == m_Last.timestamp &&
      e.rotation == m_Last.rotation) {
    return 0;
  }
  m_HaveLast = true;
  m_Last = e;
  const std::int64_t per_notch = e.delta > 0 ? e.delta : 120;
  const std::int64_t part = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(e.rotation) * 120 / per_notch, -1200000, 1200000);
  if ((part > 0 && m_Sum < 0) || (part < 0 && m_Sum > 0)) m_Sum = 0;
  m_Sum += static_cast<int>(part);
  // Division truncates towards zero, so the remainder keeps its sign: a sum of -130 returns -120
  // and leaves -10.
  const int notches = m_Sum / 120;
  m_Sum -= notches * 120;
  return notches * 120;
}

}  // namespace view
