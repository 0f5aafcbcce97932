#pragma once
// The objects of the running game: the current scene plus the persistent objects. Drives the
// component hooks, finds objects, makes copies of templates and loads scenes by name.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"

namespace dravio {

class Component;
class SceneLoader;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- objects ----
    // A new active object at the origin, under `parent` if given.
    GameObject* create(const std::string& name, GameObject* parent = nullptr);
    // Destroys at the end of the frame (after `delaySeconds` of scaled time when given).
    void destroy(GameObject* go, float delaySeconds = 0.f);
    // Copy of a template file ("cars/car0"), created at once; null (and a logged error) on failure.
    GameObject* instantiate(const std::string& templatePath, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    GameObject* instantiate(const std::string& templatePath);
    // Copy of a live object and its subtree.
    GameObject* clone(const GameObject* original, const Vec3& position, const Quat& rotation,
                      GameObject* parent = nullptr);

    // ---- finding (the current scene and the persistent objects; active objects first) ----
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const {
        T* inactive = nullptr;
        for (auto& o : objects_) {
            if (o->destroyed()) continue;
            if (auto* t = o->getComponent<T>()) {
                if (o->activeInHierarchy()) return t;
                if (!inactive) inactive = t;
            }
        }
        return inactive;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
                for (auto* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }
    // First object (active first) that carries a component of that class name.
    GameObject* findByComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const;

    // ---- scenes ----
    // Asks for a scene; it replaces the current one at the end of the frame.
    void loadScene(const std::string& name);
    // Loads now (tests and start-up). False, with the error logged, if the scene is broken;
    // the current scene then stays.
    bool loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    const std::string& lastLoadError() const { return lastLoadError_; }
    bool hasPendingSceneLoad() const { return pendingScene_.has_value(); }

    // ---- frame phases, called by the engine ----
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void appPaused(bool paused);
    void appQuitting();
    void endOfFrame();  // destroys, then performs a requested scene load

    RoutineScheduler& routines() { return routines_; }

    // Subscribers told about every object that is about to be freed (renderers, colliders).
    std::vector<std::function<void(GameObject*)>> onObjectFreed;
    // Subscribers told after every scene load.
    std::vector<std::function<void(const std::string&)>> onSceneLoaded;

    // ---- used by GameObject and Component ----
    uint64_t nextId() { return ++lastId_; }
    void activationChanged(GameObject* root, bool wasActive);
    void componentAttached(Component* c);
    void componentEnabledChanged(Component* c);

private:
    friend class SceneLoader;
    void adopt(std::vector<std::unique_ptr<GameObject>>&& objs);
    void createAndEnable(GameObject* go);
    void disableSubtree(GameObject* go);
    void runCreated(GameObject* go);
    bool bringUp(Component* c);
    void runEveryFrameHook(void (Component::*hook)(), unsigned bit);
    GameObject* place(SceneLoader& loader, GameObject* root, const std::string& what, const Vec3& pos, const Quat& rot,
                      GameObject* parent);
    // The frame passes visit only the objects with a component that has a frame hook or has
    // not started yet, in the order of objects_.
    void track(GameObject* go);
    void visit(GameObject* go);
    static bool needsVisit(const GameObject* go);
    void eraseFreed();
    void callEnable(Component* c);
    void callDisable(Component* c);
    void unloadCurrentScene();
    void free(GameObject* go);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> visited_;  // in the order of objects_
    uint64_t lastSeq_ = 0;
    // The pass under way over visited_: the index it is at and the one it stops before.
    static constexpr size_t kNoPass = static_cast<size_t>(-1);
    size_t passAt_ = kNoPass;
    size_t passEnd_ = 0;
    struct PendingDestroy {
        GameObject* go;
        double at;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::optional<std::string> pendingScene_;
    std::string sceneName_;
    std::string lastLoadError_;
    uint64_t lastId_ = 0;
    RoutineScheduler routines_;
};

// The world of the running engine; game code reaches it through these.
World& world();
void setWorld(World* w);
bool hasWorld();

}  // namespace dravio
