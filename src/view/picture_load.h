// One load of a record's picture into a slot, as the single-picture view runs
// it on either road (a worker thread, or at once): the request gathered on the
// user-interface thread from the catalogue, the load itself (a prefetch hit or
// a decode, then the fill), and what the view makes of the result. The load
// touches nothing but its request, its decoder and its status sink, so it may
// run on any thread; the request and the judgement belong to the UI thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "catalog/picture_db.h"
#include "imaging/picture_slot.h"
#include "platform/dialogs.h"
#include "view/picture_decoder.h"

namespace view {

class PicturePrefetch;

// Message ids as the load posts them (resampling, preload hit, reading...).
using LoadStatus = std::function<void(int message_id)>;

struct LoadRequest {
  int m_Index = -1;
  std::string m_Path;
  double m_Rotation = 0;  // degrees, the record's
  int m_Edge = 0;         // the slot's edge, the texture size
  ShownSize m_Shown;
  // The prefetched picture, fitted, when it came from this very path.
  std::shared_ptr<const PictureSlot> m_Prefetched;
};

struct LoadResult {
  int m_Index = -1;
  std::string m_Path;  // the path that was asked for
  bool m_Loaded = false;
  LoadFailure m_Failure = LoadFailure::kNone;
  int m_FileWidth = 0;  // the size in the file, for a picture too large
  int m_FileHeight = 0;
  bool m_PrefetchHit = false;
  PictureSlot m_Slot;  // filled, with the request's rotation, when loaded
};

// Copies out what a load of record `index` needs: its path and rotation, the
// edge and shown size, and the prefetched picture when its path matches.
// False when the record cannot be read or has no path.
bool MakeLoadRequest(catalog::CPictureDb& db, int index, int edge, ShownSize shown,
                     const PicturePrefetch& prefetch, LoadRequest& out);

// The load: a copy of the prefetched slot (status "preload hit"), or a
// decode (status "reading") and the slot filled from it. When `cancel` is
// set before the fill, the result is left unloaded.
LoadResult LoadPicture(const LoadRequest& request, PictureDecoder& decoder, const LoadStatus& status,
                       const std::atomic<bool>* cancel = nullptr);

// What the view does with a finished load.
struct LoadOutcome {
  bool show = false;           // the slot goes into slot 0 and the view shows it
  bool stale = false;          // the record no longer holds the path asked for
  bool end_slideshow = false;  // before the message
  std::string message;         // an error box, empty for none
  platform::MsgIcon icon = platform::MsgIcon::kError;
};

// Judges a result against the path record m_Index holds now: a result for
// another path is dropped unseen. A missing file reports with the slideshow's
// message or the plain one, a picture too large with its size, each ending a
// running slideshow first; an undecodable picture shows nothing.
LoadOutcome JudgeLoad(const LoadResult& result, const std::string& current_path, bool slideshow_running);

}  // namespace view
