#include "engine/render/frustum.hpp"

namespace dravio {

Frustum Frustum::fromMatrix(const Mat4& m) {
    // Rows of the matrix (glm is column-major: m[col][row]).
    auto row = [&m](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    f.planes[0] = r3 + r0;  // left
    f.planes[1] = r3 - r0;  // right
    f.planes[2] = r3 + r1;  // bottom
    f.planes[3] = r3 - r1;  // top
    f.planes[4] = r3 + r2;  // near
    f.planes[5] = r3 - r2;  // far
    for (auto& p : f.planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0.f) p /= len;
    }
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    // Near and far first: down a road most boxes lie behind the camera or beyond the far plane.
    static constexpr int kOrder[6] = {4, 5, 0, 1, 2, 3};
    for (int i : kOrder) {
        const Vec4& p = planes[i];
        // The box corner farthest along the plane's normal.
        const Vec3 v(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
        if (glm::dot(Vec3(p), v) + p.w < 0.f) return false;
    }
    return true;
}

bool Frustum::intersects(const Vec3& c, float r) const {
    static constexpr int kOrder[6] = {4, 5, 0, 1, 2, 3};
    for (int i : kOrder)
        if (glm::dot(Vec3(planes[i]), c) + planes[i].w < -r) return false;
    return true;
}

}  // namespace dravio
