#pragma once
// What the UI toolkit hands to the renderer each frame: flat quads and text runs in screen
// pixels, origin at the bottom-left corner, y up (the same convention as touches).
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace dravio {

struct UiDrawCmd {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    Vec2 center{0.f};        // pixels
    Vec2 size{0.f};          // pixels (text: the box the run is aligned in)
    float rotationDeg = 0;   // about the centre, counter-clockwise
    Vec4 color{1.f};         // multiplied with the texture; alpha included
    std::string texture;     // asset path of an image ("ui/wheel"); empty for a flat colour
    Vec4 uvRect{0, 0, 1, 1}; // u0, v0, u1, v1 within the texture
    // Text runs
    std::string text;        // UTF-8
    float fontPx = 24;       // glyph height in pixels
    int alignH = 0;          // -1 left, 0 centre, +1 right inside `size`
    bool bold = false;
};

// Drawn in list order: later commands cover earlier ones.
struct UiDrawList {
    std::vector<UiDrawCmd> cmds;
    void clear() { cmds.clear(); }
};

}  // namespace dravio
