// Multi-draw nodes over models loaded through the resource server: piece slots from the node
// codes, visibility, alpha and light per piece, the load checks and the server's lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/slg/map/SlgMapMultiDraw.h"
#include "tarn/slg/map/SlgMapSceneServers.h"
#include "tarn/sv/model/SvMaterialDraw.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/object/SvModel.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

// A model whose node 0 is a plain root and whose further nodes carry the given codes, each with
// a cube of its own material in colour 0xFF336699.
tarnfix::Bytes modelWith(const std::vector<uint32_t>& codes) {
    tarnfix::LodSpec lod;
    tarnfix::NodeSpec root;
    root.id = 0x10;
    lod.nodes.push_back(root);
    for (uint32_t code : codes) {
        tarnfix::NodeSpec n;
        n.parent = 0;
        n.id = code;
        lod.nodes.push_back(n);
        tarnfix::addCubeMesh(lod, lod.nodes.size() - 1, 0.5f, 0xFF336699u);
    }
    return tarnfix::build(tarnfix::hmdl({lod}));
}

class SlgMapMultiDrawTest : public BindedTestBase {
  protected:
    void SetUp() override {
        BindedTestBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(startServer());
        server_ = new SlgMapMultiDrawServer();
        ErrorDialogClear();
    }
    void TearDown() override {
        delete server_;
        for (uint64_t id : made_)
            ResourceServer::GetInstance()->DestroyResource(id);
        frame();
        stopServer();
        BindedTestBase::TearDown();
    }
    uint64_t resource(int32_t type, const std::string& name, const tarnfix::Bytes& bytes) {
        write(name, bytes);
        made_.push_back(ResourceServer::GetInstance()->CreateResource(type, "tst+", name.c_str()));
        return made_.back();
    }
    // Ids of a node over a model of the codes and a loaded texture.
    std::vector<uint64_t> ids(const std::vector<uint32_t>& codes, bool texture = true) {
        std::vector<uint64_t> block(10, 0);
        block[0] =
            resource(kRcsvTypeModel, "piece" + std::to_string(files_++) + ".mdl", modelWith(codes));
        if (texture)
            block[1] = resource(kRcsvTypeTexture, "piece.tex", tarnfix::Bytes(64, 0));
        return block;
    }
    // Frames until the node has loaded.
    void load(SlgMapMultiDrawBase* node) {
        for (int i = 0; i < 60 && !(node->GetFlags() & SlgMapMultiDrawBase::kReady); ++i) {
            frame();
            server_->StepAll();
        }
        ASSERT_TRUE(node->GetFlags() & SlgMapMultiDrawBase::kReady);
    }
    // Colour A of the material of node `index`'s mesh, as 0xAABBGGRR.
    uint32_t colourOf(SlgMapMultiDrawNode* node, int index) {
        const SvModel* model = node->GetModelObject()->block.model;
        const SvMeshStructure* mesh = SvModelData::Mesh(&model->data, 0);
        uint32_t colour = 0;
        SvForEachMeshMaterial(&SvModelData::Meshes(mesh)[index], [&colour](const SvMaterial& m) {
            colour = 0;
            for (int c = 0; c < 4; ++c)
                colour |= uint32_t(m.colourA[c] * 255.0f + 0.5f) << (8 * c);
        });
        return colour;
    }

    SlgMapMultiDrawServer* server_ = nullptr;
    int files_ = 0;
    std::vector<uint64_t> made_;
};

