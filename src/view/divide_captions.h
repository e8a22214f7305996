// The caption of a record's group in the grouped list views, for each
// separator kind, in the Japanese or the English form; the week a time lies
// in; the file-size buckets; the pictures-folder prefix taken off folder
// captions. Times are read in the local time of the C library (TZ), and the
// English date forms are written in the C locale whatever the desktop's is.
#pragma once

#include <cstdint>
#include <string>

namespace catalog {
class DbRecord;
}

namespace view {

// The first and the last second of the week (Sunday 00:00:00 to Saturday
// 23:59:59 local standard time) holding t; `seconds_west` is the C library's
// time-zone offset.
struct WeekBounds {
  std::int64_t first = 0;
  std::int64_t last = 0;
};
WeekBounds WeekOf(std::int64_t t, long seconds_west);

// " 90 Bytes", "1000 Bytes", "12 KBytes", "1.0 MBytes": bytes in tens below
// 100, in hundreds up to 1024, then tens of kilobytes up to 1048576, then
// megabytes with one decimal.
std::string FileSizeCaption(std::uint32_t bytes);

// The caption of the record for the kind (layouts/divide_kinds.h); empty for
// a code that is no kind or a time the C library cannot convert.
std::string DivideKeyText(int divide_kind, const catalog::DbRecord& record, bool english);

// The user's pictures folder with a trailing '/' (XDG Pictures, else
// $HOME/Pictures/), read once.
const std::string& PicturesFolderPrefix();
// The caption without `prefix` when it begins with it.
std::string StripPicturesPrefix(const std::string& caption, const std::string& prefix);

}  // namespace view
