#pragma once
// MeshRenderer: draws one of the procedural shapes at its object's transform with a list of
// materials (each material draws the shape once, later ones over earlier ones).
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/material.hpp"

namespace dravio {

class MeshRenderer : public Component {
    DRAVIO_COMPONENT(MeshRenderer)
public:
    MeshRenderer();
    ~MeshRenderer() override;

    std::string mesh = "box";          // box, cylinder, wedge, plane, quad, sphere
    int segments = 16;                 // around a cylinder or sphere
    std::vector<Material> materials{Material{}};
    Vec2 mainTextureOffset{0.f};       // added to the texture coordinates (sprite-sheet frames)
    int lightmapIndex = -1;            // baked-lighting slot; kept for the scenes, not drawn
    Vec4 lightmapScaleOffset{1.f, 1.f, 0.f, 0.f};

    void fields(FieldVisitor& v) override;

    // Seen by any camera in the last rendered frame.
    bool isVisible() const { return visible_; }
    // The first material (the one sprite sheets and lamps change); added when the list is empty.
    Material& material();

    // ---- used by the renderer ----
    void setVisible(bool v) { visible_ = v; }
    // Logs an unknown mesh name once per name, so broken data shows up without flooding the log.
    void reportBadMesh();

private:
    bool visible_ = false;
    std::string reportedMesh_;
};

}  // namespace dravio
