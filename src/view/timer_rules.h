// The gates of the view's timers. Timer 124 imports the sibling program's
// hand-off list "tulex" only while cooperation with it is on, the view idles
// (no slideshow, not busy, no mouse mode, not the single-picture view) and the
// list file exists. Timer 126 works on the thumbnail cache only while the view
// idles the same way and the catalogue is connected. Timer 123 shows the next
// slide while a slideshow runs and is not paused.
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

struct CacheTickState {
  bool m_Slideshow = false;
  bool m_Busy = false;
  bool m_Connected = false;  // the catalogue's data file is open
  int m_MouseMode = 0;
  int m_Mode = 0;
};

bool ShouldTickCache(const CacheTickState& state);
CacheTickState CacheTickStateOf(const ViewState& state, bool busy, bool connected);

}  // namespace view
