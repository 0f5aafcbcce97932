#pragma once
// Box trigger volumes. After every physics step the TriggerSystem tests every pair of enabled
// volumes on active objects for overlap and tells the components of both objects when a contact
// begins, continues (every step) and ends, with the other volume's tag and parent.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"

namespace dravio {

class BoxCollider : public Component {
    DRAVIO_COMPONENT(BoxCollider)
public:
    Vec3 center{0.f};   // local offset of the box centre
    Vec3 size{1.f};     // local size; the object's scale applies on top
    bool isTrigger = true;

    void fields(FieldVisitor& v) override {
        v("center", center).unit("world units").range(-100000, 100000).about("local offset of the box centre");
        v("size", size)
            .unit("world units").range(0, 100000).about("local size of the box; the object's scale applies on top");
        v("isTrigger", isTrigger).about("reports contacts; two non-trigger boxes ignore each other");
    }

    // The box in world space, as an axis-aligned bounding box of the turned box.
    void worldBounds(Vec3& min, Vec3& max) const;
};

class TriggerSystem : public EngineSystem {
public:
    void afterPhysicsStep() override;
    void sceneLoaded(const std::string&) override {}
    void objectFreed(GameObject* go) override;
    size_t contactCount() const { return contacts_.size(); }

private:
    struct Contact {
        BoxCollider* a;
        BoxCollider* b;
        std::weak_ptr<int> lifeA, lifeB;
    };
    static void send(BoxCollider* self, BoxCollider* other, int what);
    std::vector<Contact> contacts_;
    std::vector<BoxCollider*> scratch_;
};

}  // namespace dravio
