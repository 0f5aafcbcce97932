#pragma once
// LightmapConnection: gives a copied or moved object the baked-lighting data of another
// renderer (or stored values) on its first frame, so a road piece reused along the road keeps
// the shading it was baked with.
#include "engine/core/component.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace dravio {

class LightmapConnection : public Component {
    DRAVIO_COMPONENT(LightmapConnection)
public:
    bool useoverrideObject = false;  // take the data from overrideObject
    CompRef<MeshRenderer> overrideObject;
    CompRef<MeshRenderer> connectedRenderer;  // else from this one, while it lives
    int lightmapIndex = -1;                   // else these stored values
    Vec4 lightmapScaleOffset{1.f, 1.f, 0.f, 0.f};

    void fields(FieldVisitor& v) override;
    void onStart() override;

    void AddData(int index, float x, float y, float z, float w);
    void AddRendererConnection(MeshRenderer* renderer);
};

}  // namespace dravio
