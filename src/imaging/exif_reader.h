// Our own EXIF reader: walks the TIFF structure of an APP1 "Exif" payload (IFD0
// and the EXIF sub-IFD, either byte order) and picks out the camera data the
// program shows. Every offset, count and value is checked against the block;
// a directory that does not fit, or one reached twice, makes the block unread.
// Pure functions over bytes, no global state; safe on any input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace exif {

struct ExifRecord {
  bool found = false;        // an EXIF block with a readable first directory
  std::string maker;         // tag 271, as stored (up to its first zero byte)
  std::string model;         // tag 272
  std::string date_time;     // 36868, else 36867, else 306; empty when none is usable
  int orientation = 0;       // tag 274; 0 when absent
  int flash = -1;            // tag 37385; -1 when absent
  double focal_length = 0;   // tag 37386, millimetres
  double exposure_time = 0;  // tag 33434, else from ShutterSpeedValue 37377; seconds
  double f_number = 0;       // tag 33437, else from ApertureValue 37378
  int metering_mode = -1;    // tag 37383; -1 when absent
  int iso = 0;               // tag 34855; 0 when absent
};

// Parses an APP1 payload that begins with "Exif" and two zero bytes.
// False (and found false) when it is no readable EXIF block.
bool ParseExifPayload(const std::uint8_t* data, std::size_t size, ExifRecord& out);

// Finds the first APP1 "Exif" segment of a JPEG in memory, wherever it lies
// before the start of scan, and parses it.
bool ReadJpegExif(const std::uint8_t* data, std::size_t size, ExifRecord& out);

// The same for a JPEG file; reads only the segments before the first EXIF block.
bool ReadJpegExifFile(const std::string& path, ExifRecord& out);

}  // namespace exif
