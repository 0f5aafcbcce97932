// The GL text atlas in the browser (see gl/gl_text.hpp): the page draws each line whole with
// the game's fonts (canvas_text), shaped and ordered as the browser does it, and the line's
// picture goes into the atlas as one quad. Each line at each size (to a quarter pixel) is kept
// until the atlas is full and starts over.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/backends/canvas_text/canvas_text.hpp"
#include "engine/backends/gl/gl_text.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text_shaper.hpp"

namespace dravio::gl {

TextAtlas::TextAtlas() {
    if (!text::available()) return;  // the shaper has said why
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextAtlas::~TextAtlas() {
    if (tex_) glDeleteTextures(1, &tex_);
}

void TextAtlas::restart() {
    lines_.clear();
    penX_ = penY_ = 1;
    shelfH_ = 0;
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, zero.data());
}

const TextAtlas::Line* TextAtlas::line(const std::string& utf8, int quarterPx, bool bold, bool rightToLeft) {
    auto key = std::make_tuple(utf8, quarterPx, bold, rightToLeft);
    if (auto it = lines_.find(key); it != lines_.end()) return &it->second;
    canvas_text::Picture pic;
    static Line nothing;
    // Not drawn yet (the page is still reading the fonts): nothing shown, nothing kept.
    if (!canvas_text::draw(utf8, static_cast<float>(quarterPx) / 4.f, bold, rightToLeft, pic)) return &nothing;
    Line l;
    if (pic.w > 0 && pic.h > 0) {
        // A line wider than the atlas is cut at its edge.
        const int w = std::min(pic.w, kSize - 2);
        if (penX_ + w + 1 > kSize) {
            penX_ = 1;
            penY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        if (penY_ + pic.h + 1 > kSize) return nullptr;
        if (w != pic.w) {
            for (int y = 1; y < pic.h; ++y)
                std::copy_n(&pic.coverage[static_cast<size_t>(y) * pic.w], w,
                            &pic.coverage[static_cast<size_t>(y) * w]);
        }
        glBindTexture(GL_TEXTURE_2D, tex_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, w, pic.h, GL_RED, GL_UNSIGNED_BYTE, pic.coverage.data());
        l.w = w;
        l.h = pic.h;
        l.left = pic.left;
        l.top = pic.top;
        // Atlas rows go top-down in memory like the picture; v is flipped when used.
        l.uvMin = Vec2(static_cast<float>(penX_) / kSize, static_cast<float>(penY_ + pic.h) / kSize);
        l.uvMax = Vec2(static_cast<float>(penX_ + w) / kSize, static_cast<float>(penY_) / kSize);
        penX_ += w + 1;
        shelfH_ = std::max(shelfH_, pic.h);
    }
    return &lines_.emplace(std::move(key), l).first->second;
}

bool TextAtlas::layout(const std::string& str, float fontPx, bool bold, Vec2 centre, Vec2 box, int alignH,
                       std::vector<GlyphQuad>& out) {
    if (!ok() || str.empty()) return true;
    const float size = std::clamp(fontPx, 4.f, 200.f);
    const int quarterPx = static_cast<int>(std::lround(size * 4.f));

    std::vector<std::string> texts;
    std::vector<std::shared_ptr<const text::ShapedLine>> lines;
    const text::Direction dir = text::textDirection(str);
    for (size_t start = 0;;) {
        const size_t nl = str.find('\n', start);
        std::string_view l(str.data() + start, (nl == std::string::npos ? str.size() : nl) - start);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        texts.emplace_back(l);
        lines.push_back(text::shapeLine(l, bold, dir));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const text::LineMetrics m = text::metrics(bold);
    const float lineSkip = std::round(m.lineSkip * size);
    const float ascent = std::round(m.ascent * size), descent = std::round(m.descent * size);
    const float blockH = static_cast<float>(lines.size() - 1) * lineSkip + ascent - descent;
    float baseline = centre.y + blockH * 0.5f - ascent;
    const size_t first = out.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const float width = lines[i]->width * size;
        float pen = alignH < 0   ? centre.x - box.x * 0.5f
                    : alignH > 0 ? centre.x + box.x * 0.5f - width
                                 : centre.x - width * 0.5f;
        pen = std::round(pen);
        const float base = std::round(baseline);
        baseline -= lineSkip;
        if (texts[i].empty()) continue;
        const Line* l = line(texts[i], quarterPx, bold, lines[i]->rightToLeft);
        if (!l) {
            out.resize(first);
            return false;
        }
        if (l->w <= 0) continue;
        const Vec2 mn(pen + l->left, base + l->top - static_cast<float>(l->h));
        out.push_back({mn, mn + Vec2(static_cast<float>(l->w), static_cast<float>(l->h)), l->uvMin, l->uvMax});
    }
    return true;
}

}  // namespace dravio::gl
