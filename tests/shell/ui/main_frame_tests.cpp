// The main frame with its view in this test program's own wx application: the
// frame's parts, its commands, closing, the window placement, and the
// hand-off lists read on activation but never inside a long operation. The
// program folder is a fresh temporary folder holding the button-bar skins.
#include "shell/ui/main_frame_fixture.h"

#include <fstream>
#include <functional>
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
#include "platform/dialogs.h"
#include "shell/handoff_list.h"
#include "platform/ui/message_pump.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "shell/command_ids.h"
#include "shell/ui/bar_hosts.h"

namespace {

using namespace frame_test;

TEST_F(MainFrameTest, HasTheMenusTheToolBarAndThreeStatusPanes) {
  CreateFrame();
  EXPECT_EQ(frame_->GetTitle().utf8_string(), res::Res().String(128));
  int popups = 0;
  for (const res::MenuNode& n : res::Res().Menu(128)) popups += n.kind == res::MenuNode::kPopup;
  ASSERT_NE(frame_->GetMenuBar(), nullptr);
  EXPECT_EQ(static_cast<int>(frame_->GetMenuBar()->GetMenuCount()), popups);

  // The tool bar follows resource 128, separators included.
  wxToolBar* bar = frame_->GetToolBar();
  ASSERT_NE(bar, nullptr);
  const std::vector<int>& order = res::Res().Toolbar(128);
  ASSERT_EQ(static_cast<size_t>(bar->GetToolsCount()), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    if (order[i] == 0) {
      EXPECT_TRUE(tool->IsSeparator());
    } else {
      EXPECT_EQ(tool->GetId(), shell::ToWxId(order[i]).value());
      EXPECT_EQ(tool->GetNormalBitmap().GetWidth(), CMainFrame::kButtonWidth);
      EXPECT_EQ(tool->GetNormalBitmap().GetHeight(), CMainFrame::kButtonHeight);
    }
  }

  wxStatusBar* status = frame_->GetStatusBar();
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(status->GetFieldsCount(), 3);
  EXPECT_EQ(status->GetStatusText(0).utf8_string(), res::Res().String(62300));
  EXPECT_FALSE(res::Res().String(62300).empty());
  EXPECT_EQ(status->GetStatusText(1).utf8_string(), res::Msg(62010));
  EXPECT_EQ(status->GetStatusText(2).utf8_string(), "0/0");
  frame_->SetStatusText(std::string("pane two"), 2);
  frame_->SetStatusText(std::string("no such pane"), 3);
  EXPECT_EQ(status->GetStatusText(2).utf8_string(), "pane two");
  // Once a menu closes, the message pane shows the idle text.
  frame_->SetStatusText(std::string("a prompt"), 0);
  wxMenuEvent closed(wxEVT_MENU_CLOSE, 0, frame_->GetMenuBar()->GetMenu(0));
  frame_->GetEventHandler()->ProcessEvent(closed);
  Pump();
  EXPECT_EQ(status->GetStatusText(0).utf8_string(), res::Res().String(57345));

  // The main bar sits in the strip above the view; the placement tool floats.
  ASSERT_NE(frame_->MainBar(), nullptr);
  EXPECT_EQ(frame_->MainBar()->GetGrandParent(), frame_->ClientHost()->Strip());
  ASSERT_NE(frame_->PlacementTool(), nullptr);
  EXPECT_TRUE(frame_->PlacementTool()->IsTopLevel());
}

TEST_F(MainFrameTest, ToolBarSettingOffStartsWithoutTheBars) {
  Settings("m_ToolBar=0\n");
  CreateFrame();
  EXPECT_FALSE(frame_->GetToolBar()->IsShown());
  EXPECT_FALSE(frame_->ClientHost()->Strip()->IsShown());
  EXPECT_FALSE(State(32858).checked);
  // 32858 is the view's command; the frame keeps its check mark.
  ASSERT_TRUE(frame_->Router().Execute(32858));
  EXPECT_EQ(View().Settings().m_ToolBar, 1);
  EXPECT_TRUE(frame_->GetToolBar()->IsShown());
  EXPECT_TRUE(frame_->ClientHost()->Strip()->IsShown());
  EXPECT_TRUE(State(32858).checked);
}

TEST_F(MainFrameTest, FrameCommandStates) {
  CreateFrame();
  struct Case {
    int id;
    bool enabled;
    bool checked;
  };
  const std::vector<Case> cases = {
      {33011, false, false},  // full screen: always greyed
      {32837, true, false},   // help: with the Japanese interface
      {32959, true, false},   // does nothing, but stays enabled
      {32860, true, true},    // status bar shown
      {32867, true, true},    // free placement is the mode
      {32866, true, false},
      {32933, true, false},   // flush
      {33014, false, false},  // XML import
      {33015, false, false},  // XML export
      {32953, false, false},  // detail report: not in mode 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const shell::CommandState s = State(c.id);
    EXPECT_EQ(s.enabled, c.enabled);
    EXPECT_EQ(s.checked, c.checked);
  }
}

TEST_F(MainFrameTest, WithTheEnglishModuleTheMenusAreEnglishAndHelpIsGreyed) {
  {
    std::ifstream in(Bin() + "morvu_en.dll", std::ios::binary);
    if (!in) GTEST_SKIP() << "the English module is not built";
    std::ofstream out(prog_ / "morvu_en.dll", std::ios::binary);
    out << in.rdbuf();
  }
  ASSERT_TRUE(res::LoadResourceModule(prog_.path()));
  res::LoadMessageStrings();
  CreateFrame();
  EXPECT_EQ(View().State().m_EnglishUI, 1);
  EXPECT_FALSE(State(32837).enabled);
  const std::string first = frame_->GetMenuBar()->GetMenuLabel(0).utf8_string();
  CloseFrame();
  res::ResetResourcesForTest();
  res::LoadMessageStrings();
  CreateFrame();
  EXPECT_NE(frame_->GetMenuBar()->GetMenuLabel(0).utf8_string(), first);
  EXPECT_TRUE(State(32837).enabled);
}

TEST_F(MainFrameTest, ViewModeAndStatusBarCommands) {
  CreateFrame();
  ASSERT_TRUE(frame_->Router().Execute(32908));
  EXPECT_EQ(View().Settings().PictureDrawMode, 4);
  EXPECT_TRUE(State(32908).checked);
  EXPECT_FALSE(State(32867).checked);
  EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(1).utf8_string(), res::Msg(62014));
  EXPECT_EQ(frame_->GetTitle().utf8_string(), res::Msg(62014) + " - Morvu");

