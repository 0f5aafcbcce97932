/*
 * Finds a component's handler by having the component declare all its actions to a binder that
 * keeps the one wanted. invokeAction() builds on this for text names, resolving the type to an
 * object first and running nothing if a step fails.
 */
#include "engine/core/handlers.hpp"

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace dravio {

std::function<void()> findHandler(Component& c, std::string_view name) {
    struct Finder final : ActionBinder {
        std::string_view wanted;
        std::function<void()> found;
        void operator()(const char* n, std::function<void()> fn) override {
            // The first declaration of a name wins; later duplicates are ignored.
            if (!found && wanted == n) found = std::move(fn);
        }
    } finder;
    finder.wanted = name;
    c.actions(finder);
    return std::move(finder.found);
}

bool invokeAction(const std::string& name, std::string& error) {
    // Splits at the first dot, so "A.b.c" means type "A" and handler "b.c".
    const auto dot = name.find('.');
    if (dot == std::string::npos) {
        error = "expected Component.handler, got '" + name + "'";
        return false;
    }
    const std::string type = name.substr(0, dot), handler = name.substr(dot + 1);
    GameObject* go = world().findByComponent(type);
    if (!go) {
        error = "no object carries " + type;
        return false;
    }
    std::function<void()> fn = findHandler(*go->getComponent(type), handler);
    if (!fn) {
        error = type + " has no handler '" + handler + "'";
        return false;
    }
    fn();
    return true;
}

}  // namespace dravio
