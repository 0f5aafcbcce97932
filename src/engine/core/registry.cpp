/*
 * Keeps two process-wide tables, one from component names to factories and one from class names to
 * functions that list static fields. Static registrar objects fill them, and lookups then go by
 * name, with null for an unknown one.
 */
#include "engine/core/registry.hpp"

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace dravio {

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so a registrar in another source file can call it however static
    // initialisation is ordered.
    static ComponentRegistry r;
    return r;
}

void ComponentRegistry::add(const std::string& name, Factory f) {
    if (factories_.count(name)) log::warn("component {} registered twice", name);
    // For a repeated name the later factory wins.
    factories_[name] = std::move(f);
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::has(const std::string& name) const { return factories_.count(name) != 0; }

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, f] : factories_) out.push_back(n);
    return out;
}

StaticFieldRegistry& StaticFieldRegistry::instance() {
    static StaticFieldRegistry r;
    return r;
}

void StaticFieldRegistry::add(const std::string& cls, Lister l) { classes_[cls] = std::move(l); }

std::vector<std::string> StaticFieldRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, l] : classes_) out.push_back(n);
    return out;
}

const StaticFieldRegistry::Lister* StaticFieldRegistry::find(const std::string& cls) const {
    auto it = classes_.find(cls);
    // Points into the map, so a later add() for the same class changes what the caller sees.
    return it == classes_.end() ? nullptr : &it->second;
}

}  // namespace dravio
