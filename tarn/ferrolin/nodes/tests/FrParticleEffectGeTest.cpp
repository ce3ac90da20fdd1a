// A particle effect played through the library on the GE: a sprite particle node with an
// atlas animation over an "HTEX" texture, coloured by a colour key fade of its element.
#include <cstdio>
#include <string>

#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

using namespace tarnfix;

namespace {

// Owns the registry that FrSetRegistry publishes, so it has to stand before play() starts an
// instance and has to outlive that instance.
class FrParticleEffectGeTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        registry_ = new FrNodeRegistry();
        FrSetRegistry(registry_);
        // As the effect server registers them: from the folder's class table.
        for (int32_t type : {105, 204}) {
            // Types 105 and 204 are the two that effect() builds; a new node type there needs an
            // entry in this list too. The registry is made before the lookup, so TearDown has one
            // to delete even when the assertion leaves SetUp early.
            const FrNodeClassDesc* c = FrNodesFindClass(type);
            ASSERT_NE(c, nullptr);
            FrRegisterNodeClass(registry_, c->create, c->destroy, c->typeFn, c->size);
        }
    }
    void TearDown() override {
        delete registry_;
        FrClearRegistry();
        FrDrawRig::TearDown();
    }

    // Builds one fade key: the value to reach, then the time to reach it in. cont is 1 where
    // another key follows in the same track and 0 on the last one, as in red's two keys below.
    static FxCell key(float value, float duration, int cont) {
        return fxList({fxFloat(value), fxInt(0), fxFloat(duration), fxFloat(1), fxInt(0),
                       fxInt(cont), fxInt(0)});
    }
    // One kind-8 element over texture resource 0 with a colour fade (red to 0.2, green to 0.5
    // over 40 updates) and a sprite particle fountain on a 2 x 2 atlas.
    static FxEffect effect() {
        FxNode fade;
        fade.type = 204;
        fade.flags = FrNode::kVisible;
        // Red opens with a zero-length key that sets its start to 1 before the move to 0.2. With a
        // step of 1 per update the fades last 40 updates, so the frames at 10 and 30 fall inside
        // them and the one at 60 after them.
        fade.cells = {fxList({key(1, 0, 1), key(0.2f, 40, 0)}),
                      fxList({key(0.5f, 40, 0)}),
                      fxList({key(1, 0, 0)}),
                      fxList({key(1, 0, 0)}),
                      fxInt(0),
                      fxInt(0),
                      fxInt(0)};
        FxNode sprites;
        sprites.type = 105;
        sprites.flags = FrNode::kVisible;
        // Cells are found by position alone, and those not set below stay integer 0.
        std::vector<FxCell> c(56, fxInt(0));
        c[2] = fxInt(1);
        c[3] = fxInt(2);
        c[8] = c[10] = fxFloat(1.0f);
        c[9] = c[11] = fxFloat(2.0f);
        c[16] = fxInt(1);  // the element's colour
        c[17] = fxInt(3);
        c[18] = fxInt(128);
        c[21] = fxInt(1);
        c[23] = fxFloat(360.0f);
        c[26] = fxFloat(-0.12f);
        c[27] = fxFloat(0.12f);
        c[28] = fxFloat(0.15f);
        c[29] = fxFloat(0.3f);
        c[30] = fxFloat(-0.05f);
        c[31] = fxFloat(0.05f);
        c[34] = c[35] = fxFloat(0.0f);
        c[36] = c[37] = fxFloat(-0.008f);
        c[41] = fxFloat(45.0f);
        c[44] = fxInt(1);
        c[47] = fxFloat(6.0f);
        c[48] = fxInt(1);
        c[49] = fxInt(2);
        c[52] = fxInt(3);
        c[55] = fxInt(1);
        sprites.cells = c;
        FxElement el;
        el.kind = 8;
        // This 0 is the number under which play() stores the texture in the resource data.
        el.lists = {{0}};
        el.layers = {FxLayer{0, 0, {fade, sprites}}};
        FxEntity en;
        en.elements = {el};
        FxEffect e;
        e.entities = {en};
        return e;
    }
    // The hashes of the frames shown after updates 10, 30 and 60; PNGs of them when named.
    std::vector<uint64_t> play(const std::string& name) {
        // Both seeds are set again on each call; without this a second run would go on from the
        // random state the first one left, and its hashes could differ.
        SvSetRandSeedA(1);
        SvSetRandSeedB(2);
        GimImage g;
        g.format = 3;
        g.width = g.height = 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                static constexpr uint32_t kQuadrants[4] = {0xFF2020FFu, 0xFF20FF20u, 0xFFFF4020u,
                                                           0xFFFFFFFFu};
                // The index picks a quadrant: x = 12, y = 3 gives 1 + 0 = 1, and x = 3, y = 12
                // gives 0 + 2 = 2. On the 2 x 2 atlas each cell is thus one flat colour, so a
                // change of cell changes the picture.
                g.texels.push_back(kQuadrants[(x >= 8 ? 1 : 0) + (y >= 8 ? 2 : 0)]);
            }
        const Bytes native = buildNativeData({effect()});
        const Bytes res = buildResourceData({{0, build(htex({htsf(gim(g))}))}});
        GuestBuffer nativeImage(native), resImage(res);
        std::vector<uint64_t> hashes;
        auto* camera = new SvCamera;
        auto* screen = new SvScreen;
        camera->SetPosition(0, 2, 12);
        env_->camera = camera;
        env_->screen = screen;
        {
            // Start gets the library's address, so the instance is declared after it and destroyed
            // before it. The enclosing block ends both while the camera and screen still exist.
            FrLibrary library(nativeImage.data(), uint32_t(native.size()));
            EXPECT_NE(library.Load(resImage.data(), uint32_t(res.size()), 0), 0);
            FrEffectInstance instance(1.0f);
            EXPECT_EQ(instance.Start(&library, 0, 0, nullptr), 1);
            for (int u = 1; u <= 60; ++u) {
                // The frame cycle of the game: the frame's work memory ends with its finish.
                frame([&] {
                    env_->FrameReset();
                    instance.Update(env_, camera, screen, 0, 1.0f);
                    instance.Draw();
                    env_->Render(0xFFFFFFFFu, 1);
                });
                SvFinishFrame();
                if (u == 10 || u == 30 || u == 60) {
                    uint64_t h = 1469598103934665603ull;
                    int lit = 0;
                    for (int y = 0; y < 272; ++y)
                        for (int x = 0; x < 480; ++x) {
                            // The top byte is masked off, so neither the lit count nor the hash
                            // depends on it.
                            const uint32_t p = shown(x, y) & 0xFFFFFFu;
                            lit += p != 0;
                            // Xor before multiply makes the order of the pixels count; the product
                            // wraps at 64 bits.
                            h = (h ^ p) * 1099511628211ull;
                        }
                    // Two black runs would also give equal hashes, so each sampled frame must have
                    // a lit pixel.
                    EXPECT_GT(lit, 0) << "update " << u;
                    hashes.push_back(h);
                    if (!name.empty()) {
                        EXPECT_TRUE(saveShown(name + "_" + std::to_string(u)));
                    }
                }
            }
        }
        // The environment lets go of both objects before they are released, so it holds no stale
        // pointer when the rig is torn down.
        env_->camera = nullptr;
        env_->screen = nullptr;
        camera->Release();
        screen->Release();
        return hashes;
    }
    FrNodeRegistry* registry_ = nullptr;
};

TEST_F(FrParticleEffectGeTest, AFountainOfAtlasSpritesFadesAndRepeats) {
    const std::vector<uint64_t> first = play("fountain");
    const std::vector<uint64_t> second = play("");
    // The size is asserted first because the lines below index the hashes.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first, second);
    // Unequal neighbours show that the picture keeps changing, which the comparison of the two
    // runs alone would not.
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
}

TEST(FrParticleNodeClassesTest, EveryClassIsFoundByItsType) {
    for (int32_t type : {100, 101, 102, 103, 104, 105, 200, 201, 202, 203, 204,
                         205, 206, 207, 607, 250, 251, 253, 254, 255, 256}) {
        const FrNodeClassDesc* c = FrNodesFindClass(type);
        // Fatal, because the next checks read through c; the streamed type tells which entry was
        // missing.
        ASSERT_NE(c, nullptr) << type;
        EXPECT_EQ(c->typeFn(), type);
        EXPECT_GE(c->size, 52u);
    }
}

}  // namespace
