#pragma once
// Label — a line (or a few lines) of text: scores, the count-in, captions, the "+N" of a near
// miss. With a `key` the text comes from the localization table and follows the current
// language; setting `text` directly shows that text until the key or the language changes.
// An outline or a drop shadow keeps the text legible over the moving 3D scene.
#include <cstdint>
#include <string>

#include "engine/ui/widget.hpp"

namespace dravio {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static const std::vector<std::pair<TextAlignment, const char*>>& list();
};

class Label : public Widget {
    DRAVIO_COMPONENT(Label)
public:
    Label() {
        width = 0.f;
        height = 0.f;
    }

    float fontSize = 32.f;  // glyph height, UI units
    Vec4 color{1.f};        // r, g, b, a; multiplied by the widget alpha
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool outline = false;                    // a dark rim around every glyph
    bool shadow = false;                     // a dark copy below and right of the text
    Vec4 effectColor{0.f, 0.f, 0.f, 0.75f};  // colour of the outline or the shadow
    float effectDistance = 2.f;              // outline width or shadow offset, UI units
    // The widest the text may be, UI units: a text that would be wider (a long translation on
    // a button) is drawn smaller until it fits. 0: no limit.
    float maxWidth = 0.f;
    // The tallest a text broken into two lines may be, UI units (0: no limit).
    float maxHeight = 0.f;
    // The smallest glyph height the text is shrunk to on one line, UI units: a one-line text
    // with a space in it that would have to be drawn smaller takes two lines instead, broken at
    // the space that leaves the shorter longest line, when that draws it larger. 0: one line.
    float minFontSize = 0.f;

    void fields(FieldVisitor& v) override;
    void onEnable() override;

    const std::string& text() const;
    void setText(std::string t);
    const std::string& key() const { return key_; }
    // Looks the key up now (and again whenever the language changes); empty clears the key.
    void setKey(std::string k);
    void setColor(Vec4 c) { color = c; }

    // A width or height of 0 takes the size of the text.
    Vec2 layoutSize() const override;
    // The glyph height the text is drawn at: fontSize, or less where maxWidth and maxHeight ask
    // for it.
    float drawnFontSize() const;
    // The text as drawn: text(), or its two lines where minFontSize asks for them.
    const std::string& drawnText() const;
    void draw(UiDrawList& out) const override;
    bool showsInk() const override;

private:
    void refresh() const;
    void measure() const;
    mutable std::string text_;
    std::string key_;
    mutable uint64_t langVersion_ = 0;  // table version the text was looked up at
    // How the text is drawn, worked out again when the text or any of its limits changes.
    struct Fit {
        std::string text;  // the text it was worked out for
        float fontSize = -1.f, maxWidth = 0.f, maxHeight = 0.f, minFontSize = 0.f;
        bool bold = false;
        std::string drawn;  // the text as drawn: `text`, or its two lines
        float font = 0.f;   // glyph height drawn at
        Vec2 size{0.f};     // width of the widest line and height of the lines at `font`
    };
    mutable Fit fit_;
};

}  // namespace dravio
