// The fixture of the main frame's display tests: the frame as the program
// makes it, in a fresh program folder holding the button-bar skins, with
// scripted dialogs, and the pumps that let the window manager's answers in.
#pragma once
#include "shell/ui/main_frame.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/evtloop.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "catalog/long_operation.h"
#include "imaging/codecs/codec_fixture_files.h"
#include "platform/dialogs.h"
#include "shell/handoff_list.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "platform/temp_folder.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/wx_test_app.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "shell/command_ids.h"
#include "shell/ui/bar_hosts.h"

namespace frame_test {

inline const char* const kSkins[] = {"morvu_ui_1.bmp",       "morvu_ui_1_bg_jp.bmp", "morvu_ui_1_bg_en.bmp",
                              "morvu_ui_2.bmp",       "morvu_ui_2_bg_jp.bmp", "morvu_ui_2_bg_en.bmp"};

inline std::string Bin() {
  const char* bin = std::getenv("MORVU_BIN");
  return bin ? std::string(bin) + "/" : std::string();
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 24-bit BMP of 32 x 24 pixels.
inline std::string SmallBmp(int seed) {
  const int w = 32, h = 24;
  codec_files::Bytes pixels(static_cast<size_t>(w * 3 * h));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(((54 + i) * (seed + 3)) & 0xFF);
  const codec_files::Bytes b = codec_files::MakeBmp(w, h, 24, 0, 0, {}, pixels);
  return std::string(b.begin(), b.end());
}

inline void Pump() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();  // windows closed with Destroy go here
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
      while (loop->Pending()) loop->Dispatch();
    }
  }
}

// Pumps, timers included, until `done` holds (true) or a few seconds have
// passed (false).
inline bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) {
    Pump();
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    wxMilliSleep(20);
  }
  return done();
}

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX_APP();
    for (const char* skin : kSkins) {
      std::ifstream in(Bin() + skin, std::ios::binary);
      if (!in) GTEST_SKIP() << "the button-bar skins are not built";
      std::ofstream out(prog_ / skin, std::ios::binary);
      out << in.rdbuf();
    }
    platform::SetProgramFolderForTest(prog_.path());
    platform::ui::InstallMessagePump();
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    pics_.Write("a.bmp", SmallBmp(1));
    pics_.Write("b.bmp", SmallBmp(2));
    ready_ = true;
  }

  void TearDown() override {
    if (frame_ != nullptr) {
      frame_->Close(true);
      Pump();
    }
    if (ready_) {
      res::ResetResourcesForTest();
      res::LoadMessageStrings();
      platform::Profile().Open(std::string());
      platform::SetProgramFolderForTest(std::string());
    }
  }

  // The settings file before the start; then the frame as the program makes it.
  void Settings(const std::string& program_data) {
    prog_.Write("MorVu.ini", "[ProgramData]\n" + program_data);
  }
  void CreateFrame() {
    platform::Profile().Open(prog_ / "MorVu.ini");
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->Create());
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
      if (e.GetEventObject() == frame_) frame_ = nullptr;
      e.Skip();
    });
    frame_->RestoreWindowPlacement();
    frame_->Show();
    Pump();
    ASSERT_TRUE(PumpUntil([this] { return !frame_->Placing(); }));
  }
  // The tool windows as the program shows them after the frame.
  void ShowToolWindows() {
    frame_->ShowToolWindows();
    shell::ui::CPlacementToolDlg* tool = frame_->PlacementTool();
    ASSERT_TRUE(PumpUntil([tool] { return tool->IsShownOnScreen() && !tool->Placing(); }));
  }
  void CloseFrame() {
    frame_->Close();
    Pump();
  }
  CPictureView& View() { return *frame_->View(); }
  shell::CommandState State(int id) { return frame_->Router().Update(id); }

  TempFolder prog_;
  TempFolder pics_;
  platform::ScriptedResponder responder_;
  CMainFrame* frame_ = nullptr;
  bool ready_ = false;
};

}  // namespace frame_test
