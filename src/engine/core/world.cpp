/*
 * Owns the game's objects and takes their components through the created, enable, start, frame,
 * disable and destroyed hooks. Objects enter objects_ through create or adopt, and those with a
 * frame hook or an unstarted component are also listed in visited_, which the start and frame
 * passes walk. destroy and loadScene only record a request; endOfFrame carries it out, freeing
 * objects before it loads a scene. Templates, copies of live objects and scenes are built by a
 * SceneLoader and join the world only after their references resolve.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/time.hpp"

namespace dravio {

namespace {
World* g_world = nullptr;
}

// Needs a world set through setWorld first; hasWorld tells whether there is one. The pointer is
// only stored here, not owned.
World& world() { return *g_world; }
void setWorld(World* w) { g_world = w; }
bool hasWorld() { return g_world != nullptr; }

World::World() = default;

World::~World() {
    routines_.clear();
    // Free in reverse creation order without hooks: the game is over.
    for (auto& o : objects_) o->destroyed_ = true;
    // visited_ holds bare pointers to the objects, so it is emptied before they are deleted.
    visited_.clear();
    objects_.clear();
}

// ---------------------------------------------------------------- hooks

void World::callEnable(Component* c) {
    // The flag pairs the hooks: onEnable does not run twice without an onDisable between. It is
    // set before the hook runs, so a nested call from inside the hook does nothing.
    if (c->enableHookOn_) return;
    c->enableHookOn_ = true;
    c->onEnable();
}

void World::callDisable(Component* c) {
    if (!c->enableHookOn_) return;
    c->enableHookOn_ = false;
    c->onDisable();
}

// The created hook (once) and then the enable hook of one component of a live, active object.
// False when a hook took the object out of play (destroyed or deactivated): stop there.
bool World::bringUp(Component* c) {
    GameObject* go = &c->gameObject();
    if (!c->created_) {
        // Set before the hook, so that onCreate cannot run a second time if it leads back here. A
        // disabled component still gets onCreate, but its onEnable waits until it is enabled.
        c->created_ = true;
        c->onCreate();
    }
    if (go->destroyed_ || !go->activeInHierarchy()) return false;
    if (c->enabled_) callEnable(c);
    return true;
}

void World::runCreated(GameObject* go) {
    // Set before the loop, so a component that a hook attaches is brought up at once by
    // componentAttached. The loop then reaches it too, but its flags make that second visit
    // harmless. Indexing is used because the list may grow meanwhile.
    go->created_ = true;
    for (size_t i = 0; i < go->components_.size(); ++i)
        if (!bringUp(go->components_[i].get())) return;
}

// Created and enable hooks for a subtree that has just become active, parents first.
void World::createAndEnable(GameObject* go) {
    // Also runs when an object is activated again: bringUp then skips onCreate and only the enable
    // hooks run. A child that is itself switched off is passed over with everything below it.
    if (go->destroyed_ || !go->activeInHierarchy()) return;
    runCreated(go);
    for (auto* ch : go->children()) createAndEnable(ch);
}

// Disable hooks for a subtree that has just become inactive; its routines stop.
void World::disableSubtree(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        // Routines stop before the disable hook, whether or not the component is enabled.
        routines_.stopAll(c);
        callDisable(c);
    }
    // Children that were switched off themselves were already inactive, so they have no disable
    // hook due.
    for (auto* ch : go->children())
        if (ch->active_) disableSubtree(ch);
}

void World::activationChanged(GameObject* root, bool wasActive) {
    const bool now = root->activeInHierarchy();
    // Only a change of the effective state counts. Switching on a child under an inactive parent
    // gives false before and after, so no hook runs until the parent is activated.
    if (now == wasActive || root->destroyed_) return;
    if (now) {
        createAndEnable(root);
    } else {
        disableSubtree(root);
    }
}

// ---------------------------------------------------------------- frame pass lists

bool World::needsVisit(const GameObject* go) {
    if (go->frameHooks_ & kAllFrameHooks) return true;
    // A disabled component that has not started keeps its object listed, so that it can start once
    // it is enabled.
    for (auto& c : go->components_)
        if (!c->started_) return true;
    return false;
}

// Into visited_ at its place in the order of objects_; a pass under way keeps its place.
void World::visit(GameObject* go) {
    if (go->visited_) return;
    go->visited_ = true;
    // Binary search by seq_, which rises in the order of objects_, finds the first listed object
    // that is younger than this one.
    auto at = std::upper_bound(visited_.begin(), visited_.end(), go->seq_,
                               [](uint64_t seq, const GameObject* o) { return seq < o->seq_; });
    const size_t pos = static_cast<size_t>(at - visited_.begin());
    const bool appended = pos == visited_.size();
    visited_.insert(at, go);
    if (passAt_ == kNoPass || appended) return;
    // An object of the world that the pass would have come to anyway: the pass still reaches
    // it when it lies ahead, and does not see the object it is at twice when it lies behind.
    ++passEnd_;
    // With 3, 7, 9 listed and the pass at 7 (index 1), inserting 5 moves 7 to index 2 and passAt_
    // follows. Inserting 8 instead lands at index 2, ahead of the pass, and is reached next. An
    // object added at the end leaves passEnd_ alone, so a frame pass leaves it for the next one.
    if (pos <= passAt_) ++passAt_;
}

// An object has just joined objects_ (at its end).
void World::track(GameObject* go) {
    // Numbers start at 1, which leaves 0 for an object that has not joined the world;
    // componentAttached tests for that.
    go->seq_ = ++lastSeq_;
    go->frameHooks_ = 0;
    for (auto& c : go->components_) go->frameHooks_ |= (c->hooks_ = c->frameHooks());
    if (needsVisit(go)) visit(go);
}

void World::eraseFreed() {
    // visited_ goes first: its test reads the objects that the next line deletes.
    std::erase_if(visited_, [](GameObject* o) { return o->destroyed_; });
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

void World::componentAttached(Component* c) {
    GameObject* go = &c->gameObject();
    // On an object still being built the hooks are not gathered here; track does that for all its
    // components when the object joins.
    if (go->seq_ != 0) {
        go->frameHooks_ |= (c->hooks_ = c->frameHooks());
        visit(go);  // it has not started yet
    }
    if (!go->created_ || go->destroyed_ || !go->activeInHierarchy()) return;
    bringUp(c);
}

void World::componentEnabledChanged(Component* c) {
    GameObject* go = &c->gameObject();
    // Outside a live, active object only the enabled_ flag changes; bringUp reads it when the
    // object becomes active.
    if (!go->created_ || go->destroyed_ || !go->activeInHierarchy()) return;
    if (c->enabled_) {
        callEnable(c);
    } else {
        callDisable(c);
    }
}

// ---------------------------------------------------------------- objects

GameObject* World::create(const std::string& name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(this, name);
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    track(go);
    // Local values are kept, so the object sits at its parent's origin. Under an inactive parent
    // its created hooks wait for activation.
    if (parent) go->transform.setParent(&parent->transform, false);
    if (go->activeInHierarchy()) runCreated(go);
    return go;
}

void World::destroy(GameObject* go, float delay) {
    if (!go || go->destroyed_) return;
    // The time is scaled, so a paused game holds the request back. A negative delay counts as 0,
    // and asking twice for one object is fine, as endOfFrame frees it once.
    pendingDestroy_.push_back({go, Time::time() + std::max(0.f, delay)});
}

void World::adopt(std::vector<std::unique_ptr<GameObject>>&& objs) {
    std::vector<GameObject*> roots;
    for (auto& o : objs) {
        GameObject* g = o.get();
        objects_.push_back(std::move(o));
        track(g);
        // Every object is listed before any hook runs, so the first object's onCreate can already
        // find the last. A root here has no parent, a parent already live, or no earlier root
        // above it.
        if (!g->parent() || g->parent()->created_ || std::find_if(roots.begin(), roots.end(), [&](GameObject* r) {
                                                         return g->transform.isChildOf(&r->transform);
                                                     }) == roots.end())
            roots.push_back(g);
    }
    for (GameObject* r : roots) {
        // Drops a root that has another root above it, as happens when a child comes before its
        // parent in the list. createAndEnable walks down each tree itself.
        bool underRoot = false;
        for (GameObject* other : roots)
            if (other != r && r->transform.isChildOf(&other->transform)) underRoot = true;
        if (!underRoot) createAndEnable(r);
    }
}

GameObject* World::instantiate(const std::string& path) { return instantiate(path, Vec3(0.f), identityQuat()); }

GameObject* World::instantiate(const std::string& path, const Vec3& pos, const Quat& rot, GameObject* parent) {
    std::string err;
    auto j = Assets::readJson(path, err);
    if (!j) {
        log::error("cannot copy template '{}': {}", path, err);
        return nullptr;
    }
    SceneLoader loader(*this, Assets::displayName(path));
    return place(loader, loader.buildTree(*j, nullptr), "template '" + path + "'", pos, rot, parent);
}

GameObject* World::clone(const GameObject* original, const Vec3& pos, const Quat& rot, GameObject* parent) {
    if (!original) return nullptr;
    SceneLoader loader(*this, "copy of '" + original->name + "'");
    // The live object is turned into data and built again, so a copy goes through the same steps
    // as a template.
    return place(loader, loader.buildTree(SceneLoader::toJson(*original), nullptr), "'" + original->name + "'", pos,
                 rot, parent);
}

// The shared end of instantiate and clone: resolve the copy's references, put it in place and
// bring it to life. Null (and the error logged) when the copy cannot be resolved; the loader
// then frees what it built.
GameObject* World::place(SceneLoader& loader, GameObject* root, const std::string& what, const Vec3& pos,
                         const Quat& rot, GameObject* parent) {
    if (!root || !loader.resolve(false)) {
        log::error("cannot copy {}: {}", what, loader.error());
        return nullptr;
    }
    // The root has no parent yet, so these are world values, and the later setParent keeps them.
    // adopt comes last so that the created hooks see the final placement.
    root->transform.setPosition(pos);
    root->transform.setRotation(rot);
    if (parent) root->transform.setParent(&parent->transform, true);
    adopt(loader.takeObjects());
    return root;
}

GameObject* World::find(std::string_view name) const {
    // Remembers the first inactive match in creation order and returns it only if no active object
    // matches.
    GameObject* inactive = nullptr;
    for (auto& o : objects_) {
        if (o->destroyed_ || o->name != name) continue;
        if (o->activeInHierarchy()) return o.get();
        if (!inactive) inactive = o.get();
    }
    return inactive;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* inactive = nullptr;
    for (auto& o : objects_) {
        if (o->destroyed_ || o->tag != tag) continue;
        if (o->activeInHierarchy()) return o.get();
        if (!inactive) inactive = o.get();
    }
    return inactive;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag) out.push_back(o.get());
    return out;
}

GameObject* World::findByComponent(std::string_view typeName) const {
    GameObject* inactive = nullptr;
    for (auto& o : objects_) {
        if (o->destroyed_ || !o->getComponent(typeName)) continue;
        if (o->activeInHierarchy()) return o.get();
        if (!inactive) inactive = o.get();
    }
    return inactive;
}

size_t World::objectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyed_; }));
}

// ---------------------------------------------------------------- frame phases

void World::runStarts() {
    // Objects made by a start hook join the end of the list and start in this same pass.
    for (passAt_ = 0; passAt_ < visited_.size(); ++passAt_) {
        GameObject* go = visited_[passAt_];
        if (go->destroyed_ || !go->created_ || !go->activeInHierarchy()) continue;
        for (size_t k = 0; k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            // A disabled component stays unstarted, and needsVisit keeps its object listed for a
            // later pass.
            if (c->started_ || !c->enabled_) continue;
            c->started_ = true;
            c->onStart();
            // The remaining components start once the object is active again.
            if (go->destroyed_ || !go->activeInHierarchy()) break;
        }
    }
    passAt_ = kNoPass;
    // Objects whose components have all started and have no frame hooks drop out.
    std::erase_if(visited_, [](GameObject* o) {
        // Destroyed objects are left for eraseFreed. Clearing visited_ on the others lets visit
        // list them again when a component is attached later.
        if (o->destroyed_ || needsVisit(o)) return false;
        o->visited_ = false;
        return true;
    });
}

void World::runFixedUpdate() { runEveryFrameHook(&Component::onFixedUpdate, kFixedUpdateHook); }

void World::runUpdate() { runEveryFrameHook(&Component::onUpdate, kUpdateHook); }

// One pass of a physics-step or frame hook over the objects that exist at its start; a
// component that has not started yet starts first.
void World::runEveryFrameHook(void (Component::*hook)(), unsigned bit) {
    // The end is fixed here, so objects that hooks create and add at the end wait for the next
    // pass.
    passEnd_ = visited_.size();
    for (passAt_ = 0; passAt_ < passEnd_ && passAt_ < visited_.size(); ++passAt_) {
        GameObject* go = visited_[passAt_];
        if (go->destroyed_ || !go->created_ || !go->activeInHierarchy()) continue;
        for (size_t k = 0; k < go->components_.size(); ++k) {
            Component* c = go->components_[k].get();
            if (!c->enabled_) continue;
            // Catches a component enabled or attached after runStarts, so that onStart comes
            // before its first frame hook.
            if (!c->started_) {
                c->started_ = true;
                c->onStart();
                if (!c->enabled_ || !go->activeInHierarchy()) continue;
            }
            // The object may be listed for another component's sake, so each component's own mask
            // decides whether it is called.
            if (c->hooks_ & bit) (c->*hook)();
            if (!go->activeInHierarchy()) break;
        }
    }
    passAt_ = kNoPass;
}

void World::appPaused(bool paused) {
    // Walks objects_, not visited_, because objects without frame hooks drop out of that list.
    // Indexing allows a hook to create objects, and a component may be called here before its
    // onStart.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->destroyed_ || !go->activeInHierarchy()) continue;
        for (size_t k = 0; k < go->components_.size(); ++k)
            if (go->components_[k]->enabled_) go->components_[k]->onAppPause(paused);
    }
}

void World::appQuitting() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->destroyed_ || !go->activeInHierarchy()) continue;
        for (size_t k = 0; k < go->components_.size(); ++k)
            if (go->components_[k]->enabled_) go->components_[k]->onAppQuit();
    }
}

void World::free(GameObject* go) {
    // Children first; their hooks see their parent still there.
    for (auto* ch : go->children()) free(ch);
    // Routines stop first, then the disable hooks run while the object still counts as active.
    for (auto& c : go->components_) routines_.stopAll(c.get());
    if (go->activeInHierarchy())
        for (auto& c : go->components_) callDisable(c.get());
    for (auto& c : go->components_)
        if (c->created_) c->onDestroyed();
    for (auto& f : onObjectFreed) f(go);
    // The object is only flagged and unlinked here; eraseFreed deletes it later.
    go->destroyed_ = true;
    go->transform.setParent(nullptr, false);
    go->life_.reset();
}

void World::endOfFrame() {
    if (!pendingDestroy_.empty()) {
        const double now = Time::time();
        // Due requests are moved out of the list before any hook runs, so a hook may call destroy
        // and add to it.
        std::vector<GameObject*> due;
        std::erase_if(pendingDestroy_, [&](const PendingDestroy& p) {
            if (p.at > now) return false;
            due.push_back(p.go);
            return true;
        });
        // Looking each one up again skips an object already freed along with its parent or
        // requested twice.
        for (GameObject* d : due)
            for (auto& o : objects_)
                if (o.get() == d && !o->destroyed_) free(d);
        eraseFreed();
        // A child due in 2 seconds whose parent was freed now is gone as well; its request is
        // dropped so that no pointer to it remains.
        std::erase_if(pendingDestroy_, [this](const PendingDestroy& p) {
            return std::none_of(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == p.go; });
        });
    }
    if (pendingScene_) {
        // The name is copied and the request cleared before loading, so a loadScene call from a
        // hook during the load is kept for the next end of frame.
        std::string name = *pendingScene_;
        pendingScene_.reset();
        loadSceneNow(name);
    }
}

// ---------------------------------------------------------------- scenes

void World::loadScene(const std::string& name) { pendingScene_ = name; }

void World::unloadCurrentScene() {
    std::vector<GameObject*> roots;
    // Only the root's persistent_ flag is tested: children stay or go with their root. The roots
    // are gathered before free starts to unlink objects and run hooks.
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->parent() && !o->persistent_) roots.push_back(o.get());
    for (GameObject* r : roots) free(r);
    eraseFreed();
    std::erase_if(pendingDestroy_, [this](auto& p) {
        return std::none_of(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == p.go; });
    });
}

bool World::loadSceneNow(const std::string& name) {
    const std::string asset = "scenes/" + name;
    std::string err;
    auto j = Assets::readJson(asset, err);
    if (!j) {
        lastLoadError_ = err;
        log::error("cannot load scene '{}': {}", name, err);
        return false;
    }
    SceneLoader loader(*this, Assets::displayName(asset));
    if (!loader.buildScene(*j) || !loader.resolve(true)) {
        lastLoadError_ = loader.error();
        log::error("cannot load scene '{}': {}", name, loader.error());
        return false;
    }
    // The new scene is fully built and resolved by now, so the failures above return with the old
    // one untouched. Unloading before adopt means the new objects' created hooks no longer find
    // the old scene's objects.
    unloadCurrentScene();
    lastLoadError_.clear();
    sceneName_ = name;
    adopt(loader.takeObjects());
    // Subscribers hear of the scene after its created and enable hooks; its start hooks come with
    // a later pass.
    for (auto& f : onSceneLoaded) f(name);
    return true;
}

}  // namespace dravio
