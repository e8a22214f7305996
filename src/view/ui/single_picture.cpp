// The single-picture view on the window (see single_picture.h).
#include "view/ui/single_picture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <wx/utils.h>

#include "catalog/picture_db.h"
#include "imaging/gl/buffer_swap.h"
#include "imaging/gl/picture_upload.h"
#include "platform/dialogs.h"
#include "platform/file_io.h"
#include "platform/local_time.h"
#include "res/ids.h"
#include "res/message_texts.h"
#include "settings/view_mode.h"
#include "view/camera_projection.h"
#include "view/picture_load.h"
#include "view/status_text.h"
#include "view/ui/gl_projection.h"
#include "view/ui/list_commands.h"
#include "view/ui/picture_view.h"
#include "view/ui/scene_painter.h"
#include "view/ui/view_scene_ops.h"

namespace view::ui {
namespace {

// Loads one record's picture, draws it fitted on the GL canvas and lays a loupe over it. Open
// hands the request to the background loader, which a timer polls while fly-in frames are drawn,
// or decodes at once; ShowStep always decodes at once. These paths meet in FinishLoad, which moves
// the pixels into the current slot and enters the mode, after which Draw uploads and paints that
// slot. A load starts only while the loader is idle and the texture size is known. The remembered
// record and path tie the pixels to their record, even if the catalogue is re-sorted.
constexpr int kLoupeCorners = 45;  // every 8 degrees
constexpr double kRadians = 3.14159265358979323846 / 180.0;

// The unit quad from (-0.5, -0.5) to (0.5, 0.5) with the texture's used
// corner up to (s, t); clockwise from the top-left corner, as culling expects.
void UnitQuad(double s, double t) {
  // t grows from 0 at the bottom edge to the used extent at the top. With s = 0.75 the right
  // quarter of the texture stays out of the picture.
  glBegin(GL_QUADS);
  glTexCoord2d(0.0, t);
  glVertex3d(-0.5, 0.5, 0.0);
  glTexCoord2d(s, t);
  glVertex3d(0.5, 0.5, 0.0);
  glTexCoord2d(s, 0.0);
  glVertex3d(0.5, -0.5, 0.0);
  glTexCoord2d(0.0, 0.0);
  glVertex3d(-0.5, -0.5, 0.0);
  glEnd();
}

// GL applies these to a vertex in reverse: scale, rotate, then move. With sx 4, rotation 90 and x
// 10, the point (0.5, 0) becomes (2, 0), then (0, 2), then (10, 2). Scaling after the rotation
// would skew a picture with unequal sides. It multiplies into the current matrix, so callers push
// and pop around it.
void Transform(double x, double y, double rotation, double sx, double sy) {
  glTranslated(x, y, 0.0);
  glRotated(rotation, 0.0, 0.0, 1.0);
  glScaled(sx, sy, 1.0);
}

// The circle of the loupe's outline in unit coordinates.
void LoupeOutline() {
  glBegin(GL_LINE_LOOP);
  // The corners run from 0 to 352 degrees; the line loop closes the last gap itself. The negative
  // sine makes them run clockwise, matching the corners of the lens polygon in DrawLoupe.
  for (int i = 0; i < kLoupeCorners; ++i) {
    const double a = i * 8.0 * kRadians;
    glVertex3d(std::cos(a), -std::sin(a), 0.0);
  }
  glEnd();
}

// Side lengths as a record stores them.
std::uint16_t StoredSide(int pixels) { return static_cast<std::uint16_t>(std::clamp(pixels, 0, 65535)); }

}  // namespace

// The loader refers to the decoder, so m_Decoder must stay declared before m_Loader: it is then
// built first and destroyed last.
CSinglePicture::CSinglePicture(CPictureView& view)
    : m_View(view),
      m_Decoder(std::make_unique<view::FilePictureDecoder>()),
      m_Loader(std::make_unique<view::BackgroundLoader>(*m_Decoder)),
      m_Timer(&view, kTimerLoader) {
  view.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { PollLoader(); }, kTimerLoader);
  // Without a canvas at this point the middle button stays unbound.
  if (view.Canvas() != nullptr) view.Canvas()->Bind(wxEVT_MIDDLE_DOWN, &CSinglePicture::OnMiddleDown, this);
}

