#pragma once
// The easing curves of the tweens: progress 0..1 in, eased progress 0..1 out.
namespace dravio {

enum class Ease {
    InQuad,   // starts slow, ends fast: the menu slides
    OutQuad,  // starts fast, ends slow
    OutExpo,  // fast start that settles softly: the library's default (fades)
};

float applyEase(Ease ease, float t);

}  // namespace dravio
