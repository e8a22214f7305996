// Bounds-checked TIFF/EXIF walk. Offsets inside the block count from the TIFF
// header; every read goes through Block, which refuses anything past the end.
#include "imaging/exif_reader.h"
#include "platform/file_io.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace exif {
namespace {

// Camera data is dug out of a JPEG in layers. ReadJpegExif and ReadJpegExifFile step over marker
// segments to the first Exif APP1 and hand its payload to ParseExifPayload, which settles the byte
// order and lets a Walk read the first directory, then the sub-directory it points to. ReadEntry
// proves that a value lies in the block before Take decodes it by tag, so the value helpers may be
// called only on entries ReadEntry accepted. Finish chooses the date and fills gaps once both
// directories are in.
constexpr std::uint16_t kTagMaker = 271;
constexpr std::uint16_t kTagModel = 272;
constexpr std::uint16_t kTagOrientation = 274;
constexpr std::uint16_t kTagDateTime = 306;
constexpr std::uint16_t kTagExifIfd = 34665;
constexpr std::uint16_t kTagExposureTime = 33434;
constexpr std::uint16_t kTagFNumber = 33437;
constexpr std::uint16_t kTagIso = 34855;
constexpr std::uint16_t kTagDateOriginal = 36867;
constexpr std::uint16_t kTagDateDigitized = 36868;
constexpr std::uint16_t kTagShutterSpeed = 37377;
constexpr std::uint16_t kTagAperture = 37378;
constexpr std::uint16_t kTagMetering = 37383;
constexpr std::uint16_t kTagFlash = 37385;
constexpr std::uint16_t kTagFocalLength = 37386;

// The TIFF structure: the bytes from the byte-order mark on.
struct Block {
  const std::uint8_t* p = nullptr;
  std::size_t n = 0;
  bool big_endian = false;

  // Subtracts instead of adding, so a huge offset from the file cannot wrap round and pass. With n
  // 100, off 98 and len 4, the test is 4 <= 2 and fails.
  bool Has(std::size_t off, std::size_t len) const { return off <= n && len <= n - off; }
  bool U16(std::size_t off, std::uint32_t& v) const {
    if (!Has(off, 2)) return false;
    v = big_endian ? (p[off] << 8 | p[off + 1]) : (p[off + 1] << 8 | p[off]);
    return true;
  }
  bool U32(std::size_t off, std::uint32_t& v) const {
    if (!Has(off, 4)) return false;
    const std::uint8_t* q = p + off;
    // Each byte is widened first: a plain int shifted by 24 could run into its sign bit.
    v = big_endian ? (std::uint32_t{q[0]} << 24 | std::uint32_t{q[1]} << 16 | std::uint32_t{q[2]} << 8 | q[3])
                   : (std::uint32_t{q[3]} << 24 | std::uint32_t{q[2]} << 16 | std::uint32_t{q[1]} << 8 | q[0]);
    return true;
  }
};

struct Entry {
  std::uint32_t tag = 0;
  std::uint32_t type = 0;
  std::uint32_t count = 0;
  std::size_t value = 0;  // offset of the value bytes in the block
};

std::size_t TypeSize(std::uint32_t type) {
  // Indexed by the TIFF type number; size 0, for type 0 and for numbers past the table, makes
  // ReadEntry refuse the entry.
  static const std::size_t kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  return type < sizeof kSizes / sizeof kSizes[0] ? kSizes[type] : 0;
}

// Reads the entry at off; false when its value does not lie inside the block.
bool ReadEntry(const Block& b, std::size_t off, Entry& e) {
  std::uint32_t value_field = 0;
  if (!b.U16(off, e.tag) || !b.U16(off + 2, e.type) || !b.U32(off + 4, e.count) ||
      !b.U32(off + 8, value_field)) {
    return false;
  }
  const std::size_t unit = TypeSize(e.type);
  // Dividing keeps unit * count from overflowing, and refusing a zero count guarantees at least
  // one element for the value helpers to read.
  if (unit == 0 || e.count == 0 || e.count > b.n / unit) return false;
  const std::size_t bytes = unit * e.count;
  // Values of up to four bytes sit in the entry itself, longer ones at the offset stored there.
  // One SHORT (2 bytes) is read at off + 8; an ASCII date of count 20 is read at value_field.
  e.value = bytes <= 4 ? off + 8 : value_field;
  return b.Has(e.value, bytes);
}

// Whole value i of an integer entry (BYTE, SHORT, LONG and their signed forms).
bool IntValue(const Block& b, const Entry& e, std::int64_t& v) {
  std::uint32_t u = 0;
  switch (e.type) {
    // No bounds check is needed for the single-byte types, as ReadEntry has already covered at
    // least one byte.
    case 1: v = b.p[e.value]; return true;
    case 6: v = static_cast<std::int8_t>(b.p[e.value]); return true;
    case 3: if (!b.U16(e.value, u)) return false; v = u; return true;
    // The 16 bits are reinterpreted as signed before widening, so FFFF becomes -1 and not 65535.
    case 8: if (!b.U16(e.value, u)) return false; v = static_cast<std::int16_t>(u); return true;
    case 4: if (!b.U32(e.value, u)) return false; v = u; return true;
    case 9: if (!b.U32(e.value, u)) return false; v = static_cast<std::int32_t>(u); return true;
    default: return false;
  }
}

// A RATIONAL or SRATIONAL (or a plain integer) as a real number; 0 over 0 is 0.
bool RealValue(const Block& b, const Entry& e, double& v) {
  if (e.type == 5 || e.type == 10) {
    std::uint32_t num = 0, den = 0;
    if (!b.U32(e.value, num) || !b.U32(e.value + 4, den)) return false;
    // Any numerator over zero gives 0, which the r > 0 tests in Take then treat as absent for
    // exposure time, f-number and focal length.
    if (den == 0) { v = 0; return true; }
    v = e.type == 5 ? static_cast<double>(num) / den
                    : static_cast<double>(static_cast<std::int32_t>(num)) / static_cast<std::int32_t>(den);
    return std::isfinite(v);
  }
  std::int64_t i = 0;
  if (!IntValue(b, e, i)) return false;
  v = static_cast<double>(i);
  return true;
}

// ASCII (or UNDEFINED) bytes up to the first zero byte.
std::string TextValue(const Block& b, const Entry& e) {
  if (e.type != 2 && e.type != 7) return {};
  const char* s = reinterpret_cast<const char*>(b.p + e.value);
  // The count bounds the search because the stored text need not end in a zero byte.
  return std::string(s, strnlen(s, e.count));
}

// A date text is usable when it holds the fixed-column form's 19 characters.
std::string DateValue(const Block& b, const Entry& e) {
  std::string t = TextValue(b, e);
  // Only the length is tested, not the digits; a shorter text counts as absent, so Finish can fall
  // back on another tag.
  return t.size() >= 19 ? t : std::string();
}

struct Walk {
  const Block& b;
  ExifRecord& out;
  std::string date_306, date_36867, date_36868;
  // NaN marks an absent apex value, since 0 is a legitimate one (an exposure of one second).
  double shutter_apex = NAN, aperture_apex = NAN;
  std::vector<std::uint32_t> visited;

