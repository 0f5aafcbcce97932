#pragma once
// A scene object: name, tag, active flag, transform, components, parent and children.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_ref.hpp"
#include "engine/core/transform.hpp"

namespace dravio {

class Component;
class World;

class GameObject {
public:
    GameObject(World* world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;
    Transform transform{this};

    uint64_t id() const { return id_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return active_; }
    // Active itself and under active parents only; kept, and worked out again after this
    // object's or a parent's flag or its place in the tree changed.
    bool activeInHierarchy() const {
        if (activeInHierarchy_ < 0) updateActiveInHierarchy();
        return activeInHierarchy_ != 0;
    }
    // Activation calls the enable and disable hooks of the whole subtree.
    void setActive(bool on);

    // Objects marked persistent (on their root) survive scene loads.
    bool persistent() const;
    void markPersistent();
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const;
    std::vector<GameObject*> children() const;
    void setParent(GameObject* p, bool worldPositionStays = true);
    // First descendant with this name, depth first (the object itself excluded).
    GameObject* findChild(std::string_view childName) const;
    // A direct child by name.
    GameObject* directChild(std::string_view childName) const;

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object and its descendants, depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds a component; its created hook runs at once when the object is active.
    template <class T, class... A>
    T* addComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c);

    const std::shared_ptr<int>& life() const { return life_; }

private:
    friend class World;
    friend class Component;
    friend class SceneLoader;
    friend class Transform;
    Component* attach(std::unique_ptr<Component> c);
    void setActiveFlag(bool on);
    void updateActiveInHierarchy() const;
    // This object's place in the tree or its flag changed: the kept active-in-hierarchy flags
    // of the subtree are out of date.
    void hierarchyChanged();
    void collect(std::vector<const GameObject*>& out, bool includeInactive) const;

    World* world_;
    uint64_t id_;
    bool active_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    bool created_ = false;  // the created hooks ran (the object has been active once)
    // -1: to be worked out. Out of date here means out of date below too (a child's flag is
    // only ever worked out after its parent's), so marking stops at an object already marked.
    mutable int8_t activeInHierarchy_ = -1;
    // The world's frame passes: place in the world's list of objects (0: not in the world yet),
    // the FrameHook bits of its components, and whether the passes visit it.
    uint64_t seq_ = 0;
    unsigned frameHooks_ = 0;
    bool visited_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<int> life_ = std::make_shared<int>(1);
};

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> all;
    collect(all, includeInactive);
    for (auto* g : all)
        if (auto* t = g->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<const GameObject*> all;
    collect(all, includeInactive);
    std::vector<T*> out;
    for (auto* g : all)
        for (auto* t : g->getComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace dravio
