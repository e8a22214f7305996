/*
 * Checks how a run takes up the mode and camera place stored in the settings, and how it stores
 * them again. BeginRun turns the stored mode and LastExit values into a live state,
 * KeepPlaceForNextRun writes the place back, and RestorePlace copies a place between cameras. Each
 * case builds its own state, so none depends on another.
 */
#include "view/view_state.h"

#include <gtest/gtest.h>

namespace view {
namespace {

TEST(ViewRun, NeverStartsInTheSinglePictureTheFavouritesOrTheColourView) {
  struct Case {
    int stored, started;
  };
  // Modes 1, 3 and 7 start as 0; the other values tried here, -1 included, pass through unchanged.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 0}, {4, 4},
                        {5, 5}, {6, 6}, {7, 0}, {8, 8}, {-1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(StartMode(c.stored), c.started);
    ViewState state;
    state.settings.PictureDrawMode = c.stored;
    state.settings.LastExitX = 19000.5;
    state.settings.LastExitY = -0.25;
    state.settings.LastExitZoom = 0.75;
    BeginRun(state);
    EXPECT_EQ(state.settings.PictureDrawMode, c.started);
    EXPECT_EQ(state.m_Camera.m_CenterX, 19000.5);
    EXPECT_EQ(state.m_Camera.m_CenterY, -0.25);
    EXPECT_EQ(state.m_Camera.m_Zoom, 0.75);
    // The saved camera needs the place as well, because KeepPlaceForNextRun reads it in mode 1.
    EXPECT_EQ(state.m_SavedCamera.m_CenterX, 19000.5);
  }
}

TEST(ViewRun, KeepsThePlaceBehindTheSinglePictureAndAZoomOfAtMostOne) {
  struct Case {
    const char* name;
    int mode;
    double x, zoom;              // the camera
    double saved_x, saved_zoom;  // the saved camera
    double kept_x, kept_zoom;
  };
  // Mode 1 keeps the saved camera's 19000 and 0.5 rather than the live 5 and 0.01. The other two
  // rows keep the live camera, with a zoom of 4.0 cut to 1.0.
  const Case cases[] = {
      {"list view", 4, 20000.5, 0.25, 1.0, 1.0, 20000.5, 0.25},
      {"zoom above one", 0, 20000.0, 4.0, 1.0, 1.0, 20000.0, 1.0},
      {"single picture", 1, 5.0, 0.01, 19000.0, 0.5, 19000.0, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewState state;
    state.settings.PictureDrawMode = c.mode;
    state.m_Camera.m_CenterX = c.x;
    state.m_Camera.m_Zoom = c.zoom;
    state.m_SavedCamera.m_CenterX = c.saved_x;
    state.m_SavedCamera.m_Zoom = c.saved_zoom;
    KeepPlaceForNextRun(state);
    EXPECT_EQ(state.settings.LastExitX, c.kept_x);
    EXPECT_EQ(state.settings.LastExitZoom, c.kept_zoom);
  }
}

TEST(ViewRun, RestoringAPlaceLeavesTheRestOfTheCamera) {
  CViewCamera camera;
  camera.m_MarginLeft = 123;
  CViewCamera place;
  place.m_CenterX = 300.0;
  place.m_CenterY = 0.5;
  place.m_Zoom = 2.0;
  // Differs from the target's 123, so copying the whole camera would fail the last check.
  place.m_MarginLeft = 7;
  RestorePlace(camera, place);
  EXPECT_EQ(camera.m_CenterX, 300.0);
  EXPECT_EQ(camera.m_CenterY, 0.5);
  EXPECT_EQ(camera.m_Zoom, 2.0);
  EXPECT_EQ(camera.m_MarginLeft, 123);
}

}  // namespace
}  // namespace view
