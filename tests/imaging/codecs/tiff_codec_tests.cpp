/*
 * TIFF files are written directly with libtiff, so the decoder is tested on layouts the project's
 * own encoder need not produce. A Page describes one directory, WriteTiff turns a list of them
 * into file bytes, and the decoded Raster is compared at chosen pixels. The other tests start from
 * the project's encoder: one checks a lossless round trip, and one patches tags in a good file
 * with SetLongTag and expects refusal.
 */
#include <tiffio.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "library_codec_fixtures.h"

using namespace codec_fixtures;
using codecs::Raster;
using codecs::SourceDepth;

namespace {

// One page of a fixture, its rows packed as TIFF stores them, top row first.
struct Page {
  int w, h;
  std::uint16_t bits, samples, photometric, compression;
  std::vector<std::vector<std::uint8_t>> rows;
  std::uint16_t extra_alpha = 0;  // EXTRASAMPLE_* of one extra sample, or 0
  std::vector<std::uint16_t> colour_map;  // r then g then b, 2^bits each
  int tile = 0;                            // tile side, or 0 for strips
};

// Extra alpha, colour map and tile side keep their defaults, which mean none; a caller that needs
// one sets it on the returned page.
Page MakePage(int w, int h, std::uint16_t bits, std::uint16_t samples, std::uint16_t photometric,
              std::uint16_t compression, std::vector<std::vector<std::uint8_t>> rows) {
  Page p;
  p.w = w;
  p.h = h;
  p.bits = bits;
  p.samples = samples;
  p.photometric = photometric;
  p.compression = compression;
  p.rows = std::move(rows);
  return p;
}

// Writes the pages straight through libtiff into a file and hands back its bytes.
std::vector<std::uint8_t> WriteTiff(const std::vector<Page>& pages) {
  // The name is the same on each call, so one call has to write, read back and remove the file
  // before another begins.
  const std::string path = testing::TempDir() + "morvu_tiff_fixture.tif";
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  EXPECT_NE(tif, nullptr);
  // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded above
  // and the null handle is kept from libtiff here.
  if (tif == nullptr) return {};
  for (const Page& p : pages) {
    // The layout tags go in before any pixel data, since libtiff sizes its strips, tiles and
    // compressor from them at the first write.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, p.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, p.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, p.compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (p.extra_alpha != 0) TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &p.extra_alpha);
    if (!p.colour_map.empty()) {
      // libtiff takes the map as three separate arrays. With 8 bits the vector holds 768 entries,
      // so n is 256 and green starts at 256, blue at 512.
      const std::size_t n = p.colour_map.size() / 3;
      TIFFSetField(tif, TIFFTAG_COLORMAP, p.colour_map.data(), p.colour_map.data() + n, p.colour_map.data() + 2 * n);
    }
    if (p.tile > 0) {
      TIFFSetField(tif, TIFFTAG_TILEWIDTH, p.tile);
      TIFFSetField(tif, TIFFTAG_TILELENGTH, p.tile);
      // Bytes per pixel, 3 for 8-bit RGB. Tiled pages need whole-byte pixels: at 1 bit this
      // division would give 0.
      const std::size_t px = p.samples * p.bits / 8;
      std::vector<std::uint8_t> tile(static_cast<std::size_t>(p.tile) * p.tile * px);
      for (int ty = 0; ty < p.h; ty += p.tile)
        for (int tx = 0; tx < p.w; tx += p.tile) {
          // Edge tiles are written at full size, so the part outside the picture is zeroed rather
          // than left with the previous tile's pixels. For a 20 pixel width and tile side 16, the
          // second tile holds 4 real columns.
          std::fill(tile.begin(), tile.end(), 0);
          for (int y = 0; y < p.tile && ty + y < p.h; ++y)
            for (int x = 0; x < p.tile && tx + x < p.w; ++x)
              for (std::size_t k = 0; k < px; ++k)
                tile[(static_cast<std::size_t>(y) * p.tile + x) * px + k] = p.rows[ty + y][(tx + x) * px + k];
          TIFFWriteTile(tif, tile.data(), static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), 0, 0);
        }
    } else {
      // Two rows per strip makes taller pages span several strips; the four-row RGBA page gets
      // two.
      TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2);
      for (int y = 0; y < p.h; ++y) {
        // The scanline call wants a writable buffer and the page is const, so it gets a copy of
        // the row.
        auto row = p.rows[y];
        TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0);
      }
    }
    // Closes off this page's directory, so the tags set in the next pass belong to a new page.
    TIFFWriteDirectory(tif);
  }
  // Closing flushes the file and must come before it is read back.
  TIFFClose(tif);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

