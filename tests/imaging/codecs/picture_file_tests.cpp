// Reading picture files: a PNG or JPEG is read only up to its end, whatever
// follows it; other formats past the decoders' bound are refused unread; a
// FIFO is refused without blocking.
#include "imaging/codecs/picture_file.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imaging/codecs/codec.h"
#include "imaging/codecs/codec_fixture_files.h"
#include "imaging/codecs/library_codec_fixtures.h"
#include "imaging/jpeg_writer.h"
#include "platform/fifo_guard.h"
#include "platform/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The ll suffix keeps the product in 64 bits. The size lies past 4 GiB on purpose: cut to 32 bits
// it would look like 1 GiB.
constexpr off_t kFiveGiB = 5ll * 1024 * 1024 * 1024;

Bytes Encoded(int type, const codecs::EncodeOptions& opt = {}) {
  Bytes out;
  EXPECT_TRUE(codecs::Encode(codec_fixtures::Gradient(40, 30), type, opt, out));
  return out;
}

// A JPEG whose EXIF segment carries a thumbnail with its own end marker.
Bytes JpegWithThumbnail() {
  codecs::EncodeOptions opt;
  // The bytes 0xFF 0xD9 inside the payload look like the end of the picture. A reader has to step
  // over the segment by its length; a plain search for the marker would stop here and return a
  // truncated file.
  std::vector<std::uint8_t> app1 = {'E', 'x', 'i', 'f', 0, 0, 0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9, 4};
  opt.jpeg_markers.push_back({0xE1, app1});
  return Encoded(codecs::kTypeJpeg, opt);
}

Bytes ProgressiveJpeg() {
  // A progressive file has several scans, so the end of the first scan's data is not the end of
  // the picture. Each row holds 64 * 3 samples, matching the width and the three components.
  return jpeg_writer::WriteJpeg(
      64, 48, 3, JCS_RGB, 85, [](int y, JSAMPLE* row) {
        for (int x = 0; x < 64 * 3; ++x) row[x] = static_cast<JSAMPLE>((x * 5 + y * 11) & 0xFF);
      },
      [](jpeg_compress_struct& c) { jpeg_simple_progression(&c); });
}

// Writes `picture` and makes the file `total` bytes long (a sparse tail of zeros).
void WriteWithTail(const std::string& path, const Bytes& picture, off_t total) {
  // O_TRUNC matters because the cases of one test reuse the same path. ftruncate then extends the
  // file without writing the zeros, so 5 GiB takes hardly any disk space; a total equal to the
  // picture's size adds no tail.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, picture.data(), picture.size()), static_cast<ssize_t>(picture.size()));
  ASSERT_EQ(ftruncate(fd, total), 0);
  close(fd);
}

TEST(PictureFile, APictureFollowedByGigabytesOfZerosIsReadOnlyToItsEnd) {
  TempFolder dir;
  struct Case {
    const char* name;
    Bytes picture;
    int type;  // as the caller passes it
  };
  const Case cases[] = {
      {"png, type by content", Encoded(codecs::kTypePng), 0},
      {"png, type given", Encoded(codecs::kTypePng), codecs::kTypePng},
      {"jpeg", Encoded(codecs::kTypeJpeg), codecs::kTypeJpeg},
      {"jpeg with a thumbnail's end marker in a segment", JpegWithThumbnail(), 0},
      {"progressive jpeg (several scans)", ProgressiveJpeg(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "big";
    WriteWithTail(path, c.picture, kFiveGiB);
    const std::optional<Bytes> bytes = codecs::ReadPictureFile(path, c.type);
    ASSERT_TRUE(bytes.has_value()) << std::strerror(errno);
    // Equality with the original bytes shows both that nothing of the tail came along and that the
    // end was not found too early.
    EXPECT_EQ(*bytes, c.picture);
    codecs::Raster out;
    codecs::DecodeInfo info;
    EXPECT_TRUE(codecs::Decode({bytes->data(), bytes->size()}, c.type, {}, out, info));
  }
}

TEST(PictureFile, APictureWithoutItsEndIsReadWhole) {
  TempFolder dir;
  for (const int type : {codecs::kTypePng, codecs::kTypeJpeg}) {
    SCOPED_TRACE(type);
    Bytes cut = Encoded(type);
    // A PNG end chunk takes 12 bytes and a JPEG end marker 2, so 20 bytes remove either one and
    // some data before it. The reader still returns what is there, because the file is small; the
    // huge PNG in the next test has no end either and is refused.
    cut.resize(cut.size() - 20);
    dir.Write("cut", std::string(cut.begin(), cut.end()));
    EXPECT_EQ(codecs::ReadPictureFile(dir / "cut", 0), std::optional<Bytes>(cut));
  }
}

TEST(PictureFile, OtherFormatsBeyondTheDecodersBoundAreRefusedUnread) {
  TempFolder dir;
  // A row of two 24-bit pixels is 6 bytes padded to 8, so two rows need 16 bytes.
  const Bytes bmp = codec_files::MakeBmp(2, 2, 24, 0, 0, {}, Bytes(16, 0x80));
  WriteWithTail(dir / "small.bmp", bmp, static_cast<off_t>(bmp.size()));
  EXPECT_EQ(codecs::ReadPictureFile(dir / "small.bmp", 0), std::optional<Bytes>(bmp));
  WriteWithTail(dir / "huge.bmp", bmp, kFiveGiB);
  // Cleared first so that EFBIG below can come from this call alone.
  errno = 0;
  EXPECT_FALSE(codecs::ReadPictureFile(dir / "huge.bmp", 0).has_value());
  EXPECT_EQ(errno, EFBIG);
  // A PNG without its end chunk, whose structure breaks off in the zeros.
  Bytes png = Encoded(codecs::kTypePng);
  // The end chunk is a length, a type and a checksum of 4 bytes each, with no data.
  png.resize(png.size() - 12);
  WriteWithTail(dir / "huge.png", png, kFiveGiB);
  EXPECT_FALSE(codecs::ReadPictureFile(dir / "huge.png", 0).has_value());
}

TEST(PictureFile, AFifoInAPicturesPlaceIsRefusedWithoutBlocking) {
  TempFolder dir;
  ASSERT_TRUE(MakeFifo(dir / "p.png"));
  // Starts as true so that the final check also fails if the lambda never ran.
  bool read = true;
  EXPECT_TRUE(ReturnsWithoutBlocking(dir / "p.png",
                                     [&] { read = codecs::ReadPictureFile(dir / "p.png", 0).has_value(); }));
  EXPECT_FALSE(read);
}

}  // namespace
