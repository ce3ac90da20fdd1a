// The vehicle parts model: the files a parts record creates, the chunks a colour index takes
// from a pack, the walk's bounds, and the eight built textures a model keeps.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "tarn/framework/ResourceServer.h"
#include "tarn/slg/unit/BmVehicleChecker.h"
#include "tarn/slg/unit/BmVehiclePartsModel.h"
#include "tarn/slg/unit/SlgVehicle.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqPad.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

using namespace unittest;

namespace {

std::vector<uint64_t> g_created;
void recordCreation(uint64_t id, int32_t) {
    g_created.push_back(id);
}

class BmVehiclePartsTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        g_created.clear();
        ResourceServer::GetInstance()->SetCreateHook(&recordCreation);
    }
    void TearDown() override {
        ResourceServer::GetInstance()->SetCreateHook(nullptr);
        UnitTestBase::TearDown();
    }
    std::set<std::string> created() const {
        std::set<std::string> names;
        for (uint64_t id : g_created)
            if (const RcsvUnit* u = ResourceServer::GetInstance()->FindResource(id)) {
                // The server keeps names as the disc spells them, in capitals.
                std::string name = u->fileName ? u->fileName : "";
                for (char& ch : name)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                names.insert(name);
            }
        return names;
    }
};

TEST_F(BmVehiclePartsTest, ARecordCreatesItsPartsFiles) {
    struct Case {
        BmVehiclePartsRecord record;
        std::set<std::string> files;
    };
    const std::string palette = "tv_palette_m.mlx";
    const Case cases[] = {
        {{0, 0, 100, 19, 31, 41, 52},
         {"tv_01_m.mlx", "tv_tr02_m.mlx", palette, "tv_01.pac", "tv_tr02.pac"}},
        // Body 3 (part 4) with armor 25 (part 6): the armor model names its body.
        {{0, 3, 100, 25, 31, 41, 52},
         {"tv_04_m.mlx", "tv_tr02_m.mlx", "tv_am06_04.mlx", palette, "tv_04.pac", "tv_tr02.pac",
          "tv_am06_01.pac"}},
        {{50, 0, 100, 19, 31, 41, 52},
         {"tv_01_m.mlx", "tv_tr02_m.mlx", palette, "tv_stk050_m.mlx", "tv_01.pac", "tv_tr02.pac"}},
        {{51, 0, 100, 19, 31, 41, 52},
         {"tv_01_m.mlx", "tv_tr02_m.mlx", palette, "tv_01.pac", "tv_tr02.pac"}},
        // Turret 108 is an empty entry: no turret files.
        {{0, 0, 108, 19, 32, 42, 60},
         {"tv_01_m.mlx", "tv_sd01_m.mlx", "tv_bp01_m.mlx", palette, "tv_01.pac", "tv_sd01.pac",
          "tv_bp01.pac"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record.body * 1000 + c.record.turret);
        g_created.clear();
        BmVehiclePartsModel model;
        model.LoadFromPartsRecord(c.record);
        EXPECT_EQ(created(), c.files);
        EXPECT_EQ(model.fromPartsRecord, 1);
    }
    uint8_t n[7];
    BmVehiclePartsNumbers({0, 0, 108, 19, 31, 41, 60}, n);
    EXPECT_EQ(n[1], 0);  // no turret: the sticker goes on the body
    EXPECT_EQ(n[5], 9);  // colour 60 is part 9: colour index 8
    BmVehiclePartsNumbers({0, 99, 200, 50, 0, 0, 0}, n);
    EXPECT_EQ(n[0], 1);  // out of range: the first body and turret, no other part
    EXPECT_EQ(n[1], 2);
    EXPECT_EQ(n[2] + n[3] + n[4] + n[5] + n[6], 0);
}

// A pack: one root chunk whose data is a chain of `count` chunks and an "EOFC".
tarnfix::Bytes pack(int count) {
    tarnfix::Chunk root{"PACK", {}, {}};
    for (int i = 0; i < count; ++i) {
        tarnfix::Chunk c{"CH00", tarnfix::Bytes(8, static_cast<uint8_t>(i)), {}};
        c.tag[2] = static_cast<char>('0' + i / 10);
        c.tag[3] = static_cast<char>('0' + i % 10);
        root.children.push_back(c);
    }
    return tarnfix::build(root, false);
}

std::string tagOf(const SvChunkHeader* c) {
    return c ? std::string(c->tag, 4) : "-";
}

TEST_F(BmVehiclePartsTest, AColourIndexTakesItsTextureAndPalette) {
    const tarnfix::Bytes p = pack(12);
    struct Case {
        int32_t c;
        const char* texture;
        const char* palette;
    };
    // Colour 60 (part 9) is index 8: palette 8 with texture 7; colour 59 is index 7: texture 7.
    const Case cases[] = {{0, "CH00", "-"},    {3, "CH00", "CH03"}, {7, "CH07", "-"},
                          {8, "CH07", "CH08"}, {10, "CH10", "-"},   {11, "CH10", "CH11"},
                          {12, "CH10", "-"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        const BmPackSelection s = BmSelectPackChunks(p.data(), uint32_t(p.size()), c.c);
        EXPECT_EQ(tagOf(s.texture), c.texture);
        EXPECT_EQ(tagOf(s.palette), c.palette);
    }
    // A short pack: positions past its end hold nothing.
    const tarnfix::Bytes shortPack = pack(5);
    const BmPackSelection s = BmSelectPackChunks(shortPack.data(), uint32_t(shortPack.size()), 8);
    EXPECT_EQ(tagOf(s.texture), "CH00");
    EXPECT_EQ(s.palette, nullptr);
}

TEST_F(BmVehiclePartsTest, TheWalkEndsAtAChunkOfNoSizeOrPastTheRoot) {
    // Chunk 2's sizes: header and data 0 (it would not advance), then a data size past the root.
    for (uint32_t bad : {0u, 0x7fffffffu}) {
        SCOPED_TRACE(bad);
        tarnfix::Bytes p = pack(6);
        const size_t chunk2 = tarnfix::kHeaderSize + 2 * (tarnfix::kHeaderSize + 8);
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(&p[chunk2]), 4), "CH02");
        tarnfix::putU32(p, chunk2 + 4, bad);
        if (bad == 0)
            tarnfix::putU32(p, chunk2 + 8, 0);
        const BmPackSelection s = BmSelectPackChunks(p.data(), uint32_t(p.size()), 4);
        EXPECT_EQ(tagOf(s.texture), "CH00");
        EXPECT_EQ(s.palette, nullptr);
        EXPECT_EQ(tagOf(BmSelectPackChunks(p.data(), uint32_t(p.size()), 1).palette), "CH01");
    }
    // A root whose data size runs past the file gives nothing.
    tarnfix::Bytes p = pack(3);
    tarnfix::putU32(p, 4, uint32_t(p.size()));
    EXPECT_EQ(BmSelectPackChunks(p.data(), uint32_t(p.size()), 0).texture, nullptr);
}

}  // namespace

