// Detail levels and atlas cells.
#include "view/thumbnail_atlas.h"

#include <algorithm>
#include <limits>

#include "imaging/codecs/codec.h"
#include "imaging/picture_types.h"

namespace view {

namespace {

// Decides at which detail level a record's pixels are held and copies them into the atlas texture
// for drawing. EnsureThumbnail comes first, since BindThumbnail and UploadNewCells pass over
// records without pixels. UploadNewCells can then fill free cells ahead of drawing, and
// BindThumbnail uploads what still lacks a cell and answers the texture rectangle. Those two draw
// on the same UploadBudget, and the cell positions they use are kept in the catalogue's records.
bool IsJpegPicture(const catalog::DbRecord& r) {
  return r.m_Kind == catalog::kKindPicture && Path2CxType(r.m_Path) == codecs::kTypeJpeg;
}

}  // namespace

int LargeLevelJpegScale(int width, int height, int edge) {
  if (edge <= 0) return 8;
  // A 4000 x 3000 picture towards edge 512 gives min(7, 5) = 5 and so scale 4; towards 1024 it
  // gives min(3, 2) = 2 and so scale 2.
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
  // The old pixels are gone by now, so a failed large decode must go on to the stored thumbnail or
  // the record would stay without any.
  if (level != catalog::kBaseTextureLevel && IsJpegPicture(r) &&
      source.DecodeLarge(db, index, level)) {
    return true;
  }
  return source.DecodeStored(db, index);
}

namespace {

bool IsBindable(const catalog::CPictureDb& db, const catalog::DbRecord& r) {
  // The test for cells also protects the divisions by CellsPerSide() in UploadCell and
  // BindThumbnail.
  return r.m_Pixels != nullptr && !r.IsNote() && db.CellsPerSide() > 0 &&
         LevelEdge(r.m_TextureLevel) <= db.AtlasSize();
}

// Takes a cell for record `index` and uploads its 128 x 128 pixels there;
// false when no cell could be had.
bool UploadCell(catalog::CPictureDb& db, int index, TextureUpload& upload) {
  if (db.TakeAtlasCell(index) < 0) return false;
  const catalog::DbRecord& r = db.Records()[static_cast<std::size_t>(index)];
  // Page p's rows start at y = p * T on the seam.
  const int n = db.CellsPerSide();
  // Rows are counted through all pages. With T = 1024 and 8 cells a side, row 19 is row 3 of page
  // 2, so y = 2 * 1024 + 3 * 128 = 2432.
  const int y = r.m_AtlasRow / n * db.AtlasSize() + r.m_AtlasRow % n * kAtlasCellEdge;
  upload.ReplaceBgr(r.m_AtlasColumn * kAtlasCellEdge, y, kAtlasCellEdge, kAtlasCellEdge,
                    r.m_Pixels);
  return true;
}

}  // namespace

bool BindThumbnail(catalog::CPictureDb& db, int index, TextureUpload& upload, TextureRect& out,
                   UploadBudget* budget) {
  if (!db.IsValidIndex(index)) return false;
  const catalog::DbRecord& r = db.Records()[static_cast<std::size_t>(index)];
  if (!IsBindable(db, r)) return false;
  const float size = static_cast<float>(db.AtlasSize());
  const int edge = LevelEdge(r.m_TextureLevel);
  if (edge != kAtlasCellEdge) {
    upload.ReplaceBgr(0, 0, edge, edge, r.m_Pixels);
    // The square just uploaded lies over the cells at the page's origin, so their records must
    // lose them and upload again; otherwise they would show parts of this picture.
    db.ReleaseThumbnailSlots();
    if (budget != nullptr) budget->cells_left = std::numeric_limits<int>::max();
    out = {0, 0, edge / size, edge / size};
    return true;
  }
  // A record that already holds its cell skips the budget, so it can be drawn even when no uploads
  // are left.
  if (db.HeldAtlasCell(index) < 0) {
    if (budget != nullptr && budget->cells_left <= 0) {
      budget->deferred = true;
      return false;
    }
    if (!UploadCell(db, index, upload)) return false;
    if (budget != nullptr) --budget->cells_left;
  }
  const int n = db.CellsPerSide();
  const int column = r.m_AtlasColumn;
  const int row = r.m_AtlasRow % n;  // within its page
  // `size` is a float, so these divisions keep their fractions: column 3 with T = 1024 runs from
  // 0.375 to 0.5. The row is taken within its page, and the page number goes along separately.
  out = {column * kAtlasCellEdge / size, row * kAtlasCellEdge / size,
         (column + 1) * kAtlasCellEdge / size, (row + 1) * kAtlasCellEdge / size,
         r.m_AtlasRow / n};
  return true;
}

int UploadNewCells(catalog::CPictureDb& db, const std::vector<int>& indices,
                   TextureUpload& upload, UploadBudget& budget) {
  int uploads = 0;
  for (const int index : indices) {
    if (budget.cells_left <= 0) break;
    if (!db.IsValidIndex(index) || db.HeldAtlasCell(index) >= 0) continue;
    const catalog::DbRecord& r = db.Records()[static_cast<std::size_t>(index)];
    if (!IsBindable(db, r) || LevelEdge(r.m_TextureLevel) != kAtlasCellEdge) continue;
    // With no free cell the later records cannot be served either, so the loop ends. Asking first
    // keeps TakeAtlasCell from being called on a full atlas.
    if (!db.HasFreeAtlasCell() || !UploadCell(db, index, upload)) break;
    --budget.cells_left;
    ++uploads;
  }
  return uploads;
}

}  // namespace view
