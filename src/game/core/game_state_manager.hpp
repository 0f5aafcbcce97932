#pragma once
// GameStateManager: the one home of the game's global state (what the player picked, the
// figures of that car, the control scheme, the run and car states), plus the run scene's
// component that loads the player's car and starts the run.
#include <string>

#include "engine/core/component.hpp"
#include "game/core/game_types.hpp"
#include "game/core/run_car.hpp"

namespace dravio {

class GameStateManager : public Component {
    DRAVIO_COMPONENT(GameStateManager)
public:
    // ---- selection and performance, written by the garage before a run ----
    static inline Level selectedLevel = Level::SUBURB;
    static inline float carSpeed = 95.f;      // speed rating of the picked car (95, 135, 115, 150, 158)
    static inline float carHandling = 100.f;  // steering rating; no car changes it
    static inline float carBraking = 50.f;    // braking rating; no car changes it
    static inline int scoreMultiplier = 10;   // points per close pass (10, 20, 15, 25, 30)
    static inline std::string menuToLoad;     // the scene the loader scene opens next

    // ---- control scheme ----
    static inline ControllerMode controllerMode = ControllerMode::ANALOG;
    static inline AccelerationMode accelerationMode = AccelerationMode::MANUAL;
    static inline bool selektorEnabled = false;  // the high-beam button switches the far lights
    static inline bool hornEnabled = false;      // the high-beam button also sounds the horn

    // ---- run and car states ----
    static inline GameState gameState = GameState::MAIN_MENU;
    static inline CarState carState = CarState::BLINKING;
    static inline CarHitState carHitState = CarHitState::NONE;

    // ---- counters and flags for the HUD ----
    static inline int timesBrakePressed = 0;         // physics steps / presses with the brake, while running
    static inline int BRAKE_REMINDER_FREQUENCY = 2;  // brake presses before the HUD's reminder
    static inline int timesCrashed = 0;
    static inline int lastPlayedMusicNo = 0;  // in-run track last played

    // ---- figures of the picked car ----
    static float getMaxSpeed() { return carSpeed * 1.7f + 9.f; }
    static float getBaseStrafeSpeed() { return carHandling * 2.95f + 710.f; }
    static float getBraking() { return carBraking * 1.35f + 40.f; }
    // The run scene of a location, and of the picked one.
    static std::string levelSceneName(Level l) { return l == Level::DESERT ? "lvl_son4" : "lvl_son2_truck"; }
    static std::string getSelectedLevelName() { return levelSceneName(selectedLevel); }
    // Lens flares stay off on every device.
    static bool canShowFlares() { return false; }
    // The asset path of car `index` ("cars/car2").
    static std::string carTemplatePath(int index) { return "cars/car" + std::to_string(index); }

    // ---- the run scene's component ----
    ObjRef ourCar;             // the copy of the car template
    ObjRef carBody;            // the object tagged "body" inside it
    CompRef<RunCar> carMover;  // the body's motion component (its CarMover)
    ObjRef lightGroundObj;     // "light_ground": the high beam's pool of light on the road
    ObjRef farLightsObj;       // "far_lights": the glow of the high beams
    ObjRef spotLightObj;       // "Spotlight": carries the high beam's light

    // Reads the saved cash and cars into Globals unless this program run has (the save folder
    // is above core): installed once, at start-up, by the game's session.
    static inline void (*loadStoredProgress)() = nullptr;

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    // Loads the picked car at the world origin and finds the far-light rig.
    void initCar();
};

}  // namespace dravio
