// A multi-model's sprite sets handed to the menus: their textures as surfaces kept by the model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tarn/if/IfServer.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/menu/tests/BmIfMenuScreenSupport.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tools/tarnfixtures/BattleHudBuilder.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace {

using menutest::MenuScreenTest;

// The width and height of the image a texture hands out ({0, 0} without one).
std::pair<int, int> size(SvTextureSurface* t) {
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!t || !SvTextureEntryLookup(t, 0, &image, &clut) || !image)
        return {0, 0};
    return {image->desc.levels[0].width, image->desc.levels[0].rows};
}

class BmIfMenuKitTest : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        SvLinkSpriteObjects();
        // Slot 2's model: set 0 over a 4 x 4 white image, set 1 over the 8 x 12 digits.
        const std::vector<tarnfix::SpriteDesc> sets(
            2, tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
        const std::vector<tarnfix::SheetImage> images = {
            {"kit_white", tarnfix::whiteImage()}, {"kit_digits", tarnfix::digitStrip(8, 12, true)}};
        menutest::writeFile(root_, "data/resource/if/mlx", "if_mlx_common.mlx",
                            tarnfix::spriteSheetMlx(sets, images, {0, 1}));
        IfServer* server = IfServer::GetInstance();
        server->LoadResources(2, 3);
        for (int i = 0; i < 30 && !server->AreResourcesReady(2, 3); ++i)
            step();
        ASSERT_TRUE(server->AreResourcesReady(2, 3));
    }
    void TearDown() override {
        if (IfServer* server = IfServer::GetInstance())
            server->ReleaseResources(2, 3);
        for (int i = 0; i < 3; ++i)
            step();
        MenuScreenTest::TearDown();
    }
};

TEST_F(BmIfMenuKitTest, ATextureObjectOfASpriteSetBecomesOneSurfaceKeptByTheModel) {
    SvSprite* sprite = nullptr;
    SvTextureSurface* digits = nullptr;
    ASSERT_TRUE(BmIfModelSpriteSet(2, 1, &sprite, &digits));
    EXPECT_NE(sprite, nullptr);
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(std::string(digits->tag, 4), "HTSF");
    EXPECT_EQ(size(digits), std::make_pair(256, 16));  // the strip of 17 8 x 12 cells
    // Asked again, the same surface; set 0 has its own over the white image.
    SvTextureSurface* again = nullptr;
    ASSERT_TRUE(BmIfModelSpriteSet(2, 1, &sprite, &again));
    EXPECT_EQ(again, digits);
    SvTextureSurface* white = nullptr;
    ASSERT_TRUE(BmIfModelSpriteSet(2, 0, &sprite, &white));
    ASSERT_NE(white, nullptr);
    EXPECT_NE(white, digits);
    EXPECT_EQ(size(white), std::make_pair(4, 4));
    // A set past the model's sets takes the first set and its texture.
    SvTextureSurface* past = nullptr;
    ASSERT_TRUE(BmIfModelSpriteSet(2, 7, &sprite, &past));
    EXPECT_EQ(past, white);
    // A slot without a model hands out nothing.
    SvTextureSurface* none = digits;
    sprite = reinterpret_cast<SvSprite*>(&none);
    EXPECT_FALSE(BmIfModelSpriteSet(5, 1, &sprite, &none));
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
