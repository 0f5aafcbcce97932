/*
 * Turns text paths such as "Player/Mover.speed" into reads and writes on live objects and
 * registered static classes, with JSON as the form of the values. A path is first tried as an
 * object property by splitPseudo; what it declines goes to withField, which hands the field it
 * finds to a callback, so reading and writing share one way of resolving. PathReader puts caches
 * of resolved selectors in front of findSelector and alone handles the "sel[]" lists, while
 * writePath looks selectors up afresh. Failures come back through the error string, and both
 * directions check that a world exists before resolving anything.
 */
#include "engine/automation/paths.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace dravio::automation {

namespace {

// readPseudo and writePath each branch on these names, so a name added here needs a branch in
// both. In writePath a name without its own branch is parsed as a Vec3, and the setters there pick
// by name.
const char* kPseudo[] = {"active", "activeInHierarchy", "position", "localPosition", "localScale", "rotation", "text"};

bool isPseudo(const std::string& f) {
    for (const char* p : kPseudo)
        if (f == p) return true;
    return false;
}

// Used when a value is written: turns an object name into the first live object of that name that
// `accept`, when given, agrees to. Others are passed over, so a namesake of the wrong kind does
// not hide the right one.
FieldContext liveContext() {
    FieldContext ctx;
    ctx.lookup = [](const std::string& name, const FieldContext::Accept& accept) -> GameObject* {
        for (auto& o : world().objects())
            if (!o->destroyed() && o->name == name && (!accept || accept(o.get()))) return o.get();
        return nullptr;
    };
    return ctx;
}

using Finder = std::function<GameObject*(const std::string&)>;

// Runs `fn` on the named field of the component "Component.field" of `go`; false when none.
bool withComponentField(GameObject* go, const std::string& rest, std::string& error,
                        const std::function<void(FieldAccess&)>& fn) {
    // The first dot splits, so later dots stay in the field name: "Mover.path.x" asks component
    // "Mover" for field "path.x".
    const auto dot = rest.find('.');
    if (dot == std::string::npos) {
        error = "expected Component.field after '/'";
        return false;
    }
    Component* c = go->getComponent(rest.substr(0, dot));
    if (!c) {
        error = "'" + go->name + "' has no " + rest.substr(0, dot);
        return false;
    }
    FieldFinder finder(rest.substr(dot + 1), fn);
    c->fields(finder);
    if (!finder.found()) error = std::string(c->typeName()) + " has no field '" + rest.substr(dot + 1) + "'";
    return finder.found();
}

// Runs `fn` on the named field of a component or static class; false when there is none.
bool withField(const std::string& path, std::string& error, const std::function<void(FieldAccess&)>& fn,
               const Finder& find = findSelector) {
    const auto slash = path.find('/');
    if (slash != std::string::npos) {
        const std::string sel = path.substr(0, slash), rest = path.substr(slash + 1);
        if (rest.find('.') == std::string::npos) {
            error = "expected Component.field after '/'";
            return false;
        }
        GameObject* go = find(sel);
        if (!go) {
            error = "no object '" + sel + "'";
            return false;
        }
        return withComponentField(go, rest, error, fn);
    }
    // Here the last dot splits, unlike after a slash, so a class name may itself hold dots:
    // "A.B.c" is field "c" of class "A.B".
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) {
        error = "expected Object/Component.field, Class.field or Object.property";
        return false;
    }
    const std::string cls = path.substr(0, dot), field = path.substr(dot + 1);
    const auto* lister = StaticFieldRegistry::instance().find(cls);
    if (!lister) {
        error = "no object or class '" + cls + "'";
        return false;
    }
    FieldFinder finder(field, fn);
    (*lister)(finder);
    if (!finder.found()) error = cls + " has no static field '" + field + "'";
    return finder.found();
}

// The object pseudo-field of `path`, when it names one.
bool splitPseudo(const std::string& path, GameObject*& go, std::string& field, const Finder& find = findSelector) {
    if (path.find('/') != std::string::npos) return false;
    const auto dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    field = path.substr(dot + 1);
    if (!isPseudo(field)) return false;
    const std::string sel = path.substr(0, dot);
    // A static class may have a field with a property's name. A plain name that is a registered
    // class is left to withField only when no object bears it, so an object wins over a class;
    // selectors starting with '#', '@' or '$' are never taken for classes here.
    if (StaticFieldRegistry::instance().find(sel) && sel[0] != '#' && sel[0] != '@' && sel[0] != '$' && !find(sel))
        return false;
    go = find(sel);
    // With no such object the path is declined too, and withField then words the error:
    // "Ghost.position" ends as "no object or class 'Ghost'" when neither exists.
    return go != nullptr;
}

