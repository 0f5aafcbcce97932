#pragma once
// AchievementToast — the short note at the top of the screen when an achievement is newly
// unlocked ("Achievement unlocked", its title). Unlocks that come together queue up and show
// one after the other. Runs in real time: the game-over screen nearly stops the game's clock.
#include <deque>
#include <string>

#include "engine/core/component.hpp"

namespace dravio {
class Label;
}

namespace dravio::platform {

class AchievementToast : public Component {
    DRAVIO_COMPONENT(AchievementToast)
public:
    static constexpr const char* kObjectName = "AchievementToast";
    static constexpr float kShowSeconds = 2.2f;  // real seconds each note stays
    static constexpr float kFadeSeconds = 0.35f;

    std::string showing;  // title of the note on screen; read by scripts
    int queued = 0;       // notes still waiting

    void fields(FieldVisitor& v) override;
    void onUpdate() override;

    // Queues a note; makes the toast object when there is none. False without a world.
    static bool show(const std::string& title);

private:
    void build();
    void next();
    std::deque<std::string> queue_;
    float age_ = 0.f;
    Label* title_ = nullptr;
    GameObject* panel_ = nullptr;
};

}  // namespace dravio::platform
