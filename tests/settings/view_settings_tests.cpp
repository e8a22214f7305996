/*
 * Loads view settings from small ini texts in a temporary folder, saves them through a profile
 * store and compares members and file text. The usual path is Open on the store, LoadSettings,
 * some edits of members, then SaveSettings with the view state as a separate argument. Time and
 * documents folder are passed in as constants, so the expected text does not depend on the clock
 * or the user. kFirstSave fixes order, formats and defaults; a new key needs a line there, a row
 * in the round trip list and a change to the two key counts.
 */
#include "settings/view_settings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {

// Divided by 86400 this is 15340.999977 days since 1970, two seconds short of 15341, and that is
// the default expected for LastExitX.
constexpr std::int64_t kNow = 1325462398;  // 1 January 2012 23:59:58 UTC
const char kDocs[] = "/home/u/Documents";

// The document of a first save with every default, key by key in file order.
const char kFirstSave[] =
    "[ProgramData]\n"
    "m_FreeBarX=100\n"
    "m_FreeBarY=200\n"
    "OtherApplication=\n"
    "i_PlaceDir=/home/u/Documents\n"
    "m_EDIT_EXIFTOOL=/home/u/Documents\n"
    "ReopenTreeItemDirName=\n"
    "m_EDIT_OTHER_FILE_EXTENSIONS=MOV AVI MPG MP4\n"
    "m_JPEGQUALITY=90\n"
    "m_NUMBEROFCACHE=500\n"
    "m_INFOFROMEXIF=1\n"
    "m_SCALETIME=240\n"
    "m_WHEEL_NEXTPREV=0\n"
    "m_NEXT_AUTORUN=0\n"
    "m_RGB_FUSEN_BKCOL=7140576\n"
    "m_RGB_FUSEN_FRCOL=0\n"
    "m_ToolBar=1\n"
    "m_StatusBar=1\n"
    "m_LAST_WINDOW_SIZE_AND_POS=0\n"
    "m_PaneMode=3\n"
    "m_AGE=0\n"
    "m_CROSSFADE=0\n"
    "m_TRANSITION_EFFECT=2\n"
    "m_TRANSITION_TIME=512\n"
    "m_TRANSITION_EFFECT2=1\n"
    "m_TRANSITION_TIME2=1024\n"
    "PicStartIndex=0\n"
    "m_ZoomEffect=1\n"
    "m_LIGHTEFFECT=0\n"
    "m_WHEEL_SCROLL=1\n"
    "m_SLIDESHOW_TIME=5000\n"
    "m_SLIDESHOW_ENDLESS=0\n"
    "windowPoint1_x=200\n"
    "windowPoint2_x=100\n"
    "bCalendar=1\n"
    "m_TIMESTAMP_OK=0\n"
    "m_CHECK_REOPEN_TREE=0\n"
    "m_CHECK_QUERY_INCREMENTAL=1\n"
    "m_DETAIL_REPORT=0\n"
    "m_ExpectImage=1\n"
    "m_CHECK_AUTOFIND_MISSINGFILE=0\n"
    "m_CHECK_SUPPORT_TULEX=0\n"
    "CurrentSingleColor=11709515\n"
    "m_colorPickDlg=1\n"
    "m_TouchDlg=1\n"
    "m_COMBO_USE_SUSIE=0\n"
    "m_CHECK_CONFIG_VIDEO=0\n"
    "m_CHECK_CONFIG_VIDEOSYNC=0\n"
    "m_CONFIG_VIDEO_NUM=1\n"
    "m_RC_FIXHEIGHT=240\n"
    "m_RC_FIXWH_HEIGHT=240\n"
    "m_RC_FIXWH_WIDTH=320\n"
    "m_RC_FIXWIDTH=320\n"
    "m_RADIO_RC_FIXHEIGHT=1\n"
    "m_RC_PADCOLOR=0\n"
    "ViewDivideMode=2\n"
    "m_CHECK_FADE_EFFECT=0\n"
    "m_EDIT_FADETIME=170\n"
    "m_keyWordDefColor=16777215\n"
    "bLoupeActive=0\n"
    "m_DetailTexture=1\n"
    "PictureDrawMode=0\n"
    "m_LW_FLAGS=0\n"
    "m_LW_SHOWCMD=1\n"
    "m_LW_PTMINPOSITIONX=0\n"
    "m_LW_PTMINPOSITIONY=0\n"
    "m_LW_PTMAXPOSITIONX=0\n"
    "m_LW_PTMAXPOSITIONY=0\n"
    "m_LW_PTNORMALPOSITIONBOTTOM=512\n"
    "m_LW_PTNORMALPOSITIONTOP=0\n"
    "m_LW_PTNORMALPOSITIONLEFT=0\n"
    "m_LW_PTNORMALPOSITIONRIGHT=512\n"
    "LastExitX=15340.999977\n"
    "LastExitY=0.000000\n"
    "LastExitZoom=1.000000\n"
    "LoupeZoom=0.050000\n"
    "LoupeScale=1.000000\n";

