// A colour of the draw lists: red, green, blue and opacity, each 0 to 1.
#pragma once

namespace layouts {

struct Rgba {
  double r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Rgba&) const = default;
};

}  // namespace layouts