void CSinglePicture::ConnectHooks(SceneHooks& hooks) {
  hooks.loader_done = [this] { return LoaderDone(); };
  hooks.leave_single_picture = [this] { Leave(); };
  hooks.move_loupe = [this](view::ClientPoint p) { return MoveLoupe(p); };
  // The previous opener is moved into the lambda before the hook is overwritten, so other kinds of
  // record still reach it; if none was set, they are ignored.
  hooks.open_record = [this, other = std::move(hooks.open_record)](int record, view::OpenHow how) {
    if (how == view::OpenHow::kPicture)
      Open(record);
    else if (other)
      other(record, how);
  };
}

// The middle button toggles the loupe in the single-picture view.
void CSinglePicture::OnMiddleDown(wxMouseEvent& event) {
  // Lets other handlers see the click too, whether or not the loupe reacts.
  event.Skip();
  ViewCanvas* canvas = m_View.Canvas();
  if (m_View.Settings().PictureDrawMode != settings::kModeSinglePicture || !LoaderDone() ||
      canvas == nullptr)
    return;
  // The loupe works in device pixels, while the event carries window coordinates.
  const wxPoint at = canvas->ToDevice(event.GetPosition());
  ToggleLoupe({at.x, at.y});
}

CSinglePicture::~CSinglePicture() { TearDown(); }

void CSinglePicture::SetDecoderForTest(std::unique_ptr<view::PictureDecoder> decoder) {
  // Swapping is refused while a worker may still be using the old decoder.
  if (!LoaderDone() || decoder == nullptr) return;
  m_Prefetch.Clear();
  // The new loader replaces the old one while the old decoder still lives; only then is that
  // decoder released. Moving the unique_ptr keeps the new decoder's address, so the loader's
  // reference stays valid.
  m_Loader = std::make_unique<view::BackgroundLoader>(*decoder);
  m_Decoder = std::move(decoder);
}

bool CSinglePicture::LoaderDone() const { return !m_Loader->Busy(); }

int CSinglePicture::TextureSize() const {
  const ViewCanvas* canvas = const_cast<CPictureView&>(m_View).Canvas();
  // 0 means no canvas or GL not ready; Open and ShowStep then load nothing.
  return canvas != nullptr && canvas->GlReady() ? canvas->TextureSize() : 0;
}

view::ShownSize CSinglePicture::Shown() const {
  const view::CViewCamera& camera = m_View.State().m_Camera;
  return {std::max(camera.m_ViewW, 0), std::max(camera.m_ViewH, 0)};
}

void CSinglePicture::Status(int message_id) { m_View.SetStatusText(res::Msg(message_id)); }

// ---- opening ---------------------------------------------------------------------

void CSinglePicture::Open(int record) {
  const int texture_size = TextureSize();
  // These checks come before any change, so a refused open leaves the view as it was.
  if (!LoaderDone() || texture_size <= 0) return;
  catalog::CPictureDb& db = m_View.Db();
  std::string path;
  if (!db.GetPath(record, path)) return;
  if (!platform::FileExists(path)) {
    platform::ShowMessage(path + res::Msg(res::msg::kOpenPictureMissing), platform::MsgIcon::kError);
    return;
  }
  m_Slots.SetEdge(texture_size);
  view::LoadRequest request;
  const bool requested = view::MakeLoadRequest(db, record, texture_size, Shown(), m_Prefetch, request);
  if (requested && m_View.Settings().m_ZoomEffect != 0) {
    m_View.Refresh(false);
    m_View.Update();
    Status(res::msg::kPictureLoadingBackground);
    // If no worker starts, control falls through to the immediate load below.
    if (m_Loader->Start(request)) {
      // The result is not needed: without a fly-in the timer still polls, and DrawFlyInFrame
      // returns at once.
      BeginFlyIn(record);
      m_Waiting = true;
      // Paired with the end call in StopWaiting through m_Waiting, because the wait outlives this
      // method.
      wxBeginBusyCursor();
      m_Timer.Start(kPollMs);
      DrawFlyInFrame();
      return;
    }
  }
  // At once: without the zoom effect, or when no worker could start.
  m_View.Refresh(false);
  // Paints now, since the decode below blocks the event loop.
  m_View.Update();
  Status(res::msg::kPictureLoading);
  // Stays default when no request could be made; FinishLoad judges that case as well.
  view::LoadResult result;
  if (requested) {
    // Limited to this block, so a message box from FinishLoad appears with the normal cursor.
    wxBusyCursor wait;
    result = view::LoadPicture(request, *m_Decoder, [this](int id) { Status(id); });
  }
  Status(res::msg::kPictureLoaded);
  FinishLoad(std::move(result), true);
}

