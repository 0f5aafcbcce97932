#include "game/world/look_variant.hpp"

#include "engine/core/registry.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LookVariant);

void LookVariant::fields(FieldVisitor& v) {
    v("variantName", variantName)
        .unit("variant name").about("what LocationLook.variant picks this look by (\"day\", \"night_rain\" ...)");
    v("rainOn", rainOn).about("rain (with thunder)");
    v("snowOn", snowOn).about("snow");
    v("isNight", isNight).about("night scenery");
    v("ambientColor", ambientColor).unit("colour").about("ambient light");
    v("skyTopColor", skyTopColor).unit("colour").about("sky at the top");
    v("skyHorizonColor", skyHorizonColor).unit("colour").about("sky at the horizon");
    v("skyBottomColor", skyBottomColor).unit("colour").about("sky below the horizon");
    v("sunColor", sunColor).unit("colour").about("the sun disc");
    v("sunSize", sunSize).unit("degrees").range(0, 180).about("the sun disc's size across");
    v("sunRotation", sunRotation).unit("degrees").about("the sun light's direction, Euler angles");
    v("sunLightColor", sunLightColor).unit("colour").about("colour of the sun's light");
    v("sunIntensity", sunIntensity).range(0, 100).about("brightness of the sun's light");
    v("fogColor", fogColor).unit("colour").about("fog, matching the horizon");
    v("fogStart", fogStart).unit("world units").range(0, 1000000).about("distance from the eye where the fog begins");
    v("fogEnd", fogEnd).unit("world units").range(0, 1000000).about("distance from the eye where the fog is full");
    v("farClip", farClip).unit("world units").range(0.01, 1000000).about("nothing is drawn beyond this distance");
}

}  // namespace dravio
