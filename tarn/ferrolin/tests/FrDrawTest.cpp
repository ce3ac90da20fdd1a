/*
 * Draws through the effect library into an SvEnv and inspects the result, mostly the queued
 * entries and attribute words and once a pixel of the finished frame. The fixture opens a frame
 * and sets the library up on a heap of its own. The tests then work at different depths: some
 * construct an FrElement directly on a zeroed context, others load a library and run an
 * FrEffectInstance with Start, Update and Draw. Effect and resource data are built in memory and
 * have to outlive the library or elements that read them. Tests that set a node registry clear it
 * again themselves.
 */
#include <optional>

#include "tarn/ferrolin/Fr.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqCurve.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace tarnfix;

namespace {

// The graphics system with a draw environment of one frame, and the node library over a heap
// in guest memory.
class FrDrawTest : public svtest::GraphicsFixture {
  protected:
    // The object layer is linked before start(), and the frame is opened last, so each test body
    // begins inside an open frame with env_ as the current environment.
    void SetUp() override {
        GraphicsFixture::SetUp();
        SvLinkObjectLayer();
        start();
        libraryArea_ = std::make_unique<GuestBuffer>(size_t(0x40000));
        heap_.emplace(libraryArea_->data(), uint32_t(libraryArea_->size()), 16);
        FrInitialize(&*heap_);
        env_ = new SvEnv(4);
        SvSetCurrentEnv(env_);
        SvBeginFrame();
    }
    void TearDown() override {
        // env_ stops being current before its reference is dropped, so the current pointer never
        // refers to a released object.
        SvSetCurrentEnv(nullptr);
        env_->Release();
        // The library shuts down before the heap it was given goes away. The memory under the heap
        // is freed last, with the fixture.
        FrShutdown();
        heap_.reset();
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
    }

    std::unique_ptr<GuestBuffer> libraryArea_;
    std::optional<YqHeap> heap_;
    SvEnv* env_ = nullptr;
};

TEST_F(FrDrawTest, CurveLineQueuesOneLineInItsColourAndRestoresTheEnvironment) {
    YqCurveKey keys[2];
    YqCurveKeySet(&keys[0], 0, 0, 0, 0, 0, 0, 0, 0, 0);
    YqCurveKeySet(&keys[1], 10, 10, 0, 0, 0, 0, 0, 0, 0);
    YqCurve curve(keys, 2);
    ASSERT_EQ(curve.IsValid(), 1);
    const uint32_t before = env_->attr->colour;
    // Kept as a pointer: the draw may push matrices, but afterwards the top must be the very same
    // stack entry.
    const SvMatrix* top = SvEnv::GetMatrix(env_);
    const SvMatrix place = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -5, 1}}};
    FrDrawCurveLine(&curve, &place, 3, 0xFF00FF00u, 10.0f);
    ASSERT_EQ(env_->entryCount, 1);
    const auto* rec = static_cast<const SvImmediateRecord*>(env_->entries[0].data);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->prim.kind, 6);
    EXPECT_EQ(rec->attr->colour, 0xFF00FF00u);
    // The -5 of place arrives in the entry's own world matrix, while the environment's colour and
    // matrix are back to what they were.
    EXPECT_FLOAT_EQ(env_->entries[0].world.m[3][2], -5.0f);
    EXPECT_EQ(env_->attr->colour, before);
    EXPECT_EQ(SvEnv::GetMatrix(env_), top);
    // Fewer than two points or no curve: nothing.
    FrDrawCurveLine(&curve, nullptr, 1, 0xFF00FF00u, 10.0f);
    // Here the curve is missing although the point count is fine; above, the curve was fine and
    // the count too small. Either alone is enough to queue nothing.
    FrDrawCurveLine(nullptr, nullptr, 3, 0xFF00FF00u, 10.0f);
    EXPECT_EQ(env_->entryCount, 1);
}

