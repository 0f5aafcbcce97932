/*
 * Builds a note from a panel, a rounded background and a label, fits its text to a width and
 * computes its fade. The caller keeps the returned pointers and applies the alpha itself.
 */
#include "engine/ui/note_strip.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/sprite.hpp"

namespace dravio {

NoteStrip buildNoteStrip(GameObject& owner, const NoteLook& look) {
    NoteStrip n;
    GameObject* p = world().create("Note", &owner);
    p->transform.setLocalPosition(look.position);
    n.panel = p->addComponent<Panel>();
    n.panel->anchor = look.anchor;
    n.panel->depth = look.depth;
    auto* bg = world().create("Background", p)->addComponent<Sprite>();
    bg->setSize(look.size);
    bg->shape = SpriteShape::Rounded;
    bg->cornerRadius = 14.f;
    bg->color = look.color;
    n.label = world().create("Text", p)->addComponent<Label>();
    n.label->fontSize = look.fontSize;
    n.label->depth = 1;
    return n;
}

void setNoteText(Label& label, const std::string& text, float fontSize, float maxWidth) {
    label.fontSize = fontSize;
    label.setText(text);
    // Measured at the full font size first, then scaled by the ratio: a text 1200 wide with a
    // limit of 900 takes a font of 20 down to 15.
    if (const float w = label.layoutSize().x; w > maxWidth) label.fontSize *= maxWidth / w;
}

// With `show` 3 and `fade` 0.5, ages 0.25 and 2.75 both give 0.5. `fade` must be above 0, as it
// divides.
float noteAlpha(float age, float show, float fade) {
    const float in = std::clamp(age / fade, 0.f, 1.f);
    const float out = std::clamp((show - age) / fade, 0.f, 1.f);
    return std::min(in, out);
}

}  // namespace dravio
