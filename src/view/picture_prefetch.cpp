// The prefetched picture and its path.
#include "view/picture_prefetch.h"

#include <memory>
#include <utility>

#include "res/ids.h"

namespace view {

bool PicturePrefetch::Run(const std::string& path, bool is_picture, ShownSize shown, int edge,
                          PictureDecoder& decoder, const LoadStatus& status) {
  if (status) status(res::msg::kPreloadStarting);
  // Emptied before the decode, so a failed or skipped run leaves nothing that Match could hand
  // out.
  Clear();
  if (is_picture && !path.empty()) {
    DecodedPicture decoded = decoder.Decode(path, shown, edge);
    auto slot = std::make_shared<PictureSlot>();
    slot->m_Edge = edge;
    // The slot is filled while still local and stored together with its path only on success, so
    // the two members belong to the same picture. The empty sink keeps the fill's own messages off
    // the status line.
    if (decoded.failure == LoadFailure::kNone && decoded.image && FillPictureSlot(*decoded.image, *slot, {})) {
      slot_ = std::move(slot);
      path_ = path;
    }
  }
  if (status) status(slot_ ? res::msg::kPreloadDone : res::msg::kPreloadFailed);
  return slot_ != nullptr;
}

std::shared_ptr<const PictureSlot> PicturePrefetch::Match(const std::string& path) const {
  return slot_ && path == path_ ? slot_ : nullptr;
}

void PicturePrefetch::Clear() {
  path_.clear();
  slot_.reset();
}

}  // namespace view
