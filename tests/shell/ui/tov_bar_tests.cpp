/*
 * Checks the button bar as a live window, then the two host windows that carry the program's bars.
 * The first fixture writes small skins to a temporary folder, opens a bar over them and records
 * what its click callback receives. Mouse events mostly go straight to the bar's event handler;
 * one test sends them through the display instead. The second fixture uses the built skins and is
 * skipped when their folder is not given. Both collect message boxes in a scripted responder, and
 * both pump wx events after window changes, since geometry and deletion settle only while events
 * run.
 */
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "imaging/codecs/codec.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "platform/temp_folder.h"
#include "platform/ui/wx_test_app.h"
#include "shell/synthetic_skin.h"
#include "shell/ui/bar_hosts.h"
#include "shell/ui/tov_bar.h"

namespace {

using shell::ui::tovBar;
using namespace skin_test;

// The two colours differ in every channel, so even a check of red alone (200 against 60) tells a
// button from the background.
const KitColor kFill = KitRgb(200, 40, 40);
const KitColor kBack = KitRgb(60, 90, 120);

// Each round handles the pending events and then sleeps 5 ms, so the default waits about 50 ms for
// the display to answer.
void Pump(int rounds = 10) {
  for (int i = 0; i < rounds; ++i) {
    wxYield();
    wxMilliSleep(5);
  }
}

// What the callback was given: the button's index and the number of buttons on the bar.
struct Click {
  int index, count;
};

// A shown frame with a bar of two buttons from skins written to a temporary
// folder: button 0 at hit (2, 4)-(9, 11), button 1 at (20, 4)-(27, 11).
class BarWindow : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX_APP();
    // Outside its buttons the skin is plain magenta, and the drawn bar is expected to show the
    // background picture there.
    KitImage skin = Sheet(40, 20, kMagenta);
    Button(skin, 2, 3, 9, 10, kFill);
    Button(skin, 20, 3, 27, 10, kFill);
    ASSERT_TRUE(skin.Save(folder_ / "skin.bmp", codecs::kTypeBmp));
    ASSERT_TRUE(Sheet(40, 20, kBack).Save(folder_ / "bg.bmp", codecs::kTypeBmp));
    frame_ = new wxFrame(nullptr, wxID_ANY, "bar test", wxPoint(40, 40), wxSize(200, 120));
    frame_->Show();
  }
  // Destroy on a frame only queues the deletion; the pump lets it happen, and the bars go with
  // their parent. frame_ is still null if SetUp stopped early.
  void TearDown() override {
    if (frame_ != nullptr) frame_->Destroy();
    Pump(2);
  }

  // Opens a bar at (5, 6) in the frame. The size reported back must be that of the skin, 40 by 20.
  // Returns null on failure, so callers assert the result before using it.
  tovBar* MakeBar(bool vertical = false) {
    auto* bar = new tovBar;
    int w = 0, h = 0;
    const bool ok = bar->CreateWin(
        5, 6, folder_ / "skin.bmp", folder_ / "bg.bmp",
        [this](int index, int count, const shell::tovBarButton* buttons) {
          // The callback writes into the fixture, so no click may reach the bar once the fixture
          // is gone.
          clicks_.push_back({index, count});
          EXPECT_NE(buttons, nullptr);
          return true;
        },
        {}, frame_, &w, &h, vertical);
    EXPECT_TRUE(ok);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    // A bar that failed to open is no child of the frame, so nobody else would free it. An opened
    // one belongs to its parent and must not be deleted here.
    if (!ok) {
      delete bar;
      return nullptr;
    }
    Pump();
    return bar;
  }

  // Handled before the call returns and without the real pointer, so the outcome does not depend
  // on the display. Only the press itself carries the button-down state.
  void Send(tovBar* bar, wxEventType type, int x, int y) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetEventObject(bar);
    e.SetId(bar->GetId());
    if (type == wxEVT_LEFT_DOWN) e.m_leftDown = true;
    bar->GetEventHandler()->ProcessEvent(e);
  }
  // Moves onto the point before pressing, as a real pointer would, so the bar knows the hovered
  // button when the press comes.
  void ClickAt(tovBar* bar, int x, int y) {
    Send(bar, wxEVT_MOTION, x, y);
    Send(bar, wxEVT_LEFT_DOWN, x, y);
    Send(bar, wxEVT_LEFT_UP, x, y);
    Pump(2);
  }

  TempFolder folder_;
  wxFrame* frame_ = nullptr;
  std::vector<Click> clicks_;
  // Collects the messages that would otherwise open as dialogs and block the test.
  platform::ScriptedResponder dialogs_;
};

