// The scene controller's screen objects drawn through the software GE: a screen quad shows
// capture texture A in its rectangle, the cut-in picture shows texture B in its frame strip with
// faded ends, and the burst fades in over the screen and shrinks; unbound, none draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "standard/app/tests/GeFrameHarness.h"
#include "standard/gmsc/CutInPicture.h"
#include "standard/gmsc/GmscGraphicResource.h"
#include "standard/gmsc/SceneDrawables.h"
#include "standard/gmsc/ScreenQuad.h"
#include "standard/gmsc/tests/SceneFileTest.h"

namespace {

class ScreenObjects : public SceneFileTest {
  protected:
    void SetUp() override {
        SceneFileTest::SetUp();
        ge_.StartGe();
        ge_.CollectSceneLinks();
        g_ = new GmscGraphicResource(heap_, heap_, heap_, heap_);
        ASSERT_EQ(g_->CreateCaptureTextures(), 1);
    }
    void TearDown() override {
        delete g_;
        ge_.StopGe();
        SceneFileTest::TearDown();
    }
    // One frame on black with what `draw` links.
    template <typename F>
    std::vector<uint8_t> Frame(F draw) {
        ge_.BeginFrame(0x000000);
        draw();
        GeFrameHarness::DrawLinked();
        return ge_.EndFrame();
    }
    // Columns x0..x1-1 of a capture texture's picture set to a 16-bit pixel.
    static void Fill(const GmscCaptureTexture& t, int32_t x0, int32_t x1, uint16_t value) {
        auto* p = reinterpret_cast<uint16_t*>(t.pixels);
        for (int32_t y = 0; y < t.height; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                p[y * t.lineWidth + x] = value;
            }
        }
    }
    static int32_t Lit(const std::vector<uint8_t>& rgba) {
        int32_t n = 0;
        for (int32_t y = 0; y < 272; ++y) {
            for (int32_t x = 0; x < 480; ++x) {
                n += GeFrameHarness::Pixel(rgba, x, y) != 0 ? 1 : 0;
            }
        }
        return n;
    }

    GeFrameHarness ge_;
    GmscGraphicResource* g_ = nullptr;
};

// Texture A's 240 x 136 picture (white left half, black right half) fills the quad's rectangle;
// an unbound quad takes no rectangle and draws nothing, nor does one unbound again.
TEST_F(ScreenObjects, AScreenQuadShowsTextureAInItsRectangle) {
    Fill(g_->CaptureTexture(0), 0, 120, 0xFFFF);
    Fill(g_->CaptureTexture(0), 120, 240, 0x0000);
    ScreenQuad q;
    q.SetRect(100, 50, 300, 150);
    EXPECT_EQ(Lit(Frame([&] { q.Draw(); })), 0);
    q.Bind(nullptr);
    EXPECT_EQ(q.Bound(), 0);
    ScreenPolygonBinding a;
    ASSERT_EQ(g_->GetCaptureTextureA(&a), 1);
    q.Bind(&a);
    ASSERT_EQ(q.Bound(), 1);
    EXPECT_EQ(Lit(Frame([&] { q.Draw(); })), 0);  // no rectangle yet
    q.SetRect(100, 50, 300, 150);
    const std::vector<uint8_t> shown = Frame([&] { q.Draw(); });
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 150, 100), 0xFFFFFFu);
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 195, 60), 0xFFFFFFu);
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 205, 100), 0u);  // the picture's right half
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 98, 100), 0u);
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 150, 152), 0u);
    EXPECT_NEAR(Lit(shown), 100 * 100, 300);
    q.Unbind();
    EXPECT_EQ(Lit(Frame([&] { q.Draw(); })), 0);
}

