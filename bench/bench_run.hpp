#pragma once
// What the benchmarks of the game's runs share: the hidden 1280x720 game window, the output
// folder, medians and processor time, and a run of a location as the program plays it (the
// engine booted on the game's data, the saved progress in memory, the autopilot at the wheel,
// a new run after each crash so that the load stays the same).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_progress.hpp"
#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "game/core/game_types.hpp"

namespace dravio {

// A location in one of its looks ("day", "night_rain", ...).
struct BenchLook {
    Level level;
    const char* variant;
};
// "suburb day", "desert snow".
std::string lookLabel(const BenchLook& look);
// "suburb" or "desert".
const char* locationName(Level level);

// $DRAVIO_BENCH_OUT (bench_out in the current folder by default), made if missing.
std::filesystem::path benchOutputFolder();

// The game window at 1280x720, hidden and without vsync; null without OpenGL 3.3. `msaaSamples`
// -1 leaves the window's default.
std::unique_ptr<RenderBackend> hiddenWindow(int msaaSamples = -1);

double median(std::vector<double> v);
// Processor seconds of the whole process so far: a software driver draws on its own threads.
double processSeconds();

// A run of the game as the program plays it.
class BenchRun {
public:
    struct Setup {
        double frameDt = 1.0 / 60.0;
        unsigned seed = 5;
        bool tweens = true;
        bool headless = true;  // the engine's headless rules (no audio device); the renderer is separate
    };
    BenchRun() : BenchRun(Setup{}) {}
    explicit BenchRun(const Setup& setup);
    ~BenchRun();
    BenchRun(const BenchRun&) = delete;
    BenchRun& operator=(const BenchRun&) = delete;

    // Loads the run scene of the look (its variant forced, car 3 at 150) with the autopilot
    // driving, then runs `undrawnSeconds` before a renderer joins. False when it does not load.
    bool start(const BenchLook& look, double undrawnSeconds = 0);
    // The run scene of GameStateManager::selectedLevel as it stands, the autopilot asked for.
    bool startSelected();
    // The renderer joins. `asTheGameStarts`: it warms up as the program's does before its first
    // frame and the next frame is the first one drawn; otherwise three frames are drawn first
    // (textures and meshes made). False without a backend.
    bool draw(std::unique_ptr<RenderBackend> backend, bool asTheGameStarts = false);
    // No renderer of another world is alive beside this one's: the renderer draws every live
    // one, so a leftover would make this world's frame dearer (or an "empty" frame a full one).
    bool aloneInTheProcess() const;

    // One frame; true when it restarted the run (a crash ends a HUD-less run, and the next one
    // starts at once).
    bool frame();
    // Wall seconds of one frame, the drawing finished; `cpu` gets the processor seconds of it.
    double drawnFrame(double* cpu = nullptr, bool* restarted = nullptr);
    // Seconds per frame of `frames` frames drawn back to back as the game's loop draws them,
    // each shown before the next begins but none waited for on its own, the last one finished.
    double loopFrame(int frames);
    // Waits until the driver has drawn everything asked of it (nothing without a picture).
    void finishDrawing();

    // Every car of the traffic pool allowed on the road at once.
    void fillThePool();
    size_t carsOnTheRoad();

    Engine& engine() { return *engine_; }
    RenderSystem* render() const { return render_; }
    int restarts() const { return restarts_; }

private:
    // The graphics quality in force when the run is made: the progress guard puts the game's
    // statics back to their start values, that level among them, and the run takes it again.
    int quality_;
    BenchProgress progress_;  // first in, last out: the engine goes before the store does
    std::unique_ptr<Engine> engine_;
    RenderSystem* render_ = nullptr;  // owned by the engine once it joins
    int restarts_ = 0;
};

// Seconds per frame of `frames` frames of `engine`, each finished before the next.
double finishedFrameSeconds(Engine& engine, int frames);

}  // namespace dravio
