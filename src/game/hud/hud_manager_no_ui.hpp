#pragma once
// HUDManagerNoUI: runs a level without any on-screen interface. The run starts at once with the
// stored control scheme, the pedals go straight to the car, the first crash ends the run quietly
// and the back key quits the game.
#include "game/core/game_types.hpp"
#include "game/core/run_hud.hpp"

namespace dravio {

class CarMover;

class HUDManagerNoUI : public RunHud {
    DRAVIO_COMPONENT(HUDManagerNoUI)
public:
    static constexpr float kGameOverDelay = 0.9f;    // scaled seconds from the crash to game over
    static constexpr float kSoundsFadeOut = 0.35f;   // seconds the sounds take to fade at game over
    static constexpr float kMenuMusicFadeOut = 2.f;  // seconds the menu's music takes to fade
    static constexpr int kNeverSleep = -1;           // screen sleep timeouts, as the platform reads them
    static constexpr int kSystemSleep = -2;

    int sleepTimeout = kSystemSleep;  // what the screen is asked to do while this run lasts

    void fields(FieldVisitor& v) override;
    void onStart() override;

    // Without an interface a close pass shows nothing and scores nothing.
    void playWow(float posX, float playerSpeed) override;
    void onUpdate() override;

    void SwitchSteeringPanelTo(ControllerMode controllerMode, AccelerationMode accelerationMode);
    void gasPressed(bool pressed);
    void brakePressed(bool pressed);
    void setupSleepTimeout();
    void CountDown();
    Routine waitAndOver();
    void playGameOverScreen();

    // The stored schemes as this run reads them.
    static AccelerationMode accelerationFromStore(const std::string& stored);
    static ControllerMode steeringFromStore(const std::string& stored);

private:
    CarMover* carMover_ = nullptr;
};

}  // namespace dravio
