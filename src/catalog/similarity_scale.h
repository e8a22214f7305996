// The scale of the similarity scores: the likeness of a score in percent and
// the key of the records outside every similar-image group.
#pragma once

#include <cstdint>

#include "catalog/db_record.h"

namespace catalog {

inline constexpr std::int32_t KEY_NOT_LISTED = SCORE_NOT_SIMILAR + 1;

// 100 for a score of 0, -100 for SCORE_NOT_SIMILAR.
inline double ScoreLikeness(std::int32_t score) {
  const double full = SCORE_NOT_SIMILAR;
  return (full - score) * 200.0 / full - 100.0;
}

// KEY_NOT_LISTED, or count + 1 for a catalogue of SCORE_NOT_SIMILAR records or
// more, so that the key stays behind every group number.
inline std::int32_t NotListedKey(int record_count) {
  return record_count >= SCORE_NOT_SIMILAR ? record_count + 1 : KEY_NOT_LISTED;
}

}  // namespace catalog
