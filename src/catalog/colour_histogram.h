// Colour histograms of thumbnails and the two distances between them. A
// histogram (db_record.h) counts a 128x128 thumbnail's pixels in 16 hue, 16
// saturation and 16 lightness bins of the kit's 0..255 HSL scale; the colour
// search and the similarity orders store a distance per record as its score.
// The scoring passes over the catalogue are CPictureDb members (picture_db.h).
#pragma once

#include <cstdint>

#include "catalog/db_record.h"

class KitImage;

namespace catalog {

// Distance measures: 0 weighs hue most, 1 weighs saturation and lightness.
inline constexpr int kMeasureHue = 0;
inline constexpr int kMeasureSaturationLightness = 1;

// Sets all 48 counts to 0, then adds every pixel of the picture (alpha ignored)
// to its hue, saturation and lightness bins. A count stops at 32767, so a
// picture larger than the thumbnail never wraps a count, reads as negative
// or turns the histogram into "not computed". False, and `out` unchanged, for an empty
// picture.
bool MakeColourHistogram(ColourHistogram& out, const KitImage& picture);

// The histogram of a 128x128 picture of one colour, given as 0x00BBGGRR:
// 16384 in the colour's three bins, 0 elsewhere.
void MakeSingleColourHistogram(std::uint32_t colour, ColourHistogram& out);

// Weighted sum of |record - target| over the 48 counts (read as signed 16-bit),
// truncated toward zero after each bin. Measure 0: hue 1.5, saturation and
// lightness 0.75 each.
int HistogramDistance(const ColourHistogram& target, const ColourHistogram& record);
// The same while it is at most `limit`; above it, some value above `limit`.
int HistogramDistanceWithin(const ColourHistogram& target, const ColourHistogram& record, int limit);
// Measure 1: hue 0.5, saturation and lightness 1.25 each.
int HistogramDistance2(const ColourHistogram& target, const ColourHistogram& record);

}  // namespace catalog
