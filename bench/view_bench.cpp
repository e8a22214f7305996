// The free-placement view's frame under Xvfb at 1920 x 1080: 500 thumbnails
// in view, drawn through the whole path (visible items from the catalogue's
// time window, the draw list, the thumbnail pass binding each record's atlas
// cell through the view's own atlas upload) against a bare GL loop drawing the
// same 500 textured squares in the same run, over catalogues of 10,000 and
// 1,000,000 records. CPU time is the process's (Mesa's rendering threads
// included), each frame ending in glFinish. 500 thumbnails take two pages of
// an atlas of 2048 (256 cells a page); a still view uploads nothing.
// Then free placement zooming and panning with its ruler, stems and calendar
// (free_scene_frames.h).
// Run: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/view_bench [frames]
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_records.h"
#include "catalog/picture_db.h"
#include "free_scene_frames.h"
#include "catalog/picture_db_test_access.h"
#include "imaging/gl/gl_projection.h"
#include "imaging/gl/glx_test_context.h"
#include "imaging/gl/atlas_upload.h"
#include "imaging/gl/texture_set.h"
#include "layouts/gl/thumbnail_pass.h"
#include "view/camera_projection.h"
#include "view/thumbnail_atlas.h"
#include "view/visible_items.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kAtlasSize = 2048;
constexpr double kCentreDay = 100.0;
constexpr double kScaleDays = 0.05;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Timing {
  double cpu_ms = 0, wall_ms = 0;
};

// The median frame of `frames`, each ending in glFinish.
template <typename F>
Timing Measure(int frames, F&& frame) {
  std::vector<double> cpu, wall;
  for (int i = 0; i < frames; ++i) {
    const double c0 = CpuSeconds();
    const auto w0 = std::chrono::steady_clock::now();
    frame();
    glFinish();
    cpu.push_back((CpuSeconds() - c0) * 1e3);
    wall.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
  }
  std::sort(cpu.begin(), cpu.end());
  std::sort(wall.begin(), wall.end());
  return {cpu[cpu.size() / 2], wall[wall.size() / 2]};
}

// `total` picture records in placed-time order, `shown` of them on a grid
// filling the camera's view round day 100, the rest days away on either side.
// The shown ones hold decoded thumbnails of their own grey.
void FillCatalogue(catalog::CPictureDb& db, int total, int shown, const view::CViewCamera& cam) {
  const int columns = shown >= 500 ? 25 : 25 * shown / 500;
  const int rows = (shown + columns - 1) / columns;
  std::vector<catalog::DbRecord> records(static_cast<std::size_t>(total));
  const int before = (total - shown) / 2;
  for (int i = 0; i < total; ++i) {
    catalog::DbRecord& r = records[static_cast<std::size_t>(i)];
    r = benchrecords::Picture(i);
    if (i < before) {
      r.m_Time = 86400 * 10 + i % 86400;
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
  catalog::PictureDbTestAccess::SetRecords(db, std::move(records));
  db.ResetThumbnailSlots();
  db.SetAtlasSize(kAtlasSize);
  for (int i = before; i < before + shown; ++i) {
    auto* pixels = new std::uint8_t[128 * 128 * 3];
    std::fill(pixels, pixels + 128 * 128 * 3, static_cast<std::uint8_t>(i * 37));
    db.AttachPixels(i, pixels, catalog::kBaseTextureLevel);
  }
}

struct Scene {
  catalog::CPictureDb db;
  std::vector<int> visible;
};

// One frame of the whole path.
void DrawView(Scene& s, view::CViewCamera& cam, CTextureSet& textures) {
  const GLuint atlas = textures.Name(kTexThumbnail);
  GlAtlasUpload upload(textures, kAtlasSize);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const view::ProjectionSetup p = view::MainProjection(cam);
  LoadAreaProjection({p.viewport.x, p.viewport.y, p.viewport.w, p.viewport.h}, p.projection.m,
                     p.modelview ? &p.modelview->m : nullptr);
  const view::TimeWindow window = view::CandidateWindow(cam);
  std::vector<int> candidates;
  s.db.GetTimeRange(window.from, window.to, candidates);
  const auto read = [&](int i, catalog::DbRecord& r) { return s.db.GetRecord(i, r); };
  view::CollectVisibleItems(candidates, read, cam, kScaleDays, s.visible);
  glBindTexture(GL_TEXTURE_2D, atlas);
  s.db.ReleaseUnlistedSlots(s.visible);
  const auto shapes = layouts::LayoutThumbnails(s.visible, read, [](int) { return false; },
                                                {kScaleDays});
  layouts::DrawThumbnails(
      shapes, atlas,
      [&](int i, layouts::AtlasRect& out) {
        view::TextureRect r;
        if (!view::BindThumbnail(s.db, i, upload, r)) return false;
        out = {r.m_S0, r.m_T0, r.m_S1, r.m_T1, textures.AtlasPageName(r.m_Page)};
        return true;
      },
      {kScaleDays});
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
  for (const int i : s.visible) {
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

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(3, atoi(argv[1])) : 60;
  GlxTestContext gl(kWidth, kHeight);
  if (!gl.Ready()) {
    std::fprintf(stderr, "no GL context (run under xvfb-run)\n");
    return 1;
  }
  CTextureSet textures;
  if (!textures.Create(kAtlasSize, kAtlasSize, 64)) {
    std::fprintf(stderr, "no atlas of %d\n", kAtlasSize);
    return 1;
  }
  const GLuint atlas = textures.Name(kTexThumbnail);
  view::CViewCamera cam;
  cam.m_MarginLeft = cam.m_MarginRight = cam.m_MarginTop = cam.m_MarginBottom = 0;
  cam.SetClientSize(kWidth, kHeight);
  cam.m_CenterX = kCentreDay;
  cam.Recalc();

  std::printf("%d frames at %d x %d, median per frame; target: pass / bare <= 1.5\n", frames,
              kWidth, kHeight);
  std::printf("%-10s %7s %8s %9s %9s %9s %9s %10s\n", "records", "shown", "visible", "bare cpu",
              "pass cpu", "bare wall", "pass wall", "cpu ratio");
  const struct {
    int total, shown;
  } kRuns[] = {{10000, 500}, {1000000, 500}, {10000, 250}, {1000000, 250}};
  for (const auto& run : kRuns) {
    Scene scene;
    FillCatalogue(scene.db, run.total, run.shown, cam);
    DrawView(scene, cam, textures);  // the visible items and the first uploads
    const std::vector<BareQuad> quads = BareQuads(scene);
    const Timing bare = Measure(frames, [&] { DrawBare(quads, atlas); });
    const Timing pass = Measure(frames, [&] { DrawView(scene, cam, textures); });
    std::printf("%-10d %7d %8zu %9.2f %9.2f %9.2f %9.2f %10.2f\n", run.total, run.shown,
                scene.visible.size(), bare.cpu_ms, pass.cpu_ms, bare.wall_ms, pass.wall_ms,
                pass.cpu_ms / bare.cpu_ms);
  }
  free_scene_bench::Run(frames, kWidth, kHeight);
  textures.Delete();
  return 0;
}
