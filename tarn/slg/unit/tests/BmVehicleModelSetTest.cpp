// A vehicle's model set: part objects made over loaded MLX containers and joined into the
// body's hierarchy.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/unit/BmVehicleModelSet.h"
#include "tarn/slg/unit/BmVehiclePartsModel.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

using namespace tarnfix;

namespace {

// The graphics system with its object and texture layers (the fixture's own default heap).
class BmVehicleModelSetTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        start();
    }
    void TearDown() override {
        for (KdMlxResource* r : loaded_)
            r->Release();
        SvObjectManager::Update();
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        SvSetTextureLayer(nullptr);
    }
    // A part file: a two-bone model of `levels` detail levels (chunk 0) and a texture (chunk 1),
    // loaded until ready.
    KdMlxResource* partFile(int levels = 1) {
        const std::vector<LodSpec> lods(size_t(levels), twoBoneBox());
        const Bytes image = build(mlxFile({hmdl(lods), solidTexture(0xFF0000FF)}), false);
        images_.push_back(std::make_unique<GuestBuffer>(image));
        auto* r = static_cast<KdMlxResource*>(ResourceServer::CreateObject(
            kRcsvTypeMlx, "mlx", images_.back()->data(), uint32_t(image.size()), 0));
        if (!r)
            return nullptr;
        loaded_.push_back(r);
        for (int n = 0; n < 20 && !r->IsReady() && !(r->flags & KdContainer::kFailed); ++n)
            r->LoadStep();
        return r;
    }

    std::vector<std::unique_ptr<GuestBuffer>> images_;
    std::vector<KdMlxResource*> loaded_;
};

TEST_F(BmVehicleModelSetTest, PartObjectsTakeTheContainersModelAndTexture) {
    KdMlxResource* file = partFile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->IsReady());
    BmVehiclePartsModel parts;
    // Armor without a palette: the container's texture 1 as it is.
    SvModelObject* armor = parts.CreatePartObject(file, 2, 0);
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(armor->block.model, file->GetModel(0));
    EXPECT_EQ(armor->block.texture, file->GetTexture(1));
    // A second model the file does not have: no model.
    SvModelObject* none = parts.CreatePartObject(file, 2, 1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->block.model, nullptr);
    EXPECT_EQ(parts.CreatePartObject(file, 7, 0), nullptr);
    // Empty slots make no part.
    EXPECT_EQ(parts.CreatePart(0, 0), nullptr);
    armor->Release();
    none->Release();
}

TEST_F(BmVehicleModelSetTest, TheSetHangsArmorBackpackAndTurretOnTheBodyAndTheShoulderOnTheTurret) {
    KdMlxResource* file = partFile();
    ASSERT_NE(file, nullptr);
    BmVehiclePartsModel parts;
    SvModelObject* objects[BmVehicleModelSet::kParts] = {};
    for (int i = 0; i < 5; ++i)
        objects[i] = parts.CreatePartObject(file, i, 0);
    auto set = std::make_unique<BmVehicleModelSet>(objects, &parts);
    SvModelObject* body = set->GetPart(0);
    SvModelObject* turret = set->GetPart(1);
    // Attached in the order armor, backpack, turret: the last one heads the child list.
    std::vector<SvModelObject*> children;
    for (SvModelObject* c = body->firstChild; c; c = c->nextSibling)
        children.push_back(c);
    EXPECT_EQ(children, (std::vector<SvModelObject*>{turret, set->GetPart(4), set->GetPart(2)}));
    EXPECT_EQ(turret->firstChild, set->GetPart(3));
    EXPECT_EQ(set->GetPart(3)->parent, turret);
    EXPECT_EQ(set->GetPart(9), body) << "an index above 6 reads part 0";
    EXPECT_EQ(set->GetPart(5), nullptr);
    set.reset();
    // Without a parts model every part is missing, and the set still exists.
    std::unique_ptr<BmVehicleModelSet> empty(BmVehicleModelSet::Create(nullptr));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPart(0), nullptr);
}

TEST_F(BmVehicleModelSetTest, SelectingAVariantSetsItOnEveryPresentPartUpToItsLastLevel) {
    KdMlxResource* file = partFile(2);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetModel(0)->data.lodCount, 2);
    BmVehiclePartsModel parts;
    // Body, turret and shoulder; no armor or backpack.
    SvModelObject* objects[BmVehicleModelSet::kParts] = {};
    for (int i : {0, 1, 3})
        objects[i] = parts.CreatePartObject(file, i, 0);
    BmVehicleModelSet set(objects, &parts);
    const struct { int32_t n, level; } cases[] = {{0, 0}, {1, 1}, {5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        for (int i : {0, 1, 3})
            set.GetPart(i)->SetLevel(-1);  // chosen by distance
        set.SelectVariant(c.n);
        for (int i : {0, 1, 3})
            EXPECT_EQ(set.GetPart(i)->block.level, c.level) << "part " << i;
    }
}

}  // namespace