  // Reads one directory's entries; the EXIF sub-directory offset (or 0) in exif_ifd.
  bool Directory(std::uint32_t off, std::uint32_t& exif_ifd) {
    for (std::uint32_t v : visited) {
      // With two directories at most, this catches a sub-directory pointer that leads back to the
      // first directory.
      if (v == off) return false;  // a directory reached twice: a loop
    }
    visited.push_back(off);
    std::uint32_t count = 0;
    // Offsets below 8 would overlap the TIFF header. The whole table of 12-byte entries must fit,
    // or the directory is refused before any entry is taken.
    if (off < 8 || !b.U16(off, count) || !b.Has(off + 2, std::size_t{12} * count)) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      Entry e;
      if (!ReadEntry(b, off + 2 + std::size_t{12} * i, e)) continue;  // value outside: tag ignored
      Take(e, exif_ifd);
    }
    return true;
  }

  // Stores one entry by tag, whichever directory it came from, so a repeated tag overwrites the
  // earlier value. Numeric fields keep their old value when decoding fails, whereas text and date
  // fields become empty.
  void Take(const Entry& e, std::uint32_t& exif_ifd) {
    std::int64_t i = 0;
    double r = 0;
    switch (e.tag) {
      case kTagMaker: out.maker = TextValue(b, e); break;
      case kTagModel: out.model = TextValue(b, e); break;
      case kTagOrientation: if (IntValue(b, e, i)) out.orientation = static_cast<int>(i & 0xFFFF); break;
      case kTagDateTime: date_306 = DateValue(b, e); break;
      case kTagDateOriginal: date_36867 = DateValue(b, e); break;
      case kTagDateDigitized: date_36868 = DateValue(b, e); break;
      case kTagExifIfd:
        // exif_ifd stays 0 unless a single LONG or IFD value is found, and ParseExifPayload reads
        // that 0 as no sub-directory.
        if ((e.type == 4 || e.type == 13) && e.count == 1) b.U32(e.value, exif_ifd);
        break;
      case kTagExposureTime: if (RealValue(b, e, r) && r > 0) out.exposure_time = r; break;
      case kTagFNumber: if (RealValue(b, e, r) && r > 0) out.f_number = r; break;
      case kTagIso: if (IntValue(b, e, i)) out.iso = static_cast<int>(i); break;
      case kTagShutterSpeed: if (RealValue(b, e, r)) shutter_apex = r; break;
      case kTagAperture: if (RealValue(b, e, r)) aperture_apex = r; break;
      case kTagMetering: if (IntValue(b, e, i)) out.metering_mode = static_cast<int>(i); break;
      case kTagFlash: if (IntValue(b, e, i)) out.flash = static_cast<int>(i); break;
      case kTagFocalLength: if (RealValue(b, e, r) && r > 0) out.focal_length = r; break;
      default: break;
    }
  }

