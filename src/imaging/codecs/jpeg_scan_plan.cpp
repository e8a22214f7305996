// The scan walk follows libjpeg's own reading of the markers: its marker search
// (fill bytes, stuffed zeros, restart markers inside entropy data), its checks of
// scan headers, Huffman and quantisation tables, and its bookkeeping of how many
// bits of each coefficient are still to come. Anything it would not read the
// same way ends the plan with "decode everything".
#include "imaging/codecs/jpeg_scan_plan.h"

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <jpeglib.h>

#include <array>
#include <cstring>

namespace codecs::jpeg_plan {
namespace {

constexpr int kZigzagToNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

constexpr int kMaxBlocksInMcu = 10;
// libjpeg's block smoothing looks at the first coefficients up to this one.
constexpr int kLastSmoothedCoefficient = 9;

// Whether the n x n reduced inverse DCT reads row (or column) i.
bool IndexRead(int n, int i) {
  switch (n) {
    case 1: return i == 0;
    case 2: return i == 0 || i == 1 || i == 3 || i == 5 || i == 7;
    case 4: return i != 4;
    default: return true;
  }
}

struct Reader {
  const std::uint8_t* p;
  std::size_t size;
  std::size_t pos = 0;

  // The next marker as libjpeg finds it, or -1 when the data ends first. Inside
  // a scan, restart markers belong to the entropy data.
  int NextMarker(bool in_scan) {
    for (;;) {
      if (pos >= size) return -1;
      const void* ff = std::memchr(p + pos, 0xFF, size - pos);
      if (ff == nullptr) return -1;
      pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - p) + 1;
      while (pos < size && p[pos] == 0xFF) ++pos;
      if (pos >= size) return -1;
      const int c = p[pos++];
      if (c == 0) continue;
      if (in_scan && c >= 0xD0 && c <= 0xD7) continue;
      return c;
    }
  }

  // The payload of a segment (after its length field); false when it is cut.
  bool Segment(const std::uint8_t*& data, std::size_t& length) {
    if (size - pos < 2) return false;
    const std::size_t total = static_cast<std::size_t>(p[pos]) << 8 | p[pos + 1];
    if (total < 2 || size - pos < total) return false;
    data = p + pos + 2;
    length = total - 2;
    pos += total;
    return true;
  }
};

bool ReadHuffmanTables(const std::uint8_t* d, std::size_t length, bool dc_defined[4], bool ac_defined[4]) {
  std::size_t i = 0;
  while (length - i > 16) {
    const int index = d[i];
    const bool ac = (index & 0x10) != 0;
    const int slot = index & ~0x10;
    const std::uint8_t* counts = d + i + 1;
    std::size_t count = 0;
    for (int l = 0; l < 16; ++l) count += counts[l];
    i += 17;
    if (count > 256 || count > length - i || slot >= 4) return false;
    if (!HuffmanTableSound(counts, d + i, !ac)) return false;
    (ac ? ac_defined : dc_defined)[slot] = true;
    i += count;
  }
  return i == length;
}

bool ReadQuantTables(const std::uint8_t* d, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    const int precision = d[i] >> 4, slot = d[i] & 0x0F;
    ++i;
    const std::size_t bytes = precision == 0 ? 64 : 128;
    if (precision > 1 || slot >= 4 || length - i < bytes) return false;
    i += bytes;
  }
  return true;
}

bool ReadArithmeticConditioning(const std::uint8_t* d, std::size_t length) {
  if (length % 2 != 0) return false;
  for (std::size_t i = 0; i < length; i += 2) {
    const int index = d[i], value = d[i + 1];
    if (index >= 32) return false;
    if (index < 16 && (value & 0x0F) > value >> 4) return false;
  }
  return true;
}

