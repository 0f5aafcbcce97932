#pragma once
// StoreNotice — the note at the bottom of the screen while the saved progress can be read but
// not written (a read-only data folder, a full disk, another copy of the game holding it). The
// store keeps trying to save; the note goes as soon as a save gets through, or after a while.
// It outlives scene loads and counts real time, so a paused or slowed game still clears it.
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

class Label;
class Panel;

class StoreNotice : public Component {
    DRAVIO_COMPONENT(StoreNotice)
public:
    static constexpr const char* kObjectName = "StoreNotice";
    static constexpr float kShowSeconds = 8.f;  // real seconds on screen at most
    static constexpr float kFadeSeconds = 0.4f;

    std::string text;  // what the note says; empty once it has gone

    void fields(FieldVisitor& v) override;
    void onUpdate() override;

    // Puts the note up when the saved progress in use cannot be written; true when it did.
    static bool showIfReadOnly();

private:
    void build();
    float age_ = 0.f;
    Panel* panel_ = nullptr;
};

}  // namespace dravio
