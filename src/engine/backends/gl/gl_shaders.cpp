/*
 * Holds the GLSL for the world's meshes, the sky, the particles and the UI, and turns a pair of
 * shader texts into a linked GL program. Sky and UI are fixed strings, while mesh and particle
 * sources are joined on demand from a version line, a set of #define switches and the shared fog
 * and lighting blocks. A caller picks a variant, asks for its vertex and its fragment text with
 * the same switches, and hands both to buildProgram. There each text is adapted to the driver's
 * GLSL dialect, compiled and linked. No state is kept between calls: a program belongs to whoever
 * asked for it, and a failure comes back as 0 with the driver's log in the error string.
 */
#include "engine/backends/gl/gl_shaders.hpp"

#include <vector>

namespace dravio::gl {

// Fog and the lightning flash are shared by every program that draws the world.
#define DRAVIO_FOG_GLSL                                                                             \
    "uniform bool uFog;\n"                                                                          \
    "uniform vec3 uFogColor;\n"                                                                     \
    "uniform vec2 uFogRange;\n"                                                                     \
    "vec3 applyFog(vec3 c, float dist) {\n"                                                         \
    "    if (!uFog) return c;\n"                                                                    \
    "    float f = clamp((uFogRange.y - dist) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);\n" \
    "    return mix(uFogColor, c, f);\n"                                                            \
    "}\n"

// The lights of a view and how one surface point takes them: suns, then the object's lamps,
// the sky's ambient light and the lightning flash. A software rasteriser runs both sides of a
// branch on a uniform, so whatever a material decides (lit, textured, two-sided) is built into
// a program of its own (see meshProgramSource) instead of being tested per corner or pixel.
static const char* const kLightGlsl = R"(
uniform vec3 uCamPos;
uniform vec3 uAmbient;
uniform float uFlash;
uniform int uSunCount;         // the first lights, all directional
uniform int uLampSlots;        // how many of its four lamp slots any instance of this draw fills
uniform vec4 uLightPos[18];    // xyz position, w type: 0 sun, 1 point, 2 spot
uniform vec4 uLightDir[18];    // xyz where it shines, w cosine of the spot's half angle
uniform vec4 uLightColor[18];  // rgb colour x intensity, a range
// x^40, the highlight's falloff, in six products rather than a power.
float pow40(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
    return x16 * x16 * x8;
}
// Direction towards lamp i (a point or spot light) and how much of it reaches P; false when
// none does.
bool towards(int i, vec3 P, out vec3 L, out float att) {
    att = 1.0;
    vec3 d = uLightPos[i].xyz - P;
    float dist2 = dot(d, d);
    float range = uLightColor[i].a;
    L = vec3(0.0, 1.0, 0.0);
    if (dist2 >= range * range) return false;  // out of the lamp's reach
    float dist = sqrt(dist2);
    L = d / max(dist, 1e-4);
    float r = dist / range;
    att = 1.0 - r * r;
    att *= att;
    if (uLightPos[i].w > 1.5) {
        float edge = uLightDir[i].w;
        att *= smoothstep(edge, mix(edge, 1.0, 0.25), dot(-L, uLightDir[i].xyz));
    }
    return true;
}
// Light of colour c arriving from direction L on a surface facing n, and its highlight.
void lightFrom(vec3 L, vec3 c, vec3 n, vec3 toEye, inout vec3 light, inout vec3 specular) {
    float ndl = max(dot(n, L), 0.0);
    light += c * ndl;
    if (ndl > 0.0) specular += c * pow40(max(dot(n, normalize(L + toEye)), 0.0)) * 0.25;
}
// Both faces of a two-sided surface at once: the back one's normal is -n.
void lightFrom2(vec3 L, vec3 c, vec3 n, vec3 toEye, inout vec3 light, inout vec3 specular, inout vec3 lightBack,
                inout vec3 specularBack) {
    float d = dot(n, L);
    float ndl = max(d, 0.0), ndlBack = max(-d, 0.0);
    light += c * ndl;
    lightBack += c * ndlBack;
    float h = dot(n, normalize(L + toEye));
    if (ndl > 0.0) specular += c * pow40(max(h, 0.0)) * 0.25;
    if (ndlBack > 0.0) specularBack += c * pow40(max(-h, 0.0)) * 0.25;
}
// Lamp i, as far as it reaches.
void addLight(int i, vec3 P, vec3 n, vec3 toEye, inout vec3 light, inout vec3 specular) {
    vec3 L;
    float att;
    if (towards(i, P, L, att)) lightFrom(L, uLightColor[i].rgb * att, n, toEye, light, specular);
}
void addLight2(int i, vec3 P, vec3 n, vec3 toEye, inout vec3 light, inout vec3 specular, inout vec3 lightBack,
               inout vec3 specularBack) {
    vec3 L;
    float att;
    if (towards(i, P, L, att))
        lightFrom2(L, uLightColor[i].rgb * att, n, toEye, light, specular, lightBack, specularBack);
}
// Sun i: a directional light, reaching everything at full strength.
void addSun(int i, vec3 n, vec3 toEye, inout vec3 light, inout vec3 specular) {
    lightFrom(-uLightDir[i].xyz, uLightColor[i].rgb, n, toEye, light, specular);
}
void addSun2(int i, vec3 n, vec3 toEye, inout vec3 light, inout vec3 specular, inout vec3 lightBack,
             inout vec3 specularBack) {
    lightFrom2(-uLightDir[i].xyz, uLightColor[i].rgb, n, toEye, light, specular, lightBack, specularBack);
}
vec3 skyLight(vec3 n) { return uAmbient * mix(0.65, 1.15, n.y * 0.5 + 0.5); }
vec3 flashLight(vec3 n) { return uFlash * vec3(0.75, 0.8, 1.0) * (0.55 + 0.45 * max(n.y, 0.0)); }

// Light falling on the point (to multiply the surface colour with) and its highlight.
void shade(vec3 P, vec3 n, vec4 lamps, out vec3 light, out vec3 specular) {
    vec3 toEye = normalize(uCamPos - P);
    // Sky above, ground bounce below.
    light = skyLight(n);
    specular = vec3(0.0);
    // Loops a software rasteriser leaves as soon as no corner goes on: the suns by a fixed
    // count, the lamps only as far as this draw's instances have any.
    for (int i = 0; i < DRAVIO_MAX_SUNS; ++i) {
        if (i >= uSunCount) break;
        addSun(i, n, toEye, light, specular);
    }
    for (int k = 0; k < 4; ++k) {
        if (k >= uLampSlots) break;
        int i = int(lamps[k]);
        if (i < 0) break;
        addLight(i, P, n, toEye, light, specular);
    }
    light += flashLight(n);
}
// shade() for the front (n) and the back (-n) of a two-sided surface in one pass.
void shade2(vec3 P, vec3 n, vec4 lamps, out vec3 light, out vec3 specular, out vec3 lightBack, out vec3 specularBack) {
    vec3 toEye = normalize(uCamPos - P);
    light = skyLight(n);
    lightBack = skyLight(-n);
    specular = specularBack = vec3(0.0);
    for (int i = 0; i < DRAVIO_MAX_SUNS; ++i) {
        if (i >= uSunCount) break;
        addSun2(i, n, toEye, light, specular, lightBack, specularBack);
    }
    for (int k = 0; k < 4; ++k) {
        if (k >= uLampSlots) break;
        int i = int(lamps[k]);
        if (i < 0) break;
        addLight2(i, P, n, toEye, light, specular, lightBack, specularBack);
    }
    light += flashLight(n);
    lightBack += flashLight(-n);
}
)";

