#pragma once
// ScriptedGamesControl — the automation script's handle on the scripted games service. It sits
// on the persistent object "GamesService" when that backend runs. Its fields read and steer
// the service (`GamesService/ScriptedGamesControl.answer`), its actions answer a waiting
// sign-in from another thread:
//
//     {"at": 1.0, "set": {"GamesService/ScriptedGamesControl.failure": "NetworkError"}}
//     {"at": 1.1, "action": "ScriptedGamesControl.signInFail"}
#include <string>

#include "engine/core/component.hpp"

namespace dravio::platform {

class ScriptedGamesService;

class ScriptedGamesControl : public Component {
    DRAVIO_COMPONENT(ScriptedGamesControl)
public:
    std::string failure = "NetworkError";  // status name that signInFail answers with

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;

    // The service this control drives (set by whoever installed the service).
    void attach(ScriptedGamesService* s) { service_ = s; }

    void signInSucceed();
    void signInCancel();
    void signInFail();

private:
    void resolve(const std::string& statusName);
    ScriptedGamesService* service_ = nullptr;
};

}  // namespace dravio::platform
