#pragma once
// The frame loop. Every frame, in this order:
//   frame start (input, automation commands) -> first-frame hooks -> as many physics steps as
//   the scaled time allows (each followed by the systems' after-step work: trigger contacts)
//   -> every-frame hooks -> routines -> tweens -> render -> end-of-frame routines
//   -> destroys and a requested scene load.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system_order.hpp"
#include "engine/core/world.hpp"

namespace dravio {

class Engine;

// A piece of the engine that takes part in the frame (input, triggers, tweens, renderer, audio).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void frameStart() {}        // before the physics steps
    virtual void afterPhysicsStep() {}  // after each physics step
    virtual void afterUpdate() {}       // after the every-frame hooks, before routines
    virtual void afterRoutines() {}     // tweens
    virtual void render() {}
    virtual void frameEnd() {}  // after end-of-frame routines, before destroys
    virtual void sceneLoaded(const std::string& name) {}
    virtual void objectFreed(GameObject* go) {}
    // The app went to the background (true) or came back (false), after the components heard it.
    virtual void appPaused(bool paused) {}
    // Called once the engine has taken the system in (it may read the engine's configuration).
    virtual void installed(Engine& engine) {}
};

struct EngineConfig {
    bool headless = true;
    // Real seconds each frame advances; 0 takes the wall clock (windowed play).
    double frameDt = 1.0 / 60.0;
    std::filesystem::path assets;  // empty: keep the current asset root
    std::string dataDir;           // the app's data folder (saves, caches, log)
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(const EngineConfig& cfg);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static bool exists();

    World& world() { return world_; }
    const EngineConfig& config() const { return cfg_; }
    const std::string& dataDir() const { return cfg_.dataDir; }
    bool headless() const { return cfg_.headless; }

    // Creates a system of class T, owned by the engine, at `order` (a SystemOrder entry; lower
    // runs first), replacing any system of that class already installed.
    template <class T, class... Args>
    T& install(int order, Args&&... args) {
        uninstall<T>();
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& sys = *owned;
        add(std::move(owned), order);
        return sys;
    }
    // Removes and frees the installed system of class T, if any.
    template <class T>
    void uninstall() {
        if (T* old = system<T>()) uninstall(old);
    }
    void uninstall(EngineSystem* s);
    template <class T>
    T* system() const {
        for (auto& e : systems_)
            if (auto* t = dynamic_cast<T*>(e.sys)) return t;
        return nullptr;
    }

    // Runs one frame of `realDt` seconds (the configured frame time when negative).
    void frame(double realDt = -1);
    // Runs frames until `seconds` of real time have passed (tests).
    void runFor(double seconds);
    void runFrames(int n);

    void requestQuit(int exitCode = 0);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // The app went to the background (true) or came back (false): the window lost its focus
    // or was minimised, or the process was suspended. Every component's and system's pause
    // hook hears it once per change; telling it twice the same is ignored.
    void setAppPaused(bool paused);
    // The program is about to end (its loop is over): every live component hears it once, while
    // the saved progress and the services are still there.
    void appQuitting() { world_.appQuitting(); }
    bool appPaused() const { return appPaused_; }

private:
    struct Entry {
        std::unique_ptr<EngineSystem> owned;
        EngineSystem* sys;
        int order;
    };
    void add(std::unique_ptr<EngineSystem> s, int order);

    EngineConfig cfg_;
    // Declared before the world, so the systems outlive the objects' destruction.
    std::vector<Entry> systems_;
    World world_;
    bool quit_ = false;
    bool appPaused_ = false;
    int exitCode_ = 0;
};

}  // namespace dravio