// The mesh programs come in variants (see meshProgramSource): see-through or solid, lit per
// pixel or, cheaper, per corner, and by what the material asks for.
static const char* const kMeshVsBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec2 iTexOffset;
layout(location = 11) in vec4 iLamps;
uniform mat4 uViewProj;
uniform vec2 uUvScale;
#ifdef DRAVIO_TEXTURED
out vec2 vUv;
#endif
#ifdef DRAVIO_VERTEX_LIT
#ifdef DRAVIO_CORNER_COLOUR
uniform vec4 uColor;
uniform vec3 uEmission;
out vec3 vColor;       // front face
#ifdef DRAVIO_TWO_SIDED
out vec3 vColorBack;   // back face
#endif
#elif defined(DRAVIO_LIT)
out vec3 vLight;       // front face
out vec3 vSpecular;
#ifdef DRAVIO_TWO_SIDED
out vec3 vLightBack;   // back face
out vec3 vSpecularBack;
#endif
#endif
out float vDist;
#else
out vec3 vWorld;
#ifdef DRAVIO_LIT
out vec3 vNormal;
flat out vec4 vLamps;
#endif
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos, 1.0);
#ifdef DRAVIO_TEXTURED
    vUv = aUv * uUvScale + iTexOffset;
#endif
    gl_Position = uViewProj * w;
