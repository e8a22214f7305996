// Loading, checking and saving the view's settings. One table lists every key
// in the order the file holds them, with the member it fills, so load and save
// cannot drift apart.
#include "settings/view_settings.h"

#include <glib.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/profile.h"
#include "platform/text.h"
#include "settings/view_mode.h"

namespace {

// Moves the view's settings between a ViewSettings object and one section of a profile store,
// driven by a static table of keys. Each table entry ties a key to a member pointer, and its Kind
// tells LoadSettings and SaveSettings which pointer to follow and how the value is stored. Loading
// fills the members, applies the rules meant for stored values and ends with ValidateSettings.
// Saving starts with ValidateSettings, so the derived members are up to date in both directions.
enum class Kind {
  kInt,        // read with its default, written
  kIntFixed,   // never read: set at every load, written
  kString,     // read with its default, written
  kDocString,  // like kString, the documents folder as default
  kReal,       // "%f" text
  kPlacement,  // an int field of the window placement
};

// One of the four member pointers is set, the one that fits the kind; the others stay null and
// must not be followed. The small builders below keep kind and pointer in step.
struct KeyEntry {
  const char* name;
  Kind kind;
  int ViewSettings::*i = nullptr;
  std::string ViewSettings::*s = nullptr;
  double ViewSettings::*r = nullptr;
  int WindowPlacement::*p = nullptr;
  const char* real_default = nullptr;  // the default text of a real ("" for LastExitX)
  int fixed = 0;                       // the value of a kIntFixed key after a load
};

KeyEntry I(const char* n, int ViewSettings::*m) { return {n, Kind::kInt, m}; }
// v goes into the entry, not into the settings; the member receives it when LoadSettings reaches
// the key.
KeyEntry F(const char* n, int ViewSettings::*m, int v) {
  KeyEntry e{n, Kind::kIntFixed, m};
  e.fixed = v;
  return e;
}
// k must be kString or kDocString, the kinds whose branches follow the s pointer.
KeyEntry S(const char* n, std::string ViewSettings::*m, Kind k = Kind::kString) {
  KeyEntry e{n, k};
  e.s = m;
  return e;
}
// The default is text because it takes the same parse as a stored value. An empty text asks
// LoadSettings for the default computed from the current time.
KeyEntry R(const char* n, double ViewSettings::*m, const char* def) {
  KeyEntry e{n, Kind::kReal};
  e.r = m;
  e.real_default = def;
  return e;
}
// The pointer leads into WindowPlacement, so load and save apply it to m_WindowPlacement rather
// than to the settings object itself.
KeyEntry P(const char* n, int WindowPlacement::*m) {
  KeyEntry e{n, Kind::kPlacement};
  e.p = m;
  return e;
}

// Built on the first call and shared afterwards. Moving an entry changes the order of the writes
// and of ProgramDataKeys, and renaming a key makes values stored under the old name go unread. The
// placement keys run bottom, top, left, right, unlike the struct's fields, which is harmless
// because each entry names its own member.
const std::vector<KeyEntry>& Keys() {
  using V = ViewSettings;
  using W = WindowPlacement;
  static const std::vector<KeyEntry> keys = {
      I("m_FreeBarX", &V::m_FreeBarX),
      I("m_FreeBarY", &V::m_FreeBarY),
      S("OtherApplication", &V::OtherApplication),
      S("i_PlaceDir", &V::i_PlaceDir, Kind::kDocString),
      S("m_EDIT_EXIFTOOL", &V::m_EDIT_EXIFTOOL, Kind::kDocString),
      S("ReopenTreeItemDirName", &V::ReopenTreeItemDirName),
      S("m_EDIT_OTHER_FILE_EXTENSIONS", &V::m_EDIT_OTHER_FILE_EXTENSIONS),
      I("m_JPEGQUALITY", &V::m_JPEGQUALITY),
      I("m_NUMBEROFCACHE", &V::m_NUMBEROFCACHE),
      F("m_INFOFROMEXIF", &V::m_INFOFROMEXIF, 1),
      I("m_SCALETIME", &V::m_SCALETIME),
      I("m_WHEEL_NEXTPREV", &V::m_WHEEL_NEXTPREV),
      I("m_NEXT_AUTORUN", &V::m_NEXT_AUTORUN),
      I("m_RGB_FUSEN_BKCOL", &V::m_RGB_FUSEN_BKCOL),
      I("m_RGB_FUSEN_FRCOL", &V::m_RGB_FUSEN_FRCOL),
      I("m_ToolBar", &V::m_ToolBar),
      I("m_StatusBar", &V::m_StatusBar),
      I("m_LAST_WINDOW_SIZE_AND_POS", &V::m_LAST_WINDOW_SIZE_AND_POS),
      I("m_PaneMode", &V::m_PaneMode),
      I("m_AGE", &V::m_AGE),
      I("m_CROSSFADE", &V::m_CROSSFADE),
      I("m_TRANSITION_EFFECT", &V::m_TRANSITION_EFFECT),
      I("m_TRANSITION_TIME", &V::m_TRANSITION_TIME),
      I("m_TRANSITION_EFFECT2", &V::m_TRANSITION_EFFECT2),
      I("m_TRANSITION_TIME2", &V::m_TRANSITION_TIME2),
      I("PicStartIndex", &V::PicStartIndex),
      I("m_ZoomEffect", &V::m_ZoomEffect),
      F("m_LIGHTEFFECT", &V::m_LIGHTEFFECT, 0),
      I("m_WHEEL_SCROLL", &V::m_WHEEL_SCROLL),
      I("m_SLIDESHOW_TIME", &V::m_SLIDESHOW_TIME),
      I("m_SLIDESHOW_ENDLESS", &V::m_SLIDESHOW_ENDLESS),
      I("windowPoint1_x", &V::windowPoint1_x),
      I("windowPoint2_x", &V::windowPoint2_x),
      I("bCalendar", &V::bCalendar),
      I("m_TIMESTAMP_OK", &V::m_TIMESTAMP_OK),
      I("m_CHECK_REOPEN_TREE", &V::m_CHECK_REOPEN_TREE),
      I("m_CHECK_QUERY_INCREMENTAL", &V::m_CHECK_QUERY_INCREMENTAL),
      I("m_DETAIL_REPORT", &V::m_DETAIL_REPORT),
      I("m_ExpectImage", &V::m_ExpectImage),
      I("m_CHECK_AUTOFIND_MISSINGFILE", &V::m_CHECK_AUTOFIND_MISSINGFILE),
      I("m_CHECK_SUPPORT_TULEX", &V::m_CHECK_SUPPORT_TULEX),
      I("CurrentSingleColor", &V::CurrentSingleColor),
      I("m_colorPickDlg", &V::m_colorPickDlg),
      I("m_TouchDlg", &V::m_TouchDlg),
      // Read like the others, then always 0: pictures load through one road only.
      F("m_COMBO_USE_SUSIE", &V::m_COMBO_USE_SUSIE, 0),
      I("m_CHECK_CONFIG_VIDEO", &V::m_CHECK_CONFIG_VIDEO),
      F("m_CHECK_CONFIG_VIDEOSYNC", &V::m_CHECK_CONFIG_VIDEOSYNC, 0),
      I("m_CONFIG_VIDEO_NUM", &V::m_CONFIG_VIDEO_NUM),
      I("m_RC_FIXHEIGHT", &V::m_RC_FIXHEIGHT),
      I("m_RC_FIXWH_HEIGHT", &V::m_RC_FIXWH_HEIGHT),
      I("m_RC_FIXWH_WIDTH", &V::m_RC_FIXWH_WIDTH),
      I("m_RC_FIXWIDTH", &V::m_RC_FIXWIDTH),
      I("m_RADIO_RC_FIXHEIGHT", &V::m_RADIO_RC_FIXHEIGHT),
      I("m_RC_PADCOLOR", &V::m_RC_PADCOLOR),
      I("ViewDivideMode", &V::ViewDivideMode),
      I("m_CHECK_FADE_EFFECT", &V::m_CHECK_FADE_EFFECT),
      I("m_EDIT_FADETIME", &V::m_EDIT_FADETIME),
      I("m_keyWordDefColor", &V::m_keyWordDefColor),
      I("bLoupeActive", &V::bLoupeActive),
      I("m_DetailTexture", &V::m_DetailTexture),
      I("PictureDrawMode", &V::PictureDrawMode),
      P("m_LW_FLAGS", &W::flags),
      P("m_LW_SHOWCMD", &W::showCmd),
      P("m_LW_PTMINPOSITIONX", &W::ptMinPositionX),
      P("m_LW_PTMINPOSITIONY", &W::ptMinPositionY),
      P("m_LW_PTMAXPOSITIONX", &W::ptMaxPositionX),
      P("m_LW_PTMAXPOSITIONY", &W::ptMaxPositionY),
      P("m_LW_PTNORMALPOSITIONBOTTOM", &W::rcNormalPositionBottom),
      P("m_LW_PTNORMALPOSITIONTOP", &W::rcNormalPositionTop),
      P("m_LW_PTNORMALPOSITIONLEFT", &W::rcNormalPositionLeft),
      P("m_LW_PTNORMALPOSITIONRIGHT", &W::rcNormalPositionRight),
      R("LastExitX", &V::LastExitX, ""),
      R("LastExitY", &V::LastExitY, "0.0"),
      R("LastExitZoom", &V::LastExitZoom, "1.0"),
      R("LoupeZoom", &V::LoupeZoom, "0.05"),
      R("LoupeScale", &V::LoupeScale, "1.0"),
  };
  return keys;
}

constexpr std::string_view kFullWidthBlank = "\xE3\x80\x80";  // U+3000

// The extensions text upper-cased, full-width blanks made plain, trimmed.
std::string NormaliseExtensions(const std::string& text) {
  std::string up = platform::AsciiUpperCopy(text);
  std::string out;
  out.reserve(up.size());
  // The loop header has no increment because the step varies: three bytes over a full-width blank,
  // one byte otherwise.
  for (std::size_t i = 0; i < up.size();) {
    // substr shortens its result at the end of the text, so a tail of one or two bytes just
    // compares unequal.
    if (std::string_view(up).substr(i, kFullWidthBlank.size()) == kFullWidthBlank) {
      out += ' ';
      i += kFullWidthBlank.size();
    } else {
      out += up[i++];
    }
  }
  // Trimming comes last so that full-width blanks at either end, plain by now, are removed as
  // well.
  return std::string(platform::TrimBlanks(out));
}

// Turns seconds into days, as text in the form of a saved real: 43200 gives "0.500000".
std::string LastExitXDefault(std::int64_t now) {
  return platform::FormatFixed6(static_cast<double>(now) / 86400.0);
}

}  // namespace

