// How many scans of a progressive JPEG a reduced decode must read. A reduced
// inverse DCT reads only some coefficients of each block (the DC alone at 1/8),
// so once those are final the remaining scans change nothing that is shown.
// The plan walks the rest of the file's markers without entropy-decoding them
// and answers "all of them" whenever the library might have treated those scans
// differently: a cut or malformed tail, a scan that would touch a needed
// coefficient again, or a final state the library would smooth. The walk is
// pure logic; the last two functions read the library's decompressor.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The number of scans to consume, counting `first` (already read, its entropy
// data starting at `rest`) as scan 1; 0 when the whole file must be decoded
// (also when stopping early would save nothing).
int ScansToConsume(const Frame& frame, const Scan& first, const std::uint8_t* rest, std::size_t size);

// ScansToConsume for a decompressor whose header (and first scan header) is
// read and whose output size is set: 0 also for a full-size decode or a file
// that is not progressive.
int ScansToRead(const jpeg_decompress_struct& cinfo, int max_scans);
// Whether every coefficient the reduced inverse DCT of each component reads is
// final, as the library counts the bits still to come.
bool CoefficientsFinal(const jpeg_decompress_struct& cinfo);

}  // namespace codecs::jpeg_plan