#ifdef DRAVIO_LIT
    vec3 n = mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal;
#endif
#ifdef DRAVIO_VERTEX_LIT
    vDist = distance(w.xyz, uCamPos);
#ifdef DRAVIO_LIT
    n = normalize(n);
#ifdef DRAVIO_CORNER_COLOUR
    // Without a texture the colour is the same at every pixel: the whole lit colour goes
    // across the triangle, three values where the light and its highlight are six.
    vec3 light, specular;
#ifdef DRAVIO_TWO_SIDED
    vec3 lightBack, specularBack;
    shade2(w.xyz, n, iLamps, light, specular, lightBack, specularBack);
    vColorBack = uColor.rgb * lightBack + specularBack + uEmission;
#else
    shade(w.xyz, n, iLamps, light, specular);
#endif
    vColor = uColor.rgb * light + specular + uEmission;
#elif defined(DRAVIO_TWO_SIDED)
    shade2(w.xyz, n, iLamps, vLight, vSpecular, vLightBack, vSpecularBack);
#else
    shade(w.xyz, n, iLamps, vLight, vSpecular);
#endif
#endif
#else
    vWorld = w.xyz;
#ifdef DRAVIO_LIT
    vLamps = iLamps;
    vNormal = n;
#endif
#endif
}
)";

// The inputs here mirror the outputs of kMeshVsBody under the same switches, so a change to one
// side's #ifdef tree has to be made on the other too or the programs stop linking. With corner
// colours the interpolated value already holds uColor, highlight and emission: base then matters
// only for its alpha, and emission is skipped at the end so that it is not added twice. Lit per
// pixel, the normal arrives at whatever length the instance's matrix and the interpolation gave
// it, hence the normalize before shade(). Fog comes last, so highlights and emission fade with
// distance as well.
static const char* const kMeshFsBody = R"(
#ifdef DRAVIO_TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef DRAVIO_VERTEX_LIT
#ifdef DRAVIO_CORNER_COLOUR
in vec3 vColor;
#ifdef DRAVIO_TWO_SIDED
in vec3 vColorBack;
#endif
#elif defined(DRAVIO_LIT)
in vec3 vLight;
in vec3 vSpecular;
#ifdef DRAVIO_TWO_SIDED
in vec3 vLightBack;
in vec3 vSpecularBack;
#endif
#endif
in float vDist;
#else
in vec3 vWorld;
#ifdef DRAVIO_LIT
in vec3 vNormal;
flat in vec4 vLamps;          // this object's lamps: indices into the light arrays, -1 for none
#endif
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 fragColor;

void main() {
    vec4 base = uColor;
#ifdef DRAVIO_TEXTURED
    base *= texture(uTex, vUv);
#endif
#ifndef DRAVIO_SOLID
    // Only see-through surfaces may drop fragments: a program that can discard keeps a
    // software rasteriser from rejecting hidden fragments before shading them.
    if (base.a < 0.003) discard;
#endif
    vec3 c = base.rgb;
#ifdef DRAVIO_CORNER_COLOUR
#ifdef DRAVIO_TWO_SIDED
    c = gl_FrontFacing ? vColor : vColorBack;
#else
    c = vColor;
#endif
#elif defined(DRAVIO_LIT)
#ifdef DRAVIO_VERTEX_LIT
#ifdef DRAVIO_TWO_SIDED
    bool back = !gl_FrontFacing;
    c = base.rgb * (back ? vLightBack : vLight) + (back ? vSpecularBack : vSpecular);
#else
    c = base.rgb * vLight + vSpecular;
#endif
#else
    vec3 n = normalize(vNormal);
#ifdef DRAVIO_TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    vec3 light, specular;
    shade(vWorld, n, vLamps, light, specular);
    c = base.rgb * light + specular;
#endif
#endif
#ifndef DRAVIO_CORNER_COLOUR
    c += uEmission;
#endif
#ifdef DRAVIO_VERTEX_LIT
    c = applyFog(c, vDist);
#else
    c = applyFog(c, distance(vWorld, uCamPos));
#endif
#ifdef DRAVIO_SOLID
    fragColor = vec4(c, 1.0);
#else
    fragColor = vec4(c, base.a);
#endif
}
)";