// Rows of a w x h RGB picture whose colour says where it is.
std::vector<std::vector<std::uint8_t>> RgbRows(int w, int h, int channels = 3) {
  std::vector<std::vector<std::uint8_t>> rows(h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Stored as red, green, blue. Values stay exact up to x or y = 25, and alpha up to x = 5;
      // beyond that they wrap in the byte.
      rows[y].insert(rows[y].end(), {std::uint8_t(x * 10), std::uint8_t(y * 10), 99});
      if (channels == 4) rows[y].push_back(static_cast<std::uint8_t>(x * 50));
    }
  return rows;
}

TEST(TiffCodec, ReadsFirstPageOfCommonLayouts) {
  struct Case {
    const char* name;
    std::vector<Page> pages;
    SourceDepth depth;
    // Each entry gives x, y, the colour as blue, green, red, and alpha, which is -1 in the cases
    // without an alpha channel. Tiled pixel (17, 3) is stored as 170, 30, 99 and so listed as 99,
    // 30, 170.
    std::vector<Expect> pixels;
    // Alpha pictures pass through colours multiplied by alpha: a clear pixel comes
    // back black, the others within one step.
    int tolerance = 0;
  };
  Page rgba = MakePage(5, 4, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_LZW, RgbRows(5, 4, 4));
  rgba.extra_alpha = EXTRASAMPLE_UNASSALPHA;
  Page palette = MakePage(4, 1, 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, {{0, 1, 2, 1}});
  palette.colour_map.assign(3 * 256, 0);
  palette.colour_map[1] = 0xFFFF;            // index 1 red
  palette.colour_map[256 + 2] = 0x8080;      // index 2 mid green
  Page tiled = MakePage(20, 20, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, RgbRows(20, 20));
  tiled.tile = 16;
  std::vector<std::vector<std::uint8_t>> rgb16(1);
  // The samples are 0x1000, 0x8000 and 0xFFFF; their high bytes give red 16, green 128 and blue
  // 255.
  rgb16[0] = {0x00, 0x10, 0x00, 0x80, 0xFF, 0xFF};  // host byte order, little end first
  // In the bilevel row a set bit is black, because zero means white: 0x80 blackens x = 0 and 0x40
  // in the second byte blackens x = 9. The two pages differ in size, so decoding the wrong one
  // would show in the width.
  const std::vector<Case> cases = {
      {"grey 8", {MakePage(3, 2, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, {{0, 100, 200}, {7, 8, 9}})},
       SourceDepth::kGrey, {{1, 0, {100, 100, 100}, -1}, {2, 1, {9, 9, 9}, -1}}},
      {"bilevel, white is zero", {MakePage(10, 1, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_PACKBITS, {{0x80, 0x40}})},
       SourceDepth::kBilevel, {{0, 0, {0, 0, 0}, -1}, {1, 0, {255, 255, 255}, -1}, {9, 0, {0, 0, 0}, -1}}},
      {"palette", {palette}, SourceDepth::kPalette,
       {{0, 0, {0, 0, 0}, -1}, {1, 0, {0, 0, 255}, -1}, {2, 0, {0, 128, 0}, -1}}},
      {"rgba, lzw", {rgba}, SourceDepth::kColour, {{0, 0, {0, 0, 0}, 0}, {4, 3, {99, 30, 40}, 200}, {2, 1, {99, 10, 20}, 100}}, 1},
      {"rgb 16", {MakePage(1, 1, 16, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, rgb16)}, SourceDepth::kColour,
       {{0, 0, {255, 128, 16}, -1}}},
      {"tiled, deflate", {tiled}, SourceDepth::kColour,
       {{0, 0, {99, 0, 0}, -1}, {17, 3, {99, 30, 170}, -1}, {19, 19, {99, 190, 190}, -1}}},
      {"two pages", {MakePage(2, 2, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, RgbRows(2, 2)),
                     MakePage(9, 9, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, RgbRows(9, 9))},
       SourceDepth::kColour, {{1, 1, {99, 10, 10}, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster img;
    // The type is passed as unknown, so the file must also be recognised by its content.
    ASSERT_TRUE(DecodeAs(WriteTiff(c.pages), codecs::kTypeUnknown, img));
    EXPECT_EQ(img.width, c.pages[0].w);
    EXPECT_EQ(img.height, c.pages[0].h);
    EXPECT_EQ(img.frames, static_cast<int>(c.pages.size()));
    EXPECT_EQ(img.depth, c.depth);
    ASSERT_NO_FATAL_FAILURE(ExpectPixels(img, c.pixels, c.tolerance));
  }
}

TEST(TiffCodec, RoundTripIsLossless) {
  struct Case {
    int w, h;
  };
  for (const Case& c : std::vector<Case>{{1, 1}, {5, 3}, {130, 67}, {3, 300}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Raster src = Noise(c.w, c.h);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codecs::Encode(src, codecs::kTypeTiff, {}, bytes));
    Raster back;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeTiff, back));
    EXPECT_EQ(MaxDifference(src, back), 0);
    EXPECT_EQ(back.frames, 1);
  }
}

// Puts a LONG value into the first page's entry for `tag`.
void SetLongTag(std::vector<std::uint8_t>& f, std::uint16_t tag, std::uint32_t value) {
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(f[at] | f[at + 1] << 8); };
  // Bytes 4 to 7 hold the offset of the first directory, low byte first.
  const std::size_t ifd = f[4] | f[5] << 8 | f[6] << 16 | static_cast<std::size_t>(f[7]) << 24;
  const int n = u16(ifd);
  for (int i = 0; i < n; ++i) {
    // A directory is a two-byte count followed by 12-byte entries: tag at 0, type at 2, count at
    // 4, value at 8. Entry 1 therefore starts at ifd + 14.
    const std::size_t e = ifd + 2 + 12 * static_cast<std::size_t>(i);
    if (u16(e) != tag) continue;
    // The type is forced to LONG because a size stored as SHORT could not hold 100000. The count
    // is left as it was.
    f[e + 2] = TIFF_LONG;
    f[e + 3] = 0;
    for (int k = 0; k < 4; ++k) f[e + 8 + k] = static_cast<std::uint8_t>(value >> (8 * k));
    return;
  }
  // Without this a missing tag would leave the file undamaged and the caller's test would mislead.
  ADD_FAILURE() << "no tag " << tag;
}

