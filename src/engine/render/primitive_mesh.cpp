#include "engine/render/primitive_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/loft_mesh.hpp"

namespace dravio {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    MeshData m;
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        m.vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Triangle with outward winding relative to `n`: flips the order when needed, so callers
    // only have to name the corners.
    void tri(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
        if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Flat face from four corners in order around its edge.
    void quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
        const uint32_t a = vertex(p0, n, {0, 0}), b = vertex(p1, n, {1, 0}), c = vertex(p2, n, {1, 1}),
                       d = vertex(p3, n, {0, 1});
        tri(a, b, c, n);
        tri(a, c, d, n);
    }
};

void buildBox(Builder& b) {
    const float h = 0.5f;
    // Each face: corners starting bottom-left as seen from outside, so the texture stands upright.
    b.quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});  // back (-z), seen from -z
    b.quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});       // front (+z)
    b.quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});       // right (+x)
    b.quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});  // left (-x)
    b.quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});       // top
    b.quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});  // bottom
}

void buildWedge(Builder& b) {
    const float h = 0.5f;
    b.quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});  // tall back face
    b.quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});  // bottom
    // Slope from the top of the back face down to the front bottom edge.
    const Vec3 slopeN = glm::normalize(Vec3(0, 1, 1));
    b.quad({-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}, slopeN);
    // Triangular sides.
    for (float sx : {-1.f, 1.f}) {
        const Vec3 n(sx, 0, 0);
        const uint32_t p0 = b.vertex({sx * h, -h, -h}, n, {0, 0});
        const uint32_t p1 = b.vertex({sx * h, -h, h}, n, {1, 0});
        const uint32_t p2 = b.vertex({sx * h, h, -h}, n, {0, 1});
        b.tri(p0, p1, p2, n);
    }
}

void buildPlane(Builder& b) {
    const float h = 0.5f;
    b.quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
}

