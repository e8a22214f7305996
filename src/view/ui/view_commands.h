// The view's command table: one row per command the view handles, with its
// handler and its state rule, registered with the router at the view level.
// Besides, every command the view's update rules cover gets the view's rule
// as its look, whoever handles it.
#pragma once

#include <vector>

namespace shell {
class CommandRouter;
struct CommandUi;
}

class CPictureView;

namespace view::ui {

// kView: the view's update rule of the id (shell/command_states.h) decides;
// kNone: the view sets no state, so the frame's rule or the router's default
// (enabled when handled) does.
enum class StateRule { kView, kNone };

struct ViewCommand {
  int id;
  void (*run)(CPictureView& view);
  StateRule rule;
  // A rule of the row's own, read instead of `rule` when set.
  shell::CommandUi (*state)(const CPictureView& view, int id) = nullptr;
};

const std::vector<ViewCommand>& ViewCommandTable();

void RegisterViewCommands(CPictureView& view, shell::CommandRouter& router);

}  // namespace view::ui
