// Hit records of GL selection mode (see select_buffer.h).
#include "imaging/select_buffer.h"

#include <algorithm>

// Copies the raw words into plain records once, so the three name functions work on the vector and
// never index the buffer. Each length is tested against the words left before it is used.
std::vector<SelectHit> ParseSelectBuffer(std::span<const std::uint32_t> words, int hit_count) {
  std::vector<SelectHit> hits;
  std::size_t pos = 0;
  for (int i = 0; i < hit_count; ++i) {
    if (words.size() - pos < 3) break;
    const std::uint32_t count = words[pos];
    // Comparing with what is left, not adding to pos, keeps a huge count from wrapping: with 8
    // words left, 5 names fit and 6 end the walk.
    if (count > words.size() - pos - 3) break;
    if (count >= 2) {
      hits.push_back({words[pos + 1], words[pos + 2], static_cast<int>(words[pos + 4])});
    }
    pos += 3 + count;
  }
  return hits;
}

int NearestHitName(const std::vector<SelectHit>& hits) {
  if (hits.empty()) return -1;
  const SelectHit* best = &hits.front();
  for (const SelectHit& hit : hits) {
    if (std::min(hit.m_ZMin, hit.m_ZMax) <= best->m_ZMin) best = &hit;
  }
  return best->m_Name;
}

int LastHitName(const std::vector<SelectHit>& hits) {
  return hits.empty() ? -1 : hits.back().m_Name;
}

std::vector<int> HitNames(const std::vector<SelectHit>& hits) {
  std::vector<int> names;
  names.reserve(hits.size());
  for (const SelectHit& hit : hits) names.push_back(hit.m_Name);
  return names;
}
