// The EXIF readers over any bytes: the tolerant reader on a payload and on a
// JPEG in memory, the strict leading-block parse and the camera summary on a
// file holding the bytes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_file.h"
#include "imaging/exif_date.h"
#include "imaging/exif_reader.h"
#include "imaging/exif_test_blocks.h"

namespace {

using fuzz::Require;
using fuzz::ScratchFile;

void Run(const std::uint8_t* data, std::size_t size) {
  exif::ExifRecord r;
  if (exif::ParseExifPayload(data, size, r)) {
    Require(r.found, "a parsed payload is found");
    // 19 is the length of "2004:03:03 12:34:56".
    Require(r.date_time.empty() || r.date_time.size() >= 19, "a date text has its 19 columns");
  }
  exif::ExifRecord j;
  // The result is ignored here: bytes that are no JPEG may be refused, but must not crash the
  // reader.
  exif::ReadJpegExif(data, size, j);

  exif_test::Bytes bytes(data, data + size);
  // Without the file holding these very bytes, the comparison of file and memory readers below
  // would mean nothing.
  if (!exif_test::WriteBytes(ScratchFile(), bytes)) return;
  CExifDateReader strict;
  if (strict.ParseFile(ScratchFile())) Require(strict.m_Error == 0, "a parse that dates the file has no error");
  CExifDateReader fallback;
  fallback.Read(ScratchFile());
  exif::ExifRecord f;
  const bool from_file = exif::ReadJpegExifFile(ScratchFile(), f);
  // Only the two return values are compared, not the records they fill.
  Require(from_file == exif::ReadJpegExif(data, size, j), "the file and memory readers agree");
  ExifSummary summary;
  summary.Read(ScratchFile(), true);
}

std::vector<fuzz::Bytes> Seeds() {
  using namespace exif_test;
  // The three dates differ, so a seed can tell the date tags apart.
  const Bytes be = BuildExifPayload(
      true, {Ascii(271, "Maker Name"), Ascii(272, "Model"), Short(274, 6), Ascii(306, "2004:03:03 12:34:56")},
      {Rational(33434, 1, 250), Rational(33437, 28, 10), Short(34855, 400), Ascii(36867, "2004:03:01 08:00:00"),
       Ascii(36868, "2004:03:01 08:00:01"), SRational(37377, 8, 1), Rational(37378, 6, 1), Short(37383, 5),
       Short(37385, 1), Rational(37386, 50, 1)});
  // Here the date has type 7, undefined, instead of ASCII; its count of 20 is the 19 characters
  // and the closing zero.
  const Bytes le = BuildExifPayload(false, {Ascii(271, "M"), Ascii(306, "2010:12:31 23:59:59")},
                                    {Tag{36867, 7, 20, {}, std::string("2004:03:01 08:00:00") + '\0'}});
  // Each payload also goes in bare, since ParseExifPayload expects no JPEG around it while
  // ReadJpegExif does.
  return {be, le, JpegWithExif(be), JpegWithExif(le, true)};
}

}  // namespace

MORVU_FUZZ_TARGET(exif, Run, Seeds);
