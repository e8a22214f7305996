// The layout pass of the list views (see list_layout.h).
#include "layouts/list_layout.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numbers>

#include "catalog/db_record.h"
#include "layouts/list_rows.h"
#include "platform/path_parts.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"

namespace layouts {
namespace {

using namespace settings;  // the view modes

// Screen sizes of the layout, in pixels.
constexpr double kColumnMargin = 6;
// Taken from the width once, before the gaps are shared out. As the columns start one gap from the
// left edge, these pixels end up on the right of the last column, beside its own gap.
constexpr double kSideMargin = 12;
constexpr double kLabelHeight = 17;
// Added to the column pitch when a group ends in an unfilled row. A full row moves down by the
// column pitch plus kLabelHeight, so the partial row gets 23 pixels more.
constexpr double kPartialRowGap = 40;
constexpr double kBandGap = 10;
constexpr double kCaptionHeight = 35;
constexpr double kDetailLineHeight = 16;
constexpr int kMinLabelPixels = 13;
constexpr int kLabelCharPixels = 6;
constexpr int kMaxTimeLabelChars = 64;

// In these modes the walk stops at the first unmatched record instead of skipping it, so the order
// must put the matched records first.
bool ModeEndsAtUnmatched(int mode) { return mode == kModeSearch || mode == kModePlaylist; }

// Ignores case for A to Z alone; other bytes, including those of multi-byte characters, have to be
// equal.
bool SameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The first `chars` characters (code points) of a UTF-8 text.
std::string CutCharacters(const std::string& text, int chars) {
  std::size_t end = 0;
  for (int n = 0; end < text.size(); ++end) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls before
    // a lead byte and never inside a character. Cutting "aéb" to 2 passes 'a' and both bytes of
    // 'é', then stops at 'b' with end = 3. A shorter text comes back whole.
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && n++ == chars) break;
  }
  return text.substr(0, end);
}

int DetailLevel(double thumb_pixels) {
  if (thumb_pixels >= 1536) return 10;
  if (thumb_pixels >= 786) return 9;
  if (thumb_pixels >= 384) return 8;
  if (thumb_pixels >= 192) return 7;
  return 6;
}

// False when the time can't be converted; callers then leave out the label or keep the clock's
// zero angles.
bool LocalTime(std::int32_t t, std::tm& out) {
  const std::time_t when = t;
  return localtime_r(&when, &out) != nullptr;
}

// The thumbnail fitted into the T x T cell by its aspect (a picture without a
// stored size counts as square).
Rect FitPicture(const catalog::DbRecord& r, double x, double y, double thumb) {
  const double aspect =
      r.m_Width == 0 || r.m_Height == 0 ? 1.0 : static_cast<double>(r.m_Width) / r.m_Height;
  // The longer side fills the cell and the shorter one is centred. In a cell of 10, a 4000 x 2000
  // picture has aspect 2 and becomes 10 x 5, lowered by 2.5; a 2000 x 4000 one becomes 5 x 10,
  // moved right by 2.5.
  if (aspect < 1.0) return Rect{x + (thumb - thumb * aspect) / 2, y, thumb * aspect, thumb};
  return Rect{x, y - (thumb - thumb / aspect) / 2, thumb, thumb / aspect};
}

// One pass over the records with a cursor that moves right and down. It holds references only, so
// source, input and output must outlive it, and it is meant for a single Run: the cursor and the
// previous key carry over from record to record.
class ListWalk {
 public:
  ListWalk(const ListSource& source, const ListLayoutInput& in, ListLayout& out)
      : source_(source), in_(in), out_(out), m_(out.metrics), px_(in.view.pixel) {}

  void Run(int start);

 private:
  void StartGroup(int i, int start, const std::string& key);
  void AddCell(int i, double x, double y);
  void AddLabel(ListCell& cell, const catalog::DbRecord& r) const;
  DetailBlock Detail(int i, const catalog::DbRecord& r, double x, double y) const;

  const ListSource& source_;
  const ListLayoutInput& in_;
  ListLayout& out_;
  // Refers into the output layout, so the metrics must be computed before Run.
  const ListMetrics& m_;
  double px_;
  double x_ = 0, y_ = 0;
  // Cells already taken in the current row. It stays 0 in the detail report, where Run moves down
  // by rows alone.
  int column_ = 0;
  // Empty until the first group starts, which is how StartGroup knows that no band is due yet.
  std::string previous_key_;
};

