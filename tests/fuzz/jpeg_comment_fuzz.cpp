// The comment segment reader and writer over any file: reading never leaves the
// file, and a write that reports success leaves the text readable.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_file.h"
#include "imaging/exif_test_blocks.h"
#include "imaging/jpeg_comment.h"

namespace {

using fuzz::Require;
using fuzz::ScratchFile;

void Run(const std::uint8_t* data, std::size_t size) {
  // The input is kept in memory because the calls below rewrite the file in place; it serves both
  // as the reference for a refused write and as the source for restoring the file.
  const exif_test::Bytes bytes(data, data + size);
  if (!exif_test::WriteBytes(ScratchFile(), bytes)) return;
  std::string text;
  ReadJpegComment(ScratchFile(), text);
  const bool written = WriteJpegComment(ScratchFile(), "fuzz words");
  if (!written) {
    Require(exif_test::ReadBytes(ScratchFile()) == bytes, "a refused write leaves the file as it was");
    return;
  }
  std::string back;
  Require(ReadJpegComment(ScratchFile(), back) && back == "fuzz words", "a written comment reads back");
  // Puts the input back, so that the insertion meets the original segments and not the comment
  // just written.
  exif_test::WriteBytes(ScratchFile(), bytes);
  if (InsertJpegComment(ScratchFile(), "")) {
    // Only the presence of a comment is checked here, not its text, since the input may already
    // hold comments of its own.
    Require(ReadJpegComment(ScratchFile(), back), "an inserted comment is found");
  }
}

std::vector<fuzz::Bytes> Seeds() {
  using exif_test::AppendSegment;
  using exif_test::Bytes;
  Bytes with_comment = {0xFF, 0xD8};
  AppendSegment(with_comment, 0xE0, exif_test::JfifContent());
  AppendSegment(with_comment, 0xFE, {'o', 'l', 'd'});
  AppendSegment(with_comment, 0xFE, {'t', 'w', 'o'});
  AppendSegment(with_comment, 0xDB, Bytes(65, 1));
  AppendSegment(with_comment, 0xDA, {1, 1, 0, 0, 63, 0});
  // In scan data 0xFF 0x00 stands for a plain 0xFF byte, so only the closing 0xFF 0xD9 is a marker
  // here.
  with_comment.insert(with_comment.end(), {0x12, 0xFF, 0x00, 0xFF, 0xD9});
  Bytes exif_first = exif_test::JpegWithExif(
      exif_test::BuildExifPayload(false, {exif_test::Ascii(271, "Maker")}, {}));
  Bytes dqt_first = {0xFF, 0xD8};
  AppendSegment(dqt_first, 0xDB, Bytes(65, 1));
  // 0xFF 0xD0 is a restart marker and carries no length field, unlike the table segment before it.
  dqt_first.insert(dqt_first.end(), {0xFF, 0xD0, 0xFF, 0xD9});
  return {with_comment, exif_first, dqt_first};
}

}  // namespace

MORVU_FUZZ_TARGET(jpeg_comment, Run, Seeds);
