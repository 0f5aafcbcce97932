#pragma once
// Light: the sun (directional, shining along its object's forward axis), or a lamp that lights
// a ball (point) or a cone along its forward axis (spot) up to `range`.
#include "engine/core/component.hpp"
#include "engine/render/color.hpp"

namespace dravio {

enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
    static const std::vector<std::pair<LightType, const char*>>& list();
};

class Light : public Component {
    DRAVIO_COMPONENT(Light)
public:
    Light();
    ~Light() override;

    LightType type = LightType::Point;  // in data: "lightType"
    Color color{1.f, 1.f, 1.f, 1.f};
    float intensity = 1.f;   // multiplies the colour
    float range = 10.f;      // world units; point and spot light fade to nothing there
    float spotAngle = 30.f;  // full opening of a spot light's cone, degrees

    void fields(FieldVisitor& v) override;
};

}  // namespace dravio
