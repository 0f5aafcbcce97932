// The desktop window on its own, no renderer: what its events do to the engine and the input.
#include <gtest/gtest.h>

#include "../engine_fixture.hpp"
#include "engine/backends/sdl_window/sdl_window.hpp"
#include "engine/input/input.hpp"

namespace dravio::test {
namespace {

// Boots an engine without a renderer; each test opens its own window, pushes events into SDL's
// queue and has the window poll them.
class SdlWindowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineOptions o = options();
        o.input = true;  // the queued events become the frame's input
        boot(std::move(o));
    }
    // Gives null where no window can be opened, so callers check before use. It is hidden and
    // doesn't wait for the display.
    std::unique_ptr<SdlWindow> open(bool deviceInput) {
        WindowOptions opt;
        opt.width = 320;
        opt.height = 180;
        opt.hidden = true;
        opt.vsync = false;
        opt.deviceInput = deviceInput;
        return SdlWindow::open(opt);
    }
    // Fills in just the field that belongs to the type and leaves the rest zero. SDL copies the
    // event into its queue, so a local one will do.
    static void push(Uint32 type, Uint8 windowEvent = 0, SDL_Keycode key = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
        if (type == SDL_KEYDOWN) e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlWindowTest, ClosingQuitsAndTheBackgroundPauses) {
    auto window = open(false);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 window can be opened here (see the log)";
    EXPECT_EQ(window->width(), 320);
    EXPECT_EQ(window->height(), 180);
    EXPECT_EQ(Input::screenWidth(), 320) << "the input measures touches against the window";

    struct Case {
        Uint8 event;
        bool paused;
    };
    // Pausing and resuming events alternate, so each one has to change the state to pass.
    for (const Case c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, true}, Case{SDL_WINDOWEVENT_FOCUS_GAINED, false},
                         Case{SDL_WINDOWEVENT_MINIMIZED, true}, Case{SDL_WINDOWEVENT_RESTORED, false},
                         Case{SDL_WINDOWEVENT_HIDDEN, true}}) {
        push(SDL_WINDOWEVENT, c.event);
        window->pollEvents();
        EXPECT_EQ(engine->appPaused(), c.paused) << "window event " << int(c.event);
    }
    // Checked before the push, so the request can only come from SDL_QUIT.
    EXPECT_FALSE(engine->quitRequested());
    push(SDL_QUIT);
    window->pollEvents();
    EXPECT_TRUE(engine->quitRequested());
}

// The game's window feeds the keys into the input; a test's or a benchmark's leaves it alone.
TEST_F(SdlWindowTest, FeedsThePlayersDevicesOnlyWhenAsked) {
    for (bool devices : {false, true}) {
        // Input is shared by both rounds, so it starts empty each time. The key is never released,
        // and the round that expects no key comes first.
        Input::reset();
        auto window = open(devices);
        if (!window) GTEST_SKIP() << "no OpenGL 3.3 window can be opened here (see the log)";
        push(SDL_KEYDOWN, 0, SDLK_SPACE);
        window->pollEvents();
        engine->frame();
        EXPECT_EQ(Input::getKey("space"), devices) << (devices ? "the game's window" : "a test's window");
    }
}

}  // namespace
}  // namespace dravio::test
