#pragma once
// AdOrganizer — the persistent component whose every-frame call runs the rewarded-video relay
// (MyAdmobManager::Update). It must exist from start-up on and outlive every scene. Scripts and
// diagnostic buttons reach the video operations through its handlers:
//   {"action": "AdOrganizer.DisplayVideo"}   {"action": "AdOrganizer.OpenAdInspector"}
#include "engine/core/component.hpp"

namespace dravio {

class AdOrganizer : public Component {
    DRAVIO_COMPONENT(AdOrganizer)
public:
    static constexpr const char* kObjectName = "AdOrganizer";

    void actions(ActionBinder& a) override;
    void onStart() override;
    void onUpdate() override;
};

}  // namespace dravio
