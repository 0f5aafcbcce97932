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
    Label() { width = 0.f; height = 0.f; }

    float fontSize = 32.f;                 // glyph height, UI units
    Vec4 color{1.f};                       // r, g, b, a; multiplied by the widget alpha
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool outline = false;                  // a dark rim around every glyph
    bool shadow = false;                   // a dark copy below and right of the text
    Vec4 effectColor{0.f, 0.f, 0.f, 0.75f};  // colour of the outline or the shadow
    float effectDistance = 2.f;            // outline width or shadow offset, UI units
    // The widest the text may be, UI units: a text that would be wider (a long translation on
    // a button) is drawn smaller until it fits. 0: no limit.
    float maxWidth = 0.f;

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
    // The glyph height the text is drawn at: fontSize, or less where maxWidth asks for it.
    float drawnFontSize() const;
    void draw(UiDrawList& out) const override;
    bool showsInk() const override;

private:
    void refresh() const;
    void measure() const;
    mutable std::string text_;
    std::string key_;
    mutable uint64_t langVersion_ = 0;  // table version the text was looked up at
    // The measured text, kept until the text, size or weight changes.
    mutable std::string measuredText_;
    mutable float measuredFont_ = -1.f;
    mutable bool measuredBold_ = false;
    mutable Vec2 measured_{0.f};  // width of the widest line, number of lines
};

}  // namespace dravio
