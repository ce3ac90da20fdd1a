// Unit palettes. A vehicle: the slots its set-up chooses, the palettes it takes from its model and
// palette files, the blends each draw writes into its model's palette slots, and their release.
// A soldier: the two palettes an enemy takes from the enemy palette, put in its shared body
// model's slots by each of its draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/SlgUnitResources.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

using namespace unittest;

namespace {

class PaletteVehicle : public SlgVehicle {
  public:
    PaletteVehicle(Task* parent, BmMember* m, int32_t vehicleId, int32_t kind)
        : SlgVehicle(parent, m), vehicleLink(this, vehicleId, kind) {
        link = &vehicleLink;
    }
    float GetMixValue(int32_t i) const override { return mix[i & 1]; }
    BmUnitVehicleLink vehicleLink;
    float mix[2] = {};
};

// A palette whose 64 bytes all hold `v`.
tarnfix::Chunk flat(uint8_t v) {
    const uint32_t word = 0x01010101u * v;
    return tarnfix::hcsf(tarnfix::gimPalette(3, std::vector<uint32_t>(16, word)));
}

const uint8_t* bytesOf(const SvClutSurface* s) {
    return s && s->unit ? s->unit->clut.desc.data.get() : nullptr;
}

class SlgUnitPaletteTest : public UnitTestBase {
  protected:
    // Palettes live in the graphics library's palette memory.
    void SetUp() override {
        UnitTestBase::SetUp();
        ASSERT_EQ(SvClutSystem::Create(nullptr), 1);
    }
    void TearDown() override {
        UnitTestBase::TearDown();
        SvClutSystem::Destroy();
    }
    // Vehicle 1 on the default parts: its body file holds a model (chunk 0), a palette table
    // (chunk 1; no texture: the test has no texture system) and a cycling pair (chunk 2); its
    // palette file the seven palettes 10, 20, 60, 100, 200, 70 and 170. The member's own record (a
    // new id) gives the model kind.
    PaletteVehicle* vehicle(int32_t kind, int32_t modelKind = 0) {
        if (!filesAdded_) {
            filesAdded_ = true;
            load({vehicleRecord(1, -1)});
            files_.add("tv_01_m.mlx",
                       tarnfix::build(tarnfix::mlxFile({tarnfix::hmdl({tarnfix::meshSquare(0)}),
                                                        tarnfix::hclt({flat(1)}),
                                                        tarnfix::hclt({flat(0), flat(200)})}),
                                      false));
            std::vector<tarnfix::Chunk> palettes;
            for (uint8_t v : {10, 20, 60, 100, 200, 70, 170})
                palettes.push_back(flat(v));
            files_.add("tv_palette_m.mlx", tarnfix::build(tarnfix::mlxFile(palettes), false));
        }
        const int32_t id = ++vehicleId_;
        tarnfix::QzeRecord record = vehicleRecord(id, -1);
        std::memcpy(record.data.data() + 24, &modelKind, 4);
        load({record});
        BmMember* m = BmGetArmyInfo()->GetMemberList().AddVehicle(id);
        EXPECT_NE(m, nullptr);
        auto* v = new PaletteVehicle(root_, m, 1, kind);
        v->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
        v->unitId = SlgMakeUnitId(0, 0, ++serial_, m->GetMemberId());
        v->RequestChangeState(kSlgUnitStateInit);
        frame();
        capture([&] { EXPECT_LT(settle(v), 200); });
        return v;
    }
    int32_t vehicleId_ = 20;
    bool filesAdded_ = false;
};

TEST_F(SlgUnitPaletteTest, TheLinksKindAndTheModelKindChooseThePaletteSlots) {
    const struct {
        int32_t kind, modelKind;
        int32_t texture, hp, mix, cycle, scroll;
    } cases[] = {
        {0, 0, 0, 1, 2, -1, 0},   // the start values
        {1, 0, -1, 0, 1, -1, 0},  // no custom build: the mixed palette stays
        {6, 0, 0, 1, -1, -1, 1},  {7, 0, -1, 0, 1, 2, 0},     {0, 1, 0, 1, -1, -1, 0},
        {0, 2, -1, 0, -1, -1, 0}, {22, 2, -1, -1, -1, -1, 0}, {74, 2, -1, -1, -1, -1, 0},
        {0, 3, 0, 1, 2, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.modelKind);
        PaletteVehicle* v = vehicle(c.kind, c.modelKind);
        EXPECT_EQ(v->partsTextureSlot, c.texture);
        EXPECT_EQ(v->hpPaletteSlot, c.hp);
        EXPECT_EQ(v->mixPaletteSlot, c.mix);
        EXPECT_EQ(v->cyclePaletteSlot, c.cycle);
        EXPECT_EQ(v->animationFlags & 1, c.scroll);
        // Outputs exist exactly for the slots in use.
        EXPECT_EQ(v->hpPaletteOut != nullptr, c.hp >= 0);
        EXPECT_EQ(v->mixPaletteOut != nullptr, c.mix >= 0);
        EXPECT_EQ(v->cyclePaletteOut != nullptr, c.cycle >= 0);
        v->Kill();
        frame();
    }
}

TEST_F(SlgUnitPaletteTest, EachDrawBlendsThePalettesIntoTheModelsSlots) {
    PaletteVehicle* v = vehicle(7);
    auto* body = static_cast<KdMlxResource*>(static_cast<SvObject*>(v->GetResource(0)));
    auto* file = static_cast<KdMlxResource*>(static_cast<SvObject*>(v->GetResource(5)));
    ASSERT_TRUE(body && file) << v->GetResource(0) << " " << v->GetResource(5) << " "
                              << v->GetPartsModel();
    SvModel* model = v->GetModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model, body->GetModel(0));
    // The link keeps the model object that draws model 0.
    ASSERT_NE(v->GetModelObject(), nullptr);
    EXPECT_EQ(v->vehicleLink.GetModelObject(), v->GetModelObject());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v->hpPalettes[i], file->GetHcsfObject(i)) << i;
    EXPECT_EQ(v->mixPalettes[1], file->GetHcsfObject(6));
    EXPECT_EQ(v->cycleSource, body->GetHcltObject(2));
    const struct {
        const char* what;
        int32_t hpNow;
        float shown, blink, mix1, cycle;
        int hp, mixed, cycled;
    } cases[] = {
        // Falling (50 of 100 at a shown half): X is palette 3.
        // (20 x .5 + 60 x .5) x .25 + (10 x .5 + 100 x .5) x .75 = 51.25.
        {"falling", 50, 0.5f, 0.25f, 0.0f, 0.5f, 51, 70, 100},
        // Rising (80 of 100 above the shown half): X is palette 4; 10 + 105 x .75 = 88.75.
        {"rising", 80, 0.5f, 0.25f, 1.0f, 1.0f, 88, 170, 200},
        // Full and unlit: palette 0; the mix weight clamps to 1; the cycle back at its first.
        {"full", 100, 1.0f, 0.0f, -5.0f, 1.5f, 10, 170, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        v->hpNow = c.hpNow;
        v->hpMax = 100;
        v->hpShown = c.shown;
        v->blinkPhase = c.blink;
        v->mix[1] = c.mix1;
        v->cyclePhase = c.cycle;
        v->Draw();
        EXPECT_EQ(model->clutSlots[0], SvClutSurfaceImage(v->hpPaletteOut));
        EXPECT_EQ(model->clutSlots[1], SvClutSurfaceImage(v->mixPaletteOut));
        EXPECT_EQ(model->clutSlots[2], SvClutSurfaceImage(v->cyclePaletteOut));
        ASSERT_TRUE(bytesOf(v->hpPaletteOut) && bytesOf(v->mixPaletteOut) &&
                    bytesOf(v->cyclePaletteOut));
        for (int b : {0, 63}) {
            EXPECT_EQ(bytesOf(v->hpPaletteOut)[b], c.hp);
            EXPECT_EQ(bytesOf(v->mixPaletteOut)[b], c.mixed);
            EXPECT_EQ(bytesOf(v->cyclePaletteOut)[b], c.cycled);
        }
    }
    // Half the mix span: f = 0.5.
    v->mix[1] = 0.4f * 0.1478375f;
    v->Draw();
    EXPECT_NEAR(bytesOf(v->mixPaletteOut)[0], 120, 1);
    // Kill releases the outputs and empties the slots that held them.
    v->Kill();
    EXPECT_EQ(v->hpPaletteOut, nullptr);
    EXPECT_EQ(v->mixPaletteOut, nullptr);
    EXPECT_EQ(v->cyclePaletteOut, nullptr);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(model->clutSlots[s], nullptr) << s;
    frame();
}

