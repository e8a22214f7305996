/*
 * Copies what the mouse code needs out of a wx mouse event into plain structs, scaling positions
 * to device pixels. The three functions are independent of each other and keep no state.
 */
#include "view/ui/mouse_events.h"

#include "view/view_camera.h"

namespace view::ui {

view::ClientPoint DevicePoint(const wxMouseEvent& e, double content_scale) {
  return {view::ToDevicePixels(e.GetX(), content_scale),
          view::ToDevicePixels(e.GetY(), content_scale)};
}

view::MouseKeys KeysOf(const wxMouseEvent& e) {
  view::MouseKeys k;
  // When the left button is released while the right one stays down, left becomes false and right
  // stays true.
  k.left = e.LeftIsDown() && !e.LeftUp();
  k.right = e.RightIsDown() && !e.RightUp();
  k.ctrl = e.ControlDown();
  k.shift = e.ShiftDown();
  k.alt = e.AltDown();
  return k;
}

view::WheelEvent WheelOf(const wxMouseEvent& e) {
  view::WheelEvent w;
  w.rotation = e.GetWheelRotation();
  w.delta = e.GetWheelDelta();
  w.horizontal = e.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
  w.timestamp = e.GetTimestamp();
  return w;
}

}  // namespace view::ui
