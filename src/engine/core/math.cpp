/*
 * Converts between Euler angles in degrees and quaternions. eulerFromQuat undoes the qy * qx * qz
 * product of quatFromEuler, so a change of order has to be made in both.
 */
#include "engine/core/math.hpp"

#include <cmath>

namespace dravio {

Quat quatFromEuler(const Vec3& d) {
    const Quat qx = glm::angleAxis(d.x * kDeg2Rad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDeg2Rad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDeg2Rad, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

static float wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above, outside the
    // half-open range.
    if (a >= 360.f) a -= 360.f;
    return a;
}

Vec3 eulerFromQuat(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major: R[row][col] = m[col][row].
    const Mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int r, int c) { return m[c][r]; };
    const float sx = clampf(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Near x = 90 or 270, y and z turn about the same axis, so y takes up both: (90, 50, 20)
        // reads back as (90, 30, 0).
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.f;
    }
    return Vec3(wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg));
}

Quat angleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis)); }

Quat slerpClamped(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

}  // namespace dravio
