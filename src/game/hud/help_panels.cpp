/*
 * Shows two kinds of help: a blinking reminder for a player who crashes without braking, and
 * panels that explain the controls on the first runs with each scheme. CountIn calls showForScheme
 * once the start count is over. The panels' texts follow the input device, by adding a suffix to
 * the key each label had when bind ran.
 */
#include "game/hud/help_panels.hpp"

#include "engine/ui/label.hpp"
#include "game/core/game_state_manager.hpp"
#include "game/hud/hud_manager.hpp"
#include "game/hud/hud_objects.hpp"
#include "game/save/save_game_manager.hpp"

namespace dravio {

using hud::componentOf;
using hud::show;
using GSM = GameStateManager;

std::string HelpPanels::helpRunsKey(ControllerMode c, AccelerationMode a) {
    return std::string(ControlPanels::steeringStoreName(c)) + (a == AccelerationMode::AUTO ? "_AUTO" : "_MANUAL");
}

std::string HelpPanels::helpKeyFor(const std::string& touchKey, InputDevice device) {
    switch (device) {
        case InputDevice::TouchScreen: return touchKey;
        case InputDevice::Keyboard: return touchKey + "_keyboard";
        case InputDevice::Controller: return touchKey + "_controller";
    }
    return touchKey;
}

void HelpPanels::bind(World& w) {
    auto find = [&w](const char* name) { return hud::findIn(w, name); };
    panel_dont_forget_brakes_left = find("panel_dont_forget_brakes_left");
    panel_dont_forget_brakes_right = find("panel_dont_forget_brakes_right");
    panel_dont_forget_brakes_middle = find("panel_dont_forget_brakes_middle");
    panel_help_brake = find("panel_help_brake");
    panel_help_gas = find("panel_help_gas");
    panel_help_auto_acc = find("panel_help_auto_acc");
    helpTexts_.clear();
    for (const char* n : {"panel_help_brake_Text", "panel_help_gas_Text", "panel_help_auto_acc_Text"}) {
        ObjRef o = find(n);
        auto* l = componentOf<Label>(o);
        // The key is kept as it was at bind, because setKey replaces the label's own later. Adding
        // the suffix to the current key would turn "x_keyboard" into "x_keyboard_controller". A
        // missing label leaves an empty key, which nameTheControls skips.
        helpTexts_.push_back({o, l ? l->key() : std::string()});
    }
}

void HelpPanels::remindOfTheBrakes(AccelerationMode acc) {
    // The test against 0 guards the remainder below. With a frequency of 2, crash 1 reminds (1 % 2
    // = 1) and raises it to 3; crashes 2 and 3 then give 2 and 0, and crash 4 reminds again (4 % 3
    // = 1).
    if (GSM::timesCrashed <= 4 && GSM::timesBrakePressed == 0 && GSM::BRAKE_REMINDER_FREQUENCY != 0 &&
        GSM::timesCrashed % GSM::BRAKE_REMINDER_FREQUENCY == 1) {
        ObjRef panel = acc == AccelerationMode::AUTO                   ? panel_dont_forget_brakes_middle
                       : GSM::controllerMode == ControllerMode::ANALOG ? panel_dont_forget_brakes_left
                                                                       : panel_dont_forget_brakes_right;
        hud_.startRoutine(blinkDontForgetBrakes(panel));
        GSM::BRAKE_REMINDER_FREQUENCY += 1;
    }
}

// Takes the panel by value, as the routine outlives the caller's local. From first showing to last
// hiding it lasts 0.6 + 2 x 0.9 + 1.3 = 3.7 game seconds.
Routine HelpPanels::blinkDontForgetBrakes(ObjRef panel) {
    co_await WaitSeconds(0.5);
    show(panel, true);
    co_await WaitSeconds(0.6);
    for (int i = 0; i < 2; ++i) {
        show(panel, false);
        co_await WaitSeconds(0.1);
        show(panel, true);
        co_await WaitSeconds(0.8);
    }
    co_await WaitSeconds(1.3);
    show(panel, false);
}

void HelpPanels::showForScheme() {
    // Shown on the first runs with a scheme; the run counts once the panels were on screen.
    const ControllerMode c = GSM::controllerMode;
    const AccelerationMode a = GSM::accelerationMode;
    const std::string key = helpRunsKey(c, a);
    const int runs = SaveGameManager::getHelpRuns(key);
    // Each pair of scheme and mode has its own count. If helpRuns were 3, stored counts 0, 1 and 2
    // would show the help and 3 would not.
    if (runs >= helpRuns) return;
    SaveGameManager::saveHelpRuns(key, runs + 1);
    const bool autoAcc = a == AccelerationMode::AUTO;
    show(panel_help_brake, true);
    show(panel_help_gas, !autoAcc);
    show(panel_help_auto_acc, autoAcc);
    nameTheControls(true);
    // The values go in as parameters, not captures: parameters are copied into the routine, while
    // captures would die with this temporary lambda at the first wait. `self` is a bare pointer,
    // so this object must outlive the wait.
    hud_.startRoutine([](HelpPanels* self, float seconds) -> Routine {
        co_await WaitSeconds(seconds);
        self->brakeHelperPressed();
        self->gasHelperPressed();
        self->autoAccHelperPressed();
    }(this, helpPanelSeconds));
}

void HelpPanels::followTheDevice() {
    for (const ObjRef& p : {panel_help_brake, panel_help_gas, panel_help_auto_acc})
        if (p && p->activeSelf()) {
            nameTheControls(false);
            break;
        }
}

void HelpPanels::nameTheControls(bool force) {
    // The help names what the player plays with: the finger on a touch screen, the keys, or the
    // controller's triggers, following the last of them used while it is up.
    const InputDevice device = Input::lastDevice();
    // Showing the panels forces the naming, since the device may have changed while they were
    // hidden; otherwise the labels are touched just when it changes.
    if (!force && device == helpDevice_) return;
    helpDevice_ = device;
    for (const HelpText& h : helpTexts_)
        if (auto* l = componentOf<Label>(h.label); l && !h.touchKey.empty()) l->setKey(helpKeyFor(h.touchKey, device));
}

void HelpPanels::brakeHelperPressed() { show(panel_help_brake, false); }
void HelpPanels::gasHelperPressed() { show(panel_help_gas, false); }
void HelpPanels::autoAccHelperPressed() { show(panel_help_auto_acc, false); }

}  // namespace dravio