TEST_F(SlgMapMultiDrawTest, PieceCodesFillTheirSlotsAndStartHidden) {
    auto block = ids({0x8001400, 0x8001405, 0x800141F, 0x8001420});
    SlgMapMultiDrawBreakable* node = SlgMapMultiDrawBreakable::Create(2, 7, block.data());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetTag(), 0x4B424D4Du);  // "MMBK"
    EXPECT_EQ(node->GetKind(), 1);
    EXPECT_TRUE(node->GetFlags() & SlgMapMultiDrawBase::kNotLive);
    ASSERT_NO_FATAL_FAILURE(load(node));
    EXPECT_FALSE(node->GetFlags() & (SlgMapMultiDrawBase::kFailed | SlgMapMultiDrawBase::kNotLive));
    EXPECT_EQ(node->GetState(), 10);
    EXPECT_EQ(ErrorDialogLastCode(), 0);

    const struct {
        int slot;
        int node;
    } kSlots[] = {{0, 1}, {5, 2}, {31, 3}, {1, 255}, {30, 255}};
    for (const auto& c : kSlots) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(node->GetSlot(c.slot), c.node);
        EXPECT_EQ(node->IsInstanceHidden(c.slot), c.node != 255);
    }
    // The code just past the range (0x8001420) stays unbound and visible.
    EXPECT_EQ(node->GetWorkBuffer()->flags[4] & 0x4, 0);

    // Showing sets the bit of the model node index, not of the slot.
    node->SetInstanceVisible(5, true);
    EXPECT_FALSE(node->IsInstanceHidden(5));
    EXPECT_EQ(node->GetShownMask(), 1u << 2);
    node->SetInstanceVisible(5, false);
    EXPECT_TRUE(node->IsInstanceHidden(5));
    EXPECT_EQ(node->GetShownMask(), 0u);
    // Out of range and empty slots are ignored.
    node->SetInstanceVisible(32, true);
    node->SetInstanceVisible(1, true);
    EXPECT_EQ(node->GetShownMask(), 0u);

    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = 12.0f;
    node->SetInstanceMatrix(31, m);
    EXPECT_EQ(SvMatrixBuffer::GetMatrix(node->GetWorkBuffer(), 3)->m[3][0], 12.0f);
}

TEST_F(SlgMapMultiDrawTest, MineCodesFillBodiesAndSecondParts) {
    auto block = ids({0x8002710, 0x800271F, 0x8002723, 0x8002730});
    SlgMapMultiDrawMine* node = SlgMapMultiDrawMine::Create(0, 3, block.data());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetKind(), 3);
    ASSERT_NO_FATAL_FAILURE(load(node));
    EXPECT_EQ(node->GetSlot(0), 1);
    EXPECT_EQ(node->GetSlot(15), 2);
    EXPECT_EQ(node->GetSlot(19), 3);  // second part of mine 3
    EXPECT_TRUE(node->IsInstanceHidden(19));
    for (int s : {1, 16, 31})
        EXPECT_EQ(node->GetSlot(s), 255) << s;
}

TEST_F(SlgMapMultiDrawTest, AlphaFadesPiecesAndLightNeedsAValidSet) {
    auto block = ids({0x8001400, 0x8001401});
    SlgMapMultiDrawBreakable* node = SlgMapMultiDrawBreakable::Create(1, 0, block.data());
    ASSERT_NE(node, nullptr);
    ASSERT_NO_FATAL_FAILURE(load(node));
    node->SetInstanceVisible(0, true);

    const struct {
        float alpha;
        uint32_t colour;
        bool fading;
    } kCases[] = {{0.5f, 0x80336699u, true},
                  {1.5f, 0xFF336699u, false},
                  {-1.0f, 0x00336699u, true},
                  {1.0f, 0xFF336699u, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.alpha);
        node->SetInstanceAlpha(0, c.alpha);
        EXPECT_EQ(colourOf(node, 1), c.colour);
        EXPECT_EQ(node->GetFadingMask() == (1u << 1), c.fading);
        EXPECT_EQ(node->IsTranslucent(), c.fading);
    }
    // A fading piece that is not shown does not make the node translucent.
    node->SetInstanceAlpha(1, 0.25f);
    EXPECT_FALSE(node->IsTranslucent());

    // Set 8 is outside the light sets: nothing changes, with or without a lightmap.
    SlgMapLightmap lightmap;
    node->SetInstanceLight(0, 8);
    EXPECT_EQ(colourOf(node, 1), 0xFF336699u);
}

