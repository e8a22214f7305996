// A view shown under the display with its GL started, for the tests that
// draw or pick through the real passes.
#pragma once

#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/event.h>

#include "view/ui/view_fixture.h"

namespace view_test {

class GlViewTest : public PictureViewTest {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    PictureViewTest::SetUp();
  }
  // `before_gl` runs on the created view before its GL starts (and paints).
  bool StartView(const std::function<void()>& before_gl = {}) {
    if (!CreateView()) return false;
    if (before_gl) before_gl();
    frame_->SetClientSize(640, 480);
    frame_->Show();
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    return view_->StartGl() && view_->Canvas()->MakeCurrent();
  }
  // A left click on the canvas as the toolkit sends it (no scale under Xvfb).
  void ClickCanvas(int x, int y) {
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
      wxMouseEvent e(type);
      e.SetEventObject(view_->Canvas());
      e.m_x = x;
      e.m_y = y;
      e.m_leftDown = type == wxEVT_LEFT_DOWN;
      view_->Canvas()->GetEventHandler()->ProcessEvent(e);
    }
  }
};

}  // namespace view_test
