#pragma once
// Text measuring for labels: widths of UTF-8 lines shaped as the renderer draws them (see
// text_shaper.hpp), so that labels without a set width get the box their text needs. Falls
// back to an average glyph width when no font file can be read.
#include <string>
#include <string_view>
#include <vector>

namespace dravio::ui_text {

// Width in pixels of one line of text at a glyph height (em) of `px` pixels.
float lineWidth(std::string_view utf8, float px, bool bold);
// Width of the widest line and the number of lines ('\n' separates lines).
float blockWidth(std::string_view utf8, float px, bool bold, int* lines = nullptr);
// Line advance for a glyph height, pixels.
inline float lineHeight(float px) { return px * 1.2f; }

// Unicode code points of a UTF-8 text; malformed bytes read as U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
// Whether a real font was found for measuring (false: estimates only).
bool fontAvailable();

}  // namespace dravio::ui_text