// key=value lines of the ProgramData section.
std::map<std::string, std::string> KeyValues(const std::string& text) {
  // Collects into a map, so order is lost and a repeated key keeps its last value. Order is tested
  // by comparing whole texts instead.
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      // Set again at each header, so keys of the same name in other sections are left out.
      inside = line == "[ProgramData]";
      continue;
    }
    const std::size_t eq = line.find('=');
    // Splits at the first equals sign, so a value may contain further ones. Lines without one are
    // skipped.
    if (inside && eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

// Gives each test a new folder in which no settings file exists yet; LoadFrom or a save creates
// it.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "morvu_settings_XXXXXX").string();
    // mkdtemp replaces the X letters in place, which is why it gets the string's own writable
    // buffer.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl + "/";
    path_ = dir_ + "MorVu.ini";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Writes the file, opens a store over it and loads the settings.
  ViewSettings LoadFrom(const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the store opens it. Opening it truncates, so a loop can call this again with the
    // next text.
    std::ofstream(path_, std::ios::binary) << text;
    // This store ends with the function. A test that saves afterwards opens another one on the
    // same path, which then holds the text written here.
    platform::ProfileStore store;
    store.Open(path_);
    ViewSettings s;
    LoadSettings(s, store, kNow, kDocs);
    return s;
  }
  std::string dir_;
  std::string path_;
};

}  // namespace

TEST_F(SettingsFile, NoFileGivesDefaultsAndFirstSaveWritesEveryKeyInOrder) {
  platform::ProfileStore store;
  store.Open(path_);
  ViewSettings s;
  s.m_JPEGQUALITY = 12;  // a load replaces whatever was there
  LoadSettings(s, store, kNow, kDocs);
  EXPECT_EQ(s.m_JPEGQUALITY, 90);
  EXPECT_EQ(s.i_PlaceDir, kDocs);
  EXPECT_EQ(s.m_EDIT_EXIFTOOL, kDocs);
  EXPECT_DOUBLE_EQ(s.LastExitX, 15340.999977);  // the current date, as "%f" gives it
  EXPECT_EQ(s.m_WindowPlacement.length, 44);
  // The default of 240 for m_SCALETIME is in minutes: 240 * 60 = 14400 seconds, and 14400 / 86400
  // is a sixth of a day.
  EXPECT_DOUBLE_EQ(s.m_ScaleSeconds, 14400.0);
  EXPECT_DOUBLE_EQ(s.m_ScaleDays, 1.0 / 6.0);
  EXPECT_EQ(s.m_OtherFileExtensions, (std::vector<std::string>{"MOV", "AVI", "MPG", "MP4"}));

  // Loading must not create the file; the first save does.
  EXPECT_FALSE(fs::exists(path_));
  ASSERT_TRUE(SaveSettings(s, store, SettingsSaveInputs{}));
  // Checked in memory and on disk, since the store keeps its own text and a save has to bring both
  // to the same state.
  EXPECT_EQ(store.Text(), kFirstSave);
  EXPECT_EQ(platform::ReadFileText(path_).value_or(""), kFirstSave);
  EXPECT_EQ(ProgramDataKeys().size(), 76u);
}

