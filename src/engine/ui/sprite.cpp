/*
 * Draws a widget's box as coloured quads in pixels, added to the draw list. Images and plain
 * rectangles take one quad, circles and rings one quad with a generated shape image, and rounded
 * rectangles up to nine that share one disc image. Touch tests work in the widget's local units
 * instead and follow the round outline of circles and rings.
 */
#include "engine/ui/sprite.hpp"

#include <algorithm>

#include "engine/core/registry.hpp"
#include "engine/render/ui_draw_list.hpp"
#include "engine/ui/ui_shapes.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Sprite);

const std::vector<std::pair<SpriteShape, const char*>>& EnumNames<SpriteShape>::list() {
    static const std::vector<std::pair<SpriteShape, const char*>> names = {{SpriteShape::Rect, "rect"},
                                                                           {SpriteShape::Rounded, "rounded"},
                                                                           {SpriteShape::Circle, "circle"},
                                                                           {SpriteShape::Ring, "ring"}};
    return names;
}

void Sprite::fields(FieldVisitor& v) {
    Widget::fields(v);
    v("color", color).unit("colour").about("r, g, b, a (0..1), multiplied by the widget alpha");
    v("texture", texture).unit("asset path").about("image (\"ui/wheel\"); empty: the shape");
    v("shape", shape).about("the drawn shape when there is no texture");
    v("cornerRadius", cornerRadius).unit("UI units").range(0, 100000).about("corner radius of a rounded rectangle");
    v("thickness", thickness)
        .unit("UI units")
        .range(0, 100000)
        .about("band width of a ring; 0 takes a third of the radius");
    v("uvRect", uvRect).unit("texture units").about("part of the texture shown: u0, v0, u1, v1");
}

// A 100 by 80 box has a radius of 40, so a thickness of 10 gives 0.25. An empty box returns early,
// before the division by its radius.
float Sprite::ringThickness() const {
    const Vec2 s = layoutSize();
    const float radius = 0.5f * std::min(std::fabs(s.x), std::fabs(s.y));
    if (radius <= 0.f) return 1.f;
    if (thickness <= 0.f) return 1.f / 3.f;
    return std::clamp(thickness / radius, 0.f, 1.f);
}

