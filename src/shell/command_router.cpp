// The command router (see command_router.h).
#include "shell/command_router.h"

#include <utility>

namespace shell {

// Keeps one map per routing level, from command id to handler and updater, and answers by walking
// the levels from 0 upwards. Handler and updater are searched for separately, so one level can
// decide the look of a command that another level runs. Register replaces a level's entry whole:
// passing only an updater drops the handler that level had.
void CommandRouter::Register(RouteLevel level, int command_id, CommandHandler handler,
                             CommandUpdater updater) {
  auto& map = levels_[static_cast<int>(level)];
  if (!handler && !updater) {
    map.erase(command_id);
    return;
  }
  map[command_id] = Entry{std::move(handler), std::move(updater)};
}

void CommandRouter::Unregister(RouteLevel level, int command_id) {
  levels_[static_cast<int>(level)].erase(command_id);
}

void CommandRouter::UnregisterLevel(RouteLevel level) {
  levels_[static_cast<int>(level)].clear();
}

bool CommandRouter::HandlerLevel(int command_id, RouteLevel* level) const {
  for (int i = 0; i < kRouteLevelCount; ++i) {
    auto it = levels_[i].find(command_id);
    // An entry with only an updater does not end the search for a handler.
    if (it != levels_[i].end() && it->second.handler) {
      // HasHandler passes null here; when nothing is found, the caller's variable stays untouched.
      if (level) *level = static_cast<RouteLevel>(i);
      return true;
    }
  }
  return false;
}

bool CommandRouter::HasHandler(int command_id) const {
  return HandlerLevel(command_id, nullptr);
}

CommandState CommandRouter::Update(int command_id) const {
  CommandState state;
  state.has_handler = HasHandler(command_id);
  CommandUi ui;
  for (int i = 0; i < kRouteLevelCount; ++i) {
    auto it = levels_[i].find(command_id);
    if (it != levels_[i].end() && it->second.updater) {
      // A copy, so an updater that re-registers its own entry stays valid.
      CommandUpdater updater = it->second.updater;
      updater(ui);
      break;
    }
  }
  // Without an updater, ui still holds its initial enabled state, so the handler alone decides.
  state.enabled = state.has_handler && ui.enabled;
  state.checked = ui.checked;
  return state;
}

bool CommandRouter::Execute(int command_id) {
  if (!Update(command_id).enabled) return false;
  for (int i = 0; i < kRouteLevelCount; ++i) {
    auto it = levels_[i].find(command_id);
    if (it != levels_[i].end() && it->second.handler) {
      // The handler may unregister its component (or destroy the router's
      // owner's children), so it runs from a copy.
      CommandHandler handler = it->second.handler;
      handler();
      return true;
    }
  }
  // Reached when the updater run by Update removed the handler found before it.
  return false;
}

}  // namespace shell
