// Pixel operations that compose the skinned button bars: pasting a picture
// where it is not transparent (as is, blended, scaled, or desaturated and
// dimmed), filled and outlined rectangles, and a radial light spot. Rows are
// counted from the bottom. Targets keep their alpha; pixels outside the target
// are left alone. Speed is no concern: a bar is composed on state changes only.
#pragma once

#include "imaging/kit_image.h"

// Pasting puts source pixel (i, j) on target pixel (x + i, y - H + j), H being
// the source height: y is the row just above the pasted picture's top row.
// Only source pixels with alpha other than 0 are drawn.
void CompositeCopy(KitImage& target, int x, int y, const KitImage& source);
// Each channel: t + (s - t) * factor, truncated.
void CompositeBlend(KitImage& target, int x, int y, const KitImage& source, double factor);
// Each channel: s * factor, truncated, at most 255.
void CompositeScaled(KitImage& target, int x, int y, const KitImage& source, double factor);
// The source's saturation times `saturation` (at most 1), then each channel
// times `brightness`, truncated, at most 255.
void CompositeSatBright(KitImage& target, int x, int y, const KitImage& source,
                        double saturation, double brightness);

// The columns left and right and the rows top and bottom (top is the larger y),
// bounds included.
void DrawRectOutline(KitImage& target, int left, int top, int right, int bottom, KitColor colour);
// Every pixel from left to right and bottom to top, bounds included.
void FillRectOnImage(KitImage& target, int left, int top, int right, int bottom, KitColor colour);
// Around the centre ((left + right) / 2, (top + bottom) / 2), every pixel at a
// distance d with 0 < d <= 32: v := (v - 127) * (32 / d)^2 + factor * 127,
// truncated, clamped to 0..255.
void DrawLightSpot(KitImage& target, int left, int top, int right, int bottom, double red_factor,
                   double green_factor, double blue_factor);
