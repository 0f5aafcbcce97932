#pragma once
// What draws a frame. The GL backend owns the window; the headless one draws nothing but
// follows the same frame description, so tests and automation see the same rules.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/render/render_frame.hpp"
#include "engine/render/render_stats.hpp"

namespace dravio {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // False for a backend that makes no picture (no screenshots then).
    virtual bool drawsPixels() const { return true; }
    // Window events, once per frame before the game reads its input.
    virtual void pollEvents() {}
    // Size of the picture in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void drawFrame(const RenderFrame& frame) = 0;
    // Draw calls made by the last drawFrame.
    virtual int drawCalls() const = 0;
    // On: each frame drawn from now on also asks the driver how many pixels it shaded and wrote
    // (see RenderStats), where the driver can count them. Off by default.
    virtual void setCountPixels(bool) {}
    // The counts of the latest drawn frame whose figures are all in (its `frame` is the frame's
    // RenderFrame::number); `frame` -1 before the first.
    virtual FrameCounts frameCounts() { return {}; }
    // What the backend keeps in the driver, bytes: textures (their mip levels included) and the
    // meshes' buffers. Zero where it keeps nothing there.
    struct DriverMemory {
        size_t textures = 0, meshes = 0;
    };
    virtual DriverMemory driverMemory() { return {}; }
    // Writes the frame just drawn as a PNG; false (with the reason logged) when it cannot.
    // Called between drawFrame and present.
    virtual bool writeScreenshot(const std::string& path) = 0;
    // Takes the frame just drawn (between drawFrame and present, like writeScreenshot) and
    // returns the rest of the work, turning it into the PNG file: that part may run on another
    // thread. The default does everything at once.
    virtual std::function<bool()> captureScreenshot(const std::string& path) {
        const bool ok = writeScreenshot(path);
        return [ok] { return ok; };
    }
    // Shows the drawn frame (swaps the window's buffers).
    virtual void present() {}
    // Waits until everything asked of the driver so far is drawn.
    virtual void finish() {}
};

}  // namespace dravio
