/*
 * Keeps the ambient light, sky, sun disc and lightning values as a component, and picks which
 * instance applies. Instances share one live list, which current() searches afresh on each call,
 * so no choice is stored that could go stale.
 */
#include "engine/render/render_settings.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/live_list.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(RenderSettings);

// The list holds this object's address, so the destructor has to take it out again.
RenderSettings::RenderSettings() { LiveList<RenderSettings>::add(this); }
RenderSettings::~RenderSettings() { LiveList<RenderSettings>::remove(this); }

void RenderSettings::fields(FieldVisitor& v) {
    v("ambientColor", ambientColor).unit("colour").about("light reaching every surface from all around");
    v("skyEnabled", skyEnabled).about("false: the camera's clear colour shows instead of the sky");
    v("skyTopColor", skyTopColor).unit("colour").about("sky at the top");
    v("skyHorizonColor", skyHorizonColor).unit("colour").about("sky at the horizon");
    v("skyBottomColor", skyBottomColor).unit("colour").about("sky below the horizon");
    v("sunColor", sunColor).unit("colour").about("the sun disc");
    v("sunSize", sunSize).unit("degrees").range(0, 180).about("apparent diameter of the sun disc");
    v("lightningFlash", lightningFlash)
        .unit("0..1")
        .range(0, 1)
        .about("how much a lightning strike lights sky and ground");
}

// Switching off the instance in use hands over to the next active one at the next call. Null when
// none is active, so callers must check.
RenderSettings* RenderSettings::current() {
    // The newest active one wins, so a scene's settings take over from a persistent default.
    auto& l = LiveList<RenderSettings>::items();
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

}  // namespace dravio
