// Decoding thumbnails from a connected catalogue: the stored JPEG, the grey
// fallbacks and their messages, note texts held to their payload, and large
// levels from the picture file.
#include "view/thumbnail_decoding.h"

#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "catalog/note_payload.h"
#include "catalog/tool_catalog_fixture.h"
#include "imaging/codecs/codec.h"
#include "imaging/kit_image.h"
#include "imaging/solid_picture.h"

namespace {

// A solid colour gives every pixel the same expected value, whatever position a test samples.
// EXPECT is used because ASSERT cannot return from a function that yields a value.
std::vector<std::uint8_t> JpegBytes(int w, int h, KitColor c) {
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(SolidPicture(w, h, c).Encode(out, codecs::kTypeJpeg));
  return out;
}

// Adds records to a catalogue on disk and decodes them through the real source, while the scripted
// responder collects the messages that the tests read back.
class ThumbnailDecodingTest : public tooltest::ToolCatalog {
 protected:
  // A record of `kind` with `payload`; the file is written when `on_disk`.
  int AddRecord(const std::string& name, const std::vector<std::uint8_t>& payload,
                std::uint8_t kind = catalog::kKindPicture, bool on_disk = true, int width = 640,
                int height = 480) {
    const std::string path = pics_ + name;
    if (on_disk) WriteFile(path, 100);
    catalog::DbRecord r;
    r.m_Kind = kind;
    // The length field has 16 bits, so a payload must stay below 65536 bytes or the stored length
    // would wrap.
    r.m_DataLength = static_cast<std::uint16_t>(payload.size());
    r.m_Width = static_cast<std::uint16_t>(width);
    r.m_Height = static_cast<std::uint16_t>(height);
    EXPECT_TRUE(db_.AddData(path, payload, r, 640, 480, 128, 128, -1, false));
    return db_.GetRecordCount() - 1;
  }
  const catalog::DbRecord& Record(int i) { return db_.Records()[static_cast<std::size_t>(i)]; }

  platform::ScriptedResponder dialogs_;
  view::CatalogThumbnailSource source_;
};

}  // namespace

