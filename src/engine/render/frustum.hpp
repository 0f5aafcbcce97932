#pragma once
// The six planes of what a camera sees, for deciding which renderers are drawn.
#include "engine/core/math.hpp"
#include "engine/render/primitive_mesh.hpp"

namespace dravio {

struct Frustum {
    Vec4 planes[6];  // inward facing: dot(xyz, p) + w >= 0 inside

    // From a projection * view matrix in OpenGL clip conventions (-w <= z <= w).
    static Frustum fromMatrix(const Mat4& viewProj);
    // True unless the box lies wholly outside one plane (may keep a few boxes just outside
    // a corner; that only costs a draw).
    bool intersects(const Bounds& worldBox) const;
    // True unless the ball lies wholly outside one plane.
    bool intersects(const Vec3& centre, float radius) const;
};

}  // namespace dravio
