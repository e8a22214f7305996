// The view window's life cycle (see picture_view.h).
#include "view/ui/picture_view.h"

#include <sys/stat.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/dnd.h>

#include "catalog/csv_exchange.h"
#include "catalog/long_operation.h"
#include "catalog/ui/compaction_dlg.h"
#include "catalog/ui/lost_file_dlg.h"
#include "imaging/exif_date.h"
#include "imaging/picture_types.h"
#include "layouts/divide_kinds.h"
#include "platform/dialogs.h"
#include "platform/local_time.h"
#include "platform/profile.h"
#include "platform/program_folder.h"
#include "platform/text.h"
#include "platform/ui/message_pump.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "res/resources.h"
#include "settings/view_mode.h"
#include "shell/settings_report.h"
#include "tools/file_utils.h"
#include "view/bar_states.h"
#include "view/caption_input.h"
#include "view/catalogue_start.h"
#include "view/command_state.h"
#include "view/resort.h"
#include "view/single_picture.h"
#include "view/status_text.h"
#include "view/thumbnail_cache.h"
#include "view/thumbnail_decoding.h"
#include "view/timer_rules.h"
#include "view/title_edit.h"
#include "view/zoom_rules.h"
#include "view/ui/list_commands.h"
#include "view/ui/free_scene.h"
#include "view/ui/list_view_pass.h"
#include "view/ui/scene_hooks.h"
#include "view/ui/similarity_tools.h"
#include "view/ui/view_commands.h"
#include "view/ui/view_mouse.h"
#include "view/ui/view_passes.h"

namespace {

// Hands dropped files to the view; the canvas owns this object, which only borrows the view.
class ViewDropTarget : public wxFileDropTarget {
 public:
  explicit ViewDropTarget(CPictureView* view) : view_(view) {}
  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
    if (!view_->AcceptsDroppedFiles()) return false;
    std::vector<std::string> paths;
    paths.reserve(names.size());
    // The names are copied as UTF-8 because the list belongs to the drop event, which is over when
    // the queued call runs.
    for (const wxString& n : names) paths.emplace_back(n.utf8_string());
    // The drop's own event ends before the import pumps messages.
    view_->CallAfter([v = view_, paths] { v->OnDropFiles(paths); });
    return true;
  }

 private:
  CPictureView* view_;
};

// The status line as a long sort's progress sees it.
class StatusSink : public platform::ProgressSink {
 public:
  explicit StatusSink(CPictureView& view) : view_(view) {}
  void Status(const std::string& text) override { view_.SetStatusText(text); }

 private:
  CPictureView& view_;
};

// The cache work's way to the window: user input stops preloading.
class CacheHost : public view::ThumbnailCacheHost {
 public:
  explicit CacheHost(CPictureView& view) : view_(view) {}
  // Without an active event loop there is no input to wait for, and the cache work goes on.
  bool InputPending() override {
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop != nullptr && loop->Pending();
  }
  void DecodedCountChanged() override { view_.UpdateCountStatus(); }

 private:
  CPictureView& view_;
};

}  // namespace

// Makes the members only; the window itself comes with Create. A view whose Create was never
// called can be destroyed, since TearDown does nothing until m_Created is set.
CPictureView::CPictureView()
    : m_Timer124(this, kTimerTulex),
      m_Timer126(this, kTimerCache),
      m_ImportRunner(this, [this](const std::string& text) { SetStatusText(text); }),
      m_ImportCommands(m_State, m_Db, m_ImportHost),
      m_Similarity(std::make_unique<view::ui::SimilarityTools>(*this)) {
  m_State.m_Selection.reserve(256);
}

CPictureView::~CPictureView() { TearDown(); }

