// The engine's text shaper in the browser (see engine/ui/text_shaper.hpp): the page measures
// each line with the game's fonts, shaping and ordering it itself, so a shaped line here has its
// width and direction but no glyphs of its own; the GL text atlas has the page draw the whole line.
#include <algorithm>
#include <cwctype>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/backends/canvas_text/canvas_text.hpp"
#include "engine/ui/text_shaper.hpp"
#include "engine/ui/ui_text.hpp"

namespace dravio::text {

namespace {

// A line is measured at this glyph height and its width kept in ems.
constexpr float kMeasurePx = 100.f;
constexpr size_t kCacheSize = 2048;

bool rightToLeftLetter(char32_t c) {
    if (c >= 0x0660 && c <= 0x0669) return false;  // Arabic-Indic digits are numbers, not letters
    if (c >= 0x06F0 && c <= 0x06F9) return false;
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

bool leftToRightLetter(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
    return std::iswalpha(static_cast<wint_t>(c)) != 0;
}

struct Cache {
    std::mutex lock;
    std::unordered_map<std::string, std::shared_ptr<const ShapedLine>> lines[2];
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

bool available() { return canvas_text::loadFonts(); }

const std::vector<FontFile>& fonts() {
    // The page holds the fonts; nothing else reads their files.
    static const std::vector<FontFile> none;
    return none;
}

LineMetrics metrics(bool bold) {
    // DejaVu Sans's own (both weights have the same): ascender 1901, descender -483, line
    // 2384 of 2048 units.
    return LineMetrics{1901.f / 2048.f, -483.f / 2048.f, 2384.f / 2048.f};
}

Direction textDirection(std::string_view utf8) {
    for (char32_t cp : ui_text::decodeUtf8(utf8)) {
        if (rightToLeftLetter(cp)) return Direction::RightToLeft;
        if (leftToRightLetter(cp)) return Direction::LeftToRight;
    }
    return Direction::Auto;
}

std::shared_ptr<const ShapedLine> shapeLine(std::string_view utf8, bool bold, Direction direction) {
    if (direction == Direction::Auto) direction = textDirection(utf8);
    const bool rtl = direction == Direction::RightToLeft;
    std::string key(utf8);
    key.push_back(rtl ? '\x02' : '\x01');
    Cache& c = cache();
    std::lock_guard<std::mutex> g(c.lock);
    auto& lines = c.lines[bold ? 1 : 0];
    if (auto it = lines.find(key); it != lines.end()) return it->second;
    auto line = std::make_shared<ShapedLine>();
    line->rightToLeft = rtl;
    line->width = canvas_text::measure(std::string(utf8), kMeasurePx, bold, rtl) / kMeasurePx;
    // Until the page has the fonts, a width is measured with another font: not kept.
    if (!canvas_text::fontsReady()) return line;
    if (lines.size() >= kCacheSize) lines.clear();
    lines.emplace(std::move(key), line);
    return line;
}

}  // namespace dravio::text
