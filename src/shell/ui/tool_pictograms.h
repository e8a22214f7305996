// The pictograms of the frame's tool-bar buttons: our own art, drawn in code
// into a transparent 24 x 40 bitmap, one per command of tool bar 128.
#pragma once

#include <wx/bitmap.h>

namespace shell::ui {

// A tool-bar button is this big.
inline constexpr int kToolButtonWidth = 24;
inline constexpr int kToolButtonHeight = 40;

// The pictogram of the command's button; a blank button for a command
// without one.
wxBitmap ToolPictogram(int command_id);

}  // namespace shell::ui