void CSinglePicture::PollLoader() {
  std::optional<view::LoadResult> result = m_Loader->Poll([this](int id) { Status(id); });
  // No result means the worker is still running; each such tick advances the fly-in by one frame.
  if (!result) {
    if (m_FlyIn) DrawFlyInFrame();
    return;
  }
  // Must precede FinishLoad: its message box runs its own event loop, in which a live timer would
  // enter this method again.
  StopWaiting();
  Status(res::msg::kPictureLoadedBackground);
  FinishLoad(std::move(*result), true);
}

void CSinglePicture::StopWaiting() {
  m_Timer.Stop();
  m_FlyIn.reset();
  // The flag keeps begin and end calls balanced, so this can also run when nothing is waiting.
  if (m_Waiting) wxEndBusyCursor();
  m_Waiting = false;
}

bool CSinglePicture::FinishLoad(view::LoadResult result, bool count_open) {
  view::ViewState& state = m_View.State();
  catalog::CPictureDb& db = m_View.Db();
  std::string current;
  // The record now at this index may differ from the one requested, as the catalogue can change
  // during a load. JudgeLoad therefore gets both the result and the current path, which is empty
  // if the lookup fails.
  if (!db.GetPath(result.m_Index, current)) current.clear();
  const view::LoadOutcome outcome = view::JudgeLoad(result, current, state.m_SlideshowRunning != 0);
  // Ended before the message box, so the slideshow is already off while the user reads it.
  if (outcome.end_slideshow) state.m_SlideshowRunning = 0;
  if (!outcome.message.empty()) platform::ShowMessage(outcome.message, outcome.icon);
  if (!outcome.show) {
    // The slot keeps its pixels, to be drawn again from scratch.
    m_Slots.Current().m_Uploaded = false;
    m_View.SyncZoomSlider();
    m_View.UpdateStatusLine();
    m_View.Refresh(false);
    return false;
  }
  // Slot, record and path change together; CorrectStoredSize relies on the path belonging to these
  // pixels.
  m_Slots.TakeCurrent(std::move(result.m_Slot));
  m_ShownRecord = result.m_Index;
  m_ShownPath = result.m_Path;
  view::EnterSinglePicture(state, db, result.m_Index);
  if (count_open) db.IncrementOpenCount(result.m_Index, wxGetKeyState(WXK_ALT));
  ShowCaption(result.m_Index);
  m_View.SyncZoomSlider();
  m_View.UpdateStatusLine();
  m_View.Refresh(false);
  return true;
}

void CSinglePicture::ShowCaption(int record) {
  catalog::DbRecord r;
  // For a note or an unreadable record no caption is shown.
  if (!m_View.Db().GetRecord(record, r) || r.IsNote()) return;
  m_View.ShowImageCaption(record);
}

// ---- leaving and stepping -----------------------------------------------------------

void CSinglePicture::Leave() {
  view::ViewState& state = m_View.State();
  // Outside the mode this does nothing, so a load started from a list goes on.
  if (state.settings.PictureDrawMode != settings::kModeSinglePicture) return;
  // A load opened from the picture itself is given up.
  m_Loader->Abandon();
  StopWaiting();
  int back = state.m_ReturnMode;
  // A return mode that is this mode itself or is unknown would leave the user stuck, so free
  // placement takes its place.
  if (back == settings::kModeSinglePicture || settings::FindViewMode(back) == nullptr)
    back = settings::kModeFreePlacement;
  // The flag must be up before the mode switch and stay up through Update, which paints at once;
  // clearing it afterwards keeps later paints from shrinking again. The record is noted before the
  // switch can change the current one.
  state.m_ShrinkTransition = 1;
  state.m_ShrinkRecord = state.m_CurrentRecord;
  m_View.SetViewMode(back);
  m_View.Update();
  state.m_ShrinkTransition = 0;
}

