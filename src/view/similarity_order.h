// The orders of view mode 7: the colour order (every record scored by its
// histogram distance to a reference) and the spectrum refinement, which
// re-scores the first screenful by the difference of the Fourier magnitude
// images of the stored thumbnails. Both work through SimilarityCatalogue, so
// they run without a display and against a stub in the tests; the catalogue's
// own adaptor is DbSimilarityCatalogue.
#pragma once

#include <cstdint>
#include <string>

#include "catalog/db_record.h"

class KitImage;

namespace catalog {
class CPictureDb;
}
namespace platform {
class ProgressSink;
}

namespace view {

// Why a spectrum image could not be made; each failure has its box text.
enum class FftOutcome {
  kOk,
  kNotAPicture,   // a note: no message
  kNoPayload,     // "FFT error1"
  kReadFailed,    // "FFT error2"
  kNotDecoded,    // "FFT error3"
  kEdgeFailed,    // "FFT edgeerror"
  kFftFailed,     // "FFT error4"
};

// The box text of a failure; empty for kOk and kNotAPicture.
std::string FftOutcomeText(FftOutcome outcome);

// The spectrum image of a JPEG thumbnail: decoded, in edge mode filtered with
// Edge(2), then the magnitude of its FFT with the thumbnail as both parts and
// the size forced to powers of two.
FftOutcome MakeFftImageFromThumbnail(const std::uint8_t* jpeg, std::size_t size, bool edge,
                                     KitImage& out);
// The same for a record of the catalogue (kinds 1 and 3 only). No message is shown.
FftOutcome MakeFftImage(catalog::CPictureDb& db, int index, bool edge, KitImage& out);

// What the two orders need of the catalogue.
class SimilarityCatalogue {
 public:
  virtual ~SimilarityCatalogue() = default;
  virtual int Count() const = 0;
  virtual std::int32_t Score(int index) const = 0;
  virtual void SetScore(int index, std::int32_t score) = 0;
  // True when it really sorted (false when the score order is current).
  virtual bool SortByScore() = 0;
  virtual void MarkResort() = 0;
  virtual bool Flush() = 0;
  virtual FftOutcome Spectrum(int index, bool edge, KitImage& out) = 0;
  // The histogram of a record's thumbnail; false when it cannot be made.
  virtual bool MakeHistogram(int index, catalog::ColourHistogram& out) = 0;
  // Scores every record against `reference` (missing histograms made first)
  // and marks the order for re-sorting.
  virtual bool ScoreByColour(const catalog::ColourHistogram& reference,
                             platform::ProgressSink* progress, int measure) = 0;
};

class DbSimilarityCatalogue final : public SimilarityCatalogue {
 public:
  explicit DbSimilarityCatalogue(catalog::CPictureDb& db) : db_(db) {}
  int Count() const override;
  std::int32_t Score(int index) const override;
  void SetScore(int index, std::int32_t score) override;
  bool SortByScore() override;
  void MarkResort() override;
  bool Flush() override;
  FftOutcome Spectrum(int index, bool edge, KitImage& out) override;
  bool MakeHistogram(int index, catalog::ColourHistogram& out) override;
  bool ScoreByColour(const catalog::ColourHistogram& reference, platform::ProgressSink* progress,
                     int measure) override;

 private:
  catalog::CPictureDb& db_;
};

// The colour order's reference: the first selected record, else the first
// shown item. Its histogram goes to `reference` and every record is scored
// (measure 0). False, nothing scored, when the reference has no histogram or
// is out of range.
bool OrderByColourSimilarity(SimilarityCatalogue& cat, int first_selected, int first_shown,
                             catalog::ColourHistogram& reference, platform::ProgressSink* progress);

struct FftOrderResult {
  bool refined = false;  // the spectrum step ran to its end
  int failures = 0;      // records whose spectrum could not be made
};

// The order step of mode 7: sort by score; when that really sorted and
// `precise` is set, refine the first max(60, items_on_screen) records (at most
// all) by their spectra against record 0's: score = sum |grey - grey of the
// reference| / 341, the records behind keeping their order after them (raised
// by the old score of the last refined record). A record whose spectrum fails
// is placed behind every refined one rather than at the top. Failures show
// their box text once per record; no reference spectrum ("FFT error10")
// leaves the colour order as it is. Progress texts go to `progress`.
FftOrderResult OrderByFftSimilarity(SimilarityCatalogue& cat, bool precise, bool edge,
                                    int items_on_screen, platform::ProgressSink* progress);

}  // namespace view