void buildQuad(Builder& b) {
    const float h = 0.5f;
    b.quad({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
}

void buildCylinder(Builder& b, int seg) {
    const float h = 0.5f, r = 0.5f;
    // Side: a seam of duplicated vertices so the texture wraps once around.
    std::vector<uint32_t> bottom, top;
    for (int i = 0; i <= seg; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(seg);
        const Vec3 n(std::cos(a), 0, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(seg);
        bottom.push_back(b.vertex({n.x * r, -h, n.z * r}, n, {u, 0}));
        top.push_back(b.vertex({n.x * r, h, n.z * r}, n, {u, 1}));
    }
    for (int i = 0; i < seg; ++i) {
        const float a = 2.f * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(seg);
        const Vec3 out(std::cos(a), 0, std::sin(a));
        b.tri(bottom[i], bottom[i + 1], top[i + 1], out);
        b.tri(bottom[i], top[i + 1], top[i], out);
    }
    // Caps.
    for (float sy : {-1.f, 1.f}) {
        const Vec3 n(0, sy, 0);
        const uint32_t c = b.vertex({0, sy * h, 0}, n, {0.5f, 0.5f});
        std::vector<uint32_t> rim;
        for (int i = 0; i <= seg; ++i) {
            const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(seg);
            const float x = std::cos(a) * r, z = std::sin(a) * r;
            rim.push_back(b.vertex({x, sy * h, z}, n, {x + 0.5f, z + 0.5f}));
        }
        for (int i = 0; i < seg; ++i) b.tri(c, rim[i], rim[i + 1], n);
    }
}

// Rings from `firstRing` up to the top pole: all of them a sphere, the upper half a dome. A dome
// of an odd number of rings has one more, so that its rim is the equator.
void buildSphere(Builder& b, int seg, bool dome = false) {
    const float r = 0.5f;
    int rings = std::max(2, seg / 2);
    if (dome && rings % 2 != 0) ++rings;
    const int firstRing = dome ? rings / 2 : 0;
    std::vector<uint32_t> idx;
    for (int y = firstRing; y <= rings; ++y) {
        const float v = static_cast<float>(y) / static_cast<float>(rings);
        const float theta = v * kPi;  // 0 at the bottom pole
        for (int x = 0; x <= seg; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(seg);
            const float phi = u * 2.f * kPi;
            const Vec3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
            idx.push_back(b.vertex(n * r, n, {u, v}));
        }
    }
    const int row = seg + 1;
    for (int y = firstRing; y < rings; ++y) {
        const int k = y - firstRing;  // the ring's row in idx
        for (int x = 0; x < seg; ++x) {
            const uint32_t a = idx[k * row + x], bb = idx[k * row + x + 1], c = idx[(k + 1) * row + x + 1],
                           d = idx[(k + 1) * row + x];
            const Vec3 centre = glm::normalize(b.m.vertices[a].position + b.m.vertices[bb].position +
                                               b.m.vertices[c].position + b.m.vertices[d].position);
            if (y > 0) b.tri(a, bb, c, centre);         // the bottom ring's first triangle is degenerate
            if (y < rings - 1) b.tri(a, c, d, centre);  // and so is the top ring's second
        }
    }
}

}  // namespace

std::optional<PrimitiveShape> primitiveFromName(std::string_view name) {
    if (name == "box") return PrimitiveShape::Box;
    if (name == "cylinder") return PrimitiveShape::Cylinder;
    if (name == "wedge") return PrimitiveShape::Wedge;
    if (name == "plane") return PrimitiveShape::Plane;
    if (name == "quad") return PrimitiveShape::Quad;
    if (name == "sphere") return PrimitiveShape::Sphere;
    if (name == "dome") return PrimitiveShape::Dome;
    if (name == "loft") return PrimitiveShape::Loft;
    return std::nullopt;
}

const char* primitiveName(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Box: return "box";
        case PrimitiveShape::Cylinder: return "cylinder";
        case PrimitiveShape::Wedge: return "wedge";
        case PrimitiveShape::Plane: return "plane";
        case PrimitiveShape::Quad: return "quad";
        case PrimitiveShape::Sphere: return "sphere";
        case PrimitiveShape::Dome: return "dome";
        case PrimitiveShape::Loft: return "loft";
    }
    return "?";
}

const char* primitiveNameList() { return "box, cylinder, wedge, plane, quad, sphere, dome, loft"; }

int effectiveSegments(PrimitiveShape s, int segments) {
    if (s == PrimitiveShape::Cylinder) return segments <= 0 ? 16 : std::clamp(segments, 3, 128);
    if (s == PrimitiveShape::Sphere || s == PrimitiveShape::Dome)
        return segments <= 0 ? 16 : std::clamp(segments, 4, 64);
    if (s == PrimitiveShape::Loft) return segments;  // the loft's number, not a count
    return 0;
}

MeshData buildPrimitive(PrimitiveShape s, int segments) {
    Builder b;
    const int seg = effectiveSegments(s, segments);
    switch (s) {
        case PrimitiveShape::Box: buildBox(b); break;
        case PrimitiveShape::Cylinder: buildCylinder(b, seg); break;
        case PrimitiveShape::Wedge: buildWedge(b); break;
        case PrimitiveShape::Plane: buildPlane(b); break;
        case PrimitiveShape::Quad: buildQuad(b); break;
        case PrimitiveShape::Sphere: buildSphere(b, seg); break;
        case PrimitiveShape::Dome: buildSphere(b, seg, true); break;
        case PrimitiveShape::Loft: return LoftLibrary::mesh(seg);
    }
    return std::move(b.m);
}

Bounds primitiveBounds(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Plane: return {{-0.5f, 0.f, -0.5f}, {0.5f, 0.f, 0.5f}};
        case PrimitiveShape::Quad: return {{-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}};
        case PrimitiveShape::Dome: return {{-0.5f, 0.f, -0.5f}, {0.5f, 0.5f, 0.5f}};
        default: return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    }
}

Bounds meshBounds(PrimitiveShape s, int segments) {
    return s == PrimitiveShape::Loft ? LoftLibrary::bounds(segments) : primitiveBounds(s);
}

Bounds transformBounds(const Bounds& b, const Mat4& m) {
    // Centre and half extents: the enclosure of the 8 transformed corners, without the corners.
    const Vec3 c = (b.min + b.max) * 0.5f, e = (b.max - b.min) * 0.5f;
    const Vec3 wc = Vec3(m * Vec4(c, 1.f));
    Vec3 we(0.f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) we[i] += std::abs(m[j][i]) * e[j];
    return {wc - we, wc + we};
}

}  // namespace dravio
