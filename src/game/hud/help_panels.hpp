#pragma once
// HelpPanels: the reminder that blinks where the brake is on the runs that crash without it,
// and the panels that show where the pedals are on the first runs with a scheme, naming the
// finger, the keys or the controller after what the player last used. Part of the HUDManager.
#include <string>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/input/input.hpp"
#include "game/core/game_types.hpp"

namespace dravio {

class HUDManager;
class World;

class HelpPanels {
public:
    explicit HelpPanels(HUDManager& hud) : hud_(hud) {}

    ObjRef panel_dont_forget_brakes_left, panel_dont_forget_brakes_right, panel_dont_forget_brakes_middle;
    ObjRef panel_help_brake, panel_help_gas, panel_help_auto_acc;
    float helpPanelSeconds = 6.f;  // scaled seconds a help panel stays unless its button closes it
    int helpRuns = 2;              // runs with a scheme on which its help panel is shown

    void bind(World& w);
    // At the start of a run: the brake reminder, on the second run that ends in a crash, then on
    // the fifth, unless the player has found the brake by then.
    void remindOfTheBrakes(AccelerationMode acc);
    Routine blinkDontForgetBrakes(ObjRef panel);
    // The help of the scheme in use, on its first runs.
    void showForScheme();
    // Every frame: the help's texts follow the device last used while a panel is up.
    void followTheDevice();
    void brakeHelperPressed();
    void gasHelperPressed();
    void autoAccHelperPressed();

    // The store key of the runs played with a scheme's help shown ("help_runs_TILT_MANUAL").
    static std::string helpRunsKey(ControllerMode c, AccelerationMode a);
    // The help text's key for a device: the touch text's key, with "_keyboard" or "_controller".
    static std::string helpKeyFor(const std::string& touchKey, InputDevice device);

private:
    void nameTheControls(bool force);
    struct HelpText {
        ObjRef label;
        std::string touchKey;  // the scene's key: the text for a touch screen
    };
    HUDManager& hud_;
    std::vector<HelpText> helpTexts_;
    InputDevice helpDevice_ = InputDevice::Keyboard;
};

}  // namespace dravio