// Texture B (210 x 100 in a 256 x 128 texture) as the frame strip at (100, 50): white through
// its middle, fading to nothing at both ends, 210 x 100 in all; the drawable keeps its sort key
// and is enabled only while bound.
TEST_F(ScreenObjects, TheCutInPictureShowsTextureBInItsFrame) {
    Fill(g_->CaptureTexture(1), 0, 210, 0xFFFF);
    CutInPicture c;
    const CutInPictureBinding none{g_->GetCaptureTable(1), 0};
    c.Bind(&none);
    EXPECT_EQ(c.Bound(), 0);
    CutInPictureBinding b;
    ASSERT_EQ(g_->GetCaptureTextureB(&b), 1);
    c.Bind(&b);
    ASSERT_EQ(c.Bound(), 1);
    EXPECT_EQ(c.Frame().Vertex(0).y, 128.0f);
    EXPECT_FLOAT_EQ(c.Frame().Vertex(11).u, 209.0f / 256.0f);
    EXPECT_FLOAT_EQ(c.Frame().Vertex(0).v, 99.0f / 128.0f);
    EXPECT_EQ(c.Drawable().StripLength(), 3);
    EXPECT_TRUE(c.Drawable().IsEnabled());
    c.SetSortKey(0x0d120000u);
    EXPECT_EQ(c.Drawable().GetSortKey(), 0x0d120000u);
    c.SetPosition(100.0f, 50.0f);
    const std::vector<uint8_t> shown = Frame([&] { c.Draw(); });
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 205, 100), 0xFFFFFFu);
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 135, 60), 0xFFFFFFu);
    EXPECT_LT(GeFrameHarness::Pixel(shown, 101, 100) & 0xFF, 0x30u);
    EXPECT_LT(GeFrameHarness::Pixel(shown, 308, 100) & 0xFF, 0x30u);
    EXPECT_GT(GeFrameHarness::Pixel(shown, 115, 100) & 0xFF, 0x60u);
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 98, 100), 0u);
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 205, 152), 0u);
    EXPECT_EQ(GeFrameHarness::Pixel(shown, 205, 48), 0u);
    c.Unbind();
    EXPECT_FALSE(c.Drawable().IsEnabled());
    EXPECT_EQ(Lit(Frame([&] { c.Draw(); })), 0);
}

// A white burst with fade-in 4: nothing while idle or at alpha 0, then brighter each step until
// the whole screen is white on the fourth; shrinking, it lights no pixel past its radius, which
// falls to 0, and once done it draws nothing. Unbound it neither steps nor draws.
TEST_F(ScreenObjects, TheBurstDrawnFadesInThenShrinks) {
    ScreenBurst unbound;
    unbound.Start(4, 8);
    unbound.Step();
    EXPECT_EQ(Lit(Frame([&] { unbound.Draw(); })), 0);

    ScreenBurst b;
    const ScreenFanBinding white{0x4c0000u, -1, 0xFFFFFFFFu};
    b.Bind(&white);
    EXPECT_EQ(Lit(Frame([&] { b.Draw(); })), 0);  // idle
    b.Start(4, 8);
    b.Step();
    ASSERT_EQ(b.Phase(), 2);
    EXPECT_EQ(Lit(Frame([&] { b.Draw(); })), 0);  // alpha 0
    uint32_t last = 0;
    for (int32_t i = 0; i < 4; ++i) {
        b.Step();
        const std::vector<uint8_t> f = Frame([&] { b.Draw(); });
        const uint32_t centre = GeFrameHarness::Pixel(f, 240, 136) & 0xFF;
        EXPECT_GT(centre, last) << i;
        EXPECT_EQ(GeFrameHarness::Pixel(f, 2, 2), GeFrameHarness::Pixel(f, 240, 136)) << i;
        last = centre;
    }
    EXPECT_EQ(last, 0xFFu);
    EXPECT_EQ(b.Phase(), 3);
    int32_t radius = 600;
    for (int32_t i = 0; i < 8; ++i) {
        b.Step();
        EXPECT_LE(b.Radius(), radius);
        radius = b.Radius();
        const std::vector<uint8_t> f = Frame([&] { b.Draw(); });
        if (radius + 2 < 240) {
            EXPECT_EQ(GeFrameHarness::Pixel(f, 240 + radius + 2, 136), 0u) << i;
            EXPECT_EQ(GeFrameHarness::Pixel(f, 240 - radius - 2, 136), 0u) << i;
        }
        if (radius > 20) {
            EXPECT_NE(GeFrameHarness::Pixel(f, 240, 136), 0u) << i;
        }
    }
    EXPECT_EQ(b.Radius(), 0);
    EXPECT_EQ(b.Phase(), 4);
    EXPECT_EQ(Lit(Frame([&] { b.Draw(); })), 0);
}

}  // namespace