bool ReadScanHeader(const std::uint8_t* d, std::size_t length, const Frame& frame, Scan& scan) {
  if (length < 1) return false;
  const int n = d[0];
  if (n < 1 || n > 4 || length != static_cast<std::size_t>(2 * n + 4)) return false;
  scan.count = n;
  for (int k = 0; k < n; ++k) {
    const int id = d[1 + 2 * k], tables = d[2 + 2 * k];
    int index = -1;
    for (std::size_t c = 0; c < frame.components.size() && index < 0; ++c)
      if (frame.components[c].id == id) index = static_cast<int>(c);
    if (index < 0) return false;
    for (int j = 0; j < k; ++j)
      if (scan.component[j] == index) return false;
    scan.component[k] = index;
    scan.dc_table[k] = tables >> 4;
    scan.ac_table[k] = tables & 0x0F;
  }
  scan.ss = d[1 + 2 * n];
  scan.se = d[2 + 2 * n];
  scan.ah = d[3 + 2 * n] >> 4;
  scan.al = d[3 + 2 * n] & 0x0F;
  return true;
}

// The checks libjpeg makes when a progressive scan starts.
bool ScanAccepted(const Scan& s, const Frame& frame, const bool dc_defined[4], const bool ac_defined[4]) {
  if (s.ss == 0) {
    if (s.se != 0) return false;
  } else if (s.se < s.ss || s.se > 63 || s.count != 1) {
    return false;
  }
  if (s.ah != 0 && s.al != s.ah - 1) return false;
  if (s.al > 13) return false;
  if (s.count > 1) {
    int blocks = 0;
    for (int k = 0; k < s.count; ++k) {
      const Component& c = frame.components[static_cast<std::size_t>(s.component[k])];
      blocks += c.h_samp * c.v_samp;
    }
    if (blocks > kMaxBlocksInMcu) return false;
  }
  if (frame.arithmetic) return true;
  for (int k = 0; k < s.count; ++k) {
    if (s.ss == 0 && s.ah == 0 && (s.dc_table[k] >= 4 || !dc_defined[s.dc_table[k]])) return false;
    if (s.ss > 0 && (s.ac_table[k] >= 4 || !ac_defined[s.ac_table[k]])) return false;
  }
  return true;
}

// Walks from the first scan's entropy data to the end marker, collecting every
// scan; false when the file is cut or holds anything libjpeg might read
// differently from a plain skip (or would keep, as the APP1/APP2 segments).
bool WalkScans(const Frame& frame, const Scan& first, Reader& r, std::vector<Scan>& scans) {
  bool dc_defined[4], ac_defined[4];
  std::memcpy(dc_defined, frame.dc_defined, sizeof dc_defined);
  std::memcpy(ac_defined, frame.ac_defined, sizeof ac_defined);
  if (!ScanAccepted(first, frame, dc_defined, ac_defined)) return false;
  scans.push_back(first);
  int marker = r.NextMarker(true);
  scans.back().end = r.pos - 2;
  for (;;) {
    const std::uint8_t* d = nullptr;
    std::size_t length = 0;
    if (marker < 0) return false;
    if (marker == 0xD9) return true;
    if (marker >= 0xD0 && marker <= 0xD7) {
      marker = r.NextMarker(false);
      continue;
    }
    const std::size_t start = r.pos - 2;
    if (!r.Segment(d, length)) return false;
    bool in_scan = false;
    if (marker == 0xDA) {
      Scan s;
      if (!ReadScanHeader(d, length, frame, s) || !ScanAccepted(s, frame, dc_defined, ac_defined)) return false;
      s.begin = start;
      scans.push_back(s);
      if (static_cast<int>(scans.size()) > frame.max_scans) return false;
      in_scan = true;
    } else if (marker == 0xC4) {
      if (frame.arithmetic || !ReadHuffmanTables(d, length, dc_defined, ac_defined)) return false;
    } else if (marker == 0xCC) {
      if (!ReadArithmeticConditioning(d, length)) return false;
    } else if (marker == 0xDB) {
      if (!ReadQuantTables(d, length)) return false;
    } else if (marker == 0xDD) {
      if (length != 2) return false;
    } else {
      // Comments and application segments the decode neither keeps nor reads.
      const bool skipped = marker == 0xFE || (marker >= 0xE3 && marker <= 0xEF && marker != 0xEE);
      if (!skipped) return false;
    }
    marker = r.NextMarker(in_scan);
    if (in_scan) scans.back().end = r.pos - 2;
  }
}