  // During a slideshow the mode commands are greyed and do nothing.
  View().State().m_SlideshowRunning = 1;
  EXPECT_FALSE(State(32911).enabled);
  EXPECT_FALSE(frame_->Router().Execute(32911));
  EXPECT_EQ(View().Settings().PictureDrawMode, 4);
  View().State().m_SlideshowRunning = 0;

  ASSERT_TRUE(frame_->Router().Execute(32860));
  EXPECT_EQ(View().Settings().m_StatusBar, 0);
  EXPECT_FALSE(frame_->GetStatusBar()->IsShown());
  EXPECT_FALSE(State(32860).checked);
}

TEST_F(MainFrameTest, ClosingDuringTheCreditsOnlyStopsThem) {
  CreateFrame();
  View().State().m_CreditsRunning = 1;
  frame_->Close();
  Pump();
  ASSERT_NE(frame_, nullptr);
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame_));
  EXPECT_EQ(View().State().m_StopCredits, 1);
  View().State().m_CreditsRunning = 0;
  CloseFrame();
  EXPECT_EQ(frame_, nullptr);
}

TEST_F(MainFrameTest, ClosingWritesTheBackupTheCatalogueAndTheSettings) {
  CreateFrame();
  ASSERT_TRUE(View().ImportPaths({pics_ / "a.bmp"}, false));
  EXPECT_EQ(View().Db().GetRecordCount(), 1);
  // A zoom above 1 is remembered as 1; the camera's place is remembered.
  View().State().m_Camera.m_Zoom = 3.0;
  View().State().m_Camera.m_CenterY = 12.5;
  CloseFrame();
  ASSERT_EQ(frame_, nullptr);
  EXPECT_NE(ReadAll(prog_ / "morvu_dat.csv").find(pics_ / "a.bmp"), std::string::npos);
  const std::string ini = ReadAll(prog_ / "MorVu.ini");
  EXPECT_NE(ini.find("LastExitZoom=1.000000"), std::string::npos) << ini;
  EXPECT_NE(ini.find("LastExitY=12.500000"), std::string::npos) << ini;
  // No colour picker or retouch window was open.
  EXPECT_NE(ini.find("m_colorPickDlg=0"), std::string::npos);

  // Started again: the same record, nothing imported.
  CreateFrame();
  EXPECT_EQ(View().Db().GetRecordCount(), 1);
}

