#pragma once
// ShareToast — the short note at the bottom of the screen after a screenshot was shared or
// saved, naming its file ("Screenshot saved: 2026-12-24-093015.png"). It outlives scene loads
// and counts real time, since the game-over screen nearly stops the game's clock. A new note
// replaces the one on screen.
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

class Label;
class Panel;

class ShareToast : public Component {
    DRAVIO_COMPONENT(ShareToast)
public:
    static constexpr const char* kObjectName = "ShareToast";
    static constexpr const char* kKey = "label_share_saved";  // "%1" is the file name
    static constexpr float kShowSeconds = 3.f;                // real seconds on screen
    static constexpr float kFadeSeconds = 0.3f;

    std::string text;  // what the note says; empty once it has gone

    void fields(FieldVisitor& v) override;
    void onUpdate() override;

    // Shows the note for `fileName` in the current language; makes the object when there is
    // none. False without a world.
    static bool show(const std::string& fileName);

private:
    void build();
    float age_ = 0.f;
    Panel* panel_ = nullptr;
    Label* label_ = nullptr;
};

}  // namespace dravio
