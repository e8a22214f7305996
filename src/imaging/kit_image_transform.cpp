// KitImage geometry: resampling (nearest, smooth, cubic), fit-and-pad
// thumbnails, unsharp masking and quarter turns. Smooth and cubic scaling run
// as two separable passes over precomputed fixed-point weights: shrinking
// averages the covered source area (smooth) or stretches the cubic kernel, so
// large reductions do not alias.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "imaging/kit_image.h"

namespace {

// A weight of 1.0 is stored as 16384. A full-white sample at that weight gives 255 * 16384, about
// 4.2 million, which leaves ample headroom in an int.
constexpr int kWeightBits = 14;
constexpr int kWeightOne = 1 << kWeightBits;

// The source run and weights (summing to kWeightOne) of one output sample.
struct Taps {
  // weights[k] applies to source sample first + k. The scaling loops index the source without
  // further checks, so the whole run must lie inside the picture.
  int first = 0;
  std::vector<int> weights;
};

// The kernel is 1 at 0 and 0 at distances 1 and 2, so a sample point that falls exactly on a
// source pixel returns that pixel when the kernel is not stretched. Between 1 and 2 it is negative
// (-0.0625 at 1.5), which is where overshoot comes from.
double CubicKernel(double t) {  // Catmull-Rom (a = -0.5)
  t = std::fabs(t);
  if (t < 1.0) return (1.5 * t - 2.5) * t * t + 1.0;
  if (t < 2.0) return ((-0.5 * t + 2.5) * t - 4.0) * t + 2.0;
  return 0.0;
}

// Turns real weights over source samples first.. into fixed point, the rounding
// error going to the largest weight so the sum is exact.
Taps Normalise(int first, const std::vector<double>& w) {
  Taps taps;
  taps.first = first;
  double sum = 0;
  for (double v : w) sum += v;
  // Avoids dividing by zero when the weights cancel out or the list is empty.
  if (sum == 0) sum = 1;
  taps.weights.resize(w.size());
  int total = 0;
  std::size_t biggest = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    taps.weights[i] = static_cast<int>(std::lround(w[i] / sum * kWeightOne));
    total += taps.weights[i];
    if (std::fabs(w[i]) > std::fabs(w[biggest])) biggest = i;
  }
  // An exact sum keeps flat areas at their original value. Three equal weights each round to 5461,
  // giving 16383, and the missing 1 goes to the first of them, since ties keep the earliest.
  if (!taps.weights.empty()) taps.weights[biggest] += kWeightOne - total;
  return taps;
}

// Weights for scaling n source samples to m along one axis.
std::vector<Taps> MakeTaps(int n, int m, int mode) {
  std::vector<Taps> all(static_cast<std::size_t>(m));
  const double scale = static_cast<double>(n) / m;  // source samples per output sample
  for (int o = 0; o < m; ++o) {
    std::vector<double> w;
    int first = 0;
    if (mode == KitImage::kResampleSmooth && scale > 1.0) {
      // Area average: the source interval [o*scale, (o+1)*scale).
      const double lo = o * scale, hi = (o + 1) * scale;
      // Scaling 5 samples to 2 gives scale 2.5: output 0 takes samples 0, 1 and 2 with covers 1, 1
      // and 0.5, and output 1 takes samples 2, 3 and 4 with covers 0.5, 1 and 1.
      first = static_cast<int>(std::floor(lo));
      // The limit n - 1 keeps the run inside the picture should rounding push hi slightly past n.
      const int last = std::min(n - 1, static_cast<int>(std::ceil(hi)) - 1);
      for (int s = first; s <= last; ++s) {
        const double cover = std::min(hi, s + 1.0) - std::max(lo, static_cast<double>(s));
        w.push_back(std::max(0.0, cover));
      }
    } else {
      // Maps pixel centres onto pixel centres, so the picture does not shift. Scaling 2 samples to
      // 4 puts output 0 at -0.25 and output 1 at 0.25.
      const double centre = (o + 0.5) * scale - 0.5;
      // Only a cubic reduction widens the kernel. At scale 4 it reaches 8 source samples to each
      // side, so every source pixel in between contributes.
      const double stretch = (mode == KitImage::kResampleCubic && scale > 1.0) ? scale : 1.0;
      const double support = (mode == KitImage::kResampleCubic ? 2.0 : 1.0) * stretch;
      // The + 1 leaves out a sample lying exactly on the left end of the support, where the kernel
      // is zero anyway.
      first = static_cast<int>(std::floor(centre - support)) + 1;
      const int last = static_cast<int>(std::floor(centre + support));
      // Samples outside the picture repeat its edge: fold their weight inwards.
      const int lo = std::max(0, first), hi = std::min(n - 1, last);
      w.assign(static_cast<std::size_t>(std::max(0, hi - lo + 1)), 0.0);
      for (int s = first; s <= last; ++s) {
        const double t = (s - centre) / stretch;
        const double k = mode == KitImage::kResampleCubic ? CubicKernel(t)
                                                          : std::max(0.0, 1.0 - std::fabs(t));
        // For the 2 to 4 case, output 0 has weight 0.25 on sample -1 and 0.75 on sample 0. The
        // clamp adds both to sample 0, which ends up with the full weight.
        w[static_cast<std::size_t>(std::clamp(s, lo, hi) - lo)] += k;
      }
      // The computed start may be negative; the folded weights begin at lo, so the run must start
      // there too.
      first = lo;
    }
    all[static_cast<std::size_t>(o)] = Normalise(first, w);
  }
  return all;
}

