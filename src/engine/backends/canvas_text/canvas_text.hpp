#pragma once
// The page's own text drawing (Canvas 2D) for the browser build: the game's fonts become web
// fonts, and the browser shapes every script (Arabic joined, right to left) as it measures and
// draws a line. Only the page's main thread has the page: anywhere else every call answers as if
// the fonts were not there.
#include <cstdint>
#include <string>
#include <vector>

namespace dravio::canvas_text {

// Registers the game's font files (read from the data package) with the page, once. False when
// the main font is missing: no text can be drawn then.
bool loadFonts();
// Whether the page has finished reading the fonts. Until then measures are estimates and
// nothing is drawn, so that nothing measured with a stand-in font is kept.
bool fontsReady();

// Advance width of one line in pixels at a glyph height of `px`.
float measure(const std::string& utf8, float px, bool bold, bool rightToLeft);

// A line drawn white on nothing: its coverage (one byte per pixel, rows top-down) and where it
// sits against the pen (left end of the line on the baseline).
struct Picture {
    int w = 0, h = 0;
    float left = 0;  // pixels from the pen to the picture's left edge (negative: left of the pen)
    float top = 0;   // pixels from the baseline up to the picture's top row
    std::vector<uint8_t> coverage;
};
// False when nothing can be drawn (no fonts yet, not the main thread). An empty line gives an
// empty picture.
bool draw(const std::string& utf8, float px, bool bold, bool rightToLeft, Picture& out);

}  // namespace dravio::canvas_text
