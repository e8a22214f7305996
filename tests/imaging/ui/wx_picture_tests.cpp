#include "imaging/ui/wx_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/ui/wx_test_app.h"

namespace {

// KitImage rows count from the bottom in BGR order; the wx image has the top
// row first in RGB order. A 2 x 2 picture with four different pixels shows a
// swapped channel, a missed flip or a mirrored row.
TEST(WxPicture, RowsFlipAndChannelsSwap) {
  REQUIRE_WX_APP();
  KitImage picture;
  ASSERT_TRUE(picture.Create(2, 2));
  const std::uint8_t bottom[6] = {1, 2, 3, 4, 5, 6};
  const std::uint8_t top[6] = {7, 8, 9, 10, 11, 12};
  std::copy(bottom, bottom + 6, picture.GetBits(0));
  std::copy(top, top + 6, picture.GetBits(1));

  const wxImage image = imaging::ui::ToWxImage(picture);
  ASSERT_EQ(image.GetWidth(), 2);
  ASSERT_EQ(image.GetHeight(), 2);
  struct Case {
    int x, y;
    unsigned char r, g, b;
  };
  const Case cases[] = {{0, 0, 9, 8, 7}, {1, 0, 12, 11, 10}, {0, 1, 3, 2, 1}, {1, 1, 6, 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
    EXPECT_EQ(image.GetRed(c.x, c.y), c.r);
    EXPECT_EQ(image.GetGreen(c.x, c.y), c.g);
    EXPECT_EQ(image.GetBlue(c.x, c.y), c.b);
  }
}

}  // namespace
