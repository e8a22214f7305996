// The frame size of a JPEG without decoding it: a walk over the marker
// segments up to the first frame header, bounded by the bytes present.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The frame size of a JPEG file without decoding it; true when a frame header
// was found before the first scan.
bool ReadJpegSize(const std::string& path, int& width, int& height);
// The same over bytes in memory.
bool ReadJpegSizeFromBytes(const std::uint8_t* data, std::size_t size, int& width, int& height);
