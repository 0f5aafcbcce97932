// Pictures chosen at run time: decoded from image files (the download cache), refused with a
// logged reason when the file is missing, not an image or absurdly large, and drawn from the
// in-memory pixels in place of the asset texture.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "../../platform/temp_dir.hpp"
#include "engine/ui/texture_widget.hpp"
#include "ui_fixture.hpp"

namespace dravio::test {
namespace {

class TextureWidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        dir = dravio::testing::processTempDir() / "dravio_texture_widget";
        std::filesystem::create_directories(dir);
        GameObject* go = w().create("exitAd1", root);
        tile = go->addComponent<TextureWidget>();
        tile->setSize({200, 100});
        tile->texture = "ui/promo_placeholder";
    }
    std::filesystem::path writePng(const std::string& name, int width, int height) {
        std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
        for (int i = 0; i < width * height; ++i) {
            px[i * 4 + 0] =
                static_cast<unsigned char>(i % width * 255 / std::max(1, width - 1));  // red grows to the right
            px[i * 4 + 1] = 0;
            px[i * 4 + 2] =
                static_cast<unsigned char>(i / width * 255 / std::max(1, height - 1));  // blue grows downwards
            px[i * 4 + 3] = 255;
        }
        const auto path = dir / name;
        EXPECT_TRUE(stbi_write_png(path.string().c_str(), width, height, 4, px.data(), width * 4));
        return path;
    }
    std::filesystem::path dir;
    TextureWidget* tile = nullptr;
};

TEST_F(TextureWidgetTest, ShowsADecodedFileInsteadOfItsAssetTexture) {
    ui->afterRoutines();
    ASSERT_EQ(ui->drawList().cmds.size(), 1u);
    EXPECT_EQ(ui->drawList().cmds[0].texture, "ui/promo_placeholder");

    ASSERT_TRUE(tile->loadFile(writePng("tile.png", 8, 4)));
    ui->afterRoutines();
    const auto& cmd = ui->drawList().cmds.at(0);
    ASSERT_TRUE(cmd.image);
    EXPECT_TRUE(cmd.texture.empty());
    EXPECT_EQ(cmd.image->width, 8);
    EXPECT_EQ(cmd.image->height, 4);
    // Top row first: the first pixel is the top-left one (no red, no blue), the last the
    // bottom-right one (full red, full blue).
    EXPECT_EQ(cmd.image->rgba[0], 0);
    EXPECT_EQ(cmd.image->rgba[2], 0);
    EXPECT_EQ(cmd.image->rgba[cmd.image->rgba.size() - 4], 255);
    EXPECT_EQ(cmd.image->rgba[cmd.image->rgba.size() - 2], 255);

    tile->setImage(nullptr);
    ui->afterRoutines();
    EXPECT_EQ(ui->drawList().cmds.at(0).texture, "ui/promo_placeholder");
}

TEST_F(TextureWidgetTest, BadFilesAreRefusedAndTheOldPictureStays) {
    ASSERT_TRUE(tile->loadFile(writePng("good.png", 4, 4)));
    const auto shown = tile->image();
    { std::ofstream(dir / "broken.png") << "this is not a picture"; }
    std::string err;
    for (const auto& bad : {dir / "missing.png", dir / "broken.png", dir}) {
        EXPECT_FALSE(tile->loadFile(bad)) << bad;
        EXPECT_EQ(tile->image(), shown);
        EXPECT_EQ(TextureWidget::decodeFile(bad, err), nullptr);
        EXPECT_FALSE(err.empty());
    }
    EXPECT_EQ(TextureWidget::decodeFile(writePng("huge.png", 5000, 1), err), nullptr);
    EXPECT_NE(err.find("too large"), std::string::npos);

    auto lying = std::make_shared<UiImage>();
    lying->width = lying->height = 16;  // but no pixels
    tile->setImage(lying);
    EXPECT_EQ(tile->image(), shown);
}

}  // namespace
}  // namespace dravio::test