Json vec(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }

// Runs `fn` on the first component field named "text" of an object (a label); false if none.
bool textField(GameObject* go, const std::function<void(FieldAccess&)>& fn) {
    for (auto& c : go->components()) {
        FieldFinder finder("text", fn);
        c->fields(finder);
        // Stops at the first component that has the field, even if `fn` could not set it; a caller
        // that writes must track success itself.
        if (finder.found()) return true;
    }
    return false;
}

}  // namespace

// The first character picks the kind of lookup, so an empty selector is turned away before it is
// read. The '$' form compares whole strings: "$7" finds id 7, "$007" does not.
GameObject* findSelector(const std::string& sel) {
    if (sel.empty()) return nullptr;
    if (sel[0] == '$') {
        // An object by its id, as the "sel[]" lists address each object they read.
        for (auto& o : world().objects())
            if (!o->destroyed() && "$" + std::to_string(o->id()) == sel) return o.get();
        return nullptr;
    }
    if (sel[0] == '#') return world().findWithTag(sel.substr(1));
    if (sel[0] == '@') return world().findByComponent(sel.substr(1));
    return world().find(sel);
}

namespace {

// A pseudo-field of an object ("position", "text", ...).
std::optional<Json> readPseudo(GameObject* go, const std::string& field, std::string& error) {
    const Transform& t = go->transform;
    if (field == "active") return Json(go->activeSelf());
    if (field == "activeInHierarchy") return Json(go->activeInHierarchy());
    if (field == "position") return vec(t.position());
    if (field == "localPosition") return vec(t.localPosition());
    if (field == "localScale") return vec(t.localScale());
    if (field == "rotation") {
        const Quat q = t.rotation();
        return Json::array({q.x, q.y, q.z, q.w});
    }
    Json out;
    if (field == "text" && textField(go, [&](FieldAccess& f) { out = f.get(); })) return out;
    // An unknown name gets this far only from a "sel[].property" list, as single paths have
    // already passed isPseudo.
    error = field == "text" ? "'" + go->name + "' has no text" : "'" + field + "' is not a property of an object";
    return std::nullopt;
}

}  // namespace

GameObject* PathReader::one(const std::string& selector) {
    if (auto it = one_.find(selector); it != one_.end()) return it->second;
    // A selector that matches nothing is cached as null as well, so naming it again does not
    // search the world again.
    return one_[selector] = findSelector(selector);
}

