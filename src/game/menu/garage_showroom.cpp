/*
 * Turns a car model on a turntable and keeps an info card in step with it. Each frame onUpdate
 * advances the angle, asks wantedCar which car belongs there and calls show when that is not the
 * one shown. show creates a missing copy, leaves one copy active and has writeInfo fill the card.
 * Between switches the card is rewritten when the language, the balance or the pick has changed.
 */
#include "game/menu/garage_showroom.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/ui_events.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/core/globals.hpp"
#include "game/menu/m_manager.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(GarageShowroom);

namespace {
// The search resumes behind the inserted text, so a value that itself contains "%1" cannot make
// the loop run forever.
std::string replaced(std::string text, const std::string& value) {
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + value.size()))
        text.replace(at, 2, value);
    return text;
}
}  // namespace

void GarageShowroom::fields(FieldVisitor& v) {
    v("degreesPerSecond", degreesPerSecond)
        .unit("degrees per second (real)")
        .range(-360, 360)
        .about("how fast the car turns on the turntable");
    v("carButtons", carButtons).about("the car panel's five buttons, car 1 first");
    v("carsDialog", carsDialog).about("the car panel; the pointer picks the car only while it is open");
    v("nameLabel", nameLabel).about("info card: the car's name");
    v("speedLabel", speedLabel).about("info card: top speed");
    v("multiplierLabel", multiplierLabel).about("info card: points per close pass");
    v("statusLabel", statusLabel).about("info card: owned, or what it costs");
    v("forcedCar", forcedCar)
        .range(-1, 4)
        .about("show this car (0..4) whatever else; -1 follows the pointer and the pick");
    v.property("shownCar", PropertyField(
                               "int", [this] { return Json(shown_); }, nullptr))
        .about("the car on the turntable now, 0..4; -1 none");
    v.property("hoveredCar", PropertyField(
                                 "int", [this] { return Json(hoveredCar()); }, nullptr))
        .about("the car button under the pointer, 0..4; -1 none");
}

// The index goes into the table unchecked and must be 0..4. Car 5, rated 158, gives 158 * 1.7 + 9
// = 277.6, which the card rounds to 278.
float GarageShowroom::topSpeed(int index) {
    // The run's top speed rule (GameStateManager.getMaxSpeed) for that car's speed rating.
    return MManager::CARS()[static_cast<size_t>(index)].carSpeed * 1.7f + 9.f;
}

void GarageShowroom::onStart() {
    // The turntable's car as the scene placed it stands in for car 1 until the first switch.
    show(wantedCar());
}

// Starts at the object under the pointer and climbs through its parents, so pointing at something
// nested inside a car button still counts as that button. A closed or unset panel and a missing
// pointer position give -1.
int GarageShowroom::hoveredCar() const {
    GameObject* panel = carsDialog.get();
    if (!panel || !panel->activeInHierarchy()) return -1;
    Vec2 px;
    if (!Input::pointerPosition(px)) return -1;
    for (GameObject* go = ui::objectUnder(px); go;
         go = go->transform.parent() ? &go->transform.parent()->gameObject() : nullptr)
        for (size_t i = 0; i < carButtons.size() && i < 5; ++i)
            if (carButtons[i].get() == go) return static_cast<int>(i);
    return -1;
}

// The order of the tests is the order of priority. The pick is clamped because the result is used
// as an index: a stray 7 would show index 4, the fifth car.
int GarageShowroom::wantedCar() const {
    if (forcedCar >= 0 && forcedCar <= 4) return forcedCar;
    const int hovered = hoveredCar();
    if (hovered >= 0) return hovered;
    return std::clamp(Globals::selectedCar, 0, 4);
}

void GarageShowroom::onUpdate() {
    // Wrapping at a full turn keeps the angle small, so float precision does not wear off during a
    // long visit.
    angle_ = std::fmod(angle_ + degreesPerSecond * Time::unscaledDeltaTime(), 360.f);
    transform().setLocalRotation(Quat(glm::radians(Vec3(0.f, angle_, 0.f))));
    const int want = wantedCar();
    if (want != shown_) show(want);
    // After a switch, show has already recorded these three values, so the card is not written
    // twice in one frame.
    if (infoVersion_ != Localization::version() || infoCoins_ != Globals::totalCoins ||
        infoSelected_ != Globals::selectedCar)
        writeInfo(shown_);
}

void GarageShowroom::show(int index) {
    if (index < 0 || index > 4) return;
    if (!copies_[static_cast<size_t>(index)]) {
        // Made as a child of this object, so the copy turns with the rotation that onUpdate sets
        // here.
        GameObject* copy = world().instantiate(GameStateManager::carTemplatePath(index), Vec3(0.f),
                                               Quat(1.f, 0.f, 0.f, 0.f), &gameObject());
        // Returning before shown_ changes leaves the former car and its card in place.
        if (!copy) {
            log::warn("garage: no model for car {}", index + 1);
            return;
        }
        copies_[static_cast<size_t>(index)] = ObjRef(copy);
    }
    for (size_t i = 0; i < copies_.size(); ++i)
        if (GameObject* c = copies_[i].get()) c->setActive(static_cast<int>(i) == index);
    shown_ = index;
    writeInfo(index);
}

void GarageShowroom::writeInfo(int index) {
    // Recorded before the early return, so that with no car shown the check in onUpdate does not
    // fire again every frame.
    infoVersion_ = Localization::version();
    infoCoins_ = Globals::totalCoins;
    infoSelected_ = Globals::selectedCar;
    if (index < 0) return;
    const MManager::CarEntry& car = MManager::CARS()[static_cast<size_t>(index)];
    static const char* const kNames[] = {"label_car1", "label_car2", "label_car3", "label_car4", "label_car5"};
    if (Label* l = nameLabel.get()) l->setKey(kNames[index]);
    if (Label* l = speedLabel.get())
        l->setText(replaced(Localization::get("label_top_speed"),
                            std::to_string(static_cast<int>(std::lround(topSpeed(index))))));
    if (Label* l = multiplierLabel.get())
        l->setText(replaced(Localization::get("label_points_per_pass"), std::to_string(car.scoreMultiplier)));
    if (Label* l = statusLabel.get()) {
        if (MManager::ownsCar(index)) {
            l->setText(Localization::get(Globals::selectedCar == index ? "label_selected" : "label_owned"));
            l->setColor(Vec4(0.55f, 0.85f, 1.f, 1.f));
        } else {
            l->setText(replaced(Localization::get("label_unlock_for"), std::to_string(car.price)));
            // Green once the balance covers the price, red below it: car 3 at 10000 turns green at
            // exactly 10000.
            l->setColor(Globals::totalCoins >= car.price ? Vec4(0.35f, 0.95f, 0.4f, 1.f) : Vec4(1.f, 0.36f, 0.3f, 1.f));
        }
    }
}

}  // namespace dravio
