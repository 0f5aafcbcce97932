#pragma once
// HeadlessBackend: no window and no pixels, the same frame rules. Used by --headless runs and
// the tests.
#include "engine/render/render_backend.hpp"

namespace dravio {

class HeadlessBackend final : public RenderBackend {
public:
    HeadlessBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
    const char* name() const override { return "headless"; }
    bool drawsPixels() const override { return false; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    void drawFrame(const RenderFrame& frame) override {
        drawCalls_ = frame.plannedDrawCalls();
        ++frames_;
    }
    int drawCalls() const override { return drawCalls_; }
    bool writeScreenshot(const std::string& path) override;
    int framesDrawn() const { return frames_; }

private:
    int width_, height_;
    int drawCalls_ = 0;
    int frames_ = 0;
};

}  // namespace dravio
