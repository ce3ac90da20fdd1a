#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/object/tests/ModelFixture.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

using tarnfix::LodSpec;

// A texture object of two solid entries, answered by the test's own lookup.
SvTexImage* g_entries[2] = {};
const SvObject* g_texture = nullptr;

int lookup(const SvObject* texture, int entry, const SvTexImage** image, const SvClutImage**) {
    if (texture != g_texture || entry < 0 || entry > 1)
        return 0;
    *image = g_entries[entry];
    return 1;
}

tarnfix::PrimSpec strip(uint32_t first, uint16_t count = 4) {
    tarnfix::PrimSpec p;
    p.firstVertex = first;
    p.vertexCount = count;
    return p;
}

class SvModelMeshDrawTest : public svtest::ModelFixture {
  protected:
    void SetUp() override {
        ModelFixture::SetUp();
        scene(false);
        const uint32_t colours[2] = {0xFF0000FFu, 0xFF00FF00u};  // red, green
        for (int i = 0; i < 2; ++i) {
            g_entries[i] = &images_[i];
            ASSERT_EQ(SvTexImageCreate(&images_[i], 0x41, 16, 16), 1);
            uint32_t* px = guest::toHost<uint32_t>(images_[i].desc.levels[0].pixels.address());
            for (int k = 0; k < 16 * 16; ++k)
                px[k] = colours[i];
        }
        g_texture = env_;  // any object stands for the texture
        SvSetTextureLookup(lookup);
    }
    void TearDown() override {
        SvSetTextureLookup(nullptr);
        SvTextureListClear();
        for (auto& image : images_)
            SvTexImageRelease(&image);
        ModelFixture::TearDown();
    }
    // Draws the model object once with the entry at `at` (or the env's matrix).
    void draw(SvModelObject& o, const SvMatrix* at = nullptr) {
        frame([&] {
            ASSERT_EQ(at ? o.DrawWithMatrix(at) : o.Draw(), 1);
            env_->Render(0xFFFFFFFFu, 1);
            env_->FrameReset();
        });
    }
    int halfSide() const { return int(focal() / 10.0f); }

    SvTexImage images_[2] = {};
};

TEST_F(SvModelMeshDrawTest, MaterialLayersSampleTheEntriesOfTheItemsTextureObject) {
    // Every entry of the object is bound (entry index -1), or only the named one; the layer's
    // texture index picks from what was bound, and one past it draws untextured (white).
    const struct {
        int16_t layerTexture;
        int16_t itemEntry;
        uint32_t want;
    } cases[] = {{1, -1, 0x00FF00u}, {0, -1, 0x0000FFu}, {0, 1, 0x00FF00u}, {1, 1, 0xFFFFFFu}};
    for (const auto& c : cases) {
        SvModel* m = new SvModel(chunk(tarnfix::hmdl({tarnfix::meshSquare(c.layerTexture)})), 0);
        ASSERT_TRUE(m->IsCreated());
        SvModelObject o(m);
        o.block.texture = const_cast<SvObject*>(g_texture);
        o.block.textureIndex = c.itemEntry;
        draw(o);
        EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, c.want) << c.layerTexture << " " << c.itemEntry;
        EXPECT_EQ(shown(240 + 2 * halfSide(), 136) & 0xFFFFFFu, 0u);
        o.SetModel(nullptr);
        delete m;
    }
}

int g_beforeModel = 1;
int beforeModel(uint32_t, const uint16_t*, const SvMatrix*, const SvMatrix*) {
    return g_beforeModel;
}

TEST_F(SvModelMeshDrawTest, ItemHooksAndDrawModesChooseWhatDraws) {
    LodSpec lod = tarnfix::meshSquare(1);
    SvModel* m = new SvModel(chunk(tarnfix::hmdl({lod})), 0);
    ASSERT_TRUE(m->IsCreated());
    SvDrawHooks hooks{};
    hooks.beforeModel = beforeModel;
    const struct {
        int answer;
        int mode;
        uint32_t want;
    } cases[] = {
        {1, 1, 0x00FF00u},  // full path, textured
        {0, 1, 0u},         // the before-model hook skips the model
        {1, 5, 0u},         // texturing off, no primitive lists
        {1, 6, 0u},
    };
    for (const auto& c : cases) {
        SvModelObject o(m);
        o.block.texture = const_cast<SvObject*>(g_texture);
        o.block.hooks = &hooks;
        o.block.drawMode = c.mode;
        g_beforeModel = c.answer;
        draw(o);
        EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, c.want) << c.answer << " " << c.mode;
        EXPECT_EQ(SvGetDrawHooks()->beforeModel, nullptr);  // reset after the item
        EXPECT_EQ(SvGetDrawMode(), 1);
        o.SetModel(nullptr);
    }
    delete m;
}

