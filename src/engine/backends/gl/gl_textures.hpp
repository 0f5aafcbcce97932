#pragma once
// Images from the game's data as GL textures, loaded once per path. A missing or broken image
// is reported once and drawn as plain white, so the surface keeps its colour.
#include "engine/backends/gl/gl_api.hpp"

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/ui_draw_list.hpp"

namespace dravio::gl {

class TextureCache {
public:
    // `maxAnisotropy` caps the anisotropic filtering of world textures (1: none; the driver's
    // own limit applies too).
    explicit TextureCache(float maxAnisotropy = 1.f);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an asset path ("textures/road" -> assets/textures/road.png).
    GLuint get(const std::string& assetPath);
    // The texture of pixels made at run time (UI shapes, downloaded pictures), uploaded again
    // when the image's version changes; textures of images nobody holds any more are freed.
    GLuint get(const std::shared_ptr<const UiImage>& image);
    GLuint white() const { return white_; }
    // Makes `name` stand for a texture drawn at run time (a mirror's picture), owned by the caller.
    void put(const std::string& name, GLuint tex) { cache_[name] = tex; }
    size_t size() const { return cache_.size(); }
    // Bytes of the pixels of every texture held, all mip levels (asks the driver for the sizes).
    size_t bytes() const;
    // The anisotropy set on world textures (1: plain trilinear filtering).
    float anisotropy() const { return anisotropy_; }
    // Changes it for the textures loaded so far and those still to come.
    void setMaxAnisotropy(float maxAnisotropy);

private:
    GLuint load(const std::string& assetPath);
    struct Uploaded {
        GLuint tex = 0;
        uint32_t version = 0;
        std::weak_ptr<const UiImage> image;
    };
    GLuint upload(const UiImage& image, GLuint into);
    std::unordered_map<std::string, GLuint> cache_;
    std::unordered_map<uint64_t, Uploaded> images_;
    size_t uploadsSinceSweep_ = 0;
    GLuint white_ = 0;
    float driverAnisotropy_ = 1.f;  // the most the driver offers
    float anisotropy_ = 1.f;
};

}  // namespace dravio::gl
