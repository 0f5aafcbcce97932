/*
 * Ties an object's own flags and component list to the tree kept by its Transform, and tells the
 * World when effective activity changes or a component arrives. Activity down the tree is cached
 * per object: changes only mark it stale, and the next query works it out from the parent chain.
 * ObjRef watches the object's life token, so it yields null once the object is gone.
 */
#include "engine/core/game_object.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace dravio {

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), id_(world->nextId()) {}

// Defined here, where Component is a complete type, as destroying the unique_ptr list requires.
GameObject::~GameObject() = default;

void GameObject::updateActiveInHierarchy() const {
    // The parent's flag first, even when this one is off, so that a kept flag always has a
    // kept parent flag above it.
    const bool parentOn = transform.parent() ? transform.parent()->gameObject().activeInHierarchy() : true;
    activeInHierarchy_ = active_ && parentOn ? 1 : 0;
}

void GameObject::hierarchyChanged() {
    // An object already marked has a marked subtree, so repeated changes cost nothing until
    // someone asks again.
    if (activeInHierarchy_ < 0) return;
    activeInHierarchy_ = -1;
    for (Transform* c : transform.children()) c->gameObject().hierarchyChanged();
}

void GameObject::setActiveFlag(bool on) {
    active_ = on;
    hierarchyChanged();
}

void GameObject::setActive(bool on) {
    if (on == active_) return;
    // The old effective state has to be read before the flag changes, because setActiveFlag()
    // discards the cached value.
    const bool was = activeInHierarchy();
    setActiveFlag(on);
    world_->activationChanged(this, was);
}

bool GameObject::persistent() const {
    // Only the root's flag counts, so a child moved under another root takes on that root's
    // persistence.
    const Transform* t = &transform;
    while (t->parent()) t = t->parent();
    return t->gameObject().persistent_;
}

void GameObject::markPersistent() {
    // Like the root it belongs to: only whole trees survive a scene load.
    transform.root()->gameObject().persistent_ = true;
}

GameObject* GameObject::parent() const { return transform.parent() ? &transform.parent()->gameObject() : nullptr; }

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    for (auto* c : transform.children()) out.push_back(&c->gameObject());
    return out;
}

void GameObject::setParent(GameObject* p, bool keep) {
    const bool was = activeInHierarchy();
    transform.setParent(p ? &p->transform : nullptr, keep);
    // The world hears of a move only if it flipped the effective state, as when an active object
    // goes under an inactive parent.
    if (was != activeInHierarchy()) world_->activationChanged(this, was);
}

// All direct children are tried before any grandchild, so a direct match wins even when an earlier
// sibling holds the same name deeper down.
GameObject* GameObject::findChild(std::string_view n) const {
    for (auto* c : transform.children()) {
        if (c->gameObject().name == n && !c->gameObject().destroyed_) return &c->gameObject();
    }
    for (auto* c : transform.children())
        if (auto* g = c->gameObject().findChild(n)) return g;
    return nullptr;
}

GameObject* GameObject::directChild(std::string_view n) const {
    for (auto* c : transform.children())
        if (c->gameObject().name == n && !c->gameObject().destroyed_) return &c->gameObject();
    return nullptr;
}

// Needs the exact type name, whereas the template overload also accepts derived classes through
// dynamic_cast.
Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

void GameObject::collect(std::vector<const GameObject*>& out, bool includeInactive) const {
    // Stopping here loses no active object, since everything below an inactive one is inactive
    // too.
    if (!includeInactive && !activeInHierarchy()) return;
    out.push_back(this);
    for (auto* c : transform.children()) c->gameObject().collect(out, includeInactive);
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

Component* GameObject::attach(std::unique_ptr<Component> c) {
    // The owner is set and the component listed before the world is told, so the world sees it
    // fully attached.
    c->go_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->componentAttached(raw);
    return raw;
}

// ---- ObjRef ----

ObjRef::ObjRef(GameObject* go) : ptr_(go) {
    if (go) life_ = go->life();
}

GameObject* ObjRef::get() const { return life_.expired() ? nullptr : ptr_; }

}  // namespace dravio
