// The eleven orders of the record vector, the skip rule and the re-sort flag.
// A sort request does nothing while its order (and, for the directed orders,
// its direction) is current and the re-sort flag is clear. The order requests
// free the whole atlas, because record indices change; the atlas cell table
// also follows every move of the records, so that the steps that keep the
// atlas (matched first, the path fill) leave each cell with its own record.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "catalog/picture_db.h"
#include "platform/dialogs.h"
#include "platform/path_order.h"
#include "platform/text.h"
#include "res/ids.h"
#include "res/message_texts.h"

namespace catalog {

// Every order sorts a permutation: one key per record is computed once, the
// (key, index) pairs are sorted, and the records are then moved once along the
// permutation's cycles. Ties keep the order the records had (the index is the
// last key), so every order is stable and its result is deterministic.
namespace {

struct KeyedIndex {
  std::uint64_t key;
  std::uint32_t index;
};

bool KeyedLess(const KeyedIndex& a, const KeyedIndex& b) {
  return a.key != b.key ? a.key < b.key : a.index < b.index;
}

constexpr std::uint64_t kLast = ~std::uint64_t{0};

// Order-preserving maps of numbers onto unsigned 64-bit keys.
std::uint64_t SignedKey(std::int64_t v) { return static_cast<std::uint64_t>(v) ^ (std::uint64_t{1} << 63); }

// Finite and infinite values keep their order; -0 equals +0. NaN is the
// caller's to place (it has no place in an order).
std::uint64_t DoubleKey(double v) {
  v += 0.0;  // -0 becomes +0
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (bits >> 63) != 0 ? ~bits : bits ^ (std::uint64_t{1} << 63);
}

// Moves the records so that new position i holds the record that was at
// from[i] (an empty `from` leaves them as they are). Each record is moved once,
// apart from one temporary per cycle.
void ApplyPermutation(std::vector<DbRecord>& records, const std::vector<std::uint32_t>& from) {
  const std::size_t n = from.empty() ? 0 : records.size();
  std::vector<bool> placed(n, false);
  for (std::size_t start = 0; start < n; ++start) {
    if (placed[start]) continue;
    placed[start] = true;
    if (from[start] == start) continue;
    DbRecord held = std::move(records[start]);
    std::size_t at = start;
    for (;;) {
      const std::size_t next = from[at];
      if (next == start) {
        records[at] = std::move(held);
        break;
      }
      records[at] = std::move(records[next]);
      placed[next] = true;
      at = next;
    }
  }
}

std::vector<std::uint32_t> ApplyPermutation(std::vector<DbRecord>& records, const std::vector<KeyedIndex>& order) {
  std::vector<std::uint32_t> from(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) from[i] = order[i].index;
  ApplyPermutation(records, from);
  return from;
}

// The atlas cell table names records by index: after a permutation each
// entry is moved to its record's new index, so that the cells can still be
// freed (or kept) record by record.
void FollowRecords(std::array<int, kMaxAtlasCells>& cells, const std::vector<std::uint32_t>& from) {
  if (from.empty() || std::all_of(cells.begin(), cells.end(), [](int cell) { return cell < 0; })) return;
  std::vector<int> new_index(from.size());
  for (std::size_t i = 0; i < from.size(); ++i) new_index[from[i]] = static_cast<int>(i);
  for (int& cell : cells)
    if (cell >= 0 && static_cast<std::size_t>(cell) < from.size()) cell = new_index[static_cast<std::size_t>(cell)];
}

template <typename KeyOf>
std::vector<std::uint32_t> SortByKey(std::vector<DbRecord>& records, KeyOf key_of) {
  std::vector<KeyedIndex> order(records.size());
  for (std::size_t i = 0; i < records.size(); ++i)
    order[i] = KeyedIndex{key_of(records[i]), static_cast<std::uint32_t>(i)};
  // After a save the flag is set although nothing moved: one pass finds that.
  if (std::is_sorted(order.begin(), order.end(), KeyedLess)) return {};
  std::sort(order.begin(), order.end(), KeyedLess);
  return ApplyPermutation(records, order);
}

// --- Path order ---------------------------------------------------------------
// Paths share long folder prefixes, so comparing whole paths again and again
// is slow at a million records. The paths are sorted 32 folded bytes at a
// time, most significant first: each record's next 32 bytes are read once into
// its key, the keys are spread byte by byte into 256 buckets (the bytes every
// key of a run shares are skipped, not sorted), only runs that agree on all 32
// go on to the next 32, and small runs finish with
// the exact comparator (which also breaks ties between paths that differ only
// in case, and then keeps the records' own order).

constexpr std::size_t kChunkWords = 4;
constexpr std::size_t kChunk = 8 * kChunkWords;
constexpr std::ptrdiff_t kSmallRun = 32;
constexpr std::ptrdiff_t kPathsAhead = 16;

struct PathKey {
  std::array<std::uint64_t, kChunkWords> words{};  // folded bytes [depth, depth + 32), zero after the end
  const char* data = nullptr;
  std::uint32_t size = 0;
  std::uint32_t index = 0;
};

// ASCII letters folded to lower case, as platform::ComparePaths folds them.
constexpr std::array<unsigned char, 256> kFold = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return table;
}();

// Eight bytes at a time: letters A to Z get the 0x20 bit, nothing else changes.
std::uint64_t FoldWord(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t seven_bits = x & (0x7F * kOnes);
  const std::uint64_t at_least_a = seven_bits + (0x80 - 'A') * kOnes;
  const std::uint64_t above_z = seven_bits + (0x80 - 'Z' - 1) * kOnes;
  const std::uint64_t upper = at_least_a & ~above_z & ~x & (0x80 * kOnes);
  return x | (upper >> 2);
}

// The folded bytes [at, at + 8) as a big-endian number, zero past the end.
std::uint64_t FoldedWord(const PathKey& key, std::size_t at) {
  if (at + 8 <= key.size) {
    std::uint64_t raw;
    std::memcpy(&raw, key.data + at, 8);
    if constexpr (std::endian::native == std::endian::little) raw = __builtin_bswap64(raw);
    return FoldWord(raw);
  }
  std::uint64_t word = 0;
  for (std::size_t k = 0; k < 8; ++k, ++at)
    word = (word << 8) | (at < key.size ? kFold[static_cast<unsigned char>(key.data[at])] : 0u);
  return word;
}

bool ChunkLess(const PathKey& a, const PathKey& b) {
  for (std::size_t w = 0; w < kChunkWords; ++w)
    if (a.words[w] != b.words[w]) return a.words[w] < b.words[w];
  return a.index < b.index;
}

bool SameChunk(const PathKey& a, const PathKey& b) { return a.words == b.words; }

// Byte `at` (0 to 31) of a key's chunk.
unsigned ChunkByte(const PathKey& key, int at) {
  return static_cast<unsigned>(key.words[static_cast<std::size_t>(at / 8)] >> (56 - 8 * (at % 8))) & 0xFFu;
}

// The first chunk byte, from `at` on, in which the keys of [first, last)
// differ; 32 when they agree on every one.
int FirstDifferingByte(const PathKey* first, const PathKey* last, int at) {
  std::array<std::uint64_t, kChunkWords> differ{};
  for (const PathKey* it = first; it != last; ++it)
    for (std::size_t w = 0; w < kChunkWords; ++w) differ[w] |= it->words[w] ^ first->words[w];
  for (std::size_t w = 0; w < kChunkWords; ++w)
    if (differ[w] != 0) return std::max(static_cast<int>(8 * w) + std::countl_zero(differ[w]) / 8, at);
  return static_cast<int>(kChunk);
}

// Puts [first, last) in the order of their chunks, keys that agree on bytes
// [0, at) already together. Keys with the same chunk end up next to each
// other in any order: the caller orders each such run.
void SortChunks(PathKey* first, PathKey* last, int at) {
  if (last - first <= kSmallRun) {
    std::sort(first, last, ChunkLess);
    return;
  }
  at = FirstDifferingByte(first, last, at);
  if (at == static_cast<int>(kChunk)) return;
  std::array<std::size_t, 256> count{};
  for (const PathKey* it = first; it != last; ++it) ++count[ChunkByte(*it, at)];
  // In place: each bucket's next free slot takes the keys that belong there.
  std::array<PathKey*, 256> next{}, end{};
  PathKey* place = first;
  for (int b = 0; b < 256; ++b) {
    next[b] = place;
    place += count[b];
    end[b] = place;
  }
  for (int b = 0; b < 256; ++b) {
    while (next[b] != end[b]) {
      const unsigned home = ChunkByte(*next[b], at);
      if (static_cast<int>(home) == b) {
        ++next[b];
      } else {
        std::swap(*next[b], *next[home]);
        ++next[home];
      }
    }
  }
  PathKey* bucket = first;
  for (int b = 0; b < 256; ++b) {
    PathKey* const bucket_end = bucket + count[b];
    if (count[b] > 1) SortChunks(bucket, bucket_end, at + 1);
    bucket = bucket_end;
  }
}

// platform::ComparePaths for two paths known to agree (folded) on their first
// `depth` bytes, then the index. Eight bytes at a time while both last.
struct ExactLess {
  std::size_t depth;
  bool operator()(const PathKey& a, const PathKey& b) const {
    const std::size_t common = std::min(a.size, b.size);
    std::size_t at = depth;
    for (; at + 8 <= common; at += 8) {
      std::uint64_t wa, wb;
      std::memcpy(&wa, a.data + at, 8);
      std::memcpy(&wb, b.data + at, 8);
      if (wa == wb) continue;
      wa = FoldWord(wa);
      wb = FoldWord(wb);
      if (wa == wb) continue;
      if constexpr (std::endian::native == std::endian::little) {
        wa = __builtin_bswap64(wa);
        wb = __builtin_bswap64(wb);
      }
      return wa < wb;
    }
    for (; at < common; ++at) {
      const unsigned char fa = kFold[static_cast<unsigned char>(a.data[at])];
      const unsigned char fb = kFold[static_cast<unsigned char>(b.data[at])];
      if (fa != fb) return fa < fb;
    }
    if (a.size != b.size) return a.size < b.size;
    const int raw = a.size == 0 ? 0 : std::memcmp(a.data, b.data, a.size);
    return raw != 0 ? raw < 0 : a.index < b.index;
  }
};

// A stretch of keys that agree on their first `depth` bytes, still to sort;
// `longer` when some path goes on past them.
struct PathRun {
  PathKey* first;
  PathKey* last;
  std::size_t depth;
  bool longer;
};

void SortPathRun(PathKey* first, PathKey* last, std::size_t depth, std::vector<PathRun>* later = nullptr);

void SortRun(const PathRun& run) {
  if (run.longer)
    SortPathRun(run.first, run.last, run.depth);
  else
    std::sort(run.first, run.last, ExactLess{run.depth});
}

// Sorts the runs on up to four threads. The runs are apart in the key array
// and only read the paths, and each run comes out the same whichever thread
// sorts it, so the order is the one a single thread gives.
void SortRunsTogether(const std::vector<PathRun>& runs) {
  std::atomic<std::size_t> next{0};
  const auto work = [&runs, &next] {
    for (std::size_t i = next++; i < runs.size(); i = next++) SortRun(runs[i]);
  };
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned helpers = std::min(3u, cores > 1 ? cores - 1 : 0u);
  std::vector<std::thread> threads;
  for (unsigned k = 0; k < helpers && runs.size() > 1; ++k) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer helpers: this thread does the rest
    }
  }
  work();
  for (std::thread& t : threads) t.join();
}

