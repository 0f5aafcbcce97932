#pragma once
// ShareButton — the game-over screen's share button: a click asks the run's HUD to share a
// screenshot (HUDManager.shareScreenPressed). The HUD is the one on the scene object
// "HUDManager", looked up on the button's first frame when the scene data names none.
#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

class HUDManager;

class ShareButton : public Component, public UiEventReceiver {
    DRAVIO_COMPONENT(ShareButton)
public:
    static constexpr const char* kHudObject = "HUDManager";

    CompRef<HUDManager> osdManager;  // the run's HUD

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onStart() override;
    void OnClick() override;
};

}  // namespace dravio