// Joins one stage of a mesh program: version line, switches, shared blocks, body. The order
// matters, as the switches must stand before the #ifdefs that test them and GLSL wants a function
// or uniform declared before its use. Both stages of a program must be asked for with the same
// variant, since the switches decide which values pass between them.
std::string meshProgramSource(bool vertexShader, const MeshVariant& v) {
    // GLSL wants the version line before anything else, and forDriver looks for exactly this text
    // at the start. kMaxSuns is written into the source as a number, so the sun loops in shade()
    // and shade2() have a constant bound that follows the C++ value.
    std::string src = "#version 330 core\n#define DRAVIO_MAX_SUNS " + std::to_string(kMaxSuns) + "\n";
    if (v.solid) src += "#define DRAVIO_SOLID 1\n";
    if (v.vertexLit) src += "#define DRAVIO_VERTEX_LIT 1\n";
    if (v.lit) src += "#define DRAVIO_LIT 1\n";
    if (v.textured) src += "#define DRAVIO_TEXTURED 1\n";
    if (v.twoSided) src += "#define DRAVIO_TWO_SIDED 1\n";
    // Corner colours need all three conditions: light worked out per corner, a lit material, and
    // no texture, because a texel differs from pixel to pixel and can only be multiplied in the
    // fragment shader. A two-sided variant then passes 6 floats of colour between the stages
    // (vColor and vColorBack) where light and highlight for both faces would take 12.
    if (v.vertexLit && v.lit && !v.textured) src += "#define DRAVIO_CORNER_COLOUR 1\n";
    if (vertexShader) {
        // The lighting block goes to the stage that does the lighting, here the corners. It is
        // added for unlit materials too, because it declares uCamPos, which the vertex body needs
        // for the fog distance vDist.
        if (v.vertexLit) src += std::string(DRAVIO_FOG_GLSL) + kLightGlsl;
        src += kMeshVsBody;
    } else {
        src += DRAVIO_FOG_GLSL;
        // Per-pixel variants need the lighting block in this stage, again even when unlit: the fog
        // distance is measured from uCamPos, which is declared there. Vertex-lit variants leave it
        // out and read vDist instead.
        if (!v.vertexLit) src += kLightGlsl;
        src += kMeshFsBody;
    }
    return src;
}

// Packs the five switches into one number from 0 to 31, one bit each, so that every combination
// has its own slot. A solid, lit, textured material gives 1 + 4 + 8 = 13.
int MeshVariant::index() const {
    return (solid ? 1 : 0) | (vertexLit ? 2 : 0) | (lit ? 4 : 0) | (textured ? 8 : 0) | (twoSided ? 16 : 0);
}

// The inverse of index(): 13 has bits 1, 4 and 8 set and gives back solid, lit and textured. The
// values are filled in by position, so they must follow the order in which MeshVariant declares
// its members, and the bits must stay the same as in index(). Bits above 16 are ignored, so 32
// reads like 0.
MeshVariant MeshVariant::fromIndex(int i) {
    return MeshVariant{(i & 1) != 0, (i & 2) != 0, (i & 4) != 0, (i & 8) != 0, (i & 16) != 0};
}

// Needs no vertex attributes, only a draw of three vertices: the corners (-1,-1), (3,-1) and
// (-1,3) enclose the whole -1..1 square, and what sticks out is clipped. With z equal to w the
// depth comes out as 1 under the usual depth range, so on a depth buffer cleared to 1 a strict
// "less" test would reject the sky; "less or equal" lets it through wherever nothing nearer was
// drawn.
const char* const kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle over the whole screen, on the far plane.
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's far-plane point is taken back to the world with uInvViewProj, and its direction
// from the camera picks the colour. The blend splits at the horizon because pow() is undefined for
// a negative base; the exponents below 1 make the colour change fastest near it, so at y = 0.1 the
// sky is already about 28% of the way to uTop. uSunDir points towards the sun, the opposite sense
// of uLightDir. Fog covers the horizon fully, is gone above y = 0.22, and still takes 75% well
// below the horizon.
const char* const kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunColor;
uniform vec3 uSunDir;
uniform float uSunCos;     // cosine of the disc's radius
uniform bool uHasSun;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFlash;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCamPos);
    float y = dir.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uBottom, pow(-y, 0.35));
    if (uHasSun) {
        float a = dot(dir, uSunDir);
        float disc = smoothstep(uSunCos - 0.00012, uSunCos + 0.00004, a);
        float glow = pow(max(a, 0.0), 300.0) * 0.6 + pow(max(a, 0.0), 12.0) * 0.18;
        c += uSunColor * (disc * 1.5 + glow) * smoothstep(-0.02, 0.03, y);
    }
    // The horizon melts into the fog, so the far end of the road fades into the sky.
    if (uFog) c = mix(c, uFogColor, 1.0 - smoothstep(0.0, 0.22, abs(y)) * (y > 0.0 ? 1.0 : 0.25));
    c = mix(c, vec3(0.82, 0.86, 1.0), clamp(uFlash, 0.0, 1.0) * 0.65);
    fragColor = vec4(c, 1.0);
}
)";

