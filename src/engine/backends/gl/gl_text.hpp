#pragma once
// Text for the UI: lines shaped by the engine's text shaper (bidi, per-script fonts, Arabic
// joining), their glyphs rendered by FreeType into one coverage atlas and laid out into quads
// in screen pixels. Each size (to a quarter pixel) is its own set of glyphs; the atlas starts
// over when it is full. In the browser the page's own text drawing shapes and draws whole lines
// into the atlas instead (backends/canvas_text).
#include "engine/backends/gl/gl_api.hpp"
#ifndef __EMSCRIPTEN__
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/math.hpp"

namespace dravio::gl {

struct GlyphQuad {
    Vec2 min, max;  // pixels, origin bottom-left, before the run's rotation
    Vec2 uvMin, uvMax;
};

class TextAtlas {
public:
    static constexpr int kSize = 1024;  // atlas side, pixels

    TextAtlas();
    ~TextAtlas();
    TextAtlas(const TextAtlas&) = delete;
    TextAtlas& operator=(const TextAtlas&) = delete;

    bool ok() const { return tex_ != 0; }
    GLuint texture() const { return tex_; }
    // Lays a UTF-8 run out in a box (centre, size), aligned left/centre/right (-1/0/+1) and
    // centred vertically; lines break at '\n'. Appends quads. False, with nothing appended, when
    // a glyph no longer fits: the caller draws what it has, calls restart() and tries again.
    bool layout(const std::string& text, float px, bool bold, Vec2 centre, Vec2 box, int alignH,
                std::vector<GlyphQuad>& out);
    // Empties the atlas (quads laid out before are stale after this).
    void restart();

private:
#ifdef __EMSCRIPTEN__
    // A line drawn by the browser at one size, in the atlas.
    struct Line {
        int w = 0, h = 0;  // pixels in the atlas
        float left = 0;    // from the pen to the picture's left edge, pixels
        float top = 0;     // from the baseline up to the picture's top edge, pixels
        Vec2 uvMin{0.f}, uvMax{0.f};
    };
    // Null when the line no longer fits in the atlas.
    const Line* line(const std::string& utf8, int quarterPx, bool bold, bool rightToLeft);
    std::map<std::tuple<std::string, int, bool, bool>, Line> lines_;  // text, quarter pixels, bold, direction
#else
    struct Glyph {
        int w = 0, h = 0;       // pixels in the atlas
        int left = 0, top = 0;  // offset of the bitmap from the pen: right, and up from the baseline
        Vec2 uvMin{0.f}, uvMax{0.f};
    };
    FT_Face face(int font);
    // Null when the glyph does not fit in the atlas any more.
    const Glyph* glyph(int font, int quarterPx, uint32_t index);

    FT_Library ft_ = nullptr;
    std::map<int, FT_Face> faces_;
    std::map<std::tuple<int, int, uint32_t>, Glyph> glyphs_;  // font, size in quarter pixels, glyph index
#endif
    GLuint tex_ = 0;
    int penX_ = 1, penY_ = 1, shelfH_ = 0;
};

}  // namespace dravio::gl
