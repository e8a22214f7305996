// The fixture of the view's display tests: a view in a plain test frame with
// a host that records the status panes, a program folder and a picture folder
// of their own, and the scripted dialog responder.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include "catalog/picture_db_test_access.h"
#include "imaging/codecs/codec_fixture_files.h"
#include "platform/dialogs.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "platform/temp_folder.h"
#include "platform/ui/wx_test_app.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "shell/command_router.h"
#include "view/thumbnail_atlas.h"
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

// `count` decoded pictures in a row across the middle of the main area,
// evenly spread over 0.9 of its width, in placed-time order.
inline void PlacePictures(CPictureView& view, int count) {
  const view::CViewCamera& camera = view.State().m_Camera;
  const double width = camera.m_Right - camera.m_Left;
  const double middle_y = (camera.m_Top + camera.m_Bottom) / 2;
  std::vector<catalog::DbRecord> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    catalog::DbRecord& r = records[static_cast<std::size_t>(i)];
    r.m_Kind = catalog::kKindPicture;
    r.m_Path = "/pics/" + std::to_string(i) + ".jpg";
    r.m_Scale = 1.0f;
    r.m_OffsetX = static_cast<float>(camera.m_Left + width * (0.05 + 0.9 * i / count));
    r.m_OffsetY = static_cast<float>(middle_y);
  }
  catalog::CPictureDb& db = view.Db();
  catalog::PictureDbTestAccess::SetRecords(db, std::move(records));
  catalog::PictureDbTestAccess::SetOrder(db, catalog::kOrderPlacedTime, false);
  db.ResetThumbnailSlots();
  for (int i = 0; i < count; ++i) {
    const std::size_t bytes = view::kAtlasCellEdge * view::kAtlasCellEdge * 3;
    db.AttachPixels(i, new std::uint8_t[bytes](), catalog::kBaseTextureLevel);
  }
}

// Runs `act` on the first dialog of type D once it is shown (inside its modal
// loop); counts how often it ran.
template <typename D>
void WhenShown(std::function<void(D&)> act, int& ran, int tries = 50) {
  wxTheApp->CallAfter([act, &ran, tries] {
    for (wxWindow* w : wxTopLevelWindows) {
      if (auto* dialog = dynamic_cast<D*>(w); dialog != nullptr && dialog->IsShown()) {
        ++ran;
        act(*dialog);
        return;
      }
    }
    if (tries > 0) WhenShown<D>(act, ran, tries - 1);
  });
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
  bool ShowAndStartGl() {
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