// Builds the view in dependent steps. A failed window, canvas or button bar returns false at once.
// A catalogue that does not start is reported only at the end, after the timers, commands and
// mouse are set up, so false does not mean that the view is empty.
bool CPictureView::Create(wxWindow* parent, Host* host, shell::CommandRouter* router) {
  m_Host = host;
  m_Router = router;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, kWindowId, wxDefaultPosition, wxSize(512, 512), wxWANTS_CHARS))
    return false;
  m_Canvas = view::ui::ViewCanvas::Make(this, wxID_ANY, wxWANTS_CHARS);
  if (m_Canvas == nullptr) {
    platform::ShowMessage(res::Msg(res::msg::kGlStartFailed), platform::MsgIcon::kError);
    return false;
  }
  m_Painter = std::make_unique<view::ui::CScenePainter>(*m_Canvas, m_State, m_Db);
  view::ui::ViewPassOptions passes =
      view::ui::ListPassOptions(m_ListState, m_ModeOrders, m_KeywordPalette);
  // The next frame is queued and not asked for inside the running paint. The tear-down flag is
  // read when the queued call runs, as the view may have closed in between.
  passes.more_frames = [this] { CallAfter([this] { if (!m_TornDown) Refresh(false); }); };
  view::ui::PlugViewPasses(*m_Painter, m_KeywordPalette, std::move(passes));
  m_SinglePicture = std::make_unique<view::ui::CSinglePicture>(*this);
  m_SinglePicture->PlugInto(*m_Painter);
  view::ui::PlugScenePasses(*m_Painter, m_Scene);
  // From here on TearDown has work to do, also when a later step of Create fails.
  m_Created = true;
  wxBusyCursor wait;
  m_State.m_EnglishUI = res::Res().IsEnglish() ? 1 : 0;

  const std::string folder = platform::ProgramFolder();
  m_State.m_PlaylistFolder = folder + "morvu_playlist/";
  ::mkdir(m_State.m_PlaylistFolder.c_str(), 0777);  // an existing folder is no error

  // Files are dropped on the canvas, which covers the whole view.
  m_Canvas->SetDropTarget(new ViewDropTarget(this));

  // A reference, so the loaded values and the corrections below land in m_State itself.
  ViewSettings& settings = m_State.settings;
  ::LoadSettings(settings, platform::Profile(), platform::Now(), DocumentsFolder());
  // The camera comes from the settings before anything can fail, so that the
  // tear-down of a failed start saves back the place it read.
  view::BeginRun(m_State);
  // The panes' widths cut the client into the main area and the panes.
  m_State.m_Camera.SetPaneMargins(settings.m_PaneMode, settings.windowPoint1_x,
                                  settings.windowPoint2_x);

  if (m_Host != nullptr && !m_Host->CreateButtonBars(*this)) return false;

  const bool ok = view::StartCatalogue(m_Db, folder);

  // A start index past the end falls back to the first record: 120 with 80 records becomes 0. An
  // empty catalogue gives 0 as well.
  if (settings.PicStartIndex >= m_Db.GetRecordCount()) settings.PicStartIndex = 0;

  m_TulexList = std::make_unique<shell::CHandoffList>(folder, "tulex");
  m_MorvuList = std::make_unique<shell::CHandoffList>(folder, "morvu");

  // The paint handler is bound to the canvas, for which OnPaint makes its wxPaintDC, while size
  // and timer events go to the view.
  m_Canvas->Bind(wxEVT_PAINT, &CPictureView::OnPaint, this);
  Bind(wxEVT_SIZE, &CPictureView::OnSize, this);
  Bind(wxEVT_TIMER, &CPictureView::OnTimer, this, kTimerTulex);
  Bind(wxEVT_TIMER, &CPictureView::OnTimer, this, kTimerCache);
  // Only the hand-off timer starts here, every 4 seconds; the cache timer waits until StartGl has
  // a working context.
  m_Timer124.Start(4000);

  if (m_Router != nullptr) view::ui::RegisterViewCommands(*this, *m_Router);
  // The mouse must exist before the next two lines, which connect the single picture and the
  // scene's parts to it.
  m_Mouse = std::make_unique<view::ui::ViewMouse>(*this, m_Host, m_Router);
  m_SinglePicture->ConnectHooks(m_Mouse->Scene().Hooks());
  view::ui::HookSceneParts(*m_Mouse, *this);
  // Until this is set the status functions return at once, so texts sent during creation are
  // dropped.
  m_State.m_CreationDone = 1;
  Refresh(false);
  return ok;
}

