// Which scans of a progressive JPEG a reduced decode must read. A reduced
// inverse DCT reads only some coefficients of each block (the DC alone at 1/8),
// so a scan that carries none of those (nor the history a kept refinement scan
// depends on) changes nothing that is shown and is left out. The plan walks the
// file's markers without entropy-decoding them and keeps every scan whenever
// the library might have read the file differently: a cut or malformed tail, a
// read coefficient left unfinished, or a final state the library would smooth.
// The walk is pure logic; ReducedStream reads the library's decompressor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct jpeg_decompress_struct;

namespace codecs::jpeg_plan {

// One frame component, in frame order.
struct Component {
  int id = 0;
  int h_samp = 1, v_samp = 1;
  int idct_size = 8;   // the side of the reduced inverse DCT the library uses
};

// A scan header: the frame indexes of its components and their tables.
struct Scan {
  int count = 0;
  int component[4] = {};
  int dc_table[4] = {}, ac_table[4] = {};
  int ss = 0, se = 0, ah = 0, al = 0;
  std::size_t begin = 0, end = 0;  // its marker and the next marker, from the walk's start
};

struct Frame {
  std::vector<Component> components;
  bool arithmetic = false;
  // Huffman tables defined (and sound) before the first scan.
  bool dc_defined[4] = {}, ac_defined[4] = {};
  int max_scans = 1000;
};

// Bit k set: the coefficient at zigzag position k is read by an n x n reduced
// inverse DCT (libjpeg-turbo's 1x1 reads the DC, 2x2 rows and columns 0, 1, 3,
// 5, 7, 4x4 all but row and column 4, anything else every coefficient).
std::uint64_t CoefficientsRead(int idct_size);

// Whether libjpeg would accept a Huffman table (16 code-length counts, then the
// values): its codes fit their lengths and, for a DC table, no value exceeds 15.
bool HuffmanTableSound(const std::uint8_t counts[16], const std::uint8_t* values, bool dc);

struct Plan {
  bool reduced = false;  // some scans can be left out
  int kept_scans = 0;
  std::size_t last_kept_end = 0;  // where the last kept scan's data ends
  // The scans left out: from their header's marker to the next marker.
  std::vector<std::pair<std::size_t, std::size_t>> dropped;
};

// The plan for the scans after `first` (already read, its entropy data
// starting at `rest`); offsets are from `rest`. Not reduced when the whole file
// must be decoded, also when leaving scans out would save nothing.
Plan PlanScans(const Frame& frame, const Scan& first, const std::uint8_t* rest, std::size_t size);

// For a decompressor whose header (with the first scan header) is read from
// `file` and whose output size is set: the file without the scans the reduced
// decode does not need, ending after the last one it needs. False for a
// full-size decode, a file that is not progressive, or when the plan keeps
// everything. Decoded with block smoothing off, it gives the whole file's pixels.
bool ReducedStream(const jpeg_decompress_struct& cinfo, int max_scans, const std::uint8_t* file, std::size_t size,
                   std::vector<std::uint8_t>& out);

}  // namespace codecs::jpeg_plan
