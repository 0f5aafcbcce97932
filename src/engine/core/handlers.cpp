/*
 * Finds component handlers by name, relying on each component to list them through actions(),
 * which hands every name and function to an ActionBinder. One binder here picks out a single
 * function to run, the other gathers names only, so a qualified name can be checked without an
 * object in the world.
 */
#include "engine/core/handlers.hpp"

#include <map>
#include <set>

#include "engine/core/component.hpp"
#include "engine/core/json_read.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace dravio {

std::function<void()> findHandler(Component& c, std::string_view name) {
    struct Finder final : ActionBinder {
        std::string_view wanted;
        std::function<void()> found;
        void operator()(const char* n, std::function<void()> fn) override {
            // The first handler declared under a name is kept; later ones with the same name are
            // ignored.
            if (!found && wanted == n) found = std::move(fn);
        }
    } finder;
    finder.wanted = name;
    c.actions(finder);
    return std::move(finder.found);
}

bool handlerDeclared(const std::string& name, std::string& error) {
    // The split is at the first dot, so "A.b.c" means component "A" and handler "b.c".
    const auto dot = name.find('.');
    if (dot == std::string::npos) {
        error = "expected Component.handler, got '" + excerpt(name) + "'";
        return false;
    }
    const std::string type = name.substr(0, dot), handler = name.substr(dot + 1);
    // What each class declares, learnt once from a copy that belongs to no object (declaring
    // binds the handlers, it runs none of them).
    static std::map<std::string, std::set<std::string>, std::less<>> declared;
    // An unknown type is not remembered, so asking for it again tries the registry again.
    auto it = declared.find(type);
    if (it == declared.end()) {
        std::unique_ptr<Component> probe = ComponentRegistry::instance().create(type);
        if (!probe) {
            error = "there is no component '" + excerpt(type) + "'";
            return false;
        }
        struct Lister final : ActionBinder {
            std::set<std::string> names;
            void operator()(const char* n, std::function<void()>) override { names.insert(n); }
        } lister;
        probe->actions(lister);
        // Only the names outlive this block, as the probe the functions were bound to is destroyed
        // at its end.
        it = declared.emplace(type, std::move(lister.names)).first;
    }
    if (!it->second.count(handler)) {
        error = type + " has no handler '" + excerpt(handler) + "'";
        return false;
    }
    return true;
}

bool invokeAction(const std::string& name, std::string& error) {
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
    // The lookup uses the live component, so the function acts on the object just found.
    std::function<void()> fn = findHandler(*go->getComponent(type), handler);
    if (!fn) {
        error = type + " has no handler '" + handler + "'";
        return false;
    }
    fn();
    return true;
}

}  // namespace dravio