int32_t g_seenPair[2] = {};
int recordPair(uint32_t, const uint16_t*, const SvMatrix*, const SvMatrix*) {
    g_seenPair[0] = SvGetOverrides().pair[0];
    g_seenPair[1] = SvGetOverrides().pair[1];
    return 1;
}

TEST_F(SvModelMeshDrawTest, EachInstanceDrawsWithItsOwnPairOfDrawValues) {
    SvModel* m = new SvModel(chunk(tarnfix::hmdl({tarnfix::meshSquare(0)})), 0);
    ASSERT_TRUE(m->IsCreated());
    SvDrawHooks hooks{};
    hooks.beforeModel = recordPair;
    SvSetOverridePair(11, 12);
    for (const auto& pair : {std::array<int32_t, 2>{7, -3}, std::array<int32_t, 2>{0, 0}}) {
        SvModelObject o(m);
        o.block.hooks = &hooks;
        o.SetOverridePair(pair[0], pair[1]);
        g_seenPair[0] = g_seenPair[1] = -99;
        draw(o);
        EXPECT_EQ(g_seenPair[0], pair[0]);
        EXPECT_EQ(g_seenPair[1], pair[1]);
        // What was set before the entry comes back after it.
        EXPECT_EQ(SvGetOverrides().pair[0], 11);
        EXPECT_EQ(SvGetOverrides().pair[1], 12);
        o.SetModel(nullptr);
    }
    SvSetOverridePair(0, 0);
    delete m;
}

TEST_F(SvModelMeshDrawTest, AnAttachedChildNodeTakesItsParentsNodeMatrix) {
    // The parent's node 0 stands at y -2.5 (its red square there), node 1 three units right of
    // it. The child's one node names the parent's node 1: flagged attachable it draws its green
    // square there, at (3, -2.5); the root (the parent's node 0) is not applied a second time,
    // which would put it at (3, -5). Not attachable, it stays at the parent's node 0.
    LodSpec parentLod = tarnfix::meshSquare(0);
    parentLod.nodes.resize(2);
    parentLod.nodes[0].t[1] = -2.5f;
    parentLod.nodes[1].parent = 0;
    parentLod.nodes[1].t[0] = 3.0f;
    parentLod.nodes[1].attachKey = 0x51;
    SvModel* parentModel = new SvModel(chunk(tarnfix::hmdl({parentLod})), 0);
    ASSERT_TRUE(parentModel->IsCreated());
    const int u = halfSide();
    for (const uint16_t flags : {uint16_t(0xE001), uint16_t(0xE000)}) {
        LodSpec childLod = tarnfix::meshSquare(0);
        childLod.nodes[0].attachKey = 0x51;
        childLod.nodes[0].flags = flags;
        SvModel* childModel = new SvModel(chunk(tarnfix::hmdl({childLod})), 0);
        ASSERT_TRUE(childModel->IsCreated());
        SvModelObject parent(parentModel), child(childModel);
        parent.block.texture = child.block.texture = const_cast<SvObject*>(g_texture);
        parent.block.textureIndex = 0;
        child.block.textureIndex = 1;
        ASSERT_EQ(SvModelObject::AttachChild(&parent, &child), 1);
        draw(parent);
        const bool attached = flags & 1;
        const uint32_t hand = shown(240 + 3 * u, 136 + u * 5 / 2) & 0xFFFFFFu;
        EXPECT_EQ(hand, attached ? 0x00FF00u : 0u) << flags;
        EXPECT_EQ(shown(240 + 3 * u, 136 + 5 * u) & 0xFFFFFFu, 0u) << flags;
        EXPECT_NE(shown(240, 136 + u * 5 / 2) & 0xFFFFFFu, 0u) << flags;
        if (attached) {
            EXPECT_TRUE(saveShown("attached_child"));
        }
        SvModelObject::DetachChild(&parent, &child);
        parent.SetModel(nullptr);
        child.SetModel(nullptr);
        delete childModel;
    }
    delete parentModel;
}

