#pragma once
// Widget — the placement of one UI object. Every UI element (panel, sprite, label, texture) is a
// widget; the object's transform places it: local position in UI units relative to the parent
// widget (x right, y up), local scale, and the rotation about z. The UI is laid out for a screen
// 768 UI units high (see UiRoot), so the same scene reads the same on every screen size.
//
// In a scene file a HUD corner with a pedal looks like
//
//   { "name": "UiRoot", "components": [ { "type": "UiRoot" } ], "children": [
//     { "name": "Panel_DigitalGasBrake", "position": [-40, 40, 0],
//       "components": [ { "type": "Panel", "anchor": "bottomright" } ], "children": [
//       { "name": "Button_GAS", "position": [-60, 110, 0],
//         "components": [ { "type": "Sprite", "shape": "rounded", "width": 110, "height": 200,
//                           "cornerRadius": 20, "color": [0.2, 0.7, 0.3, 0.9] },
//                         { "type": "GasButton" } ] } ] } ] }
//
// Widgets take touches when they carry a receiver (a Button, a Slider, a Checkbox or a game
// component derived from UiEventReceiver) unless "colliderEnabled" says otherwise. Only the
// topmost widget under the pointer takes a touch: what a button draws on its own objects (its
// caption, its icons, its badges) is part of it, takes the touch for it and covers whatever is
// drawn under it; a drawing that belongs to no such widget lets touches through.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace dravio {

struct UiDrawList;
class UiLayout;

// Which edge of the screen a widget's position is measured from. "none" (the default) measures
// it from the parent's origin only; the others add the offset from the screen centre to that
// edge or corner, so HUD corners stay in the corners on any aspect ratio.
enum class UiAnchor { None, Center, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

template <>
struct EnumNames<UiAnchor> {
    static const std::vector<std::pair<UiAnchor, const char*>>& list();
};

// Where a widget landed in the last layout: its local UI space mapped to screen pixels,
// pixel = origin + axisX * x + axisY * y, plus what it inherits from its parents.
struct UiPlacement {
    Vec2 origin{0.f};
    Vec2 axisX{1.f, 0.f};
    Vec2 axisY{0.f, 1.f};
    float alpha = 1.f;   // product of the alphas from the root down, this widget's included
    int depth = 0;       // sum of the depths from the root down, this widget's included
    uint32_t order = 0;  // position in the hierarchy walk; breaks depth ties (later on top)
    bool valid = false;  // false until laid out while active

    Vec2 toScreen(Vec2 local) const { return origin + axisX * local.x + axisY * local.y; }
    // Pixels per UI unit along each local axis.
    Vec2 pixelScale() const { return {glm::length(axisX), glm::length(axisY)}; }
    float rotationDeg() const { return std::atan2(axisX.y, axisX.x) * kRad2Deg; }
    // Local UI coordinates of a screen pixel; false when the mapping is degenerate (zero scale).
    bool toLocal(Vec2 pixel, Vec2& local) const;
};

class Widget : public Component {
    DRAVIO_COMPONENT(Widget)
public:
    // ---- data ----
    float width = 100.f;     // UI units
    float height = 100.f;    // UI units
    Vec2 pivot{0.5f, 0.5f};  // point of the rectangle at the object's position (0,0 bottom-left, 1,1 top-right)
    UiAnchor anchor = UiAnchor::None;
    int depth = 0;      // drawing order; higher on top, added to the parents' depths
    float alpha = 1.f;  // 0..1, multiplies down the hierarchy

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    ~Widget() override;

    // Whether touches stop at this widget. Unless set explicitly (in data or by code), a widget
    // takes touches exactly when its object carries a component that listens to UI events
    // (a button, a slider, a game component derived from UiEventReceiver).
    bool colliderEnabled() const;
    void setColliderEnabled(bool on) { collider_ = on ? 1 : 0; }
    void clearColliderOverride() { collider_ = -1; }
    // Whether "colliderEnabled" was set off on purpose: the widget then never takes a touch,
    // not even for a button it belongs to.
    bool colliderSwitchedOff() const { return collider_ == 0; }
    // The widget that takes a touch landing on this one: itself when it takes touches, else
    // the nearest widget up its parents that does, provided this one is drawn (something can
    // be seen of it); null for a plain decoration, a hidden widget or a switched-off collider.
    Widget* touchTaker();

    void setAlpha(float a) { alpha = a; }
    void setDepth(int d) { depth = d; }
    Vec2 size() const { return {width, height}; }
    void setSize(Vec2 s) {
        width = s.x;
        height = s.y;
    }

    // The rectangle in local UI units: x0, y0, x1, y1.
    Vec4 localRect() const;
    // Size actually laid out; labels without a width measure their text.
    virtual Vec2 layoutSize() const { return size(); }
    // Whether a local point (UI units) lies on the widget; round shapes override.
    virtual bool containsLocal(Vec2 local) const;

    const UiPlacement& placement() const { return placement_; }
    // Screen rectangle of an unrotated widget, pixels: x0, y0, x1, y1 (the bounding box otherwise).
    Vec4 screenRect() const;
    bool containsScreenPoint(Vec2 pixel) const;

    // Colour multiplier set by a button on its own object (pressed / disabled look); not data.
    Vec4 tint{1.f};

    // Adds the widget's drawing to the list; `alpha` is the placement's alpha.
    virtual void draw(UiDrawList& out) const {}
    // Whether draw() would show anything at the last layout (a colour with some alpha left).
    virtual bool showsInk() const { return false; }

    // Every widget that is enabled on an active object, in no particular order.
    static const std::vector<Widget*>& enabledWidgets();

protected:
    // Shared by the drawing widgets: centre, size and rotation of a local rectangle on screen.
    struct ScreenBox {
        Vec2 center;
        Vec2 size;
        float rotationDeg;
        Vec2 unitX;  // screen direction of the widget's local x
        Vec2 unitY;
    };
    ScreenBox screenBox(Vec4 rect) const;
    ScreenBox screenBox() const { return screenBox(localRect()); }

private:
    friend class UiLayout;
    UiPlacement placement_;
    int8_t collider_ = -1;  // -1 automatic, 0 off, 1 on
    bool registered_ = false;
};

}  // namespace dravio
