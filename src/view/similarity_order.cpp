// The colour order and the spectrum refinement of view mode 7 (similarity_order.h).
#include "view/similarity_order.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "catalog/colour_histogram.h"
#include "catalog/picture_db.h"
#include "imaging/codecs/codec.h"
#include "imaging/kit_image.h"
#include "platform/dialogs.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace view {
namespace {

// The lower bound on refined records, so a view with few items on screen still gets a useful
// refinement.
constexpr int kMinRefined = 60;
constexpr std::int64_t kSpectrumDivisor = 341;

void Status(platform::ProgressSink* progress, const std::string& text) {
  if (progress != nullptr) progress->Status(text);
}

// Walks the pixels of `a` and reads `b` at the same places, so both must have the same size;
// OrderByFftSimilarity checks that before calling.
std::int64_t SpectrumDistance(const KitImage& a, const KitImage& b) {
  std::int64_t sum = 0;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      sum += std::abs(int{KitImage::GrayValue(a.GetPixelColor(x, y))} -
                      int{KitImage::GrayValue(b.GetPixelColor(x, y))});
    }
  }
  // Integer division drops the remainder: a sum of 1000 gives 2, and a sum below 341 gives 0, the
  // same score as the reference itself.
  return sum / kSpectrumDivisor;
}

void ShowFailure(FftOutcome outcome) {
  // A note yields an empty text and so no box, though the caller still counts it as a failure.
  const std::string text = FftOutcomeText(outcome);
  if (!text.empty()) platform::ShowMessage(text);
}

}  // namespace

std::string FftOutcomeText(FftOutcome outcome) {
  switch (outcome) {
    case FftOutcome::kNoPayload: return res::FormatStr(res::str::kFftNoPayload);
    case FftOutcome::kReadFailed: return res::FormatStr(res::str::kFftReadFailed);
    case FftOutcome::kNotDecoded: return res::FormatStr(res::str::kFftNotDecoded);
    case FftOutcome::kEdgeFailed: return res::FormatStr(res::str::kFftEdgeFailed);
    case FftOutcome::kFftFailed: return res::FormatStr(res::str::kFftFailed);
    case FftOutcome::kOk:
    case FftOutcome::kNotAPicture: break;
  }
  return {};
}

FftOutcome MakeFftImageFromThumbnail(const std::uint8_t* jpeg, std::size_t size, bool edge,
                                     KitImage& out) {
  KitImage thumbnail;
  // Null or empty data is reported the same way as data that fails to decode.
  if (jpeg == nullptr || size == 0 || !thumbnail.Decode(jpeg, size, codecs::kTypeJpeg)) {
    return FftOutcome::kNotDecoded;
  }
  // The filter changes the local thumbnail in place, so it has to run before the transform reads
  // it.
  if (edge && !thumbnail.Edge(2)) return FftOutcome::kEdgeFailed;
  if (!thumbnail.FFT2(&thumbnail, &thumbnail, &out, nullptr, 1, true, true)) {
    return FftOutcome::kFftFailed;
  }
  return FftOutcome::kOk;
}

FftOutcome MakeFftImage(catalog::CPictureDb& db, int index, bool edge, KitImage& out) {
  // An index out of range shares the outcome of a note, so it raises no box either.
  if (!db.IsValidIndex(index)) return FftOutcome::kNotAPicture;
  const std::uint8_t kind = db.Records()[static_cast<std::size_t>(index)].m_Kind;
  if (kind != catalog::kKindPicture && kind != catalog::kKindOtherFile) return FftOutcome::kNotAPicture;
  const int length = db.GetDataLength(index);
  if (length <= 0) return FftOutcome::kNoPayload;
  std::vector<std::uint8_t> payload(static_cast<std::size_t>(length));
  // The buffer has exactly the length asked for above, which is known to be positive here.
  if (!db.GetDataWO(index, payload.data(), payload.size())) return FftOutcome::kReadFailed;
  return MakeFftImageFromThumbnail(payload.data(), payload.size(), edge, out);
}

int DbSimilarityCatalogue::Count() const { return db_.GetRecordCount(); }
std::int32_t DbSimilarityCatalogue::Score(int index) const {
  // The index is not checked; callers must keep it within 0 and Count() - 1.
  return db_.Records()[static_cast<std::size_t>(index)].m_Score;
}
void DbSimilarityCatalogue::SetScore(int index, std::int32_t score) { db_.SetScore(index, score); }
bool DbSimilarityCatalogue::SortByScore() { return db_.SortByScore(); }
void DbSimilarityCatalogue::MarkResort() { db_.MarkResort(); }
bool DbSimilarityCatalogue::Flush() { return db_.Flush(); }
FftOutcome DbSimilarityCatalogue::Spectrum(int index, bool edge, KitImage& out) {
  return MakeFftImage(db_, index, edge, out);
}
bool DbSimilarityCatalogue::MakeHistogram(int index, catalog::ColourHistogram& out) {
  return db_.MakeHistogram(index, &out);
}
bool DbSimilarityCatalogue::ScoreByColour(const catalog::ColourHistogram& reference,
                                          platform::ProgressSink* progress, int measure) {
  return db_.ScoreByColour(&reference, progress, measure, false);
}

