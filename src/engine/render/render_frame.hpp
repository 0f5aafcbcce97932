#pragma once
// The plain description of one frame that the RenderSystem hands to a backend: per camera the
// lights, sky, fog and the draw batches already culled, grouped and sorted, then the UI.
// Backends follow it as given, so the headless one counts the same draws the GL one makes.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/color.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/ui_draw_list.hpp"

namespace dravio {

// Lamps (point and spot lights) that may reach one object: indices into its view's `lights`,
// nearest first, -1 for none. Suns light everything and are not listed.
constexpr int kLampsPerObject = 4;

struct MeshInstance {
    Mat4 model{1.f};  // object to world
    Vec2 textureOffset{0.f};
    Vec4 lamps{-1.f};
};

// One draw: a shape with a material, once per instance.
struct MeshBatch {
    PrimitiveShape shape = PrimitiveShape::Box;
    int segments = 0;  // already brought into range for the shape
    Material material;
    bool mirrored = false;  // negative scale: the triangles wind the other way on screen
    std::vector<MeshInstance> instances;
};

struct LightData {
    LightType type = LightType::Point;
    Vec3 color{1.f};  // colour x intensity
    Vec3 position{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // where the light shines
    float range = 10.f;
    float cosHalfAngle = 0.f;  // spot: cosine of half the cone's opening
};

struct SkyData {
    bool enabled = false;
    Vec3 top{0.f}, horizon{0.f}, bottom{0.f};
    Vec3 sunColor{1.f};
    Vec3 sunDirection{0.f, 1.f, 0.f};  // towards the sun
    bool hasSun = false;
    float sunSize = 3.f;  // degrees across
};

struct FogData {
    bool enabled = false;
    Vec3 color{0.5f};
    float start = 0.f, end = 300.f;
};

struct ParticleInstance {
    Vec3 position{0.f};  // world
    float size = 1.f;
    Vec4 color{1.f};
    Vec3 velocity{0.f};  // world, for streaks
};

struct ParticleBatch {
    std::string texture;
    bool stretch = false;
    float stretchFactor = 0.f;
    std::vector<ParticleInstance> particles;
};

struct CameraView {
    Mat4 view{1.f}, projection{1.f};
    Vec3 position{0.f};
    int viewport[4] = {0, 0, 0, 0};  // x, y, width, height in pixels
    std::string target;              // drawn into this named picture (viewport = its size); empty: the screen
    Vec3 clearColor{0.f};
    FogData fog;
    SkyData sky;
    Vec3 ambient{0.f};
    float flash = 0.f;              // lightning, 0..1
    std::vector<LightData> lights;  // the suns first, then the lamps nearest to the camera
    int sunCount = 0;
    std::vector<MeshBatch> opaque;         // nearest batch first
    std::vector<MeshBatch> transparent;    // far to near
    std::vector<ParticleBatch> particles;  // far to near, drawn after the transparent meshes
};

// Consecutive UI commands that one draw can cover.
struct UiBatch {
    bool text = false;
    std::string texture;                   // quads: the image, empty for flat colour
    std::shared_ptr<const UiImage> image;  // quads: pixels made at run time, drawn instead of `texture`
    size_t first = 0, end = 0;             // commands [first, end) of the list
};

struct RenderFrame {
    long long number = 0;           // RenderSystem::framesRendered() when it was made
    int width = 0, height = 0;      // pixels
    int quality = 1;                // GraphicsQuality level to draw at
    float renderScale = 1.f;        // the screen's views drawn at this fraction of the window's size
    bool antiAliasing = true;       // the high level smooths the 3D picture's edges
    std::vector<CameraView> views;  // in drawing order
    const UiDrawList* ui = nullptr;
    std::vector<UiBatch> uiBatches;

    // Draw calls the frame takes: the sky, each batch, each particle system, each UI batch.
    int plannedDrawCalls() const;
};

// Groups the UI list into batches: a new batch whenever the texture or the in-memory image
// changes (all text shares the glyph atlas).
void planUiBatches(const UiDrawList& list, std::vector<UiBatch>& out);

}  // namespace dravio