TEST_F(FrDrawTest, ElementDrawWritesItsAttributeWords) {
    // The flag words can be read as sums. Bit 0x1 of the starting 0x85 is dropped, leaving 0x84. A
    // written colour adds 0x4800000, and an alpha below 1 adds 0x400000 on top unless the element
    // has flag 0x400: 0x4C00084 against 0x4800084. attrWord 0x20 is merged in, so the fourth case
    // gives 0x48000A4. Element flag 0x100 adds 0x10000 and gives blend mode 2, the value of
    // textureWord, in place of the context's 5. Flag 0x1000 gives attrWord2 as the layer mask.
    struct Case {
        uint32_t flags;
        bool colourWritten;
        float alpha;
        uint32_t attrWord;
        uint32_t wantFlags;
        uint8_t wantBlend;
        uint32_t wantSecond;
    };
    // The environment starts with flags 0x85 (fog 0x4 and dither 0x80 are kept); the context's
    // draw attribute is 5.
    const Case cases[] = {
        {0, false, 1.0f, 0, 0x84, 5, 0xFFFFFFFFu},
        {0, true, 0.5f, 0, 0x4C00084, 5, 0xFFFFFFFFu},
        {0x400, true, 0.5f, 0, 0x4800084, 5, 0xFFFFFFFFu},
        {0, true, 1.0f, 0x20, 0x48000A4, 5, 0xFFFFFFFFu},
        {0x100, false, 1.0f, 0x20, 0x100A4, 2, 0xFFFFFFFFu},
        {0x1000, false, 1.0f, 0, 0x84, 5, 0x3FFu},
    };
    FxEntity en;
    for (const Case& c : cases) {
        FxElement el;
        el.flags = c.flags;
        el.attrWord = c.attrWord;
        el.textureWord = 2;
        el.attrWord2 = 0x3FF;
        en.elements.push_back(el);
    }
    FxEffect e;
    e.entities = {en};
    const Bytes bytes = buildNativeData({e});
    GuestBuffer image(bytes);
    void* native = FrCheckNativeData(image.data(), uint32_t(bytes.size()));
    ASSERT_NE(native, nullptr);
    const FrEffectDef* d = FrGetEffectDef(native, 0);
    const auto* entity = FrPtrAt<const FrEntityDef>(d->entities, 0);
    FrEffectContext context{};
    context.env = env_;
    context.drawAttribute = 5;
    FrEntityBlock block{};
    const FrSpawnInfo spawn{1, 0, 0, 0, 0, nullptr};
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        SvRenderAttr* a = SvEnv::GetWritableAttr(env_);
        // Draw() leaves its words in the environment, so they are set again for each case. Blend
        // mode 3 is none of the expected values, so a draw that leaves it alone is noticed.
        a->flags = 0x85;
        a->blendMode = 3;
        a->layerMask = 0xFFFFFFFFu;
        FrElement element(&context, &block, FrPtrAt<const FrElementDef>(entity->elements, i),
                          spawn);
        if (cases[i].colourWritten)
            element.block.flags |= kFrElementColourWritten;
        element.block.colour[3] = cases[i].alpha;
        element.Draw(nullptr);
        EXPECT_EQ(env_->attr->flags, cases[i].wantFlags);
        EXPECT_EQ(env_->attr->blendMode, cases[i].wantBlend);
        EXPECT_EQ(env_->attr->layerMask, cases[i].wantSecond);
    }
    // Done while image still holds the data.
    FrForgetData(native);
}