shell::CommandViewState CPictureView::CommandState() const {
  shell::CommandViewState state = view::CommandStateOf(m_State, m_Db.GetRecordCount(), IsBusy());
  state.colour_picker_open = m_Similarity->PickerOpen();
  return state;
}

// ---- start-up ------------------------------------------------------------------

void CPictureView::WhenCanvasRealized(std::function<void()> then) {
  if (m_Canvas != nullptr) m_Canvas->WhenRealized(std::move(then));
}

// May be called again: once GL is ready it returns true without restarting the timer or
// repainting.
bool CPictureView::StartGl() {
  if (m_TornDown) return false;
  if (m_Canvas == nullptr) return false;
  if (m_Canvas->GlReady()) return true;
  const ViewSettings& settings = m_State.settings;
  if (!m_Canvas->StartGl(settings.m_CHECK_CONFIG_VIDEO != 0, settings.m_CONFIG_VIDEO_NUM,
                           m_State.m_EnglishUI != 0)) {
    platform::ShowMessage(res::Msg(res::msg::kGlStartFailed), platform::MsgIcon::kError);
    // Nothing of this run is written back: the catalogue and the settings
    // stay as they were found.
    m_StartFailed = true;
    // The cache timer has not started yet at this point, so only this one needs stopping.
    m_Timer124.Stop();
    return false;
  }
  // The database learns the texture size before the cache timer starts and before the first frame
  // is painted below.
  m_Db.SetAtlasSize(m_Canvas->TextureSize());
  ApplyClientSize();
  m_Timer126.Start(1100);
  m_Canvas->Refresh(false);
  m_Canvas->Update();
  return true;
}

// Runs the start-up jobs in a fixed order: the automatic import, the command line, the two
// hand-off lists, the search for lost files and the colour picker. The view may be closed during
// an earlier job, which is why the later ones test m_TornDown again.
void CPictureView::StartupOpen(const std::vector<std::string>& command_line) {
  if (m_State.settings.m_NEXT_AUTORUN) OnImport(true);
  // The camera is kept after the automatic import but before the command line's, so it holds the
  // place from before those files came in.
  m_State.m_SavedCamera = m_State.m_Camera;
  // The command line: one path per argument, made absolute by the import commands.
  m_State.m_CommandLineImport = 1;
  // The flag is up for this call alone; the hand-off lists that follow are imported with it down.
  m_ImportCommands.ImportCommandLine(command_line);
  m_State.m_CommandLineImport = 0;
  m_ImportCommands.ImportHandoffList(m_TulexList.get());
  m_ImportCommands.ImportHandoffList(m_MorvuList.get());
  AfterImport();
  if (m_State.settings.m_CHECK_AUTOFIND_MISSINGFILE && !m_TornDown) {
    Refresh(false);
    Update();
    RunLostFileTool(true);
  }
  // The colour picker comes back when it was open at the last exit.
  if (m_State.settings.m_colorPickDlg && !m_TornDown) m_Similarity->OpenPicker();
}

// ---- imports ---------------------------------------------------------------------

bool CPictureView::IsBusy() const {
  // The view's own flag covers the modal tools, and LongOperation covers work that the catalogue
  // runs; either one is enough.
  return m_State.m_Busy != 0 || catalog::LongOperation::Running();
}

// Tells the host that it may go on with what it held back. It is called even when an import was
// refused or did nothing, and from the timer, so the host must cope with a call that no operation
// came before.
void CPictureView::AfterImport() {
  if (m_Host != nullptr) m_Host->LongOperationEnded();
}

void CPictureView::AbortLongOperation() { catalog::AbortRunningImport(); }

void CPictureView::OnImport(bool auto_start) {
  if (m_TornDown) return;
  m_ImportCommands.OnImport(auto_start);
  AfterImport();
}

bool CPictureView::ImportPaths(const std::vector<std::string>& paths, bool remake) {
  if (m_TornDown) return false;
  // The answer is kept so that the host is told before the caller goes on.
  const bool ran = m_ImportCommands.ImportPaths(paths, remake);
  AfterImport();
  return ran;
}

