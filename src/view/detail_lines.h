// The text lines of a record's detail report in the list views: the path, the
// date with size, file size, views and rating (or the likeness in the colour
// view), the camera data of a JPEG, the title and the keywords. The camera
// data are read once per file (the cache knows a file by path, time and size).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "layouts/list_source.h"

namespace catalog {
class DbRecord;
}

namespace view {

// The camera line of each file read so far; nullopt for a file without one.
class ExifLineCache {
 public:
  const std::optional<std::string>& Line(const catalog::DbRecord& record);

 private:
  std::map<std::tuple<std::string, std::int32_t, std::uint32_t>, std::optional<std::string>> lines_;
};

struct DetailContext {
  int mode = 4;
  bool similar_tint = false;  // the colour view shows the similar-picture groups
  ExifLineCache* exif = nullptr;  // null: no camera line
};

std::vector<layouts::DetailText> DetailLines(const catalog::DbRecord& record, int position,
                                             const DetailContext& context);

}  // namespace view