// Sorts [first, last), whose paths agree (folded) on their first `depth` bytes.
// With `later`, the runs that agree on a whole chunk are handed back there
// instead of sorted.
void SortPathRun(PathKey* first, PathKey* last, std::size_t depth, std::vector<PathRun>* later) {
  for (;;) {
    if (last - first <= kSmallRun) {
      std::sort(first, last, ExactLess{depth});
      return;
    }
    bool all_equal = true, any_longer = false;
    for (PathKey* it = first; it != last; ++it) {
      // The paths lie all over the heap: ask for the ones a few keys ahead.
      if (last - it > kPathsAhead) {
        const PathKey& ahead = it[kPathsAhead];
        __builtin_prefetch(ahead.data + std::min<std::size_t>(depth, ahead.size));
      }
      for (std::size_t w = 0; w < kChunkWords; ++w) it->words[w] = FoldedWord(*it, depth + 8 * w);
      all_equal = all_equal && SameChunk(*it, *first);
      any_longer = any_longer || it->size > depth + kChunk;
    }
    if (!any_longer) {  // every path ends within this chunk
      std::sort(first, last, ExactLess{depth});
      return;
    }
    if (!all_equal) break;
    depth += kChunk;  // one shared stretch: nothing to sort here
  }
  SortChunks(first, last, 0);
  for (PathKey* run = first; run != last;) {
    PathKey* end = run + 1;
    bool longer = run->size > depth + kChunk;
    while (end != last && SameChunk(*end, *run)) {
      longer = longer || end->size > depth + kChunk;
      ++end;
    }
    if (end - run > 1) {
      const PathRun stretch{run, end, depth + kChunk, longer};
      if (later != nullptr)
        later->push_back(stretch);
      else
        SortRun(stretch);
    }
    run = end;
  }
}

