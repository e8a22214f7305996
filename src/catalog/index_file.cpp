// Header and index-record layouts, written field by field.
#include "catalog/index_file.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "catalog/le_bytes.h"

namespace catalog {
namespace {

// The pointer must give eight readable bytes, terminator included. The other fields keep the
// defaults of DbFileHeader.
DbFileHeader HeaderWithMagic(const char* magic) {
  DbFileHeader h;
  std::memcpy(h.m_Magic.data(), magic, 8);  // seven characters and the zero
  return h;
}

// The terminating zero is compared too, so a longer text that merely begins with the same seven
// characters does not match.
bool MagicIs(const std::array<std::uint8_t, 8>& m, const char* magic) {
  return std::memcmp(m.data(), magic, 8) == 0;
}

// Fields 16 to 49 are shared by both layouts (file size to open count).
void PutSharedFields(std::uint8_t* p, const DbIndexRecord& r) {
  // The offsets count from the start of the record, not of the shared part. Bytes 0 to 15 and
  // those from 50 on differ between the layouts and are left to the callers.
  le::Put32(p + 16, r.m_FileSize);
  le::PutF32(p + 20, r.m_OffsetX);
  le::PutF32(p + 24, r.m_OffsetY);
  le::PutF32(p + 28, r.m_Scale);
  le::PutF32(p + 32, r.m_Rotation);
  le::Put16(p + 36, r.m_DataLength);
  le::Put8(p + 38, r.m_Kind);
  le::Put8(p + 39, r.m_Flags);
  le::Put16(p + 40, r.m_Width);
  le::Put16(p + 42, r.m_Height);
  le::PutF32(p + 44, r.m_Z);
  le::Put16(p + 48, r.m_OpenCount);
}

// Mirror of PutSharedFields: an offset or width changed in one must change in the other, and that
// alters both the current and the old record layout.
void GetSharedFields(const std::uint8_t* p, DbIndexRecord& r) {
  r.m_FileSize = le::Get32(p + 16);
  r.m_OffsetX = le::GetF32(p + 20);
  r.m_OffsetY = le::GetF32(p + 24);
  r.m_Scale = le::GetF32(p + 28);
  r.m_Rotation = le::GetF32(p + 32);
  r.m_DataLength = le::Get16(p + 36);
  r.m_Kind = le::Get8(p + 38);
  r.m_Flags = le::Get8(p + 39);
  r.m_Width = le::Get16(p + 40);
  r.m_Height = le::Get16(p + 42);
  r.m_Z = le::GetF32(p + 44);
  r.m_OpenCount = le::Get16(p + 48);
}

// Header bytes, zeros up to the header size, room for `count` records.
std::optional<std::vector<std::uint8_t>> BeginIndexFile(const DbFileHeader& header,
                                                        std::size_t count) {
  // A smaller size would make the resize below cut off encoded header bytes.
  if (header.m_HeaderSize < kFileHeaderSize) return std::nullopt;
  // The count field in the file has 32 bits; a larger number would wrap in the cast.
  if (count > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  // Works on a copy, so the caller's header stays as it is and whatever count it carries is
  // replaced by the real one.
  DbFileHeader h = header;
  h.m_Count = static_cast<std::uint32_t>(count);
  const auto head = EncodeFileHeader(h);
  std::vector<std::uint8_t> out;
  out.reserve(h.m_HeaderSize + count * kIndexRecordSize);
  out.assign(head.begin(), head.end());
  // Records start at m_HeaderSize, which may lie beyond the encoded fields; DecodeIndexFile looks
  // for the first record at the same place.
  out.resize(h.m_HeaderSize, 0);
  return out;
}

void AppendRecord(std::vector<std::uint8_t>& out, const DbIndexRecord& r) {
  const auto bytes = EncodeIndexRecord(r);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

DbFileHeader DbFileHeader::NewIndex() { return HeaderWithMagic(kIndexMagic); }
DbFileHeader DbFileHeader::NewData() { return HeaderWithMagic(kDataMagic); }

FileMagic DbFileHeader::Magic() const {
  if (MagicIs(m_Magic, kIndexMagic)) return FileMagic::kIndex;
  if (MagicIs(m_Magic, kOldIndexMagic)) return FileMagic::kOldIndex;
  if (MagicIs(m_Magic, kDataMagic)) return FileMagic::kData;
  return FileMagic::kUnknown;
}

// Stops at the first zero, or takes all eight bytes when there is none, so a damaged magic is
// never read past its array.
std::string DbFileHeader::MagicText() const {
  const auto end = std::find(m_Magic.begin(), m_Magic.end(), std::uint8_t{0});
  return std::string(m_Magic.begin(), end);
}

// Fields go to fixed offsets one by one, which keeps struct padding out of the file.
// WriteIndexFile patches the count at byte 12 by itself, so that offset must stay the same in both
// places.
std::array<std::uint8_t, kFileHeaderSize> EncodeFileHeader(const DbFileHeader& h) {
  std::array<std::uint8_t, kFileHeaderSize> out{};
  std::uint8_t* p = out.data();
  std::memcpy(p, h.m_Magic.data(), 8);
  le::Put16(p + 8, h.m_HeaderSize);
  le::Put16(p + 10, h.m_Reserved);
  le::Put32(p + 12, h.m_Count);
  std::memcpy(p + 16, h.m_Tail.data(), h.m_Tail.size());
  return out;
}

// Checks only the length: magic and header size are taken as found and judged by DecodeIndexFile.
// Input that is too short leaves the output untouched.
bool DecodeFileHeader(std::span<const std::uint8_t> bytes, DbFileHeader& out) {
  if (bytes.size() < kFileHeaderSize) return false;
  const std::uint8_t* p = bytes.data();
  std::memcpy(out.m_Magic.data(), p, 8);
  out.m_HeaderSize = le::Get16(p + 8);
  out.m_Reserved = le::Get16(p + 10);
  out.m_Count = le::Get32(p + 12);
  std::memcpy(out.m_Tail.data(), p + 16, out.m_Tail.size());
  return true;
}

std::array<std::uint8_t, kIndexRecordSize> EncodeIndexRecord(const DbIndexRecord& r) {
  std::array<std::uint8_t, kIndexRecordSize> out{};
  std::uint8_t* p = out.data();
  le::Put64(p + 0, r.m_DataPos);
  le::Put32(p + 8, static_cast<std::uint32_t>(r.m_Time));
  // The reserved fields are written with the values they hold, not cleared.
  le::Put32(p + 12, r.m_Reserved0);
  PutSharedFields(p, r);
  // The cast keeps the bit pattern of a negative tilt: -1 is stored as 65535.
  le::Put16(p + 50, static_cast<std::uint16_t>(r.m_Tilt));
  le::Put32(p + 52, r.m_Reserved1);
  le::Put32(p + 56, r.m_Reserved2);
  le::Put32(p + 60, r.m_Reserved3);
  return out;
}

bool DecodeIndexRecord(std::span<const std::uint8_t> bytes, DbIndexRecord& out) {
  // A longer span is accepted and only its first record is read.
  if (bytes.size() < kIndexRecordSize) return false;
  out = LoadIndexRecord(bytes.data());
  return true;
}

std::array<std::uint8_t, kOldIndexRecordSize> EncodeOldIndexRecord(const DbIndexRecord& r) {
  std::array<std::uint8_t, kOldIndexRecordSize> out{};
  std::uint8_t* p = out.data();
  // The old layout has 32 bits for the position, so it can represent only positions below 4 GiB.
  // Bytes 4 to 7 and 12 to 15 stay zero, and tilt and the reserved fields have no place in it.
  le::Put32(p + 0, static_cast<std::uint32_t>(r.m_DataPos));
  le::Put32(p + 8, static_cast<std::uint32_t>(r.m_Time));
  PutSharedFields(p, r);
  return out;
}

bool DecodeOldIndexRecord(std::span<const std::uint8_t> bytes, DbIndexRecord& out) {
  if (bytes.size() < kOldIndexRecordSize) return false;
  const std::uint8_t* p = bytes.data();
  // Resetting first gives the fields that the old layout lacks, such as tilt, their defaults
  // instead of leftovers from the caller's record.
  out = DbIndexRecord{};
  out.m_DataPos = le::Get32(p + 0);
  // The signed cast restores times below zero: 0xFFFFFFFF reads back as -1.
  out.m_Time = static_cast<std::int32_t>(le::Get32(p + 8));
  GetSharedFields(p, out);
  return true;
}

std::optional<std::vector<std::uint8_t>> EncodeIndexFile(const DbFileHeader& header,
                                                         std::span<const DbIndexRecord> records) {
  auto out = BeginIndexFile(header, records.size());
  if (!out) return std::nullopt;
  for (const DbIndexRecord& r : records) AppendRecord(*out, r);
  return out;
}

bool WriteIndexFile(const DbFileHeader& header, const std::vector<DbRecord>& records, const PieceSink& sink) {
  // Asks for zero records so that no room is reserved for the whole file, which goes out in
  // pieces. The real count therefore needs its own range check here and is patched into the header
  // below.
  const auto head = BeginIndexFile(header, 0);
  if (!head || records.size() > std::numeric_limits<std::uint32_t>::max()) return false;
  Pieces pieces(sink);
  std::string& out = pieces.Buffer();
  out.assign(head->begin(), head->end());
  // Has to happen while the header is still in the buffer, before the first call of Next.
  le::Put32(reinterpret_cast<std::uint8_t*>(out.data()) + 12, static_cast<std::uint32_t>(records.size()));
  for (const DbRecord& r : records) {
    const auto bytes = EncodeIndexRecord(r.Persistent());
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Called after a record's bytes are complete; the loop then goes on appending through the same
    // buffer reference.
    pieces.Next();
  }
  return pieces.Finish();
}

std::optional<std::vector<std::uint8_t>> EncodeIndexFile(const DbFileHeader& header,
                                                         const std::vector<DbRecord>& records) {
  std::vector<std::uint8_t> out;
  // Collects the streamed pieces in memory, so this overload and WriteIndexFile give the same
  // bytes. The sink accepts every piece.
  const bool ok = WriteIndexFile(header, records, [&out](std::string_view piece) {
    out.insert(out.end(), piece.begin(), piece.end());
    return true;
  });
  if (!ok) return std::nullopt;
  return out;
}

// The first three errors return without records. A count larger than the file holds also sets an
// error, but the whole records found are still decoded, so a caller can use what is left of a
// truncated file.
IndexFileImage DecodeIndexFile(std::span<const std::uint8_t> bytes) {
  IndexFileImage image;
  if (!DecodeFileHeader(bytes, image.m_Header)) {
    image.m_Error = IndexReadError::kShortHeader;
    return image;
  }
  image.m_Version = image.m_Header.Magic();
  if (image.m_Version != FileMagic::kIndex && image.m_Version != FileMagic::kOldIndex) {
    image.m_Error = IndexReadError::kBadMagic;
    return image;
  }
  const std::size_t start = image.m_Header.m_HeaderSize;
  // A start beyond the end would make the unsigned subtraction below wrap to a huge number. A
  // start exactly at the end is valid and means no records.
  if (start < kFileHeaderSize || start > bytes.size()) {
    image.m_Error = IndexReadError::kBadHeaderSize;
    return image;
  }
  const bool old = image.m_Version == FileMagic::kOldIndex;
  const std::size_t size = old ? kOldIndexRecordSize : kIndexRecordSize;
  const std::size_t whole = (bytes.size() - start) / size;
  const std::size_t count = image.m_Header.m_Count;
  // With room for three and a half records and a count of 5, whole is 3, three records are read
  // and kCountPastEnd is set. With a count of 2, two are read and the bytes after them are ignored
  // without an error.
  const std::size_t n = std::min(whole, count);
  image.m_Records.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto rec = bytes.subspan(start + i * size, size);
    if (old) {
      // The results can be ignored because each subspan has exactly the size its decoder asks for.
      DecodeOldIndexRecord(rec, image.m_Records[i]);
    } else {
      DecodeIndexRecord(rec, image.m_Records[i]);
    }
  }
  if (count > whole) image.m_Error = IndexReadError::kCountPastEnd;
  return image;
}

std::vector<std::uint8_t> EmptyIndexFile() {
  const auto head = EncodeFileHeader(DbFileHeader::NewIndex());
  return std::vector<std::uint8_t>(head.begin(), head.end());
}

std::optional<std::vector<std::uint8_t>> ConvertOldIndexFile(std::span<const std::uint8_t> bytes) {
  const IndexFileImage old = DecodeIndexFile(bytes);
  // A file already in the current layout is refused as well, so an empty answer does not by itself
  // mean damage.
  if (!old.Ok() || old.m_Version != FileMagic::kOldIndex) return std::nullopt;
  // The records keep their order and gain the wider position field. The header is a fresh one: the
  // reserved and tail bytes of the old header are not carried over.
  return EncodeIndexFile(DbFileHeader::NewIndex(), std::span<const DbIndexRecord>(old.m_Records));
}

}  // namespace catalog