// The names are copied from the key table, so this list follows each change made there.
const std::vector<std::string>& ProgramDataKeys() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const KeyEntry& e : Keys()) v.emplace_back(e.name);
    return v;
  }();
  return names;
}

// An empty path counts as missing at both steps. The final loop stops at one character, so
// "/data/docs//" becomes "/data/docs" while "/" stays as it is.
std::string DocumentsFolder() {
  std::string dir;
  // GLib returns null when no such folder is configured and keeps ownership of the string, so it
  // is copied and not freed.
  if (const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS); docs && *docs) {
    dir = docs;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = home;
  } else {
    return "/";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

void LoadSettings(ViewSettings& s, const platform::ProfileStore& store, std::int64_t now,
                  const std::string& documents_folder) {
  // Defaults come from a fresh object's member initialisers, not from what s held before, so
  // loading into a used object does not carry old values over for missing keys.
  const ViewSettings defaults;
  const std::string x_default = LastExitXDefault(now);
  const std::string_view sec = kProgramDataSection;
  for (const KeyEntry& e : Keys()) {
    switch (e.kind) {
      case Kind::kInt:
        s.*e.i = store.GetInt(sec, e.name, defaults.*e.i);
        break;
      case Kind::kIntFixed:
        // The store is not consulted, so a value edited in the file has no effect on these
        // members.
        s.*e.i = e.fixed;
        break;
      case Kind::kString:
        s.*e.s = store.GetString(sec, e.name, defaults.*e.s);
        break;
      case Kind::kDocString:
        s.*e.s = store.GetString(sec, e.name, documents_folder);
        break;
      case Kind::kReal: {
        // Tests the first character of the default text: only the empty one, used for LastExitX,
        // is replaced by the current day count.
        const std::string def = *e.real_default ? std::string(e.real_default) : x_default;
        s.*e.r = platform::ParseDouble(store.GetString(sec, e.name, def));
        break;
      }
      case Kind::kPlacement:
        s.m_WindowPlacement.*e.p = store.GetInt(sec, e.name, defaults.m_WindowPlacement.*e.p);
        break;
    }
  }
  // A stored 0 becomes 100, while a missing key has already given 200 from the member initialiser.
  if (s.m_FreeBarY == 0) s.m_FreeBarY = 100;
  // A stored single-picture or favourites view loads as free placement.
  if (s.PictureDrawMode == settings::kModeSinglePicture || s.PictureDrawMode == settings::kModeFavourites)
    s.PictureDrawMode = settings::kModeFreePlacement;
  // The length has no key in the table, so the loader sets it itself.
  s.m_WindowPlacement.length = 44;
  // A camera place that is not a number ("nan", "inf") starts at today instead.
  if (!std::isfinite(s.LastExitX)) s.LastExitX = platform::ParseDouble(x_default);
  // Must follow the reads, since it clamps the loaded values and computes the derived members from
  // them. LastExitX is checked above because ValidateSettings does not know the current time.
  ValidateSettings(s);
}

void ValidateSettings(ViewSettings& s) {
  // The finite test is needed because a comparison with NaN is false and would let it through.
  // Both 100 and -100 are kept; 100.5 becomes 0.
  if (!std::isfinite(s.LastExitY) || std::fabs(s.LastExitY) > 100.0) s.LastExitY = 0.0;
  // The visible width is 2 / zoom: a zoom that is not a positive number would
  // make the whole view unusable.
  if (!std::isfinite(s.LastExitZoom) || s.LastExitZoom <= 0.0) s.LastExitZoom = 1.0;
  if (!std::isfinite(s.LoupeZoom)) s.LoupeZoom = 0.05;
  if (!std::isfinite(s.LoupeScale)) s.LoupeScale = 1.0;
  // Out-of-range numbers move to the nearest bound rather than to the default: 20 becomes 30 and
  // 150 becomes 100.
  if (s.m_JPEGQUALITY < 30) s.m_JPEGQUALITY = 30;
  if (s.m_JPEGQUALITY > 100) s.m_JPEGQUALITY = 100;
  if (s.m_NUMBEROFCACHE < 400) s.m_NUMBEROFCACHE = 400;
  if (s.m_NUMBEROFCACHE > 32768) s.m_NUMBEROFCACHE = 32768;
  // The texture size is shifted right by this count; outside 1..4 the textures
  // would shrink below one thumbnail cell or the shift would be undefined.
  if (s.m_CONFIG_VIDEO_NUM < 1) s.m_CONFIG_VIDEO_NUM = 1;
  if (s.m_CONFIG_VIDEO_NUM > 4) s.m_CONFIG_VIDEO_NUM = 4;
  // The factor 60.0 makes this a floating-point product, so a large count of minutes cannot
  // overflow an int. The default 240 gives 14400 seconds, and the next line, which depends on this
  // one, makes that about 0.167 days.
  s.m_ScaleSeconds = s.m_SCALETIME * 60.0;
  s.m_ScaleDays = s.m_ScaleSeconds / 86400.0;
  // Modes 1 and 3 pass unchanged here; replacing them is a rule of loading alone.
  if (s.PictureDrawMode >= settings::kViewModeCount) s.PictureDrawMode = settings::kModeFreePlacement;
  // The normalised text replaces the entered one, so it is also what gets saved.
  s.m_EDIT_OTHER_FILE_EXTENSIONS = NormaliseExtensions(s.m_EDIT_OTHER_FILE_EXTENSIONS);
  // Cleared first so that an empty text leaves an empty list instead of the pieces of an earlier
  // run. "mov  avi" with two blanks gives "MOV", an empty piece and "AVI".
  s.m_OtherFileExtensions.clear();
  if (!s.m_EDIT_OTHER_FILE_EXTENSIONS.empty()) {
    s.m_OtherFileExtensions = platform::SplitAt(s.m_EDIT_OTHER_FILE_EXTENSIONS, ' ');
  }
}

bool SaveSettings(ViewSettings& s, platform::ProfileStore& store, const SettingsSaveInputs& in) {
  // An absent input leaves the member as it was, and the same holds for the two bar positions
  // below.
  if (in.query_incremental) s.m_CHECK_QUERY_INCREMENTAL = *in.query_incremental;
  ValidateSettings(s);
  // ValidateSettings does not touch the bar positions, so they can be set after it. A top of 0 is
  // written as 0 and turns into 100 at the next load.
  if (in.free_bar_x) s.m_FreeBarX = *in.free_bar_x;
  if (in.free_bar_y) s.m_FreeBarY = *in.free_bar_y;
  const std::string_view sec = kProgramDataSection;
  for (const KeyEntry& e : Keys()) {
    switch (e.kind) {
      case Kind::kInt:
      case Kind::kIntFixed:
        // The entry is recognised by its member pointer, not its name. The running view's mode is
        // written and s.PictureDrawMode is left alone. Saving from the single picture with return
        // mode 4 stores 4, because a stored 1 would load as free placement.
        if (e.i == &ViewSettings::PictureDrawMode) {
          store.WriteInt(sec, e.name, in.current_mode == settings::kModeSinglePicture ? in.return_mode : in.current_mode);
        } else {
          store.WriteInt(sec, e.name, s.*e.i);
        }
        break;
      case Kind::kString:
      case Kind::kDocString:
        store.WriteString(sec, e.name, s.*e.s);
        break;
      case Kind::kReal:
        // Six decimals are kept, so 0.05 is written as "0.050000" and finer digits are lost.
        store.WriteString(sec, e.name, platform::FormatFixed6(s.*e.r));
        break;
      case Kind::kPlacement:
        store.WriteInt(sec, e.name, s.m_WindowPlacement.*e.p);
        break;
    }
  }
  // The clamped and updated values stay in s even when this returns false.
  return store.Save();
}