void CSinglePicture::Step(int direction) {
  if (!LoaderDone() || direction == 0) return;
  // Only the sign counts: a direction of 5 still moves one picture.
  NavigateBy(m_View, 0, direction > 0 ? 1 : -1);
}

bool CSinglePicture::ShowStep(int record, int prefetch) {
  view::ViewState& state = m_View.State();
  const int texture_size = TextureSize();
  view::LoadRequest request;
  bool shown = false;
  // Unlike Open, this decodes on the calling thread and draws no fly-in.
  if (LoaderDone() && texture_size > 0) {
    m_Slots.SetEdge(texture_size);
    if (view::MakeLoadRequest(m_View.Db(), record, texture_size, Shown(), m_Prefetch, request)) {
      wxBusyCursor wait;
      shown = FinishLoad(view::LoadPicture(request, *m_Decoder, [this](int id) { Status(id); }), true);
    }
  }
  if (!shown) {
    // The step did not happen: the picture shown stays the current one.
    if (m_ShownRecord >= 0) state.m_CurrentRecord = m_ShownRecord;
    return false;
  }
  // Paints the new picture before the prefetch, which would otherwise delay its appearance.
  m_View.Update();
  if (prefetch >= 0 && state.settings.m_ExpectImage != 0) {
    wxBusyCursor wait;
    catalog::DbRecord next;
    std::string path;
    // A failed lookup or a record of another kind still reaches Run, marked as not a picture.
    const bool is_picture = m_View.Db().GetRecord(prefetch, next) &&
                            next.m_Kind == catalog::kKindPicture && m_View.Db().GetPath(prefetch, path);
    m_Prefetch.Run(path, is_picture, Shown(), texture_size, *m_Decoder, [this](int id) { Status(id); });
  }
  return true;
}

// ---- the loupe ---------------------------------------------------------------------

bool CSinglePicture::MoveLoupe(view::ClientPoint p) {
  const view::ViewState& state = m_View.State();
  catalog::DbRecord record;
  if (state.settings.bLoupeActive == 0 || state.settings.PictureDrawMode != settings::kModeSinglePicture ||
      !m_View.Db().GetRecord(state.m_CurrentRecord, record))
    return false;
  // Mouse events without movement cause no repaint. The point is kept even when it lies off the
  // picture.
  if (p != m_LoupePoint) {
    m_LoupePoint = p;
    m_View.Refresh(false);
  }
  const std::optional<view::PicturePoint> at = view::MapCursorToPicture(
      state.m_Camera, view::SinglePictureQuad(record, state.settings.m_ScaleDays), p);
  // The edges count as inside: u = 1 is on the picture, u = 1.02 is not.
  return at && at->u >= 0 && at->u <= 1 && at->v >= 0 && at->v <= 1;
}

void CSinglePicture::ToggleLoupe(view::ClientPoint p) {
  // A reference into the view's settings, so the toggle takes effect there directly; any nonzero
  // value turns to 0.
  int& on = m_View.Settings().bLoupeActive;
  on = on ? 0 : 1;
  m_LoupePoint = p;
  m_View.UpdateStatusLine();
  m_View.Refresh(false);
}

// ---- drawing -----------------------------------------------------------------------

void CSinglePicture::PlugInto(CScenePainter& painter) {
  DrawPass& scene = painter.Passes().scene;
  // The earlier scene pass is moved into the lambda before being replaced and serves all other
  // modes. The lambda holds this object's pointer, so the object must outlive the painter's use of
  // the pass.
  scene = [this, other = std::move(scene)](DrawContext& context) {
    if (context.state.settings.PictureDrawMode == settings::kModeSinglePicture)
      Draw(context);
    else if (other)
      other(context);
  };
}

