// The free-placement view's frame under Xvfb at 1920 x 1080, drawn through
// the view's own scene pass (visible items from the catalogue's time window,
// the draw list with the records' levels, the thumbnail pass binding each
// record's atlas cell through the view's atlas upload).
// First, 500 thumbnails in view against a bare GL loop drawing the same 500
// textured squares in the same run, over catalogues of 10,000 and 1,000,000
// records, and once more with every record of the million selected; the two
// are drawn in turn, frame by frame, so both see the same machine. CPU time
// is the process's (Mesa's rendering threads included), each frame ending in
// glFinish. 500 thumbnails take two pages of an atlas of
// 2048 (256 cells a page); a still view uploads nothing.
// Then a pan across 100,000 records from one end to the other, at a quarter
// of a screen and at a whole screen a frame: the worst frame's time spent in
// atlas uploads against the still view's frame time.
// Last, free placement zooming and panning with its ruler, stems and calendar
// (free_scene_frames.h).
// Run: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/view_bench [frames]
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_records.h"
#include "catalog/picture_db.h"
#include "catalog/picture_db_test_access.h"
#include "free_scene_frames.h"
#include "imaging/gl/atlas_upload.h"
#include "imaging/gl/gl_projection.h"
#include "imaging/gl/gl_resources.h"
#include "imaging/gl/glx_test_context.h"
#include "view/camera_projection.h"
#include "view/thumbnail_atlas.h"
#include "view/ui/view_passes.h"
#include "view/view_state.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kAtlasSize = 2048;
constexpr double kCentreDay = 100.0;
constexpr double kScaleDays = 0.05;
constexpr int kColumns = 25;  // of a full screen of 500
constexpr std::size_t kCellBytes = 128 * 128 * 3;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Timing {
  double cpu_ms = 0, wall_ms = 0;
};

// One frame, ending in glFinish.
template <typename F>
Timing TimeFrame(F&& frame) {
  const double c0 = CpuSeconds();
  const auto w0 = Clock::now();
  frame();
  glFinish();
  return {(CpuSeconds() - c0) * 1e3, MsSince(w0)};
}

// Forwards to the view's atlas upload and adds up the time spent in it: wall
// time, and this thread's CPU time (which a loaded machine does not inflate).
class TimedUpload : public TextureUpload {
 public:
  struct Totals {
    double wall_ms = 0, cpu_ms = 0;
    int count = 0;
  };
  TimedUpload(CTextureSet& textures, int size, Totals& totals) : m_Gl(textures, size), m_Totals(totals) {}
  void ReplaceBgr(int x, int y, int width, int height, const std::uint8_t* bgr) override {
    const auto t0 = Clock::now();
    const double c0 = ThreadCpuMs();
    m_Gl.ReplaceBgr(x, y, width, height, bgr);
    m_Totals.cpu_ms += ThreadCpuMs() - c0;
    m_Totals.wall_ms += MsSince(t0);
    ++m_Totals.count;
  }

 private:
  GlAtlasUpload m_Gl;
  Totals& m_Totals;
};

// The view's state and catalogue, drawn through its scene pass.
struct Scene {
  catalog::CPictureDb db;
  view::ViewState state;
  TimedUpload::Totals uploads;

  Scene() {
    state.settings.m_ScaleDays = kScaleDays;
    view::CViewCamera& cam = state.m_Camera;
    cam.m_MarginLeft = cam.m_MarginRight = cam.m_MarginTop = cam.m_MarginBottom = 0;
    cam.SetClientSize(kWidth, kHeight);
    cam.m_CenterX = kCentreDay;
    cam.Recalc();
  }
  void SetRecords(std::vector<catalog::DbRecord> records) {
    catalog::PictureDbTestAccess::SetRecords(db, std::move(records));
    catalog::PictureDbTestAccess::SetOrder(db, catalog::kOrderPlacedTime, false);
    db.ResetThumbnailSlots();
    db.SetAtlasSize(kAtlasSize);
  }
  void Attach(int index) {
    auto* pixels = new std::uint8_t[kCellBytes];
    std::fill(pixels, pixels + kCellBytes, static_cast<std::uint8_t>(index * 37));
    db.AttachPixels(index, pixels, catalog::kBaseTextureLevel);
  }
  // One frame of the free-placement scene.
  void Draw(GlResources& gl) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const view::ProjectionSetup p = view::MainProjection(state.m_Camera);
    LoadAreaProjection({p.viewport.x, p.viewport.y, p.viewport.w, p.viewport.h}, p.projection.m,
                       p.modelview ? &p.modelview->m : nullptr);
    view::ui::DrawContext context{state, db, gl, false};
    view::ui::ViewPassOptions options;
    options.upload = [this](view::ui::DrawContext& c) {
      return std::make_unique<TimedUpload>(c.gl.textures, c.gl.texture_size, uploads);
    };
    view::ui::DrawShapes(context, view::ui::MainAreaShapes(context, options), options);
  }
};

