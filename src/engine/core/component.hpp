#pragma once
// Base of every behaviour. The engine calls the hooks; a component declares its data fields
// and its named handlers (parameterless operations that buttons and scripts can call).
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/routine.hpp"

namespace dravio {

class BoxCollider;

// Named handlers of a component: a("pausePressed", [this] { pausePressed(); });
class ActionBinder {
public:
    virtual ~ActionBinder() = default;
    virtual void operator()(const char* name, std::function<void()> fn) = 0;
};

// What a trigger callback learns about the other volume.
struct TriggerContact {
    BoxCollider* other = nullptr;  // the other volume
    GameObject* otherObject = nullptr;
    std::string otherTag;  // the other volume's object's tag
    GameObject* otherParent = nullptr;
};

// The every-frame hooks a component class has its own code for; the world visits a component
// in a pass only when its class has the hook (or it has not started yet).
enum FrameHook : unsigned { kUpdateHook = 1u, kFixedUpdateHook = 2u, kAllFrameHooks = 3u };

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const char* typeName() const = 0;
    virtual void fields(FieldVisitor&) {}
    virtual void actions(ActionBinder&) {}

    GameObject& gameObject() const { return *go_; }
    Transform& transform() const { return go_->transform; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Timed routines; they stop when the component is destroyed or its object is deactivated.
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // ---- hooks, called by the engine ----
    virtual void onCreate() {}  // once, when the object is first active
    virtual void onEnable() {}  // when it becomes enabled and active
    virtual void onDisable() {}
    virtual void onStart() {}        // before its first frame
    virtual void onUpdate() {}       // every frame
    virtual void onFixedUpdate() {}  // every physics step
    virtual void onTriggerEnter(const TriggerContact&) {}
    virtual void onTriggerStay(const TriggerContact&) {}
    virtual void onTriggerExit(const TriggerContact&) {}
    virtual void onAppPause(bool paused) {}  // app sent to the background and back
    virtual void onAppQuit() {}              // the program ends: the saved progress is still open
    virtual void onDestroyed() {}

    // FrameHook bits of the class; DRAVIO_COMPONENT works them out from what the class overrides.
    virtual unsigned frameHooks() const { return kAllFrameHooks; }

    bool started() const { return started_; }
    const std::shared_ptr<int>& life() const { return go_->life(); }

private:
    friend class GameObject;
    friend class World;
    friend class SceneLoader;
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableHookOn_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    unsigned hooks_ = kAllFrameHooks;  // frameHooks(), kept by the world
};

// Inside a component class: DRAVIO_COMPONENT(CarMover)
#define DRAVIO_COMPONENT(Class)                                                                            \
public:                                                                                                    \
    static constexpr const char* kTypeName = #Class;                                                       \
    const char* typeName() const override { return kTypeName; }                                            \
    unsigned frameHooks() const override {                                                                 \
        using Plain = void (::dravio::Component::*)();                                                     \
        return (std::is_same_v<decltype(&Class::onUpdate), Plain> ? 0u : ::dravio::kUpdateHook) |          \
               (std::is_same_v<decltype(&Class::onFixedUpdate), Plain> ? 0u : ::dravio::kFixedUpdateHook); \
    }

// Component references in data: the name of an object that carries a T.
template <class T>
void CompRef<T>::reset(T* c) {
    ptr_ = c;
    life_ = c ? std::weak_ptr<int>(static_cast<const Component*>(c)->life()) : std::weak_ptr<int>();
}

template <class T>
struct FieldCodec<CompRef<T>> {
    static void toJson(const CompRef<T>& r, Json& out) {
        objectRefToJson(r.get() ? &static_cast<Component*>(r.get())->gameObject() : nullptr, out);
    }
    static bool fromJson(const Json& j, CompRef<T>& r, FieldContext& ctx) {
        return resolveObjectName(
            j, ctx, [&r](GameObject* go) { r.reset(go ? go->getComponent<T>() : nullptr); }, T::kTypeName,
            [](GameObject* go) { return go->getComponent<T>() != nullptr; });
    }
    static const char* kind() { return "component"; }
};

}  // namespace dravio
