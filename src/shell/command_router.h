// The command router. A command (a command id, see command_ids.h) is offered
// to the program's components in routing order: the frame's client host
// window, the view, the frame, the application object. Each component
// registers, per command id, a handler (what the command does) and/or an
// updater (what its menu item, key and tool button look like right now).
//
//  - Update(id): the first updater in routing order decides enabled and
//    checked, starting from enabled and unchecked; a command with no handler
//    anywhere is disabled whatever its updater says; with a handler but no
//    updater it is enabled and unchecked.
//  - Execute(id): asks Update first; a command that is disabled (or has no
//    handler) never runs. Otherwise the first handler in routing order runs.
//
// Pure: no wx inside. The wx glue (src/shell/ui/command_dispatch.h) calls
// Update from wxEVT_UPDATE_UI and Execute from wxEVT_MENU and the key table.
// Handlers may register, unregister or destroy components while they run.
#pragma once

#include <array>
#include <functional>
#include <unordered_map>

namespace shell {

// Routing order: lower levels are asked first.
enum class RouteLevel : int { kHost = 0, kView = 1, kFrame = 2, kApp = 3 };
inline constexpr int kRouteLevelCount = 4;

// What an updater sets. Both start as the framework leaves a command:
// enabled and unchecked.
struct CommandUi {
  bool enabled = true;
  bool checked = false;
};

// The state of a command as the router answers it.
struct CommandState {
  bool has_handler = false;  // some component handles the command
  bool enabled = false;      // it may run now (false without a handler)
  bool checked = false;      // its check mark (from the deciding updater)
};

using CommandHandler = std::function<void()>;
using CommandUpdater = std::function<void(CommandUi&)>;

class CommandRouter {
 public:
  // Registers the component at `level` for `command_id`, replacing what that
  // level registered before for the id. Either part may be empty: an updater
  // alone sets the look of a command handled elsewhere; a handler alone is
  // enabled and unchecked. Registering both empty removes the entry.
  void Register(RouteLevel level, int command_id, CommandHandler handler,
                CommandUpdater updater = {});
  // Removes what `level` registered for the id (nothing when it had none).
  void Unregister(RouteLevel level, int command_id);
  // Removes everything `level` registered (a component going away).
  void UnregisterLevel(RouteLevel level);

  // True when any level has a handler for the id.
  bool HasHandler(int command_id) const;
  // The level whose handler Execute would run, if any.
  bool HandlerLevel(int command_id, RouteLevel* level) const;

  CommandState Update(int command_id) const;
  // Runs the command when Update says it is enabled. True when a handler ran.
  bool Execute(int command_id);

 private:
  struct Entry {
    CommandHandler handler;
    CommandUpdater updater;
  };
  std::array<std::unordered_map<int, Entry>, kRouteLevelCount> levels_;
};

}  // namespace shell