// `total` picture records in placed-time order, `shown` of them on a grid
// filling the camera's view round day 100, the rest days away on either side.
// The shown ones hold decoded thumbnails of their own grey.
void FillCatalogue(Scene& s, int total, int shown) {
  const view::CViewCamera& cam = s.state.m_Camera;
  const int columns = shown >= 500 ? kColumns : kColumns * shown / 500;
  const int rows = (shown + columns - 1) / columns;
  std::vector<catalog::DbRecord> records(static_cast<std::size_t>(total));
  const int before = (total - shown) / 2;
  for (int i = 0; i < total; ++i) {
    catalog::DbRecord& r = records[static_cast<std::size_t>(i)];
    r = benchrecords::Picture(i);
    if (i < before) {
      r.m_Time = 86400 * 10;
      r.m_OffsetX = static_cast<float>(80.0 * i / before);
    } else if (i < before + shown) {
      const int k = i - before;
      const int column = k / rows, row = k % rows;
      r.m_Time = static_cast<std::int32_t>(kCentreDay * 86400);
      r.m_OffsetX = static_cast<float>(cam.m_Left - kCentreDay +
                                       (column + 0.5) * (cam.m_Right - cam.m_Left) / columns);
      r.m_OffsetY = static_cast<float>(cam.m_Bottom + (row + 0.5) * (cam.m_Top - cam.m_Bottom) / rows);
    } else {
      r.m_Time = 86400 * 110;
      r.m_OffsetX = static_cast<float>(100.0 * (i - before - shown) / (total - before - shown + 1));
    }
  }
  s.SetRecords(std::move(records));
  for (int i = before; i < before + shown; ++i) s.Attach(i);
}

// The same squares as a bare loop: precomputed corners and cells, no look-ups.
struct BareQuad {
  double x0, y0, x1, y1;
  float s0, t0, s1, t1;
};

std::vector<BareQuad> BareQuads(Scene& s) {
  std::vector<BareQuad> quads;
  catalog::DbRecord r;
  int cell = 0;
  for (const int i : s.state.m_VisibleItems) {
    s.db.GetRecord(i, r);
    const double half_w = kScaleDays / 2, half_h = half_w * r.m_Height / r.m_Width;
    const double x = r.TimeKey(), y = r.m_OffsetY;
    const int c = cell++ % 256;
    const float step = 128.0f / kAtlasSize;
    quads.push_back({x - half_w, y - half_h, x + half_w, y + half_h, (c % 16) * step,
                     (c / 16) * step, (c % 16 + 1) * step, (c / 16 + 1) * step});
  }
  return quads;
}

void DrawBare(const std::vector<BareQuad>& quads, GLuint atlas) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glColor4d(1, 1, 1, 1);
  for (const BareQuad& q : quads) {
    glBegin(GL_QUADS);
    glTexCoord2f(q.s0, q.t1);
    glVertex2d(q.x0, q.y1);
    glTexCoord2f(q.s1, q.t1);
    glVertex2d(q.x1, q.y1);
    glTexCoord2f(q.s1, q.t0);
    glVertex2d(q.x1, q.y0);
    glTexCoord2f(q.s0, q.t0);
    glVertex2d(q.x0, q.y0);
    glEnd();
  }
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
}

// The pass against the bare loop, a frame of each in turn.
void CompareWithBare(int frames, GlResources& gl) {
  std::printf("%d frames at %d x %d, median per frame; target: pass / bare <= 1.5\n", frames,
              kWidth, kHeight);
  std::printf("%-10s %7s %8s %9s %9s %9s %9s %10s\n", "records", "shown", "visible", "bare cpu",
              "pass cpu", "bare wall", "pass wall", "cpu ratio");
  const struct {
    int total, shown;
    bool all_selected;  // red frames, and a selection as large as the catalogue
  } kRuns[] = {{10000, 500, false},  {1000000, 500, false}, {10000, 250, false},
               {1000000, 250, false}, {1000000, 500, true}};
  const GLuint atlas = gl.textures.Name(kTexThumbnail);
  for (const auto& run : kRuns) {
    Scene scene;
    FillCatalogue(scene, run.total, run.shown);
    if (run.all_selected)
      for (int i = 0; i < run.total; ++i) scene.state.m_Selection.push_back(i);
    scene.Draw(gl);  // the visible items and the first uploads
    while (scene.uploads.count > 0) {  // cells the first frames left for later
      scene.uploads = {};
      scene.Draw(gl);
    }
    const std::vector<BareQuad> quads = BareQuads(scene);
    std::vector<double> bare_cpu, bare_wall, pass_cpu, pass_wall;
    for (int f = 0; f < frames; ++f) {
      const Timing b = TimeFrame([&] { DrawBare(quads, atlas); });
      const Timing p = TimeFrame([&] { scene.Draw(gl); });
      bare_cpu.push_back(b.cpu_ms);
      bare_wall.push_back(b.wall_ms);
      pass_cpu.push_back(p.cpu_ms);
      pass_wall.push_back(p.wall_ms);
    }
    const double bare = Median(bare_cpu), pass = Median(pass_cpu);
    std::printf("%-10d %7d %8zu %9.2f %9.2f %9.2f %9.2f %10.2f%s\n", run.total, run.shown,
                scene.state.m_VisibleItems.size(), bare, pass, Median(bare_wall),
                Median(pass_wall), pass / bare, run.all_selected ? "  all selected" : "");
  }
}