bool OrderByColourSimilarity(SimilarityCatalogue& cat, int first_selected, int first_shown,
                             catalog::ColourHistogram& reference, platform::ProgressSink* progress) {
  const int index = first_selected >= 0 ? first_selected : first_shown;
  // This also catches the case where neither a selected nor a shown record exists, as both are
  // then negative.
  if (index < 0 || index >= cat.Count()) return false;
  // The histogram comes first: when it fails, no record's score has been touched.
  if (!cat.MakeHistogram(index, reference)) return false;
  return cat.ScoreByColour(reference, progress, catalog::kMeasureHue);
}

// Steps: sort; refine the first n by spectrum; put the rest behind by the old
// score of record n - 1; sort again.
FftOrderResult OrderByFftSimilarity(SimilarityCatalogue& cat, bool precise, bool edge,
                                    int items_on_screen, platform::ProgressSink* progress) {
  FftOrderResult result;
  const int count = cat.Count();
  if (count <= 0) return result;
  // The sort runs even without `precise`. When it reports that the order was already current, the
  // refinement is skipped, so repeated calls do not refine the same order again.
  if (!cat.SortByScore() || !precise) return result;
  Status(progress, res::FormatStr(res::str::kFftFlushing));
  cat.Flush();
  Status(progress, res::FormatStr(res::str::kFftProcessing));
  // With 1000 records, 25 on screen gives 60 and 80 on screen gives 80; with only 40 records it is
  // 40.
  const int n = std::min(std::max(items_on_screen, kMinRefined), count);

  KitImage reference;
  // After the sort, record 0 is the reference. If its spectrum fails, the return comes before any
  // SetScore, so the colour scores survive.
  const FftOutcome ref_outcome = cat.Spectrum(0, edge, reference);
  if (ref_outcome != FftOutcome::kOk) {
    platform::ShowMessage(res::FormatStr(res::str::kFftNoReference));
    return result;
  }
  // -1 marks a record without a spectrum; a real distance is a sum of absolute values and cannot
  // be negative.
  std::vector<std::int64_t> scores(static_cast<std::size_t>(n), -1);
  const std::string edge_text = edge ? res::FormatStr(res::str::kFftEdgeOn) : std::string();
  for (int j = 0; j < n; ++j) {
    Status(progress, res::FormatStr(res::str::kFftProgress, j * 100.0 / n) + edge_text);
    KitImage spectrum;
    // Record 0 reuses the spectrum already made and so gets distance 0.
    const FftOutcome outcome = j == 0 ? FftOutcome::kOk : cat.Spectrum(j, edge, spectrum);
    const KitImage& image = j == 0 ? reference : spectrum;
    if (outcome != FftOutcome::kOk) {
      // Spectrum sizes follow the thumbnails, so two records can differ; comparing them pixel by
      // pixel would then read outside the smaller one.
      ShowFailure(outcome);
    } else if (image.GetWidth() != reference.GetWidth() || image.GetHeight() != reference.GetHeight()) {
      platform::ShowMessage(res::FormatStr(res::str::kFftSizeDiffers));
    } else {
      scores[static_cast<std::size_t>(j)] = SpectrumDistance(image, reference);
      continue;
    }
    ++result.failures;
  }
  Status(progress, res::FormatStr(res::str::kFftFinishing));
  // A record without a spectrum goes behind every refined one, not to the top.
  const std::int64_t worst = *std::max_element(scores.begin(), scores.end());
  // This must be read before the next loop overwrites the score of record n - 1. New scores are
  // written only after all spectra are done, and nothing may sort in between, since `scores` is
  // matched to records by place.
  const std::int32_t d = cat.Score(n - 1);
  for (int j = 0; j < n; ++j) {
    const std::int64_t s = scores[static_cast<std::size_t>(j)];
    // If the largest distance is 40, a record without a spectrum gets 41.
    cat.SetScore(j, static_cast<std::int32_t>(s >= 0 ? s : worst + 1));
  }
  // Adding the same amount to each keeps these records in their order among themselves: with d =
  // 500, old scores 510 and 530 become 1010 and 1030.
  for (int j = n; j < count; ++j) cat.SetScore(j, cat.Score(j) + d);
  // The first sort left the order current, and SortByScore does nothing on a current order, so it
  // is marked stale first.
  cat.MarkResort();
  cat.SortByScore();
  Status(progress, res::FormatStr(res::str::kFftDone));
  // Set even when single records failed; `failures` tells how many.
  result.refined = true;
  return result;
}

}  // namespace view
