#pragma once
// The phone's tilt as the page tells it (deviceorientation: beta, its front-back tilt, and gamma,
// its sideways tilt, in degrees, with the screen's turn from the phone's natural upright) turned
// into what Input's accelerometer reads: gravity in g, in the frame of the screen as it shows the
// game (x to its right, y to its top, z out of it), so that lying flat reads (0, 0, -1) and
// tipping the screen's right edge down gives a positive x.
#include <cmath>

#include "engine/core/math.hpp"

namespace dravio::web_window {

inline Vec3 gravityFromOrientation(double betaDegrees, double gammaDegrees, double screenAngleDegrees) {
    constexpr double kDegrees = 3.14159265358979323846 / 180.0;
    const double b = betaDegrees * kDegrees, g = gammaDegrees * kDegrees, a = screenAngleDegrees * kDegrees;
    // In the phone's own frame.
    const double x = std::cos(b) * std::sin(g), y = -std::sin(b), z = -std::cos(b) * std::cos(g);
    // Into the screen's: a screen turned by `a` (counter-clockwise) shows the phone's top at its left.
    return Vec3(static_cast<float>(x * std::cos(a) - y * std::sin(a)),
                static_cast<float>(x * std::sin(a) + y * std::cos(a)), static_cast<float>(z));
}

}  // namespace dravio::web_window
