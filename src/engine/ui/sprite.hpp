#pragma once
// Sprite — a coloured shape or an image: button faces, pedals, the steering-wheel ring, the
// black fader. Shapes are drawn anti-aliased by the toolkit, so they need no image files; an
// image (`texture`, an asset path) is drawn over the whole rectangle instead.
#include <string>

#include "engine/ui/widget.hpp"

namespace dravio {

enum class SpriteShape { Rect, Rounded, Circle, Ring };

template <>
struct EnumNames<SpriteShape> {
    static const std::vector<std::pair<SpriteShape, const char*>>& list();
};

class Sprite : public Widget {
    DRAVIO_COMPONENT(Sprite)
public:
    Vec4 color{1.f};      // r, g, b, a (0..1); multiplied by the widget alpha
    std::string texture;  // asset path of an image ("ui/wheel"); empty: the shape
    SpriteShape shape = SpriteShape::Rect;
    float cornerRadius = 12.f;        // "rounded": corner radius, UI units
    float thickness = 0.f;            // "ring": band width, UI units; 0 takes a third of the radius
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};  // part of the texture shown: u0, v0, u1, v1

    void fields(FieldVisitor& v) override;
    void setColor(Vec4 c) { color = c; }
    bool containsLocal(Vec2 local) const override;
    void draw(UiDrawList& out) const override;
    bool showsInk() const override;

    // Band width as a share of the outer radius, 0..1.
    float ringThickness() const;
};

}  // namespace dravio
