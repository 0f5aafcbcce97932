#pragma once
// RenderSettings: the scene-wide look, one per scene: the ambient light and the sky (a
// gradient dome with a sun disc placed opposite the sun light's direction). The weather code
// sets `lightningFlash` for a thunder strike.
#include "engine/core/component.hpp"
#include "engine/render/color.hpp"

namespace dravio {

class RenderSettings : public Component {
    DRAVIO_COMPONENT(RenderSettings)
public:
    RenderSettings();
    ~RenderSettings() override;

    Color ambientColor{0.35f, 0.38f, 0.45f, 1.f};  // light reaching every surface from all around
    bool skyEnabled = true;                        // false: the camera's clear colour shows instead
    Color skyTopColor{0.20f, 0.42f, 0.80f, 1.f};
    Color skyHorizonColor{0.70f, 0.82f, 0.95f, 1.f};
    Color skyBottomColor{0.35f, 0.33f, 0.30f, 1.f};  // below the horizon
    Color sunColor{1.f, 0.95f, 0.80f, 1.f};
    float sunSize = 3.f;         // apparent diameter of the sun disc, degrees
    float lightningFlash = 0.f;  // 0..1: how much a lightning strike lights sky and ground

    void fields(FieldVisitor& v) override;

    // The active one of the scene; null when there is none.
    static RenderSettings* current();
};

}  // namespace dravio
