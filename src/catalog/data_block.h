// Blocks of the data file: a 304-byte DbCarrierHeader, the payload, then zeros to
// the next multiple of 16. The data file is a 256-byte header ("MORD001") and
// blocks, each starting at a multiple of 16. The header's path field is the
// durable copy of a record's path; it holds at most 255 bytes and a zero, so a
// longer path is cut there and the record's own path stays the one to trust.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/db_record.h"

namespace catalog {

inline constexpr std::size_t kCarrierHeaderSize = 304;
inline constexpr std::size_t kBlockAlign = 16;
inline constexpr std::size_t kPathFieldOffset = 48;
inline constexpr std::size_t kPathFieldSize = 256;
// A new block stores at most 254 path bytes; a path changed in place, 255.
inline constexpr std::size_t kNewBlockPathMax = 254;
inline constexpr std::size_t kInPlacePathMax = 255;
// Largest payload a record can describe (m_DataLength is 16 bits).
inline constexpr std::size_t kMaxPayload = 0xFFFF;
// Thumbnail sides written into block headers.
inline constexpr std::uint16_t kPictureThumbSide = 128;
inline constexpr std::uint16_t kNoteThumbSide = 256;

struct DbCarrierHeader {
  std::uint8_t m_Mark0 = 'D';
  std::uint8_t m_Mark1 = 'A';
  std::uint16_t m_HeaderSize = kCarrierHeaderSize;
  std::uint32_t m_Reserved0 = 0;
  std::uint32_t m_PayloadLength = 0;  // as the record's m_DataLength
  std::uint16_t m_SourceWidth = 0;
  std::uint16_t m_SourceHeight = 0;
  std::uint16_t m_ThumbWidth = 0;
  std::uint16_t m_ThumbHeight = 0;
  std::array<std::uint8_t, 28> m_Reserved1{};
  // Zero-terminated, zero-filled; byte 255 (file offset 303) is always 0.
  std::array<std::uint8_t, kPathFieldSize> m_PathField{};

  bool HasMark() const { return m_Mark0 == 'D' && m_Mark1 == 'A'; }
  // The path field up to its first zero, never more than 255 bytes.
  std::string Path() const;
  // Store a path as a new block does (at most 254 bytes) or as an in-place
  // rewrite does (at most 255 bytes); the rest of the field is zeroed either way.
  // A cut never splits a UTF-8 character. True when the whole path was stored.
  bool SetPathForNewBlock(std::string_view path);
  bool SetPathInPlace(std::string_view path);

  bool operator==(const DbCarrierHeader&) const = default;
};

// The header of a new block for `record`: payload length from the record's
// m_DataLength, the four sizes from the caller, the path cut as a new block cuts.
DbCarrierHeader MakeCarrierHeader(const DbIndexRecord& record, std::string_view path,
                                  std::uint16_t source_width, std::uint16_t source_height,
                                  std::uint16_t thumb_width, std::uint16_t thumb_height);

std::array<std::uint8_t, kCarrierHeaderSize> EncodeCarrierHeader(const DbCarrierHeader& header);
// False when fewer than 304 bytes are given. Neither the mark, the header size
// nor the payload length is checked: the record alone locates its block.
bool DecodeCarrierHeader(std::span<const std::uint8_t> bytes, DbCarrierHeader& out);

// `pos` rounded up to the next multiple of 16.
std::uint64_t AlignBlockPos(std::uint64_t pos);
// Where the block after one at `pos` with `payload_length` bytes starts.
std::uint64_t NextBlockPos(std::uint64_t pos, std::size_t payload_length);

// What to append at the end of a data file to add one block.
struct BlockAppend {
  std::uint64_t m_Position = 0;       // the block's position: the record's m_DataPos
  std::vector<std::uint8_t> m_Bytes;  // zeros up to m_Position, header, payload, zeros
};

// Builds the bytes that add a block to a data file whose size is `file_end`.
// nullopt when the payload exceeds kMaxPayload or differs in size from the
// header's payload length (a record whose 16-bit length was cut).
std::optional<BlockAppend> MakeBlockAppend(std::uint64_t file_end, DbCarrierHeader header,
                                           std::span<const std::uint8_t> payload);

struct ParsedBlock {
  DbCarrierHeader m_Header;
  std::span<const std::uint8_t> m_Payload;  // points into the bytes given
};

// Reads the block of a record whose m_DataLength is `data_length`, starting at
// `offset` in `bytes` (a whole data file, or a buffer read from the block's
// position with offset 0). False unless 304 + data_length bytes are there.
std::optional<ParsedBlock> ParseBlock(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                                      std::uint16_t data_length);

// The 256 bytes of a new, empty data file.
std::vector<std::uint8_t> EmptyDataFile();

}  // namespace catalog