void CPictureView::OnDropFiles(const std::vector<std::string>& paths) {
  // A drop whose import was queued before the close has nowhere to go: the
  // catalogue is closed and the window on its way out.
  if (paths.empty() || m_TornDown) return;
  m_ImportCommands.OnDropFiles(paths);
  AfterImport();
}

bool CPictureView::ImportHandoffList(shell::CHandoffList* list) {
  if (m_TornDown) return false;
  const bool ok = m_ImportCommands.ImportHandoffList(list);
  AfterImport();
  return ok;
}

void CPictureView::ReloadThumbnails() {
  if (m_TornDown) return;
  m_ImportCommands.ReloadThumbnails();
  AfterImport();
}

void CPictureView::ImportSubfolders() {
  if (m_TornDown) return;
  m_ImportCommands.OnImportSubfolders(m_State.m_TreeClickPath);
  AfterImport();
}

bool CPictureView::CanStartLongOperation() const {
  // A message pump counts as occupied even when no operation is marked as running, because new
  // work would start inside the caller's unfinished work.
  if (IsBusy() || platform::ui::IsPumping()) return false;
  // A modal dialog runs its own event loop inside the main one.
  const wxEventLoopBase* active = wxEventLoopBase::GetActive();
  return wxTheApp == nullptr || active == nullptr || active == wxTheApp->GetMainLoop();
}

void CPictureView::CheckHandoffLists() {
  // Inside a long operation the import commands remember the check
  // themselves; a modal dialog or a pump of some other loop is held back here.
  if (!IsBusy() && !CanStartLongOperation()) {
    // TimerTick124 takes this up on the first tick at which a long operation can start.
    m_HandoffCheckPending = true;
    return;
  }
  // Cleared before the check runs, so a request held back during the check sets it again and is
  // not lost.
  m_HandoffCheckPending = false;
  m_ImportCommands.CheckHandoffLists();
  AfterImport();
}

catalog::FileTimeWriter CPictureView::ImportHost::TimeWriter() { return &SetFileTimeStamp; }

void CPictureView::ImportHost::RefreshAfterImport() {
  // The run's progress texts are done with.
  m_View.ShowIdleStatus();
  m_View.Refresh(false);
}

// Refresh only marks the window as stale; Update paints it now, without waiting for the event
// loop.
void CPictureView::ImportHost::RedrawNow() {
  m_View.Refresh(false);
  m_View.Update();
}

void CPictureView::ImportHost::DeferHandoffCheck() {
  // After the operation that held the check back, once its events are done.
  CPictureView* view = &m_View;
  // The call is queued on the view, and wx drops a window's queued calls when the window is
  // destroyed.
  view->CallAfter([view] {
    view->m_ImportCommands.RunPendingHandoffCheck();
    view->AfterImport();
  });
}

// ---- tools -------------------------------------------------------------------------

template <typename Run>
void CPictureView::RunModalTool(Run run) {
  // Runs a tool's dialog with the view marked as busy, so that the timers, a second tool and title
  // edits stay out while the dialog's own event loop is running. The run must return normally,
  // since the flag is lowered only after it.
  if (m_TornDown || IsBusy()) return;
  m_State.m_Selection.clear();
  m_State.m_Busy = 1;
  // Painted at once, so that the cleared selection is gone from the screen before the dialog
  // opens.
  Refresh(false);
  Update();
  run();
  m_State.m_Busy = 0;
  // The tool may have changed the records, so the order is built again, after the busy flag is
  // down.
  ResortCurrentView();
}

void CPictureView::RunCompactionTool() {
  RunModalTool([this] {
    CCompactionDlg dlg(this, &m_Db);
    dlg.ShowModal();
  });
}

void CPictureView::RunLostFileTool(bool automatic) {
  RunModalTool([this, automatic] {
    CLostFileDlg dlg(this, &m_Db);
    dlg.m_AutoRun = automatic;
    dlg.ShowModal();
  });
}

