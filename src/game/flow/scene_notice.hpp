#pragma once
// SceneNotice — the note at the bottom of the screen when a scene the player asked for could not
// be opened (a broken or missing run scene): the game is back in the menu and says why. It
// outlives the scene load that brings the menu back and counts real time.
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

class Panel;

class SceneNotice : public Component {
    DRAVIO_COMPONENT(SceneNotice)
public:
    static constexpr const char* kObjectName = "SceneNotice";
    static constexpr float kShowSeconds = 6.f;  // real seconds on screen
    static constexpr float kFadeSeconds = 0.4f;

    std::string text;  // what the note says; empty once it has gone

    void fields(FieldVisitor& v) override;
    void onUpdate() override;

    // Puts up the note that a location could not be opened (replacing one already up).
    static void showLocationFailed();

private:
    void build();
    float age_ = 0.f;
    Panel* panel_ = nullptr;
};

}  // namespace dravio
