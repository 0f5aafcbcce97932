#pragma once
// Vector and rotation types of the engine. World: x right, y up, z forward.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace dravio {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

inline Quat identityQuat() { return Quat(1.f, 0.f, 0.f, 0.f); }

// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quat quatFromEuler(const Vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, in the same z-x-y convention.
Vec3 eulerFromQuat(const Quat& q);
// Rotation of `degrees` about `axis`.
Quat angleAxis(float degrees, const Vec3& axis);
// Spherical interpolation; t is clamped to 0..1.
Quat slerpClamped(const Quat& a, const Quat& b, float t);

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clampf(v, 0.f, 1.f); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace dravio
