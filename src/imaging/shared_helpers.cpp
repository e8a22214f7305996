// The shared helpers: paths, files, picture types, JPEG size, name patterns,
// numbered names, the pump, random numbers and colour maths.
#include "imaging/shared_helpers.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "platform/path_order.h"
#include "platform/program_folder.h"
#include "platform/random.h"
#include "platform/text.h"

#if __has_include("platform/pump.h")
#include "platform/pump.h"
// Defined only when the header is there; without it PumpMessages merely returns 0.
#define MORVU_HAVE_PUMP 1
#endif

namespace {

// Works on strings and files with few ties between calls: the path helpers cut at the separator
// that FindLastBackslash finds, and ReadJpegSize loads a file and leaves the parsing to
// ReadJpegSizeFromBytes. MakeNumberedName tries candidates with NameTaken and, if asked,
// CompareFileBytes. A name pattern runs from MakeNameFromPattern through ExpandNamePattern to
// AppendNamePatternCode, one code at a time. That last step reads the shared weekday table, so
// SetLocalWeekdayNames has to run before localised names are expanded.
constexpr char kSep = platform::kPathSep;

// Lets FilePtr close its stream on every early return of CompareFileBytes.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// True when something (a dangling symbolic link included) has this name.
bool NameTaken(const std::string& path) {
  struct stat st;
  // lstat looks at the link itself; stat would follow it and fail when the target is gone.
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// ---- Paths and files --------------------------------------------------------

std::string GetProgramFolder() { return platform::ProgramFolder(); }

// Because "none" is -1, callers can add 1 and get the start of the file name either way: "a.jpg"
// gives 0, "/p/a.jpg" gives 3.
int FindLastBackslash(std::string_view text) {
  const std::size_t pos = text.rfind(kSep);
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

int CountBackslashes(std::string_view text) {
  if (text.empty()) return -1;
  int n = 0;
  for (char c : text) n += (c == kSep);
  return n;
}

std::string GetFolderPart(std::string path) {
  const int pos = FindLastBackslash(path);
  // The parameter is a copy, so cutting it in place leaves the caller's string alone.
  if (pos >= 0) path.resize(static_cast<std::size_t>(pos) + 1);
  return path;
}

bool SplitParentFolder(const std::string& folder, std::string& parent, std::string& last) {
  if (folder.size() <= 1) return false;
  // Only a trailing separator is dropped: a folder given without one keeps its
  // last character instead of losing it.
  std::string_view rest(folder);
  if (rest.back() == kSep) rest.remove_suffix(1);
  // "/photos/" has become "/photos" here and is cut at 0, which gives an empty parent and "photos"
  // as the last part.
  const int pos = FindLastBackslash(rest);
  if (pos < 0) return false;
  // rest still views the characters of folder, so parent must be another string; otherwise the
  // next assign would read overwritten text.
  parent.assign(rest.substr(0, static_cast<std::size_t>(pos)));
  last.assign(rest.substr(static_cast<std::size_t>(pos) + 1));
  return true;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name,
               std::string& extension) {
  const int sep = FindLastBackslash(path);
  const std::size_t name_start = sep < 0 ? 0 : static_cast<std::size_t>(sep) + 1;
  // Neither folder nor name may be the same string as path: file views path's characters, and they
  // are still read after these outputs are written.
  folder = path.substr(0, name_start);
  const std::string_view file = std::string_view(path).substr(name_start);
  // The search covers the file name only, so "/a.b/c" has no extension. A name whose only dot
  // comes first, such as ".x", gives an empty name and the extension ".x".
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    name.assign(file);
    extension.clear();
  } else {
    name.assign(file.substr(0, dot));
    extension.assign(file.substr(dot));
  }
}

std::int64_t GetFileSizeStat(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so this is the target's size. It succeeds for a folder too, which
  // is why ReadJpegSize also asks for a regular file.
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

std::int64_t GetFileModTime(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtime);
}

bool MakeFolderPath(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Starting at 1 skips the root. mkdir makes one level at a time, so parents come first:
  // "/a/b/c.jpg" makes "/a", then "/a/b".
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] != kSep) continue;
    const std::string part = path.substr(0, i);
    ::mkdir(part.c_str(), 0777);  // a folder that exists already fails harmlessly
  }
  return true;
}

namespace {
// BrowseForFolderInitialFolder hands out a reference to this string, so a held reference changes
// with the next BrowseForFolder.
std::string g_browse_initial_folder;
}

bool BrowseForFolder(std::string& folder, const std::string& initial_folder,
                     const std::string& title) {
  // Stored before the dialog runs, so a cancelled dialog still changes the remembered folder.
  g_browse_initial_folder = initial_folder;
  platform::FileDialogRequest req;
  req.kind = platform::FileDialogKind::kFolder;
  req.title = title;
  req.initial_folder = g_browse_initial_folder;
  const std::optional<std::string> chosen = platform::RunFileDialog(req);
  if (chosen) folder = *chosen;
  return true;
}

