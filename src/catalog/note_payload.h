// The payload of a sticky note's block: a 320-byte DbNoteHeader, then the text,
// a zero byte and zero fill, (n / 256 + 1) x 256 + 320 bytes in all for a text of
// n bytes. Colours are stored as float components of a 0x00BBGGRR colour value.
// Readers bound the text by the payload they are given and always end it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

inline constexpr std::size_t kNoteHeaderSize = 320;
// The text that fits a 16-bit payload length: (n / 256 + 1) x 256 + 320 <= 65535.
inline constexpr std::size_t kMaxNoteText = 65023;

struct NoteColour {
  float m_Red = 0.0f;
  float m_Green = 0.0f;
  float m_Blue = 0.0f;
  float m_Alpha = 1.0f;

  // Components of a 0x00BBGGRR value, each byte / 255, alpha 1.
  static NoteColour FromColourRef(std::uint32_t value);
  // Back to 0x00BBGGRR: each component x 255, truncated (out-of-range or NaN
  // components, as a damaged file may hold, are held to 0..255).
  std::uint32_t ToColourRef() const;

  bool operator==(const NoteColour&) const = default;
};

struct DbNoteHeader {
  std::uint8_t m_Mark0 = 'F';
  std::uint8_t m_Mark1 = 'U';
  std::uint16_t m_HeaderSize = kNoteHeaderSize;
  std::uint32_t m_Reserved0 = 0;
  std::int64_t m_Created = 0;  // C time the note was first made; kept by edits
  std::int64_t m_Edited = 0;   // C time this payload was written
  std::uint32_t m_Reserved1 = 0;
  NoteColour m_TextColour;
  NoteColour m_BackColour;
  std::array<std::uint8_t, 32> m_Reserved2{};
  std::int32_t m_TextLength = 0;  // text bytes without the terminating zero
  std::array<std::uint8_t, 224> m_Reserved3{};

  bool HasMark() const { return m_Mark0 == 'F' && m_Mark1 == 'U'; }
  bool operator==(const DbNoteHeader&) const = default;
};

// The header of a new payload: colours from two 0x00BBGGRR values (text and
// background), the two C times; the text length is set when the payload is built.
DbNoteHeader MakeNoteHeader(std::uint32_t text_colour, std::uint32_t back_colour,
                            std::int64_t created, std::int64_t edited);

std::array<std::uint8_t, kNoteHeaderSize> EncodeNoteHeader(const DbNoteHeader& header);
// False when fewer than 320 bytes are given; the mark is not checked.
bool DecodeNoteHeader(std::span<const std::uint8_t> bytes, DbNoteHeader& out);

// Payload length for a text of `text_bytes` bytes.
std::size_t NotePayloadLength(std::size_t text_bytes);

// Builds a note payload; the header's text length is set from the text. nullopt
// when the text is longer than kMaxNoteText bytes or holds a zero byte (the
// text is read back up to its first zero, so the rest would be lost).
std::optional<std::vector<std::uint8_t>> BuildNotePayload(DbNoteHeader header,
                                                          std::string_view text);

struct NoteContent {
  DbNoteHeader m_Header;
  std::string m_Text;
};

// Reads a note payload. The text is taken from offset 320 for the header's text
// length, held to what the payload holds before its last byte, and cut at its
// first zero. nullopt when the payload is shorter than the header and one zero.
std::optional<NoteContent> ParseNotePayload(std::span<const std::uint8_t> payload);

}  // namespace catalog