  void Finish() {
    // Must run after both directories, since the three dates may come from either one.
    out.date_time = !date_36868.empty() ? date_36868 : !date_36867.empty() ? date_36867 : date_306;
    // APEX values stand in when the plain ones are missing; absurd ones are ignored.
    if (out.exposure_time == 0 && std::isfinite(shutter_apex) && std::fabs(shutter_apex) < 64) {
      // A shutter apex of 7 gives 2^-7, or 1/128 second.
      out.exposure_time = std::exp2(-shutter_apex);
    }
    if (out.f_number == 0 && std::isfinite(aperture_apex) && aperture_apex >= 0 && aperture_apex < 64) {
      // An aperture apex of 4 gives 2^(4/2), or f/4.
      out.f_number = std::exp2(aperture_apex / 2);
    }
  }
};

}  // namespace

bool ParseExifPayload(const std::uint8_t* data, std::size_t size, ExifRecord& out) {
  out = ExifRecord{};
  // Six identifier bytes plus the eight-byte TIFF header are the least that can be parsed, so the
  // byte-order reads below stay inside the data.
  if (data == nullptr || size < 6 + 8 || std::memcmp(data, "Exif\0\0", 6) != 0) return false;
  Block b{data + 6, size - 6, false};
  if (b.p[0] == 'M' && b.p[1] == 'M') {
    // The flag has to be set before the first U16, because the magic number is itself stored in
    // this byte order.
    b.big_endian = true;
  } else if (!(b.p[0] == 'I' && b.p[1] == 'I')) {
    return false;
  }
  std::uint32_t magic = 0, ifd0 = 0;
  if (!b.U16(2, magic) || magic != 42 || !b.U32(4, ifd0)) return false;
  // Results gather in a local record and move to out only at the end, so a directory that fails
  // halfway leaves out at its defaults.
  ExifRecord rec;
  Walk w{b, rec, {}, {}, {}, NAN, NAN, {}};
  std::uint32_t exif_ifd = 0;
  if (!w.Directory(ifd0, exif_ifd)) return false;
  if (exif_ifd != 0) {
    std::uint32_t nested = 0;  // the sub-directory's own pointer is not followed
    if (!w.Directory(exif_ifd, nested)) return false;
  }
  w.Finish();
  rec.found = true;
  out = std::move(rec);
  return true;
}

bool ReadJpegExif(const std::uint8_t* data, std::size_t size, ExifRecord& out) {
  out = ExifRecord{};
  if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  std::size_t pos = 2;
  while (pos + 2 <= size) {
    if (data[pos] != 0xFF) return false;
    const std::uint8_t code = data[pos + 1];
    if (code == 0xFF) { ++pos; continue; }  // fill byte
    pos += 2;
    // These markers stand alone, with no length field to skip.
    if ((code >= 0xD0 && code <= 0xD8) || code == 0x01) continue;
    if (code == 0xD9 || code == 0xDA || pos + 2 > size) return false;
    // The length is big-endian and counts its own two bytes: 00 10 means 16, so 14 payload bytes
    // follow and pos += n lands on the next marker.
    const std::size_t n = std::size_t{data[pos]} << 8 | data[pos + 1];
    if (n < 2 || n > size - pos) return false;
    // APP1 also carries other data, such as XMP, so the identifier decides; an APP1 without it is
    // stepped over like any other segment.
    if (code == 0xE1 && n - 2 >= 6 && std::memcmp(data + pos + 2, "Exif\0\0", 6) == 0) {
      return ParseExifPayload(data + pos + 2, n - 2, out);
    }
    pos += n;
  }
  return false;
}

bool ReadJpegExifFile(const std::string& path, ExifRecord& out) {
  out = ExifRecord{};
  // The deleter closes the stream on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> f(platform::OpenRegularFileStream(path), &std::fclose);
  if (!f) return false;
  std::uint8_t head[2];
  if (std::fread(head, 1, 2, f.get()) != 2 || head[0] != 0xFF || head[1] != 0xD8) return false;
  std::vector<std::uint8_t> seg;
  for (;;) {
    int c = std::fgetc(f.get());
    // End of file also ends the loop here, as EOF differs from 0xFF. That covers a segment skipped
    // past the end, which fseek itself may accept.
    if (c != 0xFF) return false;
    int code = std::fgetc(f.get());
    while (code == 0xFF) code = std::fgetc(f.get());
    if (code == EOF) return false;
    if ((code >= 0xD0 && code <= 0xD8) || code == 0x01) continue;
    if (code == 0xD9 || code == 0xDA) return false;
    std::uint8_t len[2];
    if (std::fread(len, 1, 2, f.get()) != 2) return false;
    const std::size_t n = std::size_t{len[0]} << 8 | len[1];
    if (n < 2) return false;
    if (code == 0xE1) {
      // The two length bytes are already consumed, hence n - 2 here and in the seek below.
      seg.resize(n - 2);
      if (std::fread(seg.data(), 1, seg.size(), f.get()) != seg.size()) return false;
      if (seg.size() >= 6 && std::memcmp(seg.data(), "Exif\0\0", 6) == 0) {
        return ParseExifPayload(seg.data(), seg.size(), out);
      }
    } else if (std::fseek(f.get(), static_cast<long>(n - 2), SEEK_CUR) != 0) {
      return false;
    }
  }
}

}  // namespace exif
