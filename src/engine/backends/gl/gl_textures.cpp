/*
 * Hands out GL textures for two kinds of source: asset files, found by path in cache_, and
 * in-memory UiImage pictures, found by id in images_. Both are flipped vertically and sent with
 * their mipmaps through uploadWithMipmaps(). A source that cannot be used resolves to the shared
 * white_ texture, so loops that change or delete the textures in cache_ have to step over it.
 * Picture textures are kept up to date by version number, and a sweep in get() frees them after
 * their picture is gone.
 */
#include "engine/backends/gl/gl_textures.hpp"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/files/file_io.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mip_chain.hpp"

namespace dravio::gl {

namespace {

// The bound texture's pixels and its mipmaps (made here rather than by the driver: see
// mip_chain.hpp).
void uploadWithMipmaps(int w, int h, const std::vector<unsigned char>& rgba) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::vector<MipLevel> levels = smallerMipLevels(w, h, rgba);
    for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, levels[i].rgba.data());
    // The mipmap filter needs every level up to this limit to exist. It also puts out of use the
    // leftover levels when a texture is refilled with a smaller picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()));
}

}  // namespace

TextureCache::TextureCache(float maxAnisotropy) {
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The driver's limit has to be known before setMaxAnisotropy() clamps to it. No texture is
    // cached yet, so that call just sets the value load() will apply.
    if (hasExtension("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &driverAnisotropy_);
    setMaxAnisotropy(maxAnisotropy);
}

// Asking for 16 where the driver allows 8 gives 8, and anything below 1 gives 1. A change reaches
// the file textures only, as upload() sets no anisotropy on pictures.
void TextureCache::setMaxAnisotropy(float maxAnisotropy) {
    const float a = std::clamp(maxAnisotropy, 1.f, std::max(driverAnisotropy_, 1.f));
    if (a == anisotropy_) return;
    anisotropy_ = a;
    if (driverAnisotropy_ <= 1.f) return;
    for (auto& [path, t] : cache_) {
        if (t == white_) continue;
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
    }
}

TextureCache::~TextureCache() {
    // white_ can sit under many paths, so it is left for a single delete at the end. A texture
    // held in both maps is deleted twice, which GL ignores for a name no longer in use.
    for (auto& [path, t] : cache_)
        if (t != white_) glDeleteTextures(1, &t);
    for (auto& [id, u] : images_) glDeleteTextures(1, &u.tex);
    glDeleteTextures(1, &white_);
}

size_t TextureCache::bytes() const {
#if defined(__EMSCRIPTEN__)
    return 0;  // WebGL 2 has no way to ask a texture its size; the page's figures leave it out
#else
    // Measuring binds each texture in turn, so the binding found here is put back at the end.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    size_t total = 0;
    auto add = [&](GLuint t) {
        glBindTexture(GL_TEXTURE_2D, t);
        // Stops at the first level without an image; w and h start at 0 and stay there if the
        // query fails. A 4x4 texture with 2x2 and 1x1 levels counts (16 + 4 + 1) * 4 = 84 bytes.
        for (GLint level = 0;; ++level) {
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
            if (w <= 0 || h <= 0) break;
            total += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        }
    };
    std::set<GLuint> seen;  // a run-time picture put under a name is counted once
    for (const auto& [path, t] : cache_)
        if (seen.insert(t).second) add(t);
    for (const auto& [id, u] : images_)
        if (seen.insert(u.tex).second) add(u.tex);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return total;
#endif
}

GLuint TextureCache::get(const std::string& assetPath) {
    if (assetPath.empty()) return white_;
    auto it = cache_.find(assetPath);
    if (it != cache_.end()) return it->second;
    const GLuint t = load(assetPath);
    // A failed load is stored as white_ as well, so later calls with that path neither read the
    // file nor log again.
    cache_.emplace(assetPath, t);
    return t;
}

namespace {
// The largest texture file read, bytes.
constexpr size_t kMaxTextureFileBytes = 64u << 20;
}  // namespace

GLuint TextureCache::load(const std::string& assetPath) {
    // A picture a camera draws at run time: blank until its first drawing takes the name.
    if (assetPath.rfind("rt/", 0) == 0) return white_;
    if (!isSafeAssetPath(assetPath)) {
        log::error("texture '{}' refused: it must be a path inside the game's data", assetPath);
        return white_;
    }
    const std::string file = Assets::file(assetPath, ".png").string();
    // Only a regular file, and only up to a size no texture of the game comes near.
    std::string bytes, why;
    if (readFileLimited(file, kMaxTextureFileBytes, bytes, why) != FileRead::Ok) {
        log::error("texture '{}' ({}) cannot be read: {}", assetPath, Assets::displayName(assetPath, ".png"),
                   why.empty() ? "no such file" : why);
        return white_;
    }
    int w = 0, h = 0, n = 0;
    // The 64 MiB cap fits in an int, so the cast keeps the size. The final 4 asks for RGBA
    // whatever the file holds.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        log::error("texture '{}' ({}) cannot be read: {}", assetPath, Assets::displayName(assetPath, ".png"),
                   stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
        return white_;
    }
    // Images are stored top row first; texture coordinates count v up from the bottom.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> flipped(row * static_cast<size_t>(h));
    // With h = 3, file row 0 lands in row 2 and row 2 in row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[row * static_cast<size_t>(h - 1 - y)], data + row * y, row);
    stbi_image_free(data);

    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    uploadWithMipmaps(w, h, flipped);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates outside 0..1 tile the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (driverAnisotropy_ > 1.f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy_);
    log::debug("texture '{}' loaded, {}x{}", assetPath, w, h);
    return t;
}

GLuint TextureCache::get(const std::shared_ptr<const UiImage>& image) {
    // The byte count must match because upload() copies height rows of width * 4 bytes: a 2x3
    // picture needs 24, and with fewer the copy would read past the end.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)
        return white_;
    auto it = images_.find(image->id);
    // An expired entry belonged to a picture that is gone, so even under the same id its version
    // says nothing about this one.
    if (it != images_.end() && !it->second.image.expired()) {
        if (it->second.version != image->version) {
            // Refilling the same texture keeps its name valid for code that already holds it.
            upload(*image, it->second.tex);
            it->second.version = image->version;
        }
        return it->second.tex;
    }
    // Drop the textures of images that are gone before making new ones (downloaded pictures
    // come and go; the toolkit's shapes stay).
    if (++uploadsSinceSweep_ >= 16) {
        uploadsSinceSweep_ = 0;
        for (auto e = images_.begin(); e != images_.end();) {
            if (e->second.image.expired()) {
                glDeleteTextures(1, &e->second.tex);
                // erase() returns the next entry, so only the other branch steps on.
                e = images_.erase(e);
            } else {
                ++e;
            }
        }
        // The sweep may have erased the entry `it` pointed to and deleted its texture.
        it = images_.find(image->id);
    }
    Uploaded u;
    // An expired entry still under this id hands over its texture; overwriting the entry below
    // would otherwise lose the name without deleting it.
    u.tex = upload(*image, it != images_.end() ? it->second.tex : 0);
    u.version = image->version;
    // Held weakly, so the cache does not keep the picture alive.
    u.image = image;
    images_[image->id] = u;
    return u.tex;
}

// With `into` at 0 a new texture is made; otherwise that one is redefined, and the new picture may
// have another size.
GLuint TextureCache::upload(const UiImage& image, GLuint into) {
    // Same orientation as the asset images: stored top row first, v counts up from the bottom.
    const size_t row = static_cast<size_t>(image.width) * 4;
    std::vector<unsigned char> flipped(row * static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[row * static_cast<size_t>(image.height - 1 - y)], image.rgba.data() + row * y, row);
    GLuint t = into;
    if (!t) glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    uploadWithMipmaps(image.width, image.height, flipped);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped so that filtering at a border does not blend in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace dravio::gl