// The planner's view of the frame and of the scan whose header was just read.
Frame PlanFrame(const jpeg_decompress_struct& cinfo, int max_scans) {
  Frame frame;
  frame.arithmetic = cinfo.arith_code != 0;
  frame.max_scans = max_scans;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& comp = cinfo.comp_info[c];
    frame.components.push_back({comp.component_id, comp.h_samp_factor, comp.v_samp_factor, comp.DCT_scaled_size});
  }
  for (int t = 0; t < NUM_HUFF_TBLS && t < 4; ++t) {
    const JHUFF_TBL* dc = cinfo.dc_huff_tbl_ptrs[t];
    const JHUFF_TBL* ac = cinfo.ac_huff_tbl_ptrs[t];
    frame.dc_defined[t] = dc != nullptr && HuffmanTableSound(dc->bits + 1, dc->huffval, true);
    frame.ac_defined[t] = ac != nullptr && HuffmanTableSound(ac->bits + 1, ac->huffval, false);
  }
  return frame;
}

Scan PlanFirstScan(const jpeg_decompress_struct& cinfo) {
  Scan scan;
  scan.count = cinfo.comps_in_scan;
  for (int k = 0; k < cinfo.comps_in_scan && k < 4; ++k) {
    scan.component[k] = cinfo.cur_comp_info[k]->component_index;
    scan.dc_table[k] = cinfo.cur_comp_info[k]->dc_tbl_no;
    scan.ac_table[k] = cinfo.cur_comp_info[k]->ac_tbl_no;
  }
  scan.ss = cinfo.Ss;
  scan.se = cinfo.Se;
  scan.ah = cinfo.Ah;
  scan.al = cinfo.Al;
  return scan;
}

}  // namespace

std::uint64_t CoefficientsRead(int idct_size) {
  std::uint64_t mask = 0;
  for (int k = 0; k < 64; ++k) {
    const int natural = kZigzagToNatural[k];
    if (IndexRead(idct_size, natural / 8) && IndexRead(idct_size, natural % 8)) mask |= std::uint64_t{1} << k;
  }
  return mask;
}

bool HuffmanTableSound(const std::uint8_t counts[16], const std::uint8_t* values, bool dc) {
  int total = 0;
  std::uint32_t code = 0;
  for (int l = 1; l <= 16; ++l) {
    code += counts[l - 1];
    total += counts[l - 1];
    // The all-ones code of every length is reserved, so the codes must stay below it.
    if (total > 256 || code >= (std::uint32_t{1} << l)) return false;
    code <<= 1;
  }
  if (dc)
    for (int i = 0; i < total; ++i)
      if (values[i] > 15) return false;
  return true;
}

