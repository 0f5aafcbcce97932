/*
 * Draws a picture from one of two sources: pixels held in image_ or, when there are none, the
 * asset named by texture. loadFile gets pixels through decodeFile and setImage takes them ready
 * made; both leave the current picture alone when the new one is rejected. draw and showsInk share
 * the same tests on source and alpha, and draw also wants a screen box of positive size.
 */
#include "engine/ui/texture_widget.hpp"

#include <stb_image.h>

#include <cstring>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/files/file_io.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(TextureWidget);

namespace {
// Largest picture side accepted from a file; a downloaded tile is far smaller.
constexpr int kMaxImageSide = 4096;
// The largest picture file read, bytes: a 4096-pixel square PNG is rarely past a few megabytes.
constexpr size_t kMaxImageFileBytes = 64u << 20;
}  // namespace

void TextureWidget::fields(FieldVisitor& v) {
    Widget::fields(v);
    v("texture", texture).unit("asset path").about("picture, used when no in-memory image is set");
    v("color", color).unit("colour").about("multiplied with the picture and the widget alpha");
    v("uvRect", uvRect).unit("texture units").about("part of the picture shown: u0, v0, u1, v1");
}

// The pixels have to go as well, because draw prefers image_ and would never reach the new path.
void TextureWidget::setTexture(const std::string& assetPath) {
    texture = assetPath;
    image_.reset();
}

void TextureWidget::setImage(std::shared_ptr<const UiImage> image) {
    // Four bytes per pixel: a 2x3 picture must bring exactly 24. The cast comes first so that the
    // product is computed in size_t and not in int. Null skips the check and clears image_.
    if (image && (image->width <= 0 || image->height <= 0 ||
                  image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4)) {
        log::error("texture widget '{}': ignored an image whose size does not match its pixels", gameObject().name);
        return;
    }
    image_ = std::move(image);
}

std::shared_ptr<UiImage> TextureWidget::decodeFile(const std::filesystem::path& file, std::string& error) {
    // Only a regular file, and only up to a size no picture of the game comes near.
    std::string bytes, why;
    switch (readFileLimited(file, kMaxImageFileBytes, bytes, why)) {
        case FileRead::Ok: break;
        case FileRead::Missing: error = "no image file '" + file.string() + "'"; return nullptr;
        case FileRead::Refused: error = why; return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // The limit given to the read, 67,108,864 bytes, is far below the largest int.
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // Reads just the header, so the sides can be checked before memory is taken for the pixels.
    if (!stbi_info_from_memory(data, len, &w, &h, &n)) {
        error =
            "'" + file.string() + "' is not a readable image: " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        error = "'" + file.string() + "' is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, too large";
        return nullptr;
    }
    // The final 4 asks for four channels whatever the file holds, which gives the layout setImage
    // insists on; n still reports the file's own channel count.
    unsigned char* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!px) {
        error =
            "'" + file.string() + "' could not be decoded: " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return nullptr;
    }
    auto img = std::make_shared<UiImage>();
    img->width = w;
    img->height = h;
    img->id = UiImage::nextId();
    img->rgba.resize(static_cast<size_t>(w) * h * 4);
    // The picture keeps its own copy, so stb's buffer can be released right here with stb's own
    // function.
    std::memcpy(img->rgba.data(), px, img->rgba.size());
    stbi_image_free(px);
    return img;
}

bool TextureWidget::loadFile(const std::filesystem::path& file) {
    std::string err;
    auto img = decodeFile(file, err);
    if (!img) {
        log::error("texture widget '{}': {}", gameObject().name, err);
        return false;
    }
    image_ = std::move(img);
    return true;
}

bool TextureWidget::showsInk() const {
    return (image_ || !texture.empty()) && color.w * tint.w * placement().alpha > 0.f;
}

void TextureWidget::draw(UiDrawList& out) const {
    if (!image_ && texture.empty()) return;
    Vec4 c = color * tint;
    // Only the fourth component is faded: 0.5 in color, 1 in tint and a placement alpha of 0.5
    // give 0.25.
    c.w *= placement().alpha;
    if (c.w <= 0.f) return;
    const ScreenBox b = screenBox();
    if (b.size.x <= 0.f || b.size.y <= 0.f) return;
    UiDrawCmd cmd;
    cmd.kind = UiDrawCmd::Kind::Quad;
    cmd.center = b.center;
    cmd.size = b.size;
    cmd.rotationDeg = b.rotationDeg;
    cmd.color = c;
    cmd.uvRect = uvRect;
    // The command carries one source, never both.
    if (image_)
        cmd.image = image_;
    else
        cmd.texture = texture;
    out.cmds.push_back(std::move(cmd));
}

}  // namespace dravio