void CPictureView::ImportCsv() {
  if (m_TornDown) return;
  // Declared outside the block, so that the busy cursor and the sink are gone before
  // ReloadThumbnails starts an operation of its own.
  bool imported = false;
  {
    wxBusyCursor wait;
    StatusSink sink(*this);
    imported = catalog::RunImportCsvCommand(m_Db, &sink);
  }
  if (imported) ReloadThumbnails();
  Refresh(false);
  Update();
  // The empty text takes the import's last progress message off the status line.
  SetStatusText(std::string());
}

void CPictureView::ExportCsv() {
  if (m_TornDown) return;
  catalog::RunExportCsvCommand(m_Db);
}

void CPictureView::ExportPlainText() {
  if (m_TornDown) return;
  catalog::RunExportPlainTextCommand(m_Db);
}

// ---- view state --------------------------------------------------------------------

void CPictureView::ShowToolBars(bool show) {
  if (m_Host != nullptr) m_Host->ShowToolBars(show);
}

// Passes on whether the view is busy, so the core can take that into account; SetViewMode has no
// such argument and is the direct way. In both, the orders refer to the sink on this stack frame
// and are used up before the function returns.
void CPictureView::SwitchViewMode(int mode) {
  StatusSink sink(*this);
  view::ColourModeOrders orders = m_Similarity->Orders(m_ModeOrders, &sink);
  AfterModeSwitch(view::SwitchViewMode(m_State, m_Db, orders, mode, IsBusy(), &sink));
}

void CPictureView::SetViewMode(int mode) {
  StatusSink sink(*this);
  view::ColourModeOrders orders = m_Similarity->Orders(m_ModeOrders, &sink);
  AfterModeSwitch(view::SetViewMode(m_State, m_Db, orders, mode, &sink));
}

bool CPictureView::RunModeCommand(int command_id) {
  StatusSink sink(*this);
  view::ColourModeOrders orders = m_Similarity->Orders(m_ModeOrders, &sink);
  const view::ModeSwitchResult result =
      view::RunModeCommand(m_State, m_Db, orders, command_id, IsBusy(), &sink);
  AfterModeSwitch(result);
  // A mode command paints before it returns, where the other two switches leave the paint to the
  // event loop.
  if (result.changed) Update();
  return result.changed;
}

void CPictureView::AfterModeSwitch(const view::ModeSwitchResult& result) {
  // The slideshow has no window of its own yet: ending it is clearing its flag.
  if (result.ended_slideshow) m_State.m_SlideshowRunning = 0;
  SetFrameTitle(std::string());
  if (result.apply_layout) ApplyViewLayout();
  // This must follow ApplyViewLayout, which writes the status line itself and would replace the
  // final message.
  if (result.final_status != 0) SetStatusText(res::Msg(result.final_status));
  if (result.changed) Refresh(false);
}

void CPictureView::ApplyViewLayout() {
  // The core applies the layout to the state and returns the slider position that suits it; the
  // bars, the title and the status line are then brought into line with that state.
  const int slider = view::ApplyViewLayout(m_State);
  if (m_TitleBar != nullptr) m_TitleBar->SetSliderPos(slider);
  ShowDivideKind();
  SetFrameTitle(std::string());
  UpdateStatusLine();
  Refresh(false);
}

void CPictureView::SetFrameTitle(const std::string& text) {
  if (m_Host != nullptr)
    m_Host->SetFrameTitle(view::FrameTitleText(text, m_State.settings.PictureDrawMode));
  // No single record is meant here, so the title edit is asked for the content that goes with -1.
  UpdateTitleEdit(-1);
}

void CPictureView::ShowImageCaption(int record) {
  // Without caption data the frame title stays as it was, but the title edit is still updated for
  // the record.
  const std::optional<view::CaptionInput> in = view::CaptionInputOf(m_Db, record, m_State);
  if (m_Host != nullptr && in) m_Host->SetFrameTitle(view::ImageCaptionText(*in));
  UpdateTitleEdit(record);
}