TEST_F(MainFrameTest, ClosingDuringAnImportStopsItAndThenCloses) {
  CreateFrame();
  std::vector<std::string> paths;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "many" + std::to_string(i) + ".bmp";
    pics_.Write(name, SmallBmp(i));
    paths.push_back(pics_ / name);
  }
  // The close arrives while the import pumps messages between its files.
  frame_->CallAfter([this] { frame_->Close(); });
  View().ImportPaths(paths, false);
  const int stored = View().Db().GetRecordCount();
  EXPECT_LT(stored, 300);
  ASSERT_NE(frame_, nullptr);  // the window waited for the import to stop
  Pump();
  EXPECT_EQ(frame_, nullptr);
  // What was stored is whole: the backup lists every record.
  std::ifstream csv(prog_ / "morvu_dat.csv");
  std::string line;
  int rows = -1;
  while (std::getline(csv, line))
    if (!line.empty()) ++rows;
  EXPECT_EQ(rows, stored);
}

TEST_F(MainFrameTest, ADropThatArrivesWithTheCloseImportsNothingAfterIt) {
  CreateFrame();
  // Files are dropped on the canvas that covers the view.
  auto* target = dynamic_cast<wxFileDropTarget*>(View().Canvas()->GetDropTarget());
  ASSERT_NE(target, nullptr);
  wxArrayString names;
  names.Add(wxString::FromUTF8(pics_ / "a.bmp"));
  // The drop's import waits for the drop's own event to end; the close comes
  // before it has run.
  ASSERT_TRUE(target->OnDropFiles(0, 0, names));
  CPictureView* view = &View();
  bool imported_after_close = false;
  frame_->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == frame_) imported_after_close = view->Db().GetRecordCount() > 0;
    e.Skip();
  });
  frame_->Close();
  Pump();
  EXPECT_EQ(frame_, nullptr);
  EXPECT_FALSE(imported_after_close);
  // Nothing was stored behind the closed catalogue's back.
  CreateFrame();
  EXPECT_EQ(View().Db().GetRecordCount(), 0);
}

TEST_F(MainFrameTest, AStartThatFailsOnAButtonBarKeepsTheRememberedPlaces) {
  // The second bar's skin is missing: its message is shown and the start
  // fails; what the last good run remembered stays.
  Settings("LastExitX=20000.500000\nLastExitZoom=0.500000\nm_FreeBarX=300\nm_FreeBarY=200\n");
  ASSERT_EQ(std::remove((prog_ / "morvu_ui_2.bmp").c_str()), 0);
  platform::Profile().Open(prog_ / "MorVu.ini");
  auto* frame = new CMainFrame;
  EXPECT_FALSE(frame->Create());
  EXPECT_FALSE(responder_.messages.empty());
  frame->Destroy();
  Pump();
  const std::string ini = ReadAll(prog_ / "MorVu.ini");
  for (const char* kept :
       {"LastExitX=20000.500000", "LastExitZoom=0.500000", "m_FreeBarX=300", "m_FreeBarY=200"}) {
    SCOPED_TRACE(kept);
    EXPECT_NE(ini.find(kept), std::string::npos) << ini;
  }
}