// Pans free placement over `total` records in 25 columns of 20 a screen,
// `step` screens a frame, from the first record to the last. Pixels are
// attached ahead of the view and freed behind it outside the frames, as the
// cache timer would while the user scrolls.
void Pan(int total, double step, GlResources& gl) {
  Scene scene;
  view::CViewCamera& cam = scene.state.m_Camera;
  const double screen = cam.m_Right - cam.m_Left;
  const double spacing = screen / kColumns;
  constexpr int kRows = 20;
  std::vector<catalog::DbRecord> records(static_cast<std::size_t>(total));
  for (int i = 0; i < total; ++i) {
    catalog::DbRecord& r = records[static_cast<std::size_t>(i)];
    r = benchrecords::Picture(i);
    r.m_OffsetX = static_cast<float>((i / kRows + 0.5) * spacing);
    r.m_OffsetY = static_cast<float>(cam.m_Bottom + (i % kRows + 0.5) * (cam.m_Top - cam.m_Bottom) / kRows);
  }
  scene.SetRecords(std::move(records));
  const double end = (total / kRows) * spacing;
  const int per_screen = kColumns * kRows;
  int first_held = 0, next = 0;  // records [first_held, next) hold pixels
  auto feed = [&] {
    const int column = static_cast<int>(cam.m_Left / spacing);
    const int ahead = std::min(total, (column + 2 * kColumns) * kRows + per_screen);
    while (next < ahead) scene.Attach(next++);
    const int behind = std::max(0, (column - kColumns) * kRows);
    while (first_held < behind) scene.db.FreePixels(first_held++);
  };
  cam.m_CenterX = screen / 2;
  cam.Recalc();
  feed();
  scene.Draw(gl);
  while (scene.uploads.count > 0) {
    scene.uploads = {};
    scene.Draw(gl);
  }
  std::vector<double> still;
  for (int f = 0; f < 20; ++f) still.push_back(TimeFrame([&] { scene.Draw(gl); }).wall_ms);
  const double frame_ms = Median(still);

  std::vector<double> frame_times;
  TimedUpload::Totals worst;
  for (double x = screen / 2; x <= end - screen / 2; x += step * screen) {
    cam.m_CenterX = x;
    cam.Recalc();
    feed();
    scene.uploads = {};
    frame_times.push_back(TimeFrame([&] { scene.Draw(gl); }).wall_ms);
    worst.wall_ms = std::max(worst.wall_ms, scene.uploads.wall_ms);
    worst.cpu_ms = std::max(worst.cpu_ms, scene.uploads.cpu_ms);
    worst.count = std::max(worst.count, scene.uploads.count);
  }
  std::printf("%-8d %7.2f %7zu %8.2f %8.2f %8.2f %9.2f %9.2f %8d %8.2f\n", total, step,
              frame_times.size(), frame_ms, Median(frame_times),
              *std::max_element(frame_times.begin(), frame_times.end()), worst.wall_ms,
              worst.cpu_ms, worst.count, worst.wall_ms / frame_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(3, atoi(argv[1])) : 60;
  GlxTestContext context(kWidth, kHeight);
  if (!context.Ready()) {
    std::fprintf(stderr, "no GL context (run under xvfb-run)\n");
    return 1;
  }
  GlResources gl;
  gl.texture_size = kAtlasSize;
  if (!gl.textures.Create(kAtlasSize, kAtlasSize, 64)) {
    std::fprintf(stderr, "no atlas of %d\n", kAtlasSize);
    return 1;
  }
  CompareWithBare(frames, gl);

  std::printf("\npan from end to end, ms; the worst frame's uploads (wall and CPU, max\n"
              "count) against the still frame's wall time; target: ratio <= 1\n");
  std::printf("%-8s %7s %7s %8s %8s %8s %9s %9s %8s %8s\n", "records", "screens", "frames",
              "still", "pan med", "pan max", "upl wall", "upl cpu", "uploads", "ratio");
  for (const double step : {0.25, 1.0}) Pan(100000, step, gl);
  free_scene_bench::Run(frames, kWidth, kHeight);
  gl.textures.Delete();
  return 0;
}
