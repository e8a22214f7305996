// The camera most view tests look through: an 800 x 600 client with the tree
// pane 200 and the keyword pane 100 wide, so a 500 x 600 main area.
#pragma once

#include "view/view_camera.h"

namespace view {

inline CViewCamera PanedCamera(double centre_x = 100.0, double centre_y = 0.0,
                               double zoom = 1.0) {
  CViewCamera c;
  c.m_ClientW = 800;
  c.m_ClientH = 600;
  c.m_CenterX = centre_x;
  c.m_CenterY = centre_y;
  c.m_Zoom = zoom;
  c.SetPaneMargins(kPaneTree | kPaneKeyword, 200, 100);
  return c;
}

}  // namespace view
