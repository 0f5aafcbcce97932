#pragma once
// Position, rotation and scale of a scene object, local to its parent. The world matrix is
// kept and worked out again only after the object or one of its parents has changed: a change
// marks the object and everything below it, so scenery that never moves costs nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace dravio {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local values, relative to the parent.
    const Vec3& localPosition() const { return localPos_; }
    void setLocalPosition(const Vec3& p) {
        localPos_ = p;
        changed();
    }
    const Quat& localRotation() const { return localRot_; }
    void setLocalRotation(const Quat& q) {
        localRot_ = glm::normalize(q);
        changed();
    }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        changed();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRot_); }
    void setLocalEulerAngles(const Vec3& d) {
        localRot_ = quatFromEuler(d);
        changed();
    }

    // World values.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& d) { setRotation(quatFromEuler(d)); }
    Vec3 lossyScale() const;

    // Convenience for the road-bound code: one world axis at a time.
    void setPositionX(float x) {
        Vec3 p = position();
        p.x = x;
        setPosition(p);
    }
    void setPositionY(float y) {
        Vec3 p = position();
        p.y = y;
        setPosition(p);
    }
    void setPositionZ(float z) {
        Vec3 p = position();
        p.z = z;
        setPosition(p);
    }
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localMatrix() const;
    // The kept world matrix, worked out first when the object or a parent has changed.
    const Mat4& localToWorld() const {
        if (worldDirty_) updateWorld();
        return world_;
    }
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    // Counts the times the world matrix was worked out: equal counts, equal matrix. Lets the
    // renderer keep what it derives from the matrix (bounds) as long as it holds.
    uint32_t worldVersion() const {
        if (worldDirty_) updateWorld();
        return worldVersion_;
    }
    Vec3 transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // Re-parents; with worldPositionStays the world placement is kept.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    bool isChildOf(const Transform* other) const;

private:
    // Marks the world matrix of this object and of everything below it out of date.
    void changed() {
        if (!worldDirty_) markSubtree();
    }
    void markSubtree();
    void updateWorld() const;

    GameObject* owner_;
    Vec3 localPos_{0.f};
    Quat localRot_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // Out of date here means out of date in every child too (a child's matrix is only ever
    // worked out after its parent's), so marking stops at an object already marked.
    mutable bool worldDirty_ = true;
    mutable uint32_t worldVersion_ = 0;
    mutable Mat4 world_{1.f};
};

}  // namespace dravio