const std::string& BrowseForFolderInitialFolder() { return g_browse_initial_folder; }

// ---- Picture types ----------------------------------------------------------

int Path2CxType(std::string_view path) {
  struct Entry {
    const char* ext;
    int type;
  };
  // Checked in this order; ".CUR" is listed so that it is known to be no type.
  static constexpr Entry kTable[] = {
      {".JPG", 3},  {".JPEG", 3}, {".TIF", 6},  {".TIFF", 6}, {".BMP", 1},  {".GIF", 2},
      {".ICO", 5},  {".CUR", 0},  {".PCX", 8},  {".PNG", 4},  {".TGA", 7},  {".WBMP", 9},
      {".WMF", 10}, {".JP2", 11}, {".J2K", 12}, {".JPC", 12}, {".PGX", 13}, {".PNM", 14},
      {".PGM", 14}, {".PPM", 14}, {".PBM", 14}, {".RAS", 15},
  };
  // The last dot of the whole path is taken, even one in a folder name. "/a.b/c" then yields
  // ".b/c", which matches no entry and ends as 0.
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return 0;
  const std::string_view ext = path.substr(dot);
  for (const Entry& e : kTable) {
    if (platform::AsciiEqualNoCase(ext, e.ext)) return e.type;
  }
  return 0;
}

bool CxType2Ext(int type, std::string& extension) {
  // Indexed by type id, so the order must stay in step with the ids in Path2CxType and the length
  // with the range test below. Where extensions share an id only one comes back: ".JPEG" gives 3,
  // and 3 gives "jpg".
  static constexpr const char* kExt[] = {"",    "bmp", "gif", "jpg", "png", "ico",
                                         "tif", "tga", "pcx", "wbmp", "wmf", "jp2",
                                         "jpc", "pgx", "pnm", "ras"};
  if (type < 1 || type > 15) {
    extension.clear();
    return false;
  }
  extension = kExt[type];
  return true;
}

bool ReadJpegSizeFromBytes(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != 0xD8) return false;
  // Reads two bytes, high byte first, without a bounds check; each caller tests pos against size
  // beforehand.
  auto be16 = [data](std::size_t at) { return (data[at] << 8) | data[at + 1]; };
  std::size_t pos = 2;
  while (pos < size) {
    while (pos < size && data[pos] != 0xFF) ++pos;
    // Any number of 0xFF fill bytes may stand before the marker code.
    while (pos + 1 < size && data[pos + 1] == 0xFF) ++pos;
    if (pos + 1 >= size) return false;
    const std::uint8_t marker = data[pos + 1];
    switch (marker) {
      // The frame headers. 0xC4, 0xC8 and 0xCC are left out because they lie in the same range but
      // announce no frame; 0xC4, for one, holds Huffman tables.
      case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
      case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        // pos + 8 is the last byte read. After the marker come two length bytes and one precision
        // byte, then height and width: FF C0 00 11 08 01 E0 02 80 gives height 480 and width 640.
        if (pos + 8 >= size) return false;
        height = be16(pos + 5);
        width = be16(pos + 7);
        return true;
      case 0xDA:  // start of scan: no frame header came before the picture data
      case 0xD9:  // end of image
        return false;
      default:
        break;
    }
    // Markers that stand alone carry no length.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      pos += 2;
      continue;
    }
    if (pos + 3 >= size) return false;
    // The length counts its own two bytes but not the marker's, so less than 2 is malformed and a
    // length of 16 moves pos by 18. A length reaching past the end just stops the outer loop.
    const std::size_t length = static_cast<std::size_t>(be16(pos + 2));
    if (length < 2) return false;
    pos += length + 2;
  }
  return false;
}

bool ReadJpegSize(const std::string& path, int& width, int& height) {
  // Tested before reading, so that a folder or a pipe is never opened as a picture. width and
  // height are written only when the result is true.
  if (GetFileSizeStat(path) < 0 || !platform::IsRegularFile(path)) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = platform::ReadFileBytes(path);
  if (!bytes) return false;
  return ReadJpegSizeFromBytes(bytes->data(), bytes->size(), width, height);
}