TEST_F(MainFrameTest, TheViewNeverStartsInTheSinglePictureFavouritesOrColourMode) {
  struct Case {
    int stored;
    int started;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 0}, {2, 2}, {3, 0}, {6, 6}, {7, 0}, {8, 8}}) {
    SCOPED_TRACE(c.stored);
    Settings("PictureDrawMode=" + std::to_string(c.stored) + "\n");
    CreateFrame();
    EXPECT_EQ(View().Settings().PictureDrawMode, c.started);
    CloseFrame();
  }
}

TEST_F(MainFrameTest, ThePlacementIsKeptOnlyWhenTheSettingIsOn) {
  const std::string rect =
      "m_LW_PTNORMALPOSITIONLEFT=40\nm_LW_PTNORMALPOSITIONTOP=30\n"
      "m_LW_PTNORMALPOSITIONRIGHT=740\nm_LW_PTNORMALPOSITIONBOTTOM=530\n";
  Settings("m_LAST_WINDOW_SIZE_AND_POS=1\n" + rect);
  CreateFrame();
  EXPECT_EQ(frame_->GetSize(), wxSize(700, 500));
  frame_->SetSize(wxSize(640, 480));
  // Taken from the window as the X server reports it.
  ASSERT_TRUE(PumpUntil([this] {
    const std::optional<wxRect> outer = shell::ui::OuterRect(*frame_);
    return outer && outer->GetSize() == wxSize(640, 480);
  }));
  Pump();
  CloseFrame();
  std::string ini = ReadAll(prog_ / "MorVu.ini");
  const int width = [&] {
    auto value = [&](const std::string& key) {
      const size_t at = ini.find(key + "=");
      return at == std::string::npos ? -99999 : std::atoi(ini.c_str() + at + key.size() + 1);
    };
    return value("m_LW_PTNORMALPOSITIONRIGHT") - value("m_LW_PTNORMALPOSITIONLEFT");
  }();
  EXPECT_EQ(width, 640);
  EXPECT_NE(ini.find("m_LW_SHOWCMD=1"), std::string::npos);

  // With the setting off, neither restored nor taken at close.
  Settings("m_LAST_WINDOW_SIZE_AND_POS=0\n" + rect);
  CreateFrame();
  EXPECT_NE(frame_->GetSize(), wxSize(700, 500));
  CloseFrame();
  ini = ReadAll(prog_ / "MorVu.ini");
  EXPECT_NE(ini.find("m_LW_PTNORMALPOSITIONRIGHT=740"), std::string::npos);
}

TEST_F(MainFrameTest, ActivationReadsTheHandoffListsButNeverInsideALongOperation) {
  CreateFrame();
  shell::CHandoffList list(prog_.path(), "morvu");
  list.Add(pics_ / "a.bmp");
  ASSERT_TRUE(list.Write());
  auto activate = [this] {
    wxActivateEvent event(wxEVT_ACTIVATE, true);
    frame_->GetEventHandler()->ProcessEvent(event);
    Pump();
  };
  {
    catalog::LongOperation running;  // an import or compaction under way
    ASSERT_TRUE(running.Acquired());
    activate();
    EXPECT_EQ(View().Db().GetRecordCount(), 0);
    EXPECT_TRUE(list.Exists());
  }
  // Once it has ended, the next tick of timer 124 reads the list.
  View().TimerTick124();
  Pump();
  EXPECT_EQ(View().Db().GetRecordCount(), 1);
  EXPECT_FALSE(list.Exists());

  // Inside a modal dialog's loop the check waits as well.
  list.Clear();
  list.Add(pics_ / "b.bmp");
  ASSERT_TRUE(list.Write());
  wxGUIEventLoop modal;
  frame_->CallAfter([&] {
    frame_->CheckHandoffListsWhenIdle();
    modal.Exit();
  });
  modal.Run();
  EXPECT_EQ(View().Db().GetRecordCount(), 1);
  EXPECT_TRUE(list.Exists());
  View().TimerTick124();
  Pump();
  EXPECT_EQ(View().Db().GetRecordCount(), 2);

  // A damaged list is left alone.
  std::ofstream(list.FullPath()) << "MORVUEXPORT_002\n" << (pics_ / "a.bmp") << "\n";
  activate();
  EXPECT_TRUE(list.Exists());
  EXPECT_EQ(View().Db().GetRecordCount(), 2);
}

