#include "game/session/game_reset.hpp"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "game/menu/menu_links.hpp"
#include "game/save/store_notice.hpp"
#include "game/services/general_utils.hpp"
#include "game/services/gpgs_manager.hpp"
#include "game/services/my_admob_manager.hpp"
#include "game/services/my_video_ad_manager.hpp"

namespace dravio {
namespace {

// The engine's own statics, reset by the engine: Time by every new engine, the language by
// Localization::reset (and reading it would load the language table at start-up).
const std::set<std::string>& ownedByTheEngine() {
    static const std::set<std::string> classes{"Time", "Localization"};
    return classes;
}

// Whether a script may write the field: read-only properties (counters, what a service holds)
// follow from the others or from their class's own reset.
bool writable(FieldAccess& f) {
    const auto* property = dynamic_cast<const PropertyField*>(&f);
    return !property || property->writable();
}

// "Class" -> "field" -> its value at start-up.
using StartValues = std::map<std::string, std::map<std::string, Json>>;

struct Snapshot {
    StartValues values;
    bool taken = false;
    // Statics the registry does not see, with their values at start-up.
    int saidProblem = 0;
    std::string saidMovedAside;
};

Snapshot& snapshot() {
    static Snapshot s;
    return s;
}

template <class Fn>
void visitGameStatics(Fn&& onClass) {
    StaticFieldRegistry& registry = StaticFieldRegistry::instance();
    for (const std::string& cls : registry.names())
        if (!ownedByTheEngine().count(cls)) onClass(cls, *registry.find(cls));
}

}  // namespace

void rememberGameStart() {
    Snapshot& s = snapshot();
    if (s.taken) return;
    struct Taker final : FieldVisitor {
        std::map<std::string, Json>* out = nullptr;
        void visit(const char* name, FieldAccess& f) override {
            if (writable(f)) (*out)[name] = f.get();
        }
    } taker;
    visitGameStatics([&](const std::string& cls, const StaticFieldRegistry::Lister& list) {
        taker.out = &s.values[cls];
        list(taker);
    });
    s.saidProblem = StoreNotice::saidProblem;
    s.saidMovedAside = StoreNotice::saidMovedAside;
    s.taken = true;
}

void resetGame() {
    Snapshot& s = snapshot();
    if (!s.taken) {
        log::error("resetGame: the start values were never taken (rememberGameStart); nothing is put back");
        rememberGameStart();
    }
    struct Restorer final : FieldVisitor {
        const std::string* cls = nullptr;
        const std::map<std::string, Json>* start = nullptr;
        void visit(const char* name, FieldAccess& f) override {
            auto it = start->find(name);
            if (it == start->end() || f.get() == it->second) return;
            FieldContext ctx;
            if (!f.set(it->second, ctx))
                log::error("resetGame: {}.{} cannot be put back to {}: {}", *cls, name, it->second.dump(), ctx.error);
        }
    } restorer;
    visitGameStatics([&](const std::string& cls, const StaticFieldRegistry::Lister& list) {
        auto it = s.values.find(cls);
        if (it == s.values.end()) return;
        restorer.cls = &cls;
        restorer.start = &it->second;
        list(restorer);
    });

    // What the registry cannot see.
    StoreNotice::saidProblem = s.saidProblem;
    StoreNotice::saidMovedAside = s.saidMovedAside;
    // The services' own state besides their declared statics.
    MyAdmobManager::reset();
    MyVideoAdManager::reset();
    GeneralUtils::clearAddresses();  // the addresses come from the settings, none at start
    GPGSManager::ResetForNewRun();   // a new games-service manager: not signing in, no leaderboard yet
    MenuLinks::reset();
}

}  // namespace dravio
