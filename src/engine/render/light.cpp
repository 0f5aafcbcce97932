#include "engine/render/light.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/live_list.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Light);

const std::vector<std::pair<LightType, const char*>>& EnumNames<LightType>::list() {
    static const std::vector<std::pair<LightType, const char*>> names = {
        {LightType::Directional, "directional"}, {LightType::Point, "point"}, {LightType::Spot, "spot"}};
    return names;
}

Light::Light() { LiveList<Light>::add(this); }
Light::~Light() { LiveList<Light>::remove(this); }

void Light::fields(FieldVisitor& v) {
    // "type" already names the component in data files, hence the longer name.
    v("lightType", type);
    v("color", color);
    v("intensity", intensity);
    v("range", range);
    v("spotAngle", spotAngle);
}

}  // namespace dravio