TEST(TiffCodec, RefusesDamagedInput) {
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(codecs::Encode(Gradient(40, 30), codecs::kTypeTiff, {}, good));
  ASSERT_EQ(good[0], 'I');  // the lies below patch a little-endian file
  Raster out;
  ExpectCutsRefused(good, good.size(), codecs::kTypeTiff);
  struct Lie {
    const char* name;
    std::uint32_t w, h;
  };
  // Only the declared size changes; the strips still hold 40 x 30 pixels. 100000 squared is 10^10,
  // more than 32 bits can count, and 16384 squared is 268435456.
  for (const Lie& lie : std::vector<Lie>{{"100000 square", 100000, 100000},
                                         {"at the pixel cap, a few bytes long", 16384, 16384},
                                         {"zero high", 40, 0}}) {
    SCOPED_TRACE(lie.name);
    auto bad = good;
    SetLongTag(bad, TIFFTAG_IMAGEWIDTH, lie.w);
    SetLongTag(bad, TIFFTAG_IMAGELENGTH, lie.h);
    EXPECT_FALSE(DecodeAs(bad, codecs::kTypeTiff, out));
  }
  {
    SCOPED_TRACE("strip past the end of the file");
    auto bad = good;
    // If the entry counts several strips, these four bytes locate the offset array instead of a
    // strip; either way the reader is sent past the end.
    SetLongTag(bad, TIFFTAG_STRIPOFFSETS, static_cast<std::uint32_t>(good.size() + 10));
    EXPECT_FALSE(DecodeAs(bad, codecs::kTypeTiff, out));
  }
  auto wrong_magic = good;
  // Byte 2 is the low byte of the TIFF version number, which must be 42.
  wrong_magic[2] = 41;
  EXPECT_FALSE(DecodeAs(wrong_magic, codecs::kTypeTiff, out));
}

}  // namespace
