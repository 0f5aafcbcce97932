/*
 * Registers the camera's data fields, picks the main camera and works out the matrices that take
 * world points to the screen. The view functions take the width-to-height ratio as an argument and
 * ask upright() about it, so one camera can serve views of different shapes. Position and rotation
 * feed viewMatrix(), the field of view feeds projectionMatrix(), and worldToScreenPoint() runs a
 * point through both. A caller must pass the same ratio to both matrices, or the portrait settings
 * apply to only one of them.
 */
#include "engine/render/camera.hpp"

#include <cmath>

#include "engine/core/registry.hpp"
#include "engine/render/live_list.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(Camera);

// The list holds plain pointers, so the destructor has to take this one off again; main() would
// otherwise read a destroyed camera.
Camera::Camera() { LiveList<Camera>::add(this); }
Camera::~Camera() { LiveList<Camera>::remove(this); }

void Camera::fields(FieldVisitor& v) {
    v("fieldOfView", fieldOfView).unit("degrees").range(1, 179).about("vertical field of view");
    v("nearClip", nearClip).unit("world units").range(0.001, 100000).about("nearest distance drawn");
    v("farClip", farClip).unit("world units").range(0.01, 10000000).about("farthest distance drawn");
    v("clearColor", clearColor).unit("colour").about("behind everything when the scene has no sky");
    v("fogEnabled", fogEnabled).about("distance fog is on");
    v("fogColor", fogColor).unit("colour").about("colour of the fog");
    v("fogStart", fogStart)
        .unit("world units")
        .range(0, 10000000)
        .about("distance from the camera where the fog begins");
    v("fogEnd", fogEnd).unit("world units").range(0, 10000000).about("distance where the fog hides everything");
    v("eventMask", eventMask).about("pointer events it takes: 0 none, -1 all");
    v("rect", rect).unit("0..1").range(0, 1).about("part of the screen it draws into: x, y, width, height");
    v("depth", depth).about("drawing order among cameras, lower first");
    v("targetTexture", targetTexture)
        .unit("texture name")
        .about("draws into this picture (a mirror's) instead of the screen; empty: the screen");
    v("targetWidth", targetWidth).unit("pixels").range(8, 2048).about("width of the target picture");
    v("targetHeight", targetHeight).unit("pixels").range(8, 2048).about("height of the target picture");
    v("lowQualityEvery", lowQualityEvery)
        .unit("frames")
        .range(1, 60)
        .about("on the lowest graphics quality the target is drawn every this many frames");
    // The range starts at 0, not 1 as for fieldOfView, because 0 switches the upright view off.
    v("portraitFieldOfView", portraitFieldOfView)
        .unit("degrees")
        .range(0, 179)
        .about("vertical field of view on a screen taller than wide; 0 keeps the wide view");
    v("portraitPitch", portraitPitch)
        .unit("degrees")
        .range(-89, 89)
        .about("on a screen taller than wide, turned this much further down");
    v("portraitOffset", portraitOffset)
        .unit("world units")
        .about("on a screen taller than wide, the eye moved by this (right, up, forward)");
}

// Walks the cameras oldest first: the first tagged one wins at once, and the oldest usable one is
// only the fallback. Disabled cameras and those drawing into a texture are passed over even when
// tagged.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : LiveList<Camera>::items()) {
        if (!c->isActiveAndEnabled() || !c->targetTexture.empty()) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

// The offset is turned by the object's own rotation, without portraitPitch, so changing the pitch
// doesn't move the eye.
Vec3 Camera::eyePosition(float aspect) const {
    if (!upright(aspect)) return transform().position();
    const Quat turn = transform().rotation();
    return transform().position() + turn * portraitOffset;
}

Quat Camera::eyeRotation(float aspect) const {
    if (!upright(aspect)) return transform().rotation();
    // Multiplied on the right, the pitch turns about the camera's own x axis; on the left it would
    // turn about the world's.
    return transform().rotation() * glm::angleAxis(glm::radians(portraitPitch), Vec3(1.f, 0.f, 0.f));
}

Mat4 Camera::viewMatrix(float aspect) const {
    // No scale: a scaled camera object must not squash the picture.
    const Mat4 eye = glm::translate(Mat4(1.f), eyePosition(aspect)) * glm::mat4_cast(eyeRotation(aspect));
    // Our world looks down +z; OpenGL's eye looks down -z.
    return glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f)) * glm::inverse(eye);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // A perspective depth range needs a near distance above 0, so zero and negative values become
    // 0.0001.
    const float n = nearClip > 1e-4f ? nearClip : 1e-4f;
    const float f = farClip > n + 1e-3f ? farClip : n + 1e-3f;
    const float a = aspect > 0.f ? aspect : 1.f;
    return glm::perspective(glm::radians(verticalFieldOfView(a)), a, n, f);
}

float Camera::verticalFieldOfView(float aspect) const {
    if (upright(aspect)) return glm::clamp(portraitFieldOfView, 1.f, 179.f);
    const float fov = glm::clamp(fieldOfView, 1.f, 179.f);
    if (!(aspect > 0.f) || aspect >= kDesignAspect) return fov;
    // The same half-width at unit distance as the design screen has.
    const float halfWidth = std::tan(glm::radians(fov) * 0.5f) * kDesignAspect;
    // With a field of view of 60 and a ratio of 4:3, halfWidth is 0.577 * 1.778 = 1.026; divided
    // by 1.333 that gives 0.770, so the angle widens to about 75 degrees.
    return glm::clamp(glm::degrees(2.f * std::atan(halfWidth / aspect)), 1.f, 179.f);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world, Vec2 screen) const {
    const Vec2 origin(rect.x * screen.x, rect.y * screen.y), size(rect.z * screen.x, rect.w * screen.y);
    // The ratio is that of the camera's own part of the screen: a rect of the right half of 1280 x
    // 720 is 640 x 720, ratio 0.89, and its middle lands on pixel (960, 360).
    const float aspect = size.y > 0 ? size.x / size.y : 1.f;
    const Vec4 eye = viewMatrix(aspect) * Vec4(world, 1.f);
    const Vec4 clip = projectionMatrix(aspect) * eye;
    // w is 0 for points level with the eye, where the division would give infinities. Behind the
    // eye it is negative, which mirrors x and y, so check the returned z before using them.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3(origin + (ndc * 0.5f + 0.5f) * size, -eye.z);
}

}  // namespace dravio
