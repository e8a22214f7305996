/*
 * Checks the GIF codec against files that giflib writes in memory, so the decoder meets
 * interlaced, offset and multi-frame layouts whose contents are known. A fixture starts as frame
 * records, WriteGif turns these into bytes, DecodeAs turns the bytes into a raster, and the tests
 * compare its size, frame count, colours and alpha with the indices put in. Pixel checks count
 * rows from the top, while a raster's own index rows run from the bottom. The later tests send
 * rasters through the encoder and back, then damage good bytes at fixed offsets.
 */
#include <gif_lib.h>

#include <string>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "library_codec_fixtures.h"

using namespace codec_fixtures;
using codecs::Raster;

namespace {

// giflib's write callback. UserData is the vector handed to EGifOpen, and returning n tells giflib
// that the whole block was taken; a smaller count would be a write error.
int Append(GifFileType* gif, const GifByteType* buf, int n) {
  static_cast<std::vector<std::uint8_t>*>(gif->UserData)->insert(
      static_cast<std::vector<std::uint8_t>*>(gif->UserData)->end(), buf, buf + n);
  return n;
}

// One frame of a fixture: its place on the screen and its indices, top row first,
// in display order (the writer interlaces them itself).
struct Frame {
  int left = 0, top = 0, w = 0, h = 0;
  bool interlaced = false;
  std::vector<std::uint8_t> indices;
  // NO_TRANSPARENT_COLOR is -1, so WriteGif writes a graphics control block just for frames whose
  // value is 0 or more.
  int transparent = NO_TRANSPARENT_COLOR;
  // Empty means the global map applies. The size must be a power of two, since GifMakeMapObject
  // returns null for other counts and the frame would then use the global map.
  std::vector<GifColorType> local_map;
};

Frame MakeFrame(int left, int top, int w, int h, bool interlaced, std::vector<std::uint8_t> indices,
                int transparent = NO_TRANSPARENT_COLOR) {
  Frame f;
  f.left = left;
  f.top = top;
  f.w = w;
  f.h = h;
  f.interlaced = interlaced;
  f.indices = std::move(indices);
  f.transparent = transparent;
  return f;
}

// Writes a fixture straight through giflib: every frame shares the 4-colour global
// map black, red, green, blue unless it brings its own.
std::vector<std::uint8_t> WriteGif(int sw, int sh, const std::vector<Frame>& frames) {
  std::vector<std::uint8_t> out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, Append, &err);
  GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  // The version goes out with the screen descriptor, so it is set first; graphics control blocks
  // belong to the 89a version.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, sw, sh, 2, 0, map);
  for (const Frame& f : frames) {
    // A graphics control block applies to the image after it, so it goes before the image
    // descriptor. Its other fields stay zero: no delay and no disposal rule.
    if (f.transparent >= 0) {
      GraphicsControlBlock gcb{};
      gcb.TransparentColor = f.transparent;
      GifByteType ext[4];
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(EGifGCBToExtension(&gcb, ext)), ext);
    }
    // giflib copies the maps it is given, so this one can be freed as soon as the descriptor is
    // written; the global map is likewise ours to free at the end.
    ColorMapObject* local = f.local_map.empty() ? nullptr
                                                : GifMakeMapObject(static_cast<int>(f.local_map.size()), f.local_map.data());
    EGifPutImageDesc(gif, f.left, f.top, f.w, f.h, f.interlaced, local);
    if (local != nullptr) GifFreeMapObject(local);
    // EGifPutLine stores lines in the order it gets them, so the four interlace passes are laid
    // out here. For 11 rows they give 0 8, then 4, then 2 6 10, then 1 3 5 7 9; for one row, just
    // 0.
    std::vector<int> order;
    if (f.interlaced) {
      for (int y = 0; y < f.h; y += 8) order.push_back(y);
      for (int y = 4; y < f.h; y += 8) order.push_back(y);
      for (int y = 2; y < f.h; y += 4) order.push_back(y);
      for (int y = 1; y < f.h; y += 2) order.push_back(y);
    } else {
      for (int y = 0; y < f.h; ++y) order.push_back(y);
    }
    for (int y : order) {
      // The line is copied because EGifPutLine takes a pointer it may write through.
      std::vector<GifPixelType> line(f.indices.begin() + y * f.w, f.indices.begin() + (y + 1) * f.w);
      EGifPutLine(gif, line.data(), f.w);
    }
  }
  // Closing writes the trailer and frees gif, so the bytes in out are complete only after this
  // call.
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return out;
}

