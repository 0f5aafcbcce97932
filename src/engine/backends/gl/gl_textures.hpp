#pragma once
// Images from the game's data as GL textures, loaded once per path. A missing or broken image
// is reported once and drawn as plain white, so the surface keeps its colour.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace dravio::gl {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an asset path ("textures/road" -> assets/textures/road.png).
    GLuint get(const std::string& assetPath);
    GLuint white() const { return white_; }
    size_t size() const { return cache_.size(); }

private:
    GLuint load(const std::string& assetPath);
    std::unordered_map<std::string, GLuint> cache_;
    GLuint white_ = 0;
    float anisotropy_ = 1.f;
};

}  // namespace dravio::gl
