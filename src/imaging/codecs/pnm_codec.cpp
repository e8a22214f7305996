// PNM: the portable bitmap, grey map and pixmap, our own code. Reads P1 to P6
// (plain and raw), maxval up to 65535, comments anywhere in the header; the
// first picture of a multi-picture file. Samples above maxval are clamped.
// Writes P4, P5 or P6 by the raster's source depth (bilevel, grey, other).
#include <new>
#include <string>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/codec.h"

namespace codecs {

// Converts between the six PNM kinds and the raster. ReadHeader takes the kind, sizes and maxval
// and compares the least size the samples can have with the bytes left. For raw kinds that size is
// exact, so DecodePnm reads them unchecked; plain kinds vary in length, so their samples are
// parsed one at a time by Text and may still fail. EncodePnm picks the kind from the raster's
// depth, which DecodePnm sets.
extern const Codec kPnmCodec;

namespace {

bool IsSpace(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// The third byte must end the magic, so text such as "P10" is not taken for a bitmap.
bool Sniff(ByteSource src) {
  return src.size >= 3 && src.data[0] == 'P' && src.data[1] >= '1' && src.data[1] <= '6' &&
         (IsSpace(src.data[2]) || src.data[2] == '#');
}

// Reads the text parts: skips blanks and comments, takes numbers.
class Text {
 public:
  Text(ByteSource src, std::size_t pos) : src_(src), pos_(pos) {}
  // Lets DecodePnm start a second Text just where the header stopped.
  std::size_t pos() const { return pos_; }
  void SkipBlanks() {
    while (pos_ < src_.size) {
      // Stops on the line end itself, which the next turn of the outer loop skips as a blank.
      if (src_.data[pos_] == '#') {
        while (pos_ < src_.size && src_.data[pos_] != '\n' && src_.data[pos_] != '\r') ++pos_;
      } else if (IsSpace(src_.data[pos_])) {
        ++pos_;
      } else {
        return;
      }
    }
  }
  bool Number(std::uint32_t& v) {
    SkipBlanks();
    if (pos_ >= src_.size || !IsDigit(src_.data[pos_])) return false;
    std::uint64_t n = 0;
    while (pos_ < src_.size && IsDigit(src_.data[pos_])) {
      n = n * 10 + (src_.data[pos_++] - '0');
      // Tested after each digit, so n is below 2^32 before the next step and n * 10 + 9 cannot
      // overflow 64 bits.
      if (n > 0xFFFFFFFFull) return false;
    }
    v = static_cast<std::uint32_t>(n);
    return true;
  }
  // One digit of a plain bitmap; digits need not be separated.
  bool Bit(std::uint32_t& v) {
    SkipBlanks();
    if (pos_ >= src_.size || (src_.data[pos_] != '0' && src_.data[pos_] != '1')) return false;
    v = src_.data[pos_++] - '0';
    return true;
  }
  // The single blank that ends the header of a raw file.
  bool EndOfHeader() {
    // Takes exactly one blank and must not skip more: the first raw sample may itself be 0x20 or
    // 0x0A.
    if (pos_ >= src_.size || !IsSpace(src_.data[pos_])) return false;
    ++pos_;
    return true;
  }

 private:
  ByteSource src_;
  std::size_t pos_;
};

struct Header {
  int kind = 0;  // 1..6
  // maxval stays 1 for kinds 1 and 4, whose headers have no such field.
  std::uint32_t width = 0, height = 0, maxval = 1;
  std::size_t data = 0;
  int channels() const { return kind == 3 || kind == 6 ? 3 : 1; }
};

bool ReadHeader(ByteSource src, Header& h) {
  if (!Sniff(src)) return false;
  h.kind = src.data[1] - '0';
  Text t(src, 2);
  if (!t.Number(h.width) || !t.Number(h.height)) return false;
  // Zero is refused because Scale divides by maxval; 65535 is the most a two-byte sample can hold.
  if (h.kind != 1 && h.kind != 4 && (!t.Number(h.maxval) || h.maxval == 0 || h.maxval > 65535)) return false;
  if (!SizeAllowed(h.width, h.height)) return false;
  if (h.kind >= 4 && !t.EndOfHeader()) return false;
  h.data = t.pos();
  const std::uint64_t samples = static_cast<std::uint64_t>(h.width) * h.height * h.channels();
  // A plain sample takes one digit, and but for bitmaps a blank after it.
  if (h.kind == 1) return samples <= src.size - h.data;
  // The last sample needs no blank after it: a 3 x 2 grey map has 6 samples and takes at least 11
  // bytes.
  if (h.kind < 4) return 2 * samples - 1 <= src.size - h.data;
  // Bytes in one raw row: at width 10, kind 4 takes 2, kind 6 takes 30, or 60 when maxval is above
  // 255.
  const std::uint64_t line =
      h.kind == 4 ? (h.width + 7) / 8
                  : static_cast<std::uint64_t>(h.width) * h.channels() * (h.maxval > 255 ? 2 : 1);
  return line * h.height <= src.size - h.data;
}

// Clamping first keeps the result within 255. Half of maxval is added to round: 50 of 100 gives
// (12750 + 50) / 100 = 128.
std::uint8_t Scale(std::uint32_t v, std::uint32_t maxval) {
  if (v > maxval) v = maxval;
  return static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) * 255 + maxval / 2) / maxval);
}

