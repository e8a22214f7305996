// The prefetch of the single-picture view: the picture the next step will
// probably show, decoded and fitted into a slot ahead, on the user-interface
// thread right after a step, kept with its path. A later load of the same
// path (byte for byte) copies the slot without reading the file, and it stays
// for further hits; the next prefetch replaces it.
#pragma once

#include <memory>
#include <string>

#include "imaging/picture_slot.h"
#include "view/picture_decoder.h"
#include "view/picture_load.h"

namespace view {

class PicturePrefetch {
 public:
  // Forgets the old picture, then decodes `path` when `is_picture` (a
  // picture record with a known path) and fits it into a slot of `edge`.
  // Status: "preloading", then "preloaded" or "could not preload". True when
  // a picture is held.
  bool Run(const std::string& path, bool is_picture, ShownSize shown, int edge, PictureDecoder& decoder,
           const LoadStatus& status);
  // The fitted picture when it was prefetched from exactly this path, else null.
  std::shared_ptr<const PictureSlot> Match(const std::string& path) const;
  bool Valid() const { return slot_ != nullptr; }
  void Clear();

 private:
  std::string path_;
  std::shared_ptr<const PictureSlot> slot_;
};

}  // namespace view