TEST_F(SlgUnitPaletteTest, AShortPaletteOrAMissingFileBlendsNothing) {
    // The palette file holds 16-bit palettes (32 bytes): nothing is read past them.
    load({vehicleRecord(1, -1)});
    std::vector<tarnfix::Chunk> palettes;
    for (int i = 0; i < 7; ++i)
        palettes.push_back(
            tarnfix::hcsf(tarnfix::gimPalette(0, std::vector<uint32_t>(16, 0x1234u))));
    files_.add("tv_palette_m.mlx", tarnfix::build(tarnfix::mlxFile(palettes), false));
    BmMember* m = vehicleMember();
    auto* v = new PaletteVehicle(root_, m, 1, 0);
    v->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
    v->unitId = SlgMakeUnitId(0, 0, ++serial_, m->GetMemberId());
    v->RequestChangeState(kSlgUnitStateInit);
    frame();
    capture([&] { EXPECT_LT(settle(v), 200); });
    ASSERT_NE(v->hpPaletteOut, nullptr);
    EXPECT_EQ(v->GetModel(), nullptr);  // no body file
    const std::vector<uint8_t> before(bytesOf(v->hpPaletteOut), bytesOf(v->hpPaletteOut) + 64);
    v->Draw();
    EXPECT_EQ(std::vector<uint8_t>(bytesOf(v->hpPaletteOut), bytesOf(v->hpPaletteOut) + 64),
              before);
    v->Kill();
    frame();
}