TEST_F(FrDrawTest, SpriteElementsWithBitEightBindTheirTextureEntryOfWord84) {
    FxElement el;
    el.kind = 4;
    // The first list names resource 0, the sprite, and the second resource 1, the texture whose
    // entries are bound.
    el.lists = {{0}, {1}};
    FxEntity en;
    // Bit 8 with entries 1, 0 and 5 (none: nothing bound), then no bit 8.
    const std::pair<uint32_t, int32_t> cases[] = {{0x100u, 1}, {0x100u, 0}, {0x100u, 5}, {0u, 1}};
    for (const auto& [flags, word] : cases) {
        el.flags = flags;
        el.textureWord = word;
        en.elements.push_back(el);
    }
    FxEffect e;
    e.entities = {en};
    const Bytes native = buildNativeData({e});
    GimImage g;
    g.format = 3;
    g.width = g.height = 8;
    g.texels.assign(64, 0xFF0000FFu);
    const Bytes res = buildResourceData(
        {{10, build(hspr({{{1, 0, false}}}))}, {11, build(htex({htsf(gim(g)), htsf(gim(g))}))}});
    GuestBuffer nativeImage(native);
    GuestBuffer resImage(res);
    {
        FrLibrary library(nativeImage.data(), uint32_t(native.size()));
        ASSERT_NE(library.Load(resImage.data(), uint32_t(res.size()), 0), 0);
        const auto* texture = static_cast<const SvTexture*>(library.GetResource(1));
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->count, 2);
        // One expected image per case: entries 1 and 0 in that order, then nothing for entry 5 of
        // a two-entry texture and nothing without the bit.
        const SvTexImage* expected[] = {texture->images[1], texture->images[0], nullptr, nullptr};
        const auto* entity =
            FrPtrAt<const FrEntityDef>(FrGetEffectDef(library.GetNative(), 0)->entities, 0);
        FrEffectContext context{};
        context.env = env_;
        context.library = &library;
        FrEntityBlock block{};
        for (uint32_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(i);
            FrElement sprite(&context, &block, FrPtrAt<const FrElementDef>(entity->elements, i),
                             FrSpawnInfo{1, 0, 0, 0, 0, nullptr});
            ASSERT_NE(sprite.block.spritePlayer, nullptr);
            // Cleared for each case, otherwise a binding from the case before could pass for one
            // of this case.
            SvTextureListClear();
            sprite.Draw(nullptr);
            EXPECT_EQ(SvTextureListCount(), expected[i] ? 1 : 0);
            EXPECT_EQ(SvTextureListGetImage(0), expected[i]);
        }
    }
}

TEST_F(FrDrawTest, HierarchyChildrenSitAtASpriteNodeOfTheirParent) {
    FrNodeRegistry registry;
    FrSetRegistry(&registry);
    FxElement parent;
    parent.kind = 4;
    parent.lists = {{0}, {}};
    parent.layers = {FxLayer{}};
    // Each case becomes an entity of its own, so slot i of the instance belongs to case i.
    struct Case {
        int32_t node;
        uint8_t byName;
        float x, scale;
    };
    // Sprite node 1 (id 9) at (4, 6) scaled by 2; no node 7 or id 77: the parent's matrix.
    const Case cases[] = {{1, 0, 4, 2}, {9, 1, 4, 2}, {7, 0, 0, 1}, {77, 1, 0, 1}};
    FxEffect e;
    for (const Case& c : cases) {
        FxElement child;
        child.parentNode = 1;
        child.nodeIndex = c.node;
        child.parentNodeByName = c.byName;
        child.layers = {FxLayer{}};
        FxEntity en;
        en.flags = 0x101;  // created at start, hierarchy
        en.elements = {parent, child};
        e.entities.push_back(en);
    }
    const Bytes native = buildNativeData({e});
    GuestBuffer nativeImage(native);
    FrLibrary library(nativeImage.data(), uint32_t(native.size()));
    SpriteNodeDesc2 top;
    top.id = 5;
    SpriteNodeDesc2 moved;
    moved.id = 9;
    moved.parent = 0;
    moved.tx = 4;
    moved.ty = 6;
    moved.sx = moved.sy = 2;
    SpriteSceneDesc scene;
    scene.nodes = {top, moved};
    scene.motions = {SpriteMotionDesc{}};
    SpriteDesc desc;
    desc.scenes = {scene};
    const Bytes res = buildResourceData({{10, build(sprite(desc))}});
    GuestBuffer resImage(res);
    ASSERT_NE(library.Load(resImage.data(), uint32_t(res.size()), 0), 0);
    FrEffectInstance instance(1.0f);
    ASSERT_EQ(instance.Start(&library, 0, 0, nullptr), 1);
    instance.Update(env_, nullptr, nullptr, 0, 1.0f);
    instance.Update(env_, nullptr, nullptr, 0, 1.0f);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(instance.Slot(i), nullptr);
        const FrElement* root = instance.Slot(i)->Root(0);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->firstChild, nullptr);
        const SvMatrix& w = root->firstChild->world;
        EXPECT_FLOAT_EQ(w.m[3][0], cases[i].x);
        // One field serves both axes: the node is at (4, 6) and 6 = 1.5 * 4, while for the
        // fallback at the origin both are 0.
        EXPECT_FLOAT_EQ(w.m[3][1], 1.5f * cases[i].x);
        EXPECT_FLOAT_EQ(w.m[0][0], cases[i].scale);
        EXPECT_FLOAT_EQ(w.m[1][1], cases[i].scale);
    }
    // The library's pointer to the local registry is cleared before the registry goes out of
    // scope.
    FrClearRegistry();
}