// A group starts at record i: the band (unless it is the first group shown
// after the start of the list), the caption, and the row it stands in.
void ListWalk::StartGroup(int i, int start, const std::string& key) {
  const ListViewport& v = in_.view;
  if (!previous_key_.empty() || i == 0) {
    // A full row has already moved the cursor down and reset the column in Run, so only a row left
    // unfilled is closed here. Without this the new group would start beside the old one's last
    // cells.
    if (column_ != 0 && i != 0) y_ -= m_.column_pitch + px_ * kPartialRowGap;
    out_.bands.push_back(y_);
    y_ -= px_ * kBandGap;
  }
  x_ = m_.first_x;
  column_ = 0;
  if (i == start) {
    // The first record's group is captioned at the view's top edge rather than at the cursor, so
    // the name stays in place while the row beneath it scrolls.
    out_.sticky = ListCaption{m_.first_x, v.top - px_, key};
  } else if (v.top + m_.column_pitch > y_) {
    out_.captions.push_back(ListCaption{m_.first_x, y_ - px_, key});
  }
  // The height is taken even when the caption is sticky or too far above the view to be kept, so
  // positions do not depend on which captions are drawn.
  y_ -= px_ * kCaptionHeight;
  previous_key_ = key;
}

void ListWalk::AddLabel(ListCell& cell, const catalog::DbRecord& r) const {
  if (in_.detail_report || m_.cell_pixels < kMinLabelPixels) return;
  // The room is the whole cell with its gap, not the picture: a cell of 120 pixels holds 20
  // characters.
  const int chars = m_.cell_pixels / kLabelCharPixels;
  cell.label_x = cell.picture.x;
  // Hangs 3 percent of the picture's height below the picture itself, so a flat picture's label
  // moves up with it.
  cell.label_y = cell.picture.y - 1.03 * cell.picture.h;
  if (in_.mode != kModeFavourites) {
    const int slash = FindLastBackslash(r.m_Path);
    cell.label = CutCharacters(r.m_Path.substr(static_cast<std::size_t>(slash + 1)), chars);
    return;
  }
  std::tm tm{};
  if (!LocalTime(r.m_Time, tm)) return;
  cell.label_is_time = true;
  // tm_year counts from 1900 and tm_mon from 0. 5 March 2024, 9:07:03 has tm_year 124 and reads
  // "24.3.5 9:07:03".
  cell.label = res::FormatText("%02d.%d.%d %d:%02d:%02d", tm.tm_year % 100, tm.tm_mon + 1,
                               tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  if (chars < kMaxTimeLabelChars) cell.label = CutCharacters(cell.label, chars);
}

DetailBlock ListWalk::Detail(int i, const catalog::DbRecord& r, double x, double y) const {
  const double t = in_.thumb;
  DetailBlock d;
  d.clock.radius = 0.35 * t;
  // The disc starts 5 pixels right of the thumbnail square and 10 pixels below the cell's top. It
  // ends at 1.7 thumbnails plus 5 pixels, which leaves 3 pixels before the text at 1.7 thumbnails
  // plus 8.
  d.clock.cx = x + t + 0.35 * t + px_ * 5;
  d.clock.cy = y - (0.35 * t + px_ * 10);
  std::tm tm{};
  if (LocalTime(r.m_Time, tm)) {
    // Seconds feed into the minutes and minutes into the hours, so the hands move smoothly.
    // 15:30:00 gives hours 15.5 and an hour angle of -465, the same direction as -105; no
    // reduction is needed because the angle only goes through sine and cosine.
    const double minutes = tm.tm_min + tm.tm_sec / 60.0;
    const double hours = tm.tm_hour + minutes / 60.0;
    d.clock.hour_angle = -360.0 * hours / 12;
    d.clock.minute_angle = -360.0 * minutes / 60;
    d.clock.second_angle = -360.0 * tm.tm_sec / 60;
    // Runs from -140 at midnight up to 0 at noon and back; at 6:00 it is about -41.
    d.clock.hands_hue = 140.0 * std::sin(hours / 24 * std::numbers::pi) - 140;
  }
  d.text_x = x + 0.7 * t + t + px_ * 8;
  d.first_line_y = y;
  const double row_pixels = m_.row_pitch / px_;
  std::vector<DetailText> lines = source_.DetailLines(i);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Line k needs room for k + 1 lines and the test is strict: a row of 100 pixels keeps 6 lines,
    // one of exactly 96 keeps 5.
    if (!(row_pixels > kDetailLineHeight * static_cast<double>(k + 1))) break;
    d.lines.push_back(std::move(lines[k]));
  }
  const ListViewport& v = in_.view;
  d.rule = Rect{v.left + px_ * 8, y + px_ * 3, (v.right - px_ * 8) - (v.left + px_ * 8), 0};
  return d;
}