TEST_F(BarWindow, DrawsTheButtonsOfTheSkin) {
  tovBar* bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsOpen());
  EXPECT_TRUE(bar->IsReady());
  EXPECT_EQ(bar->ButtonCount(), 2);
  EXPECT_EQ(bar->GetPosition(), wxPoint(5, 6));
  EXPECT_EQ(bar->GetClientSize(), wxSize(40, 20));

  const wxImage shown = bar->RenderedImage();
  ASSERT_TRUE(shown.IsOk());
  ASSERT_EQ(shown.GetSize(), wxSize(40, 20));
  struct Case {
    int x, y;
    KitColor expected;
  };
  // Two points inside buttons, one in the gap between them, and (2, 3), one row above the hit area
  // of button 0, which begins at y 4.
  for (const Case& c :
       std::vector<Case>{{5, 6, kFill}, {24, 7, kFill}, {15, 6, kBack}, {2, 3, kBack}}) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(shown.GetRed(c.x, c.y), c.expected.red);
    EXPECT_EQ(shown.GetGreen(c.x, c.y), c.expected.green);
    EXPECT_EQ(shown.GetBlue(c.x, c.y), c.expected.blue);
  }

  // Stretched to twice the size, the picture and the hits follow.
  bar->SetSize(80, 40);
  Pump(2);
  const wxImage stretched = bar->RenderedImage();
  ASSERT_EQ(stretched.GetSize(), wxSize(80, 40));
  // At double size (48, 14) maps back to (24, 7), inside button 1, while (24, 14) maps to (12, 7),
  // in the gap between x 9 and x 20.
  EXPECT_EQ(stretched.GetRed(48, 14), kFill.red);
  EXPECT_EQ(bar->HitTest(wxPoint(48, 14)), 1);
  EXPECT_EQ(bar->HitTest(wxPoint(24, 14)), -1);
  EXPECT_EQ(bar->HitTest(wxPoint(-1, 14)), -1);
}

TEST_F(BarWindow, ReportsClicksOnEnabledButtonsOnly) {
  tovBar* bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  ClickAt(bar, 22, 6);
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_EQ(clicks_[0].index, 1);
  EXPECT_EQ(clicks_[0].count, 2);
  // The capture taken by the press must be given up on release, or the bar would keep receiving
  // all mouse input.
  EXPECT_FALSE(bar->HasCapture());

  ASSERT_TRUE(bar->SetButtonEnable(0, false));
  // The count stays at one: the disabled button swallows the click without calling back.
  ClickAt(bar, 4, 6);
  EXPECT_EQ(clicks_.size(), 1u);

  // Pressed, moved off and released on it again: no click.
  Send(bar, wxEVT_MOTION, 22, 6);
  Send(bar, wxEVT_LEFT_DOWN, 22, 6);
  EXPECT_TRUE(bar->HasCapture());
  // x 15 lies between the buttons. Leaving drops the press for good, so coming back before the
  // release does not revive it.
  Send(bar, wxEVT_MOTION, 15, 6);
  Send(bar, wxEVT_MOTION, 22, 6);
  Send(bar, wxEVT_LEFT_UP, 22, 6);
  EXPECT_EQ(clicks_.size(), 1u);
  EXPECT_FALSE(bar->HasCapture());
}

TEST_F(BarWindow, ClickFromTheDisplay) {
  tovBar* bar = MakeBar();
  ASSERT_NE(bar, nullptr);
  frame_->Raise();
  Pump(20);
  wxUIActionSimulator sim;
  sim.MouseMove(bar->ClientToScreen(wxPoint(24, 7)));
  Pump();
  sim.MouseClick();
  // Waits up to 50 short rounds but stops as soon as the click arrives.
  for (int i = 0; i < 50 && clicks_.empty(); ++i) Pump(1);
  // Skips only when neither the click nor the hover got through. If the hover did arrive, the
  // display works, and a missing click fails below.
  if (clicks_.empty() && bar->Model().Hover() != 1)
    GTEST_SKIP() << "the display does not deliver simulated mouse input";
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_EQ(clicks_[0].index, 1);
  EXPECT_FALSE(bar->HasCapture());
}

TEST_F(BarWindow, MissingSkinShowsItsMessageAndCreatesNoWindow) {
  auto* bar = new tovBar;
  // Starting at -1 shows whether a failed call writes to the size outputs.
  int w = -1, h = -1;
  EXPECT_FALSE(bar->CreateWin(0, 0, folder_ / "none.bmp", folder_ / "bg.bmp", nullptr, {}, frame_,
                              &w, &h, false));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].text, "tovBar CreateWin Error: " + (folder_ / "none.bmp"));
  EXPECT_FALSE(bar->IsOpen());
  EXPECT_FALSE(bar->IsReady());
  EXPECT_EQ(frame_->GetChildren().GetCount(), 0u);
  EXPECT_EQ(w, -1);
  // No window was created and no parent took the bar, so the test frees it itself.
  delete bar;
}

TEST_F(BarWindow, BarWithoutParentLivesInItsOwnToolWindow) {
  auto* bar = new tovBar;
  // The size outputs may be null, and without a parent the bar makes a top-level window fitted to
  // its skin.
  ASSERT_TRUE(bar->CreateWin(100, 100, folder_ / "skin.bmp", folder_ / "bg.bmp", nullptr, {},
                             nullptr, nullptr, nullptr, true));
  Pump();
  wxWindow* top = wxGetTopLevelParent(bar);
  ASSERT_NE(top, nullptr);
  EXPECT_NE(top, frame_);
  EXPECT_EQ(top->GetClientSize(), wxSize(40, 20));
  bar->Destroy();  // takes its frame along
  Pump();
}

