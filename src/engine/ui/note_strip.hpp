#pragma once
// A note across the screen: a rounded strip with one line of text on a panel of its own, which
// fades in, stays, and fades out. The game's short notes (the saved progress, a location that
// would not open, a shared screenshot) are all made of one.
#include <string>

#include "engine/core/math.hpp"
#include "engine/ui/widget.hpp"

namespace dravio {

class GameObject;
class Label;
class Panel;

struct NoteLook {
    Vec3 position{0.f};  // of the strip, from its anchor, UI units
    UiAnchor anchor = UiAnchor::Bottom;
    int depth = 960;          // above the screens it is shown over
    Vec2 size{1180.f, 64.f};  // of the strip, UI units
    Vec4 color{0.35f, 0.08f, 0.06f, 1.f};
    float fontSize = 22.f;
};

struct NoteStrip {
    Panel* panel = nullptr;
    Label* label = nullptr;
};

// Makes the strip as a child "Note" of `owner` ("Background" and "Text" under it).
NoteStrip buildNoteStrip(GameObject& owner, const NoteLook& look);

// Sets `text` on the strip, set smaller where it is wider than `maxWidth` (longer languages).
void setNoteText(Label& label, const std::string& text, float fontSize, float maxWidth);

// How much of a note shows `age` seconds after it went up: fading in over `fade`, whole, then
// fading out to nothing at `show`.
float noteAlpha(float age, float show, float fade);

}  // namespace dravio
