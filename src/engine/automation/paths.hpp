#pragma once
// Field paths of the automation contract:
//   Object/Component.field   #tag/Component.field   @Component/Component.field
//   Class.staticField        (GameStateManager.gameState, Time.timeScale)
//   Object.active | activeInHierarchy | position | localPosition | localScale | rotation | text
//   (after a name, #tag or @Component)
//   sel[]/Component.field   sel[].property   (every object the selector matches, in creation
//   order: [{"name": ..., "value": ...}, ...]; read-only)
// Names cover every object of the scene, active or not, and the persistent ones.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.hpp"

namespace dravio {

class GameObject;

namespace automation {

// The value at a path; nullopt (with `error` set) when the path does not resolve.
std::optional<Json> readPath(const std::string& path, std::string& error);

// Reads the paths of one inspect line: each selector (a name, "#tag", "@Component", and each
// "sel[]" list) is resolved once, however many of the line's paths name it. The world must not
// change while one reader is in use.
class PathReader {
public:
    std::optional<Json> read(const std::string& path, std::string& error);

private:
    GameObject* one(const std::string& selector);
    const std::vector<GameObject*>& every(const std::string& selector);
    std::unordered_map<std::string, GameObject*> one_;
    std::unordered_map<std::string, std::vector<GameObject*>> every_;
};
// Writes a value; false (with `error` set) when the path does not resolve or the value is wrong.
bool writePath(const std::string& path, const Json& value, std::string& error);
// The object named by a selector: a name, "#tag" or "@Component".
GameObject* findSelector(const std::string& selector);

}  // namespace automation
}  // namespace dravio