void CPictureView::ResortCurrentView() {
  {
    wxBusyCursor wait;
    StatusSink sink(*this);
    view::ResortCurrentView(m_State, m_Db, &sink);
    // The mode orders are told of the new order while the busy cursor still shows, before anything
    // repaints from them.
    m_ModeOrders.Resorted(m_State.settings.PictureDrawMode, m_Db);
  }
  // Counts worked out before the resort may no longer fit the records, so the calendar has to
  // count again.
  m_Scene.calendar_counts.Invalidate();
  if (m_State.m_CreationDone) SetStatusText(std::string());
  Refresh(false);
}

// Fills all three panes: the text in 0, the mode with the shown and total counts in 1, and the
// selection count in 2. A change of text thus refreshes the counts too.
void CPictureView::SetStatusText(const std::string& text) {
  if (!m_State.m_CreationDone || m_Host == nullptr) return;
  m_Host->SetStatusPane(text, 0);
  m_Host->SetStatusPane(view::ModePaneText(m_State.settings.PictureDrawMode, m_State.m_ShownCount,
                                           m_Db.GetRecordCount()),
                        1);
  UpdateCountStatus();
}

void CPictureView::ShowIdleStatus() {
  SetStatusText(view::IdleStatusText(m_State.m_LastOpSeconds));
}

void CPictureView::UpdateStatusLine(const std::string& text) {
  if (!m_State.m_CreationDone) return;
  // A given text is shown as it is and ends the call, leaving the bars alone. While a slideshow
  // runs the text is ignored and the slideshow's own line is built.
  if (!text.empty() && !m_State.m_SlideshowRunning) {
    SetStatusText(text);
    return;
  }
  view::StatusLineInput in;
  in.mode = m_State.settings.PictureDrawMode;
  in.mouse_mode = m_State.m_MouseMode;
  in.record_count = m_Db.GetRecordCount();
  in.selection_count = static_cast<int>(m_State.m_Selection.size());
  in.slideshow = m_State.m_SlideshowRunning != 0;
  in.age = m_State.settings.m_AGE;
  in.last_op_seconds = m_State.m_LastOpSeconds;
  // Reading EXIF opens the picture file, which a running slideshow is spared.
  if (!in.slideshow) in.exif = ExifStatusPart();
  SetStatusText(view::StatusLineText(in));
  UpdateBarStates();
  if (m_Host != nullptr)
    m_Host->ShowPlacementTool(!in.slideshow && in.mode == settings::kModeFreePlacement);
}

// Looks at the shown picture in the single-picture view and elsewhere at the one selected record;
// with none or several selected the part is empty.
std::string CPictureView::ExifStatusPart() {
  const bool single = m_State.settings.PictureDrawMode == settings::kModeSinglePicture;
  int record = -1;
  if (single) record = m_State.m_CurrentRecord;
  else if (m_State.m_Selection.size() == 1) record = m_State.m_Selection.front();
  std::string path;
  // The order of the tests matters: GetPath needs a valid record, and it fills the path that
  // Path2CxType then reads.
  if (record < 0 || !m_Db.GetPath(record, path) || Path2CxType(path) != 3) return std::string();
  ExifSummary exif;
  if (!exif.Read(path, true)) return std::string();
  return view::ExifStatusText(exif, single, m_State.settings.bLoupeActive != 0);
}

void CPictureView::UpdateCountStatus() {
  if (!m_State.m_CreationDone || m_Host == nullptr) return;
  m_Host->SetStatusPane(
      view::CountPaneText(static_cast<int>(m_State.m_Selection.size()), m_Db.GetRecordCount()), 2);
}

// ---- window events -------------------------------------------------------------------

void CPictureView::OnPaint(wxPaintEvent&) {
  // The DC is made even when nothing is drawn, because wx requires one in each paint handler;
  // without it some platforms send the paint event again and again.
  wxPaintDC dc(m_Canvas);
  // While a picture loads in the background its fly-in draws the frames.
  if (m_TornDown || (m_SinglePicture != nullptr && !m_SinglePicture->LoaderDone())) return;
  m_Painter->PaintScene(IsBusy());
}

