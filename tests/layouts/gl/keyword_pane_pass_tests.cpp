// The keyword pane on a real context through the pane's own projection: each
// chip part is drawn where the layout puts it, a click there picks the part
// the layout names (the later chip where two overlap, the handle as -2), a
// band gathers what it covers, and picking leaves the picture unchanged.
#include "layouts/gl/keyword_pane_pass.h"

#include <gtest/gtest.h>

#include "imaging/gl/gl_picker.h"
#include "imaging/gl/glx_test_context.h"
#include "layouts/gl/load_setup.h"

namespace {

constexpr int kW = 300, kH = 200, kPaneW = 150;

catalog::KeywordPaletteItem Item(const char* name, double x, double y, double r, double g,
                                 double b) {
  catalog::KeywordPaletteItem item;
  item.m_Name = name;
  item.m_X = x;
  item.m_Y = y;
  item.m_R = r;
  item.m_G = g;
  item.m_B = b;
  return item;
}

class KeywordPanePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gl_.Ready()) GTEST_SKIP() << "no GL context";
    camera_.m_MarginLeft = camera_.m_MarginTop = camera_.m_MarginBottom = 0;
    camera_.m_MarginRight = kPaneW;
    camera_.SetClientSize(kW, kH);
    camera_.Recalc();
    // "abcde" from pane x 10, y 20: "+" 18..34, bar 34..72, "-" 72..88 past
    // the pane's left edge and its 8-pixel inset; "zz" overlaps its bar.
    const std::vector<catalog::KeywordPaletteItem> items = {
        Item("abcde", 10, 20, 1, 0, 0), Item("zz", 40, 26, 0, 1, 0)};
    layouts::KeywordPaneInput in;
    in.pane_left = kW - kPaneW;
    in.view_h = camera_.m_ViewH;
    layout_ = layouts::LayoutKeywordPane(items, in);
  }
  void Paint() {
    gl_.Clear(0.9f, 0.9f, 0.9f);
    LoadSetup(view::KeywordPaneProjection(camera_));
    layouts::DrawKeywordPane(layout_, font_, "Keywords", nullptr);
  }
  // The window pixel at pane point (x, y): x is a client x, y from the pane's top.
  std::array<int, 3> At(double x, double y) const {
    return gl_.ReadPixel(static_cast<int>(x), camera_.m_ViewH - 1 - static_cast<int>(y));
  }
  std::vector<SelectHit> Pick(double x, double y, double w, double h) {
    return picker_.Pick([&] {
      LoadSetup(view::KeywordPanePick(camera_, x, y, w, h));
      layouts::DrawKeywordPanePick(layout_);
    });
  }

  GlxTestContext gl_{kW, kH};
  view::CViewCamera camera_;
  CBitmapFont font_;
  GlPicker picker_;
  layouts::KeywordPaneLayout layout_;
};

TEST_F(KeywordPanePassTest, PartsAreDrawnWhereTheLayoutPutsThem) {
  Paint();
  const layouts::KeywordChipShape& c = layout_.chips[0];
  EXPECT_EQ(At(c.plus.box.x0 + 1, c.plus.box.y0 + 2), (std::array<int, 3>{255, 255, 255}));
  // The bar runs from white at its top to the chip's red at its bottom.
  const auto bar_top = At(c.bar.box.x0 + 3, c.bar.box.y0 + 1);
  const auto bar_bottom = At(c.bar.box.x0 + 3, c.bar.box.y1 - 1);
  EXPECT_GT(bar_top[1], 180);
  EXPECT_GT(bar_bottom[0], 200);
  EXPECT_LT(bar_bottom[1], 60);
  // Left of the handle is the cleared background; the handle is light blue-grey.
  EXPECT_EQ(At(layout_.handle.x0 - 2, 100), (std::array<int, 3>{230, 230, 230}));
  const auto handle = At(layout_.handle.x0 + 2, 100);
  EXPECT_GT(handle[2], handle[0]);
}

TEST_F(KeywordPanePassTest, ClickPicksThePartTheLayoutNames) {
  const layouts::KeywordChipShape& first = layout_.chips[0];
  const layouts::KeywordChipShape& second = layout_.chips[1];
  const struct {
    const char* name;
    double x, y;
  } kCases[] = {
      {"plus box", first.plus.box.x0 + 4, first.plus.box.y0 + 4},
      {"bar", first.bar.box.x0 + 2, first.bar.box.y0 + 2},
      {"minus box", first.minus.box.x1 - 3, first.minus.box.y0 + 3},
      {"where the second chip lies over the first", second.plus.box.x0 + 4,
       second.plus.box.y0 + 2},
      {"the edge handle", layout_.handle.x0 + 2, 150},
      {"empty pane", kW - 10, 150},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int expected = layouts::PickKeywordPane(layout_, c.x, c.y, 3, 3);
    EXPECT_EQ(LastHitName(Pick(c.x, c.y, 3, 3)), expected);
  }
  EXPECT_EQ(LastHitName(Pick(first.bar.box.x0 + 2, first.bar.box.y0 + 2, 3, 3)),
            layouts::ChipPickName(0, layouts::kPickBar));
  EXPECT_EQ(LastHitName(Pick(layout_.handle.x0 + 2, 150, 3, 3)), layouts::kPickHandle);
}

TEST_F(KeywordPanePassTest, BandGathersWhatTheLayoutSaysItTouches) {
  const double x = layout_.chips[0].bar.box.x0 + 20.5, y = 30.5;  // no edge on a box edge
  EXPECT_EQ(HitNames(Pick(x, y, 40, 30)), layouts::KeywordPaneBand(layout_, x, y, 40, 30));
  EXPECT_FALSE(HitNames(Pick(x, y, 40, 30)).empty());
}

TEST_F(KeywordPanePassTest, PaintAfterAPickIsUnchanged) {
  Paint();
  const std::vector<std::uint8_t> before = gl_.ReadAll();
  Pick(layout_.chips[0].bar.box.x0 + 2, layout_.chips[0].bar.box.y0 + 2, 3, 3);
  EXPECT_EQ(gl_.ReadAll(), before);
  Paint();
  EXPECT_EQ(gl_.ReadAll(), before);
}

}  // namespace
