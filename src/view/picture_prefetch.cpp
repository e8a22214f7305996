// The prefetched picture and its path.
#include "view/picture_prefetch.h"

#include <utility>

#include "res/ids.h"

namespace view {

bool PicturePrefetch::Run(const std::string& path, bool is_picture, ShownSize shown, int edge,
                          PictureDecoder& decoder, const LoadStatus& status) {
  if (status) status(res::msg::kPreloadStarting);
  Clear();
  if (is_picture && !path.empty()) {
    DecodedPicture decoded = decoder.Decode(path, shown, edge);
    if (decoded.failure == LoadFailure::kNone && decoded.image) {
      image_ = std::move(decoded.image);
      path_ = path;
    }
  }
  if (status) status(image_ ? res::msg::kPreloadDone : res::msg::kPreloadFailed);
  return image_ != nullptr;
}

std::shared_ptr<const CPluginImage> PicturePrefetch::Match(const std::string& path) const {
  return image_ && path == path_ ? image_ : nullptr;
}

void PicturePrefetch::Clear() {
  path_.clear();
  image_.reset();
}

}  // namespace view