void CPictureView::Refresh(bool erase_background, const wxRect* rect) {
  // The base class is named so that the call does not come back to this override. The canvas
  // covers the view, so marking the view alone would leave the picture stale.
  wxWindow::Refresh(erase_background, rect);
  if (m_Canvas != nullptr) m_Canvas->Refresh(false);
}

void CPictureView::Update() {
  wxWindow::Update();
  if (m_Canvas != nullptr) m_Canvas->Update();
}

void CPictureView::ApplyClientSize() {
  if (m_Canvas == nullptr) return;
  // The camera works in device pixels, which on a scaled display are more than the window's
  // logical size.
  const wxSize size = m_Canvas->DeviceClientSize();
  m_State.m_Camera.SetClientSize(size.x, size.y);
}

void CPictureView::OnSize(wxSizeEvent& event) {
  event.Skip();
  // The canvas follows the window even after the tear-down, while the camera and the picture are
  // left alone then.
  if (m_Canvas != nullptr) m_Canvas->SetSize(GetClientSize());
  if (m_TornDown) return;
  ApplyClientSize();
  // The fit comes after ApplyClientSize because it has to work with the new client size.
  if (m_State.settings.PictureDrawMode == settings::kModeSinglePicture)
    view::FitSinglePicture(m_State, m_Db);
  if (m_Canvas != nullptr) m_Canvas->Refresh(false);
}

void CPictureView::OnTimer(wxTimerEvent& event) {
  if (event.GetId() == kTimerCache) TimerTick126();
  else TimerTick124();
}

void CPictureView::TimerTick126() {
  // A tick inside a message pump is skipped, so that the cache work does not run in the middle of
  // another operation.
  if (m_TornDown || m_Canvas == nullptr || !m_Canvas->GlReady() || platform::ui::IsPumping())
    return;
  if (!view::ShouldTickCache(view::CacheTickStateOf(m_State, IsBusy(), m_Db.IsConnected()))) return;
  CacheHost host(*this);
  // Advanced only on ticks that passed the tests above, so a skipped tick does not use up a turn
  // of preloading or trimming.
  if (view::AdvanceCacheTick(m_CacheTick) == view::CacheTick::kPreload) {
    view::CatalogThumbnailSource source;
    view::PreloadThumbnails(m_Db, m_State.m_VisibleItems, source, host);
  } else {
    view::TrimThumbnailCache(m_Db, m_State.m_VisibleItems, m_State.settings.m_NUMBEROFCACHE, host);
  }
}

void CPictureView::TimerTick124() {
  if (m_TornDown) return;
  // A close that waited for a long operation other than an import.
  if (!IsBusy()) AfterImport();
  // The host is told above before this test, since a waiting close must not depend on whether new
  // work may start.
  if (!CanStartLongOperation()) return;
  if (m_HandoffCheckPending) CheckHandoffLists();
  // The sibling program's list, when cooperation with it is on and the view
  // is idle.
  m_ImportCommands.OnTimer124(view::TulexPollStateOf(m_State, IsBusy()));
  AfterImport();
}

// ---- tear-down ------------------------------------------------------------------------

bool CPictureView::SaveSettings() {
  SettingsSaveInputs in;
  in.current_mode = m_State.settings.PictureDrawMode;
  in.return_mode = m_State.m_ReturnMode;
  // The host adds its own values to the inputs. Without a host or a search bar their fields keep
  // the defaults of the struct.
  if (m_Host != nullptr) m_Host->FillSaveInputs(in);
  if (m_SearchBar != nullptr) in.query_incremental = m_SearchBar->Incremental();
  return ::SaveSettings(m_State.settings, platform::Profile(), in);
}

