// Free placement's frame at 1920 x 1080 while the view zooms and pans, for
// the view benchmark: the visible items from the catalogue's time window,
// the time ruler, the stems and points, the thumbnails' draw list and
// squares, and the calendar over them, over catalogues of 1,000 and 100,000
// records with the same 200 records in view. The calendar's time-range
// queries are counted: after the first frame they come from the cache, none
// per frame. Needs a current GL context of that size.
#pragma once

#include <cstdio>
#include <vector>

#include "bench_records.h"
#include "bench_timing.h"
#include "catalog/picture_db.h"
#include "catalog/picture_db_test_access.h"
#include "imaging/bitmap_font.h"
#include "imaging/gl/gl_projection.h"
#include "layouts/calendar_layout.h"
#include "layouts/gl/scene_marks_pass.h"
#include "layouts/gl/thumbnail_pass.h"
#include "layouts/gl/time_axis_pass.h"
#include "layouts/scene_marks.h"
#include "layouts/time_ruler.h"
#include "view/camera_projection.h"
#include "view/visible_items.h"

namespace free_scene_bench {

constexpr double kCentreDay = 19000.0;  // mid 2022
constexpr double kScaleDays = 0.05;
constexpr int kShown = 200;

// Counts the catalogue's range queries on their way through.
class CountingCounter : public layouts::ITimeRangeCounter {
 public:
  explicit CountingCounter(const catalog::CPictureDb& db) : m_Inner(db) {}
  int CountInRange(std::int64_t from, std::int64_t to) override {
    ++calls;
    return m_Inner.CountInRange(from, to);
  }
  int calls = 0;

 private:
  layouts::CatalogueTimeCounter m_Inner;
};

// `total` records in time order: `kShown` of them over the day in view, the
// rest spread over two years on either side, months away from it.
inline void Fill(catalog::CPictureDb& db, int total) {
  std::vector<catalog::DbRecord> records(static_cast<std::size_t>(total));
  const int rest = total - kShown, before = rest / 2;
  for (int i = 0; i < total; ++i) {
    catalog::DbRecord& r = records[static_cast<std::size_t>(i)];
    r = benchrecords::Picture(i);
    double day;
    if (i < before) {
      day = kCentreDay - 730 + 700.0 * i / before;
    } else if (i < before + kShown) {
      day = kCentreDay - 0.5 + static_cast<double>(i - before) / kShown;
      r.m_OffsetY = static_cast<float>(-0.05 - 0.03 * ((i - before) % 10));
      r.m_OffsetX = 0.01f * ((i - before) % 3);
    } else {
      day = kCentreDay + 30 + 700.0 * (i - before - kShown) / (rest - before);
    }
    r.m_Time = static_cast<std::int32_t>(day * 86400);
  }
  catalog::PictureDbTestAccess::SetRecords(db, std::move(records));
  catalog::PictureDbTestAccess::SetOrder(db, catalog::kOrderPlacedTime, false);
  db.ResetThumbnailSlots();
}

struct Frame {
  std::vector<int> visible;
  layouts::CalendarCounts counts;
};

inline void DrawFrame(catalog::CPictureDb& db, view::CViewCamera& cam, Frame& f, CBitmapFont& font,
               CountingCounter& counter) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const view::ProjectionSetup p = view::MainProjection(cam);
  LoadAreaProjection({p.viewport.x, p.viewport.y, p.viewport.w, p.viewport.h}, p.projection.m,
                     p.modelview ? &p.modelview->m : nullptr);
  layouts::RulerView rv{cam.m_Left, cam.m_Right, cam.m_Bottom, cam.PixelsToWorld(1), false};
  layouts::DrawTimeRuler(layouts::LayoutTimeRuler(rv), font);

