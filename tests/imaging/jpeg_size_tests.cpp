/*
 * Builds small JPEG byte strings by hand and checks the size read from them, first in memory
 * through ReadJpegSizeFromBytes and then from disk through ReadJpegSize. The table test walks the
 * marker rules case by case, and the truncation test cuts one stream at every length. Both pass an
 * explicit byte count, since the data contains zero bytes.
 */
#include "imaging/jpeg_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace {

using FileHelpers = TempFolderTest;

// Appending char by char keeps zero bytes. Each int is cut to its low byte, so callers split
// larger numbers themselves.
std::string Bytes(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s += static_cast<char>(b);
  return s;
}

}  // namespace

TEST(JpegSize, FrameHeaderFoundInMarkerStream) {
  const std::string soi = Bytes({0xFF, 0xD8});
  // SOFn: FF Cn, length 17, precision 8, height, width.
  auto sof = [](int code, int h, int w) {
    // Both sizes are big-endian, height first: 480 is 01 E0 and 640 is 02 80. The length claims 17
    // bytes but fewer follow, so the passing cases need no complete segment.
    return Bytes({0xFF, code, 0x00, 0x11, 0x08, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 0x03});
  };
  const std::string app1 = Bytes({0xFF, 0xE1, 0x00, 0x06, 'E', 'x', 'i', 'f'});
  const std::string sos = Bytes({0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6});
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    int w, h;
  };
  const std::vector<Case> cases = {
      {"baseline", soi + sof(0xC0, 480, 640), true, 640, 480},
      {"progressive after APP1", soi + app1 + sof(0xC2, 3000, 4000), true, 4000, 3000},
      {"fill bytes before the marker", soi + Bytes({0xFF, 0xFF, 0xFF}) + sof(0xC0, 2, 3).substr(1),
       true, 3, 2},
      {"restart marker without length", soi + Bytes({0xFF, 0xD0}) + sof(0xC1, 7, 9), true, 9, 7},
      {"not a JPEG", Bytes({0x89, 'P', 'N', 'G'}) + sof(0xC0, 1, 1), false, 0, 0},
      {"too short", Bytes({0xFF}), false, 0, 0},
      {"only SOI", soi, false, 0, 0},
      {"segment runs past the end", soi + Bytes({0xFF, 0xE1, 0x40, 0x00, 1, 2}), false, 0, 0},
      {"frame fields cut off", soi + sof(0xC0, 480, 640).substr(0, 7), false, 0, 0},
      {"scan before any frame", soi + sos + sof(0xC0, 1, 1), false, 0, 0},
      {"end of image", soi + Bytes({0xFF, 0xD9}) + sof(0xC0, 1, 1), false, 0, 0},
      {"segment length below 2", soi + Bytes({0xFF, 0xE0, 0x00, 0x01}) + sof(0xC0, 1, 1), false, 0,
       0},
      {"DHT is no frame marker", soi + Bytes({0xFF, 0xC4, 0x00, 0x02}) + sof(0xC3, 5, 6), true, 6,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No picture has a side of -7, so a success that leaves either output unset fails below.
    int w = -7, h = -7;
    const bool ok = ReadJpegSizeFromBytes(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                          c.bytes.size(), w, h);
    EXPECT_EQ(ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

TEST(JpegSize, EveryTruncationStaysInsideTheData) {
  const std::string full =
      Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, 0xFF, 0xD0, 0xFF, 0xC2, 0x00,
             0x11, 0x08, 0x00, 0x10, 0x00, 0x20, 0x03});
  // Two SOI bytes, six of APP0, three of fill and restart marker, and nine from FF C2 to the
  // width's end make 20.
  const std::size_t sof_end = 20;  // one past the width's low byte
  for (std::size_t n = 0; n <= full.size(); ++n) {
    SCOPED_TRACE(n);
    // An exact-size heap copy, so that a read past the end is caught.
    std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
    int w = 0, h = 0;
    const bool ok = ReadJpegSizeFromBytes(cut.data(), cut.size(), w, h);
    // The component count at index 20 is not needed: a cut of 20 bytes already succeeds.
    EXPECT_EQ(ok, n >= sof_end);
    if (ok) {
      EXPECT_EQ(w, 32);
      EXPECT_EQ(h, 16);
    }
  }
}

TEST_F(FileHelpers, JpegSizeFromFile) {
  const std::string p = Write(
      "a.jpg", Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03}));
  int w = 0, h = 0;
  EXPECT_TRUE(ReadJpegSize(p, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_FALSE(ReadJpegSize(dir_ + "missing.jpg", w, h));
  EXPECT_FALSE(ReadJpegSize(dir_, w, h));  // a folder
}
