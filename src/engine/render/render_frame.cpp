/*
 * Counts the draws a frame description asks for, and merges neighbouring UI commands into runs
 * that one draw can cover.
 */
#include "engine/render/render_frame.hpp"

namespace dravio {

int RenderFrame::plannedDrawCalls() const {
    size_t n = uiBatches.size();
    for (const auto& v : views)
        n += (v.sky.enabled ? 1 : 0) + v.opaque.size() + v.transparent.size() + v.particles.size();
    return static_cast<int>(n);
}

void planUiBatches(const UiDrawList& list, std::vector<UiBatch>& out) {
    out.clear();
    for (size_t i = 0; i < list.cmds.size(); ++i) {
        const UiDrawCmd& c = list.cmds[i];
        const bool text = c.kind == UiDrawCmd::Kind::Text;
        if (text && c.text.empty()) continue;
        static const std::string kNone;
        const std::string& tex = text ? kNone : c.texture;
        const UiImage* img = text ? nullptr : c.image.get();
        // Only the last batch is compared, which keeps the drawing order: textures A, B, A give
        // three batches. Quad A, empty text, quad A give one batch, its end going from 1 to 3.
        if (!out.empty() && out.back().text == text && out.back().texture == tex && out.back().image.get() == img) {
            out.back().end = i + 1;  // empty text runs in between are skipped when drawing
            continue;
        }
        out.push_back({text, tex, text ? nullptr : c.image, i, i + 1});
    }
}

}  // namespace dravio
