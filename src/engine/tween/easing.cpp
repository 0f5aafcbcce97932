/*
 * Maps linear progress to eased progress after clamping it to 0..1, so the curves start at 0 and
 * end at 1.
 */
#include "engine/tween/easing.hpp"

#include <algorithm>
#include <cmath>

namespace dravio {

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        // The formula alone would reach only 1 - 2^-10, about 0.999, at t = 1, hence the separate
        // case.
        case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
    }
    return t;
}

}  // namespace dravio
