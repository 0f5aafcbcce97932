#pragma once
// ParticleShelter: a roofed box (a car's cabin) that the weather does not enter. Particles of an
// `outdoor` particle system (rain, snow) inside it, or whose streak reaches into it, are not
// drawn, in any view. The box lies in its object's space, so it rides and leans with the car.
#include "engine/core/component.hpp"

namespace dravio {

class ParticleShelter : public Component {
    DRAVIO_COMPONENT(ParticleShelter)
public:
    ParticleShelter();
    ~ParticleShelter() override;

    Vec3 center{0.f};  // middle of the box, in the object's space
    Vec3 size{1.f};    // the box's edges, in the object's space

    void fields(FieldVisitor& v) override;
};

}  // namespace dravio
