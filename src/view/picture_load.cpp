// A record's picture loaded into a slot, and what the view makes of it.
#include "view/picture_load.h"

#include <utility>

#include "res/ids.h"
#include "res/message_texts.h"
#include "view/picture_prefetch.h"

namespace view {

bool MakeLoadRequest(catalog::CPictureDb& db, int index, int edge, ShownSize shown,
                     const PicturePrefetch& prefetch, LoadRequest& out) {
  // A reused request must not carry over an old path or prefetched slot, so it starts from the
  // defaults.
  out = LoadRequest{};
  out.m_Index = index;
  out.m_Edge = edge;
  out.m_Shown = shown;
  catalog::DbRecord record;
  // Only the path decides the return value. A failed record read here just leaves the rotation at
  // 0.
  if (db.GetRecord(index, record)) out.m_Rotation = record.m_Rotation;
  if (!db.GetPath(index, out.m_Path) || out.m_Path.empty()) return false;
  // The request shares ownership of the slot, so it outlives a Clear or a new prefetch while the
  // load is still running.
  out.m_Prefetched = prefetch.Match(out.m_Path);
  return true;
}

LoadResult LoadPicture(const LoadRequest& request, PictureDecoder& decoder, const LoadStatus& status,
                       const std::atomic<bool>* cancel) {
  LoadResult result;
  result.m_Index = request.m_Index;
  result.m_Path = request.m_Path;
  if (request.m_Prefetched) {
    result.m_PrefetchHit = true;
    if (status) status(res::msg::kPreloadHit);
    // The prefetch keeps its slot for further hits, so the result takes a copy, and the fields set
    // at the end change that copy alone.
    result.m_Slot = *request.m_Prefetched;
    result.m_Loaded = true;
  } else {
    if (status) status(res::msg::kPictureReading);
    DecodedPicture decoded = decoder.Decode(request.m_Path, request.m_Shown, request.m_Edge);
    result.m_Failure = decoded.failure;
    result.m_FileWidth = decoded.width;
    result.m_FileHeight = decoded.height;
    // The decoder is an interface, and a success without an image would be dereferenced below, so
    // it becomes a failure here.
    if (result.m_Failure == LoadFailure::kNone && !decoded.image) result.m_Failure = LoadFailure::kNotDecodable;
    if (result.m_Failure != LoadFailure::kNone) return result;
    // A cancelled load returns with m_Loaded false and m_Failure kNone, which JudgeLoad turns into
    // neither picture nor message. The flag is looked at once, so a cancel does not interrupt the
    // decode or a fill that has begun. Relaxed order is enough, as no other data is read on the
    // strength of the flag.
    if (cancel && cancel->load(std::memory_order_relaxed)) return result;
    result.m_Slot.m_Edge = request.m_Edge;
    if (!FillPictureSlot(*decoded.image, result.m_Slot, status)) {
      result.m_Failure = LoadFailure::kNotDecodable;
      return result;
    }
    result.m_Loaded = true;
  }
  // Both roads meet here. The prefetch is run without a rotation, so the one gathered with the
  // request is put in now, also on a hit.
  result.m_Slot.m_Rotation = request.m_Rotation;
  result.m_Slot.m_SlotNumber = 0;
  result.m_Slot.m_Uploaded = false;
  return result;
}

LoadOutcome JudgeLoad(const LoadResult& result, const std::string& current_path, bool slideshow_running) {
  LoadOutcome out;
  // The path is compared because an index can stand for another record once the catalogue has been
  // re-sorted.
  if (result.m_Path != current_path) {
    out.stale = true;
    return out;
  }
  switch (result.m_Failure) {
    case LoadFailure::kNone:
      out.show = result.m_Loaded;
      break;
    case LoadFailure::kMissingFile:
      out.end_slideshow = slideshow_running;
      out.message = res::FormatMsg(slideshow_running ? res::msg::kSlideshowPictureMissing
                                                     : res::msg::kPictureMissing,
                                   result.m_Path.c_str());
      break;
    case LoadFailure::kTooLarge:
      // Every tick of a slideshow would meet it again: the show ends first.
      out.end_slideshow = slideshow_running;
      out.message = res::FormatStr(res::str::kPictureTooLarge, result.m_Path.c_str(), result.m_FileWidth,
                                   result.m_FileHeight);
      break;
    case LoadFailure::kNotDecodable:
      break;
  }
  return out;
}

}  // namespace view
