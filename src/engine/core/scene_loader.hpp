#pragma once
// Builds scene objects from data. An object is
//
//   { "name": "body", "tag": "body", "active": true, "persistent": false,
//     "position": [0, 0, 0], "rotation": [pitch, yaw, roll] or [x, y, z, w], "scale": [1, 1, 1],
//     "components": [ { "type": "CarMover", "enabled": false, "carWidth": 6.4, ... } ],
//     "children": [ ... ] }
//
// or a copy of a template: { "template": "cars/car0", "name": ..., "position": ..., and
// "overrides": { "Child/Component.field": value } }. A scene file is { "objects": [ ... ] }.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fields.hpp"

namespace dravio {

class GameObject;
class World;
class Component;

class SceneLoader {
public:
    SceneLoader(World& world, std::string fileLabel);
    ~SceneLoader();

    // Builds the objects of a scene file's "objects" array, detached from the world.
    bool buildScene(const Json& sceneJson);
    // Builds one object tree (a template or a live object's data) under `parent`.
    GameObject* buildTree(const Json& desc, GameObject* parent);
    // Resolves every reference: inside each template's own tree first, then the scene being
    // built, then the world's persistent (scene: false) or all (scene: true) objects.
    bool resolve(bool sceneLoad);

    // The built objects in creation order; the caller hands them to the world.
    std::vector<std::unique_ptr<GameObject>> takeObjects();
    const std::string& error() const { return error_; }

    // Sets one field of a component from data, with the loader's error text on failure.
    static bool setField(Component& c, const std::string& field, const Json& value, FieldContext& ctx);
    // Data form of a live object and its subtree (used for copies of live objects).
    static Json toJson(const GameObject& go);

private:
    struct Scope;
    GameObject* build(const Json& desc, GameObject* parent, Scope* scope, const std::string& file,
                      const std::string& path, int depth);
    bool applyComponent(GameObject* go, const Json& desc, Scope* scope, const std::string& where);
    bool applyOverrides(GameObject* root, const Json& overrides, Scope* scope, const std::string& where);
    bool fail(const std::string& msg);

    World& world_;
    std::string file_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    FieldContext ctx_;
    std::string error_;
    bool sceneLoad_ = false;
    int nesting_ = 0;  // objects being built inside each other right now
};

}  // namespace dravio
