// An effect played through the library on the GE: a blade trail behind an element that moves
// along x, a lens flare at a fixed point and a screen quad in a corner, shown at two times.
#include <string>

#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

using namespace tarnfix;

namespace {

constexpr float kSpeed = 0.3f;  // of the trail's element along x, per update

// The three elements are built in code, so the pixels that the test expects can be worked out from
// the numbers in the helpers. The positions in pixelOf() go through the same camera_ and screen_
// that the effect is updated with.
class FrTrailEffectGeTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        registry_ = new FrNodeRegistry();
        FrSetRegistry(registry_);
        // These are the node types the elements use: 1 and 120 in trail(), 0 and 613 in flare(),
        // 611 in quad(). A helper that gains another type needs it in this list too, since the
        // fixture registers no others.
        for (int32_t type : {0, 1, 120, 611, 613}) {
            const FrNodeClassDesc* c = FrNodesFindClass(type);
            ASSERT_NE(c, nullptr);
            FrRegisterNodeClass(registry_, c->create, c->destroy, c->typeFn, c->size);
        }
        camera_ = new SvCamera;
        screen_ = new SvScreen;
        camera_->SetPosition(0, 0, 12);
        camera_->SetTarget(0, 0, 0);
        env_->camera = camera_;
        env_->screen = screen_;
    }
    void TearDown() override {
        // env_ outlives both objects here, so its pointers to them are cleared before the
        // references are released.
        env_->camera = nullptr;
        env_->screen = nullptr;
        camera_->Release();
        screen_->Release();
        delete registry_;
        FrClearRegistry();
        FrDrawRig::TearDown();
    }
    static FxNode node(int32_t type, std::vector<FxCell> cells) {
        return FxNode{type, FrNode::kVisible, 0.0f, -1.0f, std::move(cells)};
    }
    // A red blade from y 0 to y 1.5 behind an element moving along x.
    static FxElement trail() {
        // Cells 13 to 16 colour the edge at y 0, cells 24 to 27 the edge at y 1.5. Green and blue
        // stay 0 on both, so with a white texture the whole blade is plain red, which red()
        // depends on.
        std::vector<FxCell> b(36, fxInt(0));
        b[2] = fxFloat(-1.0f);
        b[3] = fxFloat(10.0f);
        // 15 samples of history and 14 steps between them: at 0.3 per update a full trail is 14 *
        // 0.3 = 4.2 units long.
        b[4] = fxInt(15);
        b[5] = fxInt(14);
        b[8] = fxInt(3);
        b[9] = b[20] = fxInt(-1);
        b[13] = b[24] = fxFloat(1.0f);
        b[16] = b[27] = fxFloat(1.0f);
        b[22] = fxFloat(1.5f);
        FxElement el;
        el.kind = 8;
        el.lists = {{0}};
        el.layers = {FxLayer{
            0,
            0,
            {node(1, {fxFloat(kSpeed), fxFloat(0), fxFloat(0), fxInt(0), fxInt(0), fxInt(0)}),
             node(120, b)}}};
        return el;
    }
    // A flare sprite at the source (-3, 2, 0), full size and alpha, with no glare.
    static FxElement flare() {
        const FxCell sprite = fxList(
            {fxInt(0),   fxFloat(0), fxFloat(0), fxFloat(-1), fxFloat(0), fxFloat(2),    fxFloat(1),
             fxFloat(2), fxFloat(2), fxFloat(1), fxFloat(1),  fxFloat(1), fxFloat(0.5f), fxFloat(1),
             fxFloat(1), fxFloat(1), fxFloat(1), fxFloat(1),  fxFloat(1), fxFloat(1)});
        FxElement el;
        el.kind = 8;
        el.lists = {{0}};
        el.layers = {
            FxLayer{0,
                    0,
                    {node(0, {fxFloat(-3), fxFloat(2), fxFloat(0), fxInt(0), fxInt(0)}),
                     node(613, {fxFloat(1), fxFloat(0), fxFloat(0), fxFloat(0), fxFloat(1),
                                fxFloat(1), fxFloat(1), fxInt(0), fxInt(0), fxList({sprite})})}}};
        return el;
    }
    // A blue quad over pixels (20, 20)-(80, 60) of the screen.
    static FxElement quad() {
        auto corner = [](float x, float y) {
            std::vector<FxCell> r(20, fxInt(0));
            // The record holds the position and the colour twice, here with equal values. The
            // colour runs from 0 to 255, unlike the 0 to 1 of the blade cells in trail().
            r[4] = r[6] = fxFloat(x);
            r[5] = r[7] = fxFloat(y);
            const float blue[4] = {0, 0, 255, 255};
            for (int k = 0; k < 4; ++k)
                r[size_t(10 + k)] = r[size_t(14 + k)] = fxFloat(blue[k]);
            return fxList(r);
        };
        std::vector<FxCell> p(27, fxInt(0));
        p[2] = fxInt(3);
        p[12] = p[13] = fxFloat(1.0f);
        // The corners go by column, both of the left edge and then both of the right, not around
        // the outline.
        p[22] = corner(20, 20);
        p[23] = corner(20, 60);
        p[24] = corner(80, 20);
        p[25] = corner(80, 60);
        FxElement el;
        el.kind = 8;
        el.lists = {{0}};
        el.layers = {FxLayer{0, 0, {node(611, p)}}};
        return el;
    }
    // The screen pixel of a world point.
    void pixelOf(float x, float y, int* px, int* py) const {
        const SvVector p{x, y, 0.0f, 1.0f};
        float sx = 0, sy = 0;
        // The result is cut down to whole pixels, so a probe should keep some distance from the
        // edge of a shape.
        SvProjectToScreenXY(screen_, &sx, &sy, camera_->GetViewMatrix(), &p);
        *px = int(sx);
        *py = int(sy);
    }
    bool red(float x, float y) const {
        int px, py;
        pixelOf(x, y, &px, &py);
        // Red is the low byte, then green and blue. The limits 200 and 60 leave room for small
        // differences in the drawn colour.
        const uint32_t c = shown(px, py);
        return (c & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && ((c >> 16) & 0xFF) < 60;
    }
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
    FrNodeRegistry* registry_ = nullptr;
};