std::vector<std::uint32_t> SortRecordsByPath(std::vector<DbRecord>& records) {
  const ExactLess less{0};
  bool in_order = true;
  for (std::size_t i = 1; i < records.size() && in_order; ++i) {
    const std::string& a = records[i - 1].m_Path;
    const std::string& b = records[i].m_Path;
    in_order = !less(PathKey{{}, b.data(), static_cast<std::uint32_t>(b.size()), 1},
                     PathKey{{}, a.data(), static_cast<std::uint32_t>(a.size()), 0});
  }
  if (in_order) return {};  // as after a save: nothing to move
  std::vector<PathKey> keys(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    keys[i].data = records[i].m_Path.data();
    keys[i].size = static_cast<std::uint32_t>(records[i].m_Path.size());
    keys[i].index = static_cast<std::uint32_t>(i);
  }
  // A large catalogue's runs are sorted on several threads.
  constexpr std::size_t kManyRecords = 100000;
  std::vector<PathRun> runs;
  SortPathRun(keys.data(), keys.data() + keys.size(), 0, keys.size() >= kManyRecords ? &runs : nullptr);
  SortRunsTogether(runs);
  std::vector<std::uint32_t> from(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) from[i] = keys[i].index;
  keys = {};
  ApplyPermutation(records, from);
  return from;
}

