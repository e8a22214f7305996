// Detail levels and atlas cells.
#include "view/thumbnail_atlas.h"

#include <algorithm>

#include "imaging/codecs/codec.h"
#include "imaging/picture_types.h"

namespace view {

namespace {

bool IsJpegPicture(const catalog::DbRecord& r) {
  return r.m_Kind == catalog::kKindPicture && Path2CxType(r.m_Path) == codecs::kTypeJpeg;
}

}  // namespace

int LargeLevelJpegScale(int width, int height, int edge) {
  if (edge <= 0) return 8;
  const int m = std::min(width / edge, height / edge);
  if (m < 3) return 2;
  if (m < 8) return 4;
  return 8;
}

bool LargeLevelFits(int level, int texture_size) {
  return level > catalog::kBaseTextureLevel && level <= kLargestLevel &&
         LevelEdge(level) <= texture_size;
}

bool EnsureThumbnail(catalog::CPictureDb& db, int index, int level, ThumbnailSource& source) {
  if (!db.IsValidIndex(index)) return false;
  const catalog::DbRecord& r = db.Records()[static_cast<std::size_t>(index)];
  if (r.m_Pixels != nullptr) {
    if (r.m_TextureLevel == level || !IsJpegPicture(r)) return true;
    db.FreePixels(index);
  }
  if (level != catalog::kBaseTextureLevel && IsJpegPicture(r) &&
      source.DecodeLarge(db, index, level)) {
    return true;
  }
  return source.DecodeStored(db, index);
}

bool BindThumbnail(catalog::CPictureDb& db, int index, TextureUpload& upload, TextureRect& out) {
  if (!db.IsValidIndex(index)) return false;
  const catalog::DbRecord& r = db.Records()[static_cast<std::size_t>(index)];
  const float size = static_cast<float>(db.AtlasSize());
  const int edge = LevelEdge(r.m_TextureLevel);
  if (r.m_Pixels == nullptr || r.IsNote() || db.CellsPerSide() <= 0 || edge > db.AtlasSize()) {
    return false;
  }
  if (edge != kAtlasCellEdge) {
    upload.ReplaceBgr(0, 0, edge, edge, r.m_Pixels);
    db.ReleaseThumbnailSlots();
    out = {0, 0, edge / size, edge / size};
    return true;
  }
  int cell = db.HeldAtlasCell(index);
  if (cell < 0) {
    cell = db.TakeAtlasCell(index);
    if (cell < 0) return false;
    // Page p's rows start at y = p * T on the seam.
    const int n = db.CellsPerSide();
    const int y = r.m_AtlasRow / n * db.AtlasSize() + r.m_AtlasRow % n * kAtlasCellEdge;
    upload.ReplaceBgr(r.m_AtlasColumn * kAtlasCellEdge, y, kAtlasCellEdge, kAtlasCellEdge,
                      r.m_Pixels);
  }
  const int n = db.CellsPerSide();
  const int column = r.m_AtlasColumn;
  const int row = r.m_AtlasRow % n;  // within its page
  out = {column * kAtlasCellEdge / size, row * kAtlasCellEdge / size,
         (column + 1) * kAtlasCellEdge / size, (row + 1) * kAtlasCellEdge / size,
         r.m_AtlasRow / n};
  return true;
}

}  // namespace view