Plan PlanScans(const Frame& frame, const Scan& first, const std::uint8_t* rest, std::size_t size) {
  Plan plan;
  const std::size_t n = frame.components.size();
  if (n == 0 || n > 4 || rest == nullptr) return plan;
  Reader r{rest, size};
  std::vector<Scan> scans;
  if (!WalkScans(frame, first, r, scans)) return plan;

  std::vector<std::uint64_t> read(n), history(n, 0);
  for (std::size_t c = 0; c < n; ++c) read[c] = CoefficientsRead(frame.components[c].idct_size);
  // From the last scan back: a scan is kept when it touches a coefficient that
  // is read, or one whose history a kept refinement scan depends on (a
  // refinement is parsed by which of its coefficients are already non-zero).
  // DC scans and the first scan are always kept.
  std::vector<bool> keep(scans.size(), false);
  for (std::size_t i = scans.size(); i-- > 0;) {
    const Scan& s = scans[i];
    const std::uint64_t band = (s.se >= 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (s.se + 1)) - 1) &
                               ~((std::uint64_t{1} << s.ss) - 1);
    bool wanted = i == 0 || s.ss == 0;
    for (int k = 0; k < s.count; ++k) {
      const auto c = static_cast<std::size_t>(s.component[k]);
      if (band & (read[c] | history[c])) wanted = true;
    }
    if (!wanted) continue;
    keep[i] = true;
    if (s.ah != 0)
      for (int k = 0; k < s.count; ++k) history[static_cast<std::size_t>(s.component[k])] |= band;
  }

  // Every coefficient read must be final at the end of the file, and the whole
  // decode one libjpeg would not smooth (it guesses coefficients still missing).
  std::vector<std::array<int, 64>> bits(n);
  for (auto& b : bits) b.fill(-1);
  for (const Scan& s : scans)
    for (int k = 0; k < s.count; ++k)
      for (int j = s.ss; j <= s.se; ++j) bits[static_cast<std::size_t>(s.component[k])][static_cast<std::size_t>(j)] = s.al;
  bool all_dc = true, some_missing = false;
  for (std::size_t c = 0; c < n; ++c) {
    for (int j = 0; j < 64; ++j)
      if ((read[c] >> j & 1) && bits[c][static_cast<std::size_t>(j)] != 0) return plan;
    if (bits[c][0] < 0) all_dc = false;
    for (int j = 1; j <= kLastSmoothedCoefficient; ++j)
      if (bits[c][static_cast<std::size_t>(j)] != 0) some_missing = true;
  }
  if (all_dc && some_missing) return plan;

  // A component's quantisation table is fixed by its first scan: that scan stays.
  std::vector<bool> seen(n, false);
  for (std::size_t i = 0; i < scans.size(); ++i)
    for (int k = 0; k < scans[i].count; ++k) {
      const auto c = static_cast<std::size_t>(scans[i].component[k]);
      if (!seen[c] && !keep[i]) return plan;
      seen[c] = true;
    }
  for (std::size_t i = 0; i < scans.size(); ++i) {
    if (keep[i]) {
      ++plan.kept_scans;
      plan.last_kept_end = scans[i].end;
    } else {
      plan.dropped.emplace_back(scans[i].begin, scans[i].end);
    }
  }
  plan.reduced = !plan.dropped.empty();
  return plan;
}

bool ReducedStream(const jpeg_decompress_struct& cinfo, int max_scans, const std::uint8_t* file, std::size_t size,
                   std::vector<std::uint8_t>& out) {
  if (cinfo.scale_denom <= cinfo.scale_num || !cinfo.progressive_mode || cinfo.unread_marker != 0) return false;
  const std::uint8_t* rest = cinfo.src->next_input_byte;
  if (rest < file || rest > file + size) return false;
  const Plan plan = PlanScans(PlanFrame(cinfo, max_scans), PlanFirstScan(cinfo), rest, cinfo.src->bytes_in_buffer);
  if (!plan.reduced) return false;
  // The header and the kept scans with the segments between them, up to the
  // end of the last kept scan, then the end marker.
  const std::size_t head = static_cast<std::size_t>(rest - file);
  out.clear();
  out.reserve(head + plan.last_kept_end + 2);
  out.insert(out.end(), file, rest);
  std::size_t at = 0;
  for (const auto& [begin, end] : plan.dropped) {
    if (begin >= plan.last_kept_end) break;
    out.insert(out.end(), rest + at, rest + begin);
    at = end;
  }
  out.insert(out.end(), rest + at, rest + plan.last_kept_end);
  out.push_back(0xFF);
  out.push_back(0xD9);
  return true;
}

}  // namespace codecs::jpeg_plan
