// One catalogue item. The persistent half (DbIndexRecord) is exactly what the
// index file holds, 64 bytes a record (index_file.h writes it field by field);
// DbRecord adds the in-memory half. A DbRecord never owns m_Pixels: copies share
// the pointer, and only the catalogue and the thumbnail eviction free the buffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace catalog {

// Record kinds (m_Kind).
inline constexpr std::uint8_t kKindPicture = 1;
inline constexpr std::uint8_t kKindNote = 2;
inline constexpr std::uint8_t kKindOtherFile = 3;

// Flags byte: bit 0 locked, bits 1 to 3 the rating in stars.
inline constexpr std::uint8_t kFlagLocked = 0x01;
inline constexpr std::uint8_t kFlagRatingMask = 0x0E;
inline constexpr int kMaxStars = 5;

// The largest colour-histogram distance; also the score of a record that could
// not be scored (no histogram).
inline constexpr std::int32_t SCORE_NOT_SIMILAR = 195840;

// Detail level of the stored 128-pixel thumbnail; 255 marks "no atlas cell".
inline constexpr std::uint8_t kBaseTextureLevel = 6;
inline constexpr std::uint8_t kNoAtlasCell = 255;

// m_DataPos of a record whose block is gone (found outside the data file or
// without its mark): it points at nothing, so no new block can be taken for
// its own, and the next import of its file makes its thumbnail again.
inline constexpr std::uint64_t kNoBlock = ~std::uint64_t{0};

// 48 counts: hue 0-15, saturation 16-31, lightness 32-47. A first count of
// 0xFFFF means "not computed"; a fresh histogram holds 0xFFFF in every count so
// that what is written for it is always the same.
struct ColourHistogram {
  static constexpr int kBins = 48;
  static constexpr std::uint16_t kNotComputed = 0xFFFF;
  std::array<std::uint16_t, kBins> m_Counts;

  ColourHistogram() { m_Counts.fill(kNotComputed); }
  bool IsComputed() const { return m_Counts[0] != kNotComputed; }
  void Clear() { m_Counts.fill(kNotComputed); }
  bool operator==(const ColourHistogram&) const = default;
};

// The nineteen persistent fields, in file order. Zero until a producer sets them.
struct DbIndexRecord {
  std::uint64_t m_DataPos = 0;  // position of the record's block in the data file
  std::int32_t m_Time = 0;      // seconds since 1970 UTC (shooting or placed time)
  std::uint32_t m_Reserved0 = 0;
  std::uint32_t m_FileSize = 0;  // bytes of the picture file; 0 for notes
  float m_OffsetX = 0.0f;        // days added to the time on the time axis
  float m_OffsetY = 0.0f;        // vertical place in free placement
  float m_Scale = 0.0f;
  float m_Rotation = 0.0f;         // degrees in the placement plane
  std::uint16_t m_DataLength = 0;  // payload bytes of the record's block
  std::uint8_t m_Kind = 0;
  std::uint8_t m_Flags = 0;
  std::uint16_t m_Width = 0;  // source picture (or note text) size in pixels
  std::uint16_t m_Height = 0;
  float m_Z = 0.0f;
  std::uint16_t m_OpenCount = 0;
  std::int16_t m_Tilt = 0;  // degrees
  std::uint32_t m_Reserved1 = 0;
  std::uint32_t m_Reserved2 = 0;
  std::uint32_t m_Reserved3 = 0;

  bool operator==(const DbIndexRecord&) const = default;
};

class DbRecord : public DbIndexRecord {
 public:
  // Path of the file (kinds 1 and 3) or the note's unique name; may be empty
  // until it is filled from the side file or the block header.
  std::string m_Path;
  std::vector<std::string> m_Keywords;  // no keyword holds a blank
  std::string m_Title;                  // empty means untitled
  ColourHistogram m_Histogram;
  // Decoded thumbnail (blue, green, red rows) or, for a note, its text with the
  // terminating zero; null while nothing is decoded. Not owned: see above.
  std::uint8_t* m_Pixels = nullptr;
  std::int32_t m_Score = SCORE_NOT_SIMILAR;
  std::uint8_t m_FileExists = 0;
  std::uint8_t m_SelectMark = 0;
  std::uint8_t m_Matched = 0;
  std::uint8_t m_TextureLevel = kBaseTextureLevel;
  std::uint8_t m_AtlasColumn = kNoAtlasCell;
  std::uint8_t m_AtlasRow = kNoAtlasCell;

  // Member-wise copies and moves: the strings deeply, m_Pixels as the bare pointer.
  DbRecord() = default;
  // An empty record carrying the persistent fields read from the index.
  explicit DbRecord(const DbIndexRecord& persistent) : DbIndexRecord(persistent) {}
  DbRecord(const DbRecord&) = default;
  DbRecord(DbRecord&&) noexcept = default;
  DbRecord& operator=(const DbRecord&) = default;
  DbRecord& operator=(DbRecord&&) noexcept = default;
  ~DbRecord() = default;  // never frees m_Pixels

  DbIndexRecord& Persistent() { return *this; }
  const DbIndexRecord& Persistent() const { return *this; }

  // The key of the time order.
  bool operator<(const DbRecord& other) const { return m_Time < other.m_Time; }

  // Place on the time axis in days: m_Time / 86400 + m_OffsetX, in double.
  double TimeKey() const { return m_Time / 86400.0 + static_cast<double>(m_OffsetX); }

  bool IsLocked() const { return (m_Flags & kFlagLocked) != 0; }
  void SetLocked(bool locked);
  int Rating() const { return (m_Flags >> 1) & 7; }
  // Stars are clamped to 0..5; the lock bit and the upper bits are kept.
  void SetRating(int stars);
  bool IsNote() const { return m_Kind == kKindNote; }
  bool HasBlock() const { return m_DataPos != kNoBlock; }
};

// Seconds for a place on the time axis given in days: days x 86400, truncated
// toward zero and held inside the 32-bit range (a place far off the axis would
// otherwise overflow); NaN gives 0.
std::int32_t TimeFromDays(double days);

}  // namespace catalog
