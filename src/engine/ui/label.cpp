/*
 * Turns a string, or a key of the language table, into text draw commands. text() renews a keyed
 * text when the language version has changed; measure() takes that text and the size limits, picks
 * a glyph height and perhaps a break into two lines, and keeps the outcome in fit_. Layout and
 * drawing read their figures from that same cache, so the measured size belongs to the text drawn.
 * These caches are filled from const methods, so merely reading a label may recompute them.
 */
#include "engine/ui/label.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/registry.hpp"
#include "engine/render/ui_draw_list.hpp"
#include "engine/ui/localization.hpp"
#include "engine/ui/ui_text.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Label);

const std::vector<std::pair<TextAlignment, const char*>>& EnumNames<TextAlignment>::list() {
    static const std::vector<std::pair<TextAlignment, const char*>> names = {
        {TextAlignment::Left, "left"}, {TextAlignment::Center, "center"}, {TextAlignment::Right, "right"}};
    return names;
}

void Label::fields(FieldVisitor& v) {
    Widget::fields(v);
    // Goes through text() and setText() rather than straight to the member, so a pending language
    // change is settled first.
    v.property("text", PropertyField(
                           "string", [this] { return Json(text()); },
                           [this](const Json& j, FieldContext& ctx) {
                               std::string s;
                               if (!FieldCodec<std::string>::fromJson(j, s, ctx)) return false;
                               setText(std::move(s));
                               return true;
                           }))
        .unit("text")
        .about("the text shown");
    v.property("key", PropertyField(
                          "string", [this] { return Json(key_); },
                          [this](const Json& j, FieldContext& ctx) {
                              std::string s;
                              if (!FieldCodec<std::string>::fromJson(j, s, ctx)) return false;
                              setKey(std::move(s));
                              return true;
                          }))
        .unit("localization key")
        .about("when set, the text comes from the language table");
    v("fontSize", fontSize).unit("UI units").range(0, 10000).about("glyph height");
    v("color", color).unit("colour").about("text colour, multiplied by the widget alpha");
    v("alignment", alignment).about("Left, Center or Right");
    v("bold", bold).about("bold face");
    v("outline", outline).about("a dark rim around every glyph");
    v("shadow", shadow).about("a dark copy below and right of the text");
    v("effectColor", effectColor).unit("colour").about("colour of the outline or the shadow");
    v("effectDistance", effectDistance).unit("UI units").range(0, 1000).about("outline width or shadow offset");
    v("maxWidth", maxWidth)
        .unit("UI units")
        .range(0, 100000)
        .about("widest the text may be; a wider one is drawn smaller (0: no limit)");
    v("maxHeight", maxHeight)
        .unit("UI units")
        .range(0, 100000)
        .about("tallest a text broken into two lines may be (0: no limit)");
    v("minFontSize", minFontSize)
        .unit("UI units")
        .range(0, 10000)
        .about("smallest glyph height on one line; a text that would be smaller takes two lines (0: one line)");
}

void Label::onEnable() {
    Widget::onEnable();
    refresh();
}

void Label::refresh() const {
    // Without a key the text stays as it was set. With one, the table is asked again just when its
    // version differs from the one last used, which keeps this cheap enough for each read.
    if (key_.empty() || langVersion_ == Localization::version()) return;
    langVersion_ = Localization::version();
    text_ = Localization::get(key_);
}

const std::string& Label::text() const {
    refresh();
    return text_;
}

// The key is kept: on a keyed label this text stands until the next language change, when the
// table's text replaces it.
void Label::setText(std::string t) {
    refresh();  // a pending language change must not overwrite this text later in the frame
    text_ = std::move(t);
}

void Label::setKey(std::string k) {
    key_ = std::move(k);
    // Forgetting the version makes refresh() look up the new key although the language is the
    // same. An empty key leaves the previous text standing.
    langVersion_ = 0;
    refresh();
}

namespace {

// The largest glyph height, up to `font`, at which lines of `width` (measured at `font`) fit the
// limits.
float fitted(float font, float width, int lines, float maxWidth, float maxHeight) {
    float f = font;
    // Takes width to grow in step with glyph height: font 40, width 500 and a limit of 400 give
    // 32.
    if (maxWidth > 0.f && width > maxWidth) f = font * maxWidth / width;
    // The height is shared by the lines: if a line were 1.25 times its glyph height, a limit of 60
    // for two lines would give 60 / 2.5 = 24. The smaller of the two results wins.
    if (maxHeight > 0.f) f = std::min(f, maxHeight / (ui_text::lineHeight(1.f) * static_cast<float>(lines)));
    return f;
}

}  // namespace