void CPictureView::TearDown() {
  // Runs once: the close may call it first and the destructor again, and the second call returns
  // here.
  if (m_TornDown || !m_Created) return;
  // Set before anything is taken down, so events that arrive during the steps below find the view
  // closed.
  m_TornDown = true;
  if (m_Router != nullptr) m_Router->UnregisterLevel(shell::RouteLevel::kView);
  // The backup is written only while the catalogue is connected, so a failed
  // start never replaces a good backup.
  if (!m_StartFailed) catalog::WriteExitBackup(m_Db);
  m_Timer124.Stop();
  m_Timer126.Stop();
  // The mouse, the picker and the single picture go before StopGl, while the GL canvas they work
  // with is still running.
  m_Mouse.reset();
  m_Similarity->ClosePicker();
  if (m_SinglePicture != nullptr) m_SinglePicture->TearDown();
  if (m_Canvas != nullptr) m_Canvas->StopGl();
  m_Db.Close();
  if (!m_StartFailed) {
    // The place is put into the state first, because SaveSettings writes the settings held there.
    view::KeepPlaceForNextRun(m_State);
    if (!SaveSettings()) shell::ReportSettingsNotSaved(platform::Profile());
  }
  m_MorvuList.reset();
  m_TulexList.reset();
}

// ---- title bar, zoom slider, separator kind and bar states ---------------------------

void CPictureView::AttachTitleBar(view::ui::CTitleBarDlg* bar) {
  // Null detaches the bar, and the functions that update it then do nothing.
  m_TitleBar = bar;
  if (m_TitleBar == nullptr) return;
  UpdateTitleEdit(-1);
  SyncZoomSlider();
}

void CPictureView::SetZoomPercent(int position) {
  if (m_TornDown) return;
  const ViewSettings& s = m_State.settings;
  m_State.m_Camera.m_Zoom =
      view::ZoomFromSliderPosition(s.PictureDrawMode, position, m_State.m_SingleZoomBase);
  // The camera's derived values depend on the zoom, so they are worked out again before the
  // repaint is asked for.
  m_State.m_Camera.Recalc();
  Refresh(false);
}

// The reverse of SetZoomPercent: it turns the camera's zoom into a slider position with the same
// mode and base zoom, and so must follow a zoom change made by other means.
void CPictureView::SyncZoomSlider() {
  if (m_TitleBar == nullptr) return;
  m_TitleBar->SetSliderPos(view::ZoomSliderPosition(
      m_State.settings.PictureDrawMode, m_State.m_Camera.m_Zoom, m_State.m_SingleZoomBase));
}

void CPictureView::UpdateTitleEdit(int record) {
  if (m_TitleBar == nullptr) return;
  // When the core has no content for the record the edit keeps what it shows.
  if (const std::optional<view::TitleEditContent> content = view::TitleEditFor(m_Db, record))
    m_TitleBar->SetTitleEdit(*content);
}

void CPictureView::SetTitleOfSelection(const std::string& text) {
  if (m_TornDown || IsBusy()) return;
  int single = -1;
  {
    wxBusyCursor wait;
    // False means that nothing was changed, so neither the edit nor the view is refreshed. When
    // single is filled in, the edit takes up that record's title again.
    if (!view::SetTitleOfSelection(m_State, m_Db, text, &single)) return;
  }
  if (single >= 0) UpdateTitleEdit(single);
  Refresh(false);
}

void CPictureView::SetViewDivideMode(int kind) { view::ui::SetDivideKind(*this, kind); }

void CPictureView::ShowDivideKind() {
  const ViewSettings& s = m_State.settings;
  const bool enabled = layouts::UsesDivideKind(s.PictureDrawMode);
  if (m_SearchBar != nullptr) {
    // The kind is shown in each mode, but the choice is enabled only in modes that use one.
    m_SearchBar->SetDivideMode(s.ViewDivideMode);
    m_SearchBar->EnableDivideCombo(enabled);
  }
  if (m_Host != nullptr) m_Host->ShowDivideKind(s.ViewDivideMode, enabled);
}

bool CPictureView::TitleEditFocused() const {
  return m_TitleBar != nullptr && m_TitleBar->EditFocused();
}

void CPictureView::UpdateBarStates() {
  if (m_Host == nullptr) return;
  // No retouch window and no copy/move mode exist in this build.
  m_Host->ShowBarStates(shell::MainBarStates(view::MainBarInputsOf(m_State, false)),
                        shell::PlacementBarStates(view::PlacementBarInputsOf(m_State, false)));
}
