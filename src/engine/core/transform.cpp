/*
 * Works out where an object stands in the world from its local values and its chain of parents.
 * Position goes through the kept world matrix, while rotation and scale walk up the parents
 * directly. The setters call changed(), which marks the subtree, and the matrix is rebuilt when
 * next asked for.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"

namespace dravio {

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), localPos_);
    m = m * glm::mat4_cast(localRot_);
    return glm::scale(m, localScale_);
}

void Transform::updateWorld() const {
    // Asking the parent through localToWorld() rebuilds it first, so a clean object never sits
    // below a marked one; markSubtree relies on that to stop early.
    world_ = parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
    worldDirty_ = false;
    ++worldVersion_;
}

void Transform::markSubtree() {
    worldDirty_ = true;
    for (Transform* c : children_)
        if (!c->worldDirty_) c->markSubtree();
}

Vec3 Transform::position() const {
    if (!parent_) return localPos_;
    return Vec3(parent_->localToWorld() * Vec4(localPos_, 1.f));
}

void Transform::setPosition(const Vec3& p) {
    if (!parent_) {
        localPos_ = p;
    } else {
        localPos_ = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1.f));
    }
    changed();
}

Quat Transform::rotation() const {
    Quat q = localRot_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRot_ * q;
    return glm::normalize(q);
}

void Transform::setRotation(const Quat& q) {
    if (!parent_) {
        localRot_ = glm::normalize(q);
    } else {
        localRot_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    }
    changed();
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setParent(Transform* np, bool keepWorld) {
    if (np == parent_ || np == this || (np && np->isChildOf(this))) return;
    // World values are read before the links change, as they depend on the old parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = np;
    if (parent_) parent_->children_.push_back(this);
    changed();
    owner_->hierarchyChanged();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.f);
        // Dividing per axis undoes the new parent's scale: world 2 under a parent of 4 gives local
        // 0.5. Where the parent's axis is 0, the world value is stored as it is.
        localScale_ =
            Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        changed();
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

}  // namespace dravio