inline std::uint8_t ClampByte(int v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// One plane of `channels` interleaved bytes per pixel.
struct Plane {
  // A borrowed view that owns nothing. The stride is in bytes and may exceed width * channels, as
  // it does for the padded colour rows.
  const std::uint8_t* data;
  int width, height, channels;
  std::size_t stride;
};
struct MutPlane {
  // The writable counterpart of Plane. The scalers take the channel count from the source, so both
  // views must have the same one.
  std::uint8_t* data;
  int width, height, channels;
  std::size_t stride;
};

void ScaleNearest(const Plane& s, const MutPlane& d) {
  // The source column of each output column is worked out once and reused for every row. It is the
  // pixel under the output pixel's centre: going from 4 columns to 2 picks 1 and 3. The result
  // stays below the source width, and the 64-bit product cannot overflow.
  std::vector<int> xs(static_cast<std::size_t>(d.width));
  for (int x = 0; x < d.width; ++x)
    xs[static_cast<std::size_t>(x)] =
        static_cast<int>((2LL * x + 1) * s.width / (2LL * d.width));
  for (int y = 0; y < d.height; ++y) {
    const int sy = static_cast<int>((2LL * y + 1) * s.height / (2LL * d.height));
    const std::uint8_t* in = s.data + s.stride * static_cast<std::size_t>(sy);
    std::uint8_t* out = d.data + d.stride * static_cast<std::size_t>(y);
    for (int x = 0; x < d.width; ++x)
      for (int c = 0; c < s.channels; ++c)
        out[x * s.channels + c] = in[xs[static_cast<std::size_t>(x)] * s.channels + c];
  }
}

// Two passes: across each row into a temporary plane, then down each column.
// The temporary keeps kExtraBits of fraction and is not clamped, so the
// overshoot of the cubic kernel in one pass can be taken back by the other.
void ScaleFiltered(const Plane& s, const MutPlane& d, int mode) {
  // Four extra bits store a level times 16, so 255 becomes 4080. That leaves room in 16 bits for
  // overshoot on either side.
  constexpr int kExtraBits = 4;
  const int ch = s.channels;
  const std::vector<Taps> tx = MakeTaps(s.width, d.width, mode);
  const std::vector<Taps> ty = MakeTaps(s.height, d.height, mode);
  const std::size_t tmp_stride = static_cast<std::size_t>(d.width) * ch;
  // The first pass changes only the width, so the temporary plane has the new width but still the
  // source height.
  std::vector<std::int16_t> tmp(tmp_stride * static_cast<std::size_t>(s.height));
  constexpr int kShift1 = kWeightBits - kExtraBits;
  for (int y = 0; y < s.height; ++y) {
    const std::uint8_t* in = s.data + s.stride * static_cast<std::size_t>(y);
    std::int16_t* out = tmp.data() + tmp_stride * static_cast<std::size_t>(y);
    for (int x = 0; x < d.width; ++x) {
      const Taps& t = tx[static_cast<std::size_t>(x)];
      // Room for at most four channels; the callers here pass 3 for colour and 1 for alpha.
      int acc[4] = {0, 0, 0, 0};
      const std::uint8_t* p = in + static_cast<std::size_t>(t.first) * ch;
      for (int w : t.weights) {
        for (int c = 0; c < ch; ++c) acc[c] += w * p[c];
        p += ch;
      }
      for (int c = 0; c < ch; ++c) {
        // Adding half the divisor before the shift rounds to nearest. A flat level of 200 gives
        // 3,276,800, and the shift by 10 leaves 3200, which is 200 * 16.
        const int v = (acc[c] + (1 << (kShift1 - 1))) >> kShift1;
        out[x * ch + c] = static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
      }
    }
  }
  constexpr int kShift2 = kWeightBits + kExtraBits;
  // The second pass adds whole weighted rows into one row of sums, so memory is read in order
  // instead of jumping down each column.
  std::vector<std::int64_t> acc(tmp_stride);
  for (int y = 0; y < d.height; ++y) {
    const Taps& t = ty[static_cast<std::size_t>(y)];
    std::fill(acc.begin(), acc.end(), 0);
    for (std::size_t k = 0; k < t.weights.size(); ++k) {
      const int w = t.weights[k];
      const std::int16_t* row = tmp.data() + tmp_stride * (static_cast<std::size_t>(t.first) + k);
      for (std::size_t i = 0; i < tmp_stride; ++i) acc[i] += w * row[i];
    }
    std::uint8_t* out = d.data + d.stride * static_cast<std::size_t>(y);
    // This shift removes the weight bits and the extra bits together: 3200 * 16384 shifted by 18
    // is 200 again. Clamping to a byte happens only here, after both passes.
    for (std::size_t i = 0; i < tmp_stride; ++i)
      out[i] = ClampByte(static_cast<int>((acc[i] + (std::int64_t{1} << (kShift2 - 1))) >> kShift2));
  }
}

void ScalePlane(const Plane& s, const MutPlane& d, int mode) {
  if (mode == KitImage::kResampleNearest)
    ScaleNearest(s, d);
  else
    ScaleFiltered(s, d, mode);
}

// A separable gaussian blur of 3-byte pixels (sigma = radius).
void GaussianBlur(const codecs::Raster& src, codecs::Raster& dst, double radius) {
  // No side is longer than kMaxSide: a wider kernel blurs no differently, and
  // its width must stay an int.
  const double sigma = std::clamp(radius, 0.1, static_cast<double>(codecs::kMaxSide + 1));
  // Weights beyond three sigma are negligible. Radius 5 gives half = 15, a kernel of 31 weights.
  // The lower limit of 0.1 on sigma keeps the exponent's divisor above zero, so a zero or negative
  // radius yields practically no blur.
  const int half = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
  std::vector<double> kw(static_cast<std::size_t>(2 * half + 1));
  // These weights are not scaled to sum to one; Normalise does that for each position.
  for (int i = -half; i <= half; ++i)
    kw[static_cast<std::size_t>(i + half)] = std::exp(-(static_cast<double>(i) * i) / (2.0 * sigma * sigma));
  const int w = src.width, h = src.height;
  // Per-position taps with edge samples folded in, for each axis.
  auto axis = [&](int n) {
    std::vector<Taps> taps(static_cast<std::size_t>(n));
    for (int o = 0; o < n; ++o) {
      // The run is cut at the picture's sides and the clamp below piles the outside weights onto
      // the edge sample. At position 0 with half = 15, the weights for -15..0 all land on sample
      // 0.
      const int lo = std::max(0, o - half), hi = std::min(n - 1, o + half);
      std::vector<double> v(static_cast<std::size_t>(hi - lo + 1), 0.0);
      for (int i = -half; i <= half; ++i)
        v[static_cast<std::size_t>(std::clamp(o + i, lo, hi) - lo)] +=
            kw[static_cast<std::size_t>(i + half)];
      taps[static_cast<std::size_t>(o)] = Normalise(lo, v);
    }
    return taps;
  };
  const std::vector<Taps> tx = axis(w), ty = axis(h);
  const std::size_t stride = src.Stride();
  // The temporary plane uses the source's stride, and the passes fill only the first width * 3
  // bytes of each row.
  std::vector<std::uint8_t> tmp(src.bits.size());
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* in = src.Row(y);
    std::uint8_t* out = tmp.data() + stride * static_cast<std::size_t>(y);
    for (int x = 0; x < w; ++x) {
      const Taps& t = tx[static_cast<std::size_t>(x)];
      int acc[3] = {0, 0, 0};
      const std::uint8_t* p = in + static_cast<std::size_t>(t.first) * 3;
      for (int wt : t.weights) {
        acc[0] += wt * p[0];
        acc[1] += wt * p[1];
        acc[2] += wt * p[2];
        p += 3;
      }
      for (int c = 0; c < 3; ++c) out[x * 3 + c] = ClampByte((acc[c] + kWeightOne / 2) >> kWeightBits);
    }
  }
  const std::size_t row_bytes = static_cast<std::size_t>(w) * 3;
  // As in ScaleFiltered, the vertical pass sums whole weighted rows.
  std::vector<int> acc(row_bytes);
  for (int y = 0; y < h; ++y) {
    const Taps& t = ty[static_cast<std::size_t>(y)];
    std::fill(acc.begin(), acc.end(), 0);
    for (std::size_t k = 0; k < t.weights.size(); ++k) {
      const std::uint8_t* row = tmp.data() + stride * (static_cast<std::size_t>(t.first) + k);
      for (std::size_t i = 0; i < row_bytes; ++i) acc[i] += t.weights[k] * row[i];
    }
    // dst must already have the size of src; nothing is allocated for it here.
    std::uint8_t* out = dst.Row(y);
    for (std::size_t i = 0; i < row_bytes; ++i)
      out[i] = ClampByte((acc[i] + kWeightOne / 2) >> kWeightBits);
  }
}

}  // namespace