TEST_F(SettingsFile, EveryKeyRoundTrips) {
  // A value for every key that differs from its default and passes the checks.
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"m_FreeBarX", "11"}, {"m_FreeBarY", "12"}, {"OtherApplication", "/usr/bin/gimp"},
      {"i_PlaceDir", "/pics/import/"}, {"m_EDIT_EXIFTOOL", "/pics/exif/"},
      {"ReopenTreeItemDirName", "/pics/写真/"}, {"m_EDIT_OTHER_FILE_EXTENSIONS", "MKV WEBM"},
      {"m_JPEGQUALITY", "77"}, {"m_NUMBEROFCACHE", "1234"}, {"m_INFOFROMEXIF", "1"},
      {"m_SCALETIME", "120"}, {"m_WHEEL_NEXTPREV", "1"}, {"m_NEXT_AUTORUN", "1"},
      {"m_RGB_FUSEN_BKCOL", "255"}, {"m_RGB_FUSEN_FRCOL", "65280"}, {"m_ToolBar", "0"},
      {"m_StatusBar", "0"}, {"m_LAST_WINDOW_SIZE_AND_POS", "1"}, {"m_PaneMode", "2"},
      {"m_AGE", "1"}, {"m_CROSSFADE", "1"}, {"m_TRANSITION_EFFECT", "7"},
      {"m_TRANSITION_TIME", "333"}, {"m_TRANSITION_EFFECT2", "9"},
      {"m_TRANSITION_TIME2", "444"}, {"PicStartIndex", "42"}, {"m_ZoomEffect", "0"},
      {"m_LIGHTEFFECT", "0"}, {"m_WHEEL_SCROLL", "0"}, {"m_SLIDESHOW_TIME", "2500"},
      {"m_SLIDESHOW_ENDLESS", "1"}, {"windowPoint1_x", "210"}, {"windowPoint2_x", "110"},
      {"bCalendar", "0"}, {"m_TIMESTAMP_OK", "1"}, {"m_CHECK_REOPEN_TREE", "1"},
      {"m_CHECK_QUERY_INCREMENTAL", "0"}, {"m_DETAIL_REPORT", "1"}, {"m_ExpectImage", "0"},
      {"m_CHECK_AUTOFIND_MISSINGFILE", "1"}, {"m_CHECK_SUPPORT_TULEX", "1"},
      {"CurrentSingleColor", "1193046"}, {"m_colorPickDlg", "0"}, {"m_TouchDlg", "0"},
      {"m_COMBO_USE_SUSIE", "0"}, {"m_CHECK_CONFIG_VIDEO", "1"},
      {"m_CHECK_CONFIG_VIDEOSYNC", "0"}, {"m_CONFIG_VIDEO_NUM", "3"}, {"m_RC_FIXHEIGHT", "241"},
      {"m_RC_FIXWH_HEIGHT", "242"}, {"m_RC_FIXWH_WIDTH", "321"}, {"m_RC_FIXWIDTH", "322"},
      {"m_RADIO_RC_FIXHEIGHT", "3"}, {"m_RC_PADCOLOR", "8421504"}, {"ViewDivideMode", "5"},
      {"m_CHECK_FADE_EFFECT", "1"}, {"m_EDIT_FADETIME", "99"}, {"m_keyWordDefColor", "128"},
      {"bLoupeActive", "1"}, {"m_DetailTexture", "0"}, {"PictureDrawMode", "6"},
      {"m_LW_FLAGS", "2"}, {"m_LW_SHOWCMD", "3"}, {"m_LW_PTMINPOSITIONX", "-32000"},
      {"m_LW_PTMINPOSITIONY", "-32001"}, {"m_LW_PTMAXPOSITIONX", "-8"},
      {"m_LW_PTMAXPOSITIONY", "-9"}, {"m_LW_PTNORMALPOSITIONBOTTOM", "900"},
      {"m_LW_PTNORMALPOSITIONTOP", "40"}, {"m_LW_PTNORMALPOSITIONLEFT", "30"},
      {"m_LW_PTNORMALPOSITIONRIGHT", "1300"}, {"LastExitX", "12345.678901"},
      {"LastExitY", "-12.500000"}, {"LastExitZoom", "0.250000"}, {"LoupeZoom", "0.120000"},
      {"LoupeScale", "2.500000"},
  };
  // Forces a row here for each new key. m_INFOFROMEXIF, m_LIGHTEFFECT, m_COMBO_USE_SUSIE and
  // m_CHECK_CONFIG_VIDEOSYNC keep their defaults in the list, because a load puts those back and
  // another value would not survive the trip.
  ASSERT_EQ(stored.size(), ProgramDataKeys().size());
  std::string text = "[ProgramData]\n";
  // Built in the order of the list, so the same string is both the input and the text expected
  // from the save. The reals have six decimals for the same reason, as that is how they are
  // written.
  for (const auto& [k, v] : stored) text += k + "=" + v + "\n";
  ViewSettings s = LoadFrom(text);

  // Spot checks that the values reached the members named like their keys.
  EXPECT_EQ(s.m_FreeBarY, 12);
  EXPECT_EQ(s.ReopenTreeItemDirName, "/pics/写真/");
  EXPECT_EQ(s.m_NUMBEROFCACHE, 1234);
  EXPECT_EQ(s.CurrentSingleColor, 1193046);
  EXPECT_EQ(s.m_CONFIG_VIDEO_NUM, 3);
  EXPECT_EQ(s.PictureDrawMode, 6);
  EXPECT_EQ(s.m_WindowPlacement.flags, 2);
  EXPECT_EQ(s.m_WindowPlacement.ptMinPositionY, -32001);
  EXPECT_EQ(s.m_WindowPlacement.rcNormalPositionBottom, 900);
  EXPECT_EQ(s.m_WindowPlacement.rcNormalPositionRight, 1300);
  EXPECT_DOUBLE_EQ(s.LastExitX, 12345.678901);
  EXPECT_DOUBLE_EQ(s.LoupeScale, 2.5);
  // 120 minutes are 7200 seconds, a twelfth of a day.
  EXPECT_DOUBLE_EQ(s.m_ScaleDays, 120 * 60.0 / 86400.0);

  // Saved into a fresh file: every key comes back with its value, in order.
  fs::remove(path_);
  platform::ProfileStore out;
  // Opened after the old file was removed, so the store starts without keys, and a key the save
  // forgot would be missing from the text.
  out.Open(path_);
  SettingsSaveInputs in;
  // The save prefers the mode given in its inputs to the member. 6 is a list view and is stored as
  // it is.
  in.current_mode = s.PictureDrawMode;
  ASSERT_TRUE(SaveSettings(s, out, in));
  EXPECT_EQ(out.Text(), text);
}

