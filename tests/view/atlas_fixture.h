// A catalogue of plain records (no files) with an atlas size, and an upload
// seam that records what would reach the texture, for the atlas and cache tests.
#pragma once

#include <string>
#include <vector>

#include "catalog/picture_db.h"
#include "catalog/picture_db_test_access.h"
#include "imaging/texture_upload.h"
#include "view/thumbnail_atlas.h"

namespace atlastest {

struct RecordingUpload : TextureUpload {
  struct Call {
    int x, y, width, height;
    const std::uint8_t* bgr;
  };
  std::vector<Call> calls;
  void ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) override {
    calls.push_back({x, y, width, height, bgr});
  }
};

// `count` JPEG picture records "/pics/<i>.jpg", none decoded, every cell free.
inline void FillCatalogue(catalog::CPictureDb& db, int count, int texture_size) {
  for (int i = 0; i < db.GetRecordCount(); ++i) db.FreePixels(i);
  std::vector<catalog::DbRecord> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    records[static_cast<std::size_t>(i)].m_Kind = catalog::kKindPicture;
    records[static_cast<std::size_t>(i)].m_Path = "/pics/" + std::to_string(i) + ".jpg";
  }
  catalog::PictureDbTestAccess::SetRecords(db, std::move(records));
  db.ResetThumbnailSlots();
  db.SetAtlasSize(texture_size);
}

// Gives record `index` a zeroed square of the level's edge.
inline void Decode(catalog::CPictureDb& db, int index, int level = catalog::kBaseTextureLevel) {
  const std::size_t edge = static_cast<std::size_t>(view::LevelEdge(level));
  db.AttachPixels(index, new std::uint8_t[edge * edge * 3](), static_cast<std::uint8_t>(level));
}

}  // namespace atlastest
