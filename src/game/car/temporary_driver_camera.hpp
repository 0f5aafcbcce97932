#pragma once
// TemporaryDriverCamera: TEMPORARY placement of the main camera at the driver's eye until the
// camera rig lands. Every frame, after the car has moved, it puts the camera where the rig
// settles: `cameraX` beside and `cameraY` above the car's origin, the speed-dependent distance
// (`cameraZMin` + speed / 100, at most `cameraZMax`) behind it, looking 9.5 degrees down the
// road. Replace it with the rig's component on the main camera.
#include "engine/core/component.hpp"

namespace dravio {

class TemporaryDriverCamera : public Component {
    DRAVIO_COMPONENT(TemporaryDriverCamera)
public:
    float pitch = 9.5f;  // degrees the eye looks down

    void fields(FieldVisitor& v) override { v("pitch", pitch); }
    void onStart() override;

private:
    Routine follow();
    void place();
};

}  // namespace dravio