TEST_F(SettingsFile, LoadRulesAndClamps) {
  using Get = std::function<double(const ViewSettings&)>;
  // The getters return double so that one table can hold whole numbers and reals; the whole
  // numbers used here are exact as doubles.
  const Get quality = [](const ViewSettings& s) { return s.m_JPEGQUALITY; };
  const Get cache = [](const ViewSettings& s) { return s.m_NUMBEROFCACHE; };
  const Get exit_y = [](const ViewSettings& s) { return s.LastExitY; };
  // Modes 1, 3 and 9 are turned into 0, while 2, 8 and -1 are left as stored.
  const Get mode = [](const ViewSettings& s) { return s.PictureDrawMode; };
  // A stored 0 becomes 100, which is not the default of 200. m_FreeBarX has no such rule and keeps
  // its 0.
  const Get free_y = [](const ViewSettings& s) { return s.m_FreeBarY; };
  const Get free_x = [](const ViewSettings& s) { return s.m_FreeBarX; };
  // This setting and the three after it are forced to a fixed value on load, whatever the row
  // stores: 0, 0, 1 and 0 in this order.
  const Get susie = [](const ViewSettings& s) { return s.m_COMBO_USE_SUSIE; };
  const Get vsync = [](const ViewSettings& s) { return s.m_CHECK_CONFIG_VIDEOSYNC; };
  const Get exif = [](const ViewSettings& s) { return s.m_INFOFROMEXIF; };
  const Get light = [](const ViewSettings& s) { return s.m_LIGHTEFFECT; };
  const Get shift = [](const ViewSettings& s) { return s.m_CONFIG_VIDEO_NUM; };
  // Must be finite and above zero, or it becomes 1. That covers junk as well, since text without a
  // number reads as 0.
  const Get zoom = [](const ViewSettings& s) { return s.LastExitZoom; };
  const Get loupe = [](const ViewSettings& s) { return s.LoupeZoom; };
  // A NaN falls back to the default taken from the time, whereas plain text reads as a valid 0.
  const Get exit_x = [](const ViewSettings& s) { return s.LastExitX; };
  const Get scale = [](const ViewSettings& s) { return s.m_ScaleSeconds; };
  const Get slide = [](const ViewSettings& s) { return s.m_SLIDESHOW_TIME; };
  struct Case {
    const char* key;
    const char* stored;
    Get get;
    double expected;
  };
  // Quality is held to 30 to 100, the cache to 400 to 32768 and m_CONFIG_VIDEO_NUM to 1 to 4;
  // values on a limit stay. LastExitY goes to 0 for -150.5, although small negative values such as
  // -12.5 are kept in the round trip. Numbers are read up to the first character that does not
  // fit, after leading blanks, so "  750ms" gives 750.
  const std::vector<Case> cases = {
      {"m_JPEGQUALITY", "10", quality, 30},
      {"m_JPEGQUALITY", "101", quality, 100},
      {"m_JPEGQUALITY", "30", quality, 30},
      {"m_NUMBEROFCACHE", "100000", cache, 32768},
      {"m_NUMBEROFCACHE", "399", cache, 400},
      {"m_NUMBEROFCACHE", "32768", cache, 32768},
      {"LastExitY", "-150.5", exit_y, 0},
      {"LastExitY", "100", exit_y, 100},
      {"LastExitY", "nan", exit_y, 0},
      {"PictureDrawMode", "1", mode, 0},
      {"PictureDrawMode", "3", mode, 0},
      {"PictureDrawMode", "9", mode, 0},
      {"PictureDrawMode", "8", mode, 8},
      {"PictureDrawMode", "2", mode, 2},
      {"PictureDrawMode", "-1", mode, -1},
      {"m_FreeBarY", "0", free_y, 100},
      {"m_FreeBarX", "0", free_x, 0},
      {"m_FreeBarX", "abc", free_x, 0},  // not a number reads as 0
      {"m_FreeBarX", "", free_x, 100},   // an empty value gives the default
      {"m_SLIDESHOW_TIME", "  750ms", slide, 750},
      {"m_COMBO_USE_SUSIE", "1", susie, 0},
      {"m_CHECK_CONFIG_VIDEOSYNC", "1", vsync, 0},
      {"m_INFOFROMEXIF", "0", exif, 1},
      {"m_LIGHTEFFECT", "1", light, 0},
      {"m_CONFIG_VIDEO_NUM", "0", shift, 1},
      {"m_CONFIG_VIDEO_NUM", "-3", shift, 1},
      {"m_CONFIG_VIDEO_NUM", "9", shift, 4},
      {"m_CONFIG_VIDEO_NUM", "4", shift, 4},
      {"LastExitZoom", "0.25", zoom, 0.25},
      {"LastExitZoom", "inf", zoom, 1},
      {"LastExitZoom", "0", zoom, 1},
      {"LastExitZoom", "-2", zoom, 1},
      {"LastExitZoom", "junk", zoom, 1},
      {"LoupeZoom", "nan", loupe, 0.05},
      {"LastExitX", "nan", exit_x, 15340.999977},
      {"LastExitX", "not a number", exit_x, 0},  // reads as 0.0, as any text does
      {"m_SCALETIME", "60", scale, 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << "=" << c.stored);
    // The file holds just this one key, so the other settings take their defaults and cannot
    // disturb the case.
    const ViewSettings s = LoadFrom(std::string("[ProgramData]\n") + c.key + "=" + c.stored + "\n");
    EXPECT_DOUBLE_EQ(c.get(s), c.expected);
  }
}