TEST_F(SlgMapMultiDrawTest, MissingOrWrongResourcesFailTheNode) {
    const struct {
        const char* what;
        bool texture;
        bool textureAsModel;
        bool clut;
        int32_t code;
    } kCases[] = {{"no texture id", false, false, false, 5011},
                  {"model of the wrong type", true, true, false, 6042},
                  {"a palette animation that failed", true, false, true, 6040}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        ErrorDialogClear();
        auto block = ids({0x8001400}, c.texture);
        if (c.textureAsModel)
            block[0] = block[1];
        if (c.clut)
            block[4] = resource(26, "piece.clt", tarnfix::Bytes(64, 0));
        SlgMapMultiDrawBreakable* node = SlgMapMultiDrawBreakable::Create(0, 0, block.data());
        ASSERT_NE(node, nullptr);
        ASSERT_NO_FATAL_FAILURE(load(node));
        EXPECT_EQ(ErrorDialogLastCode(), c.code);
        EXPECT_TRUE(node->GetFlags() & SlgMapMultiDrawBase::kFailed);
        EXPECT_EQ(node->GetPalletAnimation() != nullptr, c.clut);
        EXPECT_EQ(node->GetModelObject(), nullptr);
        EXPECT_EQ(node->GetState(), 10);
        node->SetInstanceVisible(0, true);
        EXPECT_EQ(node->GetShownMask(), 0u);
        node->Release();
    }
}

TEST_F(SlgMapMultiDrawTest, ReleasedNodesAreListedOnceAndDeletedByTheNextStep) {
    const uint64_t block[10] = {};
    EXPECT_EQ(SlgMapMultiDrawBreakable::Create(5, 0, block), nullptr);
    EXPECT_EQ(SlgMapMultiDrawBreakable::Create(0, 0, nullptr), nullptr);

    // Equal ids still make separate nodes: nodes are never shared.
    SlgMapMultiDrawBreakable* a = SlgMapMultiDrawBreakable::Create(2, 1, block);
    SlgMapMultiDrawBreakable* b = SlgMapMultiDrawBreakable::Create(2, 1, block);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, a);
    EXPECT_EQ(server_->FindEqualNode(a), nullptr);
    EXPECT_EQ(server_->GetCount(), 2);
    EXPECT_EQ(server_->GetAreaCount(2), 2);

    a->AddInstance(1);
    EXPECT_TRUE(a->HasInstance(1));
    a->AddRef();
    a->DetachInstance(1);  // one reference left
    EXPECT_FALSE(a->HasInstance(1));
    EXPECT_EQ(server_->GetReleasedCount(), 0);
    a->Release();
    EXPECT_EQ(a->GetReleasedMark(), 0x80000000u);
    a->Release();
    EXPECT_EQ(server_->GetReleasedCount(), 1);
    EXPECT_EQ(server_->GetCount(), 1);
    EXPECT_EQ(server_->GetAreaCount(2), 1);

    server_->StepAll();
    EXPECT_EQ(server_->GetReleasedCount(), 0);
    EXPECT_EQ(server_->GetCount(), 1);
    // The server deletes what is left when it goes.
}

TEST_F(SlgMapMultiDrawTest, ANodeMadeWithoutAServerGoesWithItsLastReference) {
    delete server_;
    server_ = nullptr;
    const uint64_t block[10] = {};
    SlgMapMultiDrawMine* node = SlgMapMultiDrawMine::Create(1, 3, block);
    ASSERT_NE(node, nullptr);
    node->AddInstance(3);
    // The leak check of the sanitizer run fails this case if nothing deletes the node.
    node->DetachInstance(3);
    EXPECT_EQ(SlgMapMultiDrawServer::GetInstance(), nullptr);
}

}  // namespace
