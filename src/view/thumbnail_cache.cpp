// Preloading and eviction of decoded thumbnails.
#include "view/thumbnail_cache.h"

#include <algorithm>

namespace view {

// Decodes thumbnails near the visible records ahead of need and frees distant ones. The caller
// keeps the tick counter, and the answer here says whether PreloadThumbnails or TrimThumbnailCache
// is due. Both measure their window from the first and last visible index, so trimming does not
// free what preloading has just filled for the same items.
CacheTick AdvanceCacheTick(int& tick) {
  ++tick;
  if (tick <= 5) return CacheTick::kPreload;
  tick = 0;
  return CacheTick::kTrim;
}

bool PreloadThumbnails(catalog::CPictureDb& db, const std::vector<int>& visible,
                       ThumbnailSource& source, ThumbnailCacheHost& host) {
  if (visible.size() < 2) return false;
  const int from = std::max(visible.front() - kPreloadReach, 0);
  const int to = std::min(visible.back() + kPreloadReach, db.GetRecordCount() - 1);
  for (int i = from; i <= to; ++i) {
    if (db.Records()[static_cast<std::size_t>(i)].m_Pixels == nullptr) {
      EnsureThumbnail(db, i, catalog::kBaseTextureLevel, source);
      host.DecodedCountChanged();
    }
    // Asked after each record, so even with input waiting a call gets one record further.
    if (host.InputPending()) break;
  }
  return true;
}

bool TrimThumbnailCache(catalog::CPictureDb& db, const std::vector<int>& visible, int cache_limit,
                        ThumbnailCacheHost& host) {
  if (db.GetDecodedCount() < cache_limit || visible.size() < 2) return false;
  // True tells the loops below to stop, because the count has fallen under the limit.
  const auto free_one = [&](int i) {
    if (db.Records()[static_cast<std::size_t>(i)].m_Pixels == nullptr) return false;
    db.FreePixels(i);
    host.DecodedCountChanged();
    return db.GetDecodedCount() < cache_limit;
  };
  // With records 200 to 220 visible, this loop frees down to 346 and the next one from 0 up to 74.
  const int far_end = visible.back() + kPreloadReach + 1;
  for (int i = db.GetRecordCount() - 1; i >= far_end && i >= 0; --i) {
    if (free_one(i)) return true;
  }
  const int near_end = std::min(visible.front() - kPreloadReach - 1, db.GetRecordCount() - 1);
  for (int i = 0; i <= near_end; ++i) {
    if (free_one(i)) break;
  }
  return true;
}

}  // namespace view
