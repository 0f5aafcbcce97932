#pragma once
// CameraShakerMoverAll: marks the camera rig that belongs to the whole scene; it does nothing
// itself.
#include "engine/core/component.hpp"

namespace dravio {

class CameraShakerMoverAll : public Component {
    DRAVIO_COMPONENT(CameraShakerMoverAll)
};

}  // namespace dravio
