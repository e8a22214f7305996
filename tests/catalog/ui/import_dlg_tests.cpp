// Dialog 130 under Xvfb: its controls by id, a folder import started with
// Start, Abort and the close box during a run, Cancel and the folder browser
// with scripted answers, and the path import that stays hidden until it has
// something to make.
#include "catalog/ui/import_dlg.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "catalog/picture_db.h"
#include "catalog/ui/dialog_controls.h"
#include "imaging/kit_image.h"
#include "platform/dialogs.h"
#include "platform/temp_folder.h"
#include "platform/ui/message_pump.h"
#include "platform/ui/wx_test_app.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_settings.h"

namespace {

using dialog_test::Press;
using dialog_test::Enabled;
using dialog_test::Label;
using dialog_test::EditText;

using namespace catalog;
using Bytes = std::vector<std::uint8_t>;

Bytes SmallJpeg(int seed) {
  KitImage img;
  EXPECT_TRUE(img.Create(40, 30, 24));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      img.SetPixelColor(x, y, KitRgb(static_cast<std::uint8_t>(x * 6 + seed), static_cast<std::uint8_t>(y * 8),
                                     static_cast<std::uint8_t>(seed * 5)));
  Bytes out;
  EXPECT_TRUE(img.Encode(out, codecs::kTypeJpeg));
  return out;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The dialog with a hook on every thumbnail it shows and a count of the times
// the run made it visible.
class WatchedImportDlg : public CImportDlg {
 public:
  using CImportDlg::CImportDlg;
  void ShowPreview(const KitImage& thumbnail) override {
    CImportDlg::ShowPreview(thumbnail);
    ++previews;
    visible_at_preview = IsShown();
    if (on_preview) on_preview(previews);
  }
  void ShowDialog() override {
    ++shows;
    CImportDlg::ShowDialog();
  }
  int previews = 0;
  int shows = 0;
  bool visible_at_preview = false;
  std::function<void(int)> on_preview;
};

class ImportDialog130 : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX_APP();
    platform::ui::InstallMessagePump();
    res::LoadMessageStrings();
    db_.SetFolder(catalogue_.path());
    ASSERT_TRUE(db_.CreateFiles());
    ASSERT_TRUE(db_.Connect());
    ValidateSettings(settings_);
    ASSERT_EQ(::mkdir(Pic("top").c_str(), 0755), 0);
    for (int i = 0; i < 8; ++i) {
      const std::string path = Pic("top/p" + std::to_string(i) + ".jpg");
      WriteBytes(path, SmallJpeg(i));
      files_.push_back(path);
    }
    job_.m_Db = &db_;
    job_.m_Settings = ImportSettings::FromView(settings_);
  }

  std::string Pic(const std::string& name) const { return pictures_ / name; }

  TempFolder catalogue_;
  TempFolder pictures_;
  platform::ScriptedResponder dialogs_;
  CPictureDb db_;
  ViewSettings settings_;
  ImportJob job_;
  std::vector<std::string> files_;
};

TEST_F(ImportDialog130, HasItsControlsWithTheirTexts) {
  CImportDlg dlg(nullptr);
  EXPECT_EQ(dlg.GetTitle().utf8_string(), res::Res().DialogText(130, 0));
  const std::vector<int> labelled = {kImportBrowse,     kImportStart,      kImportAbort,
                                     kImportCancel,     kImportNextAutorun, kImportPhase1Text,
                                     kImportPhase2Text, kImportPhase3Text,  kImportFileText};
  for (int id : labelled) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(res::Res().DialogText(130, id).empty());
    EXPECT_EQ(Label(&dlg, id), res::Res().DialogText(130, id));
  }
  for (int id : {kImportPhase1Bar, kImportPhase2Bar, kImportPhase3Bar}) {
    SCOPED_TRACE(id);
    EXPECT_NE(dynamic_cast<wxGauge*>(dlg.FindWindow(id)), nullptr);
  }
  EXPECT_NE(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(kImportFolders)), nullptr);
  EXPECT_NE(dynamic_cast<wxTextCtrl*>(dlg.FindWindow(kImportTypes)), nullptr);
  EXPECT_NE(dynamic_cast<wxStaticBitmap*>(dlg.FindWindow(kImportPreview)), nullptr);
  EXPECT_FALSE(Enabled(&dlg, kImportAbort));
  EXPECT_TRUE(Enabled(&dlg, kImportStart));
  EXPECT_EQ(res::Res().DialogListItems(130, CImportDlg::kNotes).size(), 4u);
  EXPECT_EQ(res::Res().DialogListItems(130, CImportDlg::kPhaseCaptions).size(), 3u);
}

