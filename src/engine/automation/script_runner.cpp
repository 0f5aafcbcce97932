/*
 * Plays a timed list of commands into the running engine. load() turns text into entries by way of
 * add(), which checks the shape of each line; frameStart() picks the entries that are due and
 * gives them to run(), which passes each command on to the input, the world, an action, a hook or
 * a path write. inspect() answers with a JSON line on the output stream. Bad lines and malformed
 * commands are logged and passed over, so the rest of the script still plays.
 */
#include "engine/automation/script_runner.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "engine/automation/paths.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handlers.hpp"
#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace dravio {

namespace {
const char* kCommands[] = {"key", "touch", "tilt", "action", "press", "set", "inspect", "load", "screenshot", "quit"};
// Keys that may stand beside a command.
const char* kModifiers[] = {"at", "frame", "down", "tiltY", "tiltZ", "comment"};

bool isOneOf(const std::string& k, const char* const* list, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (k == list[i]) return true;
    return false;
}

// A script line is one command; the longest real ones are a few hundred bytes.
const JsonLimits kLineLimits{1u << 20, 64};
constexpr size_t kMaxScriptBytes = 64u << 20;

double round6(double v) { return std::round(v * 1e6) / 1e6; }
}  // namespace

// byFrame says which of `at` and `frame` counts; the other is 0. `done` marks an entry as run
// while it stays in the list, since entries may come due in another order than they were written.
struct ScriptRunner::Entry {
    bool byFrame;
    double at;
    int64_t frame;
    Json cmd;
    int lineNo;
    bool done = false;
};

ScriptRunner::ScriptRunner(std::ostream& out) : out_(out) {}
// Defined here, where Entry is complete, because destroying the vector of entries needs its full
// definition.
ScriptRunner::~ScriptRunner() = default;

size_t ScriptRunner::load(const std::string& text, const std::string& sourceName) {
    if (text.size() > kMaxScriptBytes) {
        log::error("{}: too large ({} bytes, at most {} are read); nothing of it runs", sourceName, text.size(),
                   kMaxScriptBytes);
        return 0;
    }
    // add() names the source in its messages, so this must be set first. Entries from earlier
    // loads are kept, and the new ones go after them.
    source_ = sourceName;
    std::istringstream in(text);
    std::string line;
    int no = 0;
    size_t before = entries_.size();
    while (std::getline(in, line)) {
        ++no;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || line.compare(first, 2, "//") == 0) continue;
        std::string why;
        auto j = parseJsonLimited(line, why, kLineLimits);
        if (!j) {
            log::error("{}:{}: not a JSON line ({}); skipped", sourceName, no, why);
            continue;
        }
        add(*j, no);
    }
    return entries_.size() - before;
}

void ScriptRunner::add(const Json& j, int no) {
    if (!j.is_object()) {
        log::error("{}:{}: expected an object; skipped", source_, no);
        return;
    }
    std::string command;
    int commands = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (isOneOf(it.key(), kCommands, std::size(kCommands))) {
            command = it.key();
            ++commands;
        } else if (!isOneOf(it.key(), kModifiers, std::size(kModifiers))) {
            log::error("{}:{}: unknown key '{}'; skipped", source_, no, excerpt(it.key()));
            return;
        }
    }
    if (commands != 1) {
        log::error("{}:{}: needs exactly one command; skipped", source_, no);
        return;
    }
    const bool hasAt = j.contains("at"), hasFrame = j.contains("frame");
    // Equal flags mean that both or neither were given. A frame written as 10.0 parses as a
    // floating-point number and is refused, while "at" takes 2 as well as 2.5.
    if (hasAt == hasFrame || (hasAt && !j["at"].is_number()) || (hasFrame && !j["frame"].is_number_integer())) {
        log::error("{}:{}: needs either \"at\" (seconds) or \"frame\" (a whole number); skipped", source_, no);
        return;
    }
    Entry e{hasFrame, hasAt ? j["at"].get<double>() : 0.0, hasFrame ? j["frame"].get<int64_t>() : 0, j, no};
    entries_.push_back(std::move(e));
}

bool ScriptRunner::finished() const { return next_ >= entries_.size(); }

void ScriptRunner::frameStart() {
    const double now = Time::realtimeSinceStartup();
    const int64_t frame = Time::frameCount();
    // Does not stop at the first entry that is not due, so lines need not be sorted by time. For
    // times 5, 1, 2 the second entry runs at 1 s while next_ stays 0; once the first has run at 5
    // s, next_ moves to 3.
    for (size_t i = next_; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.done) continue;
        // Both tests are at-or-after, so an entry whose exact moment falls between frames still
        // runs; the 1e-9 absorbs floating-point rounding in the times.
        const bool due = e.byFrame ? frame >= e.frame : now + 1e-9 >= e.at;
        if (!due) continue;
        // Set before the run, so a command that fails is not tried again on the next frame.
        e.done = true;
        run(e.cmd);
    }
    while (next_ < entries_.size() && entries_[next_].done) ++next_;
}

