#pragma once
// Small helpers the HUD and its parts share for the scene objects they find by name: any of
// them may be missing from a scene, and each helper then does nothing.
#include "engine/core/game_object.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/world.hpp"

namespace dravio::hud {

template <class T>
T* componentOf(const ObjRef& o) {
    return o ? o->getComponent<T>() : nullptr;
}

inline void show(const ObjRef& o, bool on) {
    if (o) o->setActive(on);
}

inline void placeX(const ObjRef& o, float x) {
    if (!o) return;
    Vec3 at = o->transform.localPosition();
    at.x = x;
    o->transform.setLocalPosition(at);
}

inline float xOf(const ObjRef& o) { return o ? o->transform.localPosition().x : 0.f; }

inline ObjRef findIn(World& w, const char* name) { return ObjRef(w.find(name)); }

}  // namespace dravio::hud
