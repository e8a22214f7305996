// The 256-byte file header shared by the index and the data file, and the index
// file itself: the header, zeros up to the header size, then one 64-byte record
// per catalogue item ("MORI002"), or 56-byte records in the old layout
// ("MORI001"). Everything is written and read field by field, little-endian;
// readers bound every count by the bytes they are given and never throw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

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
std::array<std::uint8_t, kOldIndexRecordSize> EncodeOldIndexRecord(const DbIndexRecord& record);
bool DecodeOldIndexRecord(std::span<const std::uint8_t> bytes, DbIndexRecord& out);

// The bytes of a whole current-version index file. The header is written as
// given, with only the count replaced by `records.size()`; between 256 and its
// header size the file holds zeros. nullopt when the header size is below 256
// or the count does not fit 32 bits.
std::optional<std::vector<std::uint8_t>> EncodeIndexFile(const DbFileHeader& header,
                                                         std::span<const DbIndexRecord> records);

// The same for the records of a catalogue, taking their persistent halves.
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

}  // namespace catalog
