#include "engine/physics/box_collider.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::worldBounds(Vec3& mn, Vec3& mx) const {
    const Mat4 m = transform().localToWorld();
    const Vec3 h = size * 0.5f;
    mn = Vec3(1e30f);
    mx = Vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const Vec3 w = Vec3(m * Vec4(corner, 1.f));
        mn = glm::min(mn, w);
        mx = glm::max(mx, w);
    }
}

// what: 0 begin, 1 continue, 2 end.
void TriggerSystem::send(BoxCollider* self, BoxCollider* other, int what) {
    GameObject& go = self->gameObject();
    TriggerContact c;
    c.other = other;
    c.otherObject = &other->gameObject();
    c.otherTag = other->gameObject().tag;
    c.otherParent = other->gameObject().parent();
    // Copy: a hook may add components.
    std::vector<Component*> comps;
    for (auto& comp : go.components()) comps.push_back(comp.get());
    for (Component* comp : comps) {
        if (!comp->enabled() || go.destroyed()) continue;
        if (what == 0) comp->onTriggerEnter(c);
        else if (what == 1) comp->onTriggerStay(c);
        else comp->onTriggerExit(c);
    }
}

void TriggerSystem::afterPhysicsStep() {
    World& w = world();
    scratch_.clear();
    for (BoxCollider* b : w.findComponents<BoxCollider>(false))
        if (b->enabled()) scratch_.push_back(b);

    struct Box {
        BoxCollider* c;
        Vec3 mn, mx;
    };
    std::vector<Box> boxes;
    boxes.reserve(scratch_.size());
    for (BoxCollider* c : scratch_) {
        Box b{c, {}, {}};
        c->worldBounds(b.mn, b.mx);
        boxes.push_back(b);
    }
    // Sweep along z, the road's axis: most volumes are far apart there. Ties go by creation
    // order, so that nothing here depends on where the objects happen to sit in memory.
    auto id = [](const BoxCollider* c) { return c->gameObject().id(); };
    std::stable_sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) {
        return a.mn.z < b.mn.z || (a.mn.z == b.mn.z && id(a.c) < id(b.c));
    });

    std::vector<Contact> now;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size() && boxes[j].mn.z <= boxes[i].mx.z; ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            if (!a.c->isTrigger && !b.c->isTrigger) continue;
            if (&a.c->gameObject() == &b.c->gameObject()) continue;
            if (a.mx.x < b.mn.x || b.mx.x < a.mn.x || a.mx.y < b.mn.y || b.mx.y < a.mn.y) continue;
            BoxCollider *p = a.c, *q = b.c;
            if (id(p) > id(q)) std::swap(p, q);  // one order per pair: the older object first
            now.push_back({p, q, p->life(), q->life()});
        }
    }
    // Contacts are reported in creation order of their objects: the same game on every run.
    std::stable_sort(now.begin(), now.end(), [&](const Contact& x, const Contact& y) {
        return id(x.a) < id(y.a) || (id(x.a) == id(y.a) && id(x.b) < id(y.b));
    });
    auto same = [](const Contact& x, const Contact& y) { return x.a == y.a && x.b == y.b; };
    auto alive = [](const Contact& c) { return !c.lifeA.expired() && !c.lifeB.expired(); };

    // Ended: in the old list, not in the new one (moved away, disabled or deactivated).
    for (const Contact& old : contacts_) {
        if (!alive(old)) continue;
        if (std::none_of(now.begin(), now.end(), [&](const Contact& n) { return same(n, old); })) {
            send(old.a, old.b, 2);
            if (alive(old)) send(old.b, old.a, 2);
        }
    }
    for (const Contact& n : now) {
        if (!alive(n)) continue;
        const bool existed = std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& o) { return same(o, n); });
        send(n.a, n.b, existed ? 1 : 0);
        if (alive(n)) send(n.b, n.a, existed ? 1 : 0);
    }
    contacts_ = std::move(now);
}

void TriggerSystem::objectFreed(GameObject* go) {
    // Contacts with a freed object end without callbacks: the object is gone.
    std::erase_if(contacts_, [go](const Contact& c) { return &c.a->gameObject() == go || &c.b->gameObject() == go; });
}

}  // namespace dravio
