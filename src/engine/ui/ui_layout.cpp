/*
 * Turns the object tree into screen placements and a draw list. update climbs from each enabled
 * widget to its top object, lets Walker go down each of those trees once to fill the placements,
 * then sorts order_ by depth. fill reads order_ forwards and widgetUnder reads it backwards, so
 * both answer from the last update. order_ holds plain pointers, which are good only while those
 * widgets exist.
 */
#include "engine/ui/ui_layout.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/render/ui_draw_list.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/ui_root.hpp"
#include "engine/ui/widget.hpp"

namespace dravio {

namespace {

// A flat coordinate system given in screen pixels: where its zero point lies and how far one unit
// along x and y reaches.
struct Space {
    Vec2 origin, axisX, axisY;
    // Gives the space of a child: scaled first, then turned, then carried through this space's
    // axes. With origin (100, 50) and 2 pixels per unit, a child at (10, 0) starts at (120, 50).
    Space then(Vec2 pos, float rotDeg, Vec2 scale) const {
        const float c = rotDeg == 0.f ? 1.f : std::cos(rotDeg * kDeg2Rad),
                    s = rotDeg == 0.f ? 0.f : std::sin(rotDeg * kDeg2Rad);
        const Vec2 lx{c * scale.x, s * scale.x}, ly{-s * scale.y, c * scale.y};
        return {origin + axisX * pos.x + axisY * pos.y, axisX * lx.x + axisY * lx.y, axisX * ly.x + axisY * ly.y};
    }
};

// The screen as seen from a root: origin at the centre, one UI unit = screen height / reference.
struct RootFrame {
    Space space;
    Vec2 half;  // half the screen in UI units
};

// With no root, a default UiRoot supplies the unit size, so trees without one are still laid out.
// On a 1920x1080 screen the origin is (960, 540).
RootFrame rootFrame(const UiRoot* root) {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    UiRoot fallback;
    const UiRoot& r = root ? *root : fallback;
    const float unit = r.pixelsPerUnit(h);
    return {{{0.5f * w, 0.5f * h}, {unit, 0.f}, {0.f, unit}}, r.halfExtents(w, h)};
}

// Offset from the centre with y pointing up: for half extents (640, 360), TopLeft gives (-640,
// 360). None adds nothing, just like Center.
Vec2 anchorOffset(UiAnchor a, Vec2 half) {
    switch (a) {
        case UiAnchor::None:
        case UiAnchor::Center: return {0.f, 0.f};
        case UiAnchor::Left: return {-half.x, 0.f};
        case UiAnchor::Right: return {half.x, 0.f};
        case UiAnchor::Top: return {0.f, half.y};
        case UiAnchor::Bottom: return {0.f, -half.y};
        case UiAnchor::TopLeft: return {-half.x, half.y};
        case UiAnchor::TopRight: return {half.x, half.y};
        case UiAnchor::BottomLeft: return {-half.x, -half.y};
        case UiAnchor::BottomRight: return {half.x, -half.y};
    }
    return {0.f, 0.f};
}

// The z rotation of a transform, degrees counter-clockwise.
float zRotation(const Quat& q) {
    // A unit quaternion with w of 1 is no rotation at all, so the trigonometry can be skipped.
    if (q.w == 1.f) return 0.f;  // most widgets are not turned
    const Vec3 x = q * Vec3(1.f, 0.f, 0.f);
    return std::atan2(x.y, x.x) * kRad2Deg;
}

}  // namespace

// Visits a tree parent first and numbers the widgets as it meets them, so at equal depth a child
// is drawn over its parent and a later sibling over an earlier one.
struct UiLayout::Walker {
    std::vector<Widget*>* out;
    uint32_t order = 0;

