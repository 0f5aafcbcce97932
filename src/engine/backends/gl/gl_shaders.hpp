#pragma once
// The GL programs of the renderer: lit meshes, the sky dome, particles and the UI.
#include <epoxy/gl.h>

#include <string>

namespace dravio::gl {

// Vertex and instance attribute slots shared by the programs and the vertex layouts.
enum Attr : GLuint {
    kPos = 0, kNormal = 1, kUv = 2,
    kModel0 = 3,          // 3..6: object-to-world matrix columns
    kNormal0 = 7,         // 7..9: normal matrix columns (w of the first: unused)
    kTexOffset = 10,
    kLamps = 11,          // indices of the object's lamps
    // particles
    kCorner = 0, kCentreSize = 1, kColor = 2, kVelocity = 3,
    // UI
    kUiPos = 0, kUiUv = 1, kUiColor = 2,
};

constexpr int kMaxLights = 18;  // 2 suns + 16 lamps

// Source of a mesh program's vertex or fragment shader. `solid`: for opaque surfaces only (it
// never drops a fragment, so hidden ones are rejected before shading); `vertexLit`: light
// and fog worked out at the corners and blended across, cheaper for a software rasteriser.
std::string meshProgramSource(bool vertexShader, bool solid, bool vertexLit);
extern const char* const kSkyVs;
extern const char* const kSkyFs;
extern const char* const kParticleVs;
extern const char* const kParticleFs;
extern const char* const kUiVs;
extern const char* const kUiFs;

// Compiles and links; 0 with `error` filled on failure.
GLuint buildProgram(const char* vs, const char* fs, const char* label, std::string& error);

}  // namespace dravio::gl
