/*
 * Turns a UI string into textured quads. layout() splits the string into lines, has them shaped,
 * and asks glyph() for each shaped glyph's picture; glyph() rasterises it on first use with a face
 * from face(), packs it into the shared texture and remembers its place. Packing runs left to
 * right in shelves and frees nothing singly, so a full atlas makes layout() fail until restart()
 * empties it. Packing and restarting leave tex_ bound on the active texture unit.
 */
#include "engine/backends/gl/gl_text.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/ui/text_shaper.hpp"

namespace dravio::gl {

// Both early returns leave tex_ at 0, so ok() is false and layout() reports success without quads,
// which asks the caller for no retry.
TextAtlas::TextAtlas() {
    if (!text::available()) return;  // the shaper has said why
    if (FT_Init_FreeType(&ft_) != 0) {
        log::error("text: FreeType cannot start; no text is drawn");
        ft_ = nullptr;
        return;
    }
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    // Linear filtering at a glyph's edge reads the one-pixel gap beside it, so the gaps must hold
    // zero coverage.
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

TextAtlas::~TextAtlas() {
    // Faces go before the library: FT_Done_FreeType frees those still open, which would leave
    // these pointers dangling.
    for (auto& [k, f] : faces_)
        if (f) FT_Done_Face(f);
    if (ft_) FT_Done_FreeType(ft_);
    if (tex_) glDeleteTextures(1, &tex_);
}

// A failure is stored as null too, so a font that cannot be opened is tried and logged once, not
// for each glyph.
FT_Face TextAtlas::face(int font) {
    if (auto it = faces_.find(font); it != faces_.end()) return it->second;
    FT_Face f = nullptr;
    const auto& files = text::fonts();
    if (font >= 0 && static_cast<size_t>(font) < files.size()) {
        const text::FontFile& file = files[static_cast<size_t>(font)];
        if (FT_New_Face(ft_, file.path.c_str(), file.faceIndex, &f) != 0) {
            log::error("text: FreeType cannot open {}", file.path);
            f = nullptr;
        }
    }
    faces_[font] = f;
    return f;
}

void TextAtlas::restart() {
    // The records must go with the pen: their uv would point at texels that new glyphs overwrite.
    glyphs_.clear();
    penX_ = penY_ = 1;
    shelfH_ = 0;
    std::vector<unsigned char> zero(static_cast<size_t>(kSize) * kSize, 0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, zero.data());
}

// The pointer stays good while other glyphs are added, since map nodes do not move, and dies at
// restart(). A glyph that fails to load or has no ink is stored with zero size and not tried
// again; one that finds no room is not stored.
const TextAtlas::Glyph* TextAtlas::glyph(int font, int quarterPx, uint32_t index) {
    const auto key = std::make_tuple(font, quarterPx, index);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    Glyph g;
    FT_Face f = face(font);
    // 26.6 fixed point at 72 dpi: an em of quarterPx / 4 pixels.
    if (f && FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(quarterPx) * 16, 72, 72) == 0 &&
        FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = f->glyph->bitmap;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        if (g.w > 0 && g.h > 0) {
            // Shelf full: back to the left edge, one empty row below the tallest glyph so far.
            if (penX_ + g.w + 1 > kSize) {
                penX_ = 1;
                penY_ += shelfH_ + 1;
                shelfH_ = 0;
            }
            if (penY_ + g.h + 1 > kSize || g.w + 2 > kSize) return nullptr;
            std::vector<unsigned char> cov(static_cast<size_t>(g.w) * g.h);
            for (int y = 0; y < g.h; ++y)
                std::copy_n(bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch, g.w,
                            &cov[static_cast<size_t>(y) * g.w]);
            // Atlas rows go top-down in memory like the bitmap; v is flipped when used.
            glBindTexture(GL_TEXTURE_2D, tex_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, g.w, g.h, GL_RED, GL_UNSIGNED_BYTE, cov.data());
            // uvMin belongs to the quad's bottom-left corner, so it takes the larger v. A 10x12
            // glyph at pen (1, 1) gets (1, 13) / 1024 and (11, 1) / 1024, and penX_ moves to 12.
            g.uvMin = Vec2(static_cast<float>(penX_) / kSize, static_cast<float>(penY_ + g.h) / kSize);
            g.uvMax = Vec2(static_cast<float>(penX_ + g.w) / kSize, static_cast<float>(penY_) / kSize);
            penX_ += g.w + 1;
            shelfH_ = std::max(shelfH_, g.h);
            g.left = f->glyph->bitmap_left;
            g.top = f->glyph->bitmap_top;
        } else {
            g.w = g.h = 0;
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

bool TextAtlas::layout(const std::string& str, float fontPx, bool bold, Vec2 centre, Vec2 box, int alignH,
                       std::vector<GlyphQuad>& out) {
    if (!ok() || str.empty()) return true;
    // Glyphs are placed at the exact size the label was measured at, and rendered at that size
    // to a quarter pixel: a size rounded to whole pixels would draw a long line wider or
    // narrower than its box.
    const float size = std::clamp(fontPx, 4.f, 200.f);
    // 13.3 px gives 53, which glyph() passes on as 53 * 16 = 848 in 26.6 units, or 13.25 px.
    const int quarterPx = static_cast<int>(std::lround(size * 4.f));

    std::vector<std::shared_ptr<const text::ShapedLine>> lines;
    const text::Direction dir = text::textDirection(str);
    // A trailing '\n' adds an empty last line, which still takes up height.
    for (size_t start = 0;;) {
        const size_t nl = str.find('\n', start);
        std::string_view l(str.data() + start, (nl == std::string::npos ? str.size() : nl) - start);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(text::shapeLine(l, bold, dir));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const text::LineMetrics m = text::metrics(bold);
    const float lineSkip = std::round(m.lineSkip * size);
    const float ascent = std::round(m.ascent * size), descent = std::round(m.descent * size);
    const float blockH = static_cast<float>(lines.size() - 1) * lineSkip + ascent - descent;
    // y grows upwards. Two lines with ascent 12, descent -4 and skip 18 make blockH 34; around a
    // centre of 100 the baselines are 105 and 87, and the block spans 117 to 83.
    float baseline = centre.y + blockH * 0.5f - ascent;
    const size_t first = out.size();
    for (const auto& l : lines) {
        const float width = l->width * size;
        float pen = alignH < 0   ? centre.x - box.x * 0.5f
                    : alignH > 0 ? centre.x + box.x * 0.5f - width
                                 : centre.x - width * 0.5f;
        pen = std::round(pen);
        const float base = std::round(baseline);
        for (const text::ShapedGlyph& sg : l->glyphs) {
            const Glyph* g = glyph(sg.font, quarterPx, sg.glyph);
            if (!g) {
                out.resize(first);
                return false;
            }
            // Positions come from sg.x, so skipping a blank glyph shifts nothing.
            if (g->w <= 0) continue;
            // top - h is the bitmap's lower edge: top 7 and height 10 put it 3 pixels below the
            // baseline.
            const Vec2 mn(std::round(pen + sg.x * size) + static_cast<float>(g->left),
                          base + std::round(sg.y * size) + static_cast<float>(g->top - g->h));
            out.push_back({mn, mn + Vec2(static_cast<float>(g->w), static_cast<float>(g->h)), g->uvMin, g->uvMax});
        }
        baseline -= lineSkip;
    }
    return true;
}

}  // namespace dravio::gl
