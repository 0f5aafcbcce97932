/*
 * Registers the Light component, names its types for data files and describes its fields to a
 * visitor. Each Light is on LiveList<Light> from constructor to destructor, so none may be created
 * or destroyed while that list is being walked.
 */
#include "engine/render/light.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/live_list.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Light);

const std::vector<std::pair<LightType, const char*>>& EnumNames<LightType>::list() {
    // Static because the caller gets a reference, which must outlive the call.
    static const std::vector<std::pair<LightType, const char*>> names = {
        {LightType::Directional, "directional"}, {LightType::Point, "point"}, {LightType::Spot, "spot"}};
    return names;
}

Light::Light() { LiveList<Light>::add(this); }
Light::~Light() { LiveList<Light>::remove(this); }

void Light::fields(FieldVisitor& v) {
    // "type" already names the component in data files, hence the longer name.
    v("lightType", type).about("Directional, Point or Spot");
    v("color", color).unit("colour").about("colour of the light");
    v("intensity", intensity).range(0, 1000).about("multiplies the colour");
    v("range", range).unit("world units").range(0, 1000000).about("point and spot lights fade to nothing there");
    v("spotAngle", spotAngle).unit("degrees").range(0, 179).about("full opening of a spot light's cone");
}

}  // namespace dravio