TEST_F(MainFrameTest, TheSiblingProgramsListWaitsForItsSetting) {
  Settings("m_CHECK_SUPPORT_TULEX=0\n");
  CreateFrame();
  shell::CHandoffList tulex(prog_.path(), "tulex");
  tulex.Add(pics_ / "a.bmp");
  ASSERT_TRUE(tulex.Write());
  View().TimerTick124();
  Pump();
  EXPECT_TRUE(tulex.Exists());
  EXPECT_EQ(View().Db().GetRecordCount(), 0);
  View().Settings().m_CHECK_SUPPORT_TULEX = 1;
  View().TimerTick124();
  Pump();
  EXPECT_FALSE(tulex.Exists());
  EXPECT_EQ(View().Db().GetRecordCount(), 1);
}

TEST_F(MainFrameTest, TheWindowIconIsTheMenuEntrysDrawingAtEverySize) {
  CreateFrame();
  const wxIconBundle icons = frame_->GetIcons();
  for (int size : {16, 32, 48, 64}) {
    SCOPED_TRACE(size);
    const wxIcon icon = icons.GetIconOfExactSize(size);
    ASSERT_TRUE(icon.IsOk());
    const wxImage image = wxBitmap(icon).ConvertToImage();
    // resources/desktop/morvu.svg on a 32-unit grid: sky at (8,10), sun at (21,12).
    auto at = [&](int x, int y) {
      const int px = x * size / 32, py = y * size / 32;
      return wxColour(image.GetRed(px, py), image.GetGreen(px, py), image.GetBlue(px, py));
    };
    const wxColour sky = at(8, 10), sun = at(21, 12);
    EXPECT_GT(sky.Blue(), sky.Red() + 60) << sky.GetAsString().utf8_string();
    EXPECT_GT(sun.Red(), sun.Blue() + 100) << sun.GetAsString().utf8_string();
  }
}

