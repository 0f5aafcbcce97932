#pragma once
// HudScoring: the run's score and speed labels and the "+N" a close pass floats up beside the
// car, one of four labels taken in turn. Part of the HUDManager, which counts the score.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"

namespace dravio {

class HUDManager;
class Label;
class World;

class HudScoring {
public:
    static constexpr float kLabelRefresh = 0.15f;  // physics seconds between score/speed refreshes
    static constexpr float kWowRise = 80.f;        // UI units a "+N" rises
    static constexpr float kWowSpeed = 55.f;       // UI units per second it rises at first
    static constexpr float kWowParkX = 5000.f;     // local x of a parked "+N"
    static constexpr float kWowSideX = 120.f;      // how far beside the centre a "+N" appears
    static constexpr float kWowStartY = -30.f;

    explicit HudScoring(HUDManager& hud) : hud_(hud) {}

    std::vector<ObjRef> wowTexts;       // "WowText_1" .. "WowText_4"
    std::vector<ObjRef> wowTransforms;  // the same objects, whose transforms move
    int curWowTextNo = 0;
    Vec4 yellowColorWow{1.f, 0.78f, 0.f, 1.f};
    float carPosX = 0.f;
    float speed = 0.f;
    float canUpdateGUITextsTimer = 0.f;
    bool canUpdateGUITexts = false;
    float realDeltaTime = 0.f;
    float lastRealTime = 0.f;
    ObjRef scoreText, speedText;

    void bind(World& w);
    // A new run: the labels parked, the score at 0, the colour of the level.
    void startRun();
    // A close pass worth the game's score multiplier, the passed car at `posX`.
    void playWow(float posX);
    int selectEmptyWowText();
    void animateWow(Label* label, GameObject* transform, float posX, float startPosY, const std::string& text,
                    Vec4 color);
    Routine moveWow(ObjRef transform, ObjRef label, float amount, float speed);
    void wowFinished(GameObject* transform);

    // The physics step: its real length and whether the labels are refreshed in it ...
    void beginStep();
    // ... the refresh, and the real time the next step is measured from.
    void refreshLabels();
    void endStep();

    static std::string scoreLabelText(float score);  // "f0"
    static std::string speedLabelText(float speed);  // "#": empty when it rounds to 0

private:
    HUDManager& hud_;
};

}  // namespace dravio
