#pragma once
// ScriptedAds — the automation handle of the scripted ads service, on the persistent object
// "ScriptedAds". Scripts set what the service answers and make it answer:
//
//   {"at": 0.5, "set": {"path": "ScriptedAds/ScriptedAds.loadResult", "value": "error"}}
//   {"at": 2.0, "action": "ScriptedAds.earnReward"}
//   {"at": 2.5, "action": "ScriptedAds.closeAd"}
//   {"at": 5.0, "inspect": ["ScriptedAds/ScriptedAds.loadRequests"]}
//
// Every answer reaches the game from the service's own thread.
#include "engine/core/component.hpp"

namespace dravio::platform {

class ScriptedAds : public Component {
    DRAVIO_COMPONENT(ScriptedAds)
public:
    static constexpr const char* kObjectName = "ScriptedAds";

    std::string failMessage = "The ad could not be shown.";  // what failToShow reports
    std::string paidCurrency = "USD";                        // what payAd reports
    int64_t paidValue = 1000;

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
};

}  // namespace dravio::platform
