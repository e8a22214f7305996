// The similarity tools as the menus reach them: the similar-image tool over a
// folder with a duplicate (its kept result in the program folder, shown again
// on request), stopped with Escape, finding nothing; the colour picker opened,
// picking by drag and by slider, and closed with its place kept.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/slider.h>

#include "catalog/dup_list.h"
#include "imaging/kit_image.h"
#include "res/ids.h"
#include "settings/view_mode.h"
#include "view/ui/similarity_tools.h"
#include "view/ui/view_fixture.h"

namespace {

namespace cmd = res::cmd;

// A 16 x 16 BMP of one colour.
std::string Solid(KitColor c) {
  codec_files::Bytes pixels;
  for (int i = 0; i < 16 * 16; ++i) {
    pixels.push_back(c.blue);
    pixels.push_back(c.green);
    pixels.push_back(c.red);
  }
  const codec_files::Bytes b = codec_files::MakeBmp(16, 16, 24, 0, 0, {}, pixels);
  return std::string(b.begin(), b.end());
}

KitColor OfHue(int hue) {
  return KitImage::HSLtoRGB(KitHsl{static_cast<std::uint8_t>(hue), 255, 128});
}

class SimilarityTools : public view_test::PictureViewTest {
 protected:
  // Pictures of the given hues, one file each.
  std::vector<std::string> Import(const std::vector<int>& hues) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < hues.size(); ++i) {
      const std::string name = "p" + std::to_string(i) + ".bmp";
      pics_.Write(name, Solid(OfHue(hues[i])));
      paths.push_back(pics_ / name);
    }
    EXPECT_TRUE(view_->ImportPaths(paths, false));
    return paths;
  }
  std::string DupList() const { return view_test::ReadAll(prog_ / catalog::kDupListFileName); }
  int Mode() const { return view_->Settings().PictureDrawMode; }
  bool StatusStartsWith(const std::string& text) const {
    return host_.panes[0].rfind(text, 0) == 0;
  }
};

