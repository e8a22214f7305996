// wx mouse events in the mouse machine's terms: the client point in device
// pixels, the buttons and keys held once the event has happened (a release
// without its own button, whatever the toolkit reports), and the wheel's
// turn for the notch counter.
#pragma once

#include <wx/event.h>

#include "view/mouse_ports.h"
#include "view/wheel_steps.h"

namespace view::ui {

view::ClientPoint DevicePoint(const wxMouseEvent& e, double content_scale);
view::MouseKeys KeysOf(const wxMouseEvent& e);
view::WheelEvent WheelOf(const wxMouseEvent& e);

}  // namespace view::ui