  const view::TimeWindow window = view::CandidateWindow(cam);
  std::vector<int> candidates;
  db.GetTimeRange(window.from, window.to, candidates);
  const auto read = [&](int i, catalog::DbRecord& r) { return db.GetRecord(i, r); };
  view::CollectVisibleItems(candidates, read, cam, kScaleDays, f.visible);
  const auto none = [](int) { return false; };
  layouts::SceneMarksView mv;
  mv.pixel = cam.PixelsToWorld(1);
  mv.right = cam.m_Right;
  const layouts::SceneMarks marks = layouts::LayoutSceneMarks(
      f.visible, read, none, [](int, const catalog::DbRecord&) { return std::string(); }, mv);
  layouts::DrawStemsAndPoints(marks);
  const auto shapes = layouts::LayoutThumbnails(f.visible, read, none, {kScaleDays});
  layouts::DrawThumbnails(shapes, 0, [](int, layouts::AtlasRect&) { return false; },
                          {kScaleDays});

  view::CViewCamera centred = cam;
  centred.m_CenterX = centred.m_CenterY = 0;
  centred.Recalc();
  const view::ProjectionSetup cp = view::MainProjection(centred);
  LoadAreaProjection({cp.viewport.x, cp.viewport.y, cp.viewport.w, cp.viewport.h},
                     cp.projection.m, cp.modelview ? &cp.modelview->m : nullptr);
  layouts::CalendarView calendar;
  calendar.left_s = static_cast<std::int64_t>(cam.m_Left * 86400);
  calendar.right_s = static_cast<std::int64_t>(cam.m_Right * 86400);
  calendar.left = centred.m_Left;
  calendar.top = centred.m_Top;
  calendar.pixel = centred.PixelsToWorld(1);
  layouts::DrawCalendar(layouts::LayoutCalendar(calendar, f.counts, counter), font);
}

// One catalogue with its camera, view state and query count.
struct Run1 {
  explicit Run1(int n) : total(n), counter(db) {
    Fill(db, total);
    cam.m_MarginLeft = cam.m_MarginRight = cam.m_MarginTop = cam.m_MarginBottom = 0;
  }
  int total;
  catalog::CPictureDb db;
  view::CViewCamera cam;
  Frame frame;
  CountingCounter counter;
  int first_queries = 0;  // of the first frame
  std::vector<double> ms;
};

// Prints one row per catalogue size. The sizes take their frames in turn,
// so a change in the machine's load falls on both alike.
inline void Run(int frames, int width, int height) {
  CBitmapFont font;
  font.Build(true);  // without a face the weekday names are left out
  std::printf("\nfree placement: %d frames of zoom and pan at %d x %d, median per frame\n",
              frames, width, height);
  std::printf("%-9s %8s %10s %16s\n", "records", "visible", "frame ms", "calendar queries");
  Run1 runs[] = {Run1(1000), Run1(100000)};
  for (Run1& r : runs) {
    r.cam.SetClientSize(width, height);
    r.cam.m_CenterX = kCentreDay;
    r.cam.m_Zoom = 1.0;
    r.cam.Recalc();
    DrawFrame(r.db, r.cam, r.frame, font, r.counter);  // the first count of the calendar
    r.first_queries = r.counter.calls;
  }
  for (int step = 0; step < frames; ++step) {
    // Pans a tenth of a day to and fro and zooms between 0.8 and 1.25.
    const int k = step % 20;
    for (Run1& r : runs) {
      r.cam.m_CenterX = kCentreDay + 0.01 * (k < 10 ? k : 20 - k);
      r.cam.m_Zoom = k % 2 == 0 ? 0.8 : 1.25;
      r.cam.Recalc();
      r.ms.push_back(benchtiming::MedianMs(1, [&] {
        DrawFrame(r.db, r.cam, r.frame, font, r.counter);
        glFinish();
      }));
    }
  }
  for (Run1& r : runs)
    std::printf("%-9d %8zu %10.2f %9d + %d\n", r.total, r.frame.visible.size(),
                benchtiming::Median(r.ms), r.first_queries,
                r.counter.calls - r.first_queries);
}

}  // namespace free_scene_bench
