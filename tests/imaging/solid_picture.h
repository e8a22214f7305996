// A picture of one colour, for the tests that need pixels to decode or compose.
#pragma once

#include <gtest/gtest.h>

#include "imaging/kit_image.h"

inline KitImage SolidPicture(int width, int height, KitColor colour) {
  KitImage picture;
  EXPECT_TRUE(picture.Create(width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixelColor(x, y, colour);
  return picture;
}