TEST_F(SlgUnitPaletteTest, AnEnemySoldierTakesTwoEnemyPalettesAndEachDrawPutsItsOwnInTheModel) {
    // Class 0 on the enemy side (influence record 1) with arms kind 0: palettes 0 and 7.
    SlgUnitResourceNames names;
    SlgBuildUnitResourceNames(0, 1, 0, 1, &names);
    ASSERT_STREQ(names.palette, "tnEnemyPalette.mlx");
    files_.add(names.motion, emptyMlx());
    files_.add("tnCaH51.mlx", emptyMlx());  // the enemy's own head
    files_.add(names.behaviour, plainBhv());
    std::vector<tarnfix::Chunk> palettes;
    for (int i = 0; i < 17; ++i)
        palettes.push_back(flat(uint8_t(i)));
    files_.add(names.palette, tarnfix::build(tarnfix::mlxFile(palettes), false));
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->battleInfo.influences[1].phaseValue = 1;
    BmMember* enemyMember = member();
    ASSERT_NE(enemyMember, nullptr);
    enemyMember->GetSave()->armsKind = 0;
    auto* enemy = new SlgEnCharacter(root_, enemyMember);
    enemy->influenceEntry = &slg->battleInfo.influences[1];
    enemy->unitId = SlgMakeUnitId(0, 1, ++serial_, enemyMember->GetMemberId());
    auto* friendly = new SlgEnCharacter(root_, member());
    friendly->influenceEntry = &slg->battleInfo.influences[0];
    friendly->unitId = SlgMakeUnitId(0, 0, ++serial_, friendly->member->GetMemberId());
    for (SlgUnit* u : {static_cast<SlgUnit*>(enemy), static_cast<SlgUnit*>(friendly)})
        u->RequestChangeState(kSlgUnitStateInit);
    frame();
    capture([&] {
        EXPECT_LT(settle(enemy), 200);
        EXPECT_LT(settle(friendly), 200);
    });
    auto* file = static_cast<KdMlxResource*>(static_cast<SvObject*>(enemy->GetResource(4)));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(enemy->characterLink.GetMainPalette(), file->GetHcsfObject(0));
    EXPECT_EQ(enemy->characterLink.GetOwnerPalette(), file->GetHcsfObject(7));
    EXPECT_EQ(friendly->characterLink.GetMainPalette(), nullptr);
    EXPECT_EQ(friendly->characterLink.GetOwnerPalette(), nullptr);
    // One body model for both: each draw leaves its own palettes in the slots.
    tarnfix::GuestBuffer body(tarnfix::build(tarnfix::hmdl({tarnfix::meshSquare(0)}), false));
    auto* model = new SvModel(body.as<SvChunkHeader>(), 0);
    ASSERT_EQ(enemy->SetModel(model), 1);
    ASSERT_EQ(friendly->SetModel(model), 1);
    enemy->DrawEntity();
    EXPECT_EQ(model->clutSlots[0],
              SvClutSurfaceImage(static_cast<SvClutSurface*>(file->GetHcsfObject(0))));
    EXPECT_EQ(model->clutSlots[1],
              SvClutSurfaceImage(static_cast<SvClutSurface*>(file->GetHcsfObject(7))));
    EXPECT_NE(model->clutSlots[0], nullptr);
    friendly->DrawEntity();
    EXPECT_EQ(model->clutSlots[0], nullptr);
    EXPECT_EQ(model->clutSlots[1], nullptr);
    // A killed enemy leaves no palette of its container in the shared model.
    enemy->DrawEntity();
    enemy->Kill();
    EXPECT_EQ(model->clutSlots[0], nullptr);
    EXPECT_EQ(model->clutSlots[1], nullptr);
    friendly->Kill();
    frame();
}

}  // namespace