// --- The keys of the orders, already in the direction asked for ---------------

std::uint64_t Descending(std::uint64_t key) { return ~key; }

std::uint64_t TimeKey(const DbRecord& r) { return SignedKey(r.m_Time); }

std::uint64_t PlacedTimeKey(const DbRecord& r) {
  const double key = r.TimeKey();
  return std::isnan(key) ? kLast : DoubleKey(key);  // a damaged offset goes last
}

// Time descending within the second key: the two stable steps in one key.
// The 32-bit time is mapped onto 32 unsigned bits with its sign kept, so that
// times before 1970 stay the oldest.
std::uint64_t WithNewestFirst(std::uint32_t second, const DbRecord& r) {
  const std::uint32_t time_key = static_cast<std::uint32_t>(r.m_Time) ^ 0x80000000u;
  return (std::uint64_t{second} << 32) | ~time_key;
}

std::uint64_t OpenCountKey(const DbRecord& r, bool largest_first) {
  const std::uint32_t count = r.m_OpenCount;
  return WithNewestFirst(largest_first ? 0xFFFFu - count : count, r);
}

std::uint64_t RatingKey(const DbRecord& r, bool largest_first) {
  const std::uint32_t rating = r.m_Flags & kFlagRatingMask;
  return WithNewestFirst(largest_first ? kFlagRatingMask - rating : rating, r);
}

