#pragma once
// Where things show on the screen, for the tests of what covers what: boxes in pixels, y up.
#include <algorithm>
#include <ostream>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/widget.hpp"

namespace dravio::test {

struct ScreenRect {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(Vec2 p) { x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y); }
    bool contains(Vec2 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
    bool overlaps(const ScreenRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    float width() const { return x1 - x0; }
    // The part on a screen of that size.
    ScreenRect cutTo(Vec2 screen) const {
        return ScreenRect{std::clamp(x0, 0.f, screen.x), std::clamp(y0, 0.f, screen.y), std::clamp(x1, 0.f, screen.x),
                          std::clamp(y1, 0.f, screen.y)};
    }
};
inline std::ostream& operator<<(std::ostream& os, const ScreenRect& r) {
    return os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

// A box of the world as the main camera shows it on a screen of that size, not cut to it.
inline ScreenRect boxOnScreen(const Bounds& b, Vec2 screen) {
    ScreenRect r;
    const Camera* eye = Camera::main();
    if (!eye) return r;
    for (int i = 0; i < 8; ++i)
        r.add(Vec2(eye->worldToScreenPoint(
            Vec3((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z), screen)));
    return r;
}

// The drawn box of an object's shape on the screen; empty when it has none.
inline ScreenRect shapeOnScreen(const GameObject* go, Vec2 screen) {
    MeshRenderer* shape = go ? go->getComponent<MeshRenderer>() : nullptr;
    const MeshRenderer::Placement* placed = shape ? shape->placement() : nullptr;
    return placed ? boxOnScreen(placed->bounds, screen) : ScreenRect{};
}

// Where the widget of that name shows; empty when it is not drawn, or fainter than `minAlpha`.
inline ScreenRect widgetOnScreen(World& world, const char* name, float minAlpha) {
    GameObject* go = world.find(name);
    auto* w = go ? go->getComponent<Widget>() : nullptr;
    if (!w || !go->activeInHierarchy() || !w->placement().valid || w->placement().alpha < minAlpha) return {};
    const Vec4 r = w->screenRect();
    return ScreenRect{r.x, r.y, r.z, r.w};
}

}  // namespace dravio::test