TEST_F(ThumbnailDecodingTest, StoredJpegOrMidGrey) {
  const KitColor colour{40, 120, 200, 0};
  // The pixels come from the catalogue's own data, so a missing picture file still gives its
  // thumbnail and only clears m_FileExists. A payload that is no JPEG, or one that is not 128 x
  // 128, becomes grey without a message.
  const struct {
    const char* name;
    std::vector<std::uint8_t> payload;
    bool on_disk;
    bool grey;
  } kCases[] = {
      {"a stored thumbnail", JpegBytes(128, 128, colour), true, false},
      {"the file is gone", JpegBytes(128, 128, colour), false, false},
      {"not a JPEG", std::vector<std::uint8_t>(700, 0x5A), true, true},
      {"a JPEG of the wrong size", JpegBytes(64, 64, colour), true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int i = AddRecord(std::string(c.name) + ".jpg", c.payload, catalog::kKindPicture, c.on_disk);
    // Records from earlier cases stay decoded, so the count is compared with its value just before
    // this decode.
    const int before = db_.GetDecodedCount();
    ASSERT_TRUE(source_.DecodeStored(db_, i));
    const catalog::DbRecord& r = Record(i);
    ASSERT_NE(r.m_Pixels, nullptr);
    EXPECT_EQ(r.m_TextureLevel, 6);
    EXPECT_EQ(db_.GetDecodedCount(), before + 1);
    EXPECT_EQ(r.m_FileExists, c.on_disk ? 1 : 0);
    // Samples one pixel in 997, about 17 of the 16384. The step is a multiple of 3, so p stays on
    // a blue byte and p + 2 on a red one. As 997 shares no factor with 128, the samples fall in
    // different columns.
    for (std::size_t p = 0; p < 128 * 128 * 3; p += 3 * 997) {
      if (c.grey) {
        EXPECT_EQ(r.m_Pixels[p], 128);
        EXPECT_EQ(r.m_Pixels[p + 2], 128);
      } else {
        // JPEG is lossy, so the colour may be off by a few steps.
        EXPECT_NEAR(r.m_Pixels[p], colour.blue, 6);
        EXPECT_NEAR(r.m_Pixels[p + 2], colour.red, 6);
      }
    }
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(ThumbnailDecodingTest, UnreadablePayloadIsGreyAndReportedOnce) {
  const int i = AddRecord("cut.jpg", JpegBytes(128, 128, {1, 2, 3, 0}));
  // The data file loses the block's end.
  ASSERT_EQ(truncate(db_.DataPath().c_str(), static_cast<off_t>(Record(i).m_DataPos + 50)), 0);
  ASSERT_TRUE(view::EnsureThumbnail(db_, i, 6, source_));
  ASSERT_NE(Record(i).m_Pixels, nullptr);
  EXPECT_EQ(Record(i).m_Pixels[0], 128);
  EXPECT_EQ(db_.GetDecodedCount(), 1);
  const std::size_t shown = dialogs_.messages.size();
  ASSERT_GE(shown, 1u);
  EXPECT_EQ(dialogs_.messages.back().text, "UpdateList DB INVALID Error");
  // A second paint finds the grey thumbnail and asks nothing again.
  ASSERT_TRUE(view::EnsureThumbnail(db_, i, 6, source_));
  EXPECT_EQ(dialogs_.messages.size(), shown);

  // Only one record exists, so index 99 is out of range: the decode is refused with a message of
  // its own.
  EXPECT_FALSE(source_.DecodeStored(db_, 99));
  EXPECT_EQ(dialogs_.messages.back().text, "Decode JPEG SIZE ERROR");
}

TEST_F(ThumbnailDecodingTest, NoteTextIsHeldToItsPayload) {
  const catalog::DbNoteHeader header = catalog::MakeNoteHeader(0, 0xFFFFFF, 1, 2);
  std::vector<std::uint8_t> honest = *catalog::BuildNotePayload(header, "hello note");
  // Only the length bytes differ from the honest payload, so a different result can come only from
  // them.
  std::vector<std::uint8_t> lying = honest;
  lying[92] = 0x00, lying[93] = 0x00, lying[94] = 0xFF, lying[95] = 0x7F;  // a huge length
  const struct {
    const char* name;
    std::vector<std::uint8_t> payload;
  } kCases[] = {{"honest", honest}, {"lying length", lying}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int i = AddRecord(std::string("__MORVU_FUSEN_") + c.name, c.payload, catalog::kKindNote, false);
    ASSERT_TRUE(source_.DecodeStored(db_, i));
    ASSERT_NE(Record(i).m_Pixels, nullptr);
    const std::string text(reinterpret_cast<const char*>(Record(i).m_Pixels));
    // Only the ten characters of the text are compared, since a wrong length may bring in payload
    // bytes that follow it. The size check then keeps the whole text shorter than the payload.
    EXPECT_EQ(text.substr(0, 10), "hello note");
    EXPECT_LT(text.size(), c.payload.size());
  }
}

TEST_F(ThumbnailDecodingTest, LargeLevelsFromTheFileWhenTheyFit) {
  // The picture is saved before the record is added, and AddRecord is told not to write a file,
  // since that would replace the picture. The stored thumbnail is black and the file is mostly
  // green, so the colour found later tells which of them was decoded.
  const std::string file = pics_ + "big.jpg";
  ASSERT_TRUE(SolidPicture(1024, 768, {10, 200, 90, 0}).Save(file, codecs::kTypeJpeg));
  const int i = AddRecord("big.jpg", JpegBytes(128, 128, {0, 0, 0, 0}), catalog::kKindPicture, false,
                          1024, 768);
  db_.SetAtlasSize(2048);

  ASSERT_TRUE(source_.DecodeLarge(db_, i, 8));
  EXPECT_EQ(Record(i).m_TextureLevel, 8);
  EXPECT_EQ(Record(i).m_FileExists, 1);
  // Level 8 is 512 pixels square with three bytes each, in blue, green, red order. The last pixel
  // is filled even though the picture is 1024 x 768.
  EXPECT_NEAR(Record(i).m_Pixels[512 * 512 * 3 - 2], 200, 6);  // green of the last pixel
  EXPECT_EQ(db_.GetDecodedCount(), 1);

  EXPECT_FALSE(source_.DecodeLarge(db_, i, 11));
  db_.SetAtlasSize(1024);
  EXPECT_FALSE(source_.DecodeLarge(db_, i, 10));  // 2048 pixels do not fit
  // The refused calls left the level 8 pixels in place.
  EXPECT_EQ(Record(i).m_TextureLevel, 8);

  // The file is gone: refused, and the record knows it; EnsureThumbnail then
  // falls back on the stored thumbnail.
  ASSERT_EQ(unlink(file.c_str()), 0);
  // Level 9 is 1024 pixels and just fits the texture, so the refusal here comes from the missing
  // file.
  EXPECT_FALSE(source_.DecodeLarge(db_, i, 9));
  EXPECT_EQ(Record(i).m_FileExists, 0);
  ASSERT_TRUE(view::EnsureThumbnail(db_, i, 9, source_));
  EXPECT_EQ(Record(i).m_TextureLevel, 6);
  // Replacing the large level with the stored one leaves the count at one.
  EXPECT_EQ(db_.GetDecodedCount(), 1);
}