// Every live object the selector matches, in creation order (the same order on every run).
const std::vector<GameObject*>& PathReader::every(const std::string& sel) {
    if (auto it = every_.find(sel); it != every_.end()) return it->second;
    std::vector<GameObject*> all;
    for (auto& o : world().objects()) {
        GameObject* g = o.get();
        if (g->destroyed()) continue;
        // Reads the first character, so the selector must not be empty; read() checks that before
        // calling.
        const bool match = sel[0] == '#'   ? g->tag == std::string_view(sel).substr(1)
                           : sel[0] == '@' ? g->getComponent(std::string_view(sel).substr(1)) != nullptr
                                           : g->name == sel;
        if (match) all.push_back(g);
    }
    std::sort(all.begin(), all.end(), [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
    return every_[sel] = std::move(all);
}

std::optional<Json> PathReader::read(const std::string& path, std::string& error) {
    if (!hasWorld()) {
        error = "no world";
        return std::nullopt;
    }
    // "sel[]": [{"name": ..., "value": ...}, ...] of the rest of the path read on each object.
    if (const auto b = path.find("[]"); b != std::string::npos && path.find('/') >= b) {
        // In "#coin[]/Mover.speed" b is 5, which gives "#coin" and "/Mover.speed". The test above
        // also accepts paths without a slash, since npos is larger than any position, but leaves
        // brackets after the slash to the ordinary lookup.
        const std::string sel = path.substr(0, b), rest = path.substr(b + 2);
        if (sel.empty() || rest.empty() || (rest[0] != '/' && rest[0] != '.')) {
            error = "expected sel[]/Component.field or sel[].property";
            return std::nullopt;
        }
        Json list = Json::array();
        for (GameObject* g : every(sel)) {
            std::optional<Json> v;
            if (rest[0] == '.') {
                v = readPseudo(g, rest.substr(1), error);
            } else {
                Json out;
                if (withComponentField(g, rest.substr(1), error, [&](FieldAccess& f) { out = f.get(); })) v = out;
            }
            // One object that cannot be read fails the whole list, with its error kept; a selector
            // that matches nothing gives an empty array instead.
            if (!v) return std::nullopt;
            list.push_back({{"name", g->name}, {"value", *v}});
        }
        return list;
    }
    const Finder find = [this](const std::string& sel) { return one(sel); };
    GameObject* go = nullptr;
    std::string field;
    if (splitPseudo(path, go, field, find)) return readPseudo(go, field, error);
    Json out;
    if (!withField(
            path, error, [&](FieldAccess& f) { out = f.get(); }, find))
        return std::nullopt;
    return out;
}

std::optional<Json> readPath(const std::string& path, std::string& error) { return PathReader().read(path, error); }

bool writePath(const std::string& path, const Json& value, std::string& error) {
    if (!hasWorld()) {
        error = "no world";
        return false;
    }
    GameObject* go = nullptr;
    std::string field;
    FieldContext ctx = liveContext();
    if (splitPseudo(path, go, field)) {
        Transform& t = go->transform;
        if (field == "active" || field == "activeInHierarchy") {
            if (!value.is_boolean()) {
                error = "expected true or false";
                return false;
            }
            go->setActive(value.get<bool>());
            return true;
        }
        if (field == "rotation") {
            Quat q;
            if (!FieldCodec<Quat>::fromJson(value, q, ctx)) {
                error = ctx.error;
                return false;
            }
            t.setRotation(q);
            return true;
        }
        if (field == "text") {
            bool ok = false;
            // textField tells that a field was found, `ok` that it took the value. Without a field
            // the callback never runs and ctx.error stays empty, which picks the "has no text"
            // message.
            if (textField(go, [&](FieldAccess& f) { ok = f.set(value, ctx); }) && ok) return true;
            error = ctx.error.empty() ? "'" + go->name + "' has no text" : ctx.error;
            return false;
        }
        Vec3 v;
        if (!FieldCodec<Vec3>::fromJson(value, v, ctx)) {
            error = ctx.error;
            return false;
        }
        if (field == "position") t.setPosition(v);
        if (field == "localPosition") t.setLocalPosition(v);
        if (field == "localScale") t.setLocalScale(v);
        return true;
    }
    // withField only says whether the field exists; `ok` carries whether it took the value. The
    // meaning is fetched inside the callback because `f` is at hand only there.
    bool ok = false;
    std::string meaning;
    if (!withField(path, error, [&](FieldAccess& f) {
            ok = f.set(value, ctx);
            meaning = describeMeta(f.meta());
        }))
        return false;
    // The warning says what the field means, so that a wrong value is easy to put right.
    if (!ok) error = ctx.error + (meaning.empty() ? "" : " (" + meaning + ")");
    return ok;
}

}  // namespace dravio::automation

namespace dravio {
// The engine's own statics.
DRAVIO_STATIC_FIELDS(Time) {
    // Bound by reference, so a write goes to Time's own variable; the entries below supply a
    // getter instead, which fetches the value when it is read.
    v("timeScale", Time::timeScaleRef())
        .unit("0..100")
        .range(0, Time::kMaxTimeScale)
        .about("speed of game time: 1 normal, 0.00000001 paused");
    v.property("time", PropertyField(
                           "float", [] { return Json(Time::time()); }, nullptr))
        .unit("seconds (scaled)")
        .about("game time of this frame or physics step, since start");
    v.property("realtimeSinceStartup", PropertyField(
                                           "float", [] { return Json(Time::realtimeSinceStartup()); }, nullptr))
        .unit("seconds (real)")
        .about("real time since start");
    v.property("deltaTime", PropertyField(
                                "float", [] { return Json(Time::deltaTime()); }, nullptr))
        .unit("seconds (scaled)")
        .about("length of this frame or physics step in game time");
    v.property("frameCount", PropertyField(
                                 "int", [] { return Json(Time::frameCount()); }, nullptr))
        .unit("frames")
        .about("frames since start");
}
}  // namespace dravio