TEST_F(SvModelMeshDrawTest, AMorphItemDrawsItsTargetUnderItsWeight) {
    // One target moves every vertex of the red square two units right: weight 0 leaves it in
    // the middle, 1 draws it two units right, 0.5 one unit right (the GE blends the vertex and
    // its offsets with weights 1 and w).
    SvModel* m = new SvModel(chunk(tarnfix::hmdl({tarnfix::meshSquare(0)})), 0);
    ASSERT_TRUE(m->IsCreated());
    SvMorph morph(m, 1);
    ASSERT_TRUE(morph.IsCreated());
    tarnfix::Bytes offsets;
    for (int v = 0; v < 4; ++v)
        tarnfix::appendLitVertex(offsets, 2, 0, 0, 0, 0, 0, 0);
    SvShapeTarget shape;
    ASSERT_EQ(SvShapeTarget::Load(&shape, chunk(tarnfix::hshp(0x81000100, nullptr, &offsets))), 1);
    ASSERT_EQ(morph.SetTarget(0, &shape), 1);
    SvModelObject o(m);
    o.block.texture = const_cast<SvObject*>(g_texture);
    o.SetMorph(&morph);
    const int u = halfSide();
    const struct {
        float weight, shift;
    } cases[] = {{0.0f, 0.0f}, {1.0f, 2.0f}, {0.5f, 1.0f}, {1.0f, 2.0f}};
    for (const auto& c : cases) {
        morph.SetWeight(0, c.weight);
        draw(o);
        const auto at = [&](float x) { return shown(240 + int(x * float(u)), 136) & 0xFFFFFFu; };
        EXPECT_EQ(at(c.shift), 0x0000FFu) << c.weight;
        EXPECT_EQ(at(c.shift - 1.3f), 0u) << c.weight;
        EXPECT_EQ(at(c.shift + 1.3f), 0u) << c.weight;
    }
    // Without its morph the item draws the model's own vertices.
    o.SetMorph(nullptr);
    draw(o);
    EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(shown(240 + 2 * u, 136) & 0xFFFFFFu, 0u);
    o.SetModel(nullptr);
    delete m;
}

