// The message table and the weekday names.
#include "res/message_texts.h"

#include <cstdarg>
#include <cstdio>

#include "res/resources.h"

namespace res {
namespace {

// Keeps the message table and the weekday names as process-wide state and formats texts into
// strings. LoadMessageStrings has to run before InitWeekdayNames, which copies seven entries of
// the table, and before Msg or FormatMsg can give more than "". FormatStr goes past the table and
// asks the active resources on each call.
const std::string kEmpty;

std::string FormatV(const char* format, va_list args) {
  va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  char small[512];
  const int n = std::vsnprintf(small, sizeof small, format, args);
  std::string out;
  if (n < 0) {
    va_end(again);
    return out;
  }
  // n does not count the final 0: 511 characters still fit, 512 need the second pass.
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.assign(small, static_cast<std::size_t>(n));
  } else {
    out.resize(static_cast<std::size_t>(n));
    // The extra byte is the final 0, which lands on the terminator the string already has.
    std::vsnprintf(out.data(), out.size() + 1, format, again);
  }
  va_end(again);
  return out;
}

// A resource text as the format; an empty text gives "" without a call.
std::string FormatUnlessEmpty(const std::string& format, va_list args) {
  if (format.empty()) return std::string();
  return FormatV(format.c_str(), args);
}

}  // namespace

MessageStrings g_MessageStrings;
std::array<std::string, 8> g_WeekdayNames;

bool MessageStrings::IsLoadedId(int id) {
  return id >= kFirstMessageId && id <= kLastMessageId && !(id >= 62249 && id <= 62253);
}

const std::string& MessageStrings::operator[](int id) const {
  if (id < kFirstMessageId || id > kLastMessageId) return kEmpty;
  // The reference points into the table, so a later Load changes the text behind it.
  return texts_[static_cast<std::size_t>(id - kFirstMessageId)];
}

void MessageStrings::Load() {
  for (int id = kFirstMessageId; id <= kLastMessageId; ++id)
    texts_[static_cast<std::size_t>(id - kFirstMessageId)] = IsLoadedId(id) ? Res().String(id) : kEmpty;
}

void LoadMessageStrings() { g_MessageStrings.Load(); }

void InitWeekdayNames() {
  g_WeekdayNames[0] = " ";
  // Message 62000 goes to entry 1 and 62006 to entry 7.
  for (int i = 0; i < 7; ++i) g_WeekdayNames[static_cast<std::size_t>(i + 1)] = g_MessageStrings[62000 + i];
}

const std::string& Msg(int id) { return g_MessageStrings[id]; }

std::string FormatMsg(int id, ...) {
  va_list args;
  va_start(args, id);
  std::string out = FormatUnlessEmpty(g_MessageStrings[id], args);
  va_end(args);
  return out;
}

std::string FormatStr(int id, ...) {
  va_list args;
  va_start(args, id);
  std::string out = FormatUnlessEmpty(Res().String(id), args);
  va_end(args);
  return out;
}

std::string FormatText(const char* format, ...) {
  if (format == nullptr) return std::string();
  va_list args;
  va_start(args, format);
  std::string out = FormatV(format, args);
  va_end(args);
  return out;
}

}  // namespace res
