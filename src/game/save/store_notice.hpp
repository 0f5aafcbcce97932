#pragma once
// StoreNotice — the note at the bottom of the screen when something stands between the player's
// progress and the disk: another copy of the game holds it, the data folder cannot be written,
// the file could not be read, a save failed (a full disk), or the file had to be moved aside
// (damaged, or holding what the game never writes). The store keeps trying to save; a note
// about a problem that lasts goes as soon as a save gets through, any note after a while.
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

    // What was last said, so that each problem is said once while it lasts (see showIfNeeded).
    static inline int saidProblem = 0;
    static inline std::string saidMovedAside;

    void fields(FieldVisitor& v) override;
    void onUpdate() override;

    // Puts a note up for what is new about the saved progress (the program calls it at start
    // and after every frame): once per problem while it lasts, once per file moved aside; a
    // new note waits while another is up. True while a note is up.
    static bool showIfNeeded();

private:
    void build();
    bool lasting_ = false;  // about a problem that a save that gets through ends
    float age_ = 0.f;
    Panel* panel_ = nullptr;
};

}  // namespace dravio
