#pragma once
// Text shaping for the UI: a line of UTF-8 becomes positioned glyphs of the game's fonts, the
// same for measuring a label and for drawing it.
//
//  - Bidi: the line's direction comes from its first strong letter (an Arabic label reads right
//    to left) and the runs are put in display order by FriBidi, so that a number or a Latin word
//    inside an Arabic text keeps reading left to right.
//  - Fonts per script: DejaVu Sans for Latin with every accent, Cyrillic and the symbols; Noto
//    Sans Arabic for Arabic; a letter the first font lacks is taken from the next that has it.
//    Spaces, digits and marks stay in the font of the letters around them.
//  - Shaping: each run of one direction, font and script is shaped by HarfBuzz, which joins the
//    Arabic letters in their initial, medial and final forms and places accents.
//
// Positions are in ems (multiply by the glyph height in pixels): the shape of a line does not
// depend on its size, so one shaped line serves every size it is drawn at.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dravio::text {

struct ShapedGlyph {
    int font = 0;          // index into fonts()
    uint32_t glyph = 0;    // glyph index in that font
    float x = 0, y = 0;    // pen position of the glyph from the left end of the line, on the baseline, ems
    uint32_t cluster = 0;  // the code point of the line (counted in reading order) the glyph starts at
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;  // left to right on screen
    float width = 0;                  // advance width, ems
    bool rightToLeft = false;         // the line's own direction
};

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

// Vertical measures of the main font, ems; descent is negative.
struct LineMetrics {
    float ascent = 0.93f, descent = -0.24f, lineSkip = 1.16f;
};

// True when the main font (DejaVu Sans) was found; without it lines are estimated and nothing
// can be drawn.
bool available();
// Every font the shaper may place glyphs from, in the order ShapedGlyph::font counts them.
const std::vector<FontFile>& fonts();
LineMetrics metrics(bool bold);

// Which way a text reads: its first strong letter's direction (Auto), or given.
enum class Direction { Auto, LeftToRight, RightToLeft };
// The direction of a whole text of several lines, so that every line of a label reads the same
// way (an Arabic line that starts with "Esc" still reads from the right).
Direction textDirection(std::string_view utf8);

// One line (no '\n'), shaped. Kept in a small cache: labels ask again for the same texts every frame.
std::shared_ptr<const ShapedLine> shapeLine(std::string_view utf8, bool bold, Direction direction = Direction::Auto);

}  // namespace dravio::text
