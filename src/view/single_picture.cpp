// The single-picture view's rules (see single_picture.h).
#include "view/single_picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "catalog/picture_db.h"
#include "settings/view_mode.h"
#include "view/fit_camera.h"
#include "view/picture_size_rule.h"
#include "view/view_state.h"

namespace view {
namespace {

// The share of the way covered by one Advance call, so a flight takes about twenty calls.
constexpr double kFlyInStep = 0.05;
constexpr double kLoupeShare = 0.2;
constexpr double kRadians = std::numbers::pi / 180.0;

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

PictureQuad SinglePictureQuad(const catalog::DbRecord& record, double scale_days) {
  PictureQuad quad;
  quad.x = kSinglePictureCenterX;
  quad.y = 0.0;
  quad.rotation = record.m_Rotation;
  quad.scale_x = record.m_Scale * scale_days;
  // The height follows from the width through the stored aspect: a width of 3 at aspect 1.5 gives
  // 2.
  quad.scale_y = quad.scale_x / StoredAspect(record.m_Width, record.m_Height);
  return quad;
}

bool EnterSinglePicture(ViewState& state, const catalog::CPictureDb& db, int index) {
  catalog::DbRecord record;
  // An unknown index returns before any state is changed, so the current view stays as it is.
  if (!db.GetRecord(index, record)) return false;
  int& mode = state.settings.PictureDrawMode;
  // Opening from the single picture itself keeps the place behind it.
  if (mode != settings::kModeSinglePicture) {
    state.m_ReturnMode = mode;
    state.m_SavedCamera = state.m_Camera;
  }
  mode = settings::kModeSinglePicture;
  // FitSinglePicture reads the record from this field, so it has to be set before the call.
  state.m_CurrentRecord = index;
  state.m_FocusValid = 0;
  return FitSinglePicture(state, db);
}

bool FitSinglePicture(ViewState& state, const catalog::CPictureDb& db) {
  catalog::DbRecord record;
  if (!db.GetRecord(state.m_CurrentRecord, record)) return false;
  CViewCamera& camera = state.m_Camera;
  // The fit puts the camera's centre on the picture's own.
  camera.m_Zoom = GetFitCamera(camera, record, state.settings.m_ScaleDays, settings::kModeSinglePicture,
                               state.m_SingleZoomBase)
                      .zoom;
  // The zoom was written straight into the field, so the camera's dependent values must be worked
  // out again.
  camera.Recalc();
  return true;
}

void FlyIn::Advance() {
  progress += kFlyInStep;
  // `progress` may run past 1, but the capped share stops the picture exactly on its target. From
  // 10 to 20, the third call gives 11.5.
  const double t = std::min(progress, 1.0);
  x = Lerp(start_x, target_x, t);
  y = Lerp(start_y, target_y, t);
  w = Lerp(start_w, target_w, t);
  h = Lerp(start_h, target_h, t);
}

std::optional<FlyIn> BeginFlyIn(int mode, int index, const catalog::DbRecord& record,
                                const CViewCamera& camera,
                                double scale_days, const layouts::ListLayout* layout, int texture_size) {
  // A flight needs the picture's pixels in memory and a real texture size, by which the extent is
  // divided at the end.
  if (record.m_Pixels == nullptr || texture_size <= 0) return std::nullopt;
  // Level 7 gives an edge of 256. In a texture of 512 the picture then covers an extent of 0.5; an
  // edge larger than the texture means no flight.
  const int edge = 2 << record.m_TextureLevel;
  if (edge > texture_size) return std::nullopt;
  const double aspect = StoredAspect(record.m_Width, record.m_Height);
  FlyIn f;
  if (mode == settings::kModeFreePlacement) {
    f.start_x = record.TimeKey();
    f.start_y = record.m_OffsetY;
    f.start_w = record.m_Scale * scale_days;
    f.start_h = f.start_w / aspect;
  } else if (settings::IsListMode(mode) && layout != nullptr) {
    const layouts::ListCell* cell = layout->FindCell(index);
    // A record without a cell in the layout has no place to start from.
    if (cell == nullptr) return std::nullopt;
    const layouts::Rect& r = cell->picture;
    // The cell's rectangle is held by its top left corner with y upwards, while the flight uses
    // centres: x 10, y 8, w 4, h 2 gives (12, 7).
    f.start_x = r.x + r.w / 2;
    f.start_y = r.y - r.h / 2;
    f.start_w = r.w;
    f.start_h = r.h;
  } else {
    return std::nullopt;
  }
  f.rotation = record.m_Rotation;
  f.target_x = (camera.m_Left + camera.m_Right) / 2;
  f.target_y = (camera.m_Top + camera.m_Bottom) / 2;
  const double visible_w = camera.m_Right - camera.m_Left;
  const double visible_h = camera.m_Top - camera.m_Bottom;
  // Fits the picture into the visible area with its aspect kept. In a view of 12 by 9, aspect 2
  // gives 12 by 6 and aspect 0.5 gives 4.5 by 9. The height test keeps the division away from
  // zero.
  if (visible_h > 0 && aspect > visible_w / visible_h) {
    f.target_w = visible_w;
    f.target_h = visible_w / aspect;
  } else {
    f.target_h = visible_h;
    f.target_w = visible_h * aspect;
  }
  // The flight begins at its start rectangle, so it can be drawn before the first Advance.
  f.x = f.start_x;
  f.y = f.start_y;
  f.w = f.start_w;
  f.h = f.start_h;
  f.texture_extent = static_cast<double>(edge) / texture_size;
  return f;
}

double LoupeRadius(const CViewCamera& camera, const LoupeLens& lens) {
  // The shorter visible side decides: a view of 16 by 10 gives 2 times the lens scale.
  return std::min(kLoupeShare * (camera.m_Right - camera.m_Left),
                  kLoupeShare * (camera.m_Top - camera.m_Bottom)) *
         lens.scale;
}

std::optional<PicturePoint> MapCursorToPicture(const CViewCamera& camera, const PictureQuad& quad,
                                               ClientPoint point) {
  // A quad without width or height cannot be mapped back, as both are divisors below.
  if (quad.scale_x == 0 || quad.scale_y == 0) return std::nullopt;
  PicturePoint p;
  p.world_x = camera.ScreenToWorldX(point.x);
  p.world_y = camera.ScreenToWorldY(point.y);
  // Undo the translation, the rotation and the scale, in that order.
  const double dx = p.world_x - quad.x, dy = p.world_y - quad.y;
  const double c = std::cos(quad.rotation * kRadians), s = std::sin(quad.rotation * kRadians);
  // Turns by the negative angle: at 90 degrees the offset (0, 1) becomes (1, 0).
  const double rx = dx * c + dy * s;
  const double ry = -dx * s + dy * c;
  // The half moves the origin from the picture's centre to its edge, so the centre maps to 0.5.
  // Nothing is clamped; values outside 0 to 1 mean the cursor is off the picture.
  p.u = rx / quad.scale_x + 0.5;
  p.v = ry / quad.scale_y + 0.5;
  return p;
}

LoupeTexCoord LoupeEdgeTexCoord(double degrees, const PicturePoint& at, const LoupeLens& lens,
                                double camera_zoom, double s_extent, double t_extent,
                                double distortion_ratio) {
  // Lens zoom 2 at camera zoom 40 gives 0.5. A camera zoom of zero or less gives 0, which puts
  // each edge point on the cursor's own coordinate.
  const double k = camera_zoom > 0 ? lens.zoom * 10.0 / camera_zoom : 0.0;
  const double a = degrees * kRadians;
  // The sine is negated because t runs against the angle's upward direction: at 90 degrees t lies
  // k below the cursor's value. The distortion ratio stretches s alone.
  return {std::cos(a) * k * distortion_ratio + at.u * s_extent, -std::sin(a) * k + at.v * t_extent};
}

}  // namespace view
