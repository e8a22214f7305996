// When timer 124 imports the sibling program's hand-off list "tulex": only
// while cooperation with it is on, the view idles (no slideshow, not busy, no
// mouse mode, not the single-picture view) and the list file exists.
#pragma once

namespace view {

struct ViewState;

struct TulexPollState {
  bool m_SupportTulex = false;  // m_CHECK_SUPPORT_TULEX
  bool m_Slideshow = false;
  bool m_Busy = false;
  int m_MouseMode = 0;
  int m_Mode = 0;  // PictureDrawMode
  bool m_ListExists = false;
};

bool ShouldPollTulex(const TulexPollState& state);

// What the view state says of it (the list's existence is asked later).
TulexPollState TulexPollStateOf(const ViewState& state, bool busy);

}  // namespace view
