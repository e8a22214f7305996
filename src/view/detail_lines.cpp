// The detail report's lines (see detail_lines.h).
#include "view/detail_lines.h"

#include <ctime>

#include "catalog/db_record.h"
#include "imaging/exif_date.h"
#include "imaging/picture_types.h"
#include "layouts/list_layout.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"
#include "view/status_text.h"

namespace view {
namespace {

// Compared with the result of Path2CxType, so it must stay equal to that function's code for JPEG.
constexpr int kJpegType = 3;

// Picks one of three formats: outside the colour view the line ends with view count and rating,
// within it with a group number or with rank and likeness. A time that cannot be converted gives
// an empty text, which DetailLines still adds as a line.
std::string DateLine(const catalog::DbRecord& r, int position, const DetailContext& c) {
  std::tm tm{};
  const std::time_t when = r.m_Time;
  if (localtime_r(&when, &tm) == nullptr) return {};
  // Entry 0 of the table is not a weekday, so Sunday, tm_wday 0, reads entry 1.
  const std::string& weekday = res::g_WeekdayNames[static_cast<std::size_t>(tm.tm_wday + 1)];
  const int year = tm.tm_year + 1900, month = tm.tm_mon + 1;
  const double kilobytes = r.m_FileSize / 1024.0;
  const int w = r.m_Width, h = r.m_Height;
  if (c.mode != settings::kModeColourSimilar)
    return res::FormatStr(res::str::kDetailDateLine, year, month, tm.tm_mday, weekday.c_str(),
                          tm.tm_hour, tm.tm_min, tm.tm_sec, w, h, kilobytes,
                          static_cast<int>(r.m_OpenCount), RatingName(r.Rating()).c_str());
  // In the tint display the score is printed as a whole number counted from 1: a score of 0 shows
  // as 1. Otherwise the record's position gives the rank, also from 1.
  if (c.similar_tint)
    return res::FormatMsg(res::msg::kSimilarGroupLine, year, month, tm.tm_mday, weekday.c_str(),
                          tm.tm_hour, tm.tm_min, tm.tm_sec, w, h, kilobytes,
                          static_cast<int>(r.m_Score) + 1);
  return res::FormatMsg(res::msg::kSimilarRankLine, year, month, tm.tm_mday, weekday.c_str(),
                        tm.tm_hour, tm.tm_min, tm.tm_sec, w, h, kilobytes, position + 1,
                        layouts::Likeness(r.m_Score));
}

// A space follows each keyword, the last one included.
std::string Keywords(const catalog::DbRecord& r) {
  std::string text = res::Msg(res::msg::kKeywordsLabel);
  for (const std::string& k : r.m_Keywords) text += k + " ";
  return text;
}

}  // namespace

// A failed read is stored as nullopt, so the file is not opened again at the next paint. A changed
// time or size makes a new key and thus a fresh read. The returned reference stays valid when more
// files are added, because std::map does not move its elements.
const std::optional<std::string>& ExifLineCache::Line(const catalog::DbRecord& record) {
  auto key = std::make_tuple(record.m_Path, record.m_Time, record.m_FileSize);
  auto it = lines_.find(key);
  if (it != lines_.end()) return it->second;
  std::optional<std::string> line;
  ExifSummary exif;
  if (exif.Read(record.m_Path, true))
    line = res::FormatMsg(res::msg::kExifLine, exif.m_Maker.c_str(), exif.m_Model.c_str(),
                          exif.m_FNumberText.c_str(), exif.m_ExposureText.c_str(),
                          exif.m_FocalLengthText.c_str(), exif.m_FlashText.c_str(),
                          exif.m_MeteringText.c_str(), exif.m_IsoText.c_str());
  return lines_.emplace(std::move(key), std::move(line)).first->second;
}

// The order of the pushes is the order of the lines, and their number varies with the camera line.
// The flag is true for the texts that stand in for a missing title or missing keywords.
std::vector<layouts::DetailText> DetailLines(const catalog::DbRecord& record, int position,
                                             const DetailContext& context) {
  std::vector<layouts::DetailText> lines;
  lines.push_back({record.m_Path, false});
  lines.push_back({DateLine(record, position, context), false});
  // The type is tested before the cache is asked, so files of other types are not opened for
  // camera data.
  if (context.exif != nullptr && Path2CxType(record.m_Path) == kJpegType) {
    if (const auto& exif = context.exif->Line(record)) lines.push_back({*exif, false});
  }
  if (record.m_Title.empty())
    lines.push_back({res::Msg(res::msg::kUntitled), true});
  else
    lines.push_back({res::Msg(res::msg::kTitleLabel) + record.m_Title, false});
  if (record.m_Keywords.empty())
    lines.push_back({res::Msg(res::msg::kNoKeywords), true});
  else
    lines.push_back({Keywords(record), false});
  return lines;
}

}  // namespace view
