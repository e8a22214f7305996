// Command ids. The program names every user command by its resource number
// (32772 "import", 57665 "exit", ...), in menus, accelerators, the tool bar and
// the router alike. wxWidgets wants menu and tool ids below 32767 and keeps
// 4999..5999 for its stock ids, so the UI edge turns a command id into a wx id
// with one bijective mapping and back; nothing else ever sees a wx id.
//
//   command ids 32768..33279 (the program's commands)  <->  wx ids 10000..10511
//   command ids 57344..57855 (framework commands such
//   as 57664 "about" and 57665 "exit")                  <->  wx ids 11000..11511
//
// Ids outside both ranges have no wx id.
#pragma once

#include <optional>

namespace shell {

inline constexpr int kProgramCommandFirst = 32768;
inline constexpr int kProgramCommandLast = 33279;
inline constexpr int kFrameworkCommandFirst = 57344;
inline constexpr int kFrameworkCommandLast = 57855;

inline constexpr int kWxProgramCommandFirst = 10000;
inline constexpr int kWxFrameworkCommandFirst = 11000;
// The whole wx id span the mapping can produce (for binding event ranges).
inline constexpr int kWxCommandFirst = kWxProgramCommandFirst;
inline constexpr int kWxCommandLast =
    kWxFrameworkCommandFirst + (kFrameworkCommandLast - kFrameworkCommandFirst);

// The wx id of a command id; nullopt when the id has none.
std::optional<int> ToWxId(int command_id);
// The command id of a wx id made by ToWxId; nullopt for any other wx id.
std::optional<int> FromWxId(int wx_id);

// True when the id lies in one of the two mapped ranges.
bool IsMappedCommandId(int command_id);

}  // namespace shell
