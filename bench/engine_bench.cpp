// One headless frame of a scene with a few hundred objects that all have behaviour.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sstream>

#include "engine/automation/script_runner.hpp"

#include "engine/bootstrap/engine_bootstrap.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"

namespace dravio {
namespace {

// Moves along z and runs a short routine now and then, like a traffic car.
class BenchMover : public Component {
    DRAVIO_COMPONENT(BenchMover)
public:
    float speed = 50.f;
    void onUpdate() override { transform().translate(Vec3(0, 0, speed * 3.23f * Time::deltaTime())); }
    void onFixedUpdate() override {
        if (++steps_ % 50 == 0) startRoutine(blink());
    }
    Routine blink() {
        co_await WaitSeconds(0.1);
        co_await NextFrame{};
    }

private:
    int steps_ = 0;
};

void BM_HeadlessFrame(benchmark::State& state) {
    EngineOptions o;
    o.triggers = true;
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* car = engine.world().create("car" + std::to_string(i));
        car->transform.setPosition(Vec3((i % 4) * 22.f - 33.f, 0, i * 30.f));
        car->addComponent<BenchMover>()->speed = 40.f + i % 30;
        for (int k = 0; k < 3; ++k) {
            GameObject* part = engine.world().create("part", car);
            part->addComponent<BoxCollider>()->size = Vec3(8, 6, 4);
        }
    }
    for (auto _ : state) engine.frame();
    state.counters["objects"] = static_cast<double>(engine.world().objectCount());
}
BENCHMARK(BM_HeadlessFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// One inspect line of 200 list paths ("@BenchMover[].position" and friends) over a world of
// about 3000 objects, the size of a run scene: each selector is resolved once per line.
void BM_InspectListLine(benchmark::State& state) {
    EngineOptions o;
    std::ostringstream out;
    o.automation = &out;
    const std::unique_ptr<Engine> owned = bootEngine(std::move(o));
    Engine& engine = *owned;
    for (int i = 0; i < 750; ++i) {
        GameObject* car = engine.world().create("car" + std::to_string(i));
        car->addComponent<BenchMover>();
        for (int k = 0; k < 3; ++k) engine.world().create("part", car);
    }
    Json paths = Json::array();
    const char* kinds[] = {"@BenchMover[].position", "@BenchMover[]/BenchMover.speed", "part[].active",
                           "car7.position"};
    for (int i = 0; i < 200; ++i) paths.push_back(kinds[i % 4]);
    auto* runner = engine.system<ScriptRunner>();
    const Json line{{"inspect", paths}};
    for (auto _ : state) {
        runner->run(line);
        out.str({});
    }
    state.counters["paths"] = static_cast<double>(paths.size());
    state.counters["objects"] = static_cast<double>(engine.world().objectCount());
}
BENCHMARK(BM_InspectListLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dravio
