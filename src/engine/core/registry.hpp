#pragma once
// Components by class name, and the static fields of the game's manager classes, for data
// files and the automation contract.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fields.hpp"

namespace dravio {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static ComponentRegistry& instance();
    void add(const std::string& name, Factory f);
    std::unique_ptr<Component> create(const std::string& name) const;
    bool has(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory> factories_;
};

// Static fields of a class, reachable as "Class.field" from scripts.
class StaticFieldRegistry {
public:
    using Lister = std::function<void(FieldVisitor&)>;
    static StaticFieldRegistry& instance();
    void add(const std::string& className, Lister l);
    // Null when the class has no static fields declared.
    const Lister* find(const std::string& className) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Lister> classes_;
};

template <class T>
struct ComponentRegistrar {
    ComponentRegistrar() {
        ComponentRegistry::instance().add(T::kTypeName, [] { return std::make_unique<T>(); });
    }
};

struct StaticFieldsRegistrar {
    StaticFieldsRegistrar(const char* cls, StaticFieldRegistry::Lister l) {
        StaticFieldRegistry::instance().add(cls, std::move(l));
    }
};

#define DRAVIO_CONCAT_(a, b) a##b
#define DRAVIO_CONCAT(a, b) DRAVIO_CONCAT_(a, b)
// In the component's .cpp: DRAVIO_REGISTER_COMPONENT(CarMover);
#define DRAVIO_REGISTER_COMPONENT(Class) static ::dravio::ComponentRegistrar<Class> DRAVIO_CONCAT(registrar_, __LINE__)
// DRAVIO_STATIC_FIELDS(GameStateManager) { v("gameState", GameStateManager::gameState); }
#define DRAVIO_STATIC_FIELDS(Class)                                                                                \
    static void DRAVIO_CONCAT(staticFields_, Class)(::dravio::FieldVisitor & v);                                   \
    static ::dravio::StaticFieldsRegistrar DRAVIO_CONCAT(staticReg_, Class)(#Class,                                \
                                                                            &DRAVIO_CONCAT(staticFields_, Class)); \
    static void DRAVIO_CONCAT(staticFields_, Class)(::dravio::FieldVisitor & v)

}  // namespace dravio
