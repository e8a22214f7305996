// The view's settings: the keys of section "ProgramData" of the settings file,
// one member per key under the key's own name, with the values they take when a
// key is missing, the clamps applied by ValidateSettings and the members derived
// from them. Loading and saving go through a profile store handed in, so tests
// use their own file; the program passes platform::Profile(). Reals are stored
// as "%f" texts, written and read the same under every locale.
// The sections "ConvData" and "RenDlg" of the same file are left as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class ProfileStore;
}

inline constexpr const char kProgramDataSection[] = "ProgramData";

// The frame's remembered placement (the fields of a window-placement record).
struct WindowPlacement {
  int length = 44;
  int flags = 0;
  int showCmd = 1;
  int ptMinPositionX = 0;
  int ptMinPositionY = 0;
  int ptMaxPositionX = 0;
  int ptMaxPositionY = 0;
  int rcNormalPositionLeft = 0;
  int rcNormalPositionTop = 0;
  int rcNormalPositionRight = 512;
  int rcNormalPositionBottom = 512;
};

struct ViewSettings {
  int m_FreeBarX = 100;
  int m_FreeBarY = 200;
  std::string OtherApplication;
  std::string i_PlaceDir;      // default: the documents folder
  std::string m_EDIT_EXIFTOOL; // default: the documents folder
  std::string ReopenTreeItemDirName;
  std::string m_EDIT_OTHER_FILE_EXTENSIONS = "mov avi mpg mp4";
  int m_JPEGQUALITY = 90;       // 30..100
  int m_NUMBEROFCACHE = 500;    // 400..32768
  int m_INFOFROMEXIF = 1;       // never read; 1 after every load
  int m_SCALETIME = 240;        // minutes per thumbnail width on the time axis
  int m_WHEEL_NEXTPREV = 0;
  int m_NEXT_AUTORUN = 0;
  int m_RGB_FUSEN_BKCOL = 7140576;  // colours are 0x00BBGGRR
  int m_RGB_FUSEN_FRCOL = 0;
  int m_ToolBar = 1;
  int m_StatusBar = 1;
  int m_LAST_WINDOW_SIZE_AND_POS = 0;
  int m_PaneMode = 3;  // bit 0 folder tree, bit 1 keyword pane
  int m_AGE = 0;
  int m_CROSSFADE = 0;
  int m_TRANSITION_EFFECT = 2;
  int m_TRANSITION_TIME = 512;
  int m_TRANSITION_EFFECT2 = 1;
  int m_TRANSITION_TIME2 = 1024;
  int PicStartIndex = 0;
  int m_ZoomEffect = 1;
  int m_LIGHTEFFECT = 0;  // never read; 0 after every load
  int m_WHEEL_SCROLL = 1;
  int m_SLIDESHOW_TIME = 5000;
  int m_SLIDESHOW_ENDLESS = 0;
  int windowPoint1_x = 200;
  int windowPoint2_x = 100;
  int bCalendar = 1;
  int m_TIMESTAMP_OK = 0;
  int m_CHECK_REOPEN_TREE = 0;
  int m_CHECK_QUERY_INCREMENTAL = 1;
  int m_DETAIL_REPORT = 0;
  int m_ExpectImage = 1;
  int m_CHECK_AUTOFIND_MISSINGFILE = 0;
  int m_CHECK_SUPPORT_TULEX = 0;
  int CurrentSingleColor = 11709515;
  int m_colorPickDlg = 1;
  int m_TouchDlg = 1;
  int m_COMBO_USE_SUSIE = 0;  // the plug-in order: read, then always 0
  int m_CHECK_CONFIG_VIDEO = 0;
  int m_CHECK_CONFIG_VIDEOSYNC = 0;  // never read; 0 after every load
  int m_CONFIG_VIDEO_NUM = 1;        // texture size reduction shift, 1..4
  int m_RC_FIXHEIGHT = 240;
  int m_RC_FIXWH_HEIGHT = 240;
  int m_RC_FIXWH_WIDTH = 320;
  int m_RC_FIXWIDTH = 320;
  int m_RADIO_RC_FIXHEIGHT = 1;
  int m_RC_PADCOLOR = 0;
  int ViewDivideMode = 2;
  int m_CHECK_FADE_EFFECT = 0;
  int m_EDIT_FADETIME = 170;
  int m_keyWordDefColor = 16777215;
  int bLoupeActive = 0;
  int m_DetailTexture = 1;
  // The stored view mode (settings/view_mode.h); the single-picture and the
  // favourites view load as free placement, values past the last mode too
  // (negatives are kept).
  int PictureDrawMode = 0;
  WindowPlacement m_WindowPlacement;  // keys m_LW_FLAGS .. m_LW_PTNORMALPOSITIONRIGHT
  double LastExitX = 0.0;  // default: the current date in days
  double LastExitY = 0.0;  // a magnitude above 100 becomes 0
  double LastExitZoom = 1.0;
  double LoupeZoom = 0.05;
  double LoupeScale = 1.0;

  // Derived by ValidateSettings.
  double m_ScaleSeconds = 14400.0;       // m_SCALETIME * 60
  double m_ScaleDays = 14400.0 / 86400;  // m_ScaleSeconds / 86400
  // The upper-cased extensions of m_EDIT_OTHER_FILE_EXTENSIONS, split at every
  // blank (empty pieces between two blanks are kept).
  std::vector<std::string> m_OtherFileExtensions;
};

// What the save takes from the view's running state.
struct SettingsSaveInputs {
  int current_mode = 0;  // the view mode now
  int return_mode = 0;   // the mode the single-picture view returns to
  // The search bar's incremental-search check, when the bar exists.
  std::optional<int> query_incremental;
  // The placement tool window's remembered left and top, when known.
  std::optional<int> free_bar_x;
  std::optional<int> free_bar_y;
};

// The user's documents folder (XDG Documents, else $HOME, else "/"), without a
// trailing '/'.
std::string DocumentsFolder();

// Reads every key (missing ones give their defaults), applies the load rules and
// ValidateSettings. `now` is the current C time (the default of LastExitX).
void LoadSettings(ViewSettings& s, const platform::ProfileStore& store, std::int64_t now,
                  const std::string& documents_folder);
// Clamps the values and derives m_ScaleSeconds, m_ScaleDays and m_OtherFileExtensions.
void ValidateSettings(ViewSettings& s);
// Validates, then writes every key in the file's order and saves the store.
// False when the file could not be written (the old file is then untouched).
bool SaveSettings(ViewSettings& s, platform::ProfileStore& store, const SettingsSaveInputs& in);

// The keys in the order in which they are written.
const std::vector<std::string>& ProgramDataKeys();
