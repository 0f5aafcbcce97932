#include "game/world/look_variant.hpp"

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LookVariant);

void LookVariant::fields(FieldVisitor& v) {
    v("variantName", variantName);
    v("rainOn", rainOn);
    v("snowOn", snowOn);
    v("isNight", isNight);
    v("ambientColor", ambientColor);
    v("skyTopColor", skyTopColor);
    v("skyHorizonColor", skyHorizonColor);
    v("skyBottomColor", skyBottomColor);
    v("sunColor", sunColor);
    v("sunSize", sunSize);
    v("sunRotation", sunRotation);
    v("sunLightColor", sunLightColor);
    v("sunIntensity", sunIntensity);
    v("fogColor", fogColor);
    v("fogStart", fogStart);
    v("fogEnd", fogEnd);
    v("farClip", farClip);
}

}  // namespace dravio
