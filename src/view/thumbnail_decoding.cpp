// Stored and large thumbnails through KitImage.
#include "view/thumbnail_decoding.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "catalog/note_payload.h"
#include "imaging/codecs/codec.h"
#include "imaging/kit_image.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"

namespace view {

namespace {

// Turns a record's stored payload or its picture file into a newly allocated buffer and attaches
// it to the catalogue. DecodeStored covers pictures, other files and notes, and puts a grey square
// in place of a picture it cannot read or decode. DecodeLarge reads the JPEG file and answers
// false on failure, which lets EnsureThumbnail fall back on DecodeStored. Both record whether the
// file exists, and both catch a failed allocation so that it does not reach the caller.
constexpr std::size_t kThumbBytes = 128 * 128 * 3;

// The whole record is copied, changed in one field and written back; when it cannot be read,
// nothing is written.
void SetFileExists(catalog::CPictureDb& db, int index, bool exists) {
  catalog::DbRecord r;
  if (!db.GetRecord(index, r)) return;
  r.m_FileExists = exists ? 1 : 0;
  db.SetRecord(index, r);
}

// The index must have been checked by the caller. An empty payload counts as a failed read.
bool ReadPayload(catalog::CPictureDb& db, int index, std::vector<std::uint8_t>& out) {
  const std::size_t length = db.Records()[static_cast<std::size_t>(index)].m_DataLength;
  out.assign(length, 0);
  return length > 0 && db.GetDataWO(index, out.data(), length);
}

// The 49152 bytes of a valid 128 x 128 24-bit JPEG, else mid grey.
void DecodeStoredJpeg(const std::vector<std::uint8_t>& payload, std::uint8_t* pixels) {
  KitImage image(payload.data(), payload.size(), codecs::kTypeJpeg);
  // The pixels are copied in one block, which is right only for rows without padding: 128 rows of
  // 384 bytes make the 49152. A picture of another size or depth would be read wrongly or past its
  // end.
  if (image.IsValid() && image.GetWidth() == 128 && image.GetHeight() == 128 && image.GetBpp() == 24 &&
      image.GetEffWidth() == 128 * 3) {
    std::memcpy(pixels, image.GetBits(0), kThumbBytes);
  } else {
    std::memset(pixels, 128, kThumbBytes);
  }
}

// The note's text and its terminating zero (empty for a payload too short to
// hold one).
std::uint8_t* CopyNoteText(const std::vector<std::uint8_t>& payload) {
  const std::optional<catalog::NoteContent> note = catalog::ParseNotePayload(payload);
  const std::string text = note ? note->m_Text : std::string();
  // The buffer is as long as the text, "abc" taking 4 bytes, and not kThumbBytes. Code that takes
  // m_Pixels for an image must leave notes out, as IsBindable does.
  auto* out = new std::uint8_t[text.size() + 1];
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace

bool CatalogThumbnailSource::DecodeStored(catalog::CPictureDb& db, int index) {
  if (!db.IsValidIndex(index)) {
    platform::ShowMessage("Decode JPEG SIZE ERROR", platform::MsgIcon::kWarning);
    return false;
  }
  const catalog::DbRecord& r = db.Records()[static_cast<std::size_t>(index)];
  std::vector<std::uint8_t> payload;
  try {
    if (r.m_Kind == catalog::kKindPicture || r.m_Kind == catalog::kKindOtherFile) {
      const bool read = ReadPayload(db, index, payload);
      if (!read) platform::ShowMessage("UpdateList DB INVALID Error", platform::MsgIcon::kWarning);
      auto* pixels = new std::uint8_t[kThumbBytes];
      if (read) {
        DecodeStoredJpeg(payload, pixels);
      } else {
        // A grey square is attached even after a failed read, so PreloadThumbnails finds pixels
        // and does not try the record again on every pass.
        std::memset(pixels, 128, kThumbBytes);
      }
      db.AttachPixels(index, pixels, catalog::kBaseTextureLevel);
      SetFileExists(db, index, platform::FileExists(r.m_Path));
    } else if (r.m_Kind == catalog::kKindNote) {
      if (!ReadPayload(db, index, payload)) {
        platform::ShowMessage("DECODE FUSEN INVALID Error", platform::MsgIcon::kNone);
        // True says only that the index was good; the note still has no pixels, so callers must
        // look at m_Pixels.
        return true;
      }
      db.AttachPixels(index, CopyNoteText(payload), catalog::kBaseTextureLevel);
    }
  } catch (const std::bad_alloc&) {
    // Nothing attached; the record is tried again later.
  }
  return true;
}

bool CatalogThumbnailSource::DecodeLarge(catalog::CPictureDb& db, int index, int level) {
  if (!db.IsValidIndex(index) || !LargeLevelFits(level, db.AtlasSize())) return false;
  const catalog::DbRecord& r = db.Records()[static_cast<std::size_t>(index)];
  const int edge = LevelEdge(level);
  const bool exists = platform::FileExists(r.m_Path);
  // The flag is stored before the early return, so a missing file is recorded too.
  SetFileExists(db, index, exists);
  if (!exists) return false;
  platform::ProgressSink* busy = db.Progress();
  // No return may be added between here and Busy(false), or the busy state would stay on; a failed
  // allocation is caught for the same reason.
  if (busy != nullptr) busy->Busy(true);
  bool done = false;
  try {
    KitImage image;
    // The scale has to be set before Load, since it governs how the JPEG is decoded.
    image.SetJpegScale(LargeLevelJpegScale(r.m_Width, r.m_Height, edge));
    if (image.Load(r.m_Path, codecs::kTypeJpeg) && image.IsValid()) {
      // Pictures of 8 bits or fewer, such as grey JPEGs, are widened first, because the copy below
      // accepts only 24 bits.
      if (image.GetBpp() <= 8) image.IncreaseBpp(24);
      const std::size_t bytes = static_cast<std::size_t>(edge) * edge * 3;
      // Both sides become `edge`, so the proportions are not kept: at level 8 a 4000 x 3000
      // picture becomes 512 x 512, or 786432 bytes.
      if (image.Resample(edge, edge, KitImage::kResampleNearest) && image.GetBpp() == 24 &&
          image.GetEffWidth() == static_cast<std::size_t>(edge) * 3) {
        auto* pixels = new std::uint8_t[bytes];
        std::memcpy(pixels, image.GetBits(0), bytes);
        // Success is what the catalogue answers, not merely that the decoding worked.
        done = db.AttachPixels(index, pixels, static_cast<std::uint8_t>(level));
      }
    }
  } catch (const std::bad_alloc&) {
    done = false;
  }
  if (busy != nullptr) busy->Busy(false);
  return done;
}

}  // namespace view