namespace {

// The graphics system with its object and texture layers, for textures of a real unit.
class BmBuiltTextureTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        startProcess();
        svtest::testConfig(config_, 3);
        config_.word[7] = 0x20000;
        config_.word[8] = 0x40000;
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        block_ = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config_));
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), 1);
        device_ = SvGetDevice();
    }
};

TEST_F(BmBuiltTextureTest, AModelKeepsEightBuiltTextures) {
    SvTexture* base = SvTextureCreate(16, 16, int32_t(0xF6000002u), nullptr);
    SvTexture* sticker = SvTextureCreate(16, 16, int32_t(0xF6000002u), nullptr);
    ASSERT_TRUE(base && sticker);
    {
        BmVehiclePartsModel model;
        EXPECT_EQ(model.BuildTexture(base, 0, nullptr, 0, nullptr), base);
        for (int i = 0; i < 8; ++i) {
            SvTexture* made = model.BuildTexture(base, 0, sticker, 0, nullptr);
            EXPECT_NE(made, base);
            EXPECT_EQ(model.builtTextures[i], made);
        }
        // The ninth is released again and the input answered.
        EXPECT_EQ(model.BuildTexture(base, 0, sticker, 0, nullptr), base);
        EXPECT_EQ(model.builtTextureCount, 8);
    }
    sticker->Release();
    base->Release();
}

}  // namespace