static TouchPhase parsePhase(const std::string& p, bool& ok) {
    ok = true;
    if (p == "began") return TouchPhase::Began;
    if (p == "moved") return TouchPhase::Moved;
    if (p == "stationary") return TouchPhase::Stationary;
    if (p == "ended") return TouchPhase::Ended;
    if (p == "canceled" || p == "cancelled") return TouchPhase::Canceled;
    ok = false;
    return TouchPhase::Began;
}

// A value of the wrong type makes the JSON getters throw, and the handler at the end turns that
// into a warning, so one bad command does not stop the others.
void ScriptRunner::run(const Json& c) {
    try {
        if (c.contains("key")) {
            Input::keyEvent(c["key"].get<std::string>(), c.value("down", true));
        } else if (c.contains("touch")) {
            const Json& t = c["touch"];
            bool ok;
            const TouchPhase ph = parsePhase(t.value("phase", std::string("began")), ok);
            if (!ok) {
                log::warn("script: unknown touch phase '{}'", excerpt(t.value("phase", std::string())));
                return;
            }
            Input::touchScreenUsed();  // a script's touch stands for a finger on the screen
            Input::touchEvent(t.value("id", 0), Vec2(t.value("x", 0.f), t.value("y", 0.f)), ph);
        } else if (c.contains("tilt")) {
            Input::setAcceleration(Vec3(c["tilt"].get<float>(), c.value("tiltY", 0.f), c.value("tiltZ", -1.f)));
        } else if (c.contains("action")) {
            std::string err;
            if (!invokeAction(c["action"].get<std::string>(), err)) log::warn("script: action: {}", excerpt(err, 160));
        } else if (c.contains("press")) {
            const std::string w = c["press"].get<std::string>();
            // An unset hook is tested first, because calling an empty std::function throws.
            if (!hooks_.press || !hooks_.press(w, c.value("down", true)))
                log::warn("script: no button '{}' to press", excerpt(w));
        } else if (c.contains("set")) {
            const Json& s = c["set"];
            std::string err;
            // With a key missing writePath is not called and `err` stays empty, which picks the
            // "needs path and value" message.
            if (!s.contains("path") || !s.contains("value") ||
                !automation::writePath(s["path"].get<std::string>(), s["value"], err))
                log::warn("script: set {}: {}", excerpt(s.value("path", std::string("?"))),
                          err.empty() ? "needs path and value" : excerpt(err, 160));
        } else if (c.contains("inspect")) {
            inspect(c["inspect"]);
        } else if (c.contains("load")) {
            world().loadScene(c["load"].get<std::string>());
        } else if (c.contains("screenshot")) {
            const std::string p = c["screenshot"].get<std::string>();
            if (!hooks_.screenshot || !hooks_.screenshot(p))
                log::warn("script: cannot take a screenshot (no renderer)");
        } else if (c.contains("quit")) {
            Engine::get().requestQuit(0);
        }
    } catch (const std::exception& e) {
        log::warn("script: malformed command {}: {}", jsonExcerpt(c), excerpt(std::string_view(e.what()), 160));
    }
}

void ScriptRunner::inspect(const Json& paths) {
    Json values = Json::object();
    Json list = paths.is_array() ? paths : Json::array({paths});
    if (list.size() > kMaxInspectPaths) {
        log::error("inspect: {} paths in one line, at most {} are read; the first {} are, the rest left out",
                   list.size(), kMaxInspectPaths, kMaxInspectPaths);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kMaxInspectPaths), list.end());
    }
    // Lives for one inspect line only, so the object pointers it caches are not carried over to a
    // later frame.
    automation::PathReader reader;
    for (const auto& p : list) {
        if (!p.is_string()) continue;
        const std::string path = p.get<std::string>();
        std::string err;
        auto v = reader.read(path, err);
        if (!v) log::warn("inspect {}: {}", excerpt(path), excerpt(err, 160));
        // A path that fails still gets its key, with null as the value; a path named twice shares
        // one key.
        values[path] = v ? *v : Json(nullptr);
    }
    Json line = {{"t", round6(Time::realtimeSinceStartup())},
                 {"frame", Time::frameCount()},
                 {"scene", world().sceneName()},
                 {"values", values}};
    // The compact form keeps the record on one line; invalid UTF-8, for example in an object's
    // name, is replaced instead of making dump() throw.
    out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    // Lets a program reading the output get the line now rather than when the buffer fills.
    out_.flush();
}

}  // namespace dravio
