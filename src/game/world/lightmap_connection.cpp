/*
 * Copies a lightmap index and scale-offset onto the object's own renderer once, in onStart(). The
 * source is picked in order: the override if its switch is set, then the connected renderer, then
 * the stored values. AddData() and AddRendererConnection() only fill in those sources, so they
 * must be called before onStart() to have an effect.
 */
#include "game/world/lightmap_connection.hpp"

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LightmapConnection);

void LightmapConnection::fields(FieldVisitor& v) {
    v("useoverrideObject", useoverrideObject).about("take the lightmap data from overrideObject");
    v("overrideObject", overrideObject)
        .unit("renderer")
        .about("renderer whose lightmap data is used when useoverrideObject is set");
    v("connectedRenderer", connectedRenderer)
        .unit("renderer")
        .about("else the renderer whose data is copied while it lives");
    v("lightmapIndex", lightmapIndex).range(-1, 1000).about("else this stored lightmap index, -1 none");
    v("lightmapScaleOffset", lightmapScaleOffset)
        .unit("texture units")
        .about("else this stored lightmap scale (x, y) and offset (z, w)");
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
    // Reached with the switch off, or with it on and the override gone. If connectedRenderer then
    // has index 4 and the stored index is 2, the object gets 4.
    if (!from) from = connectedRenderer.get();
    if (from) {
        own->lightmapIndex = from->lightmapIndex;
        own->lightmapScaleOffset = from->lightmapScaleOffset;
    } else {
        // Index and scale-offset go together, as the offset only makes sense within the lightmap
        // that the index names.
        own->lightmapIndex = lightmapIndex;
        own->lightmapScaleOffset = lightmapScaleOffset;
    }
}

}  // namespace dravio