void ListWalk::AddCell(int i, double x, double y) {
  const catalog::DbRecord& r = source_.Record(i);
  ListCell cell;
  cell.record = i;
  cell.x = x;
  cell.y = y;
  cell.picture = FitPicture(r, x, y, in_.thumb);
  cell.selected = source_.IsSelected(i);
  cell.missing = r.m_FileExists == 0;
  // Selection comes before the never-opened frame, so a selected favourite shows the selection
  // alone.
  if (cell.selected)
    cell.frame = r.IsLocked() ? FrameStyle::kSelectedLocked : FrameStyle::kSelected;
  else if (in_.mode == kModeFavourites && r.m_OpenCount == 0)
    cell.frame = FrameStyle::kNeverOpened;
  const bool tinted = in_.mode == kModeColourSimilar && in_.similar_groups;
  if (tinted) {
    // Neighbouring groups are told apart by the parity of their score: odd gets the weak tint,
    // even the strong one. Testing against 0 rather than 1 also catches negative odd scores, whose
    // remainder is -1.
    cell.tint_alpha = r.m_Score % 2 != 0 ? 0.1 : 0.3;
    // In the detail report the tint runs across the clock and the text to 8 pixels before the
    // view's edge; in the grid it fills one column, so tints of neighbours join.
    const double width = in_.detail_report ? in_.view.right - x - 8 * px_ : m_.column_pitch;
    cell.tint = Rect{x, y, width, m_.row_pitch - 2 * px_};
  }
  if (in_.detail_report) {
    cell.detail = Detail(i, r, x, y);
    if (tinted) {
      // Compares with the record before in the list, shown or not. A group's first record gets the
      // thick black rule, the others a thin grey one.
      const bool same_group = i > 0 && source_.Record(i - 1).m_Score == r.m_Score;
      cell.detail->rule_width = same_group ? 1 : 3;
      cell.detail->rule_colour = same_group ? Rgba{0.8, 0.8, 0.8, 1} : Rgba{0, 0, 0, 1};
    }
  }
  AddLabel(cell, r);
  out_.cells.push_back(std::move(cell));
  // Kept in step with `cells`: entry k of both lists names the same record.
  out_.visible_items.push_back(i);
}

// The walk from the first shown record down to the first row below the view.
void ListWalk::Run(int start) {
  const ListViewport& v = in_.view;
  const bool grouped = IsGroupedListMode(in_.mode);
  const int count = source_.Count();
  x_ = m_.first_x;
  y_ = m_.first_y;
  for (int i = std::max(start, 0); i < count; ++i) {
    const catalog::DbRecord& r = source_.Record(i);
    if (ModeEndsAtUnmatched(in_.mode) && r.m_Matched == 0) break;
    if (r.IsNote()) continue;
    // Likeness falls from 100 at score 0 through 0 at half of SCORE_NOT_SIMILAR, so this drops
    // scores above 50.5 percent of that constant. Skipped records take no place in the row.
    if (in_.mode == kModeColourSimilar && Likeness(r.m_Score) < -1.0) continue;
    if (grouped) {
      std::string key = source_.GroupKey(i);
      // The first shown record starts a group even if its key is empty and so equals the initial
      // previous key.
      if (!SameKey(key, previous_key_) || i == start) StartGroup(i, start, key);
    }
    // Records further above the view still move the cursor but get no cell. The slack of one
    // column pitch keeps rows that are partly scrolled out at the top.
    if (v.top + m_.column_pitch > y_) AddCell(i, x_, y_);
    if (in_.detail_report) {
      y_ -= m_.row_pitch;
    } else {
      x_ += m_.column_pitch;
      if (++column_ == m_.items_per_row) {
        x_ = m_.first_x;
        column_ = 0;
        y_ -= m_.row_pitch;
      }
    }
    // Tested after the cell is added, so the record that carries the cursor below the view has its
    // cell but is not counted in items_on_screen.
    if (y_ < v.bottom) break;
    ++out_.items_on_screen;
  }
}

}  // namespace

