#pragma once
// RGBA colour of materials, lights, fog and the sky. Data files may leave the alpha out:
// [r, g, b] reads as opaque.
#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"

namespace dravio {

struct Color : Vec4 {
    using Vec4::Vec4;
    constexpr Color() : Vec4(1.f, 1.f, 1.f, 1.f) {}
    constexpr Color(const Vec4& v) : Vec4(v) {}  // NOLINT: colours and vectors mix freely
    constexpr Color(float r, float g, float b) : Vec4(r, g, b, 1.f) {}
    Vec3 rgb() const { return Vec3(x, y, z); }
    bool operator==(const Color& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

template <>
struct FieldCodec<Color> {
    static void toJson(const Color& c, Json& out);
    static bool fromJson(const Json& j, Color& c, FieldContext& ctx);
    static const char* kind() { return "color"; }
};

}  // namespace dravio
