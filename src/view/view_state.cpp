// The run's start and end rules of the view state (see view_state.h).
#include "view/view_state.h"

#include <algorithm>

#include "settings/view_mode.h"

namespace view {

// Any other number passes through unchanged, even one that names no mode.
int StartMode(int stored_mode) {
  using namespace settings;
  if (stored_mode == kModeSinglePicture || stored_mode == kModeFavourites ||
      stored_mode == kModeColourSimilar)
    return kModeFreePlacement;
  return stored_mode;
}

void BeginRun(ViewState& state) {
  ViewSettings& s = state.settings;
  s.PictureDrawMode = StartMode(s.PictureDrawMode);
  state.m_Camera.m_CenterX = s.LastExitX;
  state.m_Camera.m_CenterY = s.LastExitY;
  state.m_Camera.m_Zoom = s.LastExitZoom;
  // Copied last, so that the saved camera holds the restored place too.
  state.m_SavedCamera = state.m_Camera;
}

// In the single-picture view this overwrites the live camera with the whole saved one, not just
// the settings.
void KeepPlaceForNextRun(ViewState& state) {
  if (state.settings.PictureDrawMode == settings::kModeSinglePicture)
    state.m_Camera = state.m_SavedCamera;
  state.settings.LastExitX = state.m_Camera.m_CenterX;
  state.settings.LastExitY = state.m_Camera.m_CenterY;
  // A zoom of 3.5 is kept as 1, one of 0.2 as it is.
  state.settings.LastExitZoom = std::min(state.m_Camera.m_Zoom, 1.0);
}

// The visible edges stay as they were until the camera's Recalc runs.
void RestorePlace(CViewCamera& camera, const CViewCamera& place) {
  camera.m_CenterX = place.m_CenterX;
  camera.m_CenterY = place.m_CenterY;
  camera.m_Zoom = place.m_Zoom;
}

}  // namespace view
