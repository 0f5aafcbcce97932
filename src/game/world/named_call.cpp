/*
 * Runs a component's handler by name: each component in turn lists its actions to a HandlerFinder,
 * which keeps the first match.
 */
#include "game/world/named_call.hpp"

#include <functional>
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

namespace {
struct HandlerFinder final : ActionBinder {
    std::string_view want;
    std::function<void()> fn;
    void operator()(const char* name, std::function<void()> f) override {
        if (!fn && want == name) fn = std::move(f);
    }
};
}  // namespace

bool callNamedAction(GameObject* target, std::string_view handler) {
    if (!target || target->destroyed()) return false;
    for (auto& c : target->components()) {
        HandlerFinder finder;
        finder.want = handler;
        c->actions(finder);
        if (finder.fn) {
            // Returning straight after the call means the loop never continues over components the
            // handler may have changed.
            finder.fn();
            return true;
        }
    }
    return false;
}

}  // namespace dravio