ListMetrics ComputeListMetrics(const ListViewport& view, double thumb, bool detail_report,
                               bool detail_texture, double first_row_offset) {
  ListMetrics m;
  const double px = view.pixel;
  const double w = view.right - view.left;
  // Written as negated comparisons so that NaN fails too. The default metrics have a row pitch of
  // 0, which LayOutList takes as nothing to lay out.
  if (!(px > 0) || !(w > 0) || !(thumb > 0)) return m;
  const int columns = std::max(
      1, static_cast<int>(std::trunc((w - px * kColumnMargin) / (thumb + px * kColumnMargin))));
  // What the columns leave over is shared among them and the two sides. With one unit per pixel, a
  // width of 1000 and thumbnails of 150, 994 / 156 gives 6 columns and the gap is (1000 - 12 -
  // 900) / 7, about 12.6. A single thumbnail wider than the view makes the gap negative.
  m.gap = (w - kSideMargin * px - columns * thumb) / (columns + 1);
  // The gap still comes from the grid's columns, so the detail report's thumbnails stand where the
  // grid's first column does.
  m.items_per_row = detail_report ? 1 : columns;
  m.first_x = view.left + m.gap;
  m.column_pitch = m.gap + thumb;
  m.row_pitch = detail_report ? m.gap + thumb : m.gap + thumb + px * kLabelHeight;
  m.row_gap = m.row_pitch - thumb;
  m.first_y = view.top - m.gap + first_row_offset;
  m.detail_level = detail_texture ? DetailLevel(thumb / px) : 6;
  m.cell_pixels = static_cast<int>(std::trunc((m.gap + thumb) / px));
  return m;
}

double Likeness(int score) {
  return (catalog::SCORE_NOT_SIMILAR - static_cast<double>(score)) * 200 /
             catalog::SCORE_NOT_SIMILAR -
         100;
}

int ListLayout::Pick(double x, double y) const {
  // Searched from the back, so where pictures touch or overlap the later cell wins.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it)
    if (it->picture.Contains(x, y)) return it->record;
  return -1;
}

const ListCell* ListLayout::FindCell(int record) const {
  // The binary search needs cells in ascending record order, which the walk keeps by adding them
  // as its index grows. The pointer is valid while `cells` is unchanged.
  auto it = std::lower_bound(cells.begin(), cells.end(), record,
                             [](const ListCell& c, int r) { return c.record < r; });
  return it != cells.end() && it->record == record ? &*it : nullptr;
}

ListLayout LayOutList(const ListSource& source, const ListLayoutInput& in) {
  ListLayout out;
  out.metrics = ComputeListMetrics(in.view, in.thumb, in.detail_report, in.detail_texture,
                                   in.first_row_offset);
  const int count = source.Count();
  // A window without area, or a layout whose rows would not move down, lays
  // out nothing.
  if (count == 0 || in.start < 0 || !(out.metrics.row_pitch > 0)) return out;
  int start = in.start;
  if (IsGroupedListMode(in.mode) && !in.detail_report) {
    // An index whose size differs from the record count belongs to another state of the list and
    // is ignored; the start is then clamped without the snap.
    if (in.run_index != nullptr && static_cast<int>(in.run_index->size()) == count)
      start = SnapFirstRowToGroup(*in.run_index, out.metrics.items_per_row, start);
    start = std::clamp(start, 0, count - 1);
  }
  out.start = start;
  out.first_drawn = start;
  out.top_band = IsGroupedListMode(in.mode);
  ListWalk(source, in, out).Run(start);
  return out;
}

}  // namespace layouts
