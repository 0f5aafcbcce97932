/*
 * Measures text by shaping each line and scaling its width, which the shaper gives for a glyph
 * height of 1, up to pixels. It also decodes UTF-8 into code points, replacing malformed bytes
 * instead of failing.
 */
#include "engine/ui/ui_text.hpp"

#include <algorithm>

#include "engine/ui/text_shaper.hpp"

namespace dravio::ui_text {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text is also malformed.
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
        // U+00E9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool bad = false;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            // Skips only the first byte, so the one that broke the sequence is read afresh: C3 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

bool fontAvailable() { return text::available(); }

float lineWidth(std::string_view utf8, float px, bool bold) { return text::shapeLine(utf8, bold)->width * px; }

float blockWidth(std::string_view utf8, float px, bool bold, int* lines) {
    float widest = 0.f;
    int n = 0;
    size_t start = 0;
    // Shaped as the renderer shapes them: every line in the whole text's direction.
    const text::Direction dir = text::textDirection(utf8);
    while (true) {
        const size_t nl = utf8.find('\n', start);
        std::string_view line = utf8.substr(start, nl == std::string_view::npos ? nl : nl - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        widest = std::max(widest, text::shapeLine(line, bold, dir)->width * px);
        ++n;
        // Tested after counting, so an empty text has one line and "a\n" has two.
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    if (lines) *lines = n;
    return widest;
}

}  // namespace dravio::ui_text
