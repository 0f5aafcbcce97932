#pragma once
// What the UI toolkit hands to the renderer each frame: flat quads and text runs in screen
// pixels, origin at the bottom-left corner, y up (the same convention as touches).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace dravio {

// Pixels made at run time rather than read from an asset file: the toolkit's anti-aliased shapes
// (discs, rings, rounded corners) and pictures loaded from files the game downloaded. RGBA,
// 8 bits per channel, straight alpha, rows stored top row first like a decoded image file, so
// it is drawn the same way up as an asset texture. `id` is unique per image and `version` grows
// whenever the pixels change, so a renderer can keep one texture per (id, version).
struct UiImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
    uint64_t id = 0;
    uint32_t version = 1;
    static uint64_t nextId() {
        static uint64_t last = 0;
        return ++last;
    }
};

struct UiDrawCmd {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    Vec2 center{0.f};         // pixels
    Vec2 size{0.f};           // pixels (text: the box the run is aligned in)
    float rotationDeg = 0;    // about the centre, counter-clockwise
    Vec4 color{1.f};          // multiplied with the texture; alpha included
    std::string texture;      // asset path of an image ("ui/wheel"); empty for a flat colour
    Vec4 uvRect{0, 0, 1, 1};  // u0, v0, u1, v1 within the texture; v counts up from its bottom edge
    // When set, drawn with these pixels instead of `texture` (uvRect applies the same way).
    std::shared_ptr<const UiImage> image;
    // Text runs
    std::string text;   // UTF-8
    float fontPx = 24;  // glyph height in pixels
    int alignH = 0;     // -1 left, 0 centre, +1 right inside `size`
    bool bold = false;
};

// Drawn in list order: later commands cover earlier ones.
struct UiDrawList {
    std::vector<UiDrawCmd> cmds;
    void clear() { cmds.clear(); }
};

}  // namespace dravio
