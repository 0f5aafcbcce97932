#pragma once
// SingletonComponent<T> — find-or-create access to the one scene component of type T, for the
// service components of which a scene wants exactly one (cross-promotion, the games-service
// relay, the ad organizer). A class derives from it with itself as T:
//
//     class CrossPromoManager : public SingletonComponent<CrossPromoManager> {
//         DRAVIO_COMPONENT(CrossPromoManager)
//         ...
//     };
//
// and anybody reaches it with CrossPromoManager::Instance(). When no T is in the loaded scenes,
// Instance makes a new object named after the type ("CrossPromoManager") carrying a T.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace dravio {

template <class T>
class SingletonComponent : public Component {
public:
    // The one T: the stored one while it lives; else the first T among the loaded objects;
    // else a new object named after the type with a fresh T on it. Null only without a world.
    static T* Instance() {
        if (!IsDestroyed()) return instance;
        if (!hasWorld()) return nullptr;
        T* found = world().template findComponent<T>();
        if (!found) {
            GameObject* go = world().create(T::kTypeName);
            found = go->template addComponent<T>();
        }
        store(found);
        return instance;
    }

    // True while no live instance is stored (none made yet, or its object was destroyed).
    static bool IsDestroyed() {
        return instance == nullptr || instanceLife.expired() || instance->gameObject().destroyed();
    }

protected:
    SingletonComponent() = default;
    ~SingletonComponent() override {
        if (static_cast<Component*>(instance) == static_cast<Component*>(this)) {
            instance = nullptr;
            instanceLife.reset();
        }
    }

    // The one instance of this type; read through Instance, which checks that it still lives.
    static inline T* instance = nullptr;

private:
    static void store(T* t) {
        instance = t;
        instanceLife = t ? std::weak_ptr<int>(static_cast<const Component*>(t)->life()) : std::weak_ptr<int>();
    }
    static inline std::weak_ptr<int> instanceLife;
};

}  // namespace dravio
