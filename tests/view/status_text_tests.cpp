// The status line, the frame title and the picture caption pinned in both
// languages: the program's own (Japanese) tables and the English module.
#include "view/status_text.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "imaging/exif_date.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "view/language_fixture.h"

namespace view {
namespace {

// A text per language.
struct Texts {
  // The tables below fill these by position, Japanese first.
  std::string ja, en;
};

class ViewStatusText : public LanguageTest {
 protected:
  // Returns a reference into its argument. With a braced pair that argument is a temporary, alive
  // only to the end of the full expression, so the result may be compared or joined there but not
  // kept.
  static const std::string& Pick(const Texts& t) { return English() ? t.en : t.ja; }
};

// Every test of the suite runs once per language, and Pick chooses the matching half of each
// expected pair.
INSTANTIATE_TEST_SUITE_P(Languages, ViewStatusText, ::testing::Values(false, true),
                         LanguageName);

// Both this and the drag hint end in their own separator, because they are put in front of another
// hint.
const Texts kImportHint = {
    "ひとつも画像が取り込まれていません→[ファイル]-[取り込み]かドラッグアンドドロップでファイルを取り込んでください / ",
    "No pictures imported yet: import files with File > Import or by dropping them here / "};
const Texts kDragHint = {
    "左のツリーにドラッグするとファイルを移動します / Ctrl キーを押しながらだとコピーします / ",
    "Drag onto the folder tree on the left to move the files / hold Ctrl to copy them / "};
// Has no blanks of its own: the free placement line adds one behind it, the list views one in
// front.
const Texts kMoveView = {"右ドラッグでビュー移動", "Right drag to move the view"};
// Starts with the separator, as it is appended to the move and depth hints when something is
// selected.
const Texts kRotateScale = {" / [R]キーで回転 / [S]キーで拡大縮小", " / [R] rotates / [S] scales"};

TEST_P(ViewStatusText, ModeNameWithTheShownCountOfASearchOrPlaylist) {
  struct Case {
    int mode, shown, records;
    Texts text;
  };
  // A search shows its count only when it is above zero and below the number of records: 12 of 500
  // gives (12), 0 of 10 and 500 of 500 give none. Mode 7 ignores the count even at 3 of 10. Modes
  // outside the table, -1 and 42, give an empty text.
  const Case cases[] = {
      {0, 5, 10, {"自由配置ビュー", "Free placement view"}},  // only a search or a playlist counts
      {1, 0, 10, {"一枚絵ビュー", "Single picture view"}},
      {2, 0, 10, {"ディレクトリビュー", "Folder view"}},
      {3, 0, 10, {"お気に入りビュー", "Favourites view"}},
      {4, 0, 10, {"新しい/降順ビュー", "Newest first view"}},
      {5, 0, 10, {"古い/昇順ビュー", "Oldest first view"}},
      {6, 0, 10, {"検索ビュー", "Search view"}},
      {6, 12, 500, {"検索ビュー(12)", "Search view(12)"}},
      {6, 500, 500, {"検索ビュー", "Search view"}},  // every record matched
      {7, 3, 10, {"カラー類似順ビュー", "Colour similarity view"}},
      {8, 2, 10, {"プレイリスト(2)", "Playlist(2)"}},
      {-1, 0, 0, {"", ""}},
      {42, 0, 0, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(ModePaneText(c.mode, c.shown, c.records), Pick(c.text));
  }
  EXPECT_EQ(CountPaneText(2, 17), "2/17");
  // The texture number is shown one higher than it is passed, 40 as TC41.
  EXPECT_EQ(CountPaneTextWithTextures(2, 17, 40), "2/17 TC41");
}

TEST_P(ViewStatusText, HintByModeAndMouseMode) {
  struct Case {
    const char* name;
    int mode, mouse_mode, records, selected, age;
    Texts text;
  };
  const std::string import_ja = kImportHint.ja, import_en = kImportHint.en;
  // The blanks are part of what is pinned. In free placement one blank closes the line, so a mouse
  // mode without a hint still gives " ". The list views put a blank before the move hint instead.
  // An empty catalogue puts the import hint first, ahead of the drag hint where both apply.
  const Case cases[] = {
      {"free, select", 0, 0, 5, 0, 0,
       {"左クリック:選択 / 右ドラッグ:ビュー移動 / ホイール:ビュー拡縮 / Dクリック:開く / Shift+Dクリック:関連アプリ起動 ",
        "Left click: select / right drag: move the view / wheel: zoom / double click: open / Shift+double click: open with the default application "}},
      {"free, empty catalogue", 0, 1, 0, 0, 0,
       {import_ja + "右ドラッグでビュー移動 ", import_en + "Right drag to move the view "}},
      {"free, move with a selection", 0, 2, 5, 1, 0,
       {"左ドラッグで移動 / +[SHIFT]で直角方向 " + kRotateScale.ja,
        "Left drag to move / with [Shift] held, straight across or down " + kRotateScale.en}},
      {"free, band", 0, 3, 5, 0, 0, {"左ドラッグで選択 ", "Left drag to select "}},
      {"free, scale with a selection", 0, 5, 5, 2, 0,
       {"左右にドラッグして拡大縮小 / [S]キーかクリックで拡大縮小終了 / +[Ctrl]独立ピボット / [R]キー回転 ",
        "Drag left or right to scale / [S] or a click ends scaling / [Ctrl] scales each on its own pivot / [R] rotates "}},
      {"free, rotate", 0, 6, 5, 0, 0,
       {"左右にドラッグして回転 / [R]キーかクリックで回転終了 / +[Shift]90度単位 / +[Ctrl]独立ピボット / [S]キー拡大縮小 ",
        "Drag left or right to rotate / [R] or a click ends rotating / [Shift] turns in 90-degree steps / [Ctrl] turns each on its own pivot / [S] scales "}},
      {"free, depth with a selection", 0, 7, 5, 1, 0,
       {"上下にドラッグして奥行調整 / [Z]キーかクリックで終了 " + kRotateScale.ja,
        "Drag up or down to change which thumbnails lie on top / [Z] or a click ends it " + kRotateScale.en}},
      {"free, drag to the tree", 0, 10, 5, 1, 0,
       {"左のツリーにドラッグするとファイルを移動 / +[Ctrl] キーでコピー ",
        "Drag onto the folder tree on the left to move the files / hold [Ctrl] to copy them "}},
      {"free, smart move", 0, 17, 5, 0, 0, {"Smart Move Mode  ", "Smart move  "}},
      {"free, a mouse mode without a hint", 0, 4, 5, 0, 0, {" ", " "}},
      {"single picture", 1, 0, 5, 1, 0,
       {" [←][→]キーで画像を次々に閲覧できます / 左クリック・[ESC]・[ENTER]キーで閲覧終了 / 右ドラッグでビュー移動 / [Delete]でこの画像をデータベースから削除 / [Ctrl]+[Delete]で画像本体を削除 ",
        " Browse the pictures with [Left] and [Right] / close with a left click, [Esc] or [Enter] / move the view with a right drag / [Delete] removes this picture from the catalogue / [Ctrl]+[Delete] deletes its file "}},
      {"folder", 2, 0, 5, 0, 0, {" " + kMoveView.ja, " " + kMoveView.en}},
      {"folder, empty, drag", 2, 10, 0, 0, 0,
       {import_ja + kDragHint.ja + " " + kMoveView.ja, import_en + kDragHint.en + " " + kMoveView.en}},
      {"favourites", 3, 0, 5, 0, 0, {" " + kMoveView.ja, " " + kMoveView.en}},
      {"favourites, empty, recent first", 3, 0, 0, 0, 1,
       {import_ja + " " + kMoveView.ja +
            "最後に閲覧した画像を先頭に挿入するモードになっています(ALTキー+ダブルクリックで下げます)",
        import_en + " " + kMoveView.en + "The picture viewed last is put first (Alt+double click moves it back down)"}},
      {"favourites, drag", 3, 10, 5, 0, 0,
       {kDragHint.ja + " " + kMoveView.ja, kDragHint.en + " " + kMoveView.en}},
      {"newest", 4, 0, 5, 0, 0, {" " + kMoveView.ja, " " + kMoveView.en}},
      {"search, empty", 6, 0, 0, 0, 0,
       {import_ja + " " + kMoveView.ja, import_en + " " + kMoveView.en}},
      {"playlist, drag", 8, 10, 5, 0, 0,
       {kDragHint.ja + " " + kMoveView.ja, kDragHint.en + " " + kMoveView.en}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new input each round keeps one case's values out of the next. The camera data, the
    // slideshow flag and the operation time stay at their defaults, and none of them shows in the
    // expected lines.
    StatusLineInput in;
    in.mode = c.mode;
    in.mouse_mode = c.mouse_mode;
    in.record_count = c.records;
    in.selection_count = c.selected;
    in.age = c.age;
    EXPECT_EQ(StatusLineText(in), Pick(c.text));
  }
}

TEST_P(ViewStatusText, CameraDataSlideshowAndTheLastOperationsTime) {
  ExifSummary exif;
  exif.m_Maker = "Maker";
  exif.m_Model = "M1";
  exif.m_FNumberText = "2.8";
  exif.m_ExposureText = "1/60";
  exif.m_FocalLengthText = "35";
  exif.m_FlashText = "off";
  exif.m_MeteringText = "spot";
  exif.m_IsoText = "200";
  // The stored texts are bare values and the line adds the marks: 2.8 becomes F2.8, 35 becomes
  // 35mm, the flash text off becomes Loff and 200 becomes ISO200. Only the unit of the exposure
  // time and the blank before the closing slash differ between the languages.
  const Texts list_exif = {"Maker M1 F2.8 1/60秒 35mm Loff spot ISO200/ ",
                           "Maker M1 F2.8 1/60s 35mm Loff spot ISO200 / "};
  const Texts single_exif = {"Maker M1 F2.8 1/60秒 35mm Loff spot ISO200 [L]ルーペOn-Off/ ",
                             "Maker M1 F2.8 1/60s 35mm Loff spot ISO200 [L] loupe on or off / "};
  const Texts loupe = {"ルーペ:ホイールで拡大縮小/Ctrl+ホイールでサイズ調節/",
                       "Loupe: wheel to zoom / Ctrl+wheel to resize / "};
  // The second argument adds the [L] key hint of the single picture, the third the loupe's wheel
  // hint. Here the third is true without the second, and no loupe text appears.
  EXPECT_EQ(ExifStatusText(exif, false, true), Pick(list_exif));
  EXPECT_EQ(ExifStatusText(exif, true, false), Pick(single_exif));
  EXPECT_EQ(ExifStatusText(exif, true, true), Pick(single_exif) + Pick(loupe));

  StatusLineInput in;
  in.mode = 1;
  in.record_count = 3;
  in.exif = Pick(single_exif);
  // With camera data in front, the single picture uses this shorter hint in place of the long one
  // it shows when the data is empty.
  const Texts single_after = {
      "画像送り:[←][→]/閲覧終了:[ENTER]左クリック/ビュー移動:右ドラッグ/データベースから削除:[Delete] ",
      "Next or previous: [Left] [Right] / Close: [Enter] or left click / Move the view: right drag / Remove from the catalogue: [Delete] "};
  EXPECT_EQ(StatusLineText(in), Pick(single_exif) + Pick(single_after));
  // The list views put the camera data before their own hint; the favourites drop it.
  in.mode = 4;
  in.exif = Pick(list_exif);
  EXPECT_EQ(StatusLineText(in), Pick(list_exif) + " " + Pick(kMoveView));
  // The camera data is still set here, so its absence from the line is due to the mode alone.
  in.mode = 3;
  EXPECT_EQ(StatusLineText(in), " " + Pick(kMoveView));

  in.mode = 4;
  // The input is reused from the steps above; with the camera data cleared, the time is all that
  // can stand before the hint.
  in.exif.clear();
  in.last_op_seconds = 1.25;
  // The seconds are printed with three decimals, 1.25 as 1.250. The second blank after the slash
  // is the one the list views put before their hint.
  EXPECT_EQ(StatusLineText(in), Pick({"1.250秒 /  ", "1.250s /  "}) + Pick(kMoveView));
  // A negative time means there is none to show.
  in.last_op_seconds = -1.0;
  EXPECT_EQ(StatusLineText(in), " " + Pick(kMoveView));

  // The slideshow text replaces the whole line; mode 4's move hint is gone as well.
  in.slideshow = true;
  EXPECT_EQ(StatusLineText(in),
            Pick({"自動スライドショー中 / 中止の方法: ウィンドウをクリックするか、ESC キーを押します",
                  "Slideshow running: click the window or press Esc to stop it"}));
}

TEST_P(ViewStatusText, RatingNamesAndFrameTitles) {
  // The index is the rating value. 1 to 5 give that many stars, while 6 and 7 read like 0, so all
  // eight values have a name.
  const Texts names[] = {{"評価なし", "-"}, {"★", "*"},         {"★★", "**"},
                         {"★★★", "***"},    {"★★★★", "****"}, {"★★★★★", "*****"},
                         {"評価なし", "-"}, {"評価なし", "-"}};
  for (int stars = 0; stars < 8; ++stars) EXPECT_EQ(RatingName(stars), Pick(names[stars])) << stars;

  // An empty name falls back to the mode's name, for the search without a count. A single blank
  // comes back as it is, without the program name; other names get it appended.
  EXPECT_EQ(FrameTitleText("", 4), Pick({"新しい/降順ビュー - Morvu", "Newest first view - Morvu"}));
  EXPECT_EQ(FrameTitleText("", 6), Pick({"検索ビュー - Morvu", "Search view - Morvu"}));
  EXPECT_EQ(FrameTitleText(" ", 4), " ");
  EXPECT_EQ(FrameTitleText("a.jpg", 4), "a.jpg - Morvu");
}

TEST_P(ViewStatusText, PictureCaption) {
  CaptionInput in;
  in.path = "/p/a.jpg";
  // The tm fields count years from 1900, months from 0 and weekdays from Sunday as 0, so 124, 2
  // and 2 read as 2024, March and Tuesday.
  in.local.tm_year = 2024 - 1900;
  in.local.tm_mon = 2;
  in.local.tm_mday = 5;
  in.local.tm_wday = 2;  // Tuesday
  in.local.tm_hour = 9;
  in.local.tm_min = 7;
  in.local.tm_sec = 3;
  in.width = 640;
  in.height = 480;
  // 3071 bytes divided by 1024 and cut to a whole number is 2, where rounding would give 3.
  in.file_size = 2048 + 1023;  // whole kilobytes
  // The index counts from 0 and the caption from 1, so 4 of 9 is shown as (5/9).
  in.index = 4;
  in.record_count = 9;
  // The rating, title and comment are not set yet and leave no trace, brackets included; missing
  // keywords are named as none. Minutes and seconds are padded to two digits, the hour is not.
  EXPECT_EQ(ImageCaptionText(in),
            Pick({"/p/a.jpg キーワード:なし 2024.3.5(火) 9:07:03 640x480   2KB (5/9) - Morvu",
                  "/p/a.jpg Keywords: none 2024.3.5 (Tue) 9:07:03 640x480   2KB (5/9) - Morvu"}));

  // The title follows the stars in brackets, and a blank then parts it from the path.
  in.rating = 3;
  in.title = "Sea";
  in.keywords = "blue,wave";
  in.comment = "hello";
  EXPECT_EQ(ImageCaptionText(in),
            Pick({"★★★[Sea] /p/a.jpg キーワード:[blue,wave] JPEGコメント:[hello] 2024.3.5(火) 9:07:03 640x480   2KB (5/9) - Morvu",
                  "***[Sea] /p/a.jpg Keywords: [blue,wave] JPEG comment: [hello] 2024.3.5 (Tue) 9:07:03 640x480   2KB (5/9) - Morvu"}));

  // An unset rating printed nothing above, but 7 prints the no-rating name. With the title cleared
  // it stands directly against the path, because the blank came with the title.
  in.rating = 7;  // bits that name no rating
  in.title.clear();
  in.comment.clear();
  // The pause mark goes to the very front, while the slideshow keys go behind the counter and
  // before the program name.
  in.slideshow = true;
  in.paused = true;
  EXPECT_EQ(ImageCaptionText(in),
            Pick({"[PAUSE] 評価なし/p/a.jpg キーワード:[blue,wave] 2024.3.5(火) 9:07:03 640x480   2KB (5/9) | 自動スライドショー実行中 | 中止:ESC・左クリック | 一時停止・再開:スペース - Morvu",
                  "[PAUSED] -/p/a.jpg Keywords: [blue,wave] 2024.3.5 (Tue) 9:07:03 640x480   2KB (5/9) | Slideshow | Stop: Esc or left click | Pause or resume: Space - Morvu"}));
}

}  // namespace
}  // namespace view