void Label::measure() const {
    const std::string& t = text();
    // Compares the inputs of the fit with those of the last one. A new setting that affects the
    // layout must be added here and to the copies below, or a stale fit stays in use.
    if (t == fit_.text && fontSize == fit_.fontSize && bold == fit_.bold && maxWidth == fit_.maxWidth &&
        maxHeight == fit_.maxHeight && minFontSize == fit_.minFontSize)
        return;
    fit_.text = t;
    fit_.fontSize = fontSize;
    fit_.bold = bold;
    fit_.maxWidth = maxWidth;
    fit_.maxHeight = maxHeight;
    fit_.minFontSize = minFontSize;

    int lines = 1;
    float width = ui_text::blockWidth(t, fontSize, bold, &lines);
    // The height limit is passed as 0, meaning none: it binds just the break made below. A text
    // that stays on one line or brings its own line breaks is shrunk by width alone.
    float font = fitted(fontSize, width, lines, maxWidth, 0.f);
    fit_.drawn = t;
    if (minFontSize > 0.f && font < minFontSize && lines == 1) {
        // Two lines: of the breaks at a space, the one whose longer line is the shortest.
        size_t best = std::string::npos;
        float bestWidth = 0.f;
        for (size_t at = t.find(' '); at != std::string::npos; at = t.find(' ', at + 1)) {
            const std::string_view a(t.data(), at), b(t.data() + at + 1, t.size() - at - 1);
            // Skips a break that would leave a line of nothing but spaces, as at a leading or
            // trailing space.
            if (a.find_first_not_of(' ') == std::string_view::npos ||
                b.find_first_not_of(' ') == std::string_view::npos)
                continue;
            // Lines of 300 and 180 score 300, lines of 250 and 230 score 250, so the second break
            // wins. On a tie the earlier break stays.
            const float w = std::max(ui_text::lineWidth(a, fontSize, bold), ui_text::lineWidth(b, fontSize, bold));
            if (best == std::string::npos || w < bestWidth) {
                best = at;
                bestWidth = w;
            }
        }
        if (best != std::string::npos) {
            const float two = fitted(fontSize, bestWidth, 2, maxWidth, maxHeight);
            // Two lines must give larger glyphs than one. At font 40 with a limit of 400, a text
            // 1000 wide gets 16 on one line; broken into lines of at most 500 it gets 32. If
            // maxHeight cuts that to 12, the single line at 16 stays. minFontSize triggers the
            // attempt but is no floor for the result.
            if (two > font) {
                font = two;
                width = bestWidth;
                lines = 2;
                fit_.drawn = t.substr(0, best) + "\n" + t.substr(best + 1);
            }
        }
    }
    fit_.font = font;
    // The width was measured at fontSize, so it is scaled to the height chosen: 500 at 40 becomes
    // 400 at 32. The test avoids dividing by a font size of 0.
    const float shrink = fontSize > 0.f ? font / fontSize : 1.f;
    fit_.size = {width * shrink, ui_text::lineHeight(font) * static_cast<float>(lines)};
}

float Label::drawnFontSize() const {
    measure();
    return fit_.font;
}

const std::string& Label::drawnText() const {
    measure();
    return fit_.drawn;
}

// A side of 0 or less takes the measured size of the text; a positive one is kept. With both
// given, nothing is measured.
Vec2 Label::layoutSize() const {
    Vec2 s = size();
    if (s.x > 0.f && s.y > 0.f) return s;
    measure();
    if (s.x <= 0.f) s.x = fit_.size.x;
    if (s.y <= 0.f) s.y = fit_.size.y;
    return s;
}

// Uses the same alpha product as draw(), so the two agree on when a label is fully faded.
bool Label::showsInk() const { return !text().empty() && color.w * tint.w * placement().alpha > 0.f; }

void Label::draw(UiDrawList& out) const {
    const std::string& t = drawnText();
    if (t.empty()) return;
    Vec4 c = color * tint;
    c.w *= placement().alpha;
    if (c.w <= 0.f) return;
    const ScreenBox b = screenBox();
    const float pxPerUnit = placement().pixelScale().y;
    const float fontPx = drawnFontSize() * pxPerUnit;
    if (fontPx < 1.f) return;

    UiDrawCmd cmd;
    cmd.kind = UiDrawCmd::Kind::Text;
    cmd.center = b.center;
    cmd.size = b.size;
    cmd.rotationDeg = b.rotationDeg;
    cmd.text = t;
    cmd.fontPx = fontPx;
    cmd.alignH = alignment == TextAlignment::Left ? -1 : alignment == TextAlignment::Right ? 1 : 0;
    cmd.bold = bold;

    // The effect is drawn first, under the text. It fades with the square of the text's alpha:
    // the copies under a half-faded glyph would otherwise show through it and turn a fading
    // "+30" muddy instead of letting it melt into the road.
    if (outline || shadow) {
        // A copy of the text command, so that the effect differs in colour and centre alone.
        UiDrawCmd e = cmd;
        e.color = effectColor;
        const float fade = c.w * c.w;
        e.color.w *= fade;
        // At least one pixel, or the effect of small text would hide beneath the glyphs.
        const float d = std::max(1.f, effectDistance * pxPerUnit);
        if (shadow) {
            // Offset along the box's own axes, so the shadow turns with a rotated label.
            e.center = b.center + b.unitX * d - b.unitY * d;
            out.cmds.push_back(e);
        }
        // For an effect alpha of 0.875 each copy gets 0.5: three layers let 0.5 * 0.5 * 0.5 =
        // 0.125 of the background through. The shadow is already in the list as a copy, so
        // changing `e` here does not touch it.
        if (outline) {
            // Around the glyph edges about three copies overlap; each gets the share that adds
            // up to the effect's alpha there.
            e.color.w = 1.f - std::pow(1.f - clamp01(effectColor.w * fade), 1.f / 3.f);
            // Eight copies around the text make an even rim at any font size.
            static const Vec2 dirs[8] = {{1, 0},
                                         {-1, 0},
                                         {0, 1},
                                         {0, -1},
                                         {0.7071f, 0.7071f},
                                         {-0.7071f, 0.7071f},
                                         {0.7071f, -0.7071f},
                                         {-0.7071f, -0.7071f}};
            // The diagonals use 0.7071 so that they too have length 1 and lie at the same distance
            // `d`.
            for (const Vec2& dir : dirs) {
                e.center = b.center + b.unitX * (dir.x * d) + b.unitY * (dir.y * d);
                out.cmds.push_back(e);
            }
        }
    }
    // The text goes in last because later commands cover earlier ones.
    cmd.color = c;
    out.cmds.push_back(std::move(cmd));
}

}  // namespace dravio
