// Decoding records' thumbnails for the atlas: level 6 from the JPEG stored in
// the record's data-file block (a note's text for a note), levels 7 to 10 from
// the picture file at a reduced JPEG scale, resampled to the level's square.
// A stored thumbnail that cannot be read or decoded becomes mid grey, so it is
// decoded, and reported, once.
#pragma once

#include "view/thumbnail_atlas.h"

namespace view {

class CatalogThumbnailSource : public ThumbnailSource {
 public:
  bool DecodeStored(catalog::CPictureDb& db, int index) override;
  bool DecodeLarge(catalog::CPictureDb& db, int index, int level) override;
};

}  // namespace view
