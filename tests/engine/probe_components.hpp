/*
 * Gives tests components to place in a world and a shared log to read back afterwards.
 * ProbeComponent's life-cycle hooks append to HookLog in the order they arrive, while its update
 * hooks only raise counters, so running many frames does not swell the log. The log is a single
 * static list, so lines from earlier work stay in it until clear is called.
 */
#pragma once
// Small components that record what the engine does to them, for the engine's own tests.
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace dravio::test {

// Appends "<object>:<hook>" for every hook it receives.
struct HookLog {
    static std::vector<std::string>& lines();
    static void clear() { lines().clear(); }
};

class ProbeComponent : public Component {
    DRAVIO_COMPONENT(ProbeComponent)
public:
    float speed = 1.f;
    int count = 0;
    std::string label;
    bool flag = false;
    Vec3 offset{0.f};
    ObjRef target;
    std::vector<ObjRef> targets;
    int updates = 0;
    int fixedSteps = 0;

    // Tests match these units, ranges and descriptions word for word, as in "how fast the probe
    // moves [speed units, 0..500]".
    void fields(FieldVisitor& v) override {
        v("speed", speed).unit("speed units").range(0, 500).about("how fast the probe moves");
        v("count", count).range(0, 1000).about("how often the probe was bumped");
        v("label", label);
        v("flag", flag);
        v("offset", offset).unit("world units").range(-1000, 1000).about("where the probe sits");
        v("target", target);
        v("targets", targets);
    }
    void actions(ActionBinder& a) override {
        a("bump", [this] { ++count; });
    }
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onDisable() override { log("disable"); }
    void onStart() override { log("start"); }
    void onUpdate() override { ++updates; }
    void onFixedUpdate() override { ++fixedSteps; }
    void onDestroyed() override { log("destroy"); }

private:
    void log(const char* hook) { HookLog::lines().push_back(gameObject().name + ":" + hook); }
};

// References another probe by component.
class ProbeLink : public Component {
    DRAVIO_COMPONENT(ProbeLink)
public:
    CompRef<ProbeComponent> probe;
    void fields(FieldVisitor& v) override { v("probe", probe); }
};

}  // namespace dravio::test
