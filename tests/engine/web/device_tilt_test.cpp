// The phone's tilt in the page, as the game's accelerometer reads it.
#include "engine/backends/web_window/device_tilt.hpp"

#include <gtest/gtest.h>

namespace dravio {
namespace {

struct TiltCase {
    const char* what;
    double beta, gamma, angle;
    Vec3 expected;
};

TEST(DeviceTilt, GravityLandsOnTheScreensAxes) {
    const TiltCase cases[] = {
        {"flat on a table", 0, 0, 0, Vec3(0, 0, -1)},
        {"upright in portrait", 90, 0, 0, Vec3(0, -1, 0)},
        {"portrait, right edge down", 0, 30, 0, Vec3(0.5f, 0, -0.866f)},
        {"portrait, left edge down", 0, -30, 0, Vec3(-0.5f, 0, -0.866f)},
        // Turned to landscape with the phone's top to the left: the screen's right edge is the
        // phone's bottom, and tipping it down raises the top (beta grows).
        {"landscape, right edge down", 30, 0, 90, Vec3(0.5f, 0, -0.866f)},
        {"landscape the other way, right edge down", -30, 0, -90, Vec3(0.5f, 0, -0.866f)},
        {"landscape upright", 0, -90, 90, Vec3(0, -1, 0)},
    };
    for (const TiltCase& c : cases) {
        const Vec3 g = web_window::gravityFromOrientation(c.beta, c.gamma, c.angle);
        EXPECT_NEAR(g.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(g.y, c.expected.y, 1e-3) << c.what;
        EXPECT_NEAR(g.z, c.expected.z, 1e-3) << c.what;
    }
}

}  // namespace
}  // namespace dravio