bool DecodePnm(ByteSource src, const DecodeOptions&, Raster& out, DecodeInfo& info) {
  try {
    Header h;
    if (!ReadHeader(src, h) || !out.Allocate(static_cast<int>(h.width), static_cast<int>(h.height)))
      return false;
    Text t(src, h.data);
    const std::uint8_t* p = src.data + h.data;
    const bool wide = h.maxval > 255;
    // Fetches the next sample in file order, through t for plain kinds and p for raw ones. Kind 4
    // stays out of it, since its samples are not whole bytes.
    auto sample = [&](std::uint32_t& v) -> bool {
      switch (h.kind) {
        case 1: return t.Bit(v);
        case 2:
        case 3: return t.Number(v);
        default:
          v = wide ? (p[0] << 8) | p[1] : p[0];
          p += wide ? 2 : 1;
          return true;
      }
    };
    const std::size_t bit_line = (h.width + 7) / 8;
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        std::uint32_t v[3] = {0, 0, 0};
        if (h.kind == 4) {
          // The leftmost pixel is the top bit, and each row starts on a new byte: x = 10 reads
          // byte 1 of its row, shifted right by 5.
          v[0] = ((p[bit_line * y + (x >> 3)] >> (7 - (x & 7))) & 1);
        } else {
          for (int c = 0; c < h.channels(); ++c)
            if (!sample(v[c])) {
              // A plain file that runs out or holds a bad character midway leaves no half-filled
              // picture behind.
              out = Raster{};
              return false;
            }
        }
        if (h.kind == 1 || h.kind == 4) {
          const std::uint8_t g = v[0] ? 0 : 255;  // 1 is black
          io::PutPixel(out, x, y, {g, g, g});
        } else if (h.channels() == 1) {
          const std::uint8_t g = Scale(v[0], h.maxval);
          io::PutPixel(out, x, y, {g, g, g});
        } else {
          // The file gives red, green, blue; the pixel is built blue first.
          io::PutPixel(out, x, y, {Scale(v[2], h.maxval), Scale(v[1], h.maxval), Scale(v[0], h.maxval)});
        }
      }
    }
    out.depth = h.kind == 1 || h.kind == 4 ? SourceDepth::kBilevel
                : h.channels() == 1        ? SourceDepth::kGrey
                                           : SourceDepth::kColour;
    info.source_width = out.width;
    info.source_height = out.height;
    return true;
  } catch (const std::bad_alloc&) {
    out = Raster{};
    return false;
  }
}

bool EncodePnm(const Raster& img, const EncodeOptions&, std::vector<std::uint8_t>& out) {
  try {
    // The recorded depth decides, not the pixels: colours in a raster marked grey or bilevel are
    // reduced by GreyOf.
    const int kind = img.depth == SourceDepth::kBilevel ? 4 : img.depth == SourceDepth::kGrey ? 5 : 6;
    std::string head = "P" + std::to_string(kind) + "\n" + std::to_string(img.width) + " " +
                       std::to_string(img.height) + "\n" + (kind == 4 ? "" : "255\n");
    out.assign(head.begin(), head.end());
    const std::size_t bit_line = (static_cast<std::size_t>(img.width) + 7) / 8;
    std::vector<std::uint8_t> line;
    for (int y = img.height - 1; y >= 0; --y) {
      const std::uint8_t* row = img.Row(y);
      if (kind == 4) {
        // Cleared for each row, because the loop below only sets bits; padding bits at the row's
        // end stay 0.
        line.assign(bit_line, 0);
        // Dark pixels set a bit, as 1 is black: x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < img.width; ++x)
          if (io::GreyOf(row + 3 * x) < 128) line[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        out.insert(out.end(), line.begin(), line.end());
      } else if (kind == 5) {
        for (int x = 0; x < img.width; ++x) out.push_back(io::GreyOf(row + 3 * x));
      } else {
        for (int x = 0; x < img.width; ++x) {
          out.push_back(row[3 * x + 2]);
          out.push_back(row[3 * x + 1]);
          out.push_back(row[3 * x]);
        }
      }
    }
    return true;
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
}

}  // namespace

const Codec kPnmCodec = {kTypePnm, "pnm", Sniff, DecodePnm, EncodePnm};

}  // namespace codecs