TEST_F(SvModelMeshDrawTest, BadMaterialListsFailTheModel) {
    {
        // The same lists inside the level load.
        LodSpec good = tarnfix::meshSquare(0);
        good.nodes.resize(2);
        good.nodes[0].links.push_back({{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0, 1});
        good.nodes[0].nodeList = {1};
        SvModel* m = new SvModel(chunk(tarnfix::hmdl({good})), 0);
        EXPECT_TRUE(m->IsCreated());
        delete m;
    }
    // A primitive list past the level's vertices, and a palette pair naming a missing node.
    LodSpec past = tarnfix::meshSquare(0);
    past.meshes[0].lists[0][0].prims[0].firstVertex = 1;
    LodSpec pair = tarnfix::meshSquare(0);
    pair.meshes[0].lists[0][0].prims[0].pairs = {{1, 0}};
    LodSpec more = tarnfix::meshSquare(0);
    more.meshes.push_back(more.meshes[0]);  // two meshes for one node
    // A linked palette entry and a node list naming a node the level lacks.
    LodSpec link = tarnfix::meshSquare(0);
    link.nodes[0].links.push_back({{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0, 1});
    LodSpec listed = tarnfix::meshSquare(0);
    listed.nodes[0].nodeList = {0, 2};
    for (const LodSpec* lod : {&past, &pair, &more, &link, &listed}) {
        SvModel* m = new SvModel(chunk(tarnfix::hmdl({*lod})), 0);
        EXPECT_TRUE(m->IsFailed());
        delete m;
    }
}

TEST_F(SvModelMeshDrawTest, NodesOutsideTheViewAreCulledWithoutASphere) {
    // Two squares side by side; node 1's bounding points lie behind the eye. Without a sphere
    // the update culls node 1 and its mesh is skipped; with one, both draw.
    for (const float radius : {0.0f, 3.0f}) {
        LodSpec lod = tarnfix::meshSquare(0);
        lod.radius = radius;
        lod.nodes.resize(2);
        lod.nodes[0].vectors = {{-1, -1, 0, 1}, {1, 1, 0, 1}};
        lod.nodes[1].vectors = {{-1, -1, 20, 1}, {1, 1, 30, 1}};
        lod.nodes[1].t[0] = 3.0f;
        lod.meshes.push_back(lod.meshes[0]);
        SvModel* m = new SvModel(chunk(tarnfix::hmdl({lod})), 0);
        ASSERT_TRUE(m->IsCreated());
        SvModelObject o(m);
        o.block.texture = const_cast<SvObject*>(g_texture);
        draw(o);
        const int right = 240 + 3 * halfSide();  // node 1's square three units right
        EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, 0x0000FFu) << radius;
        EXPECT_EQ(shown(right, 136) & 0xFFFFFFu, radius > 0.0f ? 0x0000FFu : 0u) << radius;
        o.SetModel(nullptr);
        delete m;
    }
}

TEST_F(SvModelMeshDrawTest, PositionalLightsShadeEachVertexFromTheirPosition) {
    // A lit white square and a positional light at (3, 0, 1): the GE lights each vertex from
    // the light's position, so the right edge, nearer and facing it more, is brighter than the
    // left (a direction taken once towards the model would light the square evenly).
    LodSpec lod = tarnfix::meshSquare(0);
    lod.materials[0].flags = 1;
    lod.materials[0].layers.clear();
    SvModel* m = new SvModel(chunk(tarnfix::hmdl({lod})), 0);
    ASSERT_TRUE(m->IsCreated());
    SvLight lamp;
    SvLightData::SetType(&lamp.data, 4);
    const SvVector at{3, 0, 1, 1};
    lamp.SetPosition(&at);
    const float white[4] = {1, 1, 1, 1};
    SvLightData::SetColorA(&lamp.data, white);
    SvLightSet::SetLight(SvEnv::GetWritableLightSet(env_), 0, &lamp);
    SvModelObject o(m);
    draw(o);
    const int u = halfSide();
    const uint32_t left = shown(240 - u * 9 / 10, 136) & 0xFFu;
    const uint32_t right = shown(240 + u * 9 / 10, 136) & 0xFFu;
    EXPECT_GT(right, left + 20) << left << " " << right;
    EXPECT_GT(left, 30u);
    o.SetModel(nullptr);
    SvLightSet::SetLight(SvEnv::GetWritableLightSet(env_), 0, nullptr);
    delete m;
}

// A skinned two-bone bar and a billboard (format 0x81000002: two weights a vertex): the bar's
// lower half follows bone 0, its upper half bone 1 (the joint's vertices half each); node 2's
// square stands edge-on in its bind pose and faces the eye only as a billboard.
LodSpec skinnedBar() {
    LodSpec lod;
    lod.declaration = 0x81000002;
    lod.stride = 44;
    lod.radius = 10.0f;
    lod.nodes.resize(3);
    for (auto& n : lod.nodes)
        n.recordFlags = 0x20000000;  // a palette entry of its own
    lod.nodes[1].parent = 0;
    lod.nodes[1].t[1] = 1.5f;
    const float s = std::sqrt(0.5f);
    lod.nodes[2].t[0] = 3.0f;
    lod.nodes[2].r[1] = s;  // a quarter turn about Y
    lod.nodes[2].r[3] = s;
    lod.nodes[2].flags = 0xE010;  // faces the eye
    const struct { float y, w0; } rows[3] = {{-1.0f, 1.0f}, {1.5f, 0.5f}, {3.5f, 0.0f}};
    for (const auto& r : rows)
        for (const float x : {-0.5f, 0.5f})
            tarnfix::appendSkinVertex(lod.vertices, r.w0, 1.0f - r.w0, 0, 0, x, r.y, 0, 0, 0, 1);
    // Node 2's square in the bind pose: its local XY plane turned into the world's ZY plane.
    const float xy[4][2] = {{-0.75f, -0.75f}, {-0.75f, 0.75f}, {0.75f, -0.75f}, {0.75f, 0.75f}};
    for (const auto& p : xy)
        tarnfix::appendSkinVertex(lod.vertices, 1, 0, 0, 0, 3.0f, p[1], p[0], 1, 0, 0);
    tarnfix::MaterialSpec lit;
    lit.blendSrc = 2;
    lit.blendDst = 1;
    lod.materials.push_back(lit);
    tarnfix::EntrySpec bar, board;
    bar.prims.push_back(strip(0, 6));
    bar.prims[0].pairs = {{0, 0}, {1, 1}};
    board.prims.push_back(strip(6));
    board.prims[0].pairs = {{2, 0}};
    lod.meshes.resize(3);
    lod.meshes[0].lists[0].push_back(bar);
    lod.meshes[2].lists[0].push_back(board);
    return lod;
}

TEST_F(SvModelMeshDrawTest, SkinnedBarBendsWithItsBonesAndDimsWithItsMaterialMotion) {
    SvModel* m = new SvModel(chunk(tarnfix::hmdl({skinnedBar()})), 0);
    ASSERT_TRUE(m->IsCreated());
    // Bone 1 turns a quarter about Z by frame 30; the material colour dims to a quarter.
    const float s = std::sqrt(0.5f);
    tarnfix::MotionSpec bend;
    bend.length = 30.0f;
    bend.channels = {
        tarnfix::poseChannel({{0.0f, {0, 0, 0, 0, 0, 0, 1}}}),
        tarnfix::poseChannel({{0.0f, {0, 1.5f, 0, 0, 0, 0, 1}}, {30.0f, {0, 1.5f, 0, 0, 0, s, s}}}),
        tarnfix::poseChannel({{0.0f, {3.0f, 0, 0, 0, s, 0, s}}})};
    auto* motion = new SvMotion(chunk(tarnfix::hmot(bend)));
    tarnfix::ChannelSpec dim;
    dim.mask = 0xE000000000000000ull;  // r, g, b
    dim.bases.assign(3, 0.0f);
    dim.curves.resize(3);
    for (auto& c : dim.curves)
        c.keys = {{0.0f, 1.0f}, {30.0f, 0.25f}};
    auto* material = new SvMaterialMotion(chunk(tarnfix::hmam(dim)));
    ASSERT_TRUE(material->IsCreated());
    SvLight sun;
    const SvVector down{0, 0, -1, 0};
    const float white[4] = {1, 1, 1, 1};
    sun.SetDirectional(&down, white);
    SvLightSet::SetLight(SvEnv::GetWritableLightSet(env_), 0, &sun);
    SvModelObject o(m);
    o.SetMotion(motion);
    ASSERT_EQ(o.SetMaterialMotion(material), 1);
    const int u = halfSide();  // pixels a unit at the model's depth
    struct Probe {
        float x, y;
        bool at0, at30;
    } probes[] = {
        {0.0f, -0.5f, true, true},   // the lower half stays
        {0.0f, 3.0f, true, false},   // the upper half leaves the top...
        {-1.5f, 1.5f, false, true},  // ...for the left
        {3.0f, 0.0f, true, true},    // the billboard faces the eye at both frames
        {1.5f, 2.5f, false, false},
    };
    uint32_t lower[2] = {};
    for (const int f : {0, 30}) {
        o.SetFrame(float(f));
        o.SetMaterialMotionFrame(float(f));
        draw(o);
        EXPECT_TRUE(saveShown("skin_frame" + std::to_string(f)));
        for (const Probe& p : probes) {
            const uint32_t c = shown(240 + int(p.x * float(u)), 136 - int(p.y * float(u)));
            EXPECT_EQ((c & 0xFFFFFFu) != 0, f == 0 ? p.at0 : p.at30)
                << f << " " << p.x << "," << p.y;
        }
        lower[f ? 1 : 0] = shown(240, 136 + u / 2) & 0xFFu;
    }
    EXPECT_GT(lower[0], 240u);                        // white under the sun
    EXPECT_NEAR(double(lower[1]), 255.0 / 4.0, 3.0);  // a quarter at frame 30
    o.SetMaterialMotion(nullptr);
    o.SetModel(nullptr);
    delete material;
    delete motion;
    delete m;
}

}  // namespace