bool CompareFileBytes(const std::string& path_a, const std::string& path_b) {
  struct stat sa, sb;
  if (::stat(path_a.c_str(), &sa) != 0 || ::stat(path_b.c_str(), &sb) != 0) return false;
  // A file that only matches the start of a longer one is a different file.
  if (sa.st_size != sb.st_size) return false;
  FilePtr fa(std::fopen(path_a.c_str(), "rb"));
  if (!fa) return false;
  FilePtr fb(std::fopen(path_b.c_str(), "rb"));
  if (!fb) return false;
  // The two buffers take 128 KiB of stack, which matters on a thread with a small one.
  std::array<char, 65536> ba, bb;
  for (;;) {
    const std::size_t na = std::fread(ba.data(), 1, ba.size(), fa.get());
    const std::size_t nb = std::fread(bb.data(), 1, bb.size(), fb.get());
    if (na != nb) return false;  // the files changed or one could not be read
    // Reading nothing means either the end or an error, and only ferror tells them apart. Two
    // empty files are equal on the first round.
    if (na == 0) return !std::ferror(fa.get()) && !std::ferror(fb.get());
    if (std::memcmp(ba.data(), bb.data(), na) != 0) return false;
  }
}

bool MakeNumberedName(std::string& path, const std::string& separator, int digits, bool compare) {
  // Only a dot of the file name counts: one in a folder name is no extension.
  const std::size_t name_start = static_cast<std::size_t>(FindLastBackslash(path) + 1);
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < name_start) return false;
  const std::string base = path.substr(0, dot);
  const std::string ext = path.substr(dot);
  if (digits < 1) digits = 1;
  if (digits > 9) digits = 9;
  // Builds 10 to the power of digits, less 1: 3 digits give 999. The cap of 9 digits bounds the
  // search and keeps each number well inside the buffer.
  std::int64_t max = 1;
  for (int i = 0; i < digits; ++i) max *= 10;
  --max;
  for (std::int64_t i = 1; i <= max; ++i) {
    char number[24];
    std::snprintf(number, sizeof number, "%0*lld", digits, static_cast<long long>(i));
    std::string candidate = base + separator + number + ext;
    if (!NameTaken(candidate)) {
      // path changes only on success, since CompareFileBytes still needs the original while the
      // search runs. Nothing is created here: the same inputs give the same name until a file
      // takes it. "/p/a.jpg" with "_" and 3 digits first tries "/p/a_001.jpg".
      path = std::move(candidate);
      return true;
    }
    if (compare && CompareFileBytes(candidate, path)) return false;
  }
  return false;
}

// ---- Name patterns ----------------------------------------------------------

namespace {

// Indexed by weekday plus one, so that the -1 of an unknown weekday lands on entry 0.
std::array<std::string, 8> g_weekday_names = {" ",   "Sun", "Mon", "Tue",
                                               "Wed", "Thu", "Fri", "Sat"};

// fmt must take exactly one int; the buffer has room for any int at the widths used here.
void AppendInt(std::string& out, const char* fmt, int v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, fmt, v);
  out += buf;
}

}  // namespace

void SetLocalWeekdayNames(const std::array<std::string, 8>& names) { g_weekday_names = names; }

void SetLocalWeekdayNames(const std::string (&names)[8]) {
  for (int i = 0; i < 8; ++i) g_weekday_names[static_cast<std::size_t>(i)] = names[i];
}

void AppendNamePatternCode(char code, std::string& out, std::int64_t t,
                           const std::string& source_name) {
  static constexpr const char* kEnglishWeekdays[] = {"Sun", "Mon", "Tue", "Wed",
                                                     "Thu", "Fri", "Sat"};
  std::tm tm{};
  const bool local = platform::ToLocalTime(t, tm);
  // Without a local form the date reads as zeros and the clock as -1.
  const int year = local ? tm.tm_year + 1900 : 0;
  const int month = local ? tm.tm_mon + 1 : 0;
  const int day = local ? tm.tm_mday : 0;
  const int hour = local ? tm.tm_hour : -1;
  const int minute = local ? tm.tm_min : -1;
  const int second = local ? tm.tm_sec : -1;
  // Checked because it becomes an array index. With -1, "w" adds nothing, while "W" adds entry 0
  // of the table.
  const int wday = local && tm.tm_wday >= 0 && tm.tm_wday <= 6 ? tm.tm_wday : -1;
  switch (code) {
    case '%': out += '%'; break;
    case 'Y': AppendInt(out, "%04d", year); break;
    case 'y': AppendInt(out, "%02d", year % 100); break;
    case 'm': AppendInt(out, "%02d", month); break;
    case 'd': AppendInt(out, "%02d", day); break;
    case 'H': AppendInt(out, "%02d", hour); break;
    case 'M': AppendInt(out, "%02d", minute); break;
    case 'S': AppendInt(out, "%02d", second); break;
    case 'w':
      if (wday >= 0) out += kEnglishWeekdays[wday];
      break;
    case 'W': out += g_weekday_names[static_cast<std::size_t>(wday + 1)]; break;
    case 'o': out += source_name; break;
    // An unknown code stays in the name with its percent sign: "%q" remains "%q". After the
    // current-time prefix the "a" is lost, so "%aq" also gives "%q".
    default:
      out += '%';
      out += code;
      break;
  }
}

