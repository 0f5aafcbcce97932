#pragma once
// Runs an automation script: JSON Lines, each with "at" (seconds of the runner's real time)
// or "frame" (frame number) and exactly one command:
//   {"key": "left", "down": true}
//   {"touch": {"id": 0, "x": 100, "y": 40, "phase": "began"}}
//   {"tilt": 0.12}                       (optional "tiltY", "tiltZ")
//   {"action": "HUDManager.pausePressed"}
//   {"press": "Button_GAS", "down": true}
//   {"set": {"path": P, "value": V}}     {"inspect": [P, ...]}
//   {"load": "lvl_son2_truck"}           {"screenshot": "out.png"}     {"quit": true}
// A command runs at the start of the first frame at or after its time, before that frame's
// physics steps. Each inspect prints one JSON line on standard output.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/handlers.hpp"

namespace dravio {

class ScriptRunner : public EngineSystem {
public:
    // Paths one inspect line may read; the rest of a longer line is left out with an error.
    static constexpr size_t kMaxInspectPaths = 1000;

    // Hooks filled by the layers that provide them.
    struct Hooks {
        // UI press or release on the widget of that name; false when there is no such widget.
        std::function<bool(const std::string& widget, bool down)> press;
        // Writes a PNG of the frame being drawn; false when nothing can be drawn.
        std::function<bool(const std::string& path)> screenshot;
    };

    explicit ScriptRunner(std::ostream& out);
    ~ScriptRunner() override;
    // Parses a script; bad lines are logged with their number and skipped. Returns the number
    // of commands read.
    size_t load(const std::string& text, const std::string& sourceName = "script");
    void add(const Json& line, int lineNo = 0);
    Hooks& hooks() { return hooks_; }

    void frameStart() override;
    bool finished() const;

    // Runs one command now (also used by tests).
    void run(const Json& cmd);

private:
    struct Entry;  // one command and when it runs
    void inspect(const Json& paths);
    std::ostream& out_;
    std::vector<Entry> entries_;
    Hooks hooks_;
    size_t next_ = 0;                // entries before this index have all run
    std::string source_ = "script";  // the script's name in messages
};

}  // namespace dravio