// Particles are camera-facing squares, or streaks along their flight, drawn as instanced
// quads. Round sprites small enough (most flakes of a snowfall) go as points instead: one
// corner each rather than four plus the cost of an instance, and each fragment finds where it
// lies in the square that the quad would have covered, so the picture is the quad's.
static const char* const kParticleVsBody = R"(
layout(location = 0) in vec2 aCorner;      // -0.5..0.5 (quads)
layout(location = 1) in vec4 iCentreSize;  // world centre, size
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iVelocity;
uniform mat4 uView;
uniform mat4 uProj;
out vec4 vColor;
out float vDist;
#ifdef DRAVIO_POINTS
uniform vec4 uViewport;      // x, y, width, height in pixels
flat out vec2 vMinPx;        // window pixels of the square's lower left corner
flat out vec2 vSizePx;       // and its size
void main() {
    vec4 viewPos = uView * vec4(iCentreSize.xyz, 1.0);
    float size = iCentreSize.w;
    vColor = iColor;
    vDist = length(viewPos.xyz);
    gl_Position = uProj * viewPos;
    float depth = max(-viewPos.z, 1e-4);
    vec2 ndc = gl_Position.xy / gl_Position.w;
    vec2 centrePx = uViewport.xy + (ndc * 0.5 + 0.5) * uViewport.zw;
    vSizePx = vec2(uProj[0][0], uProj[1][1]) * size / depth * 0.5 * uViewport.zw;
    vMinPx = centrePx - vSizePx * 0.5;
    // One pixel more than the square, so every pixel centre it covers is in the point.
    gl_PointSize = max(vSizePx.x, vSizePx.y) + 1.0;
}
#else
uniform bool uStretch;
uniform float uStretchFactor;
out vec2 vUv;
void main() {
    vec4 centre = uView * vec4(iCentreSize.xyz, 1.0);
    float size = iCentreSize.w;
    vec3 offset;
    if (uStretch) {
        // A streak along the flight as the camera sees it.
        vec3 v = mat3(uView) * iVelocity.xyz;
        vec2 along = length(v.xy) > 1e-4 ? normalize(v.xy) : vec2(0.0, 1.0);
        vec2 across = vec2(-along.y, along.x);
        float len = size + length(iVelocity.xyz) * uStretchFactor;
        offset = vec3(along * aCorner.y * len + across * aCorner.x * size, 0.0);
    } else {
        offset = vec3(aCorner * size, 0.0);
    }
    vec4 viewPos = centre + vec4(offset, 0.0);
    vUv = aCorner + 0.5;
    vColor = iColor;
    vDist = length(viewPos.xyz);
    gl_Position = uProj * viewPos;
}
#endif
)";