bool Sprite::containsLocal(Vec2 p) const {
    if (shape != SpriteShape::Circle && shape != SpriteShape::Ring) return Widget::containsLocal(p);
    // Round buttons take touches on their disc only (a ring on its disc too: the thumb that
    // lands in the middle of the wheel still means the wheel).
    const Vec4 r = localRect();
    const Vec2 c{(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
    const Vec2 h{std::fabs(r.z - r.x) * 0.5f, std::fabs(r.w - r.y) * 0.5f};
    if (h.x <= 0.f || h.y <= 0.f) return false;
    // Dividing by the half sizes turns an ellipse into a unit circle. On a 200 by 100 box, a point
    // 60, 30 from the centre gives 0.36 + 0.36 = 0.72 and is inside; 90, 30 gives 1.17 and is
    // outside.
    const Vec2 d = (p - c) / h;
    return glm::dot(d, d) <= 1.f;
}

namespace {

// Snaps an unrotated box to whole pixels so that edges stay crisp.
void snap(Vec2& center, Vec2& size) {
    // Rounds the edges rather than the centre and size, so boxes that share an edge still meet. A
    // centre of 10.3 with a width of 5 has edges 7.8 and 12.8, which become 8 and 13, so the
    // centre moves to 10.5.
    const float x0 = std::round(center.x - size.x * 0.5f), x1 = std::round(center.x + size.x * 0.5f);
    const float y0 = std::round(center.y - size.y * 0.5f), y1 = std::round(center.y + size.y * 0.5f);
    center = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    size = {x1 - x0, y1 - y0};
}

}  // namespace

// Uses the same alpha product as draw(), so a sprite faded to nothing counts as showing nothing.
bool Sprite::showsInk() const { return color.w * tint.w * placement().alpha > 0.f && width != 0.f && height != 0.f; }

void Sprite::draw(UiDrawList& out) const {
    Vec4 c = color * tint;
    c.w *= placement().alpha;
    if (c.w <= 0.f) return;
    ScreenBox b = screenBox();
    if (b.size.x <= 0.f || b.size.y <= 0.f) return;
    // Only upright boxes are snapped; whole-pixel edges mean nothing once the box is turned.
    const bool axisAligned = std::fabs(b.rotationDeg) < 0.01f;

    UiDrawCmd cmd;
    cmd.kind = UiDrawCmd::Kind::Quad;
    cmd.color = c;
    cmd.rotationDeg = b.rotationDeg;

    if (!texture.empty() || shape == SpriteShape::Rect) {
        if (axisAligned) snap(b.center, b.size);
        cmd.center = b.center;
        cmd.size = b.size;
        cmd.texture = texture;
        // `uvRect` applies to textures only; a plain rectangle takes the full range.
        cmd.uvRect = texture.empty() ? Vec4(0, 0, 1, 1) : uvRect;
        out.cmds.push_back(std::move(cmd));
        return;
    }
    if (shape == SpriteShape::Circle || shape == SpriteShape::Ring) {
        // The image is made for the longer side and then squeezed into the box, so a box that is
        // not square shows an ellipse.
        const float px = std::max(b.size.x, b.size.y);
        cmd.center = b.center;
        cmd.size = b.size;
        cmd.image = shape == SpriteShape::Circle ? ui_shapes::disc(px) : ui_shapes::ring(px, ringThickness());
        out.cmds.push_back(std::move(cmd));
        return;
    }

    // Rounded rectangle: four disc quarters for the corners, the disc's middle column and row
    // stretched along the edges, and a flat centre. Nine quads, exact at any size.
    if (axisAligned) snap(b.center, b.size);
    // The smaller of the two scales gives one radius for both axes, which keeps the corners
    // circular under uneven scaling.
    const float scale = std::min(placement().pixelScale().x, placement().pixelScale().y);
    // Held to half of each side so that opposite corners cannot overlap: a 200 by 40 box with a
    // radius of 30 gets 20, and its ends become half discs.
    float r = std::min({cornerRadius * scale, b.size.x * 0.5f, b.size.y * 0.5f});
    // A whole radius keeps the inner seams on whole pixels too, as the outer edges were snapped
    // above.
    if (axisAligned) r = std::floor(r);
    if (r < 0.5f) {
        cmd.center = b.center;
        cmd.size = b.size;
        out.cmds.push_back(std::move(cmd));
        return;
    }
    // The disc is 2r across, so each quarter fills its r by r corner without being stretched.
    auto img = ui_shapes::disc(2.f * r);
    const float xs[4] = {-b.size.x * 0.5f, -b.size.x * 0.5f + r, b.size.x * 0.5f - r, b.size.x * 0.5f};
    const float ys[4] = {-b.size.y * 0.5f, -b.size.y * 0.5f + r, b.size.y * 0.5f - r, b.size.y * 0.5f};
    // The repeated 0.5 gives the middle tiles a slice of no width at the disc's centre, which
    // stretches along the edge without distortion.
    const float us[4] = {0.f, 0.5f, 0.5f, 1.f};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            // The middle column or row vanishes when the radius takes up half the side.
            if (w <= 0.f || h <= 0.f) continue;
            UiDrawCmd q = cmd;
            const Vec2 mid{(xs[i] + xs[i + 1]) * 0.5f, (ys[j] + ys[j + 1]) * 0.5f};
            // The offset runs along the box's own axes, so the tiles stay together when the box is
            // rotated.
            q.center = b.center + b.unitX * mid.x + b.unitY * mid.y;
            q.size = {w, h};
            // The centre tile gets no image and is filled with the flat colour.
            if (i != 1 || j != 1) {
                q.image = img;
                q.uvRect = {us[i], us[j], us[i + 1], us[j + 1]};
            }
            out.cmds.push_back(std::move(q));
        }
    }
}

}  // namespace dravio
