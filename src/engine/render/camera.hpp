#pragma once
// Camera: a view of the scene with a perspective lens, a clear colour and linear fog. The main
// camera is the one on the object tagged "MainCamera" (else the first camera).
#include <string>
#include "engine/core/component.hpp"

#include "engine/render/color.hpp"

namespace dravio {

class Camera : public Component {
    DRAVIO_COMPONENT(Camera)
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.f;                    // vertical, degrees
    float nearClip = 0.3f;                       // world units
    float farClip = 1000.f;                      // world units
    Color clearColor{0.19f, 0.30f, 0.47f, 1.f};  // behind everything when the scene has no sky
    bool fogEnabled = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogStart = 0.f;           // world units from the camera where fog begins
    float fogEnd = 300.f;           // world units where the fog hides everything
    int eventMask = -1;             // kept for the camera code: 0 means no pointer events
    Vec4 rect{0.f, 0.f, 1.f, 1.f};  // part of the screen it draws into: x, y, width, height (0..1)
    float depth = 0.f;              // drawing order among cameras, lower first
    // A camera with a target draws into a picture of its own instead of the screen (a mirror):
    // materials show it as their texture by that name. Such a camera is never the main one.
    std::string targetTexture;  // e.g. "rt/rear_view"; empty: the screen
    int targetWidth = 256;      // pixels of the picture
    int targetHeight = 96;
    int lowQualityEvery = 3;  // on the lowest graphics quality, drawn every this many frames
    // The view on a screen taller than wide (a phone held upright). With portraitFieldOfView
    // above 0 the camera looks with that vertical angle there, turned portraitPitch degrees
    // further down about its own x axis, from its place moved by portraitOffset (its own right,
    // up and forward, world units). 0 keeps the rule of narrow screens below.
    float portraitFieldOfView = 0.f;  // vertical, degrees
    float portraitPitch = 0.f;        // degrees, positive looks further down
    Vec3 portraitOffset{0.f};

    void fields(FieldVisitor& v) override;

    // The camera the player looks through; null when the scene has none active.
    static Camera* main();

    // Whether a view of this width-to-height ratio takes the portrait settings above.
    bool upright(float aspect) const { return portraitFieldOfView > 0.f && aspect > 0.f && aspect < 1.f; }
    // Where the eye is and which way it looks in a view of this width-to-height ratio.
    Vec3 eyePosition(float aspect) const;
    Quat eyeRotation(float aspect) const;
    // World to eye space, OpenGL style (the eye looks down its -z).
    Mat4 viewMatrix(float aspect) const;
    // Screens narrower than the scenes were made for (portrait, narrow windows) keep the
    // horizontal view of a kDesignAspect screen, seeing more above and below instead of
    // losing the sides, unless the camera has its own upright view; wider ones keep the
    // vertical field of view.
    Mat4 projectionMatrix(float aspect) const;
    // The vertical field of view, degrees, used at this width-to-height ratio.
    float verticalFieldOfView(float aspect) const;
    static constexpr float kDesignAspect = 16.f / 9.f;
    // Screen pixel (origin bottom-left) and distance in front of the camera of a world point;
    // z below 0 means behind the camera.
    Vec3 worldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
};

}  // namespace dravio
