// The game's reset: every static a script can reach goes back to the value it had when the
// program started, whatever a run (or an earlier test) left in it.
#include "game/session/game_reset.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/registry.hpp"
#include "game/save/store_notice.hpp"

namespace dravio::test {
namespace {

// A class of statics no line of the reset names: the reset finds it in the registry.
struct LateStatics {
    static inline int laps = 4;
    static inline std::string rider = "Deniz";
};
DRAVIO_STATIC_FIELDS(LateStatics) {
    v("laps", LateStatics::laps).about("a static declared after the reset was written");
    v("rider", LateStatics::rider).about("the same, a text");
}

// The engine's own statics, reset by the engine (Time by every new engine, the language by
// Localization::reset).
bool engineOwned(const std::string& cls) { return cls == "Time" || cls == "Localization"; }

// Every game static's value, as "Class.field" -> JSON.
std::map<std::string, Json> gameStatics() {
    std::map<std::string, Json> out;
    struct Reader final : FieldVisitor {
        std::map<std::string, Json>* out;
        std::string cls;
        void visit(const char* name, FieldAccess& f) override { (*out)[cls + "." + name] = f.get(); }
    };
    for (const std::string& cls : StaticFieldRegistry::instance().names()) {
        if (engineOwned(cls)) continue;
        Reader r;
        r.out = &out;
        r.cls = cls;
        (*StaticFieldRegistry::instance().find(cls))(r);
    }
    return out;
}

// Sets every game static that scripts may set to another value than the one it has; returns
// the "Class.field" paths changed.
std::vector<std::string> changeEveryStatic() {
    struct Changer final : FieldVisitor {
        std::string cls;
        std::vector<std::string> changed;
        void visit(const char* name, FieldAccess& f) override {
            const Json was = f.get();
            FieldContext ctx;
            auto tryValue = [&](const Json& v) { return f.set(v, ctx) && f.get() != was; };
            if (was.is_boolean())
                tryValue(!was.get<bool>());
            else if (was.is_number_integer())
                tryValue(was.get<int>() + 3);
            else if (was.is_number())
                tryValue(was.get<double>() * 0.5 + 0.25);
            else if (was.is_string() && !tryValue("changed " + was.get<std::string>()))
                for (int i = 0; i < 8 && !tryValue(i);) ++i;  // an enum: another of its values
            if (f.get() != was) changed.push_back(cls + "." + name);
        }
    } changer;
    for (const std::string& cls : StaticFieldRegistry::instance().names()) {
        if (engineOwned(cls)) continue;
        changer.cls = cls;
        (*StaticFieldRegistry::instance().find(cls))(changer);
    }
    return changer.changed;
}

TEST(GameReset, PutsEveryGameStaticBackToItsStartValue) {
    // Each test runs in a process of its own: what is there now is what the game starts with
    // (the reset first, for a run of several tests in one process).
    resetGame();
    const std::map<std::string, Json> start = gameStatics();
    ASSERT_GT(start.count("GameStateManager.gameState"), 0u);
    ASSERT_GT(start.count("Globals.selectedCar"), 0u);

    // Read-only values (counters, what a service holds) cannot be set from here; they follow
    // from the others or from their class's own reset.
    const std::vector<std::string> changed = changeEveryStatic();
    for (const char* path :
         {"GameStateManager.gameState", "GameStateManager.carSpeed", "Globals.selectedCar", "SoundManager.musicVolume",
          "LocationLook.forcedVariant", "LateStatics.laps", "LateStatics.rider"})
        EXPECT_NE(std::find(changed.begin(), changed.end(), path), changed.end()) << path << " was not changed";

    // And what the registry cannot see, kept by hand.
    const int saidProblem = StoreNotice::saidProblem;
    const std::string saidMovedAside = StoreNotice::saidMovedAside;
    StoreNotice::saidProblem += 2;
    StoreNotice::saidMovedAside += "/progress.db.broken-1";

    resetGame();
    const std::map<std::string, Json> after = gameStatics();
    for (const std::string& path : changed) EXPECT_EQ(after.at(path), start.at(path)) << path << " is not reset";
    EXPECT_EQ(StoreNotice::saidProblem, saidProblem);
    EXPECT_EQ(StoreNotice::saidMovedAside, saidMovedAside);
}

}  // namespace
}  // namespace dravio::test
