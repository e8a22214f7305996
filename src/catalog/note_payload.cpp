// Note-header layout, colour conversion and the note payload.
#include "catalog/note_payload.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "catalog/le_bytes.h"

namespace catalog {
namespace {

// The bounds are tested before the cast because converting a double outside the target integer's
// range is undefined in C++. Between them the fraction is cut: 0.5 gives 127.5 and so 127.
std::uint32_t ComponentByte(float c) {
  const double v = static_cast<double>(c) * 255.0;
  if (!(v > 0.0)) return 0;  // also NaN
  if (v >= 255.0) return 255;
  return static_cast<std::uint32_t>(v);
}

void PutColour(std::uint8_t* p, const NoteColour& c) {
  le::PutF32(p + 0, c.m_Red);
  le::PutF32(p + 4, c.m_Green);
  le::PutF32(p + 8, c.m_Blue);
  le::PutF32(p + 12, c.m_Alpha);
}

NoteColour GetColour(const std::uint8_t* p) {
  NoteColour c;
  c.m_Red = le::GetF32(p + 0);
  c.m_Green = le::GetF32(p + 4);
  c.m_Blue = le::GetF32(p + 8);
  c.m_Alpha = le::GetF32(p + 12);
  return c;
}

}  // namespace

// The lowest byte is red and the top byte is ignored: 0x00FF8000 gives red 0, green 128 / 255
// (about 0.502) and blue 1.
NoteColour NoteColour::FromColourRef(std::uint32_t value) {
  NoteColour c;
  c.m_Red = static_cast<float>(value & 0xFF) / 255.0f;
  c.m_Green = static_cast<float>((value >> 8) & 0xFF) / 255.0f;
  c.m_Blue = static_cast<float>((value >> 16) & 0xFF) / 255.0f;
  c.m_Alpha = 1.0f;
  return c;
}

// Alpha is dropped and the top byte stays zero. ComponentByte returns at most 255, so no component
// spills into its neighbour's bits.
std::uint32_t NoteColour::ToColourRef() const {
  return ComponentByte(m_Red) | (ComponentByte(m_Green) << 8) | (ComponentByte(m_Blue) << 16);
}

DbNoteHeader MakeNoteHeader(std::uint32_t text_colour, std::uint32_t back_colour,
                            std::int64_t created, std::int64_t edited) {
  DbNoteHeader h;
  h.m_TextColour = NoteColour::FromColourRef(text_colour);
  h.m_BackColour = NoteColour::FromColourRef(back_colour);
  h.m_Created = created;
  h.m_Edited = edited;
  return h;
}

// Fields go to fixed offsets, so the stored layout does not depend on how DbNoteHeader lies in
// memory. The two colours take bytes 28 to 59 and the last array takes 96 to 319, which ends the
// header exactly. DecodeNoteHeader reads the same offsets, so a change here needs the same change
// there.
std::array<std::uint8_t, kNoteHeaderSize> EncodeNoteHeader(const DbNoteHeader& h) {
  std::array<std::uint8_t, kNoteHeaderSize> out{};
  std::uint8_t* p = out.data();
  le::Put8(p + 0, h.m_Mark0);
  le::Put8(p + 1, h.m_Mark1);
  le::Put16(p + 2, h.m_HeaderSize);
  le::Put32(p + 4, h.m_Reserved0);
  le::Put64(p + 8, static_cast<std::uint64_t>(h.m_Created));
  le::Put64(p + 16, static_cast<std::uint64_t>(h.m_Edited));
  le::Put32(p + 24, h.m_Reserved1);
  PutColour(p + 28, h.m_TextColour);
  PutColour(p + 44, h.m_BackColour);
  std::memcpy(p + 60, h.m_Reserved2.data(), h.m_Reserved2.size());
  le::Put32(p + 92, static_cast<std::uint32_t>(h.m_TextLength));
  std::memcpy(p + 96, h.m_Reserved3.data(), h.m_Reserved3.size());
  return out;
}

// A false return leaves `out` untouched. Bytes past the header are ignored, so a whole payload can
// be passed.
bool DecodeNoteHeader(std::span<const std::uint8_t> bytes, DbNoteHeader& out) {
  if (bytes.size() < kNoteHeaderSize) return false;
  const std::uint8_t* p = bytes.data();
  out.m_Mark0 = le::Get8(p + 0);
  out.m_Mark1 = le::Get8(p + 1);
  out.m_HeaderSize = le::Get16(p + 2);
  out.m_Reserved0 = le::Get32(p + 4);
  out.m_Created = static_cast<std::int64_t>(le::Get64(p + 8));
  out.m_Edited = static_cast<std::int64_t>(le::Get64(p + 16));
  out.m_Reserved1 = le::Get32(p + 24);
  out.m_TextColour = GetColour(p + 28);
  out.m_BackColour = GetColour(p + 44);
  std::memcpy(out.m_Reserved2.data(), p + 60, out.m_Reserved2.size());
  out.m_TextLength = static_cast<std::int32_t>(le::Get32(p + 92));
  std::memcpy(out.m_Reserved3.data(), p + 96, out.m_Reserved3.size());
  return true;
}

// The + 1 leaves at least one zero byte behind the text even when its length is a multiple of 256:
// 255 bytes give 576, 256 bytes give 832.
std::size_t NotePayloadLength(std::size_t text_bytes) {
  return (text_bytes / 256 + 1) * 256 + kNoteHeaderSize;
}

std::optional<std::vector<std::uint8_t>> BuildNotePayload(DbNoteHeader header,
                                                          std::string_view text) {
  if (text.size() > kMaxNoteText || text.find('\0') != std::string_view::npos) return std::nullopt;
  header.m_TextLength = static_cast<std::int32_t>(text.size());
  // The zero fill supplies the terminator and the padding, since only the header and the text are
  // copied in.
  std::vector<std::uint8_t> out(NotePayloadLength(text.size()), 0);
  const auto head = EncodeNoteHeader(header);
  std::memcpy(out.data(), head.data(), head.size());
  std::memcpy(out.data() + kNoteHeaderSize, text.data(), text.size());
  return out;
}

std::optional<NoteContent> ParseNotePayload(std::span<const std::uint8_t> payload) {
  if (payload.size() < kNoteHeaderSize + 1) return std::nullopt;
  NoteContent note;
  DecodeNoteHeader(payload, note.m_Header);
  // The last payload byte is never text, so the text always ends inside it.
  const std::size_t room = payload.size() - kNoteHeaderSize - 1;
  // A negative length would turn into a huge size_t, so it counts as 0. A claim of 1000 in a
  // 576-byte payload is held to room, 576 - 320 - 1 = 255.
  const std::size_t claimed =
      note.m_Header.m_TextLength > 0 ? static_cast<std::size_t>(note.m_Header.m_TextLength) : 0;
  const auto text = payload.subspan(kNoteHeaderSize, std::min(claimed, room));
  const auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
  note.m_Text.assign(text.begin(), end);
  return note;
}

}  // namespace catalog
