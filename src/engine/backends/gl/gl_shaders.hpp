#pragma once
// The GL programs of the renderer: lit meshes, the sky dome, particles and the UI.
#include "engine/backends/gl/gl_api.hpp"

#include <string>

namespace dravio::gl {

// Vertex and instance attribute slots shared by the programs and the vertex layouts.
enum Attr : GLuint {
    kPos = 0,
    kNormal = 1,
    kUv = 2,
    kModel0 = 3,   // 3..6: object-to-world matrix columns
    kNormal0 = 7,  // 7..9: normal matrix columns (w of the first: unused)
    kTexOffset = 10,
    kLamps = 11,  // indices of the object's lamps
    // particles
    kCorner = 0,
    kCentreSize = 1,
    kColor = 2,
    kVelocity = 3,
    // UI
    kUiPos = 0,
    kUiUv = 1,
    kUiColor = 2,
};

constexpr int kMaxSuns = 2;     // the first lights of a view, all directional
constexpr int kMaxLights = 18;  // 2 suns + 16 lamps

// What a mesh program is built for. `solid`: opaque surfaces only (it never drops a fragment,
// so hidden ones are rejected before shading); `vertexLit`: light and fog worked out at the
// corners and blended across, cheaper for a software rasteriser; `lit`, `textured`,
// `twoSided` (flat shapes, lit on the face the camera sees): the material's and the shape's.
// A software rasteriser pays for both sides of a branch on a uniform, so each of these is a
// program of its own.
struct MeshVariant {
    bool solid = true;
    bool vertexLit = false;
    bool lit = true;
    bool textured = false;
    bool twoSided = false;
    static constexpr int kCount = 32;
    int index() const;  // 0 .. kCount - 1
    static MeshVariant fromIndex(int i);
};
// Source of a mesh program's vertex or fragment shader.
std::string meshProgramSource(bool vertexShader, const MeshVariant& v);
extern const char* const kSkyVs;
extern const char* const kSkyFs;
// Source of the particle program's vertex or fragment shader: instanced quads, or `points`
// for round sprites that fit in a point.
std::string particleProgramSource(bool vertexShader, bool points);
extern const char* const kUiVs;
extern const char* const kUiFs;

// Compiles and links; 0 with `error` filled on failure.
GLuint buildProgram(const char* vs, const char* fs, const char* label, std::string& error);

}  // namespace dravio::gl