bool KitImage::Resample(int new_width, int new_height, int mode, KitImage* dst) {
  // Passing the picture itself as destination means working in place, because TakeResult must
  // never be given this object.
  if (dst == this) dst = nullptr;
  if (!IsValid() || !codecs::SizeAllowed(new_width, new_height)) return false;
  // Unknown modes fall back to nearest instead of failing.
  if (mode != kResampleSmooth && mode != kResampleCubic) mode = kResampleNearest;
  try {
    // The result is built apart and handed over only when complete, so a failure on the way leaves
    // both this picture and dst as they were. Palette and index rows are not carried over, since
    // blended colours need not be in the palette.
    codecs::Raster out;
    if (!out.Allocate(new_width, new_height)) return false;
    out.depth = raster_.depth;
    out.frames = raster_.frames;
    ScalePlane({raster_.bits.data(), raster_.width, raster_.height, 3, raster_.Stride()},
               {out.bits.data(), out.width, out.height, 3, out.Stride()}, mode);
    if (!raster_.alpha.empty()) {
      // Alpha rows carry no padding, so their stride is simply the width.
      out.alpha.resize(static_cast<std::size_t>(new_width) * new_height);
      ScalePlane({raster_.alpha.data(), raster_.width, raster_.height, 1,
                  static_cast<std::size_t>(raster_.width)},
                 {out.alpha.data(), new_width, new_height, 1, static_cast<std::size_t>(new_width)},
                 mode);
    }
    // The source size describes the picture in the file, which scaling does not change, so it is
    // kept.
    TakeResult(std::move(out), dst, true);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool KitImage::Thumbnail(int box_width, int box_height, KitColor background, KitImage* dst) {
  if (dst == this) dst = nullptr;
  if (!IsValid() || !codecs::SizeAllowed(box_width, box_height)) return false;
  try {
    // Sides are held in 64 bits because the products below multiply a picture side by a box side.
    const std::int64_t w = raster_.width, h = raster_.height;
    std::int64_t nw = w, nh = h;
    if (w > box_width || h > box_height) {  // shrink to fit; never enlarge
      // Cross-multiplying compares w / box_width with h / box_height without fractions; the larger
      // ratio decides which side fills the box. For 400x300 in 128x128, 51200 >= 38400, so the
      // width becomes 128 and the height (38400 + 200) / 400 = 96.
      if (w * box_height >= h * box_width) {
        nw = box_width;
        // Very flat pictures would round to height 0: 1000x2 in a 128-wide box gives 0, raised to
        // 1.
        nh = std::max<std::int64_t>(1, (h * box_width + w / 2) / w);
      } else {
        nh = box_height;
        nw = std::max<std::int64_t>(1, (w * box_height + h / 2) / h);
      }
      nw = std::min<std::int64_t>(nw, box_width);
      nh = std::min<std::int64_t>(nh, box_height);
    }
    KitImage scaled;
    // A picture that already fits is read directly from this object; otherwise the pointer moves
    // to the scaled copy, which lives until the end of the block.
    const KitImage* picture = this;
    if (nw != w || nh != h) {
      if (!Resample(static_cast<int>(nw), static_cast<int>(nh), kResampleSmooth, &scaled))
        return false;
      picture = &scaled;
    }
    codecs::Raster out;
    if (!out.Allocate(box_width, box_height)) return false;
    out.depth = raster_.depth;
    for (int y = 0; y < box_height; ++y) {
      std::uint8_t* p = out.Row(y);
      for (int x = 0; x < box_width; ++x) {
        p[x * 3] = background.blue;
        p[x * 3 + 1] = background.green;
        p[x * 3 + 2] = background.red;
      }
    }
    const codecs::Raster& in = picture->raster_;
    // When the margin is odd, the extra pixel goes to the right and, as row 0 is the bottom, to
    // the top: a height of 95 in 128 leaves 16 rows below and 17 above.
    const int ox = static_cast<int>((box_width - nw) / 2);
    const int oy = static_cast<int>((box_height - nh) / 2);
    for (int y = 0; y < in.height; ++y)
      std::copy_n(in.Row(y), static_cast<std::size_t>(in.width) * 3,
                  out.Row(y + oy) + static_cast<std::size_t>(ox) * 3);
    if (!in.alpha.empty()) {
      // The margins are opaque; the alpha in background is not used. Without an alpha plane in the
      // picture, the result has none either.
      out.alpha.assign(static_cast<std::size_t>(box_width) * box_height, 255);
      for (int y = 0; y < in.height; ++y)
        std::copy_n(in.alpha.data() + static_cast<std::size_t>(y) * in.width, in.width,
                    out.alpha.data() + static_cast<std::size_t>(y + oy) * box_width + ox);
    }
    TakeResult(std::move(out), dst, true);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool KitImage::UnsharpMask(float radius, float amount, int threshold) {
  if (!IsValid()) return false;
  // NaN or infinity would pass through the clamp in GaussianBlur or reach lround, where the result
  // is not defined.
  if (!std::isfinite(radius) || !std::isfinite(amount)) return false;
  try {
    // The copy gives GaussianBlur a destination of the right size. The picture itself is first
    // written after the blur is complete, so running out of memory leaves it unchanged.
    codecs::Raster blurred = raster_;
    GaussianBlur(raster_, blurred, radius);
    const std::size_t row_bytes = static_cast<std::size_t>(raster_.width) * 3;
    for (int y = 0; y < raster_.height; ++y) {
      std::uint8_t* p = raster_.Row(y);
      const std::uint8_t* b = blurred.Row(y);
      for (std::size_t i = 0; i < row_bytes; ++i) {
        // With amount 0.5, a value of 120 over a blurred 100 has diff 20 and becomes 130. The
        // comparison is strict, so a threshold of 20 would leave it at 120.
        const int diff = p[i] - b[i];
        if (std::abs(diff) > threshold)
          p[i] = ClampByte(static_cast<int>(std::lround(p[i] + amount * diff)));
      }
    }
    // Sharpened colours need not be in the palette any more, so it is dropped with the index rows
    // and HasPalette() turns false.
    raster_.palette.clear();
    raster_.indices.clear();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

namespace {

// Turns a raster a quarter; `clockwise` as seen on screen (row 0 is the bottom).
bool Turn(const codecs::Raster& in, codecs::Raster& out, bool clockwise) {
  const int w = in.width, h = in.height;
  // The sides swap: a w x h picture becomes h wide and w high.
  if (!out.Allocate(h, w)) return false;
  out.depth = in.depth;
  out.frames = in.frames;
  const bool alpha = !in.alpha.empty();
  // The number of alpha values stays the same, but a row of the result is h long, hence the
  // different multipliers in the copy below.
  if (alpha) out.alpha.resize(in.alpha.size());
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* p = in.Row(y);
    for (int x = 0; x < w; ++x) {
      // Clockwise: (x, y) goes to (y, w-1-x); anticlockwise to (h-1-y, x).
      const int nx = clockwise ? y : h - 1 - y;
      // In a picture 3 wide and 2 high, the bottom-left pixel (0, 0) goes to (0, 2), the top left,
      // when turned clockwise, and to (1, 0), the bottom right, when turned anticlockwise.
      const int ny = clockwise ? w - 1 - x : x;
      std::uint8_t* q = out.Row(ny) + static_cast<std::size_t>(nx) * 3;
      q[0] = p[x * 3];
      q[1] = p[x * 3 + 1];
      q[2] = p[x * 3 + 2];
      if (alpha)
        out.alpha[static_cast<std::size_t>(ny) * h + nx] =
            in.alpha[static_cast<std::size_t>(y) * w + x];
    }
  }
  return true;
}

}  // namespace

bool KitImage::QuarterTurn(KitImage* dst, bool clockwise) {
  // As in Resample, naming this object as destination means turning it in place.
  if (dst == this) dst = nullptr;
  if (!IsValid()) return false;
  try {
    codecs::Raster out;
    if (!Turn(raster_, out, clockwise)) return false;
    // The sides have changed places, so the reported source size is taken from the turned result
    // instead of being kept.
    TakeResult(std::move(out), dst, false);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool KitImage::RotateLeft(KitImage* dst) { return QuarterTurn(dst, false); }

bool KitImage::RotateRight(KitImage* dst) { return QuarterTurn(dst, true); }