TEST_F(MainFrameTest, ToolBarButtonsShowTheCheckedStateOfTheirRules) {
  CreateFrame();
  wxToolBar* bar = frame_->GetToolBar();
  auto tool = [&](int id) { return bar->FindById(shell::ToWxId(id).value()); };
  // Only the buttons whose rule can check them are check tools.
  for (int id : {32867, 32866, 32908, 32911, 32902, 32917, 32966, 32861, 32916, 32953}) {
    SCOPED_TRACE(id);
    ASSERT_NE(tool(id), nullptr);
    EXPECT_TRUE(tool(id)->CanBeToggled());
  }
  for (int id : {32814, 32820, 32985, 32986}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(tool(id)->CanBeToggled());
  }
  struct Case {
    std::string name;
    std::function<void(CPictureView&)> set;
    std::vector<int> pressed;
    std::vector<int> released;
  };
  const std::vector<Case> cases = {
      {"free placement, both panes", [](CPictureView&) {}, {32867, 32861, 32916},
       {32866, 32908, 32911, 32917, 32966, 32902, 32953}},
      {"newest first", [](CPictureView& v) { v.SwitchViewMode(4); }, {32908}, {32867, 32911}},
      {"oldest first", [](CPictureView& v) { v.SwitchViewMode(5); }, {32911}, {32908}},
      {"folder view", [](CPictureView& v) { v.SwitchViewMode(2); }, {32866}, {32867}},
      {"search", [](CPictureView& v) { v.SwitchViewMode(6); }, {32917}, {32966}},
      {"colour similarity", [](CPictureView& v) { v.SwitchViewMode(7); }, {32966}, {32917}},
      {"detail report", [](CPictureView& v) { v.Settings().m_DETAIL_REPORT = 1; }, {32953}, {}},
      {"tree pane only", [](CPictureView& v) { v.Settings().m_PaneMode = 1; }, {32861}, {32916}},
      {"keyword pane only", [](CPictureView& v) { v.Settings().m_PaneMode = 2; }, {32916}, {32861}},
      {"slideshow", [](CPictureView& v) { v.State().m_SlideshowRunning = 1; }, {32902}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(View());
    bar->UpdateWindowUI();
    for (int id : c.pressed) EXPECT_TRUE(tool(id)->IsToggled()) << id;
    for (int id : c.released) EXPECT_FALSE(tool(id)->IsToggled()) << id;
  }
  View().State().m_SlideshowRunning = 0;
}

TEST_F(MainFrameTest, ThePlacementToolKeepsAPlaceOffEveryScreen) {
  // A second display that has been unplugged held the tool.
  Settings("m_FreeBarX=5000\nm_FreeBarY=4000\n");
  CreateFrame();
  ASSERT_EQ(wxDisplay::GetFromPoint(wxPoint(5000, 4000)), wxNOT_FOUND);
  ShowToolWindows();
  shell::ui::CPlacementToolDlg* tool = frame_->PlacementTool();
  // It shows whole on the frame's display...
  const wxRect area = wxDisplay(0u).GetClientArea();
  EXPECT_TRUE(area.Contains(wxRect(tool->ClientOrigin(), tool->GetClientSize())))
      << tool->ClientOrigin().x << "," << tool->ClientOrigin().y;
  // ...and the place stays remembered until the user moves it.
  CloseFrame();
  std::string ini = ReadAll(prog_ / "MorVu.ini");
  EXPECT_NE(ini.find("m_FreeBarX=5000\nm_FreeBarY=4000\n"), std::string::npos) << ini;

  CreateFrame();
  ShowToolWindows();
  tool = frame_->PlacementTool();
  tool->Move(wxPoint(320, 240));
  ASSERT_TRUE(PumpUntil([tool] { return tool->m_ptRemembered == wxPoint(320, 240); }));
  CloseFrame();
  ini = ReadAll(prog_ / "MorVu.ini");
  EXPECT_NE(ini.find("m_FreeBarX=320\nm_FreeBarY=240\n"), std::string::npos) << ini;

  // A place on the screen is where the client area lands, start after start.
  CreateFrame();
  ShowToolWindows();
  EXPECT_EQ(frame_->PlacementTool()->ClientOrigin(), wxPoint(320, 240));
}

TEST_F(MainFrameTest, ThePlacementToolIsAToolWindowOfTheFrame) {
  CreateFrame();
  ShowToolWindows();
  shell::ui::CPlacementToolDlg* tool = frame_->PlacementTool();
  GtkWindow* gtk_tool = GTK_WINDOW(tool->GetHandle());
  EXPECT_EQ(gtk_window_get_transient_for(gtk_tool), GTK_WINDOW(frame_->GetHandle()));
  // A tool bar for the window manager: no minimise or maximise buttons.
  EXPECT_EQ(gtk_window_get_type_hint(gtk_tool), GDK_WINDOW_TYPE_HINT_TOOLBAR);
  EXPECT_FALSE(tool->HasFlag(wxMINIMIZE_BOX));
  EXPECT_FALSE(tool->HasFlag(wxMAXIMIZE_BOX));
  EXPECT_TRUE(tool->HasFlag(wxFRAME_FLOAT_ON_PARENT));
}

// The caption of the tool window fits its title bar, beside the window
// manager's icon and close button, in both languages.
TEST_F(MainFrameTest, ThePlacementToolsTitleFitsItsWindow) {
  {
    std::ifstream in(Bin() + "morvu_en.dll", std::ios::binary);
    if (!in) GTEST_SKIP() << "the English module is not built";
    std::ofstream out(prog_ / "morvu_en.dll", std::ios::binary);
    out << in.rdbuf();
  }
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Japanese");
    res::ResetResourcesForTest();
    if (english) {
      ASSERT_TRUE(res::LoadResourceModule(prog_.path()));
    }
    CreateFrame();
    shell::ui::CPlacementToolDlg* tool = frame_->PlacementTool();
    wxFont bold = tool->GetFont();
    bold.MakeBold();
    int title = 0, height = 0;
    tool->GetTextExtent(tool->GetTitle(), &title, &height, nullptr, nullptr, &bold);
    // Two buttons as high as the title bar and its margins.
    const int buttons = 2 * 22 + 12;
    EXPECT_LE(title + buttons, tool->GetSize().x) << tool->GetTitle().utf8_string();
    CloseFrame();
  }
}

}  // namespace
