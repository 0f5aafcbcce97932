/*
 * Drives the world and the installed systems through each frame, and passes world events such as
 * freed objects and loaded scenes on to the systems. The constructor publishes the engine and its
 * world globally before seeding and wiring them, and the destructor withdraws both. Systems sit in
 * one list sorted by order, which every phase walks from the front.
 */
#include "engine/core/engine.hpp"

#include <algorithm>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"

namespace dravio {

namespace {
Engine* g_engine = nullptr;
}

Engine& Engine::get() { return *g_engine; }
bool Engine::exists() { return g_engine != nullptr; }

Engine::Engine(const EngineConfig& cfg) : cfg_(cfg) {
    g_engine = this;
    setWorld(&world_);
    Time::reset();
    Random::seed(cfg.seed);
    if (!cfg.assets.empty()) Assets::setRoot(cfg.assets);
    world_.onObjectFreed.push_back([this](GameObject* go) {
        for (auto& e : systems_) e.sys->objectFreed(go);
    });
    world_.onSceneLoaded.push_back([this](const std::string& name) {
        for (auto& e : systems_) e.sys->sceneLoaded(name);
    });
}

Engine::~Engine() {
    // Routines go while the world, the systems and the global engine pointer are all still there;
    // the members are destroyed after this body, when the pointer no longer names this engine.
    world_.routines().clear();
    if (g_engine == this) g_engine = nullptr;
    setWorld(nullptr);
}

void Engine::add(std::unique_ptr<EngineSystem> s, int order) {
    EngineSystem* raw = s.get();
    systems_.push_back({std::move(s), raw, order});
    // The stable sort keeps systems of equal order in the sequence they were installed.
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a.order < b.order; });
    raw->installed(*this);
}

void Engine::uninstall(EngineSystem* s) {
    // Out of the list first, then freed: a system's destructor may still ask the engine.
    std::unique_ptr<EngineSystem> gone;
    for (auto it = systems_.begin(); it != systems_.end(); ++it)
        if (it->sys == s) {
            gone = std::move(it->owned);
            systems_.erase(it);
            break;
        }
}

void Engine::frame(double realDt) {
    if (realDt < 0) realDt = cfg_.frameDt;
    Time::beginFrame(realDt);
    // Systems are walked by index with the size read anew each step, because a hook that installs
    // one may reallocate the list and would break an iterator.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].sys->frameStart();
    world_.runStarts();
    while (Time::beginFixedStep()) {
        world_.runFixedUpdate();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].sys->afterPhysicsStep();
        Time::endFixedStep();
    }
    world_.runUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].sys->afterUpdate();
    world_.routines().runFramePhase();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].sys->afterRoutines();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].sys->render();
    world_.routines().runEndOfFramePhase();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].sys->frameEnd();
    world_.endOfFrame();
    Time::endFrame();
}

void Engine::runFor(double seconds) {
    // The small slack absorbs rounding: sixty steps of 1/60 may sum to just under 1.0, which would
    // otherwise cost an extra frame.
    const double end = Time::realtimeSinceStartup() + seconds - 1e-9;
    while (Time::realtimeSinceStartup() < end && !quit_) frame();
}

void Engine::runFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) frame();
}

// The current frame still runs to its end; runFor and runFrames check the flag between frames.
void Engine::requestQuit(int code) {
    quit_ = true;
    exitCode_ = code;
}

void Engine::setAppPaused(bool paused) {
    if (paused == appPaused_) return;
    // Stored before anyone is told, so a hook that repeats the same state returns early.
    appPaused_ = paused;
    world_.appPaused(paused);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].sys->appPaused(paused);
}

}  // namespace dravio
