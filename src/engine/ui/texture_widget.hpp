#pragma once
// TextureWidget — shows a picture that is chosen while the game runs: a cross-promotion tile,
// a downloaded banner. The picture is an asset path (`texture`), pixels already in memory
// (setImage), or an image file on disk such as one in the download cache (loadFile).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/ui_draw_list.hpp"
#include "engine/ui/widget.hpp"

namespace dravio {

class TextureWidget : public Widget {
    DRAVIO_COMPONENT(TextureWidget)
public:
    std::string texture;              // asset path; used when no in-memory image is set
    Vec4 color{1.f};                  // multiplied with the picture and the widget alpha
    Vec4 uvRect{0.f, 0.f, 1.f, 1.f};  // part of the picture shown: u0, v0, u1, v1

    void fields(FieldVisitor& v) override;
    void draw(UiDrawList& out) const override;
    bool showsInk() const override;

    void setTexture(const std::string& assetPath);
    // Pixels made or decoded at run time; null goes back to `texture`.
    void setImage(std::shared_ptr<const UiImage> image);
    const std::shared_ptr<const UiImage>& image() const { return image_; }
    // Decodes a PNG or JPEG file and shows it. On failure the error is logged, false is
    // returned and the widget keeps what it showed.
    bool loadFile(const std::filesystem::path& file);

    // Decodes an image file into pixels; null (with `error` set) when it cannot be read.
    static std::shared_ptr<UiImage> decodeFile(const std::filesystem::path& file, std::string& error);

private:
    std::shared_ptr<const UiImage> image_;
};

}  // namespace dravio
