// Writes JPEGs straight through libjpeg into memory, for the tests and the
// benchmarks that need pictures our own writer never makes (other colour
// spaces, progressive files, generated photographs). Header-only.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <vector>

#include <jpeglib.h>

namespace jpeg_writer {

// A w x h JPEG of `components` samples a pixel in the colour space `in`.
// fill(y, row) writes row y (top row first) into `row`; configure(c) may
// change the settings after libjpeg's defaults and before the quality is set.
template <typename FillRow, typename Configure>
std::vector<std::uint8_t> WriteJpeg(int w, int h, int components, J_COLOR_SPACE in, int quality,
                                    FillRow&& fill, Configure&& configure) {
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * components);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = components;
  c.in_color_space = in;
  jpeg_set_defaults(&c);
  configure(c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    fill(static_cast<int>(c.next_scanline), row.data());
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<std::uint8_t> out(buf, buf + size);
  jpeg_destroy_compress(&c);
  free(buf);
  return out;
}

// The same with libjpeg's default settings: RGB in, YCbCr in the file.
template <typename FillRow>
std::vector<std::uint8_t> WriteRgbJpeg(int w, int h, int quality, FillRow&& fill) {
  return WriteJpeg(w, h, 3, JCS_RGB, quality, fill, [](jpeg_compress_struct&) {});
}

}  // namespace jpeg_writer
