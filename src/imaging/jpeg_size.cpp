// The JPEG marker walk; a file is read whole, then walked in memory.
#include "imaging/jpeg_size.h"

#include <optional>
#include <vector>

#include "imaging/codecs/picture_file.h"
#include "platform/file_io.h"
#include "platform/file_status.h"

bool ReadJpegSizeFromBytes(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != 0xD8) return false;
  auto be16 = [data](std::size_t at) { return (data[at] << 8) | data[at + 1]; };
  std::size_t pos = 2;
  while (pos < size) {
    while (pos < size && data[pos] != 0xFF) ++pos;
    // Any number of 0xFF fill bytes may stand before the marker code.
    while (pos + 1 < size && data[pos + 1] == 0xFF) ++pos;
    if (pos + 1 >= size) return false;
    const std::uint8_t marker = data[pos + 1];
    switch (marker) {
      case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
      case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        if (pos + 8 >= size) return false;
        height = be16(pos + 5);
        width = be16(pos + 7);
        return true;
      case 0xDA:  // start of scan: no frame header came before the picture data
      case 0xD9:  // end of image
        return false;
      default:
        break;
    }
    // Markers that stand alone carry no length.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      pos += 2;
      continue;
    }
    if (pos + 3 >= size) return false;
    const std::size_t length = static_cast<std::size_t>(be16(pos + 2));
    if (length < 2) return false;
    pos += length + 2;
  }
  return false;
}

bool ReadJpegSize(const std::string& path, int& width, int& height) {
  if (GetFileSizeStat(path) < 0 || !platform::IsRegularFile(path)) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = codecs::ReadPictureFile(path, codecs::kTypeJpeg);
  if (!bytes) return false;
  return ReadJpegSizeFromBytes(bytes->data(), bytes->size(), width, height);
}
