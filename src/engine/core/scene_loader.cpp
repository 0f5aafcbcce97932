/*
 * Builds trees of game objects from JSON and writes an object back out as JSON. buildScene() or
 * buildTree() walks the description through build(), which creates objects or copies templates,
 * then sets their transforms, components, children and overrides. References between objects are
 * gathered in ctx_.pending on the way, so resolve() has to follow a successful build. The loader
 * owns the new objects until takeObjects() hands them over. Failures travel up as false or null,
 * with the message kept in error_.
 */
#include "engine/core/scene_loader.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handlers.hpp"
#include "engine/core/json_read.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

namespace dravio {

// The objects that one name search covers: those of the file being loaded, or those of a single
// template copy. outer leads to the scope in which the template was used, so two copies of one
// template keep their equal names apart.
struct SceneLoader::Scope {
    std::vector<GameObject*> objects;
    Scope* outer = nullptr;
};

SceneLoader::SceneLoader(World& w, std::string label) : world_(w), file_(std::move(label)) {
    // A field may name an object that stands further down in the file and does not exist yet, so
    // references are set aside during the build.
    ctx_.deferReferences = true;
}

SceneLoader::~SceneLoader() = default;

bool SceneLoader::fail(const std::string& msg) {
    // The first message stays, as it is the closest to the cause; the false result lets callers
    // write return fail(...).
    if (error_.empty()) error_ = msg;
    return false;
}

// Moving the owning pointers leaves the objects where they are, so the raw pointers held in the
// scopes still point at them.
std::vector<std::unique_ptr<GameObject>> SceneLoader::takeObjects() { return std::move(objects_); }

namespace {

// Limits on what one load builds. The game's scenes hold a few hundred objects, an object at
// most a few dozen components or children, and objects nest a dozen levels deep; data far past
// that is broken or hostile, and would take minutes and gigabytes to build.
constexpr int kMaxNesting = 64;         // children and templates inside each other
constexpr size_t kMaxObjects = 20000;   // objects built by one load
constexpr size_t kMaxComponents = 512;  // components of one object
constexpr size_t kMaxChildren = 4096;   // children of one object

// The object's "name" when it is a text, for messages; anything else reads as empty.
std::string nameOf(const Json& desc) {
    if (!desc.is_object()) return {};
    auto it = desc.find("name");
    return it != desc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

static const char* kObjectKeys[] = {"name",  "tag",        "active",   "persistent", "position",  "rotation",
                                    "scale", "components", "children", "template",   "overrides", "comment"};

bool SceneLoader::buildScene(const Json& scene) {
    // Limits the search through the world to persistent objects, so a name in the new scene is not
    // bound to some other object that is already there.
    sceneLoad_ = true;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return fail(file_ + ": a scene needs an \"objects\" array");
    scopes_.push_back(std::make_unique<Scope>());
    Scope* top = scopes_.back().get();
    try {
        size_t i = 0;
        for (const auto& desc : scene["objects"]) {
            // The path, such as objects[3], stands in for the name in messages about an object
            // without one. The first failure ends the load.
            if (!build(desc, nullptr, top, file_, "objects[" + std::to_string(i++) + "]", 0)) return false;
        }
    } catch (const std::exception& e) {
        // Whatever the checks above missed is still this file's fault, not a reason to stop.
        return fail(file_ + ": " + excerpt(std::string_view(e.what()), 160));
    }
    return true;
}

// Builds one object with its descendants under parent, which may be null for a tree without one.
// The description gets a scope of its own. The result is a borrowed pointer, as objects_ keeps the
// ownership, and null means that error_ holds the reason.
GameObject* SceneLoader::buildTree(const Json& desc, GameObject* parent) {
    scopes_.push_back(std::make_unique<Scope>());
    try {
        return build(desc, parent, scopes_.back().get(), file_, "", 0);
    } catch (const std::exception& e) {
        fail(file_ + ": " + excerpt(std::string_view(e.what()), 160));
        return nullptr;
    }
}

// Sets one field by name. The component shows its fields to the finder, whose callback stores the
// value and puts the class, the field and its described meaning around a failure message. Returns
// false for an unknown field or an unusable value; a refused value counts as success and leaves
// its text in ctx.refusal for the caller to log.
bool SceneLoader::setField(Component& c, const std::string& field, const Json& value, FieldContext& ctx) {
    bool ok = true;
    FieldFinder finder(field, [&](FieldAccess& f) {
        // The earlier error is put aside so that why holds only what this one call reports.
        std::string before = ctx.error;
        ctx.error.clear();
        ok = f.set(value, ctx);
        std::string why = ctx.error;
        ctx.error = before;
        if (ok) return;
        const std::string meaning = describeMeta(f.meta());
        const std::string what =
            std::string(c.typeName()) + "." + field + ": " + why + (meaning.empty() ? "" : " (" + meaning + ")");
        // A value refused for being out of range is a warning: the field keeps its default.
        if (ctx.refused) {
            ctx.refusal = what;
            ok = true;
        } else {
            ctx.fail(what);
        }
    });
    c.fields(finder);
    if (!finder.found()) {
        // A second pass over the fields gathers their names, so the message for a misspelt field
        // can list the ones that exist.
        FieldNameLister lister;
        c.fields(lister);
        std::string names;
        for (auto& n : lister.names) names += (names.empty() ? "" : ", ") + n;
        return ctx.fail(std::string(c.typeName()) + " has no field '" + excerpt(field) + "'" +
                        (names.empty() ? " (it has no fields)" : " (fields: " + names + ")"));
    }
    return ok;
}

// A handler that a button, slider or checkbox names is looked up as its file loads, so a
// misspelt or removed one is reported with the file and the object, not at the first click.
static void reportUnknownHandler(Component& c, const std::string& field, const Json& value, const std::string& where) {
    // An empty text means that no handler is set. A name that is not declared is logged, and the
    // load goes on.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return;
    bool isHandler = false;
    FieldFinder finder(
        field, [&](FieldAccess& f) { isHandler = f.meta().unit && std::string_view(f.meta().unit) == "handler"; });
    c.fields(finder);
    std::string error;
    if (isHandler && !handlerDeclared(value.get<std::string>(), error))
        log::error("{}: {}.{} names a handler the game lacks: {}", where, c.typeName(), field, error);
}

// Sets just the parts that are present, so a template copy keeps the template's position, rotation
// or scale where the description is silent. The values are local to the parent. Returns false with
// the reason in ctx.error.
static bool readTransform(GameObject* go, const Json& desc, FieldContext& ctx) {
    if (desc.contains("position")) {
        Vec3 p;
        if (!FieldCodec<Vec3>::fromJson(desc["position"], p, ctx)) return false;
        go->transform.setLocalPosition(p);
    }
    if (desc.contains("rotation")) {
        Quat q;
        if (!FieldCodec<Quat>::fromJson(desc["rotation"], q, ctx)) return false;
        go->transform.setLocalRotation(q);
    }
    if (desc.contains("scale")) {
        Vec3 s;
        if (desc["scale"].is_number()) {
            // A single number scales all axes alike: 2 becomes (2, 2, 2).
            s = Vec3(desc["scale"].get<float>());
        } else if (!FieldCodec<Vec3>::fromJson(desc["scale"], s, ctx)) {
            return false;
        }
        go->transform.setLocalScale(s);
    }
    return true;
}

// Builds one object and, by recursion, what is below it. With a template, the template's file is
// built first and the keys of desc are then applied on top of that copy; otherwise a new object is
// made. scope receives a new object and file names the source in messages. depth counts templates
// inside templates, while nesting_ counts children as well.
GameObject* SceneLoader::build(const Json& desc, GameObject* parent, Scope* scope, const std::string& file,
                               const std::string& path, int depth) {
    auto where = [&](const std::string& name) {
        return file + ": object '" + excerpt(name.empty() ? path : name) + "'";
    };
    // Tested before the general nesting limit, so a template whose root names itself as its
    // template gets this clearer message: it reaches depth 33 while nesting_ is still far below
    // 64.
    if (depth > 32) {
        fail(file + ": templates nest too deep (a template that contains itself?)");
        return nullptr;
    }
    // Checked before going one level further: nesting must not run the stack out.
    if (nesting_ >= kMaxNesting) {
        fail(file + ": object '" + excerpt(path) + "': objects nest deeper than " + std::to_string(kMaxNesting) +
             " levels");
        return nullptr;
    }
    // The destructor lowers the count on each way out, including the many early returns and an
    // exception.
    struct Level {
        int& n;
        explicit Level(int& c) : n(c) { ++n; }
        ~Level() { --n; }
    } level(nesting_);
    if (!desc.is_object()) {
        fail(file + ": " + excerpt(path) + " must be an object, got " + jsonExcerpt(desc, 60));
        return nullptr;
    }
    if (objects_.size() >= kMaxObjects) {
        fail(file + ": more than " + std::to_string(kMaxObjects) + " objects in one load");
        return nullptr;
    }
    // An unknown key fails the load, so a misspelt "childs" is reported and does not silently lose
    // its objects.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known = known || it.key() == k;
        if (!known) {
            fail(where(nameOf(desc)) + ": unknown key '" + excerpt(it.key()) + "'");
            return nullptr;
        }
    }

    GameObject* go = nullptr;
    Scope* inner = scope;
    if (desc.contains("template")) {
        if (!desc["template"].is_string()) {
            fail(where(nameOf(desc)) + ": \"template\" must be an asset path");
            return nullptr;
        }
        const std::string tpl = desc["template"].get<std::string>();
        std::string err;
        auto tj = Assets::readJson(tpl, err);
        if (!tj) {
            fail(where(nameOf(desc)) + ": template '" + excerpt(tpl) + "': " + err);
            return nullptr;
        }
        // A template's own references are looked up inside its copy first.
        scopes_.push_back(std::make_unique<Scope>());
        // From here on, inner also serves the components, children and overrides that desc adds to
        // the copy, so their references look inside the copy before they look around it.
        inner = scopes_.back().get();
        inner->outer = scope;
        go = build(*tj, parent, inner, Assets::displayName(tpl), "", depth + 1);
        if (!go) return nullptr;
    } else {
        std::string name = nameOf(desc);
        // A "name" that is present but not a text leaves the name empty for now and is refused
        // further down.
        if (name.empty() && !desc.contains("name")) name = "GameObject";
        auto owned = std::make_unique<GameObject>(&world_, name);
        go = owned.get();
        // objects_ takes ownership before the rest is read, so a later failure needs no cleanup
        // here.
        objects_.push_back(std::move(owned));
        if (parent) go->transform.setParent(&parent->transform, false);
        scope->objects.push_back(go);
    }
    // A template copy without a name of its own is reported under the template's name. A "name" of
    // the wrong type falls back to the path.
    const std::string label = where(desc.contains("name") ? nameOf(desc) : go->name);

    // What follows runs for new objects and template copies alike. A key that is present replaces
    // the template's value, and one that is absent leaves it.
    FieldContext& ctx = ctx_;
    if (desc.contains("name")) {
        if (!desc["name"].is_string()) return fail(label + ": \"name\" must be a text"), nullptr;
        go->name = desc["name"].get<std::string>();
    }
    if (desc.contains("tag")) {
        if (!desc["tag"].is_string()) return fail(label + ": \"tag\" must be a text"), nullptr;
        go->tag = desc["tag"].get<std::string>();
    }
    if (desc.contains("active")) {
        if (!desc["active"].is_boolean()) return fail(label + ": \"active\" must be true or false"), nullptr;
        go->setActiveFlag(desc["active"].get<bool>());
    }
    if (desc.contains("persistent")) {
        if (!desc["persistent"].is_boolean()) return fail(label + ": \"persistent\" must be true or false"), nullptr;
        // Only true has an effect, so false does not take back what a template has set.
        if (desc["persistent"].get<bool>()) go->persistent_ = true;
    }
    {
        std::string before = ctx.error;
        // Cleared so that a failure message carries this transform's error alone.
        ctx.error.clear();
        if (!readTransform(go, desc, ctx)) {
            fail(label + ": " + ctx.error);
            return nullptr;
        }
        ctx.error = before;
    }
    if (desc.contains("components")) {
        if (!desc["components"].is_array()) return fail(label + ": \"components\" must be an array"), nullptr;
        if (desc["components"].size() > kMaxComponents)
            return fail(label + ": " + std::to_string(desc["components"].size()) + " components, at most " +
                        std::to_string(kMaxComponents)),
                   nullptr;
        // On a template copy these are added to the components that the template brought along.
        for (const auto& cs : desc["components"])
            if (!applyComponent(go, cs, inner, label)) return nullptr;
    }
    if (desc.contains("children")) {
        if (!desc["children"].is_array()) return fail(label + ": \"children\" must be an array"), nullptr;
        if (desc["children"].size() > kMaxChildren)
            return fail(label + ": " + std::to_string(desc["children"].size()) + " children, at most " +
                        std::to_string(kMaxChildren)),
                   nullptr;
        size_t i = 0;
        for (const auto& cs : desc["children"])
            if (!build(cs, go, inner, file, path + "/children[" + std::to_string(i++) + "]", depth)) return nullptr;
    }
    // Overrides come last, since they look up children and components that must already have been
    // built.
    if (desc.contains("overrides") && !applyOverrides(go, desc["overrides"], inner, label)) return nullptr;
    return go;
}

// Creates one component from its description, attaches it to go and sets its fields. scope is
// where its references start their search, and where opens the messages. Returns false on an
// unknown type, an unknown field or an unusable value.
bool SceneLoader::applyComponent(GameObject* go, const Json& cs, Scope* scope, const std::string& where) {
    if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string())
        return fail(where + ": every component needs a \"type\"");
    const std::string type = cs["type"].get<std::string>();
    auto comp = ComponentRegistry::instance().create(type);
    if (!comp) return fail(where + ": unknown component '" + excerpt(type) + "'");
    // The raw pointer stays good after the move below, as the component itself does not change its
    // place.
    Component* c = comp.get();
    go->components_.push_back(std::move(comp));
    c->go_ = go;
    // Searches from the innermost scope outwards and then the world, and the first match wins.
    // accept lets the search pass over an object that has the right name but does not suit the
    // caller. sceneLoad_ is read when the search runs, not when this function is made, so the
    // value given to resolve() applies to searches made there.
    ctx_.lookup = [this, scope](const std::string& name, const FieldContext::Accept& accept) -> GameObject* {
        for (Scope* s = scope; s; s = s->outer)
            for (GameObject* g : s->objects)
                if (g->name == name && (!accept || accept(g))) return g;
        for (auto& o : world_.objects())
            if (!o->destroyed() && o->name == name && (!sceneLoad_ || o->persistent()) && (!accept || accept(o.get())))
                return o.get();
        return nullptr;
    };
    for (auto it = cs.begin(); it != cs.end(); ++it) {
        if (it.key() == "type" || it.key() == "comment") continue;
        if (it.key() == "enabled") {
            if (!it->is_boolean()) return fail(where + ": " + type + ".enabled must be true or false");
            c->enabled_ = it->get<bool>();
            continue;
        }
        // A fresh context for each field keeps its error, refusal and pending references apart
        // from those of the other fields.
        FieldContext local;
        local.deferReferences = true;
        local.lookup = ctx_.lookup;
        if (!setField(*c, it.key(), *it, local)) return fail(where + ": " + local.error);
        if (local.refused) log::warn("{}: {}", where, local.refusal);
        reportUnknownHandler(*c, it.key(), *it, where);
        for (auto& p : local.pending) {
            // The reference is tried in resolve(), when the loader has moved on from this object,
            // so where is copied in to let a failure still name the file and the object.
            ctx_.pending.push_back([p, where](FieldContext& c2) {
                std::string before = c2.error;
                c2.error.clear();
                if (p(c2)) {
                    c2.error = before;
                    return true;
                }
                std::string why = c2.error;
                c2.error = before;
                return c2.fail(where + ": " + why);
            });
        }
    }
    return true;
}

// Changes fields inside a built object. A key such as Body/CarMover.speed splits into the child
// Body, the component CarMover and the field speed. Without a slash, or with "." before it, the
// component is looked for on root itself. The first key that cannot be applied ends the load.
bool SceneLoader::applyOverrides(GameObject* root, const Json& ov, Scope* scope, const std::string& where) {
    if (!ov.is_object()) return fail(where + ": \"overrides\" must map \"Child/Component.field\" to values");
    for (auto it = ov.begin(); it != ov.end(); ++it) {
        const std::string& key = it.key();
        // The last slash ends the object part, so Body/Wheel/CarMover.speed passes Body/Wheel to
        // findChild.
        const auto slash = key.rfind('/');
        const std::string objName = slash == std::string::npos ? "" : key.substr(0, slash);
        const std::string rest = slash == std::string::npos ? key : key.substr(slash + 1);
        // The dot is looked for after the slash, so a child called Wheel.L does not upset the
        // split.
        const auto dot = rest.find('.');
        if (dot == std::string::npos) return fail(where + ": override '" + excerpt(key) + "' needs Component.field");
        GameObject* target = objName.empty() || objName == "." ? root : root->findChild(objName);
        if (!target) return fail(where + ": override '" + excerpt(key) + "': no child '" + excerpt(objName) + "'");
        Component* c = target->getComponent(rest.substr(0, dot));
        if (!c)
            return fail(where + ": override '" + excerpt(key) + "': '" + excerpt(target->name) + "' has no " +
                        excerpt(rest.substr(0, dot)));
        if (rest.substr(dot + 1) == "enabled") {
            // A copy may switch a component of its template off (a model shown without its behaviour).
            if (!it->is_boolean()) return fail(where + ": override '" + excerpt(key) + "' must be true or false");
            c->enabled_ = it->get<bool>();
            continue;
        }
        FieldContext local;
        local.deferReferences = true;
        local.lookup = ctx_.lookup;
        if (!setField(*c, rest.substr(dot + 1), *it, local)) return fail(where + ": " + local.error);
        if (local.refused) log::warn("{}: override '{}': {}", where, key, local.refusal);
        reportUnknownHandler(*c, rest.substr(dot + 1), *it, where + ": override '" + excerpt(key) + "'");
        for (auto& p : local.pending) ctx_.pending.push_back(p);
    }
    return true;
}

// Binds the references that the build set aside. Call it after the build, once the objects they
// name exist; sceneLoad again decides whether the world search is limited to persistent objects.
// After a failed build it returns false at once and keeps the first error.
bool SceneLoader::resolve(bool sceneLoad) {
    if (!error_.empty()) return false;
    sceneLoad_ = sceneLoad;
    if (!ctx_.resolvePending()) return fail(ctx_.error);
    return true;
}

// Writes an object and its descendants with their current values. Objects that came from templates
// are written out in full, without a mention of the template, and the persistent flag is not
// included.
Json SceneLoader::toJson(const GameObject& go) {
    Json j;
    j["name"] = go.name;
    if (!go.tag.empty()) j["tag"] = go.tag;
    j["active"] = go.activeSelf();
    const Vec3 p = go.transform.localPosition();
    const Quat q = go.transform.localRotation();
    const Vec3 s = go.transform.localScale();
    j["position"] = {p.x, p.y, p.z};
    // The order is x, y, z, w, while the glm constructor takes w first.
    j["rotation"] = {q.x, q.y, q.z, q.w};
    j["scale"] = {s.x, s.y, s.z};
    Json comps = Json::array();
    for (auto& c : go.components()) {
        Json cj;
        cj["type"] = c->typeName();
        cj["enabled"] = c->enabled();
        // A local struct cannot capture cj, so it is given a pointer to it. Fields of the kind
        // "readonly" are left out.
        struct Dump : FieldVisitor {
            Json* out;
            void visit(const char* name, FieldAccess& f) override {
                if (std::string(f.kind()) != "readonly") (*out)[name] = f.get();
            }
        } dump;
        dump.out = &cj;
        c->fields(dump);
        comps.push_back(cj);
    }
    j["components"] = comps;
    Json kids = Json::array();
    for (auto* ch : go.children())
        if (!ch->destroyed()) kids.push_back(toJson(*ch));
    j["children"] = kids;
    return j;
}

}  // namespace dravio
