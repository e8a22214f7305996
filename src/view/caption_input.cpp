// The caption of one record (see caption_input.h).
#include "view/caption_input.h"

#include "imaging/jpeg_comment.h"
#include "platform/local_time.h"

namespace view {

std::optional<CaptionInput> CaptionInputOf(catalog::CPictureDb& db, int record,
                                           const ViewState& state) {
  catalog::DbRecord r;
  if (record < 0 || !db.GetRecord(record, r)) return std::nullopt;
  CaptionInput in;
  in.rating = r.Rating();
  db.GetTitle(record, in.title);
  db.GetPath(record, in.path);
  db.GetKeywordsText(record, in.keywords);
  // A file that is gone or no JPEG simply has no comment.
  if (in.path.empty() || !ReadJpegComment(in.path, in.comment)) in.comment.clear();
  platform::ToLocalTime(r.m_Time, in.local);
  in.width = r.m_Width;
  in.height = r.m_Height;
  in.file_size = r.m_FileSize;
  in.index = record;
  in.record_count = db.GetRecordCount();
  in.slideshow = state.m_SlideshowRunning != 0;
  return in;
}

}  // namespace view
