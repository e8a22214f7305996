// The gates of the view's timers (see timer_rules.h).
#include "view/timer_rules.h"

#include "settings/view_mode.h"
#include "view/view_state.h"

namespace view {

// Each gate is a pure test over a small snapshot, which its StateOf partner fills from the view
// state and the caller's flags. The tulex snapshot leaves m_ListExists false, so the caller must
// set it before asking, or the answer is no.
bool ShouldPollTulex(const TulexPollState& s) {
  return s.m_SupportTulex && !s.m_Slideshow && !s.m_Busy && s.m_MouseMode == 0 &&
         s.m_Mode != settings::kModeSinglePicture && s.m_ListExists;
}

TulexPollState TulexPollStateOf(const ViewState& state, bool busy) {
  TulexPollState s;
  s.m_SupportTulex = state.settings.m_CHECK_SUPPORT_TULEX != 0;
  s.m_Slideshow = state.m_SlideshowRunning != 0;
  s.m_Busy = busy;
  s.m_MouseMode = state.m_MouseMode;
  s.m_Mode = state.settings.PictureDrawMode;
  return s;
}

bool ShouldTickCache(const CacheTickState& s) {
  return !s.m_Slideshow && !s.m_Busy && s.m_Connected && s.m_MouseMode == 0 &&
         s.m_Mode != settings::kModeSinglePicture;
}

CacheTickState CacheTickStateOf(const ViewState& state, bool busy, bool connected) {
  CacheTickState s;
  s.m_Slideshow = state.m_SlideshowRunning != 0;
  s.m_Busy = busy;
  // The connection comes in from the caller, since the view state is not consulted for it.
  s.m_Connected = connected;
  s.m_MouseMode = state.m_MouseMode;
  s.m_Mode = state.settings.PictureDrawMode;
  return s;
}

}  // namespace view
