// The list views under a real display: the newest view over pictures of two
// days draws each thumbnail where its layout put it and the second day's
// caption in its band, and the scroll bar along the right edge.
#include "view/ui/list_view_pass.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>

#include "catalog/picture_db_test_access.h"
#include "layouts/divide_kinds.h"
#include "view/list_view_state.h"
#include "view/scoped_time_zone.h"
#include "view/thumbnail_atlas.h"
#include "view/ui/picture_view.h"
#include "view/ui/scene_painter.h"
#include "view/ui/view_fixture.h"

namespace {

constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kNoon = 1700000000 / kDay * kDay + 12 * 3600;

struct Pixel {
  int r = 0, g = 0, b = 0;
};

class ListViewPassTest : public view_test::PictureViewTest {
 protected:
  void SetUp() override {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    PictureViewTest::SetUp();
  }
  // Three black pictures on each of two days, newest first as the view sorts them.
  void TwoDays() {
    std::vector<catalog::DbRecord> records;
    for (int k = 0; k < 6; ++k) {
      catalog::DbRecord r;
      r.m_Kind = catalog::kKindPicture;
      r.m_Path = "/pics/" + std::to_string(k) + ".bmp";
      r.m_Time = kNoon + (k < 3 ? kDay : 0) - k;
      r.m_Width = 400;
      r.m_Height = 300;
      r.m_FileExists = 1;
      records.push_back(r);
    }
    catalog::CPictureDb& db = view_->Db();
    catalog::PictureDbTestAccess::SetRecords(db, std::move(records));
    catalog::PictureDbTestAccess::SetOrder(db, catalog::kOrderTimeDescending, false);
    db.ResetThumbnailSlots();
    for (int i = 0; i < 6; ++i) {
      const std::size_t bytes = view::kAtlasCellEdge * view::kAtlasCellEdge * 3;
      db.AttachPixels(i, new std::uint8_t[bytes](), catalog::kBaseTextureLevel);
    }
  }
  // The screen pixel of a world point of the main area.
  Pixel At(double x, double y) const {
    const view::CViewCamera& c = view_->State().m_Camera;
    const int px = c.m_MarginLeft + static_cast<int>(c.WorldToPixels(x - c.m_Left));
    const int py = c.m_MarginBottom + static_cast<int>(c.WorldToPixels(y - c.m_Bottom));
    std::uint8_t rgb[3] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return Pixel{rgb[0], rgb[1], rgb[2]};
  }
  ScopedTimeZone utc_{"UTC"};
};

TEST_F(ListViewPassTest, NewestViewDrawsThumbnailsAndTheDayCaption) {
  ASSERT_TRUE(ShowAndStartGl());
  ViewSettings& s = view_->Settings();
  s.PictureDrawMode = 4;
  s.ViewDivideMode = layouts::kDivideDay;
  s.m_DetailTexture = 0;
  s.m_PaneMode = 0;
  s.PicStartIndex = 0;
  view_->State().m_Camera.SetPaneMargins(0, 0, 0);
  TwoDays();
  view_->Painter()->DrawScene(true);
  const layouts::ListLayout& layout = view_->ListState().layout;
  ASSERT_EQ(layout.cells.size(), 6u);
  ASSERT_EQ(layout.captions.size(), 1u);
  for (const layouts::ListCell& cell : layout.cells) {
    SCOPED_TRACE(cell.record);
    const Pixel p = At(cell.picture.x + cell.picture.w / 2 + cell.picture.w / 8,
                       cell.picture.y - cell.picture.h / 2);
    EXPECT_LT(p.r + p.g + p.b, 60);  // the black thumbnail over the light clear colour
  }
  // The caption is near-white text in the band; the clear colour and the band
  // are tinted, never a neutral light grey.
  const layouts::ListCaption& caption = layout.captions[0];
  const view::CViewCamera& c = view_->State().m_Camera;
  const double px = c.PixelsToWorld(1);
  int white = 0;
  for (int dx = 0; dx < 200; ++dx)
    for (int dy = 0; dy < 20; ++dy) {
      const Pixel p = At(caption.x + dx * px, caption.y - dy * px);
      const int low = std::min({p.r, p.g, p.b}), high = std::max({p.r, p.g, p.b});
      if (low >= 200 && high - low <= 4) ++white;
    }
  EXPECT_GT(white, 20);
  // The scroll bar's thumb along the right edge, at the top.
  const Pixel bar = At(c.m_Right - 6 * px, c.m_Top - 3 * px);
  const Pixel beside = At(c.m_Right - 30 * px, c.m_Top - 3 * px);
  EXPECT_NE(bar.b - bar.r, beside.b - beside.r);
  EXPECT_TRUE(view_->ListState().scroll_bar.IsVisible());
}

}  // namespace