    void visit(GameObject* go, const Space& parent, const RootFrame& frame, float alpha, int depth) {
        // Leaves out the whole subtree, so children of an inactive object are not placed either.
        if (!go->activeSelf() || go->destroyed()) return;
        RootFrame f = frame;
        Space here;
        const UiRoot* root = nullptr;
        const Widget* primary = nullptr;
        for (auto& c : go->components()) {
            if (!root) root = dynamic_cast<const UiRoot*>(c.get());
            if (!primary) primary = dynamic_cast<const Widget*>(c.get());
        }
        if (root) {
            // A root starts afresh from the screen: the parent's space and the object's own
            // transform are ignored, while alpha and depth still come down from above.
            f = rootFrame(root);
            here = f.space;
        } else {
            const Transform& t = go->transform;
            Vec2 pos{t.localPosition().x, t.localPosition().y};
            Vec2 scale{t.localScale().x, t.localScale().y};
            if (primary) {
                // The offset uses the half extents of the nearest root's frame, not the parent's
                // size, and is applied in the parent's space.
                pos += anchorOffset(primary->anchor, f.half);
                // The factor goes into the scale, so the panel's children shrink along with it.
                if (auto* panel = dynamic_cast<const Panel*>(primary)) scale *= panel->fitFactor(f.half);
            }
            here = parent.then(pos, zRotation(t.localRotation()), scale);
        }
        float childAlpha = alpha;
        int childDepth = depth;
        bool first = true;
        for (auto& c : go->components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w) continue;
            // The object's first widget alone decides what the children inherit, even when it is
            // switched off. An alpha of 0.5 under an inherited 0.5 hands down 0.25. Further
            // widgets on the object affect only their own placement.
            if (first) {
                childAlpha = alpha * w->alpha;
                childDepth = depth + w->depth;
                first = false;
            }
            if (!w->registered_) continue;  // switched off: places its children but draws nothing
            UiPlacement& p = w->placement_;
            p.origin = here.origin;
            p.axisX = here.axisX;
            p.axisY = here.axisY;
            p.alpha = alpha * w->alpha;
            p.depth = depth + w->depth;
            p.order = order++;
            p.valid = true;
            out->push_back(w);
        }
        for (Transform* child : go->transform.children()) visit(&child->gameObject(), here, f, childAlpha, childDepth);
    }
};

void UiLayout::update() {
    order_.clear();
    const auto& all = Widget::enabledWidgets();
    if (all.empty()) return;
    Walker walker;
    walker.out = &order_;
    std::vector<GameObject*> tops;
    for (Widget* w : all) {
        // Cleared up front, so that a widget the walk does not reach, such as one under an
        // inactive parent, stays marked as not placed.
        w->placement_.valid = false;
        GameObject* top = &w->gameObject();
        while (top->parent()) top = top->parent();
        tops.push_back(top);
    }
    // Widgets of one tree all push the same top object, and unique drops only neighbouring
    // duplicates, so the sort must come first. Without this a tree would be walked once per
    // widget. Ordering by id also keeps the result independent of the order of the enabled list.
    std::sort(tops.begin(), tops.end(), [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    const RootFrame screen = rootFrame(nullptr);
    for (GameObject* top : tops) walker.visit(top, screen.space, screen, 1.f, 0);
    // Depth outranks tree order: a widget of depth 1 numbered 0 is drawn after one of depth 0
    // numbered 9.
    std::stable_sort(order_.begin(), order_.end(), [](const Widget* a, const Widget* b) {
        if (a->placement_.depth != b->placement_.depth) return a->placement_.depth < b->placement_.depth;
        return a->placement_.order < b->placement_.order;
    });
}

Widget* UiLayout::widgetUnder(Vec2 pixel) const {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Widget* w = *it;
        const GameObject& go = w->gameObject();
        // State is checked again because an object may have been switched off or destroyed since
        // the last update.
        if (go.destroyed() || !go.activeInHierarchy() || !w->enabled() || !w->containsScreenPoint(pixel)) continue;
        // The first widget from the top that takes the touch, for itself or for the button it
        // is drawn on, is the only one that gets it; decorations of nothing let it through.
        if (Widget* taker = w->touchTaker()) return taker;
    }
    return nullptr;
}

GameObject* UiLayout::objectUnder(Vec2 pixel) const {
    Widget* w = widgetUnder(pixel);
    return w ? &w->gameObject() : nullptr;
}

void UiLayout::fill(UiDrawList& out) const {
    for (const Widget* w : order_) w->draw(out);
}

}  // namespace dravio
