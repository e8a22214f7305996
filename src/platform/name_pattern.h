// File-name patterns with date codes: "%Y%m%d_%H%M%S" and the like expand with
// a file's time, "%a" before a code takes the current time instead, "%o" is the
// source name and "%W" a weekday from a table the program localises at start.
// The table is process-wide state and belongs to the UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Replaces the localised weekday-name table used by the "W" code: entry 0 for a
// time without a local form, entries 1 to 7 Sunday to Saturday. Until it is
// called the table is " ", "Sun" .. "Sat". UI thread, at start.
void SetLocalWeekdayNames(const std::array<std::string, 8>& names);
void SetLocalWeekdayNames(const std::string (&names)[8]);
// Appends the expansion of one pattern code for the time t (local time).
void AppendNamePatternCode(char code, std::string& out, std::int64_t t,
                           const std::string& source_name);
// out := the pattern expanded ("%c" with the file time, "%ac" with the current
// time), then the extension when it is not empty.
void ExpandNamePattern(std::string& out, std::int64_t file_time, const std::string& pattern,
                       std::int64_t now, const std::string& extension,
                       const std::string& source_name);
// ExpandNamePattern with the current time and an empty source name.
void MakeNameFromPattern(const std::string& pattern, const std::string& extension,
                         std::int64_t file_time, std::string& out);
