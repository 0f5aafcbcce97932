#pragma once
// The procedural shapes every model of the game is built from. Each is unit sized and centred
// on its object's origin; the object's scale sizes it.
//   box       1 x 1 x 1
//   cylinder  radius 0.5, height 1 along y
//   wedge     a ramp: a box whose top slopes from full height at -z down to nothing at +z
//   plane     1 x 1 in x-z, facing +y (ground, road markings)
//   quad      1 x 1 in x-y, facing -z (sprites, signs seen by a camera looking down +z)
//   sphere    radius 0.5
//   loft      sections skinned along z (loft_mesh.hpp); `segments` is its number in the
//             LoftLibrary and the size is the loft's own
// Triangles wind so that (b - a) x (c - a) points out of the surface.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace dravio {

// A dome is the top half of the sphere of the same segments, open underneath: for hills and
// dunes whose lower half lies under the ground, where no eye ever sees it.
enum class PrimitiveShape : uint8_t { Box, Cylinder, Wedge, Plane, Quad, Sphere, Loft, Dome };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

struct Bounds {
    Vec3 min{0.f};
    Vec3 max{0.f};
};

std::optional<PrimitiveShape> primitiveFromName(std::string_view name);
const char* primitiveName(PrimitiveShape s);
// "box, cylinder, wedge, plane, quad, sphere, dome, loft", for error messages.
const char* primitiveNameList();

// Round shapes take a number of segments around; other shapes ignore it. Out-of-range counts
// are brought into range (cylinder 3..128, default 16 when 0 or less; sphere and dome 4..64,
// default 16).
int effectiveSegments(PrimitiveShape s, int segments);

MeshData buildPrimitive(PrimitiveShape s, int segments);
// Box around the shape in its own space (a loft's: see meshBounds).
Bounds primitiveBounds(PrimitiveShape s);
// Box around the shape drawn with these segments: for a loft, the loft's own.
Bounds meshBounds(PrimitiveShape s, int segments);
// Box around `b` after `m` (the 8 corners' enclosure).
Bounds transformBounds(const Bounds& b, const Mat4& m);

}  // namespace dravio
