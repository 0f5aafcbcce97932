#include "engine/render/render_settings.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/live_list.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(RenderSettings);

RenderSettings::RenderSettings() { LiveList<RenderSettings>::add(this); }
RenderSettings::~RenderSettings() { LiveList<RenderSettings>::remove(this); }

void RenderSettings::fields(FieldVisitor& v) {
    v("ambientColor", ambientColor);
    v("skyEnabled", skyEnabled);
    v("skyTopColor", skyTopColor);
    v("skyHorizonColor", skyHorizonColor);
    v("skyBottomColor", skyBottomColor);
    v("sunColor", sunColor);
    v("sunSize", sunSize);
    v("lightningFlash", lightningFlash);
}

RenderSettings* RenderSettings::current() {
    // The newest active one wins, so a scene's settings take over from a persistent default.
    auto& l = LiveList<RenderSettings>::items();
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

}  // namespace dravio
