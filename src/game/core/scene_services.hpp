#pragma once
// The services of the running scene in one typed record: the player's car (the CarMover on the
// object tagged "body"), the sound manager, the traffic spawner, the on-screen steering wheel,
// the camera rig and the run HUD. The record is resolved when a scene has loaded, and again on
// the next question after one of these components has come to life later (a car copied in after
// the load, a test scene built by hand). A service that has been destroyed reads as null. Every
// entry may be null: a scene can lack any of them, and its users test before calling.
#include "engine/core/component.hpp"
#include "game/core/run_car.hpp"
#include "game/core/run_hud.hpp"

namespace dravio {

class CameraShakerMover;
class CarMover;
class RandomCarSpawner;
class SoundManager;
class SteeringController;
class World;

// The services as found in one world. The game's session fills them in (game/session): it is
// the one folder that knows every subsystem's classes.
struct SceneServiceSet {
    CompRef<CarMover> car;
    CompRef<RunCar> runCar;  // the same car, as the traffic and core know it
    CompRef<SoundManager> sound;
    CompRef<RandomCarSpawner> spawner;
    CompRef<SteeringController> steering;
    CompRef<CameraShakerMover> cameraRig;
    CompRef<RunHud> hud;
};

class SceneServices {
public:
    CarMover* car();
    RunCar* runCar();
    SoundManager* sound();
    RandomCarSpawner* spawner();
    SteeringController* steering();
    CameraShakerMover* cameraRig();
    RunHud* hud();

    // Looks every service up in `w` now.
    void resolve(World& w);
    // A service component has come to life: look again on the next question.
    void invalidate() { stale_ = true; }

    // How the services are found in a world; installed once, at start-up, by the session.
    using Lookup = void (*)(World& w, SceneServiceSet& found);
    static void setLookup(Lookup lookup);

private:
    void refresh();

    SceneServiceSet found_;
    bool stale_ = true;
};

// The record of the running world's scene.
SceneServices& services();

// Called by each service component when it comes to life, so that the record sees it.
void serviceAppeared();

}  // namespace dravio
