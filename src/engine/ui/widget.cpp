/*
 * Keeps the list of enabled widgets, decides which widget takes a touch, and converts between a
 * widget's local rectangle and screen pixels. Enabling and disabling maintain the list, and
 * disabling also invalidates the placement, so hit tests fail until a layout sets it again. The
 * conversions to and from pixels rest on that placement, so they describe the last layout and not
 * changes made since.
 */
#include "engine/ui/widget.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/registry.hpp"
#include "engine/ui/ui_events.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Widget);

const std::vector<std::pair<UiAnchor, const char*>>& EnumNames<UiAnchor>::list() {
    static const std::vector<std::pair<UiAnchor, const char*>> names = {{UiAnchor::None, "none"},
                                                                        {UiAnchor::Center, "center"},
                                                                        {UiAnchor::Left, "left"},
                                                                        {UiAnchor::Right, "right"},
                                                                        {UiAnchor::Top, "top"},
                                                                        {UiAnchor::Bottom, "bottom"},
                                                                        {UiAnchor::TopLeft, "topleft"},
                                                                        {UiAnchor::TopRight, "topright"},
                                                                        {UiAnchor::BottomLeft, "bottomleft"},
                                                                        {UiAnchor::BottomRight, "bottomright"}};
    return names;
}

namespace {
std::vector<Widget*>& registry() {
    // A static inside the function is built on first use, so the list exists whenever the first
    // widget registers.
    static std::vector<Widget*> r;
    return r;
}
}  // namespace

bool UiPlacement::toLocal(Vec2 pixel, Vec2& local) const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    // At zero scale the axes collapse and no single local point matches the pixel; this also
    // avoids dividing by zero.
    if (std::fabs(det) < 1e-12f) return false;
    const Vec2 d = pixel - origin;
    // Solves pixel = origin + axisX * x + axisY * y by Cramer's rule. With axes (2,0) and (0,2),
    // origin (100,50) and pixel (110,54), det is 4 and the result is (5,2).
    local.x = (d.x * axisY.y - d.y * axisY.x) / det;
    local.y = (axisX.x * d.y - axisX.y * d.x) / det;
    return true;
}

void Widget::fields(FieldVisitor& v) {
    v("width", width).unit("UI units").range(-1000000, 1000000).about("width of the rectangle");
    v("height", height).unit("UI units").range(-1000000, 1000000).about("height of the rectangle");
    v("pivot", pivot)
        .unit("0..1")
        .about("point of the rectangle at the object's position (0,0 bottom-left, 1,1 top-right)");
    v("anchor", anchor).about("which part of the parent the widget keeps its place to");
    v("depth", depth).about("drawing order; higher on top, added to the parents' depths");
    v("alpha", alpha).unit("0..1").range(0, 1).about("opacity, multiplies down the hierarchy");
    // A property and not a plain field, because the stored state has three values: reading gives
    // the resolved answer, while writing either bool ends the automatic mode.
    v.property("colliderEnabled", PropertyField(
                                      "bool", [this] { return Json(colliderEnabled()); },
                                      [this](const Json& j, FieldContext& ctx) {
                                          bool on = false;
                                          // A value that cannot be read leaves the collider
                                          // setting as it was.
                                          if (!FieldCodec<bool>::fromJson(j, on, ctx)) return false;
                                          setColliderEnabled(on);
                                          return true;
                                      }))
        .about("takes pointer events (automatic when unset)");
}

void Widget::onEnable() {
    // The flag keeps a widget from being listed twice if it is enabled again without a disable
    // between.
    if (!registered_) {
        registry().push_back(this);
        registered_ = true;
    }
}

void Widget::onDisable() {
    if (registered_) {
        auto& r = registry();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
        registered_ = false;
    }
    placement_.valid = false;
}

// Takes the widget off the list even if it was never disabled, so no dangling pointer stays there.
// The qualified name says which version runs, since derived parts are already gone.
Widget::~Widget() { Widget::onDisable(); }

const std::vector<Widget*>& Widget::enabledWidgets() { return registry(); }

bool Widget::colliderEnabled() const {
    // An explicit setting wins; only -1 goes on to look for an enabled receiver.
    if (collider_ >= 0) return collider_ == 1;
    for (auto& c : gameObject().components())
        if (c->enabled() && dynamic_cast<UiEventReceiver*>(c.get())) return true;
    return false;
}

Widget* Widget::touchTaker() {
    if (colliderEnabled()) return this;
    // Tested after colliderEnabled(), so a widget that takes touches itself needs no visible ink.
    if (colliderSwitchedOff() || !showsInk()) return nullptr;
    for (GameObject* up = gameObject().parent(); up; up = up->parent())
        for (auto& c : up->components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            // Parents that are disabled, not laid out or not taking touches are passed over, and
            // the climb goes on to the next one up.
            if (w && w->enabled() && w->placement_.valid && w->colliderEnabled()) return w;
        }
    return nullptr;
}

Vec4 Widget::localRect() const {
    const Vec2 s = layoutSize();
    // A size of 110 by 200 with pivot (0.5, 0) gives (-55, 0, 55, 200).
    return {-pivot.x * s.x, -pivot.y * s.y, (1.f - pivot.x) * s.x, (1.f - pivot.y) * s.y};
}

bool Widget::containsLocal(Vec2 p) const {
    const Vec4 r = localRect();
    // Width and height may be negative, which swaps the corners, so both axes are put in order
    // before comparing.
    return p.x >= std::min(r.x, r.z) && p.x <= std::max(r.x, r.z) && p.y >= std::min(r.y, r.w) &&
           p.y <= std::max(r.y, r.w);
}

bool Widget::containsScreenPoint(Vec2 pixel) const {
    Vec2 local;
    // The order matters: local is only filled in once toLocal has succeeded.
    return placement_.valid && placement_.toLocal(pixel, local) && containsLocal(local);
}

Vec4 Widget::screenRect() const {
    const Vec4 r = localRect();
    // All four corners are mapped, because under rotation any of them can be the outermost.
    const Vec2 c[4] = {placement_.toScreen({r.x, r.y}), placement_.toScreen({r.z, r.y}),
                       placement_.toScreen({r.z, r.w}), placement_.toScreen({r.x, r.w})};
    // Starts from a real corner; starting from zero would stretch the box to the screen's origin.
    Vec4 out{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        out.x = std::min(out.x, p.x);
        out.y = std::min(out.y, p.y);
        out.z = std::max(out.z, p.x);
        out.w = std::max(out.w, p.y);
    }
    return out;
}

Widget::ScreenBox Widget::screenBox(Vec4 r) const {
    ScreenBox b;
    const Vec2 scale = placement_.pixelScale();
    b.center = placement_.toScreen({(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f});
    // The size stays positive for a flipped rectangle.
    b.size = {std::fabs(r.z - r.x) * scale.x, std::fabs(r.w - r.y) * scale.y};
    b.rotationDeg = placement_.rotationDeg();
    // A zero scale has no direction to normalise, so the unrotated axis stands in for it.
    b.unitX = scale.x > 0 ? placement_.axisX / scale.x : Vec2(1, 0);
    b.unitY = scale.y > 0 ? placement_.axisY / scale.y : Vec2(0, 1);
    return b;
}

}  // namespace dravio
