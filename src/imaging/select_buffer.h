// Reading what GL selection mode wrote: hit records of [name count, minimum
// depth, maximum depth, names...], the first name being the -1 every pick
// pass pushes first, so an element's own name is the second. A record that
// carries fewer than two names names no element and is left out. Pure: the GL
// edge hands over the words and the hit count glRenderMode answered.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct SelectHit {
  std::uint32_t m_ZMin = 0;
  std::uint32_t m_ZMax = 0;
  int m_Name = -1;  // the second name on the stack, as a signed pick name
};

// The complete records among the first `hit_count`, in buffer order; a record
// that runs past the end of `words` ends the walk. A negative count (the
// buffer overflowed) gives nothing.
std::vector<SelectHit> ParseSelectBuffer(std::span<const std::uint32_t> words, int hit_count);

// The nearest hit's name, -1 for none: the first hit is the best until a
// later one's smaller depth is at most the best's minimum depth (unsigned),
// so of hits at one depth the one drawn later wins.
int NearestHitName(const std::vector<SelectHit>& hits);
// The name of the hit recorded last, -1 for none.
int LastHitName(const std::vector<SelectHit>& hits);
// Every hit's name, in buffer order.
std::vector<int> HitNames(const std::vector<SelectHit>& hits);
