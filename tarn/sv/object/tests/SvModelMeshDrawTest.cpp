#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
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

// A square of half size 1 in the XY plane at the node's origin (four lit vertices as a strip).
void appendSquare(LodSpec& lod, float z = 0.0f) {
    const float xy[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& p : xy)
        tarnfix::appendLitVertex(lod.vertices, p[0], p[1], z, 0, 0, 1);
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
        env_ = new SvEnv(8);
        camera_ = new SvCamera;
        screen_ = new SvScreen;
        camera_->SetPosition(0, 0, 10);
        env_->camera = camera_;
        env_->screen = screen_;
        SvSetCurrentEnv(env_);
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
        SvSetCurrentEnv(nullptr);
        env_->camera = nullptr;
        env_->screen = nullptr;
        for (SvObject* x : {static_cast<SvObject*>(env_), static_cast<SvObject*>(camera_),
                            static_cast<SvObject*>(screen_)})
            x->Release();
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
    int halfSide() const {
        const float focal =
            136.0f / std::tan(float(int(screen_->projection.fov * 10430.378f) / 2) * 9.58738e-5f);
        return int(focal / 10.0f);
    }

    SvEnv* env_ = nullptr;
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
    SvTexImage images_[2] = {};
};

// One unlit textured square whose layer names texture `texture` of the bound object.
LodSpec texturedSquare(int16_t texture) {
    LodSpec lod;
    lod.nodes.resize(1);
    lod.radius = 3.0f;
    appendSquare(lod);
    tarnfix::MaterialSpec m;
    m.flags = 0;  // unlit: the vertex colour times the texture
    m.blendSrc = 2;
    m.blendDst = 1;
    tarnfix::LayerSpec layer;
    layer.texture = texture;
    m.layers.push_back(layer);
    lod.materials.push_back(m);
    tarnfix::MeshSpec mesh;
    tarnfix::EntrySpec e;
    e.prims.push_back(strip(0));
    mesh.lists[0].push_back(e);
    lod.meshes.push_back(mesh);
    return lod;
}

TEST_F(SvModelMeshDrawTest, MaterialLayersSampleTheEntriesOfTheItemsTextureObject) {
    // Every entry of the object is bound (entry index -1), or only the named one; the layer's
    // texture index picks from what was bound, and one past it draws untextured (white).
    const struct {
        int16_t layerTexture;
        int16_t itemEntry;
        uint32_t want;
    } cases[] = {{1, -1, 0x00FF00u}, {0, -1, 0x0000FFu}, {0, 1, 0x00FF00u}, {1, 1, 0xFFFFFFu}};
    for (const auto& c : cases) {
        SvModel* m = new SvModel(chunk(tarnfix::hmdl({texturedSquare(c.layerTexture)})), 0);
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

TEST_F(SvModelMeshDrawTest, BadMaterialListsFailTheModel) {
    // A primitive list past the level's vertices, and a palette pair naming a missing node.
    LodSpec past = texturedSquare(0);
    past.meshes[0].lists[0][0].prims[0].firstVertex = 1;
    LodSpec pair = texturedSquare(0);
    pair.meshes[0].lists[0][0].prims[0].pairs = {{1, 0}};
    LodSpec more = texturedSquare(0);
    more.meshes.push_back(more.meshes[0]);  // two meshes for one node
    for (const LodSpec* lod : {&past, &pair, &more}) {
        SvModel* m = new SvModel(chunk(tarnfix::hmdl({*lod})), 0);
        EXPECT_TRUE(m->IsFailed());
        delete m;
    }
}

TEST_F(SvModelMeshDrawTest, NodesOutsideTheViewAreCulledWithoutASphere) {
    // Two squares side by side; node 1's bounding points lie behind the eye. Without a sphere
    // the update culls node 1 and its mesh is skipped; with one, both draw.
    for (const float radius : {0.0f, 3.0f}) {
        LodSpec lod = texturedSquare(0);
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

}  // namespace
