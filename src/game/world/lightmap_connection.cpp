#include "game/world/lightmap_connection.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LightmapConnection);

void LightmapConnection::fields(FieldVisitor& v) {
    v("useoverrideObject", useoverrideObject);
    v("overrideObject", overrideObject);
    v("connectedRenderer", connectedRenderer);
    v("lightmapIndex", lightmapIndex);
    v("lightmapScaleOffset", lightmapScaleOffset);
}

void LightmapConnection::AddData(int index, float x, float y, float z, float w) {
    lightmapIndex = index;
    lightmapScaleOffset = Vec4(x, y, z, w);
}

void LightmapConnection::AddRendererConnection(MeshRenderer* renderer) { connectedRenderer.reset(renderer); }

void LightmapConnection::onStart() {
    MeshRenderer* own = gameObject().getComponent<MeshRenderer>();
    if (!own) {
        log::warn("LightmapConnection on '{}': the object has no renderer to light", gameObject().name);
        return;
    }
    const MeshRenderer* from = nullptr;
    if (useoverrideObject) {
        from = overrideObject.get();
        if (!from)
            log::warn("LightmapConnection on '{}': overrideObject is missing; using the next source",
                      gameObject().name);
    }
    if (!from) from = connectedRenderer.get();
    if (from) {
        own->lightmapIndex = from->lightmapIndex;
        own->lightmapScaleOffset = from->lightmapScaleOffset;
    } else {
        own->lightmapIndex = lightmapIndex;
        own->lightmapScaleOffset = lightmapScaleOffset;
    }
}

}  // namespace dravio
