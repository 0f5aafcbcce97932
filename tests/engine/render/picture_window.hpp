#pragma once
// Picture tests: a real, hidden OpenGL window and the frames it draws, read back as pixels.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/backends/gl/render_backend_factory.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"

namespace dravio::testing {

// A hidden window of w x h, no vsync, one sample per pixel (exact colours at the sample points);
// null when this machine cannot make an OpenGL 3.3 context, and the test skips.
inline std::unique_ptr<RenderBackend> hiddenPictureWindow(int w, int h) {
    WindowOptions opt;
    opt.width = w;
    opt.height = h;
    opt.hidden = true;
    opt.vsync = false;
    opt.msaaSamples = 0;
    return makeRenderBackend(false, opt);
}

// A frame as the screenshot wrote it: RGBA rows from the top.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Pixel at x and y counted from the bottom, as the renderer counts; clamped to the picture.
    glm::ivec3 at(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The pixel under a point of the screen as a camera gives it (x and y in pixels).
    glm::ivec3 at(glm::vec3 screen) const { return at(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
};

// Draws one frame with a screenshot into `path` and reads it back; an empty picture (and a
// failure) when it was not written or cannot be read.
inline Picture shootPicture(Engine& engine, RenderSystem& renderer, const std::string& path) {
    std::filesystem::remove(path);
    bool written = false;
    EXPECT_TRUE(renderer.requestScreenshot(path, [&](bool ok) { written = ok; }));
    engine.frame();
    EXPECT_TRUE(written) << path;
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (!data) {
        ADD_FAILURE() << "cannot read back " << path;
        return p;
    }
    p.px.assign(data, data + static_cast<size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
    return p;
}

// A camera that draws into the picture `texture` (side x side pixels) and sees nothing but its
// clear colour: it stands far above everything, its far plane just in front of it.
inline Camera* addClearPictureCamera(World& world, const std::string& texture, int side, Color clear) {
    GameObject* back = world.create("Rear");
    back->transform.setPosition(Vec3(0, 50, 0));
    auto* cam = back->addComponent<Camera>();
    cam->targetTexture = texture;
    cam->targetWidth = side;
    cam->targetHeight = side;
    cam->farClip = 0.5f;
    cam->clearColor = clear;
    return cam;
}

}  // namespace dravio::testing
