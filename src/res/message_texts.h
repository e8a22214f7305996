// The message texts 62000..62299 and the weekday names, read once at start from
// the active resource module. Users address a message by its id; the five ids
// 62249..62253 are never loaded, and an id the module lacks reads as "".
// Formats come from the module at run time, so the compiler cannot check them:
// the loader has already made sure each asks for the same arguments as the
// program's own text, and FormatMsg passes the caller's arguments to that.
#pragma once

#include <array>
#include <string>

namespace res {

inline constexpr int kFirstMessageId = 62000;
inline constexpr int kLastMessageId = 62299;

class MessageStrings {
 public:
  // The text of a message id; "" for an id outside 62000..62299 or not loaded.
  const std::string& operator[](int id) const;
  // True for the 295 ids that are loaded (62000..62299 without 62249..62253).
  static bool IsLoadedId(int id);
  void Load();

 private:
  std::array<std::string, kLastMessageId - kFirstMessageId + 1> texts_;
};

extern MessageStrings g_MessageStrings;
// Entry 0 is " ", entries 1..7 are Sunday..Saturday (weekday number + 1).
extern std::array<std::string, 8> g_WeekdayNames;

// Fills g_MessageStrings from the active resource module, in ascending id order.
void LoadMessageStrings();
// Fills g_WeekdayNames from the messages 62000..62006.
void InitWeekdayNames();

const std::string& Msg(int id);

// printf with the message of id as the format; "" when the message is empty.
std::string FormatMsg(int id, ...);
// printf with the active module's string-table text of id as the format, for
// the texts of our own outside the message table; "" when the text is empty.
std::string FormatStr(int id, ...);
// printf into a std::string for a format that is not a literal (vsnprintf).
std::string FormatText(const char* format, ...);

}  // namespace res