void ExpandNamePattern(std::string& out, std::int64_t file_time, const std::string& pattern,
                       std::int64_t now, const std::string& extension,
                       const std::string& source_name) {
  static const std::string kNoName;
  // Cleared before pattern is read, so pattern, extension and source_name must not be the same
  // string as out.
  out.clear();
  const std::size_t n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = pattern[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // A lone "%" at the end is dropped, as is a closing "%a" below; the extension is still added.
    if (i + 1 >= n) break;
    if (pattern[i + 1] == 'a') {
      if (i + 2 >= n) break;
      // The source name is empty here, so "%ao" adds nothing, while "%o" adds source_name.
      AppendNamePatternCode(pattern[i + 2], out, now, kNoName);
      // The loop adds one more, so the three characters of "%aY" are consumed together.
      i += 2;
    } else {
      AppendNamePatternCode(pattern[i + 1], out, file_time, source_name);
      i += 1;
    }
  }
  if (!extension.empty()) out += extension;
}

void MakeNameFromPattern(const std::string& pattern, const std::string& extension,
                         std::int64_t file_time, std::string& out) {
  ExpandNamePattern(out, file_time, pattern, platform::Now(), extension, std::string());
}

// ---- User interface and numbers --------------------------------------------

int PumpMessages() {
#ifdef MORVU_HAVE_PUMP
  platform::PumpMessages();
#endif
  return 0;
}

int RandomInt(int a, int b) {
  // In 64 bits, so that no range overflows; an empty range gives a.
  const std::int64_t span = static_cast<std::int64_t>(b) - a + 1;
  // A zero span would make the remainder below divide by zero.
  if (span == 0) return a;
  // From 3 to 7 the span is 5; a draw of 12 leaves 2, which gives 5.
  const std::int64_t r = std::llabs(static_cast<long long>(platform::Rand15())) % span;
  return static_cast<int>(a + r);
}

double RandomDouble(double a, double b) {
  // Dividing by the largest draw itself is what lets b be reached; the cast keeps it from being an
  // integer division.
  return platform::Rand15() / static_cast<double>(platform::kRandMax) * (b - a) + a;
}

// t is not clamped: from 0 to 10, a t of 1.5 gives 15.
double Lerp(double a, double b, double t) { return (b - a) * t + a; }

// The inverse of Lerp: 15 between 10 and 20 gives 0.5. a and b must differ, or the division yields
// infinity or not-a-number.
double InverseLerp(double a, double b, double x) { return (x - a) / (b - a); }

void HsvToRgb(double hue, double saturation, double value, double& red, double& green,
              double& blue) {
  red = green = blue = 0.0;
  // An infinite hue is refused too: fmod would turn it into not-a-number, and converting that to
  // int is undefined.
  if (!std::isfinite(hue)) return;
  double h = std::fmod(hue, 360.0);
  if (h < 0.0) h += 360.0;
  if (h >= 360.0) h = 0.0;  // a tiny negative remainder rounds up to 360
  const int sector = static_cast<int>(h / 60.0);
  const double f = h / 60.0 - sector;
  const double s = saturation, v = value;
  // p is the lowest channel, q falls and t rises across the sector. Hue 90 at full saturation and
  // value is sector 1 with f 0.5, so q is 0.5 and the colour is (0.5, 1, 0).
  const double p = (1.0 - s) * v;
  const double q = (1.0 - f * s) * v;
  const double t = (1.0 - (1.0 - f) * s) * v;
  switch (sector) {
    case 0: red = v; green = t; blue = p; break;
    case 1: red = q; green = v; blue = p; break;
    case 2: red = p; green = v; blue = t; break;
    case 3: red = p; green = q; blue = v; break;
    case 4: red = t; green = p; blue = v; break;
    case 5: red = v; green = p; blue = q; break;
    default: break;
  }
}

void StripNewline(char* text) {
  if (text == nullptr) return;
  // The order matters: "a\r\n" loses both characters at the carriage return, but "a\nb\r\n" first
  // becomes "a\nb" and then "a", because the line feed is sought in what is left.
  if (char* cr = std::strrchr(text, '\r')) *cr = '\0';
  if (char* lf = std::strrchr(text, '\n')) *lf = '\0';
}

void StripNewline(std::string& text) {
  const std::size_t cr = text.rfind('\r');
  if (cr != std::string::npos) text.resize(cr);
  // Searched again after the first cut, so the position is valid for the shortened text.
  const std::size_t lf = text.rfind('\n');
  if (lf != std::string::npos) text.resize(lf);
}

bool IsOsMajorVersion6() { return false; }

void DebugTrace(std::string_view) {}