TEST_F(FrDrawTest, KindEightElementsDrawAsQuadsOfOneRun) {
    // Two quads of texture resource 0 (4 x 2 and 2 x 2, the second turned) and one whose
    // resource is no texture (resource 1, a sprite): two sprite records in one packet.
    GimImage g;
    g.format = 3;
    g.width = g.height = 8;
    g.texels.assign(64, 0xFFFFFFFFu);
    const Bytes res =
        buildResourceData({{0, build(htex({htsf(gim(g))}))}, {1, build(hspr({{{1, 0, false}}}))}});
    FxElement a;
    a.kind = 8;
    a.lists = {{0}};
    a.width = 4;
    a.height = 2;
    // A copy of a, so both name the same texture resource. That lets them share a packet although
    // size and angle differ.
    FxElement b = a;
    b.width = 2;
    b.angle = 0x2000;
    FxElement none = a;
    none.lists = {{1}};
    FxEntity en;
    en.elements = {a, b, none};
    en.spriteBlend = 1;
    // This word is the blend value expected in the packets below.
    en.spriteWord = 4;
    FxEffect e;
    e.entities = {en};
    const Bytes native = buildNativeData({e});
    GuestBuffer nativeImage(native), resImage(res);
    auto* registry = new FrNodeRegistry();
    FrSetRegistry(registry);
    auto* camera = new SvCamera;
    auto* screen = new SvScreen;
    camera->SetPosition(0, 0, 10);
    env_->camera = camera;
    env_->screen = screen;
    {
        // The inner block ends the instance and the library before the camera, the screen and the
        // registry they worked with are released.
        FrLibrary library(nativeImage.data(), uint32_t(native.size()));
        ASSERT_NE(library.Load(resImage.data(), uint32_t(res.size()), 0), 0);
        FrEffectInstance instance(1.0f);
        ASSERT_EQ(instance.Start(&library, 0, 0, nullptr), 1);
        instance.Update(env_, camera, screen, 0, 1.0f);
        // Counted after Update(), so the difference is what Draw() alone queued.
        const int32_t before = env_->entryCount;
        instance.Draw();
        ASSERT_EQ(env_->entryCount, before + 1);
        const auto* r = static_cast<const SvBatchRecord*>(env_->entries[before].data);
        ASSERT_NE(r, nullptr);
        int packets = 0, vertices = 0;
        for (const SvBatchPacket* p = r->first; p; p = p->next)
            for (const SvDrawPacket* d = p->prim.first; d; d = d->next) {
                ++packets;
                vertices += d->vertexCount;
                EXPECT_EQ(d->blend, 4);
                EXPECT_EQ(d->wrap, 3);  // a rectangle of (0, 0)-(1, 1) clamps both axes
            }
        EXPECT_EQ(packets, 1);
        // Two quads of four vertices each. The third element adds nothing, as its resource is a
        // sprite and not a texture.
        EXPECT_EQ(vertices, 8);
        // The frame opened in SetUp is filled, ended and flipped here, so that the picture can be
        // read back afterwards.
        env_->Render(0xFFFFFFFFu, 1);
        SvEndFrame();
        SvFrameFlip();
    }
    // The white quads at the origin cover the centre of the frame.
    EXPECT_GE(shown(240, 136) & 0xFFu, 0xC0u);
    // env_ lives until TearDown, so it must not keep pointers to the two objects released next.
    env_->camera = nullptr;
    env_->screen = nullptr;
    camera->Release();
    screen->Release();
    delete registry;
    FrClearRegistry();
}

}  // namespace
