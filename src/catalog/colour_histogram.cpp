// Histogram construction and the two distances; the catalogue's scoring
// passes (CPictureDb::MakeHistogram, ScoreByColour, ScoreByColourSubset) are
// at the end of this file.
#include "catalog/colour_histogram.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "catalog/picture_db.h"
#include "imaging/codecs/codec.h"
#include "imaging/kit_image.h"
#include "platform/dialogs.h"

namespace catalog {
namespace {

constexpr int kGroupSize = 16;
constexpr int kSaturationBase = 16;
constexpr int kLightnessBase = 32;
constexpr std::uint16_t kCountCap = 0x7FFF;  // stays positive when read as signed
constexpr std::uint16_t kThumbnailPixels = 128 * 128;

void AddOne(std::uint16_t& count) {
  if (count < kCountCap) ++count;
}

// Every term is at least 0, so once the sum passes `limit` it stays above it.
int WeightedDistance(const ColourHistogram& target, const ColourHistogram& record, double hue_weight,
                     double other_weight, int limit = INT_MAX) {
  int sum = 0;
  for (int k = 0; k < ColourHistogram::kBins && sum <= limit; ++k) {
    const int a = static_cast<std::int16_t>(target.m_Counts[k]);
    const int b = static_cast<std::int16_t>(record.m_Counts[k]);
    const double weight = k < kGroupSize ? hue_weight : other_weight;
    sum = static_cast<int>(sum + std::abs(b - a) * weight);
  }
  return sum;
}

}  // namespace

bool MakeColourHistogram(ColourHistogram& out, const KitImage& picture) {
  if (!picture.IsValid()) return false;
  ColourHistogram made;
  made.m_Counts.fill(0);
  const int width = picture.GetWidth(), height = picture.GetHeight();
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const KitHsl hsl = KitImage::RGBtoHSL(picture.GetPixelColor(x, y, false));
      AddOne(made.m_Counts[hsl.hue >> 4]);
      AddOne(made.m_Counts[kSaturationBase + (hsl.saturation >> 4)]);
      AddOne(made.m_Counts[kLightnessBase + (hsl.lightness >> 4)]);
    }
  }
  out = made;
  return true;
}

void MakeSingleColourHistogram(std::uint32_t colour, ColourHistogram& out) {
  const KitColor rgb = KitRgb(static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                              static_cast<std::uint8_t>((colour >> 16) & 0xFF));
  const KitHsl hsl = KitImage::RGBtoHSL(rgb);
  out.m_Counts.fill(0);
  out.m_Counts[hsl.hue >> 4] = kThumbnailPixels;
  out.m_Counts[kSaturationBase + (hsl.saturation >> 4)] = kThumbnailPixels;
  out.m_Counts[kLightnessBase + (hsl.lightness >> 4)] = kThumbnailPixels;
}

int HistogramDistance(const ColourHistogram& target, const ColourHistogram& record) {
  return WeightedDistance(target, record, 1.5, 0.75);
}

int HistogramDistanceWithin(const ColourHistogram& target, const ColourHistogram& record, int limit) {
  return WeightedDistance(target, record, 1.5, 0.75, limit);
}

int HistogramDistance2(const ColourHistogram& target, const ColourHistogram& record) {
  return WeightedDistance(target, record, 0.5, 1.25);
}

// --- Scoring passes over the catalogue -----------------------------------------

// Decodes the record's stored JPEG payload; false, and nothing changed, for a
// bad index, a note, an unreadable block or a payload that is no picture.
bool CPictureDb::MakeHistogram(int index, ColourHistogram* out) {
  if (!IsValidIndex(index)) return false;
  DbRecord& record = m_Records[static_cast<std::size_t>(index)];
  if (record.IsNote() || record.m_DataLength == 0) return false;  // a note's payload is text
  std::vector<std::uint8_t> payload(record.m_DataLength);
  if (!GetDataWO(index, payload.data(), payload.size())) return false;
  KitImage thumbnail;
  if (!thumbnail.Decode(payload.data(), payload.size(), codecs::kTypeJpeg)) return false;
  return MakeColourHistogram(out != nullptr ? *out : record.m_Histogram, thumbnail);
}

namespace {

// A record without a histogram cannot be similar; any other gets the distance
// of the measure, and a measure that does not exist leaves the score alone.
void ScoreRecord(DbRecord& record, const ColourHistogram& target, int measure) {
  if (!record.m_Histogram.IsComputed())
    record.m_Score = SCORE_NOT_SIMILAR;
  else if (measure == kMeasureHue)
    record.m_Score = HistogramDistance(target, record.m_Histogram);
  else if (measure == kMeasureSaturationLightness)
    record.m_Score = HistogramDistance2(target, record.m_Histogram);
}

}  // namespace

// Makes the missing histograms (every one with `force`), reporting each
// hundredth index made, then scores every record against the target.
bool CPictureDb::ScoreByColour(const ColourHistogram* target, platform::ProgressSink* progress, int measure,
                               bool force) {
  const int count = GetRecordCount();
  BeginErrorBatch();  // one unreadable block after another gives one message
  for (int i = 0; i < count; ++i) {
    if (m_Records[static_cast<std::size_t>(i)].m_Histogram.IsComputed() && !force) continue;
    MakeHistogram(i);
    if (progress != nullptr && i % 100 == 0) progress->Progress(i, count);
  }
  EndErrorBatch();
  if (target != nullptr) {
    for (DbRecord& record : m_Records) ScoreRecord(record, *target, measure);
  }
  m_ResortFlag = true;
  ReleaseThumbnailSlots();
  return true;
}

// The same for the listed records only (indices outside the records are
// skipped); records not listed keep their scores. An empty list does nothing.
bool CPictureDb::ScoreByColourSubset(const ColourHistogram& target, platform::ProgressSink* progress, int measure,
                                     const std::vector<int>& indices) {
  if (indices.empty()) return false;
  const auto size = static_cast<std::int64_t>(indices.size());
  BeginErrorBatch();
  for (std::size_t position = 0; position < indices.size(); ++position) {
    const int i = indices[position];
    if (!IsValidIndex(i) || m_Records[static_cast<std::size_t>(i)].m_Histogram.IsComputed()) continue;
    MakeHistogram(i);
    if (progress != nullptr && position % 100 == 0) progress->Progress(static_cast<std::int64_t>(position), size);
  }
  EndErrorBatch();
  for (int i : indices)
    if (IsValidIndex(i)) ScoreRecord(m_Records[static_cast<std::size_t>(i)], target, measure);
  m_ResortFlag = true;
  ReleaseThumbnailSlots();
  return true;
}

}  // namespace catalog