TEST_F(SimilarityTools, GroupsTheDuplicateKeepsTheResultAndShowsItAgain) {
  ASSERT_TRUE(CreateView());
  const std::vector<std::string> paths = Import({0, 170, 0, 85});
  const bool current_folder_had_one = access("morvu_dup.dat", F_OK) == 0;

  ASSERT_TRUE(router_.Execute(cmd::kSimilarPicturesTool));
  EXPECT_EQ(Mode(), settings::kModeColourSimilar);
  EXPECT_EQ(view_->State().m_SimilarGroups, 1);
  EXPECT_EQ(view_->State().m_Busy, 0);
  EXPECT_TRUE(StatusStartsWith("類似画像縦覧ツール:処理終了(")) << host_.panes[0];
  // The two red pictures form group 0 and come first; the others are not listed.
  std::vector<std::string> first;
  for (int i = 0; i < 2; ++i) first.push_back(view_->Db().Records()[static_cast<std::size_t>(i)].m_Path);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::string>{paths[0], paths[2]}));
  const std::string kept = DupList();
  EXPECT_EQ(kept.rfind("MORVU_DUPLIST 4 ", 0), 0u) << kept;
  EXPECT_NE(kept.find("\r\n\r\n0 " + paths[0] + "\r\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("0 " + paths[2] + "\r\n"), std::string::npos) << kept;
  EXPECT_EQ(kept.find(paths[1]), std::string::npos);
  if (!current_folder_had_one) EXPECT_NE(access("morvu_dup.dat", F_OK), 0);

  // The kept result on request: the question of dialog 198, answered "view".
  ASSERT_TRUE(router_.Execute(cmd::kFreePlacementView));
  EXPECT_EQ(view_->State().m_SimilarGroups, 0);
  responder_.answers.push_back(platform::MsgAnswer::kCancel);
  ASSERT_TRUE(router_.Execute(cmd::kSimilarPicturesTool));
  ASSERT_FALSE(responder_.messages.empty());
  const platform::MessageRequest& asked = responder_.messages.back();
  EXPECT_EQ(asked.buttons, platform::MsgButtons::kOkCancel);
  EXPECT_EQ(asked.ok_label, "実行");
  EXPECT_EQ(asked.cancel_label, "前回結果を閲覧");
  EXPECT_EQ(asked.caption, "類似画像縦覧ツール");
  EXPECT_EQ(Mode(), settings::kModeColourSimilar);
  EXPECT_EQ(view_->State().m_SimilarGroups, 1);
  EXPECT_TRUE(StatusStartsWith("morvu_dup.dat:MORVU_DUPLIST 4 ")) << host_.panes[0];

  // Answered "run": the tool runs again and keeps its new result.
  std::remove((prog_ / catalog::kDupListFileName).c_str());
  prog_.Write(catalog::kDupListFileName, "MORVU_DUPLIST 0 old\r\n\r\n");
  responder_.answers.push_back(platform::MsgAnswer::kOk);
  ASSERT_TRUE(router_.Execute(cmd::kSimilarPicturesTool));
  EXPECT_EQ(DupList().rfind("MORVU_DUPLIST 4 ", 0), 0u);
}

TEST_F(SimilarityTools, EscapeStopsTheToolAndNothingFoundSaysSo) {
  ASSERT_TRUE(CreateView());
  Import({0, 25, 50, 75, 100, 125, 150, 175, 200, 225, 240});
  view_->Similarity().m_StopPauseMs = 0;
  view_->Similarity().m_EscapeHeld = [] { return true; };
  ASSERT_TRUE(router_.Execute(cmd::kSimilarPicturesTool));
  EXPECT_EQ(host_.panes[0], "類似画像縦覧ツール:類似画像が見つからないか処理を中止しました");
  EXPECT_EQ(Mode(), settings::kModeFreePlacement);
  EXPECT_EQ(view_->State().m_SimilarGroups, 0);
  EXPECT_EQ(view_->State().m_Busy, 0);
  EXPECT_NE(access((prog_ / catalog::kDupListFileName).c_str(), F_OK), 0);

  // Without Escape these pictures are all unlike: the tool's box says so.
  view_->Similarity().m_EscapeHeld = [] { return false; };
  ASSERT_TRUE(router_.Execute(cmd::kSimilarPicturesTool));
  ASSERT_FALSE(responder_.messages.empty());
  EXPECT_EQ(responder_.messages.back().text, "類似(重複)画像は見つかりませんでした");
  EXPECT_EQ(host_.panes[0], "類似画像縦覧ツール:類似画像が見つからないか処理を中止しました");
  EXPECT_NE(access((prog_ / catalog::kDupListFileName).c_str(), F_OK), 0);
}

// The tool-bar button of the colour order is the plain colour order: it
// clears the precise flag that command 33012 sets, and cross-fades.
TEST_F(SimilarityTools, TheColourButtonSwitchesWithoutThePreciseFlag) {
  ASSERT_TRUE(CreateView());
  Import({0, 170});
  ASSERT_TRUE(router_.Execute(cmd::kColourSimilarPrecise));
  EXPECT_EQ(view_->State().m_PreciseColour, 1);
  ASSERT_TRUE(router_.Execute(cmd::kFreePlacementView));
  view_->State().m_TransitionPending = 0;
  ASSERT_TRUE(router_.Execute(cmd::kBarColourSimilarView));
  EXPECT_EQ(Mode(), settings::kModeColourSimilar);
  EXPECT_EQ(view_->State().m_PreciseColour, 0);
  EXPECT_EQ(view_->State().m_TransitionPending, 1);
  EXPECT_TRUE(router_.Update(cmd::kBarColourSimilarView).checked);
}

TEST_F(SimilarityTools, AnEmptyCatalogueRunsNothing) {
  ASSERT_TRUE(CreateView());
  ASSERT_TRUE(router_.Execute(cmd::kSimilarPicturesTool));
  EXPECT_TRUE(responder_.messages.empty());
  EXPECT_EQ(Mode(), settings::kModeFreePlacement);
}

TEST_F(SimilarityTools, ThePickerSearchesOnReleaseAndKeepsItsPlace) {
  ASSERT_TRUE(CreateView());
  const std::vector<std::string> paths = Import({170, 0, 85});
  EXPECT_FALSE(router_.Update(cmd::kSingleColourSearch).checked);
  ASSERT_TRUE(router_.Execute(cmd::kSingleColourSearch));
  view::ui::CColorPickDlg* picker = view_->Similarity().Picker();
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(router_.Update(cmd::kSingleColourSearch).checked);
  EXPECT_EQ(picker->Colour(), static_cast<std::uint32_t>(view_->Settings().CurrentSingleColor));

  // A drag in the field searches once, when the button is let go.
  wxWindow* field = picker->FindWindow(view::ui::CColorPickDlg::kIdField);
  ASSERT_NE(field, nullptr);
  auto mouse = [field](wxEventType type, int x, int y) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetLeftDown(type != wxEVT_LEFT_UP);
    e.SetEventObject(field);
    field->GetEventHandler()->ProcessEvent(e);
  };
  mouse(wxEVT_LEFT_DOWN, 40, 100);
  mouse(wxEVT_MOTION, 2, 129);  // hue 0, mid lightness: red
  EXPECT_EQ(Mode(), settings::kModeFreePlacement);
  mouse(wxEVT_LEFT_UP, 2, 129);
  EXPECT_EQ(Mode(), settings::kModeColourSimilar);
  EXPECT_EQ(static_cast<std::uint32_t>(view_->Settings().CurrentSingleColor), picker->Colour());
  EXPECT_EQ(view_->Db().Records()[0].m_Path, paths[1]);

  // The slider: moving the thumb only redraws; letting it go searches.
  ASSERT_TRUE(router_.Execute(cmd::kFreePlacementView));
  auto* slider = dynamic_cast<wxSlider*>(picker->FindWindow(view::ui::CColorPickDlg::kIdSaturation));
  ASSERT_NE(slider, nullptr);
  slider->SetValue(40);
  wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), 40);
  track.SetEventObject(slider);
  slider->GetEventHandler()->ProcessEvent(track);
  EXPECT_EQ(picker->Saturation(), 40);
  EXPECT_EQ(Mode(), settings::kModeFreePlacement);
  wxScrollEvent changed(wxEVT_SCROLL_CHANGED, slider->GetId(), 40);
  changed.SetEventObject(slider);
  slider->GetEventHandler()->ProcessEvent(changed);
  EXPECT_EQ(Mode(), settings::kModeColourSimilar);

  // Closing keeps the place for the next opening.
  picker->Move(120, 90);
  picker->Close();
  wxTheApp->ProcessIdle();
  EXPECT_FALSE(view_->Similarity().PickerOpen());
  EXPECT_FALSE(router_.Update(cmd::kSingleColourSearch).checked);
  EXPECT_NE(platform::Profile().GetInt("ProgramData", "m_colorPickDlgPosX", -9999), -9999);
  EXPECT_NE(platform::Profile().GetInt("ProgramData", "m_colorPickDlgPosY", -9999), -9999);
}

}  // namespace