namespace {

TEST_F(BmVehiclePartsTest, CheckerRowsSkipEmptyEntriesAndBuildTheirRecord) {
    auto* checker = new BmVehicleChecker(root_, 0, 0);
    EXPECT_EQ(checker->GetShownValue(0), 1);  // body part 1
    EXPECT_EQ(checker->GetShownValue(6), -1);
    // Turret from 7: entries 8 and 9 are empty, the selection lands on 10.
    checker->Step(kYqPadDown, 0, 0);
    checker->selection[1] = 7;
    checker->Step(kYqPadRight, 0, 0);
    EXPECT_EQ(checker->selection[1], 10);
    EXPECT_EQ(checker->GetShownValue(1), 21);
    // Armor from 0 down: -1, none.
    checker->Step(kYqPadDown, 0, 0);
    checker->selection[2] = 0;
    checker->Step(kYqPadLeft, 0, 0);
    EXPECT_EQ(checker->selection[2], -1);
    EXPECT_EQ(checker->GetShownValue(2), -1);
    // Up from the first row wraps to the sticker row.
    checker->row = 0;
    checker->Step(kYqPadUp, 0, 0);
    EXPECT_EQ(checker->row, 6);
    // The stick's vertical value turns the pitch by 64 a frame step.
    checker->Step(0, 0, -100);
    EXPECT_EQ(checker->pitch, 4096 + 64);
    const BmVehiclePartsRecord r = checker->MakeRecord();
    EXPECT_EQ(r.turret, 110);
    EXPECT_EQ(r.armor, -1);
    EXPECT_EQ(r.colour, 52);
    EXPECT_EQ(r.sticker, -1);
    // A build loads the record's files; a cancel while they load hands the model over.
    g_created.clear();
    checker->Step(0, kYqPadButton20, 0);
    EXPECT_EQ(checker->state, 1);
    EXPECT_TRUE(created().count("tv_tr21_m.mlx"));
    EXPECT_NE(checker->loading, nullptr);
    checker->Step(0, kYqPadButton10, 0);
    EXPECT_EQ(checker->state, 0);
    EXPECT_EQ(checker->loading, nullptr);
    checker->Kill();
    frame();
}

}  // namespace

namespace {

class SpecialVehicle : public SlgVehicle {
  public:
    SpecialVehicle(Task* parent, BmMember* m) : SlgVehicle(parent, m) {}
    int32_t GetSpecialState() const override { return special; }
    int32_t special = 0;
};

TEST_F(BmVehiclePartsTest, VehiclePaletteSteps) {
    auto* v = new SpecialVehicle(root_, vehicleMember(30));
    v->hpNow = 30;
    v->hpMax = 100;
    EXPECT_NEAR(v->GetBlinkSpeed(), 0.038f, 1e-6f);
    v->special = 2;
    EXPECT_NEAR(v->GetBlinkSpeed(), 0.152f, 1e-6f);
    struct Case {
        float phase, a;
    };
    const Case cycle[] = {{0.0f, 0.0f},  {0.5f, 0.5f}, {1.0f, 1.0f},
                          {1.15f, 0.5f}, {1.5f, 0.0f}, {1.99f, 0.0f}};
    for (const Case& c : cycle)
        EXPECT_NEAR(SlgVehicle::CycleWeight(c.phase), c.a, 1e-5f) << c.phase;
    // No hit points: the shown ratio falls by 0.05 an update to 0; the blink stays down.
    auto* dead = new SpecialVehicle(root_, vehicleMember(0));
    dead->member->SetHp(0);
    for (int i = 0; i < 25; ++i)
        dead->StepHpBlink();
    EXPECT_FLOAT_EQ(dead->hpShown, 0.0f);
    EXPECT_EQ(dead->blinkRising, 0);
    EXPECT_FLOAT_EQ(dead->blinkPhase, 0.0f);
    // Blends per byte, truncated.
    uint8_t a[kSlgPaletteBytes], b[kSlgPaletteBytes], out[kSlgPaletteBytes];
    std::fill(std::begin(a), std::end(a), uint8_t(100));
    std::fill(std::begin(b), std::end(b), uint8_t(201));
    SlgVehicle::BlendPalettes(out, a, b, 0.5f);
    EXPECT_EQ(out[0], 150);
    EXPECT_EQ(out[63], 150);
    v->Kill();
    dead->Kill();
    frame();
}

TEST_F(BmVehiclePartsTest, APhaseTwoEndStepsTheBlinkAndTheCycleAndScrollWhenTheyAreOn) {
    struct Case {
        const char* what;
        int32_t hpSlot, cycleSlot, flags;
        float shown, cycle, scroll;
    };
    // 30 of 100 hit points; one update of one frame step.
    const Case cases[] = {
        {"the defaults: the blink only", 1, -1, 0, 0.95f, 0.0f, 0.5f},
        {"the cycle on", 1, 0, 0, 0.95f, 0.01f, 0.5f},
        {"the scroll on", 1, -1, 1, 0.95f, 0.0f, 0.45f},
        {"no hit-point palette", -1, -1, 0, 1.0f, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* v = new SpecialVehicle(root_, vehicleMember(30));
        v->member->SetHp(30);
        v->hpPaletteSlot = c.hpSlot;
        v->cyclePaletteSlot = c.cycleSlot;
        v->animationFlags = c.flags;
        v->scrollOffset = 0.5f;
        v->Phase2End();
        EXPECT_FLOAT_EQ(v->hpShown, c.shown);
        EXPECT_EQ(v->hpNow, c.hpSlot < 0 ? 100 : 30);
        EXPECT_FLOAT_EQ(v->cyclePhase, c.cycle);
        EXPECT_FLOAT_EQ(v->scrollOffset, c.scroll);
        v->Kill();
        frame();
    }
}

}  // namespace