// A point is a pixel larger than its square, so the position is worked out from the window pixel
// and whatever falls outside 0..1 is dropped. The upper bound is exclusive, so a pixel centre
// lying on the far edge is not drawn. Untextured sprites fade by shape: a round one as 1 - r²,
// which is 0.75 halfway out and 0 at the rim, a streak the same way across but with a fourth power
// along, still about 0.94 halfway to its end. The else branches run through the #ifndef, so both
// variants must still read as one if chain. Fog changes the colour and leaves alpha alone.
static const char* const kParticleFsBody = R"(
in vec4 vColor;
in float vDist;
uniform bool uHasTex;
uniform sampler2D uTex;
out vec4 fragColor;
#ifdef DRAVIO_POINTS
flat in vec2 vMinPx;
flat in vec2 vSizePx;
#else
in vec2 vUv;
uniform bool uStretch;
#endif
void main() {
#ifdef DRAVIO_POINTS
    vec2 vUv = (gl_FragCoord.xy - vMinPx) / vSizePx;
    if (any(lessThan(vUv, vec2(0.0))) || any(greaterThanEqual(vUv, vec2(1.0)))) discard;
#endif
    vec4 c = vColor;
    if (uHasTex) {
        c *= texture(uTex, vUv);
    }
#ifndef DRAVIO_POINTS
    else if (uStretch) {
        vec2 q = abs(vUv - 0.5) * 2.0;
        c.a *= (1.0 - q.x * q.x) * (1.0 - q.y * q.y * q.y * q.y);
    }
#endif
    else {
        float r = length(vUv - 0.5) * 2.0;
        c.a *= clamp(1.0 - r * r, 0.0, 1.0);
    }
    if (c.a < 0.003) discard;
    fragColor = vec4(applyFog(c.rgb, vDist), c.a);
}
)";

// As with the meshes, both stages must be asked for with the same `points`, because the quad
// variant passes vUv and the point variant passes vMinPx and vSizePx. On desktop GL the size
// written by the point variant takes effect only while GL_PROGRAM_POINT_SIZE is enabled; ES always
// honours it.
std::string particleProgramSource(bool vertexShader, bool points) {
    std::string src = "#version 330 core\n";
    if (points) src += "#define DRAVIO_POINTS 1\n";
    if (vertexShader) return src + kParticleVsBody;
    // Fog is mixed in per fragment, so only this stage needs its block; the vertex stage just
    // supplies the distance vDist.
    return src + DRAVIO_FOG_GLSL + kParticleFsBody;
}

// Maps pixels to clip space: on a 1280 x 720 screen the point (640, 180) becomes (0, -0.5).
// uScreen must be in the same pixels as aPos and not zero on either side, as it is divided by.
const char* const kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;    // pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For text the glyph's coverage scales only alpha: a colour with alpha 0.8 over coverage 0.5 comes
// out at 0.4 with its rgb untouched, so the blending has to weigh the colour by source alpha.
// Otherwise the texel tints the vertex colour. The texture is sampled either way, so a plain shape
// keeps its colour only over a white texel.
const char* const kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform bool uText;   // the glyph atlas holds coverage in its red channel
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uText ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// The shaders are written in GLSL 3.30 core; ES 3.00 reads them the same once told its version and
// the precision of its numbers.
static std::string forDriver(const char* src) {
    std::string text(src);
    // Decided when the program is built: on desktop GL the text passes through unchanged.
    if constexpr (kGlEs) {
        const std::string desktop = "#version 330 core";
        // Only a text that begins with this very line is rewritten, so nothing may stand before
        // it, not even a newline. The line break after it stays in the text and ends the last
        // precision statement's line. The precisions are needed because ES gives floats no default
        // in fragment shaders, and sampler2D only a low one.
        if (text.compare(0, desktop.size(), desktop) == 0)
            text.replace(0, desktop.size(),
                         "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;");
    }
    return text;
}

// Compiles one stage and returns its shader, or 0 with `error` set to the label, the stage and the
// driver's log. On success `error` is left as it was.
static GLuint compile(GLenum type, const char* source, const char* label, std::string& error) {
    const std::string text = forDriver(source);
    // Points into `text`, which therefore has to live until glShaderSource has run; GL takes its
    // own copy there, so both may go when the function returns.
    const char* src = text.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the closing zero and is 0 when there is no log. At least one
        // byte, set to zero by the vector, keeps log.data() a valid empty string in that case.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(label) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Compiles and links a program; the context must be current. The result belongs to the caller, who
// frees it with glDeleteProgram. On failure it returns 0, leaves no GL object behind and fills
// `error`, where `label` tells which program it was. Uniform locations and sampler units are left
// to the caller.
GLuint buildProgram(const char* vs, const char* fs, const char* label, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, label, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, label, error);
    if (!f) {
        // The vertex shader is already compiled at this point and no program holds it yet, so it
        // has to be freed here.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, then frees
    // both. Doing this straight after the link, before the status is known, covers success and
    // failure alike.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    // Stages that compile one by one can still fail here, for instance when a fragment input has
    // no matching vertex output because the two texts were made with different switches.
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string(label) + " program: " + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace dravio::gl