// The last three bytes of the path (all of it when shorter), ASCII letters
// folded; the length breaks ties between a short path and a longer one.
std::uint64_t ExtensionKey(const DbRecord& r) {
  const std::string& path = r.m_Path;
  const std::size_t length = std::min<std::size_t>(path.size(), 3);
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const auto byte = k < length ? static_cast<unsigned char>(platform::AsciiLower(path[path.size() - length + k])) : 0u;
    key = (key << 8) | byte;
  }
  return (key << 8) | length;
}

// Height over width. A zero width with a height counts as endlessly tall;
// a record without any size has no ratio and goes last in both directions.
std::uint64_t AspectKey(const DbRecord& r, bool largest_first) {
  if (r.m_Width == 0 && r.m_Height == 0) return kLast;
  const double ratio = r.m_Width == 0 ? INFINITY : static_cast<double>(r.m_Height) / r.m_Width;
  const std::uint64_t key = DoubleKey(ratio);
  return largest_first ? Descending(key) : key;
}

// Sorts `records` into order `id`; `largest_first` is the direction of the
// directed orders (for the extension order: A to Z).
std::vector<std::uint32_t> SortRecords(std::vector<DbRecord>& records, int id, bool largest_first) {
  switch (id) {
    case kOrderPlacedTime:
      return SortByKey(records, PlacedTimeKey);
    case kOrderTime:
      return SortByKey(records, TimeKey);
    case kOrderPath:
      return SortRecordsByPath(records);
    case kOrderOpenCount:
      return SortByKey(records, [largest_first](const DbRecord& r) { return OpenCountKey(r, largest_first); });
    case kOrderTimeDescending:
      return SortByKey(records, [](const DbRecord& r) { return Descending(TimeKey(r)); });
    case kOrderScore:
      return SortByKey(records, [](const DbRecord& r) { return SignedKey(r.m_Score); });
    case kOrderRating:
      return SortByKey(records, [largest_first](const DbRecord& r) { return RatingKey(r, largest_first); });
    case kOrderFileSize:
      return SortByKey(records, [largest_first](const DbRecord& r) {
        const std::uint64_t key = r.m_FileSize;
        return largest_first ? Descending(key) : key;
      });
    case kOrderPixelCount:
      return SortByKey(records, [largest_first](const DbRecord& r) {
        const std::uint64_t key = std::uint64_t{r.m_Width} * r.m_Height;
        return largest_first ? Descending(key) : key;
      });
    case kOrderExtension:
      return SortByKey(records, [largest_first](const DbRecord& r) {
        const std::uint64_t key = ExtensionKey(r);
        return largest_first ? key : Descending(key);
      });
    case kOrderAspectRatio:
      return SortByKey(records, [largest_first](const DbRecord& r) { return AspectKey(r, largest_first); });
    default:
      return {};
  }
}

}  // namespace

