// Wheel events as the view wants them: whole notches of 120. Smooth-scrolling
// devices send fragments of a notch, which are added up until a notch is
// full; a turn the other way starts the count afresh. Horizontal turns, turns
// of nothing and an event repeated with the same time stamp (some toolkits
// deliver a wheel event twice) give no step.
#pragma once

#include <cstdint>

namespace view {

struct WheelEvent {
  int rotation = 0;  // signed, forward positive
  int delta = 120;   // the rotation of one notch; <= 0 counts as 120
  bool horizontal = false;
  std::int64_t timestamp = 0;  // milliseconds, 0 when unknown
};

class WheelSteps {
 public:
  // The whole notches this event completes, times 120; 0 for none.
  int Feed(const WheelEvent& e);

 private:
  int m_Sum = 0;  // in 1/120 of a notch
  bool m_HaveLast = false;
  WheelEvent m_Last;
};

}  // namespace view