void CSinglePicture::Draw(DrawContext& context) {
  view::ViewState& state = context.state;
  // Cleared before the checks below, so a slideshow has a black background even when no picture
  // can be drawn.
  if (state.m_SlideshowRunning) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (m_View.IsBusy()) return;
  catalog::DbRecord record;
  if (!context.db.GetRecord(state.m_CurrentRecord, record) || record.m_Kind != catalog::kKindPicture)
    return;
  if (m_Slots.Current().m_Pixels.empty()) return;
  // Read again after a correction, as the quad below is computed from this local copy and would
  // keep the old proportions.
  if (CorrectStoredSize(context)) context.db.GetRecord(state.m_CurrentRecord, record);
  const view::PictureQuad quad = view::SinglePictureQuad(record, state.settings.m_ScaleDays);
  // Lighting and depth testing are restored at the end; a new early return belongs above this
  // line, or it would leave them off.
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glLineWidth(0.5f);
  glPointSize(8.0f);
  // White leaves the texture's colours unchanged when GL multiplies them.
  glColor4d(1.0, 1.0, 1.0, 1.0);
  glPushMatrix();
  Transform(quad.x, quad.y, quad.rotation, quad.scale_x, quad.scale_y);
  DrawPictureSlot(context, 0);
  glPopMatrix();
  if (state.settings.bLoupeActive && !state.m_SlideshowRunning) DrawLoupe(context, quad);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
}

bool CSinglePicture::CorrectStoredSize(DrawContext& context) {
  const PictureSlot& slot = m_Slots.Current();
  catalog::DbRecord record;
  const int index = context.state.m_CurrentRecord;
  std::string path;
  // Only the record the pixels came from (the catalogue may have been
  // re-sorted under the picture since).
  if (!context.db.GetRecord(index, record) || !context.db.GetPath(index, path) || path != m_ShownPath)
    return false;
  // Compares clamped values: a side of 70000 pixels is stored as 65535 and matches at the next
  // paint. Comparing the raw size would rewrite the record on every paint.
  const std::uint16_t w = StoredSide(slot.m_PictureWidth), h = StoredSide(slot.m_PictureHeight);
  if (record.m_Width == w && record.m_Height == h) return false;
  record.m_Width = w;
  record.m_Height = h;
  context.db.SetRecord(index, record);
  // The camera fits the corrected proportions.
  view::FitSinglePicture(context.state, context.db);
  // The fit changed the camera in the middle of a paint, so the projection is loaded again before
  // the quad is drawn.
  ApplyProjection(view::MainProjection(context.state.m_Camera));
  return true;
}

void CSinglePicture::DrawPictureSlot(DrawContext& context, int number) {
  PictureSlot& slot = m_Slots.Slot(number);
  const int index = SlotTextureIndex(number);
  GlPictureUpload upload(context.gl.textures, index, context.gl.texture_size);
  UploadPictureSlot(slot, upload);
  // Texturing is on only around the quad, so that plain shapes such as the loupe's outline keep
  // their own colour.
  glEnable(GL_TEXTURE_2D);
  UnitQuad(slot.m_SExtent, slot.m_TExtent);
  glDisable(GL_TEXTURE_2D);
}

void CSinglePicture::DrawLoupe(DrawContext& context, const view::PictureQuad& quad) {
  const view::CViewCamera& camera = context.state.m_Camera;
  const std::optional<view::PicturePoint> at = view::MapCursorToPicture(camera, quad, m_LoupePoint);
  // No lens is drawn when the cursor cannot be mapped to the picture plane.
  if (!at) return;
  const PictureSlot& slot = m_Slots.Current();
  context.gl.textures.Bind(kTexPicture1);
  const bool smooth = wxGetKeyState(WXK_SHIFT);
  // Shows enlarged pixels as sharp squares unless Shift is held. The filter belongs to the
  // texture, so it is set back below; otherwise the whole picture would be drawn that way too.
  if (!smooth) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  const ViewSettings& s = context.state.settings;
  const view::LoupeLens lens{s.LoupeScale, s.LoupeZoom};
  const double r = view::LoupeRadius(camera, lens);
  glPushMatrix();
  // Turns the unit circle into one of radius r around the cursor, rotated with the picture.
  Transform(at->world_x, at->world_y, quad.rotation, r, r);
  glEnable(GL_TEXTURE_2D);
  glColor4d(1.0, 1.0, 1.0, 1.0);
  glBegin(GL_POLYGON);
  // Texture coordinates are computed for the rim only; GL interpolates them across the inside.
  for (int i = 0; i < kLoupeCorners; ++i) {
    const double degrees = i * 8.0;
    const view::LoupeTexCoord tc = view::LoupeEdgeTexCoord(degrees, *at, lens, camera.m_Zoom,
                                                           slot.m_SExtent, slot.m_TExtent,
                                                           slot.m_DistortionRatio);
    glTexCoord2d(tc.s, tc.t);
    glVertex3d(std::cos(degrees * kRadians), -std::sin(degrees * kRadians), 0.0);
  }
  glEnd();
  glDisable(GL_TEXTURE_2D);
  if (!smooth) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glEnable(GL_BLEND);
  glEnable(GL_LINE_SMOOTH);
  // A wide half-transparent black line under a thin white one keeps the rim visible on both light
  // and dark pictures.
  glColor4d(0.0, 0.0, 0.0, 0.5);
  glLineWidth(3.0f);
  LoupeOutline();
  glColor4d(1.0, 1.0, 1.0, 1.0);
  glLineWidth(1.0f);
  LoupeOutline();
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_BLEND);
  glPopMatrix();
}