TEST_F(FrTrailEffectGeTest, ABladeTrailFollowsItsElementPastAFlareAndAQuad) {
    GimImage g;
    g.format = 3;
    g.width = g.height = 16;
    g.texels.assign(256, 0xFFFFFFFFu);
    FxEntity en;
    en.elements = {trail(), flare(), quad()};
    FxEffect fx;
    fx.entities = {en};
    const Bytes native = buildNativeData({fx});
    const Bytes res = buildResourceData({{0, build(htex({htsf(gim(g))}))}});
    // The library works on these two buffers and the instance on the library. Declared in this
    // order, they are destroyed in reverse, users first.
    GuestBuffer nativeImage(native), resImage(res);
    FrLibrary library(nativeImage.data(), uint32_t(native.size()));
    ASSERT_NE(library.Load(resImage.data(), uint32_t(res.size()), 0), 0);
    FrEffectInstance instance(1.0f);
    ASSERT_EQ(instance.Start(&library, 0, 0, nullptr), 1);
    int flareX, flareY;
    pixelOf(-3.0f, 2.0f, &flareX, &flareY);
    for (int u = 1; u <= 20; ++u) {
        frame([&] {
            env_->FrameReset();
            instance.Update(env_, camera_, screen_, 0, 1.0f);
            instance.Draw();
            env_->Render(0xFFFFFFFFu, 1);
        });
        SvFinishFrame();
        // The other frames are not checked but must still run, as the trail is built from one
        // element position per update.
        if (u != 10 && u != 20)
            continue;
        EXPECT_TRUE(saveShown("blade_trail_" + std::to_string(u)));
        // The quad and the flare stay where they are.
        EXPECT_GT((shown(50, 40) >> 16) & 0xFF, 240u) << u;
        // Blue above 240 with red and green at 0 is the quad's colour, taken at its centre. Pixel
        // (10, 10) lies outside the quad and must stay black.
        EXPECT_EQ(shown(50, 40) & 0xFFFFu, 0u) << u;
        EXPECT_EQ(shown(10, 10) & 0xFFFFFFu, 0u) << u;
        EXPECT_EQ(shown(flareX, flareY) & 0xFFFFFFu, 0xFFFFFFu) << u;
        // The trail lies between its edges behind the element's last 15 steps.
        const float head = kSpeed * float(u - 1);
        // Half a unit behind the head is on the blade at both checks, one unit ahead is not
        // reached yet, and y 2 is above the upper edge at 1.5.
        EXPECT_TRUE(red(head - 0.5f, 0.75f)) << u;
        EXPECT_FALSE(red(head + 1.0f, 0.75f)) << u;
        EXPECT_FALSE(red(head - 0.5f, 2.0f)) << u;
        // At update 10 the head is at 0.3 * 9 = 2.7 and the samples still reach back to x 0, so x
        // 0.5 is red. At update 20 the head is at 5.7 and the oldest of 15 samples at 5.7 - 4.2 =
        // 1.5, so x 0.5 has dropped out.
        EXPECT_EQ(red(0.5f, 0.75f), u == 10) << u;
    }
}

}  // namespace