// Indices whose colour tells the row: row y holds index y % 4 except column 0,
// which holds 3 - y % 4.
std::vector<std::uint8_t> RowCoded(int w, int h) {
  // With a width of 5, row 1 is 2 1 1 1 1 and row 2 is 1 2 2 2 2. Column 0 never equals the rest
  // of its row, since 3 - m = m has no whole solution, so a mirrored row is noticed as well as a
  // misplaced one. The indices stay below 4 and fit the global map.
  std::vector<std::uint8_t> v;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) v.push_back(static_cast<std::uint8_t>(x == 0 ? 3 - y % 4 : y % 4));
  return v;
}

// Must match the global map in WriteGif entry by entry: index 1 is {255, 0, 0} there and {0, 0,
// 255} here.
const Bgr kPalette[4] = {{0, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}};  // as BGR

void ExpectColour(const Raster& img, int x, int y, Bgr want) {
  SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
  const Bgr p = PixelAt(img, x, y);
  EXPECT_EQ(p.b, want.b);
  EXPECT_EQ(p.g, want.g);
  EXPECT_EQ(p.r, want.r);
}

// Heights 11 and 9 are no multiples of 8, so the interlace passes end unevenly. The second frame
// of the last case is all red: it must raise the frame count to 2 and leave the pixels alone. The
// frames fill their screens and name no transparent index, so no alpha plane may appear.
TEST(GifCodec, ReadsFirstFrameOnItsScreen) {
  struct Case {
    const char* name;
    int sw, sh;
    std::vector<Frame> frames;
  };
  const std::vector<Case> cases = {
      {"plain", 5, 11, {MakeFrame(0, 0, 5, 11, false, RowCoded(5, 11))}},
      {"interlaced", 5, 11, {MakeFrame(0, 0, 5, 11, true, RowCoded(5, 11))}},
      {"interlaced, one row", 3, 1, {MakeFrame(0, 0, 3, 1, true, RowCoded(3, 1))}},
      {"interlaced, second of two frames ignored", 4, 9,
       {MakeFrame(0, 0, 4, 9, true, RowCoded(4, 9)), MakeFrame(0, 0, 4, 9, false, std::vector<std::uint8_t>(36, 1))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster img;
    ASSERT_TRUE(DecodeAs(WriteGif(c.sw, c.sh, c.frames), codecs::kTypeUnknown, img));
    EXPECT_EQ(img.width, c.sw);
    EXPECT_EQ(img.height, c.sh);
    EXPECT_EQ(img.frames, static_cast<int>(c.frames.size()));
    EXPECT_EQ(img.depth, codecs::SourceDepth::kPalette);
    EXPECT_TRUE(img.alpha.empty());
    for (int y = 0; y < c.sh; ++y) {
      ExpectColour(img, 0, y, kPalette[3 - y % 4]);
      ExpectColour(img, c.sw - 1, y, kPalette[y % 4]);
    }
  }
}

TEST(GifCodec, TransparencyAndUncoveredScreenBecomeClear) {
  {
    SCOPED_TRACE("transparent index");
    Frame f = MakeFrame(0, 0, 4, 4, false, RowCoded(4, 4), 2);
    Raster img;
    ASSERT_TRUE(DecodeAs(WriteGif(4, 4, {f}), codecs::kTypeGif, img));
    ASSERT_EQ(img.alpha.size(), 16u);
    EXPECT_EQ(AlphaAt(img, 1, 2), 0);    // row 2 holds index 2
    EXPECT_EQ(AlphaAt(img, 0, 1), 0);    // column 0 of row 1 holds 3 - 1
    EXPECT_EQ(AlphaAt(img, 1, 1), 255);
    EXPECT_EQ(AlphaAt(img, 1, 3), 255);
  }
  {
    SCOPED_TRACE("frame smaller than the screen, with its own colours");
    // Covers columns 2 to 4 of rows 1 and 2 on a 6 x 4 screen. It has no transparent index, so the
    // alpha plane comes from the uncovered screen alone.
    Frame f = MakeFrame(2, 1, 3, 2, false, {0, 1, 0, 1, 0, 1});
    f.local_map = {{10, 20, 30}, {40, 50, 60}};
    Raster img;
    ASSERT_TRUE(DecodeAs(WriteGif(6, 4, {f}), codecs::kTypeGif, img));
    EXPECT_EQ(img.width, 6);
    EXPECT_EQ(img.height, 4);
    ASSERT_EQ(img.alpha.size(), 24u);
    EXPECT_EQ(AlphaAt(img, 0, 0), 0);
    EXPECT_EQ(AlphaAt(img, 5, 3), 0);
    EXPECT_EQ(AlphaAt(img, 2, 1), 255);
    EXPECT_EQ(AlphaAt(img, 4, 2), 255);
    ExpectColour(img, 2, 1, {30, 20, 10});
    ExpectColour(img, 3, 1, {60, 50, 40});
  }
}

// A few bytes may claim a huge screen or put the frame far out on it; the canvas
// stays within what the frame and a sensible screen cover.
TEST(GifCodec, CanvasBoundedByTheFrame) {
  struct Case {
    const char* name;
    int sw, sh;
    Frame frame;
    int want_w, want_h;
    int want_x, want_y;  // where the frame's top-left lands, top row first
    bool want_alpha;
  };
  // A frame that is pulled back ends at the screen's far edge: 2 x 3 on a 6 x 5 screen lands at 6
  // - 2 = 4 and 5 - 3 = 2, and 4 wide on a 4 wide screen lands at 0. Alpha is wanted just where
  // the canvas is larger than the frame.
  const std::vector<Case> cases = {
      {"frame on a huge screen is decoded alone", 8449, 28929, MakeFrame(0, 0, 2, 3, false, RowCoded(2, 3)), 2, 3, 0,
       0, false},
      {"far offset on a huge screen", 8449, 28929, MakeFrame(8447, 28926, 2, 3, false, RowCoded(2, 3)), 2, 3, 0, 0,
       false},
      {"far offset on a small screen is pulled back onto it", 6, 5, MakeFrame(8447, 28926, 2, 3, false, RowCoded(2, 3)),
       6, 5, 4, 2, true},
      {"frame reaching past the screen is pulled back onto it", 4, 2,
       MakeFrame(3, 0, 4, 2, false, RowCoded(4, 2)), 4, 2, 0, 0, false},
      {"frame larger than the screen sets the canvas", 2, 1, MakeFrame(1, 1, 3, 4, false, RowCoded(3, 4)), 3, 4, 0, 0,
       false},
      {"empty screen", 0, 0, MakeFrame(5, 7, 3, 2, false, RowCoded(3, 2)), 3, 2, 0, 0, false},
      {"small frame on a screen of ordinary size keeps its place", 1024, 1024,
       MakeFrame(1000, 900, 2, 3, false, RowCoded(2, 3)), 1024, 1024, 1000, 900, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = WriteGif(c.sw, c.sh, {c.frame});
    Raster img;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeGif, img));
    EXPECT_EQ(img.width, c.want_w);
    EXPECT_EQ(img.height, c.want_h);
    EXPECT_EQ(img.Stride() * static_cast<std::size_t>(img.height), img.bits.size());
    EXPECT_EQ(!img.alpha.empty(), c.want_alpha);
    // With a wrong size the expected positions could lie outside the raster, so the pixel checks
    // are skipped.
    if (img.width != c.want_w || img.height != c.want_h) continue;
    for (int y = 0; y < c.frame.h; ++y) {
      const int row = c.want_y + y;
      ExpectColour(img, c.want_x, row, kPalette[3 - y % 4]);
      ExpectColour(img, c.want_x + c.frame.w - 1, row, kPalette[y % 4]);
      if (c.want_alpha) {
        EXPECT_EQ(AlphaAt(img, c.want_x, row), 255);
      }
    }
    // In the cases with alpha the frame starts at 4,2 or 1000,900, so the top left corner is
    // uncovered.
    if (c.want_alpha) {
      EXPECT_EQ(AlphaAt(img, 0, 0), 0);
    }
  }
}

TEST(GifCodec, RoundTrip) {
  {
    SCOPED_TRACE("own palette and indices are written as they are");
    Raster src;
    ASSERT_TRUE(src.Allocate(7, 3));
    // Entries hold blue in the low byte, then green, then red: 0xFF102030 must come back as blue
    // 0x30, green 0x20, red 0x10. The colours are set only here and in the indices, not in the
    // pixel rows, so a match shows that the encoder used the palette.
    src.palette = {0xFF102030u, 0xFFA0B0C0u, 0xFF000000u};
    src.indices.assign(src.IndexStride() * 3, 0);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) src.indices[src.IndexStride() * y + x] = static_cast<std::uint8_t>((x + y) % 3);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codecs::Encode(src, codecs::kTypeGif, {}, bytes));
    Raster back;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeGif, back));
    ASSERT_EQ(back.width, 7);
    ASSERT_EQ(back.height, 3);
    const Bgr want[3] = {{0x30, 0x20, 0x10}, {0xC0, 0xB0, 0xA0}, {0, 0, 0}};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) ExpectColour(back, x, 2 - y, want[(x + y) % 3]);
  }
  struct Case {
    const char* name;
    Raster src;
    int tolerance;
  };
  Raster cube;
  // One pixel for each of the 6 x 6 x 6 = 216 cube colours, in steps of 51: x gives blue, y % 6
  // green and y / 6 red. The last pixel, x = 5 and y = 35, is 255 in all three.
  cube.Allocate(6, 36);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 6; ++x) {
      std::uint8_t* p = cube.Row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(x * 51);
      p[1] = static_cast<std::uint8_t>(y % 6 * 51);
      p[2] = static_cast<std::uint8_t>(y / 6 * 51);
    }
  // Half a step of 51 is 25.5, which rounds up to the 26 allowed for colours that lie between cube
  // entries.
  const std::vector<Case> cases = {
      {"cube colours come back exactly", cube, 0},
      {"any colour comes back within half a cube step", Gradient(50, 40), 26},
      {"noise", Noise(17, 9), 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codecs::Encode(c.src, codecs::kTypeGif, {}, bytes));
    Raster back;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeGif, back));
    // A negative result would pass the upper bound below, so it is ruled out first.
    EXPECT_GE(MaxDifference(c.src, back), 0);
    EXPECT_LE(MaxDifference(c.src, back), c.tolerance);
    EXPECT_TRUE(back.alpha.empty());
  }
  {
    SCOPED_TRACE("alpha below half becomes the clear colour");
    Raster src = Gradient(8, 8);
    // The first four rows of eight get alpha 10, the last four 250. GIF can mark a pixel just as
    // clear or not, so they return as 0 and 255.
    for (int i = 0; i < 64; ++i) src.alpha.push_back(i < 32 ? 10 : 250);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(codecs::Encode(src, codecs::kTypeGif, {}, bytes));
    Raster back;
    ASSERT_TRUE(DecodeAs(bytes, codecs::kTypeGif, back));
    ASSERT_EQ(back.alpha.size(), 64u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(back.alpha[i], i < 32 ? 0 : 255) << i;
  }
}

