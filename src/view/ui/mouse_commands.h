// The view's commands that work through its mouse and scene operations: the
// zoom steps of the arrow keys (the same step as a wheel notch, drifting to
// the focus point), Escape (a running slideshow ends; the single-picture
// view is left) and the opening of a record that Enter asks for.
#pragma once

#include <vector>

#include "view/navigation.h"
#include "view/ui/view_commands.h"

class CPictureView;

namespace view::ui {

std::vector<ViewCommand> MouseCommandRows();

// Opens what Enter chose, by the record's kind.
void OpenEnteredRecord(CPictureView& view, const view::EnterResult& result);

}  // namespace view::ui
