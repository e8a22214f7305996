// KitImage colour work: the kit's integer RGB to HSL conversion and its float
// inverse, pixel writes on 8-bit pictures, and the reduction to the fixed
// 256-colour palette (the 6x6x6 cube and 40 more greys) that GIF output uses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "imaging/kit_image.h"

namespace {

constexpr int kCubeStep = 51;  // cube levels 0, 51, ..., 255
constexpr int kCubeColours = 216;
constexpr int kGreySteps = 45;  // grey levels round(k * 255 / 45); every 9th is in the cube

struct PaletteTables {
  std::array<std::uint32_t, 256> entries{};
  // The 46 grey levels in order and their palette index.
  std::array<int, kGreySteps + 1> grey_level{};
  std::array<int, kGreySteps + 1> grey_index{};
};

std::uint32_t Entry(int r, int g, int b) {
  return static_cast<std::uint32_t>(b) | (static_cast<std::uint32_t>(g) << 8) |
         (static_cast<std::uint32_t>(r) << 16) | 0xFF000000u;
}

int CubeIndex(int r6, int g6, int b6) { return r6 * 36 + g6 * 6 + b6; }

PaletteTables MakePalette() {
  PaletteTables t;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        t.entries[static_cast<std::size_t>(CubeIndex(r, g, b))] =
            Entry(r * kCubeStep, g * kCubeStep, b * kCubeStep);
  int next = kCubeColours;
  for (int k = 0; k <= kGreySteps; ++k) {
    const int level = (k * 255 + kGreySteps / 2) / kGreySteps;
    t.grey_level[static_cast<std::size_t>(k)] = level;
    if (k % 9 == 0) {
      const int c = k / 9;
      t.grey_index[static_cast<std::size_t>(k)] = CubeIndex(c, c, c);
    } else {
      t.grey_index[static_cast<std::size_t>(k)] = next;
      t.entries[static_cast<std::size_t>(next++)] = Entry(level, level, level);
    }
  }
  return t;
}

const PaletteTables& Palette() {
  static const PaletteTables tables = MakePalette();  // immutable after first use
  return tables;
}

// The palette index nearest to (r, g, b) in squared distance: the best cube
// colour (per channel) against the best grey (nearest to the mean).
int NearestIndex(int r, int g, int b) {
  const PaletteTables& t = Palette();
  const int r6 = (r + kCubeStep / 2) / kCubeStep, g6 = (g + kCubeStep / 2) / kCubeStep,
            b6 = (b + kCubeStep / 2) / kCubeStep;
  auto sq = [](int v) { return v * v; };
  const int cube_d = sq(r - r6 * kCubeStep) + sq(g - g6 * kCubeStep) + sq(b - b6 * kCubeStep);
  const double mean = (r + g + b) / 3.0;
  const int k = std::clamp(static_cast<int>(std::lround(mean * kGreySteps / 255.0)), 0, kGreySteps);
  int best_k = k;
  int best_d = -1;
  for (int c = std::max(0, k - 1); c <= std::min(kGreySteps, k + 1); ++c) {
    const int level = t.grey_level[static_cast<std::size_t>(c)];
    const int d = sq(r - level) + sq(g - level) + sq(b - level);
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best_k = c;
    }
  }
  return best_d < cube_d ? t.grey_index[static_cast<std::size_t>(best_k)] : CubeIndex(r6, g6, b6);
}

void PutEntry(std::uint8_t* p, std::uint32_t e) {
  p[0] = static_cast<std::uint8_t>(e);
  p[1] = static_cast<std::uint8_t>(e >> 8);
  p[2] = static_cast<std::uint8_t>(e >> 16);
}

double HueToRgb(double m1, double m2, double hue) {
  if (hue < 0) hue += 360.0;
  if (hue >= 360.0) hue -= 360.0;
  if (hue < 60.0) return m1 + (m2 - m1) * hue / 60.0;
  if (hue < 180.0) return m2;
  if (hue < 240.0) return m1 + (m2 - m1) * (240.0 - hue) / 60.0;
  return m1;
}

std::uint8_t ToByte(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

}  // namespace

void KitImage::SetPixelColor(int x, int y, KitColor c, bool set_alpha) {
  if (!IsValid() || !IsInside(x, y)) return;
  std::uint8_t* p = raster_.Row(y) + static_cast<std::size_t>(x) * 3;
  if (HasPalette()) {
    const int index = NearestIndex(c.red, c.green, c.blue);
    raster_.indices[raster_.IndexStride() * static_cast<std::size_t>(y) + x] =
        static_cast<std::uint8_t>(index);
    PutEntry(p, raster_.palette[static_cast<std::size_t>(index)]);
  } else {
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
  }
  if (set_alpha) AlphaSet(x, y, c.alpha);
}

