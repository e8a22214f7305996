// The fixture of the view's display tests: a view in a plain test frame with
// a host that records the status panes, a program folder and a picture folder
// of their own, and the scripted dialog responder.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include "imaging/codecs/codec_fixture_files.h"
#include "platform/dialogs.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "platform/temp_folder.h"
#include "platform/ui/wx_test_app.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "shell/command_router.h"
#include "view/ui/picture_view.h"

namespace view_test {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 24-bit BMP of 16 x 16 pixels.
inline std::string Bmp(int seed) {
  const int w = 16, h = 16;
  codec_files::Bytes pixels(static_cast<size_t>(w * 3 * h));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(((54 + i) * (seed + 5)) & 0xFF);
  const codec_files::Bytes b = codec_files::MakeBmp(w, h, 24, 0, 0, {}, pixels);
  return std::string(b.begin(), b.end());
}

class RecordingHost : public CPictureView::Host {
 public:
  bool CreateButtonBars(CPictureView&) override { return bars_ok; }
  void SetStatusPane(const std::string& text, int pane) override {
    if (pane >= 0 && pane < 3) panes[pane] = text;
  }
  void SetFrameTitle(const std::string& text) override { title = text; }
  void ShowDivideKind(int kind, bool enabled) override {
    divide_kind = kind;
    divide_enabled = enabled;
  }
  bool bars_ok = true;
  int divide_kind = -1;
  bool divide_enabled = false;
  std::string panes[3];
  std::string title;
};

class PictureViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX_APP();
    platform::SetProgramFolderForTest(prog_.path());
    res::ResetResourcesForTest();
    res::LoadMessageStrings();
    frame_ = new wxFrame(nullptr, wxID_ANY, "view test");
    ready_ = true;
  }
  void TearDown() override {
    view_ = nullptr;
    if (frame_ != nullptr) frame_->Destroy();
    if (ready_) {
      wxTheApp->ProcessIdle();
      platform::Profile().Open(std::string());
      platform::SetProgramFolderForTest(std::string());
    }
  }

  void Settings(const std::string& program_data) {
    prog_.Write("MorVu.ini", "[ProgramData]\n" + program_data);
  }
  bool CreateView() {
    platform::Profile().Open(prog_ / "MorVu.ini");
    view_ = new CPictureView;
    return view_->Create(frame_, &host_, &router_);
  }
  // The view created in a 640 x 480 frame, shown, its GL started and current.
  bool StartShownView() {
    if (!CreateView()) return false;
    frame_->SetClientSize(640, 480);
    frame_->Show();
    for (int i = 0; i < 20; ++i) wxTheApp->Yield(true);
    return view_->StartGl() && view_->Canvas()->MakeCurrent();
  }
  std::string Folder(const TempFolder& f) const { return f.path().substr(0, f.path().size() - 1); }
  bool CsvHas(const std::string& path) const {
    return ReadAll(prog_ / "morvu_dat.csv").find(path) != std::string::npos;
  }

  TempFolder prog_;
  TempFolder pics_;
  platform::ScriptedResponder responder_;
  RecordingHost host_;
  shell::CommandRouter router_;
  wxFrame* frame_ = nullptr;
  CPictureView* view_ = nullptr;
  bool ready_ = false;
};

}  // namespace view_test