TEST_F(SettingsFile, OtherFileExtensionsAreNormalised) {
  struct Case {
    const char* stored;
    const char* text;
    std::vector<std::string> list;
  };
  // Full-width blanks become ordinary ones, blanks and tabs at the ends go, letters turn to upper
  // case, and the list is split at each single blank. Two blanks inside therefore stay and give an
  // empty entry. An empty value stays empty here and does not bring back the default list. The
  // first literal is cut in two because the a of avi would otherwise be read as part of the hex
  // escape.
  const std::vector<Case> cases = {
      {"mov\xE3\x80\x80" "avi", "MOV AVI", {"MOV", "AVI"}},  // a full-width blank
      {" mov  avi ", "MOV  AVI", {"MOV", "", "AVI"}},
      {"Mp4", "MP4", {"MP4"}},
      {"\t wmv \t", "WMV", {"WMV"}},
      {"\xE3\x80\x80", "", {}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ViewSettings s = LoadFrom(std::string("[ProgramData]\nm_EDIT_OTHER_FILE_EXTENSIONS=") +
                              c.stored + "\n");
    EXPECT_EQ(s.m_EDIT_OTHER_FILE_EXTENSIONS, c.text);
    EXPECT_EQ(s.m_OtherFileExtensions, c.list);
    platform::ProfileStore store;
    store.Open(path_);
    ASSERT_TRUE(SaveSettings(s, store, SettingsSaveInputs{}));
    // The normal form is stable: the save writes what the load produced and alters nothing more.
    EXPECT_EQ(KeyValues(store.Text())["m_EDIT_OTHER_FILE_EXTENSIONS"], c.text);
  }
}

TEST_F(SettingsFile, SaveTakesTheViewState) {
  struct Case {
    const char* name;
    SettingsSaveInputs in;
    std::map<std::string, std::string> expected;
  };
  // Mode 1 is not stored. The save writes the mode the view would return to, here 2.
  SettingsSaveInputs single;
  single.current_mode = 1;
  single.return_mode = 2;
  // A list view is stored itself, so its return mode of 2 must have no effect.
  SettingsSaveInputs list_view;
  list_view.current_mode = 5;
  list_view.return_mode = 2;
  // Zeros given here are real values and are written. The zero for the y position stays in the
  // file even though a later load would read it as 100.
  SettingsSaveInputs bars;
  bars.query_incremental = 0;
  bars.free_bar_x = 640;
  bars.free_bar_y = 0;
  const std::vector<Case> cases = {
      {"single picture entered from the directory view", single, {{"PictureDrawMode", "2"}}},
      {"list view", list_view, {{"PictureDrawMode", "5"}}},
      {"search bar and placement window",
       bars,
       {{"m_CHECK_QUERY_INCREMENTAL", "0"}, {"m_FreeBarX", "640"}, {"m_FreeBarY", "0"},
        {"PictureDrawMode", "0"}}},
      {"nothing known", SettingsSaveInputs{},
       {{"m_CHECK_QUERY_INCREMENTAL", "1"}, {"m_FreeBarX", "100"}, {"m_FreeBarY", "200"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty file gives the defaults, so a difference in the saved text can come only from the
    // inputs. The last case passes untouched inputs and must leave the loaded values alone.
    ViewSettings s = LoadFrom("");
    platform::ProfileStore store;
    store.Open(path_);
    ASSERT_TRUE(SaveSettings(s, store, c.in));
    auto kv = KeyValues(store.Text());
    // Looking up a missing key gives an empty string, so a key the save left out fails the
    // comparison.
    for (const auto& [k, v] : c.expected) EXPECT_EQ(kv[k], v) << k;
  }
}

TEST_F(SettingsFile, SaveValidatesFirst) {
  // Starts from valid settings, then puts bad values straight into the members, past the checks of
  // the load.
  ViewSettings s = LoadFrom("");
  s.m_JPEGQUALITY = 5;
  // 1 << 20 is 1048576, far above the upper limit of 32768 expected below.
  s.m_NUMBEROFCACHE = 1 << 20;
  s.m_SCALETIME = 480;
  // Has to be replaced before it is written, or the file would hold text that is not a usable
  // zoom.
  s.LastExitZoom = std::nan("");
  s.m_EDIT_OTHER_FILE_EXTENSIONS = " flv ";
  platform::ProfileStore store;
  store.Open(path_);
  ASSERT_TRUE(SaveSettings(s, store, SettingsSaveInputs{}));
  auto kv = KeyValues(store.Text());
  EXPECT_EQ(kv["m_JPEGQUALITY"], "30");
  EXPECT_EQ(kv["m_NUMBEROFCACHE"], "32768");
  EXPECT_EQ(kv["LastExitZoom"], "1.000000");
  EXPECT_EQ(kv["m_EDIT_OTHER_FILE_EXTENSIONS"], "FLV");
  // 480 minutes are 28800 seconds, a third of a day. The save works out derived members again and
  // changes s itself, so the program goes on with the values that were written.
  EXPECT_DOUBLE_EQ(s.m_ScaleDays, 1.0 / 3.0);
  EXPECT_EQ(s.m_OtherFileExtensions, std::vector<std::string>{"FLV"});
}

TEST_F(SettingsFile, OtherSectionsAndForeignKeysSurviveASave) {
  const std::string before =
      "[ConvData]\n"
      "m_EDIT_CV_ADDSERIAL_CHAR=_\n"
      "m_JPEGQUALITY=55\n"
      "[ProgramData]\n"
      "m_colorPickDlgPosX=321\n"
      "m_TouchDlgPosY=300\n"
      "m_JPEGQUALITY=80\n"
      "[RenDlg]\n"
      "m_EDIT_REN_PATTERN=%Y%m%d\n";
  ViewSettings s = LoadFrom(before);
  EXPECT_EQ(s.m_JPEGQUALITY, 80);  // the key of this section, not of ConvData
  platform::ProfileStore store;
  store.Open(path_);
  // Changed so that the save has to replace a line that stands between foreign keys and another
  // section.
  s.m_JPEGQUALITY = 85;
  ASSERT_TRUE(SaveSettings(s, store, SettingsSaveInputs{}));

  const std::string after = platform::ReadFileText(path_).value_or("");
  // Found as one block, header included: the key of the same name in this section must keep its 55
  // when the other one is written.
  EXPECT_NE(after.find("[ConvData]\nm_EDIT_CV_ADDSERIAL_CHAR=_\nm_JPEGQUALITY=55\n"),
            std::string::npos);
  EXPECT_NE(after.find("[RenDlg]\nm_EDIT_REN_PATTERN=%Y%m%d\n"), std::string::npos);
  auto kv = KeyValues(after);
  // KeyValues reads just the ProgramData section, so this also shows that the foreign keys stayed
  // where they were.
  EXPECT_EQ(kv["m_colorPickDlgPosX"], "321");
  EXPECT_EQ(kv["m_TouchDlgPosY"], "300");
  EXPECT_EQ(kv["m_JPEGQUALITY"], "85");
  // The 76 known keys and the two foreign ones.
  EXPECT_EQ(kv.size(), 78u);
}

TEST_F(SettingsFile, RealsIgnoreCommaDecimalLocale) {
  const char* found = nullptr;
  // Systems spell the encoding differently, so two forms of each locale are tried.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    // A null result means that the locale is not installed and leaves the current one as it was. A
    // success takes effect at once for the whole process, so the load and the save below both run
    // under it.
    if (std::setlocale(LC_ALL, name) != nullptr) {
      found = name;
      break;
    }
  }
  if (found == nullptr) GTEST_SKIP() << "no comma-decimal locale installed";
  ViewSettings s = LoadFrom("[ProgramData]\nLoupeZoom=0.125000\nLastExitY=-3.5\n");
  platform::ProfileStore store;
  store.Open(path_);
  // Kept in a variable because a failed ASSERT returns from the test at once. The locale has to be
  // set back first, or the tests that follow would run with a decimal comma.
  const bool saved = SaveSettings(s, store, SettingsSaveInputs{});
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(saved);
  // Under such a locale strtod would stop at the point and read 0.125000 as 0, and printf would
  // write 0,125000. Both directions are checked, here and in the saved text.
  EXPECT_DOUBLE_EQ(s.LoupeZoom, 0.125);
  EXPECT_DOUBLE_EQ(s.LastExitY, -3.5);
  auto kv = KeyValues(store.Text());
  EXPECT_EQ(kv["LoupeZoom"], "0.125000");
  EXPECT_EQ(kv["LastExitY"], "-3.500000");
  EXPECT_EQ(kv["LastExitZoom"], "1.000000");
}

TEST_F(SettingsFile, SaveFailureLeavesNoFileAndSaysSo) {
  platform::ProfileStore store;
  // The folders above the file do not exist. Loading from there still works and gives defaults, as
  // for any missing file.
  store.Open(dir_ + "no/such/folder/MorVu.ini");
  ViewSettings s;
  LoadSettings(s, store, kNow, kDocs);
  EXPECT_FALSE(SaveSettings(s, store, SettingsSaveInputs{}));
  // The save must not make the missing folders on its own.
  EXPECT_FALSE(fs::exists(dir_ + "no"));
}

TEST(DocumentsFolder, HasNoTrailingSeparator) {
  const std::string d = DocumentsFolder();
  // Fatal, since front() and back() are undefined on an empty string.
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.front(), '/');
  // The root folder is the one path that may end with its slash.
  if (d.size() > 1) {
    EXPECT_NE(d.back(), '/');
  }
}