bool KitImage::DecreaseBpp(int bpp, bool error_diffusion) {
  if (bpp != 8 || !IsValid()) return false;
  try {
    const PaletteTables& t = Palette();
    const int w = raster_.width, h = raster_.height;
    std::vector<std::uint8_t> indices(raster_.IndexStride() * static_cast<std::size_t>(h), 0);
    // Floyd-Steinberg errors of the current and the next row, per channel,
    // with a spare pixel at each end.
    const std::size_t span = (static_cast<std::size_t>(w) + 2) * 3;
    std::vector<int> cur(span, 0), nxt(span, 0);
    for (int y = h - 1; y >= 0; --y) {  // top row first
      std::uint8_t* row = raster_.Row(y);
      std::fill(nxt.begin(), nxt.end(), 0);
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
        const std::size_t e = (static_cast<std::size_t>(x) + 1) * 3;
        int v[3];
        for (int c = 0; c < 3; ++c)
          v[c] = std::clamp(p[c] + (error_diffusion ? (cur[e + c] + 8) / 16 : 0), 0, 255);
        const int index = NearestIndex(v[2], v[1], v[0]);
        indices[raster_.IndexStride() * static_cast<std::size_t>(y) + x] =
            static_cast<std::uint8_t>(index);
        PutEntry(p, t.entries[static_cast<std::size_t>(index)]);
        if (!error_diffusion) continue;
        for (int c = 0; c < 3; ++c) {
          const int err = v[c] - p[c];
          cur[e + 3 + c] += err * 7;
          nxt[e - 3 + c] += err * 3;
          nxt[e + c] += err * 5;
          nxt[e + 3 + c] += err;
        }
      }
      std::swap(cur, nxt);
    }
    raster_.palette.assign(t.entries.begin(), t.entries.end());
    raster_.indices = std::move(indices);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The integer conversion with HSLMAX = RGBMAX = 255: rounded divisions, hue
// deltas in steps of 255/6, a grey gets the undefined hue 170, and a negative
// hue wraps as a byte.
KitHsl KitImage::RGBtoHSL(KitColor rgb) {
  constexpr int kMax = 255, kUndefinedHue = kMax * 2 / 3;
  const int r = rgb.red, g = rgb.green, b = rgb.blue;
  const int cmax = std::max({r, g, b}), cmin = std::min({r, g, b});
  const int sum = cmax + cmin, delta = cmax - cmin;
  const int l = (sum * kMax + kMax) / (2 * kMax);
  if (delta == 0) return KitHsl{kUndefinedHue, 0, static_cast<std::uint8_t>(l)};
  int s;
  if (l <= kMax / 2)
    s = (delta * kMax + sum / 2) / sum;
  else
    s = (delta * kMax + (2 * kMax - sum) / 2) / (2 * kMax - sum);
  const int rd = ((cmax - r) * (kMax / 6) + delta / 2) / delta;
  const int gd = ((cmax - g) * (kMax / 6) + delta / 2) / delta;
  const int bd = ((cmax - b) * (kMax / 6) + delta / 2) / delta;
  int hue;
  if (r == cmax)
    hue = bd - gd;
  else if (g == cmax)
    hue = kMax / 3 + rd - bd;
  else
    hue = 2 * kMax / 3 + gd - rd;
  return KitHsl{static_cast<std::uint8_t>(hue & 0xFF), static_cast<std::uint8_t>(std::min(s, kMax)),
                static_cast<std::uint8_t>(l)};
}

KitColor KitImage::HSLtoRGB(KitHsl hsl) {
  const double h = hsl.hue * 360.0 / 255.0;
  const double s = hsl.saturation / 255.0;
  const double l = hsl.lightness / 255.0;
  if (hsl.saturation == 0) {
    const std::uint8_t v = ToByte(l);
    return KitColor{v, v, v, 255};
  }
  const double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
  const double m1 = 2.0 * l - m2;
  return KitColor{ToByte(HueToRgb(m1, m2, h - 120.0)), ToByte(HueToRgb(m1, m2, h)),
                  ToByte(HueToRgb(m1, m2, h + 120.0)), 255};
}
