// The 256-byte file header shared by the index and the data file, and the index
// file itself: the header, zeros up to the header size, then one 64-byte record
// per catalogue item ("MORI002"), or 56-byte records in the old layout
// ("MORI001"). Everything is written field by field, little-endian, and read
// the same way (a current record in one copy where the in-memory layout is the
// file's); readers bound every count by the bytes they are given and never throw.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "catalog/byte_pieces.h"
#include "catalog/db_record.h"

namespace catalog {

inline constexpr char kIndexFileName[] = "morvu_idx.dat";
inline constexpr char kDataFileName[] = "morvu_dat.dat";

inline constexpr std::size_t kFileHeaderSize = 256;
inline constexpr std::size_t kIndexRecordSize = 64;
inline constexpr std::size_t kOldIndexRecordSize = 56;

// Magics: seven characters and a zero byte.
inline constexpr char kIndexMagic[] = "MORI002";
inline constexpr char kOldIndexMagic[] = "MORI001";
inline constexpr char kDataMagic[] = "MORD001";

enum class FileMagic { kUnknown, kIndex, kOldIndex, kData };

struct DbFileHeader {
  std::array<std::uint8_t, 8> m_Magic{};
  std::uint16_t m_HeaderSize = kFileHeaderSize;  // index records start here
  std::uint16_t m_Reserved = 0;
  std::uint32_t m_Count = 0;               // index: records; data file: 0
  std::array<std::uint8_t, 240> m_Tail{};  // reserved; kept as read

  // Fresh headers: the magic, size 256, count 0, zero fill.
  static DbFileHeader NewIndex();
  static DbFileHeader NewData();

  // Which magic the eight bytes hold (all eight compared, the zero included).
  FileMagic Magic() const;
  // The magic as text, up to its first zero (at most eight bytes), for messages.
  std::string MagicText() const;

  bool operator==(const DbFileHeader&) const = default;
};

// The 256 header bytes.
std::array<std::uint8_t, kFileHeaderSize> EncodeFileHeader(const DbFileHeader& header);
// False when fewer than 256 bytes are given.
bool DecodeFileHeader(std::span<const std::uint8_t> bytes, DbFileHeader& out);

// One record in the current (64-byte) and the old (56-byte) layout. The decoders
// need the record's full size in `bytes`. The old layout holds no tilt and only
// the low half of the block position: they read as 0.
std::array<std::uint8_t, kIndexRecordSize> EncodeIndexRecord(const DbIndexRecord& record);
bool DecodeIndexRecord(std::span<const std::uint8_t> bytes, DbIndexRecord& out);
// The same without the size check, for a caller that has already checked that
// `p` holds kIndexRecordSize bytes (a loop over the records of a whole file).
DbIndexRecord LoadIndexRecord(const std::uint8_t* p);
std::array<std::uint8_t, kOldIndexRecordSize> EncodeOldIndexRecord(const DbIndexRecord& record);
bool DecodeOldIndexRecord(std::span<const std::uint8_t> bytes, DbIndexRecord& out);

// The bytes of a whole current-version index file. The header is written as
// given, with only the count replaced by `records.size()`; between 256 and its
// header size the file holds zeros. nullopt when the header size is below 256
// or the count does not fit 32 bits.
std::optional<std::vector<std::uint8_t>> EncodeIndexFile(const DbFileHeader& header,
                                                         std::span<const DbIndexRecord> records);

// The same for the records of a catalogue, taking their persistent halves:
// written in pieces into a sink (as a save writes it; false on the cases
// above or when the sink fails), and whole.
bool WriteIndexFile(const DbFileHeader& header, const std::vector<DbRecord>& records, const PieceSink& sink);
std::optional<std::vector<std::uint8_t>> EncodeIndexFile(const DbFileHeader& header,
                                                         const std::vector<DbRecord>& records);

enum class IndexReadError {
  kNone,
  kShortHeader,    // fewer than 256 bytes
  kBadMagic,       // neither "MORI002" nor "MORI001"
  kBadHeaderSize,  // header size below 256 or past the end of the file
  kCountPastEnd,   // the header promises more records than the file holds
};

struct IndexFileImage {
  IndexReadError m_Error = IndexReadError::kNone;
  DbFileHeader m_Header;
  FileMagic m_Version = FileMagic::kUnknown;  // kIndex or kOldIndex when read
  // The records in file order. With kCountPastEnd it holds the whole records
  // that the file does hold, so a caller may offer to keep them.
  std::vector<DbIndexRecord> m_Records;