TEST(GifCodec, RefusesDamagedInput) {
  const auto good = WriteGif(20, 30, {MakeFrame(0, 0, 20, 30, true, RowCoded(20, 30))});
  Raster out;
  // Only the trailer may be missing: the first frame is then whole.
  ExpectCutsRefused(good, good.size() - 1, codecs::kTypeGif);
  // GIF fields are little-endian: 60000 is 0xEA60 and is stored as 60 EA.
  auto put16 = [](std::vector<std::uint8_t>& f, std::size_t at, int v) {
    f[at] = static_cast<std::uint8_t>(v);
    f[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  // Screen size at 6; the frame's descriptor follows the 12-byte global map at 13+12.
  const std::size_t frame = 13 + 12;
  ASSERT_EQ(good[frame], 0x2C);
  {
    SCOPED_TRACE("screen 60000 square");
    auto bad = good;
    // Unlike the 8449 x 28929 screen above, which falls back to the frame alone, this size must
    // fail even though the frame is good.
    put16(bad, 6, 60000);
    put16(bad, 8, 60000);
    EXPECT_FALSE(DecodeAs(bad, codecs::kTypeGif, out));
  }
  {
    SCOPED_TRACE("frame 16000 square in a few bytes");
    auto bad = good;
    // After the separator come left and top at 1 and 3, then width at 5 and height at 7. The pixel
    // data still holds just 20 x 30 indices.
    put16(bad, frame + 5, 16000);
    put16(bad, frame + 7, 16000);
    EXPECT_FALSE(DecodeAs(bad, codecs::kTypeGif, out));
  }
  {
    SCOPED_TRACE("wrong magic");
    auto bad = good;
    // GIF is followed by an unknown version, 90a, so checking the first three letters is not
    // enough.
    bad[3] = '9';
    bad[4] = '0';
    EXPECT_FALSE(DecodeAs(bad, codecs::kTypeGif, out));
  }
}

}  // namespace
