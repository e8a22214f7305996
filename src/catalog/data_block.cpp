// Carrier-header layout, block placement and block parsing.
#include "catalog/data_block.h"

#include <algorithm>
#include <cstring>

#include "catalog/index_file.h"
#include "catalog/le_bytes.h"

namespace catalog {
namespace {

// Length of the longest prefix of `text` of at most `max` bytes that does not
// end inside a UTF-8 character.
std::size_t Utf8CutLength(std::string_view text, std::size_t max) {
  // From here on text[max] is a valid index, because the text is longer than max; the loop below
  // reads that byte.
  if (text.size() <= max) return text.size();
  // text[cut] is the first byte left out, so a continuation byte there means the cut would split a
  // character. With max 254 and a three-byte character at 253 to 255, byte 254 is a continuation
  // byte and the cut moves back to 253.
  std::size_t cut = max;
  // Back over at most three continuation bytes to the start of the character.
  for (int i = 0; i < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++i) {
    --cut;
  }
  // A UTF-8 character has at most three continuation bytes, so still standing on one means the
  // text is not valid UTF-8, and the plain byte limit is used.
  if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut = max;  // not UTF-8 at all
  return cut;
}

bool StorePath(std::array<std::uint8_t, kPathFieldSize>& field, std::string_view path,
               std::size_t max) {
  // Bytes from an embedded zero on would never be read back.
  const std::size_t zero = path.find('\0');
  const std::string_view text = path.substr(0, zero);
  const std::size_t n = Utf8CutLength(text, max);
  // Zeroing the whole field first terminates the path and clears the tail of a longer path stored
  // earlier. Both callers pass a max below the field size, so at least one zero remains.
  field.fill(0);
  std::memcpy(field.data(), text.data(), n);
  // Compared with the original path rather than the shortened text, so a path with an embedded
  // zero also answers false.
  return n == path.size();
}

}  // namespace

std::string DbCarrierHeader::Path() const {
  // The search stops before byte 255, so a field read from a file without a terminating zero still
  // gives at most 255 bytes.
  const auto last = m_PathField.begin() + kInPlacePathMax;
  const auto end = std::find(m_PathField.begin(), last, std::uint8_t{0});
  return std::string(m_PathField.begin(), end);
}

bool DbCarrierHeader::SetPathForNewBlock(std::string_view path) {
  return StorePath(m_PathField, path, kNewBlockPathMax);
}

bool DbCarrierHeader::SetPathInPlace(std::string_view path) {
  return StorePath(m_PathField, path, kInPlacePathMax);
}

DbCarrierHeader MakeCarrierHeader(const DbIndexRecord& record, std::string_view path,
                                  std::uint16_t source_width, std::uint16_t source_height,
                                  std::uint16_t thumb_width, std::uint16_t thumb_height) {
  DbCarrierHeader h;
  h.m_PayloadLength = record.m_DataLength;
  h.m_SourceWidth = source_width;
  h.m_SourceHeight = source_height;
  h.m_ThumbWidth = thumb_width;
  h.m_ThumbHeight = thumb_height;
  // The result is dropped on purpose of the layout: a path too long for the field is stored cut,
  // and the block is still made.
  h.SetPathForNewBlock(path);
  return h;
}

std::array<std::uint8_t, kCarrierHeaderSize> EncodeCarrierHeader(const DbCarrierHeader& h) {
  // Fields are written one by one at fixed offsets, so the layout does not depend on the struct's
  // padding. DecodeCarrierHeader must use the same offsets.
  std::array<std::uint8_t, kCarrierHeaderSize> out{};
  std::uint8_t* p = out.data();
  le::Put8(p + 0, h.m_Mark0);
  le::Put8(p + 1, h.m_Mark1);
  le::Put16(p + 2, h.m_HeaderSize);
  le::Put32(p + 4, h.m_Reserved0);
  le::Put32(p + 8, h.m_PayloadLength);
  le::Put16(p + 12, h.m_SourceWidth);
  le::Put16(p + 14, h.m_SourceHeight);
  le::Put16(p + 16, h.m_ThumbWidth);
  le::Put16(p + 18, h.m_ThumbHeight);
  std::memcpy(p + 20, h.m_Reserved1.data(), h.m_Reserved1.size());
  std::memcpy(p + kPathFieldOffset, h.m_PathField.data(), kPathFieldSize);
  return out;
}

bool DecodeCarrierHeader(std::span<const std::uint8_t> bytes, DbCarrierHeader& out) {
  if (bytes.size() < kCarrierHeaderSize) return false;
  const std::uint8_t* p = bytes.data();
  out.m_Mark0 = le::Get8(p + 0);
  out.m_Mark1 = le::Get8(p + 1);
  out.m_HeaderSize = le::Get16(p + 2);
  out.m_Reserved0 = le::Get32(p + 4);
  out.m_PayloadLength = le::Get32(p + 8);
  out.m_SourceWidth = le::Get16(p + 12);
  out.m_SourceHeight = le::Get16(p + 14);
  out.m_ThumbWidth = le::Get16(p + 16);
  out.m_ThumbHeight = le::Get16(p + 18);
  std::memcpy(out.m_Reserved1.data(), p + 20, out.m_Reserved1.size());
  std::memcpy(out.m_PathField.data(), p + kPathFieldOffset, kPathFieldSize);
  return true;
}

std::uint64_t AlignBlockPos(std::uint64_t pos) {
  // Integer division drops the remainder after 15 is added, so 256 stays 256 while 257 becomes
  // 272.
  return (pos + (kBlockAlign - 1)) / kBlockAlign * kBlockAlign;
}

std::uint64_t NextBlockPos(std::uint64_t pos, std::size_t payload_length) {
  // A block at 256 with 100 payload bytes ends at 660, so the next one starts at 672.
  return AlignBlockPos(pos + kCarrierHeaderSize + payload_length);
}

std::optional<BlockAppend> MakeBlockAppend(std::uint64_t file_end, DbCarrierHeader header,
                                           std::span<const std::uint8_t> payload) {
  // A mismatch is refused because the block is later read back by the 16-bit length, which would
  // then give a wrong payload.
  if (payload.size() > kMaxPayload || header.m_PayloadLength != payload.size()) return std::nullopt;
  BlockAppend out;
  out.m_Position = AlignBlockPos(file_end);
  // Zeros needed before the header when the file does not end on a multiple of 16. For a file end
  // of 260 the block goes to 272 and lead is 12.
  const std::size_t lead = static_cast<std::size_t>(out.m_Position - file_end);
  const std::uint64_t next = NextBlockPos(out.m_Position, payload.size());
  out.m_Bytes.reserve(static_cast<std::size_t>(next - file_end));
  out.m_Bytes.assign(lead, 0);
  const auto head = EncodeCarrierHeader(header);
  out.m_Bytes.insert(out.m_Bytes.end(), head.begin(), head.end());
  out.m_Bytes.insert(out.m_Bytes.end(), payload.begin(), payload.end());
  // Padding is measured from file_end, since alignment counts in file positions and not in the
  // buffer. With file end 260 and 100 payload bytes, 416 bytes reach position 676, and 12 zeros
  // bring it to 688.
  le::PadTo(out.m_Bytes, file_end, kBlockAlign);
  return out;
}

std::optional<ParsedBlock> ParseBlock(std::span<const std::uint8_t> bytes, std::uint64_t offset,
                                      std::uint16_t data_length) {
  // Must come before subspan, whose offset may not exceed the size. It also turns away kNoBlock,
  // the position of a record without a block.
  if (offset > bytes.size()) return std::nullopt;
  const auto rest = bytes.subspan(static_cast<std::size_t>(offset));
  if (rest.size() < kCarrierHeaderSize + std::size_t{data_length}) return std::nullopt;
  ParsedBlock block;
  // The result needs no check, as the size test above already covers the header.
  DecodeCarrierHeader(rest, block.m_Header);
  // The length comes from the record's data_length, not from the header's own payload length.
  block.m_Payload = rest.subspan(kCarrierHeaderSize, data_length);
  return block;
}

std::vector<std::uint8_t> EmptyDataFile() {
  const auto head = EncodeFileHeader(DbFileHeader::NewData());
  return std::vector<std::uint8_t>(head.begin(), head.end());
}

}  // namespace catalog
