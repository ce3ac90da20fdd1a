// A text box drawn through the graphics library and the GE into the frame buffer, written as a
// PNG screenshot and checked by its frame hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/backend/Backend.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvFont.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace {

// Puts text through the graphics library into a real frame buffer instead of a recorder, so it has
// to bring up the system heap, the settings and the object and texture layers itself before
// start().
class VokTextScreenTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_EQ(kdtest::startSystemHeap(), 1);
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        start();
    }
    void TearDown() override {
        // The base class is torn down first, while the layers, the settings and the heap still
        // exist. The heap goes last, after it has ceased to be the default.
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        SvSetTextureLayer(nullptr);
        KdSystemTermSettings();
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
};

TEST_F(VokTextScreenTest, ABoxOfTextOnTheScreen) {
    auto font = std::make_unique<tarnfix::GuestBuffer>(
        tarnfont::buildFontBinary(tarnfont::patternFont({0x817E, 0x82A0, 0x82A2, 0x8341})));
    auto* system = new TaskSystem();
    auto* root = new Task(system);
    auto* text = new VokText(root, font->data(), uint32_t(font->size()));
    ASSERT_NE(text->State() & VokText::kReady, 0u);
    auto* box = new VokTextBox(24, 4);
    box->originX = 16.0f;
    box->originY = 20.0f;
    box->width = 448.0f;
    // The first line has white text and a green word, the second has kana with a red decoration,
    // and the third is centred at size 32.
    box->Print(
        "@LL18:@FS16:Tarn @FCff00ff00:text@FCi:@N@DT1:@DCffff0000:\x82\xa0\x82\xa2\x83\x41@N"
        "@LT1:@FS32:Big");
    auto* env = new SvEnv(16);
    SvSetCurrentEnv(env);
    frame([&] {
        // Registration comes before Draw so that the kana are in the cache texture when their
        // sprites are built. It also leaves a state flag set that EndFrame clears, so a frame
        // pairs the two calls.
        text->RegisterGlyphs();
        SvMatrix m;
        SvMtxIdentity(&m);
        m.m[3][2] = -1.0f;  // in front of the 2D projection's near plane
        SvEnv::SetMatrix(env, &m);
        box->Draw();
        env->Render(0xFFFFFFFFu, 0);
        text->EndFrame();
    });
    // The picture is 480 by 272 pixels, but its rows lie 512 pixels apart in memory.
    const host::FrameView view{guest::toHost<uint8_t>(device_->displayBuffer), 480, 272, 512, 3};
    const std::vector<uint8_t> rgba = host::frameToRgba(view);
    std::filesystem::create_directories(TEST_TMP_ROOT);
    const std::string path = std::string(TEST_TMP_ROOT) + "/text_box.png";
    std::string error;
    EXPECT_TRUE(host::writePng(path, rgba.data(), 480, 272, &error)) << error;
    // The first glyph's edge column is lit in white; the green word and the red shadow show.
    EXPECT_EQ(shown(16, 25) & 0xFFFFFFu, 0xFFFFFFu);
    // Pixels have red in the low byte, so 0x00FF00 is green and 0x0000FF red. At size 16 a glyph
    // is 8 wide: the green word starts at 16 + 5 x 8 = 56 and ends at 88, mostly inside the first
    // window.
    int green = 0, red = 0;
    for (int y = 20; y < 36; ++y)
        for (int x = 60; x < 110; ++x)
            green += (shown(x, y) & 0xFFFFFFu) == 0x00FF00u;
    for (int y = 40; y < 60; ++y)
        for (int x = 16; x < 70; ++x)
            red += (shown(x, y) & 0xFFFFFFu) == 0x0000FFu;
    EXPECT_GT(green, 20);
    EXPECT_GT(red, 20);
    // The counts above tell roughly what went wrong, while the hash covers the frame as a whole.
    // After an intended change in drawing, compare the PNG before taking over the new value.
    EXPECT_EQ(host::frameHash(view), 14929138883849897670ull) << std::hex << host::frameHash(view);
    // The current environment is unset before its release so that nothing refers to it afterwards.
    // The box goes before the text manager because its destructor gives its styles back to that
    // manager.
    SvSetCurrentEnv(nullptr);
    env->Release();
    delete box;
    delete text;
    delete root;
    delete system;
}

TEST_F(VokTextScreenTest, ABoxDrawnThroughATranslatedMatrixIsMovedOnce) {
    auto font = std::make_unique<tarnfix::GuestBuffer>(
        tarnfont::buildFontBinary(tarnfont::patternFont({0x817E})));
    auto* system = new TaskSystem();
    auto* root = new Task(system);
    auto* text = new VokText(root, font->data(), uint32_t(font->size()));
    ASSERT_NE(text->State() & VokText::kReady, 0u);
    auto* box = new VokTextBox(24, 1);
    box->originX = 16.0f;
    box->originY = 20.0f;
    box->Print("@FS16:Tarn");
    auto* env = new SvEnv(16);
    SvSetCurrentEnv(env);
    frame([&] {
        text->RegisterGlyphs();
        SvMatrix m;
        SvMtxIdentity(&m);
        // The box's origin (16, 20) moves to (116, 80). Applied twice, the matrix would put the
        // text at (216, 140), which lies in the window that must stay dark.
        m.m[3][0] = 100.0f;
        m.m[3][1] = 60.0f;
        m.m[3][2] = -1.0f;
        SvEnv::SetMatrix(env, &m);
        box->Draw();
        env->Render(0xFFFFFFFFu, 0);
        text->EndFrame();
    });
    // Counts the pixels that are not black in a rectangle whose right and lower edges are
    // excluded.
    const auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (shown(x, y) & 0xFFFFFFu) != 0;
        return n;
    };
    // The text stands at its origin moved by the matrix, not by twice the matrix.
    EXPECT_EQ(shown(116, 85) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_GT(lit(116, 80, 180, 100), 50);
    EXPECT_EQ(lit(200, 130, 300, 170), 0);
    // This strip contains the untranslated origin at x = 16, so text that ignored the matrix would
    // show up here.
    EXPECT_EQ(lit(0, 0, 110, 272), 0);
    SvSetCurrentEnv(nullptr);
    env->Release();
    delete box;
    delete text;
    delete root;
    delete system;
}

}  // namespace
