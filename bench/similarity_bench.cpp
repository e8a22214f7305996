// The similarity view's two long passes. First the spectrum refinement of
// mode 7 over 60 thumbnails (128 x 128 JPEGs decoded, FFT'd and compared with
// the first; plain and with edges), target under 0.2 s. Then the similar-image
// tool's grouping over a catalogue of N records (100,000 by default) held in
// memory: photo-like colour histograms (a few hues, saturations and
// lightnesses each, spread over neighbouring bins), 5% of the records near
// copies of an earlier one, 2% sticky notes; target under 10 s.
//
//   similarity_bench          60 thumbnails, 100,000 records
//   similarity_bench N        N records for the grouping
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_timing.h"
#include "catalog/picture_db.h"
#include "catalog/picture_db_test_access.h"
#include "catalog/similar_groups.h"
#include "imaging/kit_image.h"
#include "photo_jpeg.h"
#include "platform/temp_folder.h"
#include "res/message_texts.h"
#include "view/similarity_order.h"

namespace {

// Thumbnails in memory; the order's sort always reports that it sorted.
class ThumbnailCatalogue final : public view::SimilarityCatalogue {
 public:
  explicit ThumbnailCatalogue(int count) {
    for (int i = 0; i < count; ++i) {
      jpegs_.push_back(benchphoto::MakePhotoJpeg(128, 128, 1000u + static_cast<std::uint32_t>(i), 75));
      scores_.push_back(i * 100);
    }
  }
  int Count() const override { return static_cast<int>(scores_.size()); }
  std::int32_t Score(int i) const override { return scores_[static_cast<std::size_t>(i)]; }
  void SetScore(int i, std::int32_t s) override { scores_[static_cast<std::size_t>(i)] = s; }
  bool SortByScore() override { return true; }
  void MarkResort() override {}
  bool Flush() override { return true; }
  view::FftOutcome Spectrum(int i, bool edge, KitImage& out) override {
    const auto& j = jpegs_[static_cast<std::size_t>(i)];
    return view::MakeFftImageFromThumbnail(j.data(), j.size(), edge, out);
  }
  bool MakeHistogram(int, catalog::ColourHistogram&) override { return false; }
  bool ScoreByColour(const catalog::ColourHistogram&, platform::ProgressSink*, int) override {
    return false;
  }

 private:
  std::vector<std::vector<std::uint8_t>> jpegs_;
  std::vector<std::int32_t> scores_;
};

// 16 counts summing to 16384 round a few random centres.
void Spread(std::mt19937& rng, std::uint16_t* bins) {
  int counts[16] = {};
  const int centres = 1 + static_cast<int>(rng() % 3);
  int left = 16384;
  for (int c = 0; c < centres; ++c) {
    const int centre = static_cast<int>(rng() % 16);
    const int share = c + 1 == centres ? left : static_cast<int>(rng() % static_cast<unsigned>(left + 1));
    left -= share;
    counts[centre] += share / 2;
    counts[(centre + 1) % 16] += share / 4;
    counts[(centre + 15) % 16] += share - share / 2 - share / 4;
  }
  for (int k = 0; k < 16; ++k) bins[k] = static_cast<std::uint16_t>(counts[k]);
}

std::vector<catalog::DbRecord> MakeRecords(int count) {
  std::mt19937 rng(7);
  std::vector<catalog::DbRecord> records(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    catalog::DbRecord& r = records[static_cast<std::size_t>(i)];
    r.m_Path = "/home/user/Pictures/" + std::to_string(i) + ".jpg";
    r.m_Kind = i % 50 == 7 ? catalog::kKindNote : catalog::kKindPicture;
    if (r.m_Kind != catalog::kKindPicture) continue;
    if (i > 0 && rng() % 20 == 0) {
      // A near copy: an earlier picture's histogram with a little moved.
      const catalog::DbRecord& from = records[rng() % static_cast<unsigned>(i)];
      if (from.m_Histogram.IsComputed()) {
        r.m_Histogram = from.m_Histogram;
        for (int g = 0; g < 3; ++g) {
          auto& c = r.m_Histogram.m_Counts;
          const int k = g * 16 + static_cast<int>(rng() % 15);
          const int moved = std::min<int>(c[static_cast<std::size_t>(k)], 200);
          c[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(c[static_cast<std::size_t>(k)] - moved);
          c[static_cast<std::size_t>(k + 1)] = static_cast<std::uint16_t>(c[static_cast<std::size_t>(k + 1)] + moved);
        }
        continue;
      }
    }
    for (int g = 0; g < 3; ++g) Spread(rng, &r.m_Histogram.m_Counts[static_cast<std::size_t>(g * 16)]);
  }
  return records;
}

}  // namespace

int main(int argc, char** argv) {
  res::LoadMessageStrings();
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;

  ThumbnailCatalogue thumbnails(60);
  for (bool edge : {false, true}) {
    const double ms = benchtiming::MedianMs(5, [&] {
      view::OrderByFftSimilarity(thumbnails, true, edge, 0, nullptr);
    });
    std::printf("spectrum refinement of 60 thumbnails%s: %.1f ms (target under 200 ms): %s\n",
                edge ? ", edges" : "", ms, ms < 200 ? "met" : "NOT MET");
  }

  TempFolder folder;
  catalog::CPictureDb db;
  db.SetFolder(folder.path());
  if (!db.CreateFiles() || !db.Connect()) {
    std::printf("no catalogue\n");
    return 1;
  }
  const std::vector<catalog::DbRecord> records = MakeRecords(count);
  catalog::GroupingResult result;
  const double ms = benchtiming::MedianMs(1, [&] {
    catalog::PictureDbTestAccess::SetRecords(db, records);
    catalog::DbSimilarGroupSource source(db);
    result = catalog::GroupSimilarImages(source, {}, nullptr);
  });
  std::printf("similar-image grouping of %d records: %.0f ms, %d groups (target under 10 s): %s\n",
              count, ms, result.groups, ms < 10000 ? "met" : "NOT MET");
  return 0;
}