TEST_F(ImportDialog130, StartImportsTheFolderAndClosesWithOk) {
  WatchedImportDlg dlg(nullptr);
  dlg.m_Folders = Pic("top");  // without its separator
  dlg.m_NextAutorun = 0;
  dlg.m_TypesText = ImportTypesText(settings_);
  std::vector<bool> during;  // Cancel, Start, Browse, edit, Abort at the first thumbnail
  dlg.on_preview = [&](int n) {
    if (n != 1) return;
    for (int id : {kImportCancel, kImportStart, kImportBrowse, kImportFolders, kImportAbort})
      during.push_back(dlg.FindWindow(id)->IsEnabled());
  };
  dlg.CallAfter([&] {
    EXPECT_EQ(EditText(&dlg, kImportTypes), dlg.m_TypesText);
    dynamic_cast<wxCheckBox*>(dlg.FindWindow(kImportNextAutorun))->SetValue(true);
    Press(&dlg, kImportStart);
  });
  EXPECT_EQ(dlg.RunFolders(job_, false), wxID_OK);
  EXPECT_EQ(during, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(dlg.previews, 8);
  EXPECT_EQ(db_.GetRecordCount(), 8);
  EXPECT_TRUE(job_.m_Ran);
  EXPECT_EQ(job_.m_Result.m_Stored, 8);
  // The separator Start added shows in the edit and comes back with OK.
  EXPECT_EQ(EditText(&dlg, kImportFolders), Pic("top/"));
  EXPECT_EQ(dlg.m_Folders, Pic("top/"));
  EXPECT_EQ(dlg.m_NextAutorun, 1);
  EXPECT_EQ(Label(&dlg, kImportPhase2Text), res::FormatMsg(62092, 8, 0, 0));
  EXPECT_EQ(dynamic_cast<wxGauge*>(dlg.FindWindow(kImportPhase3Bar))->GetValue(), 100);
  EXPECT_EQ(dynamic_cast<wxGauge*>(dlg.FindWindow(kImportPhase1Bar))->GetValue(), 0);
}

TEST_F(ImportDialog130, AbortStopsTheRunAndTheDialogStillEndsWithOk) {
  struct Case {
    const char* what;
    std::function<void(WatchedImportDlg&)> interrupt;
  };
  const std::vector<Case> cases = {
      {"Abort button", [](WatchedImportDlg& d) { Press(&d, kImportAbort); }},
      {"close box", [](WatchedImportDlg& d) {
         // Closing during the run is refused and asks for an abort.
         EXPECT_FALSE(d.Close(false));
         EXPECT_TRUE(d.IsShown());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.Close();
    ::unlink((catalogue_.path() + "morvu_idx.dat").c_str());
    ::unlink((catalogue_.path() + "morvu_dat.dat").c_str());
    ASSERT_TRUE(db_.CreateFiles());
    ASSERT_TRUE(db_.Connect());
    ASSERT_EQ(db_.GetRecordCount(), 0);
    ImportJob job = job_;
    WatchedImportDlg dlg(nullptr);
    dlg.m_Folders = Pic("top/");
    dlg.on_preview = [&](int n) {
      if (n == 3) c.interrupt(dlg);
    };
    EXPECT_EQ(dlg.RunFolders(job, true), wxID_OK);
    EXPECT_TRUE(job.m_Result.m_Aborted);
    // The thumbnail under way is finished; nothing after it.
    EXPECT_EQ(dlg.previews, 3);
    EXPECT_EQ(db_.GetRecordCount(), 3);
  }
}

TEST_F(ImportDialog130, CancelBeforeAStartImportsNothing) {
  CImportDlg dlg(nullptr);
  dlg.m_Folders = Pic("top/");
  dlg.m_NextAutorun = 1;
  dlg.CallAfter([&] { Press(&dlg, kImportCancel); });
  EXPECT_EQ(dlg.RunFolders(job_, false), wxID_CANCEL);
  EXPECT_FALSE(job_.m_Ran);
  EXPECT_EQ(db_.GetRecordCount(), 0);
}

TEST_F(ImportDialog130, BrowseReplacesTheFolderTextWithTheChosenFolder) {
  struct Case {
    std::optional<std::string> answer;
    std::string text_after;
  };
  const std::vector<Case> cases = {
      {std::string("/home/u/Pictures"), "/home/u/Pictures/"},
      {std::string("/mnt/a/"), "/mnt/a/"},
      {std::nullopt, "/old/a/,/old/b/"},
      {std::string(""), "/old/a/,/old/b/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text_after);
    platform::ScriptedResponder responder;
    responder.file_answers.push_back(c.answer);
    CImportDlg dlg(nullptr);
    dlg.m_Folders = "/old/a/,/old/b/";
    dlg.TransferDataToWindow();
    Press(&dlg, kImportBrowse);
    ASSERT_EQ(responder.file_requests.size(), 1u);
    EXPECT_EQ(responder.file_requests[0].kind, platform::FileDialogKind::kFolder);
    EXPECT_EQ(responder.file_requests[0].title, res::Msg(res::msg::kBrowseImportFolder));
    EXPECT_EQ(responder.file_requests[0].initial_folder, "/old/a/,/old/b/");
    EXPECT_EQ(EditText(&dlg, kImportFolders), c.text_after);
  }
}

TEST_F(ImportDialog130, PathImportStaysHiddenUntilItHasThumbnailsToMake) {
  {
    WatchedImportDlg dlg(nullptr);
    EXPECT_EQ(dlg.RunPaths(job_, {Pic("top")}), wxID_OK);
    EXPECT_EQ(dlg.shows, 1);
    EXPECT_TRUE(dlg.visible_at_preview);
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_EQ(db_.GetRecordCount(), 8);
  }
  {
    // All catalogued and unchanged: the dialog never shows.
    ImportJob job = job_;
    WatchedImportDlg dlg(nullptr);
    EXPECT_EQ(dlg.RunPaths(job, files_), wxID_OK);
    EXPECT_EQ(dlg.shows, 0);
    EXPECT_EQ(dlg.previews, 0);
    EXPECT_FALSE(dlg.IsShown());
  }
  {
    // One new file among them: shown for its thumbnail only.
    WriteBytes(Pic("top/new.jpg"), SmallJpeg(77));
    std::vector<std::string> paths = files_;
    paths.push_back(Pic("top/new.jpg"));
    ImportJob job = job_;
    WatchedImportDlg dlg(nullptr);
    EXPECT_EQ(dlg.RunPaths(job, paths), wxID_OK);
    EXPECT_EQ(dlg.shows, 1);
    EXPECT_EQ(dlg.previews, 1);
    EXPECT_EQ(db_.GetRecordCount(), 9);
  }
}

// Runs `act` on the dialog once it waits in its own modal loop (a timer, as
// the run's own pumps let no timer through).
class WhenModal : public wxTimer {
 public:
  WhenModal(CImportDlg& dlg, std::function<void()> act) : dlg_(dlg), act_(std::move(act)) {
    Start(20);
  }
  void Notify() override {
    if (!dlg_.IsModal()) return;
    Stop();
    act_();
  }

 private:
  CImportDlg& dlg_;
  std::function<void()> act_;
};

// A run that could not read something says how many in its last phase and
// waits for the user to close it (Cancel, labelled Close), hidden or not.
TEST_F(ImportDialog130, ARunThatCouldNotReadSomethingWaitsToBeClosed) {
  WriteBytes(Pic("top/damaged.jpg"), Bytes{0xFF, 0xD8, 0xFF, 0xDB, 0, 4, 1, 2});
  const std::string close = res::Res().DialogText(130, CImportDlg::kImportCloseLabel);
  ASSERT_FALSE(close.empty());
  struct Seen {
    std::string phase3, cancel_label;
    bool cancel_enabled = false, abort_enabled = true;
  };
  const auto look = [&](CImportDlg& dlg, Seen& seen) {
    seen.phase3 = Label(&dlg, kImportPhase3Text);
    seen.cancel_label = Label(&dlg, kImportCancel);
    seen.cancel_enabled = Enabled(&dlg, kImportCancel);
    seen.abort_enabled = Enabled(&dlg, kImportAbort);
    Press(&dlg, kImportCancel);
  };
  {
    WatchedImportDlg dlg(nullptr);
    Seen seen;
    WhenModal when(dlg, [&] { look(dlg, seen); });
    EXPECT_EQ(dlg.RunPaths(job_, {Pic("top")}), wxID_OK);
    EXPECT_EQ(seen.phase3, res::FormatStr(res::str::kFilesAndFoldersNotRead, 1, 0));
    EXPECT_EQ(seen.cancel_label, close);
    EXPECT_TRUE(seen.cancel_enabled);
    EXPECT_FALSE(seen.abort_enabled);
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_EQ(db_.GetRecordCount(), 8);
  }
  {
    // The folder import: Start, the run, then the same wait; it still ends with OK.
    // The damaged file has no record yet: it is tried, and fails, again.
    ImportJob job = job_;
    CImportDlg dlg(nullptr);
    dlg.m_Folders = Pic("top/");
    Seen seen;
    dlg.CallAfter([&] {
      Press(&dlg, kImportStart);
      look(dlg, seen);
    });
    EXPECT_EQ(dlg.RunFolders(job, false), wxID_OK);
    EXPECT_EQ(seen.phase3, res::FormatStr(res::str::kFilesAndFoldersNotRead, 1, 0));
    EXPECT_EQ(seen.cancel_label, close);
    EXPECT_EQ(job.m_Result.m_Failed, 1);
  }
}

// The runner with the real dialog: the import at start runs without a press
// and ends with OK and the folder text it walked.
TEST_F(ImportDialog130, ImportAtStartRunsInTheDialogWithoutAPress) {
  std::vector<std::string> statuses;
  WxImportRunner runner(nullptr, [&](const std::string& t) { statuses.push_back(t); });
  FolderImportRequest request;
  request.m_Folders = Pic("top");
  request.m_NextAutorun = 1;
  request.m_AutoStart = true;
  ImportJob job;
  job.m_Db = &db_;
  job.m_Settings = ImportSettings::FromView(settings_);
  ASSERT_TRUE(runner.RunFolders(request, job));
  EXPECT_TRUE(job.m_Ran);
  EXPECT_EQ(db_.GetRecordCount(), 8);
  EXPECT_EQ(request.m_Folders, Pic("top/"));
  EXPECT_EQ(request.m_NextAutorun, 1);
  EXPECT_GT(job.m_Result.m_LastImportX, 0.0);
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), res::Msg(62091)), statuses.end());
}

}  // namespace
