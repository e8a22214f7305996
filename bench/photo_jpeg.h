// Photograph-like JPEGs for the benchmarks: smooth gradients, a fine texture
// and per-pixel noise, so the picture has detail at every frequency and the
// file size of a camera picture; optionally an EXIF block with a shooting date
// as the file's first segment, as cameras write it; and the bare scaled
// decode the benchmarks measure against. Header-only; the JPEG writer is the
// tests' own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/jpeg_writer.h"

namespace benchphoto {

// A JPEG of w x h at the quality; `seed` varies the noise and the colours.
// A progressive file has libjpeg's usual scans (successive approximation).
inline std::vector<std::uint8_t> MakePhotoJpeg(int w, int h, std::uint32_t seed = 12345, int quality = 90,
                                               bool progressive = false) {
  // The texture's terms depend on x, y and x + y alone: tables keep it cheap.
  std::vector<double> sx(static_cast<std::size_t>(w)), cy(static_cast<std::size_t>(h)),
      sxy(static_cast<std::size_t>(w + h));
  for (int x = 0; x < w; ++x) sx[x] = std::sin(x * 0.9);
  for (int y = 0; y < h; ++y) cy[y] = std::cos(y * 0.7);
  for (int s = 0; s < w + h; ++s) sxy[s] = std::sin(s * 0.31);
  const double tint = (seed % 97) / 97.0;
  std::uint32_t noise_state = seed * 2654435761u + 1;
  const auto fill = [&](int y, unsigned char* rgb) {
    const double gg = 255.0 * y / h;
    for (int x = 0; x < w; ++x) {
      noise_state = noise_state * 1664525u + 1013904223u;
      const int noise = static_cast<int>((noise_state >> 24) % 25) - 12;
      const double texture = 20.0 * sx[x] * cy[y] + 12.0 * sxy[x + y];
      const double gr = 255.0 * x / w;
      const double gb = 128 + 100 * std::sin(x * 0.002 + y * 0.003 + tint * 6.0);
      const double v[3] = {gr + texture + noise, gg - texture + noise, gb + 0.5 * texture + noise};
      for (int k = 0; k < 3; ++k)
        rgb[static_cast<std::size_t>(x) * 3 + k] =
            static_cast<unsigned char>(std::clamp(static_cast<int>(v[k]), 0, 255));
    }
  };
  return jpeg_writer::WriteJpeg(w, h, 3, JCS_RGB, quality, fill, [&](jpeg_compress_struct& c) {
    if (progressive) jpeg_simple_progression(&c);
  });
}

// The APP1 payload of a little-endian EXIF block holding DateTimeOriginal
// ("YYYY:MM:DD hh:mm:ss", 19 characters).
inline std::vector<std::uint8_t> ExifDatePayload(const std::string& date) {
  std::vector<std::uint8_t> p = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0};
  auto u16 = [&](unsigned v) { p.push_back(v & 0xFF); p.push_back(v >> 8 & 0xFF); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
  // IFD0 at 8: one entry, the EXIF directory pointer.
  u16(1);
  u16(34665); u16(4); u32(1); u32(26);
  u32(0);
  // The EXIF directory at 26: one entry, the date text stored after it at 44.
  u16(1);
  u16(36867); u16(2); u32(20); u32(44);
  u32(0);
  for (char ch : date.substr(0, 19)) p.push_back(static_cast<std::uint8_t>(ch));
  p.resize(6 + 44 + 20, 0);
  return p;
}

// The JPEG with the encoder's JFIF segment replaced by the EXIF block.
inline std::vector<std::uint8_t> WithExifDate(const std::vector<std::uint8_t>& jpeg, const std::string& date) {
  const std::vector<std::uint8_t> payload = ExifDatePayload(date);
  std::vector<std::uint8_t> out;
  out.reserve(jpeg.size() + payload.size() + 6);
  for (unsigned b : {0xFFu, 0xD8u, 0xFFu, 0xE1u, static_cast<unsigned>((payload.size() + 2) >> 8),
                     static_cast<unsigned>((payload.size() + 2) & 0xFF)})
    out.push_back(static_cast<std::uint8_t>(b));
  for (std::uint8_t b : payload) out.push_back(b);
  std::size_t at = 2;
  if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + (jpeg[4] << 8 | jpeg[5]);
  for (std::size_t i = at; i < jpeg.size(); ++i) out.push_back(jpeg[i]);
  return out;
}

// "YYYY:MM:DD hh:mm:ss" for picture number i of a shoot: one a minute.
inline std::string ShootDate(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "2019:%02d:%02d %02d:%02d:00", 1 + (i / 1440) % 12, 1 + (i / 60) % 28,
                (i / 60) % 24, i % 60);
  return text;
}

// The floor no load can beat: libjpeg straight from memory at 1/scale into
// bottom-up BGR rows of 4-byte multiples, with libjpeg's defaults (the accurate
// integer DCT, fancy upsampling). False when the header cannot be read.
inline bool BareScaledDecode(const std::vector<std::uint8_t>& jpeg, int scale, std::vector<std::uint8_t>& pixels) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&d);
    return false;
  }
  d.scale_num = 1;
  d.scale_denom = static_cast<unsigned>(scale);
  d.out_color_space = JCS_EXT_BGR;
  d.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&d);
  const std::size_t stride = (static_cast<std::size_t>(d.output_width) * 3 + 3) & ~std::size_t{3};
  pixels.resize(stride * d.output_height);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = pixels.data() + stride * (d.output_height - 1 - d.output_scanline);
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return true;
}

}  // namespace benchphoto
