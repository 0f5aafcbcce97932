#pragma once
// MeshRenderer: draws one of the procedural shapes at its object's transform with a list of
// materials (each material draws the shape once, later ones over earlier ones).
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"
#include "engine/render/primitive_mesh.hpp"

namespace dravio {

class MeshRenderer : public Component {
    DRAVIO_COMPONENT(MeshRenderer)
public:
    MeshRenderer();
    ~MeshRenderer() override;

    std::string mesh = "box";  // box, cylinder, wedge, plane, quad, sphere, dome, loft
    int segments = 16;         // around a cylinder or sphere
    std::vector<Material> materials{Material{}};
    Vec2 mainTextureOffset{0.f};  // added to the texture coordinates (sprite-sheet frames)
    int lightmapIndex = -1;       // baked-lighting slot; kept for the scenes, not drawn
    Vec4 lightmapScaleOffset{1.f, 1.f, 0.f, 0.f};
    // The sections of a "loft" mesh, as its number in the LoftLibrary; -1: none given.
    int loftId = -1;

    void fields(FieldVisitor& v) override;

    // Seen by any camera in the last rendered frame. When the renderer only works out what is
    // seen (headless), the answer is worked out on asking: this renderer as it is now, against
    // the cameras of the last frame.
    bool isVisible();
    // The first material (the one sprite sheets and lamps change); added when the list is empty.
    Material& material();

    // ---- used by the renderer ----
    void setVisible(bool v) { visible_ = v; }
    // What culling and batching need, kept until the mesh, the segments or the object's world
    // matrix change; null (the bad name reported once) for an unknown mesh.
    struct Placement {
        PrimitiveShape shape = PrimitiveShape::Box;
        int segments = 0;       // brought into range for the shape
        bool mirrored = false;  // negative scale
        Bounds bounds;          // world box
    };
    const Placement* placement();
    // Logs an unknown mesh name once per name, so broken data shows up without flooding the log.
    void reportBadMesh();

private:
    bool visible_ = false;
    std::string reportedMesh_;
    Placement placement_;
    std::string placedMesh_;
    int placedSegments_ = 0;
    int placedLoft_ = -1;
    bool meshKnown_ = false;
    uint32_t placedVersion_ = 0;  // of the world matrix; 0: never placed
};

}  // namespace dravio
