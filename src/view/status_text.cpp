// Status-bar texts of the view (see status_text.h).
#include "view/status_text.h"

#include "imaging/exif_date.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"

namespace view {

// Builds the strings for the status bar, the window title and the picture caption by joining
// numbers with resource texts. Nothing is kept between calls: each function works from its
// arguments and the active resources, so the order of calls is free. The longest path is the
// context hint, where the camera part from ExifStatusText enters as `exif` of StatusLineInput,
// ModeHint extends or replaces it by mode, and StatusLineText puts the time in front and joins the
// halves. Mode names are looked up in the settings table, and an unknown mode gives no name
// instead of failing.
std::string IdleStatusText(double last_op_seconds) {
  std::string text;
  if (last_op_seconds > 0) text = res::FormatMsg(res::msg::kLastOpSeconds, last_op_seconds);
  return text + res::Res().String(res::str::kIdle);
}

std::string ModePaneText(int mode, int shown_count, int record_count) {
  const settings::ViewModeInfo* info = settings::FindViewMode(mode);
  if (info == nullptr) return std::string();
  std::string text = res::Msg(info->name_id);
  const bool shows_a_result = mode == settings::kModeSearch || mode == settings::kModePlaylist;
  // A search showing 12 of 300 records gets "(12)" after its name. Showing all 300, or none,
  // leaves the bare name, so an empty result is not marked here.
  if (shows_a_result && shown_count != 0 && shown_count != record_count)
    text += platform::Format("(%d)", shown_count);
  return text;
}

std::string CountPaneText(int selected, int records) {
  return platform::Format("%d/%d", selected, records);
}

std::string CountPaneTextWithTextures(int selected, int records, int decoded) {
  // With 3 of 500 records selected and 40 decoded this gives "3/500 TC41".
  return platform::Format("%d/%d TC%d", selected, records, decoded + 1);
}

std::string ExifStatusText(const ExifSummary& exif, bool single_picture, bool loupe_active) {
  // One argument list serves both formats, so kExifSingle and kExifList must take the same eight
  // strings in this order.
  std::string text = res::FormatMsg(
      single_picture ? res::msg::kExifSingle : res::msg::kExifList, exif.m_Maker.c_str(),
      exif.m_Model.c_str(), exif.m_FNumberText.c_str(), exif.m_ExposureText.c_str(),
      exif.m_FocalLengthText.c_str(), exif.m_FlashText.c_str(), exif.m_MeteringText.c_str(),
      exif.m_IsoText.c_str());
  // The loupe flag counts only in the single-picture view; in a list it is ignored.
  if (single_picture && loupe_active) text += res::Msg(res::msg::kLoupeHint);
  return text;
}

namespace {

// The hint of free placement for the mouse mode; nothing for the others.
std::string FreePlacementMouseHint(int mouse_mode) {
  // Modes without a case, such as 4, 8 or 9, give an empty hint. Mode 17 takes its text from the
  // string resources, the others from the message texts.
  switch (mouse_mode) {
    case 0: return res::Msg(res::msg::kFreeHintSelect);
    case 1: return res::Msg(res::msg::kFreeHintMoveView);
    case 2: return res::Msg(res::msg::kFreeHintMove);
    case 3: return res::Msg(res::msg::kFreeHintBand);
    case 5: return res::Msg(res::msg::kFreeHintScale);
    case 6: return res::Msg(res::msg::kFreeHintRotate);
    case 7: return res::Msg(res::msg::kFreeHintDepth);
    case 10: return res::Msg(res::msg::kFreeHintDragToTree);
    case 17: return res::Res().String(res::str::kSmartMoveHint);
    default: return std::string();
  }
}

// The mouse mode that drags files onto the folder tree.
constexpr int kMouseModeDragToTree = 10;

// StatusLineText joins the two halves with one blank, which is there even when `b` is empty.
struct Hint {
  std::string a;  // what the mouse does here
  std::string b;  // what else there is to know
};

// One mode's hint: the camera part (when there is one) first, the mode's own
// texts after it.
Hint ModeHint(const StatusLineInput& in) {
  using namespace settings;
  const bool empty = in.record_count == 0;
  const bool drag = in.mouse_mode == kMouseModeDragToTree;
  // `a` starts as the camera part. A case that appends with += keeps it in front; a case that
  // assigns `a` replaces it.
  Hint h{in.exif, std::string()};
  switch (in.mode) {
    case kModeFreePlacement:
      if (empty) h.a += res::Msg(res::msg::kFreeNoRecords);
      h.a += FreePlacementMouseHint(in.mouse_mode);
      // The hint of the scale, rotate and drag modes has no text of its own.
      if (in.selection_count > 0 && in.mouse_mode != 5 && in.mouse_mode != 6 && !drag)
        h.b = res::Msg(res::msg::kFreeSuffixSelection);
      break;
    case kModeSinglePicture:
      // The camera part has its own follow-on text, so the hint is chosen by whether `exif` is
      // empty, not simply appended.
      h.a = in.exif.empty() ? res::Msg(res::msg::kSingleHint)
                            : in.exif + res::Msg(res::msg::kSingleHintAfterExif);
      break;
    case kModeDirectory:
      if (empty) h.a += res::Msg(res::msg::kFolderNoRecords);
      if (drag) h.a += res::Msg(res::msg::kFolderDragToTree);
      // Dragging exchanges the folder view's closing text; the favourites and the other lists keep
      // theirs and only gain a drag text in `a`.
      h.b = res::Msg(drag ? res::msg::kFolderSuffixDrag : res::msg::kFolderSuffix);
      break;
    case kModeFavourites:
      h.a = empty ? res::Msg(res::msg::kFavouritesNoRecords) : std::string();
      if (drag) h.a += res::Msg(res::msg::kFavouritesDragToTree);
      h.b = res::Msg(res::msg::kFavouritesSuffix);
      if (in.age == 1) h.b += res::Msg(res::msg::kFavouritesRecentFirst);
      break;
    // Search and playlist land here, and so does a mode number that no case knows.
    default:  // the other list views
      if (empty) h.a += res::Msg(res::msg::kListNoRecords);
      if (drag) h.a += res::Msg(res::msg::kListDragToTree);
      h.b = res::Msg(res::msg::kListSuffix);
      break;
  }
  return h;
}

}  // namespace

std::string StatusLineText(const StatusLineInput& in) {
  // A running slideshow hides everything else, the time of the last operation included.
  if (in.slideshow) return res::Msg(res::msg::kSlideshowRunning);
  const Hint h = ModeHint(in);
  std::string text;
  if (in.last_op_seconds > 0) text = res::FormatMsg(res::msg::kLastOpSeconds, in.last_op_seconds);
  return text + h.a + " " + h.b;
}

std::string RatingName(int stars) {
  // Zero also gives the "no rating" text, so a caller that wants nothing for an unrated picture
  // has to test for 0 itself, as ImageCaptionText does.
  if (stars < 1 || stars > 5) return res::Res().String(res::str::kRatingNone);
  std::string text;
  for (int i = 0; i < stars; ++i) text += res::Res().String(res::str::kRatingStar);
  return text;
}

std::string FrameTitleText(const std::string& text, int mode) {
  // This test has to come first: a blank is not empty and would otherwise get the program's name
  // appended.
  if (text == " ") return text;
  const std::string suffix = " - " + res::Res().String(res::str::kApplicationTitle);
  if (!text.empty()) return text + suffix;
  const settings::ViewModeInfo* info = settings::FindViewMode(mode);
  return (info != nullptr ? res::Msg(info->name_id) : std::string()) + suffix;
}

std::string ImageCaptionText(const CaptionInput& in) {
  // Only the closing bracket is added here; an opening one can come only from the resource text.
  std::string keywords = in.keywords.empty() ? res::Msg(res::msg::kKeywordsNone)
                                             : res::Msg(res::msg::kKeywordsList) + in.keywords + "]";
  if (!in.comment.empty()) keywords += res::Msg(res::msg::kJpegComment) + in.comment + "]";
  const std::string title = in.title.empty() ? std::string() : "[" + in.title + "] ";
  const std::string stars = in.rating == 0 ? std::string() : RatingName(in.rating);
  // tm_wday runs from 0 for Sunday to 6, and the names for those days sit at 1 to 7: Wednesday, 3,
  // reads entry 4. A value outside the range reads entry 0, so the table is never indexed out of
  // bounds.
  const int weekday = in.local.tm_wday >= 0 && in.local.tm_wday < 7 ? in.local.tm_wday + 1 : 0;
  const char* day_name = res::g_WeekdayNames[static_cast<std::size_t>(weekday)].c_str();
  // The division is done in whole numbers before the conversion, so 2047 bytes give 1.0 and 1023
  // bytes give 0.0.
  const double kilobytes = static_cast<double>(in.file_size / 1024);
  const std::tm& t = in.local;
  // Here the stars are the first argument of the format, while the slideshow caption below puts
  // them in front of the formatted text. `paused` has no effect on this path.
  if (!in.slideshow)
    return res::FormatStr(res::str::kPictureCaption, stars.c_str(),
                           title.c_str(), in.path.c_str(), keywords.c_str(), t.tm_year + 1900,
                           t.tm_mon + 1, t.tm_mday, day_name, t.tm_hour, t.tm_min, t.tm_sec,
                           in.width, in.height, kilobytes, in.index + 1, in.record_count);
  std::string caption = stars + res::FormatMsg(res::msg::kSlideshowCaption, title.c_str(),
                                               in.path.c_str(), keywords.c_str(), t.tm_year + 1900,
                                               t.tm_mon + 1, t.tm_mday, day_name, t.tm_hour,
                                               t.tm_min, t.tm_sec, in.width, in.height, kilobytes,
                                               in.index + 1, in.record_count);
  if (in.paused) caption = res::Res().String(res::str::kCaptionPaused) + caption;
  return caption;
}

}  // namespace view
