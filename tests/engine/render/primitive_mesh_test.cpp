// The procedural shapes: closed, outward-facing triangles, and boxes that hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/render/primitive_mesh.hpp"

namespace dravio::test {
namespace {

// Builds each procedural shape and checks its triangles and vertices against the box and facing it
// should have. A table of cases runs one shared test that looks a shape up by name, builds it,
// measures its vertices and compares the winding with the normals. Separate tests then compare the
// dome with its sphere triangle by triangle, pin the wedge's slope and the facing of the flat
// shapes, and check how a box's bounds grow under a transform.
struct ShapeCase {
    const char* name;
    // Passed to buildPrimitive() and added to the test's name; the flat-sided shapes give 0.
    int segments;
    // Held against both the built vertices and the box primitiveBounds() declares.
    Bounds expected;
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, TrianglesFaceOutwardAndFitTheirBounds) {
    const auto shape = primitiveFromName(GetParam().name);
    ASSERT_TRUE(shape);
    const MeshData m = buildPrimitive(*shape, GetParam().segments);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex replaces both corners.
    Bounds seen{Vec3(1e9f), Vec3(-1e9f)};
    for (const auto& v : m.vertices) {
        seen.min = glm::min(seen.min, v.position);
        seen.max = glm::max(seen.max, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        EXPECT_GE(v.uv.x, 0.f);
        EXPECT_LE(v.uv.x, 1.f);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(seen.min[a], GetParam().expected.min[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(seen.max[a], GetParam().expected.max[a], 1e-4f) << "axis " << a;
    }
    const Bounds declared = primitiveBounds(*shape);
    // Exact, unlike the measured vertices above, which get 1e-4 for rounding.
    EXPECT_EQ(declared.min, GetParam().expected.min);
    EXPECT_EQ(declared.max, GetParam().expected.max);

    // Every triangle's winding agrees with its vertices' normals, so culling keeps the outside.
    double area = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // A triangle without area has no direction, so the facing check below would mean nothing.
        ASSERT_GT(glm::length(n), 1e-7f) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0.f) << "triangle " << i / 3 << " faces inward";
        // The cross product's length is twice the triangle's area.
        area += glm::length(n) * 0.5;
    }
    // The 1 x 1 quad has area 1; with one of its two triangles missing it would come to 0.5 and
    // fail.
    EXPECT_GT(area, 0.5);
}

const Bounds kCube{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
INSTANTIATE_TEST_SUITE_P(
    All, Shapes,
    ::testing::Values(ShapeCase{"box", 0, kCube}, ShapeCase{"cylinder", 12, kCube}, ShapeCase{"wedge", 0, kCube},
                      ShapeCase{"plane", 0, {{-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}}},
                      ShapeCase{"quad", 0, {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}}, ShapeCase{"sphere", 16, kCube},
                      ShapeCase{"dome", 16, {{-0.5f, 0, -0.5f}, {0.5f, 0.5f, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name) + std::to_string(info.param.segments); });

// A hill drawn as a dome looks exactly as its sphere did above the ground: the same triangles,
// corners, normals and texture places, and none of the lower half.
TEST(Shapes, ADomeIsTheTopHalfOfItsSphere) {
    using Tri = std::array<float, 24>;
    // Flattens each triangle to 3 corners x 8 floats and sorts the list, so the order of triangles
    // does not matter but the order of corners within one does. With `upperOnly`, a triangle is
    // kept only when all three corners are at or above the ground.
    auto triangles = [](const MeshData& m, bool upperOnly) {
        std::vector<Tri> out;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            Tri t{};
            bool upper = true;
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = m.vertices[m.indices[i + k]];
                const float f[8] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                    v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
                std::copy(f, f + 8, t.begin() + k * 8);
                // The small allowance keeps corners on the equator that rounding has put just
                // below 0.
                upper = upper && v.position.y >= -1e-6f;
            }
            if (upper || !upperOnly) out.push_back(t);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (int seg : {8, 16, 32}) {
        const auto dome = triangles(buildPrimitive(PrimitiveShape::Dome, seg), false);
        EXPECT_EQ(dome, triangles(buildPrimitive(PrimitiveShape::Sphere, seg), true)) << seg << " segments";
        // The sphere must split evenly at the equator: a triangle straddling it would be missing
        // from the upper half and upset the count.
        EXPECT_EQ(dome.size() * 2, buildPrimitive(PrimitiveShape::Sphere, seg).indices.size() / 3)
            << seg << " segments";
    }
}

TEST(Shapes, WedgeSlopesDownTowardsPlusZ) {
    const MeshData m = buildPrimitive(PrimitiveShape::Wedge, 0);
    for (const auto& v : m.vertices) {
        // The top surface height falls linearly from 0.5 at z -0.5 to -0.5 at z +0.5.
        EXPECT_LE(v.position.y, -v.position.z + 1e-5f);
    }
}

TEST(Shapes, QuadFacesMinusZAndPlaneFacesUp) {
    for (const auto& v : buildPrimitive(PrimitiveShape::Quad, 0).vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
    for (const auto& v : buildPrimitive(PrimitiveShape::Plane, 0).vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
}

TEST(Shapes, TransformedBoundsHoldTheRotatedCorners) {
    // Read from the right: the box is stretched along x, then turned, then moved.
    const Mat4 m = glm::translate(Mat4(1.f), Vec3(10, 0, 0)) * glm::mat4_cast(angleAxis(45.f, Vec3(0, 1, 0))) *
                   glm::scale(Mat4(1.f), Vec3(2, 1, 1));
    const Bounds b = transformBounds(primitiveBounds(PrimitiveShape::Box), m);
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const Vec3 p = Vec3(m * Vec4(x, y, z, 1));
                for (int a = 0; a < 3; ++a) {
                    EXPECT_GE(p[a], b.min[a] - 1e-5f);
                    EXPECT_LE(p[a], b.max[a] + 1e-5f);
                }
            }
    // The 2 x 1 footprint turned by 45 degrees spans (2 + 1) x 0.707 = 2.12; a sphere round the
    // stretched box would span sqrt(6) = 2.45.
    EXPECT_NEAR(b.max.x - b.min.x, 3.f * std::sqrt(0.5f), 1e-4f) << "tight, not the enclosing sphere";
}

}  // namespace
}  // namespace dravio::test
