// An effect of spinning, growing, arc-placed quads played on the GE: a test draw node draws each
// copy's quad under the matrix its element draws with, recorded from the draw environment;
// frames at t = 0 and t = 2 are written as PNGs and read at known pixels.
#include <cmath>
#include <optional>
#include <vector>

#include "platform/ge/Gu.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

using namespace tarnfix;

namespace {

constexpr int32_t kDrawType = 98;
constexpr uint32_t kBackground = 0x000000u;
constexpr uint32_t kColours[4] = {0x0000FFu, 0x00FF00u, 0xFF0000u, 0xFFFFFFu};

struct Drawn {
    uint16_t copy;
    SvMatrix node;  // the draw pass's matrix
    SvMatrix env;   // the environment's current matrix
};
std::vector<Drawn> g_drawn;

// Records the matrices of each element's draw.
class DrawNode : public FrNode {
  public:
    DrawNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrNode(c, e, b, d) {
        state |= kDrawable;
    }
    int32_t OnDraw(const SvMatrix* m, float) override {
        SvEnv* env = context ? context->env : nullptr;
        const SvMatrix* top = env ? SvEnv::GetMatrix(env) : nullptr;
        g_drawn.push_back({elementBlock->spawnNumber, *m, top ? *top : SvMatrix{}});
        return 0;
    }
};
int32_t drawType() {
    return kDrawType;
}

struct Vertex {
    uint32_t colour;
    float x, y, z;
};

// A quad of half size 10 in the matrix's frame, centred on the screen's middle.
void drawQuad(const SvMatrix& m, uint32_t colour) {
    const float corners[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        const SvVector p = {corners[i][0], corners[i][1], 0.0f, 1.0f};
        SvVector w;
        SvMtxTransformPoint(&w, &m, &p);
        q[i] = {0xFF000000u | colour, 240.0f + w.x, 136.0f - w.y, 0.0f};
    }
    auto* v = static_cast<Vertex*>(sceGuGetMemory(int(6 * sizeof(Vertex))));
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        v[i] = q[order[i]];
    sceGuDisable(GU_DEPTH_TEST);
    sceGuDrawArray(GU_TRIANGLES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 6, nullptr, v);
}

class FrNodesGeTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        start(3);
        area_.emplace(size_t(1) << 20);
        heap_.emplace(area_->data(), uint32_t(area_->size()), 16);
        FrInitialize(&*heap_);
        registry_ = new FrNodeRegistry();
        FrSetRegistry(registry_);
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        for (int32_t t : {22, 41, 60}) {
            const FrNodeClassDesc* c = FrNodesFindClass(t);
            ASSERT_NE(c, nullptr);
            FrRegisterNodeClass(registry_, c->create, c->destroy, c->typeFn, c->size);
        }
        FrRegisterNodeClass(registry_, &FrNodeCreate<DrawNode>, &FrNodeDestroy<DrawNode>, &drawType,
                            uint32_t(sizeof(DrawNode)));
        g_drawn.clear();
    }
    void TearDown() override {
        delete instance_;
        delete library_;
        delete env_;
        delete registry_;
        FrClearRegistry();
        FrResetHooks();
        SvObjectManager::Destroy();
        FrShutdown();
        heap_.reset();
        GraphicsFixture::TearDown();
    }
    // One update and draw of the effect in a frame; the quads drawn.
    void playFrame() {
        g_drawn.clear();
        SvSetClearColor(0xFF000000u | kBackground);
        frame([&] {
            instance_->Update(env_, nullptr, nullptr, 0, 1.0f);
            instance_->Draw();
            for (const Drawn& d : g_drawn)
                drawQuad(d.env, kColours[d.copy & 3]);
        });
        SvFinishFrame();
    }
    uint32_t rgb(float x, float y) const { return shown(int(240 + x), int(136 - y)) & 0xFFFFFFu; }

    std::optional<GuestBuffer> area_;
    std::optional<YqHeap> heap_;
    FrNodeRegistry* registry_ = nullptr;
    FrLibrary* library_ = nullptr;
    FrEffectInstance* instance_ = nullptr;
    SvEnv* env_ = nullptr;
    std::optional<GuestBuffer> image_;
};

TEST_F(FrNodesGeTest, SpinningGrowingArcPlacedQuadsAtTwoTimes) {
    // Four copies on an arc of radius 80 (axis Z), each spun by 22.5 degrees per time unit
    // squared and scaled by 1 + 0.5 t.
    FxElement el;
    el.count = 4;
    el.layers = {
        {0,
         0,
         {FxNode{60, 0, 0.0f, -1.0f, {fxInt(2), fxInt(0), fxInt(0), fxFloat(80.0f), fxInt(0)}},
          FxNode{22, 0, 0.0f, -1.0f, {fxFloat(0), fxFloat(0), fxFloat(22.5f), fxInt(0)}},
          FxNode{41, 0, 0.0f, -1.0f, {fxFloat(0.5f), fxFloat(0.5f), fxFloat(0.5f), fxInt(0)}},
          FxNode{kDrawType, 0, 0.0f, -1.0f, {}}}}};
    FxEntity en;
    en.elements = {el};
    FxEffect e;
    e.entities = {en};
    const Bytes b = buildNativeData({e});
    image_.emplace(b);
    library_ = new FrLibrary(image_->data(), uint32_t(b.size()));
    env_ = new SvEnv(8);
    instance_ = new FrEffectInstance(1.0f);
    ASSERT_EQ(instance_->Start(library_, 0, 0, nullptr), 1);

    // t = 0: unturned quads of half size 10 at (80, 0), (0, 80), (-80, 0), (0, -80).
    playFrame();
    ASSERT_EQ(g_drawn.size(), 4u);
    for (const Drawn& d : g_drawn)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_FLOAT_EQ(d.env.m[r][c], d.node.m[r][c]) << d.copy;
    ASSERT_TRUE(saveShown("effect_t0"));
    const float centres[4][2] = {{80, 0}, {0, 80}, {-80, 0}, {0, -80}};
    for (int i = 0; i < 4; ++i) {
        const float x = centres[i][0], y = centres[i][1];
        EXPECT_EQ(rgb(x, y), kColours[i]) << i;
        EXPECT_EQ(rgb(x + 8, y + 8), kColours[i]) << i;
        EXPECT_EQ(rgb(x + 13, y), kBackground) << i;
    }
    EXPECT_EQ(rgb(0, 0), kBackground);

    // t = 2: turned 45 degrees and twice the size: a diamond of half-diagonal 28.3.
    playFrame();
    playFrame();
    ASSERT_EQ(g_drawn.size(), 4u);
    ASSERT_TRUE(saveShown("effect_t2"));
    for (int i = 0; i < 4; ++i) {
        const float x = centres[i][0], y = centres[i][1];
        EXPECT_EQ(rgb(x, y), kColours[i]) << i;
        EXPECT_EQ(rgb(x + 25, y), kColours[i]) << i;
        EXPECT_EQ(rgb(x, y - 25), kColours[i]) << i;
        EXPECT_EQ(rgb(x + 17, y + 17), kBackground) << i;
    }
    const SvMatrix& m = g_drawn[0].env;
    EXPECT_NEAR(m.m[0][0], 2.0f * std::cos(0.7853982f), 1e-4f);
    EXPECT_NEAR(m.m[3][0], 80.0f, 1e-4f);
}

}  // namespace
