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
    BoxCollider();
    ~BoxCollider() override;

    Vec3 center{0.f};  // local offset of the box centre
    Vec3 size{1.f};    // local size; the object's scale applies on top
    bool isTrigger = true;

    void fields(FieldVisitor& v) override {
        v("center", center).unit("world units").range(-100000, 100000).about("local offset of the box centre");
        v("size", size)
            .unit("world units")
            .range(0, 100000)
            .about("local size of the box; the object's scale applies on top");
        v("isTrigger", isTrigger).about("reports contacts; two non-trigger boxes ignore each other");
    }

    // The box in world space, as an axis-aligned bounding box of the turned box; kept until
    // the object's world matrix, the centre or the size change.
    void worldBounds(Vec3& min, Vec3& max) const;

private:
    mutable uint32_t boundsVersion_ = 0;  // of the world matrix; 0: not worked out
    mutable Vec3 boundsCenter_{0.f}, boundsSize_{0.f}, boundsMin_{0.f}, boundsMax_{0.f};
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
        uint64_t idA, idB;  // of the objects; a the older
        std::weak_ptr<int> lifeA, lifeB;
    };
    struct Box {
        BoxCollider* c;
        uint64_t id;
        size_t order;  // in the list of live volumes: creation order
        Vec3 mn, mx;
    };
    static void send(BoxCollider* self, BoxCollider* other, int what);
    // In a list ordered by object ids, as contacts are kept.
    static bool holds(const std::vector<Contact>& list, const Contact& c);
    std::vector<Contact> contacts_;
    std::vector<Contact> now_;
    std::vector<Box> boxes_;
};

}  // namespace dravio