// One request for an order: sorts unless the order (in this direction) is
// current and the flag is clear; either way the order becomes current and the
// atlas is freed. `skips` false sorts in any case.
bool CPictureDb::RequestOrder(int id, bool largest_first, bool skips) {
  const bool directed = id == kOrderOpenCount || id >= kOrderRating;
  const bool current =
      m_SortOrder == id && !m_ResortFlag && (!directed || m_SortLargestFirst == largest_first);
  const bool sort = !skips || !current;
  if (sort) FollowRecords(m_AtlasCells, SortRecords(m_Records, id, largest_first));
  m_SortOrder = id;
  m_SortLargestFirst = largest_first;
  m_ResortFlag = false;
  ReleaseThumbnailSlots();
  return sort;
}

bool CPictureDb::SortByPlacedTime() { return RequestOrder(kOrderPlacedTime, true, true); }
bool CPictureDb::ResortByPlacedTime() { return RequestOrder(kOrderPlacedTime, true, false); }
bool CPictureDb::SortByTime() { return RequestOrder(kOrderTime, true, true); }
bool CPictureDb::SortByPath() { return RequestOrder(kOrderPath, true, true); }
bool CPictureDb::SortByOpenCount() { return RequestOrder(kOrderOpenCount, true, true); }
bool CPictureDb::ResortByOpenCount() { return RequestOrder(kOrderOpenCount, true, false); }
bool CPictureDb::SortByOpenCountDirected(bool largest_first) {
  return RequestOrder(kOrderOpenCount, largest_first, true);
}
bool CPictureDb::SortByTimeDescending() { return RequestOrder(kOrderTimeDescending, true, true); }
bool CPictureDb::SortByRating(bool largest_first) { return RequestOrder(kOrderRating, largest_first, true); }
bool CPictureDb::SortByFileSize(bool largest_first) { return RequestOrder(kOrderFileSize, largest_first, true); }
bool CPictureDb::SortByPixelCount(bool largest_first) { return RequestOrder(kOrderPixelCount, largest_first, true); }
bool CPictureDb::SortByExtension(bool a_to_z) { return RequestOrder(kOrderExtension, a_to_z, true); }
bool CPictureDb::SortByAspectRatio(bool largest_first) { return RequestOrder(kOrderAspectRatio, largest_first, true); }

// The score order is asked for after every colour search; when it is current
// it answers at once and keeps the atlas.
bool CPictureDb::SortByScore() {
  if (m_SortOrder == kOrderScore && !m_ResortFlag) return false;
  return RequestOrder(kOrderScore, true, false);
}

// Fills the paths that are still empty from their block headers, then sorts
// by path. The caller sets the order id (EnsurePathOrder, Close).
bool CPictureDb::SortByPathFillingPaths(platform::ProgressSink* progress) {
  FillEmptyPaths(progress);
  const auto count = static_cast<std::int64_t>(m_Records.size());
  if (progress != nullptr) {
    progress->Progress(count, count);
    progress->Status(res::Msg(res::msg::kSorting));
  }
  FollowRecords(m_AtlasCells, SortRecords(m_Records, kOrderPath, true));
  if (progress != nullptr) progress->Status(res::Msg(res::msg::kSortingDone));
  return true;
}

bool CPictureDb::EnsurePathOrder(platform::ProgressSink* progress) {
  const bool sorted = IsPathOrderStale() && SortByPathFillingPaths(progress);
  m_SortOrder = kOrderPath;
  m_SortLargestFirst = true;
  m_ResortFlag = false;
  ReleaseThumbnailSlots();
  return sorted;
}

// Matched records first, each group in the order it had. The order id and
// the re-sort flag stay; the atlas cells stay too and follow their records.
bool CPictureDb::SortMatchedFirst() {
  const std::size_t n = m_Records.size();
  std::vector<KeyedIndex> order(n);
  for (std::size_t i = 0; i < n; ++i)
    order[i] = KeyedIndex{0xFFu - m_Records[i].m_Matched, static_cast<std::uint32_t>(i)};
  std::sort(order.begin(), order.end(), KeyedLess);
  FollowRecords(m_AtlasCells, ApplyPermutation(m_Records, order));
  return true;
}

}  // namespace catalog
