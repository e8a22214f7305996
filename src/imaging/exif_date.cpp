// The strict leading-APP1 date parse, the fallback through the tolerant reader,
// the date text conversion and the camera-data texts.
#include "imaging/exif_date.h"

#include <charconv>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "imaging/exif_reader.h"
#include "platform/file_io.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace {

constexpr std::uint32_t kTagOrientation = 274;
constexpr std::uint32_t kTagDateTime = 306;
constexpr std::uint32_t kTagExifIfd = 34665;
constexpr std::uint32_t kTagDateOriginal = 36867;
constexpr std::uint32_t kTagDateDigitized = 36868;
constexpr std::size_t kTiffStart = 12;  // offsets in the block count from here
constexpr std::size_t kDateLength = 20;

// A field past the end of the text counts as 0. The copy gives atoi the NUL it needs; atoi stops
// at the first non-digit.
int FieldAt(std::string_view text, std::size_t pos, std::size_t len) {
  if (pos >= text.size()) return 0;
  return std::atoi(std::string(text.substr(pos, len)).c_str());
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// "%3.1f" without the C locale: one decimal, '.' always.
std::string OneDecimal(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
  // A number needing more than 64 characters does not fit the buffer and becomes "-".
  if (r.ec != std::errc()) return "-";
  std::string s(buf, r.ptr);
  while (s.size() < 3) s.insert(s.begin(), ' ');
  return s;
}

std::string_view TrimSpace(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

// Reads fields at fixed places as in "2004:07:15 10:30:00" and never checks the separators.
// Missing or wild fields are clamped: an absent month becomes January, a year before 1971 becomes
// 1971. mktime takes the result as local time and carries what is left over, so hour 24 becomes
// midnight of the next day.
std::int64_t ExifTextToTime(std::string_view text) {
  std::tm tm{};
  int year = FieldAt(text, 0, 4);
  tm.tm_year = (year < 1971 ? 1971 : year) - 1900;
  tm.tm_mon = Clamp(FieldAt(text, 5, 2), 1, 12) - 1;
  tm.tm_mday = Clamp(FieldAt(text, 8, 2), 1, 31);
  tm.tm_hour = Clamp(FieldAt(text, 11, 2), 0, 24);
  tm.tm_min = Clamp(FieldAt(text, 14, 2), 0, 59);
  tm.tm_sec = Clamp(FieldAt(text, 17, 2), 0, 59);
  // -1 lets mktime work out whether summer time applied on that date.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

std::uint32_t CExifDateReader::Get16(const std::uint8_t* p) const {
  return m_BigEndian ? (std::uint32_t{p[0]} << 8 | p[1]) : (std::uint32_t{p[1]} << 8 | p[0]);
}

// Each byte is widened before the shift, as a promoted int could overflow in the shift by 24.
std::uint32_t CExifDateReader::Get32(const std::uint8_t* p) const {
  return m_BigEndian
             ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
             : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
}

// Accepts only a file whose first segment after the start marker is the Exif APP1 block. All
// offsets are checked against that block. m_Time is not reset here, so it counts only after a true
// result.
bool CExifDateReader::ParseFile(const std::string& path) {
  m_Error = kOk;
  m_Orientation = 0;
  std::unique_ptr<FILE, int (*)(FILE*)> f(platform::OpenRegularFileStream(path), &std::fclose);
  std::uint8_t head[16];
  if (!f || std::fread(head, 1, sizeof head, f.get()) != sizeof head) {
    m_Error = kCannotOpen;
    return false;
  }
  if (head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF || head[3] != 0xE1) {
    m_Error = kNoApp1First;
    return false;
  }
  static const std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (std::memcmp(head + 6, kExif, 6) != 0) {
    m_Error = kNoExifHeader;
    return false;
  }
  // The segment length includes its own two bytes but not the four bytes of markers before it,
  // hence the 4.
  const std::size_t total = (std::size_t{head[4]} << 8 | head[5]) + 4;
  // From here on the byte order, the first directory's offset and its entry count, bytes 12 to 21,
  // are sure to be inside the block.
  if (total < 32) {
    m_Error = kBlockTooSmall;
    return false;
  }
  std::vector<std::uint8_t> buf(total);
  // Reading again from the start makes buffer indexes equal file offsets.
  std::rewind(f.get());
  if (std::fread(buf.data(), 1, total, f.get()) != total) {
    m_Error = kShortBlock;
    return false;
  }
  f.reset();
  const std::uint8_t* b = buf.data();
  if (b[12] == 'I' && b[13] == 'I') {
    m_BigEndian = false;
  } else if (b[12] == 'M' && b[13] == 'M') {
    m_BigEndian = true;
  } else {
    m_Error = kBadByteOrder;
    return false;
  }
  if (Get32(b + 16) != 8) {
    m_Error = kFirstIfdNotAt8;
    return false;
  }

  bool dated = false;
  // Reads one date entry; false ends the directory (the error code says why).
  auto take_date = [&](std::size_t entry) {
    // The type must be 2 (ASCII) and the count 20: 19 characters of date and time plus the NUL.
    if (Get16(b + entry + 2) != 2 || Get32(b + entry + 4) != kDateLength) {
      m_Time = -1;
      m_Error = kBadDateTag;
      return false;
    }
    const std::size_t at = kTiffStart + Get32(b + entry + 8);
    // The first test keeps the subtraction in the second from wrapping below zero.
    if (at > total || total - at < kDateLength) {
      m_Error = kOutOfBlock;
      return false;
    }
    m_Time = ExifTextToTime(std::string_view(reinterpret_cast<const char*>(b + at), kDateLength));
    dated = true;
    return true;
  };
  // Entry count of the directory at dir; SIZE_MAX when it does not fit in the block.
  auto entries = [&](std::size_t dir) -> std::size_t {
    if (dir > total || total - dir < 2) return SIZE_MAX;
    const std::size_t n = Get16(b + dir);
    // In a block of 100 bytes a directory at 20 leaves 78 after its count: 6 entries (72 bytes)
    // fit, 7 do not.
    return n * 12 <= total - dir - 2 ? n : SIZE_MAX;
  };

  const std::size_t ifd0 = kTiffStart + 8;
  const std::size_t n0 = entries(ifd0);
  if (n0 == SIZE_MAX) {
    m_Error = kOutOfBlock;
    return false;
  }
  std::size_t exif_dir = 0;
  for (std::size_t i = 0; i < n0; ++i) {
    // An entry is 12 bytes: tag at 0, type at 2, count at 4, value or offset at 8. Entry 1 of this
    // directory starts at 20 + 2 + 12 = 34.
    const std::size_t e = ifd0 + 2 + 12 * i;
    const std::uint32_t tag = Get16(b + e);
    if (tag == kTagOrientation) {
      // A 16-bit value sits at the front of the four-byte value field in either byte order, so
      // Get16 is right here and Get32 would not be.
      m_Orientation = static_cast<int>(Get16(b + e + 8));
    } else if (tag == kTagDateTime) {
      if (!take_date(e)) return false;
    } else if (tag == kTagExifIfd) {
      // A pointer that is not a single LONG leaves 0, which skips the Exif directory without an
      // error.
      exif_dir = (Get16(b + e + 2) == 4 && Get32(b + e + 4) == 1) ? kTiffStart + Get32(b + e + 8) : 0;
    }
  }
  if (exif_dir != 0) {
    const std::size_t n1 = entries(exif_dir);
    if (n1 == SIZE_MAX) {
      m_Error = kOutOfBlock;
      return false;
    }
    for (std::size_t i = 0; i < n1; ++i) {
      const std::size_t e = exif_dir + 2 + 12 * i;
      const std::uint32_t tag = Get16(b + e);
      // Each good date overwrites m_Time, so the last one read wins over the first directory's
      // date. A bad one sets m_Error, which makes the return below false even if an earlier date
      // was good.
      if ((tag == kTagDateOriginal || tag == kTagDateDigitized) && !take_date(e)) break;
    }
  }
  // A block with no date tag returns false with m_Error still kOk.
  return m_Error == kOk && dated;
}

// The tolerant reader runs only when the strict parse fails. If it finds no date either, m_Error
// and m_Orientation keep what the strict parse left.
bool CExifDateReader::Read(const std::string& path) {
  if (ParseFile(path)) return true;
  exif::ExifRecord rec;
  if (!exif::ReadJpegExifFile(path, rec) || !rec.found || rec.date_time.empty()) return false;
  m_Time = ExifTextToTime(rec.date_time);
  m_Orientation = rec.orientation;
  m_Error = kOk;
  return true;
}

void ExifSummary::Reset() {
  m_Iso = m_Metering = m_Flash = -1;
  m_Maker.clear();
  m_Model.clear();
  m_FNumberText = m_ExposureText = m_FlashText = m_MeteringText = m_FocalLengthText = m_IsoText = "-";
}

// Asking again for the same path repeats the last outcome without touching the file; force rereads
// it.
bool ExifSummary::Read(const std::string& path, bool force) {
  if (!force && path == m_FileName) return m_Loaded && !m_Failed;
  m_FileName = path;
  Reset();
  m_Loaded = true;
  // Failure is assumed first, so the early return below leaves a state that the cached path also
  // reports as failed.
  m_Failed = true;
  exif::ExifRecord rec;
  const bool ok = exif::ReadJpegExifFile(path, rec);
  if (rec.maker.empty()) return false;
  if (ok && rec.found) {
    m_Iso = rec.iso;
    if (rec.iso != 0) m_IsoText = std::to_string(rec.iso);
    m_Metering = rec.metering_mode;
    m_Flash = rec.flash;
    std::string_view maker = TrimSpace(rec.maker);
    // Keeps the first word of the maker; with no space, find gives npos and substr takes it all.
    m_Maker = std::string(maker.substr(0, maker.find(' ')));
    m_Model = std::string(TrimSpace(rec.model));
    m_FNumberText = OneDecimal(rec.f_number);
    const double t = rec.exposure_time;
    if (t >= 1) {
      m_ExposureText = OneDecimal(t);
    } else if (t > 0) {
      // Rounds to the nearest whole divisor: 0.004 s gives 250.5, cut to "1/250". The INT_MAX test
      // guards the cast against tiny times.
      const double d = 1 / t + 0.5;
      m_ExposureText = "1/" + std::to_string(d < INT_MAX ? static_cast<int>(d) : INT_MAX);
    }
    switch (m_Flash) {
      case 0: m_FlashText = "OFF"; break;
      case 1: case 5: case 7: m_FlashText = "ON"; break;
      case -1: m_FlashText = "--"; break;
      // Other flash codes keep the "-" set by Reset.
      default: break;
    }
    if (m_Metering >= 1 && m_Metering <= 6) {
      m_MeteringText = res::Msg(res::msg::kMeteringFirst + m_Metering);
    } else if (m_Metering != -1) {
      m_MeteringText = res::Msg(res::msg::kMeteringUnknown);
    }
    m_FocalLengthText = OneDecimal(rec.focal_length);
    m_Failed = false;
  }
  return !m_Failed;
}
