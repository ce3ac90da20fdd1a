/*
 * Checks how the soft effects find their texture set and models inside a loaded package. Packages
 * are built in memory with a chosen number of models and textures, then loaded step by step
 * through the resource server with the object and texture layers linked. The lookups are compared
 * with the package's own parts, including an index past the end, a package without models and a
 * null resource.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

using namespace tarnfix;

namespace {

Chunk texture(uint32_t colour) {
    // The 64 texels must match the 8 by 8 size; a single colour is enough to tell one texture from
    // another.
    GimImage g;
    g.format = 3;
    g.width = 8;
    g.height = 8;
    g.texels.assign(64, colour);
    return htex({htsf(gim(g))});
}

Chunk file() {
    Chunk c;
    c.tag = "ZZZZ";
    appendU32(c.own, 1);
    return c;
}

// "soft_effect.mlx" packages loaded through the MLX container with the object and texture
// layers over guest memory.
class SlgSoftEffectFileTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        area_ = std::make_unique<GuestBuffer>(size_t(4) << 20);
        // Placement new puts the heap object in the fixture's own storage, so TearDown has to call
        // its destructor by hand.
        heap_ = new (heapStorage_) YqHeap(area_->data(), uint32_t(area_->size()), 16);
        YqSetDefaultHeap(heap_);
        startProcess();
        svtest::testConfig(config_, 3);
        config_.word[7] = 0x20000;
        config_.word[8] = 0x40000;
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        // The work size is computed from the configuration, so the configuration words must be set
        // before this.
        block_ = std::make_unique<GuestBuffer>(SvSystemGetWorkSize(&config_));
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), 1);
        device_ = SvGetDevice();  // the base's tear-down ends the system with its objects
    }
    void TearDown() override {
        // Resources go first, while the system, layers and heap they were loaded with still exist.
        // The heap is destroyed last, after it stops being the default.
        for (KdMlxResource* r : loaded_)
            r->Release();
        SvObjectManager::Update();
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        SvSetTextureLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        heap_->~YqHeap();
    }
    KdMlxResource* load(int models, int textures) {
        std::vector<Chunk> m(size_t(models), hmdl({twoBoneBox()}));
        std::vector<Chunk> t;
        for (int i = 0; i < textures; ++i)
            t.push_back(texture(0xFF000000u | uint32_t(i)));
        // The image is kept in the fixture, so its bytes outlive the resource loaded from them.
        images_.push_back(std::make_unique<GuestBuffer>(build(mlxPackage(m, t, {file()}), false)));
        GuestBuffer& b = *images_.back();
        auto* r = static_cast<KdMlxResource*>(
            ResourceServer::CreateObject(kRcsvTypeMlx, "mlx", b.data(), uint32_t(b.size()), 0));
        // Loading stops when the package is ready or has failed, or after 60 steps. A resource
        // that is not ready can therefore be returned, and callers check kReady.
        for (int n = 0; r && n < 60 && !(r->flags & (KdContainer::kReady | KdContainer::kFailed));
             ++n)
            r->LoadStep();
        if (r)
            loaded_.push_back(r);
        return r;
    }

    std::unique_ptr<GuestBuffer> area_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    std::vector<std::unique_ptr<GuestBuffer>> images_;
    std::vector<KdMlxResource*> loaded_;
};

}  // namespace

TEST_F(SlgSoftEffectFileTest, TheTextureSetAndModelsByIndex) {
    // Model indices run from 0 to 7 and texture indices from 0 to 18, so 8 is the first index past
    // the models.
    KdMlxResource* r = load(8, 19);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->flags & KdContainer::kReady);
    SvObject* first = r->GetPart(wj_multimodel::kModels, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<SvObject*>(SlgSoftEffectModel(r, 5)),
              r->GetPart(wj_multimodel::kModels, 5));
    // Shows that index 5 found its own model and did not fall back to the first.
    EXPECT_NE(r->GetPart(wj_multimodel::kModels, 5), first);
    // Past the models: the first model.
    EXPECT_EQ(reinterpret_cast<SvObject*>(SlgSoftEffectModel(r, 8)), first);
    EXPECT_EQ(reinterpret_cast<SvObject*>(SlgSoftEffectModel(r, 40)), first);
    // With models the set is the last texture object.
    SvObject* set = SlgSoftEffectTexture(r);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set, r->GetSpriteTexture(10));  // texture 8 + 10 = 18
    EXPECT_NE(set, r->GetSpriteTexture(0));

    // Without models the first texture object.
    KdMlxResource* bare = load(0, 3);
    ASSERT_NE(bare, nullptr);
    ASSERT_TRUE(bare->flags & KdContainer::kReady);
    ASSERT_NE(SlgSoftEffectTexture(bare), nullptr);
    EXPECT_EQ(SlgSoftEffectTexture(bare), bare->GetSpriteTexture(0));
    // With no models there is no first one to fall back to, so the result is null.
    EXPECT_EQ(SlgSoftEffectModel(bare, 2), nullptr);
    EXPECT_EQ(SlgSoftEffectTexture(nullptr), nullptr);
}