// ---- the fly-in ----------------------------------------------------------------------

bool CSinglePicture::BeginFlyIn(int record) {
  m_FlyIn.reset();
  m_FlyInFrames = 0;
  ViewCanvas* canvas = m_View.Canvas();
  catalog::DbRecord r;
  if (canvas == nullptr || !m_View.Db().GetRecord(record, r)) return false;
  const view::ViewState& state = m_View.State();
  m_FlyIn = view::BeginFlyIn(state.settings.PictureDrawMode, record, r, state.m_Camera,
                             state.settings.m_ScaleDays, &m_View.ListState().layout, TextureSize());
  // This runs outside a paint, so the context must be made current before the upload; on failure
  // there is no fly-in at all.
  if (!m_FlyIn || !canvas->MakeCurrent()) {
    m_FlyIn.reset();
    return false;
  }
  // The thumbnail goes into picture texture 2 at once, while its pixels are
  // certainly there; the slot of that texture is uploaded again when next drawn.
  const int edge = 2 << r.m_TextureLevel;
  GlPictureUpload upload(canvas->Gl().textures, kTexPicture2, canvas->TextureSize());
  upload.ReplaceBgr(0, 0, edge, edge, r.m_Pixels);
  m_Slots.Previous().m_Uploaded = false;
  return true;
}

// One frame outside a paint: the scene it leaves under a white veil that
// thickens frame by frame, and the thumbnail at its current place.
void CSinglePicture::DrawFlyInFrame() {
  ViewCanvas* canvas = m_View.Canvas();
  CScenePainter* painter = m_View.Painter();
  if (!m_FlyIn || canvas == nullptr || painter == nullptr || !canvas->MakeCurrent()) return;
  view::CViewCamera& camera = m_View.State().m_Camera;
  const wxSize client = canvas->DeviceClientSize();
  // No paint has set the size for this frame, so the camera gets the canvas's current one.
  camera.SetClientSize(client.x, client.y);
  painter->DrawScene(false);
  ApplyProjection(view::MainProjection(camera));
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // With culling off neither quad depends on its winding.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  ++m_FlyInFrames;
  // The count is raised first, so the veil starts at 0.1 opacity, then 0.19, and reaches about
  // 0.65 at frame 10, nearing full white without an end frame.
  glColor4d(1.0, 1.0, 1.0, 1.0 - std::pow(0.9, m_FlyInFrames));
  glBegin(GL_QUADS);
  glVertex3d(camera.m_Left, camera.m_Top, 1.0);
  glVertex3d(camera.m_Right, camera.m_Top, 1.0);
  glVertex3d(camera.m_Right, camera.m_Bottom, 1.0);
  glVertex3d(camera.m_Left, camera.m_Bottom, 1.0);
  glEnd();
  const view::FlyIn& f = *m_FlyIn;
  canvas->Gl().textures.Bind(kTexPicture2);
  glEnable(GL_TEXTURE_2D);
  glColor4d(1.0, 1.0, 1.0, 1.0);
  glPushMatrix();
  Transform(f.x, f.y, f.rotation, f.w, f.h);
  UnitQuad(f.texture_extent, f.texture_extent);
  glPopMatrix();
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  SwapGlBuffers(*canvas, false);
  // Moves on only after the swap, so the first frame shows the thumbnail at its starting place.
  m_FlyIn->Advance();
}

void CSinglePicture::TearDown() {
  // Called by the destructor as well, possibly a second time; the worker must be finished before
  // the decoder it uses is destroyed.
  if (m_Loader) m_Loader->Abandon();
  StopWaiting();
}

}  // namespace view::ui
