// Timing for the benchmarks: the median of repeated runs, in milliseconds.
#pragma once

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace benchtiming {

using Clock = std::chrono::steady_clock;

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename F>
double MedianMs(int repeats, F&& f) {
  std::vector<double> ms;
  for (int i = 0; i < repeats; ++i) {
    const auto t0 = Clock::now();
    f();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return Median(std::move(ms));
}

}  // namespace benchtiming
