// Hands the mouse machine's picker and scene operations the parts of the
// view they leave to hooks: the folder tree's pick, clicks, double clicks,
// drag hovers and pop-up menu, and the calendar's pick.
#pragma once

class CPictureView;

namespace view::ui {

class ViewMouse;

void HookSceneParts(ViewMouse& mouse, CPictureView& view);

}  // namespace view::ui