// --- The hosts with the program's own skins -------------------------------------

class BarHosts : public testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX_APP();
    const char* bin = std::getenv("MORVU_BIN");
    // A skip here leaves view_ null, and TearDown still runs, hence its null check.
    if (bin == nullptr) GTEST_SKIP() << "MORVU_BIN is not set (run through ctest)";
    bin_ = bin;
    platform::SetProgramFolderForTest(std::string(bin) + "/");
    view_ = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(20, 20), wxSize(600, 300));
    view_->Show();
  }
  void TearDown() override {
    platform::SetProgramFolderForTest("");
    if (view_ != nullptr) view_->Destroy();
    Pump(2);
  }
  wxFrame* view_ = nullptr;
  std::string bin_;
  platform::ScriptedResponder dialogs_;
};

TEST_F(BarHosts, OwnSkinsGiveTheButtonsTheCallbacksNumber) {
  // Without the built skins there is nothing to test, so this is a skip and not a failure.
  if (access((bin_ + "/" + shell::kMainBarSkin).c_str(), R_OK) != 0)
    GTEST_SKIP() << "the skins are not built into " << bin_ << " (target morvu_skins)";
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Japanese");
    auto* host = new shell::ui::CToolBarHostDlg(view_);
    shell::ui::tovBar* bar = shell::ui::CreateMainBar(host, english, nullptr);
    ASSERT_NE(bar, nullptr) << (dialogs_.messages.empty() ? "" : dialogs_.messages[0].text);
    EXPECT_EQ(bar->ButtonCount(), shell::kMainBarButtons);
    EXPECT_FALSE(bar->Model().IsVertical());
    // The main bar's first six buttons have glow 1 and the rest 0. The placement bar is the other
    // way round: 0 for its first four, 1 after them.
    for (int i = 0; i < bar->ButtonCount(); ++i)
      EXPECT_EQ(bar->Model().Buttons()[i].glow, i >= 6 ? 0 : 1) << i;
    // Numbered from the left.
    for (int i = 1; i < bar->ButtonCount(); ++i)
      EXPECT_GT(bar->Model().Buttons()[i].marker_left, bar->Model().Buttons()[i - 1].marker_left);
    EXPECT_EQ(host->GetClientSize(), bar->GetSize());

    auto* tool = new shell::ui::CPlacementToolDlg(view_);
    shell::ui::tovBar* bar2 = shell::ui::CreatePlacementBar(tool, english, nullptr);
    ASSERT_NE(bar2, nullptr);
    EXPECT_EQ(bar2->ButtonCount(), shell::kPlacementBarButtons);
    EXPECT_TRUE(bar2->Model().IsVertical());
    for (int i = 0; i < bar2->ButtonCount(); ++i)
      EXPECT_EQ(bar2->Model().Buttons()[i].glow, i <= 3 ? 0 : 1) << i;
    EXPECT_EQ(tool->GetClientSize(), bar2->GetSize());
    host->Destroy();
    tool->Destroy();
    Pump(2);
  }
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(BarHosts, PlacementWindowRemembersItsClientOriginAndHidesOnClose) {
  auto* tool = new shell::ui::CPlacementToolDlg(view_);
  EXPECT_EQ(tool->GetTitle(), wxString::FromUTF8("配置ツール"));
  // Placed before it is shown, as the view does at start.
  tool->PlaceClientAt(wxPoint(250, 150));
  tool->Show();
  Pump(20);
  EXPECT_EQ(tool->ClientOrigin(), wxPoint(250, 150));
  EXPECT_EQ(tool->m_ptRemembered, wxPoint(250, 150));

  Pump(20);
  tool->PlaceClientAt(wxPoint(300, 200));
  Pump(20);
  EXPECT_EQ(tool->ClientOrigin(), wxPoint(300, 200));
  EXPECT_EQ(tool->m_ptRemembered, wxPoint(300, 200));

  tool->Move(tool->GetPosition() + wxPoint(17, 9));
  Pump(20);
  // Compared with where the window really ended up, because the window manager may not honour the
  // move exactly.
  EXPECT_EQ(tool->m_ptRemembered, tool->ClientOrigin());

  // A point on no display is remembered; the window shows whole on the
  // screen in its stead.
  tool->PlaceClientAt(wxPoint(-30000, -30000));
  Pump(20);
  EXPECT_EQ(tool->m_ptRemembered, wxPoint(-30000, -30000));
  // GetFromPoint gives wxNOT_FOUND for a point outside every display, so this proves that the
  // window's origin is visible.
  EXPECT_NE(wxDisplay::GetFromPoint(tool->ClientOrigin()), wxNOT_FOUND);

  tool->Close();  // vetoed: the window stays, hidden
  Pump(5);
  EXPECT_FALSE(tool->IsShown());
  EXPECT_FALSE(tool->IsBeingDeleted());
  // After the veto the window still exists, so it has to be destroyed explicitly.
  tool->Destroy();
}

}  // namespace
