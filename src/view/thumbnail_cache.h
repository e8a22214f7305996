// Keeping decoded thumbnails around the items in view: on five ticks of every
// six, level-6 thumbnails are decoded ahead of time within 125 records of the
// visible ones; on the sixth, decoded thumbnails beyond that window are freed
// while more than the cache limit are held, the far end first. The visible
// items are record indices in ascending order (the first and the last bound
// the window). User-interface thread only.
#pragma once

#include <vector>

#include "catalog/picture_db.h"
#include "view/thumbnail_atlas.h"

namespace view {

// Records on either side of the visible ones that preloading fills and
// eviction never touches.
inline constexpr int kPreloadReach = 125;

enum class CacheTick { kPreload, kTrim };
// Advances the tick counter: ticks 1 to 5 preload, the sixth trims and
// starts the count again.
CacheTick AdvanceCacheTick(int& tick);

// The view's side of the cache work.
class ThumbnailCacheHost {
 public:
  virtual ~ThumbnailCacheHost() = default;
  // True when user input waits; preloading stops at once (timer ticks do not count).
  virtual bool InputPending() = 0;
  // The number of decoded thumbnails changed (the counter in the status line).
  virtual void DecodedCountChanged() = 0;
};

// False when fewer than two items are visible; preloading starts from the
// first record of the window again on every call.
bool PreloadThumbnails(catalog::CPictureDb& db, const std::vector<int>& visible,
                       ThumbnailSource& source, ThumbnailCacheHost& host);
// False when fewer than `cache_limit` thumbnails are decoded or fewer than two
// items are visible. Frees from the last record down to 126 past the last
// visible one, then from record 0 up to 126 before the first, until fewer than
// `cache_limit` are held.
bool TrimThumbnailCache(catalog::CPictureDb& db, const std::vector<int>& visible, int cache_limit,
                        ThumbnailCacheHost& host);

}  // namespace view
