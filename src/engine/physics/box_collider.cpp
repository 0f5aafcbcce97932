#include "engine/physics/box_collider.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/live_list.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(BoxCollider);

BoxCollider::BoxCollider() { LiveList<BoxCollider>::add(this); }
BoxCollider::~BoxCollider() { LiveList<BoxCollider>::remove(this); }

void BoxCollider::worldBounds(Vec3& mn, Vec3& mx) const {
    const uint32_t version = transform().worldVersion();
    if (version != boundsVersion_ || center != boundsCenter_ || size != boundsSize_) {
        const Mat4& m = transform().localToWorld();
        const Vec3 h = size * 0.5f;
        boundsMin_ = Vec3(1e30f);
        boundsMax_ = Vec3(-1e30f);
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
            const Vec3 w = Vec3(m * Vec4(corner, 1.f));
            boundsMin_ = glm::min(boundsMin_, w);
            boundsMax_ = glm::max(boundsMax_, w);
        }
        boundsVersion_ = version;
        boundsCenter_ = center;
        boundsSize_ = size;
    }
    mn = boundsMin_;
    mx = boundsMax_;
}

// what: 0 begin, 1 continue, 2 end.
void TriggerSystem::send(BoxCollider* self, BoxCollider* other, int what) {
    GameObject& go = self->gameObject();
    TriggerContact c;
    c.other = other;
    c.otherObject = &other->gameObject();
    c.otherTag = other->gameObject().tag;
    c.otherParent = other->gameObject().parent();
    // The components there now: one a hook adds hears from the next contact on. Components
    // are never taken off an object, so the first n stay the same ones.
    const size_t n = go.components().size();
    for (size_t i = 0; i < n && !go.destroyed(); ++i) {
        Component* comp = go.components()[i].get();
        if (!comp->enabled()) continue;
        if (what == 0)
            comp->onTriggerEnter(c);
        else if (what == 1)
            comp->onTriggerStay(c);
        else
            comp->onTriggerExit(c);
    }
}

bool TriggerSystem::holds(const std::vector<Contact>& list, const Contact& c) {
    auto before = [](const Contact& x, const Contact& y) { return x.idA < y.idA || (x.idA == y.idA && x.idB < y.idB); };
    auto [from, to] = std::equal_range(list.begin(), list.end(), c, before);
    // Two objects may touch with more than one pair of their volumes.
    return std::any_of(from, to, [&c](const Contact& o) { return o.a == c.a && o.b == c.b; });
}

void TriggerSystem::afterPhysicsStep() {
    boxes_.clear();
    const auto& live = LiveList<BoxCollider>::items();
    for (size_t i = 0; i < live.size(); ++i) {
        BoxCollider* c = live[i];
        if (!c->isActiveAndEnabled()) continue;
        Box b{c, c->gameObject().id(), i, {}, {}};
        c->worldBounds(b.mn, b.mx);
        boxes_.push_back(b);
    }
    // Sweep along z, the road's axis: most volumes are far apart there. Ties go by creation
    // order, so that nothing here depends on where the objects happen to sit in memory.
    std::sort(boxes_.begin(), boxes_.end(), [](const Box& a, const Box& b) {
        if (a.mn.z != b.mn.z) return a.mn.z < b.mn.z;
        return a.id != b.id ? a.id < b.id : a.order < b.order;
    });

    now_.clear();
    for (size_t i = 0; i < boxes_.size(); ++i) {
        for (size_t j = i + 1; j < boxes_.size() && boxes_[j].mn.z <= boxes_[i].mx.z; ++j) {
            const Box &a = boxes_[i], &b = boxes_[j];
            if (!a.c->isTrigger && !b.c->isTrigger) continue;
            if (a.id == b.id) continue;  // one object's own volumes
            if (a.mx.x < b.mn.x || b.mx.x < a.mn.x || a.mx.y < b.mn.y || b.mx.y < a.mn.y) continue;
            const Box *p = &a, *q = &b;
            if (p->id > q->id) std::swap(p, q);  // one order per pair: the older object first
            now_.push_back({p->c, q->c, p->id, q->id, p->c->life(), q->c->life()});
        }
    }
    // Contacts are reported in creation order of their objects: the same game on every run.
    std::stable_sort(now_.begin(), now_.end(), [](const Contact& x, const Contact& y) {
        return x.idA < y.idA || (x.idA == y.idA && x.idB < y.idB);
    });
    auto alive = [](const Contact& c) { return !c.lifeA.expired() && !c.lifeB.expired(); };

    // The hooks may free objects (a scene loaded at once): the lists walked here are this
    // system's own copies, and a freed object's contacts fail the life check.
    std::vector<Contact> old = std::move(contacts_);
    contacts_.clear();
    // Ended: in the old list, not in the new one (moved away, disabled or deactivated).
    for (const Contact& o : old) {
        if (!alive(o)) continue;
        if (!holds(now_, o)) {
            send(o.a, o.b, 2);
            if (alive(o)) send(o.b, o.a, 2);
        }
    }
    std::vector<Contact> current = std::move(now_);
    now_.clear();
    for (const Contact& n : current) {
        if (!alive(n)) continue;
        const bool existed = holds(old, n);
        send(n.a, n.b, existed ? 1 : 0);
        if (alive(n)) send(n.b, n.a, existed ? 1 : 0);
    }
    contacts_ = std::move(current);
    std::erase_if(contacts_, [&alive](const Contact& c) { return !alive(c); });
    // Keep the storage of the lists for the next step.
    old.clear();
    now_ = std::move(old);
}

void TriggerSystem::objectFreed(GameObject* go) {
    // Contacts with a freed object end without callbacks: the object is gone.
    std::erase_if(contacts_, [id = go->id()](const Contact& c) { return c.idA == id || c.idB == id; });
}

}  // namespace dravio
