/*
 * Keeps the score and speed labels current and floats a "+N" for a close pass. bind finds the
 * labels and startRun resets them; after that a physics step goes through beginStep, refreshLabels
 * and endStep in that order, as the first decides whether the second does anything and the third
 * sets the time the next step is measured from. playWow adds to HUDManager::curScore at once,
 * while the score label catches up at its next refresh.
 */
#include "game/hud/hud_scoring.hpp"

#include <cmath>
#include <cstdio>

#include "engine/core/time.hpp"
#include "engine/ui/label.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/hud/hud_objects.hpp"

namespace dravio {

using hud::componentOf;
using GSM = GameStateManager;

std::string HudScoring::scoreLabelText(float score) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(score));
    return buf;
}

std::string HudScoring::speedLabelText(float s) {
    // A speed of 2.5 shows "3", while 0.4 and -0.4 both round to a zero and leave the label empty.
    const double r = std::round(static_cast<double>(s));  // "#": away from zero at halves, no "0"
    if (r == 0.0) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

void HudScoring::bind(World& w) {
    scoreText = hud::findIn(w, "Value_Score");
    speedText = hud::findIn(w, "Value_Speed");
    wowTexts.clear();
    // A label missing from the scene still takes its slot as an empty reference, so the indices 0
    // to 3 stay valid.
    for (const char* n : {"WowText_1", "WowText_2", "WowText_3", "WowText_4"}) wowTexts.push_back(hud::findIn(w, n));
    wowTransforms = wowTexts;
}

void HudScoring::startRun() {
    yellowColorWow = GSM::selectedLevel == Level::DESERT ? Vec4(0.8f, 0.51f, 0.f, 1.f) : Vec4(1.f, 0.78f, 0.f, 1.f);
    for (const ObjRef& t : wowTransforms) wowFinished(t.get());
    if (auto* s = componentOf<Label>(scoreText)) s->setText(scoreLabelText(0.f));
    if (auto* s = componentOf<Label>(speedText)) s->setText({});
}

void HudScoring::playWow(float posX) {
    const int points = GSM::scoreMultiplier;
    const int i = selectEmptyWowText();
    GameObject* go = i < static_cast<int>(wowTransforms.size()) ? wowTransforms[i].get() : nullptr;
    Label* label = i < static_cast<int>(wowTexts.size()) ? componentOf<Label>(wowTexts[i]) : nullptr;
    // The "+N" appears on the side of the passed car: with carPosX 2 and posX -1 it goes to -120.
    // Equal positions go to the right.
    const float x = carPosX > posX ? -kWowSideX : kWowSideX;
    animateWow(label, go, x, kWowStartY, "+" + std::to_string(points), yellowColorWow);
    // The points count even when the label or its object is missing.
    HUDManager::curScore += static_cast<float>(points);
}

int HudScoring::selectEmptyWowText() {
    // The second modulo keeps a negative counter in range: -1 gives -1, then 3. The label is
    // simply the next in turn; nothing checks whether its last rise is over.
    const int i = ((curWowTextNo % 4) + 4) % 4;
    curWowTextNo += 1;
    return i;
}

void HudScoring::animateWow(Label* label, GameObject* t, float posX, float startPosY, const std::string& text,
                            Vec4 color) {
    if (label) {
        label->setText(text);
        label->setColor(color);
    }
    if (!t) return;
    const float z = t->transform.localPosition().z;
    t->transform.setLocalPosition(Vec3(posX, startPosY, z));
    hud_.startRoutine(moveWow(ObjRef(t), ObjRef(label ? &label->gameObject() : nullptr), kWowRise, kWowSpeed));
}

Routine HudScoring::moveWow(ObjRef t, ObjRef labelObj, float amount, float riseSpeed) {
    if (!t) co_return;
    // The end height is fixed once from the starting place: from -30 with a rise of 80 it is 50.
    // The rise slows above 40 and the label is parked once it is past 48.
    const float target = t->transform.localPosition().y + amount;
    for (;;) {
        // The object may have gone while the routine was waiting for the next frame, so it is
        // tested again on each pass.
        if (!t) co_return;
        if (amount < 10.f) riseSpeed /= 1.02f;
        if (amount < 2.f) {
            wowFinished(t.get());
            co_return;
        }
        Vec3 p = t->transform.localPosition();
        p.y += riseSpeed * Time::deltaTime();
        t->transform.setLocalPosition(p);
        amount = target - p.y;
        if (Label* l = componentOf<Label>(labelObj)) {
            Vec4 c = l->color;
            c.w -= 0.9f * Time::deltaTime();
            l->setColor(c);
        }
        co_await NextFrame{};
    }
}

void HudScoring::wowFinished(GameObject* t) {
    if (!t) return;
    Vec3 p = t->transform.localPosition();
    // Parking only moves the label far to the side; it stays active, so animateWow has just to
    // place it again.
    p.x = kWowParkX;
    t->transform.setLocalPosition(p);
}

void HudScoring::beginStep() {
    const auto now = static_cast<float>(Time::realtimeSinceStartup());
    realDeltaTime = now - lastRealTime;
    canUpdateGUITextsTimer += Time::fixedDeltaTime();
    // With a fixed step of 0.02 the eighth step reaches 0.16 and refreshes. The remainder is
    // dropped, so the real interval is a whole number of steps.
    if (canUpdateGUITextsTimer > kLabelRefresh) {
        canUpdateGUITextsTimer = 0.f;
        canUpdateGUITexts = true;
    } else {
        canUpdateGUITexts = false;
    }
}

void HudScoring::refreshLabels() {
    if (!canUpdateGUITexts) return;
    if (auto* s = componentOf<Label>(scoreText)) s->setText(scoreLabelText(HUDManager::curScore));
    if (auto* s = componentOf<Label>(speedText)) s->setText(speedLabelText(speed));
}

void HudScoring::endStep() { lastRealTime = static_cast<float>(Time::realtimeSinceStartup()); }

}  // namespace dravio
