// Free helpers every part of the program uses: the program folder, path
// splitting, file size and time, folder creation, the folder dialog, picture
// type ids by extension, the size of a JPEG without decoding it, file-name
// patterns with date codes, numbered file names, the message pump, random
// numbers, interpolation, HSV colours and small text utilities.
//
// In the names below "backslash" means the path separator '/' (platform::kPathSep).
// Paths are UTF-8 byte strings; a byte scan for '/' is exact in UTF-8, and no
// path is ever cut to a fixed length. Only BrowseForFolder (its initial folder)
// and SetLocalWeekdayNames keep process-wide state; both belong to the UI thread.
// Path2CxType alone may also be called from the background loader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// ---- Paths and files --------------------------------------------------------

// The folder of the running executable with a trailing '/'.
std::string GetProgramFolder();
// Position of the last separator; -1 when there is none or the text is empty.
int FindLastBackslash(std::string_view text);
// Number of separators; an empty text gives -1.
int CountBackslashes(std::string_view text);
// The path up to and including its last separator; the whole path when it has none.
std::string GetFolderPart(std::string path);
// Splits a folder path "/photos/2004/" into "/photos" and "2004": the trailing
// separator is dropped, then the rest is cut at its last separator. False, outputs
// untouched, when the path has at most one character or no separator remains.
bool SplitParentFolder(const std::string& folder, std::string& parent, std::string& last);
// folder = everything up to and including the last separator; extension = the
// name's part from its last '.' (dot included); name = what lies between.
void SplitPath(const std::string& path, std::string& folder, std::string& name,
               std::string& extension);
// The file's size from its status; -1 when the status cannot be read.
std::int64_t GetFileSizeStat(const std::string& path);
// The modification time in seconds since 1970; 0 when the status cannot be read.
std::int64_t GetFileModTime(const std::string& path);
// When the path exists: whether it is a folder (nothing is made). Otherwise makes
// every folder named before a separator (the root excepted) and returns true; the
// last component is made only when the path ends with a separator.
bool MakeFolderPath(const std::string& path);
// The folder dialog with the given title, opened at the initial folder (kept as
// the process-wide initial folder). A chosen folder is written to `folder`; a
// cancelled dialog leaves it as it was. True unless the dialog could not be shown.
bool BrowseForFolder(std::string& folder, const std::string& initial_folder,
                     const std::string& title);
// The process-wide initial folder of the last BrowseForFolder.
const std::string& BrowseForFolderInitialFolder();

// ---- Picture types ----------------------------------------------------------

// The picture type id of the path's extension (0 unknown, 1 BMP, 2 GIF, 3 JPEG,
// 4 PNG, 5 ICO, 6 TIFF, 7 TGA, 8 PCX, 9 WBMP, 10 WMF, 11 JP2, 12 JPC, 13 PGX,
// 14 PNM, 15 RAS). ".CUR" gives 0. Thread-safe.
int Path2CxType(std::string_view path);
// The lower-case extension without a dot for a type id; false and empty otherwise.
bool CxType2Ext(int type, std::string& extension);
// The frame size of a JPEG file without decoding it; true when a frame header
// was found before the first scan.
bool ReadJpegSize(const std::string& path, int& width, int& height);
// The same over bytes in memory.
bool ReadJpegSizeFromBytes(const std::uint8_t* data, std::size_t size, int& width, int& height);
// True when both files can be read and hold the same bytes (files of different
// sizes are different).
bool CompareFileBytes(const std::string& path_a, const std::string& path_b);
// Finds the first free name base + separator + number (zero-padded to `digits`)
// + extension, the extension being the file name's part from its last '.'.
// Digits below 1 count as 1, above 9 as 9. With `compare` set, an existing
// candidate holding the same bytes as the file at `path` ends the search: false.
// False, path unchanged, when the name has no '.' or every number is taken.
bool MakeNumberedName(std::string& path, const std::string& separator, int digits, bool compare);

// ---- Name patterns ----------------------------------------------------------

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

// ---- User interface and numbers --------------------------------------------

// Lets pending events through during long work; timer and menu/tool commands are
// dropped meanwhile. Callers guard against re-entry themselves. Returns 0.
int PumpMessages();
// A whole number from a to b; a when the range is empty (a == b + 1).
int RandomInt(int a, int b);
// A real number from a to b, b included.
double RandomDouble(double a, double b);
double Lerp(double a, double b, double t);
double InverseLerp(double a, double b, double x);
// Hue in degrees (any value), saturation and value 0..1, to red, green, blue 0..1.
// A hue that is not a number gives black.
void HsvToRgb(double hue, double saturation, double value, double& red, double& green,
              double& blue);
// Cuts the text at its last carriage return, then at its last line feed.
void StripNewline(char* text);
void StripNewline(std::string& text);
// Whether the system is the one that cannot run the picture fly-in on a worker
// thread; never on this platform.
bool IsOsMajorVersion6();
// Development traces; does nothing.
void DebugTrace(std::string_view text);