  bool Ok() const { return m_Error == IndexReadError::kNone; }
};

// Reads an index file of either version from its bytes. Bytes after the last
// counted record are ignored. m_Header and m_Version are filled as soon as the
// header could be read, whatever the error.
IndexFileImage DecodeIndexFile(std::span<const std::uint8_t> bytes);

// The 256 bytes of a new, empty index file (current version, count 0).
std::vector<std::uint8_t> EmptyIndexFile();

// Converts the bytes of an old-version index file to a current one with a fresh
// header (size 256) and the same records in the same order; nullopt when the
// bytes are not a whole old-version index.
std::optional<std::vector<std::uint8_t>> ConvertOldIndexFile(std::span<const std::uint8_t> bytes);

// ---- inline record loading ------------------------------------------------

namespace index_detail {

// True when DbIndexRecord's memory is the file's 64 bytes, field for field:
// then a record loads as one copy.
constexpr bool RecordIsFileLayout() {
  return std::endian::native == std::endian::little && sizeof(DbIndexRecord) == kIndexRecordSize &&
         std::is_trivially_copyable_v<DbIndexRecord> && std::is_standard_layout_v<DbIndexRecord> &&
         offsetof(DbIndexRecord, m_DataPos) == 0 && offsetof(DbIndexRecord, m_Time) == 8 &&
         offsetof(DbIndexRecord, m_Reserved0) == 12 && offsetof(DbIndexRecord, m_FileSize) == 16 &&
         offsetof(DbIndexRecord, m_OffsetX) == 20 && offsetof(DbIndexRecord, m_OffsetY) == 24 &&
         offsetof(DbIndexRecord, m_Scale) == 28 && offsetof(DbIndexRecord, m_Rotation) == 32 &&
         offsetof(DbIndexRecord, m_DataLength) == 36 && offsetof(DbIndexRecord, m_Kind) == 38 &&
         offsetof(DbIndexRecord, m_Flags) == 39 && offsetof(DbIndexRecord, m_Width) == 40 &&
         offsetof(DbIndexRecord, m_Height) == 42 && offsetof(DbIndexRecord, m_Z) == 44 &&
         offsetof(DbIndexRecord, m_OpenCount) == 48 && offsetof(DbIndexRecord, m_Tilt) == 50 &&
         offsetof(DbIndexRecord, m_Reserved1) == 52 && offsetof(DbIndexRecord, m_Reserved2) == 56 &&
         offsetof(DbIndexRecord, m_Reserved3) == 60 && sizeof(float) == 4;
}

template <typename T>
T Load(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native != std::endian::little && sizeof(T) > 1) {
    auto* b = reinterpret_cast<std::uint8_t*>(&v);
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
  }
  return v;
}

}  // namespace index_detail

inline DbIndexRecord LoadIndexRecord(const std::uint8_t* p) {
  DbIndexRecord r;
  if constexpr (index_detail::RecordIsFileLayout()) {
    std::memcpy(&r, p, kIndexRecordSize);
  } else {
    using index_detail::Load;
    r.m_DataPos = Load<std::uint64_t>(p + 0);
    r.m_Time = Load<std::int32_t>(p + 8);
    r.m_Reserved0 = Load<std::uint32_t>(p + 12);
    r.m_FileSize = Load<std::uint32_t>(p + 16);
    r.m_OffsetX = std::bit_cast<float>(Load<std::uint32_t>(p + 20));
    r.m_OffsetY = std::bit_cast<float>(Load<std::uint32_t>(p + 24));
    r.m_Scale = std::bit_cast<float>(Load<std::uint32_t>(p + 28));
    r.m_Rotation = std::bit_cast<float>(Load<std::uint32_t>(p + 32));
    r.m_DataLength = Load<std::uint16_t>(p + 36);
    r.m_Kind = p[38];
    r.m_Flags = p[39];
    r.m_Width = Load<std::uint16_t>(p + 40);
    r.m_Height = Load<std::uint16_t>(p + 42);
    r.m_Z = std::bit_cast<float>(Load<std::uint32_t>(p + 44));
    r.m_OpenCount = Load<std::uint16_t>(p + 48);
    r.m_Tilt = Load<std::int16_t>(p + 50);
    r.m_Reserved1 = Load<std::uint32_t>(p + 52);
    r.m_Reserved2 = Load<std::uint32_t>(p + 56);
    r.m_Reserved3 = Load<std::uint32_t>(p + 60);
  }
  return r;
}

}  // namespace catalog
