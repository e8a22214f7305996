// The thumbnail atlas: records' decoded pixels at a detail level (the edge of
// the square is 2 << level pixels: 6 is the stored 128-pixel thumbnail, 7 to
// 10 come from the JPEG file itself), placed into 128-pixel cells of the
// atlas's T x T pages when drawn (larger levels always on page 0). The cell table and the pixels belong to the
// catalogue; this decides levels and cells and hands pixels to the upload
// seam. User-interface thread only.
#pragma once

#include <vector>

#include "catalog/picture_db.h"
#include "imaging/texture_upload.h"

namespace view {

inline constexpr int kAtlasCellEdge = 128;
inline constexpr int kLargestLevel = 10;

// Pixels on a side at a detail level.
constexpr int LevelEdge(int level) { return 2 << level; }
// The JPEG scale for decoding a picture of width x height towards an edge:
// m := the smaller of width / edge and height / edge (whole numbers); 2 below
// 3, 4 below 8, else 8.
int LargeLevelJpegScale(int width, int height, int edge);
// Whether a detail level of 7 to 10 fits a texture of size T.
bool LargeLevelFits(int level, int texture_size);

// Decodes a record's pixels; the catalogue owns what is attached.
class ThumbnailSource {
 public:
  virtual ~ThumbnailSource() = default;
  // Level 6 from the stored payload (a note's text for a note); false only
  // for an index outside the catalogue.
  virtual bool DecodeStored(catalog::CPictureDb& db, int index) = 0;
  // Levels 7 to 10 from the picture file; true when the record holds them.
  virtual bool DecodeLarge(catalog::CPictureDb& db, int index, int level) = 0;
};

// Makes sure record `index` holds pixels of a usable level: pixels already
// there stay when they are of `level`, or the record is no picture or no
// JPEG; otherwise they are replaced, a larger level falling back on the stored
// thumbnail. False for an index outside the catalogue.
bool EnsureThumbnail(catalog::CPictureDb& db, int index, int level, ThumbnailSource& source);

struct TextureRect {
  float m_S0 = 0, m_T0 = 0, m_S1 = 0, m_T1 = 0;
  int m_Page = 0;  // the atlas page the rectangle lies on
  bool operator==(const TextureRect&) const = default;
};

// How many level-6 cells one frame may upload. Cells beyond it are left
// for the following frames and their records drawn without pixels meanwhile
// (`deferred` tells the frame to ask for another). A larger level's upload
// frees the cells drawn after it, so a frame that uploads one lifts the bound:
// those cells would otherwise never come back.
struct UploadBudget {
  static constexpr int kCellsPerFrame = 32;
  int cells_left = kCellsPerFrame;
  bool deferred = false;
};

// Puts record `index`'s pixels into the atlas when they are not there yet
// (through the seam's column of pages) and gives their texture rectangle. A level-6 thumbnail keeps its
// cell until the cell is released (no upload while it stays); a larger level
// is uploaded at (0, 0) every time and frees every cell it overwrote. False
// (nothing uploaded) for a record without pixels, a note (its pixels are its
// text), an atlas without cells or a level larger than the texture, and for a
// level-6 thumbnail without a cell once `budget` (when given) is spent.
bool BindThumbnail(catalog::CPictureDb& db, int index, TextureUpload& upload, TextureRect& out,
                   UploadBudget* budget = nullptr);

// Uploads, before a frame draws anything, the level-6 thumbnails of
// `indices` that hold no cell yet, in order, into free cells only, as far as
// the budget goes: an upload into a texture that the frame's earlier squares
// still sample would wait for them to be drawn. Records without pixels,
// notes and larger levels are left to BindThumbnail. Returns the uploads.
int UploadNewCells(catalog::CPictureDb& db, const std::vector<int>& indices,
                   TextureUpload& upload, UploadBudget& budget);

}  // namespace view
