#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/IfPartsImageForms.h"
#include "tarn/if/IfPartsListRow.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/IfPartsLabel.h"
#include "tarn/if/slg/SlgIfInput.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfPartFactory.h"
#include "tarn/if/slg/tests/SlgIfTestSupport.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgTrajectoryManager.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/unit/SlgUnitHooks.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace slgiftest;

namespace {

class SlgIfScreensTest : public SlgIfTest {
  protected:
    int send(int32_t id, int32_t unitId) {
        IfMessage m(id);
        m.words[0].i = unitId;
        return manager_->OnMessage(nullptr, &m);
    }
    SlgIfUnitGauges* gauges() {
        IfParts* root = manager_->FindChildById(20);
        return root ? static_cast<SlgIfUnitGauges*>(root->GetOwner()->GetController()) : nullptr;
    }
    std::vector<int32_t> slots(SlgIfUnitGauges* g) {
        std::vector<int32_t> out;
        for (int32_t s = 0; s < SlgIfUnitGauges::kSlots; ++s)
            out.push_back(g->GetGauge(s) ? g->GetGauge(s)->GetUserValue() : -1);
        return out;
    }
    // The battle sprite model of our sample disc in slot 48, loaded through the resource server.
    void withBattleModel() {
        std::filesystem::path root;
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        const tarnfix::Bytes bytes = tarnfix::battleSpriteMlx();
        std::filesystem::create_directories(root / "data/resource/if/mlx");
        std::ofstream(root / "data/resource/if/mlx/if_mlx_slg.mlx", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        fs_ = true;
        SvLinkSpriteObjects();
    }
    void TearDown() override {
        SlgIfTest::TearDown();
        if (fs_)
            YqFsDestroyServer();
        wj_multimodel::SetTextureMakers(nullptr);
    }
    int guide(int32_t id, int32_t item, int32_t icon = 0, const char* text = nullptr) {
        IfMessage m(id);
        m.arg = 36;
        m.words[5].i = item;
        m.words[4].i = icon;
        m.words[2].p = text;
        return manager_->OnMessage(nullptr, &m);
    }
    SlgIfButtonGuide* buttonGuide() {
        IfParts* root = manager_->FindChildById(36);
        return root ? static_cast<SlgIfButtonGuide*>(root->GetOwner()->GetController()) : nullptr;
    }
    bool fs_ = false;
    TestManager* manager_ = nullptr;
};

TEST_F(SlgIfScreensTest, TheButtonGuideBuildsShowsAndRebuildsItsItems) {
    ASSERT_NO_FATAL_FAILURE(withBattleModel());
    manager_ = makeManager();
    for (int i = 0; i < 60 && !SlgIfModelSprite(10); ++i)
        frame();
    ASSERT_NE(SlgIfModelSprite(10), nullptr);
    ASSERT_NE(SlgIfModelSprite(0), nullptr);
    manager_->OpenScreen(36);
    SlgIfButtonGuide* g = buttonGuide();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->GetBar(0), nullptr);
    ASSERT_NE(g->GetBar(1), nullptr);

    guide(84, 2, 5, "Move");
    IfParts* frame2 = g->GetFrame(2);
    ASSERT_NE(frame2, nullptr);
    EXPECT_EQ(frame2->GetParent(), g->GetBar(1));  // items 0..4 on bar 1
    EXPECT_EQ(frame2->GetLocatorKey(), 0x41414443);
    EXPECT_TRUE(frame2->HasFlag(kIfClosed));  // made hidden
    EXPECT_EQ(g->GetIcon(2)->GetSprite()->motion, 5);
    EXPECT_STREQ(g->GetLabel(2)->GetText(), "Move");
    // The same label changes nothing; another one only the text.
    guide(84, 2, 7, "Move");
    EXPECT_EQ(g->GetFrame(2), frame2);
    EXPECT_EQ(g->GetIcon(2)->GetSprite()->motion, 5);
    guide(84, 2, 7, "Wait");
    EXPECT_EQ(g->GetFrame(2), frame2);
    EXPECT_STREQ(g->GetLabel(2)->GetText(), "Wait");
    // Icons outside 0..16 show icon 0; items outside 0..9 are ignored.
    guide(84, 7, 17, "A");
    guide(84, 8, -1, "B");
    guide(84, 10, 1, "C");
    EXPECT_EQ(g->GetIcon(7)->GetSprite()->motion, 0);
    EXPECT_EQ(g->GetIcon(8)->GetSprite()->motion, 0);
    EXPECT_EQ(g->GetFrame(7)->GetParent(), g->GetBar(0));
    EXPECT_EQ(g->GetFrame(7)->GetLocatorKey(), 0x41414143);

    // Show: opening; 87 on an open item does nothing.
    guide(87, 2);
    EXPECT_FALSE(frame2->HasFlag(kIfClosed));
    EXPECT_EQ(frame2->GetState(), 1);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(frame2->GetState(), 0);
    guide(87, 2);
    EXPECT_EQ(frame2->GetState(), 0);
    // Hide, and ask for the item while it closes: new parts at once.
    guide(88, 2);
    EXPECT_EQ(frame2->GetState(), 2);
    guide(84, 2, 3, "Back");
    IfParts* again = g->GetFrame(2);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, frame2);
    EXPECT_TRUE(frame2->HasFlag(kIfReleased));
    EXPECT_STREQ(g->GetLabel(2)->GetText(), "Back");
    frame();
    // 85 opens every item; a closed item's frame goes once its closing ends.
    guide(85, 0);
    EXPECT_EQ(g->GetFrame(7)->GetState(), 1);
    for (int i = 0; i < 10; ++i)
        frame();
    guide(88, 7);
    for (int i = 0; i < 10 && g->GetFrame(7); ++i)
        frame();
    EXPECT_EQ(g->GetFrame(7), nullptr);
    frame();
}

// The model's sprite textures are texture objects ("HTEX", one per texture group), as the
// texture layer makes them; here plain objects stand in for the surfaces and the textures.
SvObject* standInSurface(SvChunkHeader*) {
    return new SvObject(nullptr);
}
SvObject* standInTexture(int, SvObject* const*) {
    auto* t = new SvObject(nullptr);
    t->SetTag("HTEX");
    return t;
}
SvObject* noEntryTexture(SvChunkHeader*) {
    return nullptr;
}
const wj_multimodel::TextureMakers kStandInTextures = {&standInSurface, &standInTexture,
                                                       &noEntryTexture};

TEST_F(SlgIfScreensTest, GuideAndGaugesDrawWithTheModelsTextureObjects) {
    wj_multimodel::SetTextureMakers(&kStandInTextures);
    ASSERT_NO_FATAL_FAILURE(withBattleModel());
    manager_ = makeManager();
    for (int i = 0; i < 60 && !SlgIfModelSprite(10); ++i)
        frame();
    SvObject* guideTexture = SlgIfModelSpriteTexture(10);
    SvObject* gaugeTexture = SlgIfModelSpriteTexture(0);
    ASSERT_NE(guideTexture, nullptr);
    ASSERT_NE(gaugeTexture, nullptr);
    EXPECT_EQ(std::string(guideTexture->tag, 4), "HTEX");

    manager_->OpenScreen(36);
    manager_->OpenScreen(20);
    SlgIfButtonGuide* g = buttonGuide();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->GetBar(0), nullptr);
    EXPECT_EQ(g->GetBar(0)->GetSprite()->texture, guideTexture);
    guide(84, 2, 5, "Move");
    ASSERT_NE(g->GetFrame(2), nullptr);
    EXPECT_EQ(g->GetIcon(2)->GetSprite()->texture, guideTexture);
    // A copy of a part keeps the texture object.
    IfParts* copy = g->GetBar(1)->CreateSameKind(40);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSprite()->texture, guideTexture);
    copy->SetFlag(kIfReleased);

    ASSERT_EQ(send(92, 100), 1);
    ASSERT_NE(gauges(), nullptr);
    EXPECT_EQ(gauges()->GetGauge(15)->GetSprite()->texture, gaugeTexture);

    // The action-point gauge's frame, both bars and its mark draw from sprite 3's texture.
    manager_->OpenScreen(19);
    IfParts* ap = manager_->FindChildById(19);
    ASSERT_NE(ap, nullptr);
    IfProduct* points = ap->GetOwner();
    ASSERT_NE(SlgIfModelSpriteTexture(3), nullptr);
    for (int32_t id = 0; id < 4; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(points->GetParts(id), nullptr);
        ASSERT_NE(points->GetParts(id)->GetSprite(), nullptr);
        EXPECT_EQ(points->GetParts(id)->GetSprite()->texture, SlgIfModelSpriteTexture(3));
    }
    frame();
}

TEST_F(SlgIfScreensTest, GaugesTakeTheHighestFreeSlotOncePerUnit) {
    manager_ = makeManager();
    SlgInterfaceManager::SetDisplayFlag(0x80, 1);
    frame();
    SlgIfUnitGauges* g = gauges();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(send(92, 100), 1);
    EXPECT_EQ(send(92, 101), 1);
    EXPECT_EQ(send(92, 100), 0);  // the same unit keeps its one gauge
    EXPECT_EQ(g->GetGauge(15)->GetUserValue(), 100);
    EXPECT_EQ(g->GetGauge(14)->GetUserValue(), 101);
    EXPECT_EQ(g->GetGauge(15)->GetId(), 15);
    EXPECT_EQ(g->GetGauge(13), nullptr);
    for (int32_t u = 102; u < 116; ++u)
        EXPECT_EQ(send(92, u), 1);
    EXPECT_EQ(send(92, 116), 0);  // the 17th unit gets none
    EXPECT_EQ(g->GetGauge(0)->GetUserValue(), 115);
    // One gauge by its unit, then all of them.
    EXPECT_EQ(send(93, 101), 1);
    EXPECT_EQ(g->GetGauge(14), nullptr);
    EXPECT_EQ(send(93, 101), 0);
    EXPECT_EQ(send(93, -1), 1);
    EXPECT_EQ(slots(g), std::vector<int32_t>(16, -1));
    EXPECT_EQ(send(93, -1), 0);
    frame();  // the released gauges are reaped
    EXPECT_EQ(send(92, 200), 1);
    EXPECT_EQ(send(92, 201), 1);
    EXPECT_EQ(g->GetGauge(15)->GetUserValue(), 200);
    EXPECT_EQ(g->GetGauge(14)->GetUserValue(), 201);
    // A unit's death (its interface event 29) removes its gauge.
    IfMessage dead(29);
    dead.words[0].i = 200;
    manager_->OnMessage(nullptr, &dead);
    EXPECT_EQ(g->GetGauge(15), nullptr);
}

TEST_F(SlgIfScreensTest, AGaugeShowsItsUnitsFallThenLeavesItsSlot) {
    ASSERT_NO_FATAL_FAILURE(withBattleModel());
    manager_ = makeManager();
    for (int i = 0; i < 60 && !SlgIfModelSprite(0); ++i)
        frame();
    ASSERT_NE(SlgIfModelSprite(0), nullptr);
    manager_->OpenScreen(20);
    frame();
    BmGetSlgGameInfo()->GetSlice()->playerInfluence = 0;
    SlgUnit* u = unit(0, 100);
    SlgUnit* other = unit(1, 100);
    ASSERT_EQ(send(92, u->GetUnitId()), 1);
    ASSERT_EQ(send(92, other->GetUnitId()), 1);
    SlgIfHpGauge* gauge = gauges()->GetGauge(15);
    ASSERT_NE(gauge, nullptr);
    frame();
    // Another influence's unit shows no gauge: its slot is given back at once.
    EXPECT_EQ(gauges()->GetGauge(14), nullptr);
    EXPECT_FLOAT_EQ(gauge->GetAnimationFrame(), 100.0f);
    u->SetHp(u->GetMaxHp() / 2);
    const float half = float(u->GetMaxHp() / 2) * 100.0f / float(u->GetMaxHp());
    frame();
    EXPECT_GT(gauge->GetAnimationFrame(), half);
    EXPECT_LT(gauge->GetAnimationFrame(), 100.0f);
    // From 60 time units on it holds the new value; at 120 the gauge asks to go.
    int frames = 1;
    while (gauges()->GetGauge(15) && frames < 200) {
        EXPECT_GE(gauge->GetAnimationFrame(), half);
        frame();
        ++frames;
    }
    // 120 frames of one time unit after the fall.
    EXPECT_EQ(gauges()->GetGauge(15), nullptr);
    EXPECT_EQ(frames, 120);
}

}  // namespace

namespace {

using SlgIfLinkTest = SlgIfTest;

TEST_F(SlgIfLinkTest, TheBattleReachesTheManagerThroughTheInstalledHooks) {
    const ScopedSlgIfLink link;
    const SlgBootInterfaceHooks& boot = SlgGetBootInterfaceHooks();
    ASSERT_NE(boot.create, nullptr);
    EXPECT_EQ(boot.ready(), 1);  // nothing to wait for without a manager
    EXPECT_EQ(SlgGetUnitInterfaceHooks(), nullptr);
    // The aim reads its second stick through the interface's reader.
    EXPECT_EQ(SlgGetSubStickReader(), &SlgIfGetSubStick);
    boot.create(root_);
    SlgInterfaceManager* m = SlgInterfaceManager::GetInstance();
    ASSERT_NE(m, nullptr);
    boot.create(root_);  // one manager only
    EXPECT_EQ(SlgInterfaceManager::GetInstance(), m);
    EXPECT_EQ(boot.ready(), 0);
    for (int i = 0; i < 200 && !boot.ready(); ++i)
        frame();
    EXPECT_EQ(boot.ready(), 1);
    ASSERT_NE(SlgGetUnitInterfaceHooks(), nullptr);
    // A unit's death takes its gauge away.
    SlgUnit* u = unit(0);
    m->OpenScreen(20);
    IfMessage add(92);
    add.words[0].i = u->GetUnitId();
    ASSERT_EQ(m->OnMessage(nullptr, &add), 1);
    auto* gauges = static_cast<SlgIfUnitGauges*>(m->FindChildById(20)->GetOwner()->GetController());
    ASSERT_NE(gauges->GetGauge(15), nullptr);
    u->Kill();
    EXPECT_EQ(gauges->GetGauge(15), nullptr);
    // The aiming display's switches are display flags.
    SlgAimDisplayMessage(55, 1);  // to screen 41, which is not open: dropped
    m->OpenScreen(36);
    // Effect notices have their receiver: no drop warning.
    const SlgEffectNotice notice = {4, nullptr, 77, {1.0f, 0.0f, 0.0f, 0.0f}};
    const std::string log = capture([&] { SlgPostEffectNotice(notice); });
    EXPECT_EQ(count(log, "effect notices are dropped"), 0);
    // A phase start's event 14 for screen 28 opens the banner; the interface is busy while it
    // is up (without the battle model it closes at once).
    const int32_t banner = 28;
    SlgRaiseBattleEvent(14, &banner, 1);
    EXPECT_NE(m->FindChildById(28), nullptr);
    EXPECT_EQ(SlgGetInterfaceHooks().isScreenBusy(0), 1);
    for (int i = 0; i < 10 && m->FindChildById(28); ++i)
        frame();
    EXPECT_EQ(m->FindChildById(28), nullptr);
    EXPECT_EQ(SlgGetInterfaceHooks().isScreenBusy(0), 0);
    // The AI's events: 30 is a battle log line (a reinforcement's, type 18), 66 the area of a
    // unit; neither is said to be unserved.
    texts()[703010001u + 18] = "Reinforcements";
    const int32_t reinforcement[5] = {18, -2, -1, -1, 255};
    const int32_t area[2] = {-1, 0};
    const int32_t noTarget = -1;
    const std::string ai = capture([&] {
        SlgRaiseBattleEvent(30, reinforcement, 5);
        SlgRaiseBattleEvent(66, area, 2);
        // MOVE's end clears the target cursor.
        SlgRaiseBattleEvent(37, &noTarget, 1);
    });
    EXPECT_STREQ(m->GetLogLine(), "Reinforcements");
    EXPECT_EQ(count(ai, "is not served"), 0);
    // Other events are not served: said once.
    const std::string events = capture([] {
        SlgRaiseBattleEvent(29);
        SlgRaiseBattleEvent(29);
    });
    EXPECT_EQ(count(events, "battle event 29 is not served"), 1);
    // Once the manager is ready BOOT starts the briefing's event background.
    ASSERT_NE(boot.startEventBackground, nullptr);
    boot.startEventBackground();
    EXPECT_TRUE(m->IsScreenOpen(10));
    EXPECT_TRUE(m->IsScreenOpen(11));
    m->Kill();
    frame();
    EXPECT_EQ(SlgGetUnitInterfaceHooks(), nullptr);
}

TEST(SlgIfPartFactoryTest, PictureVariantsPickTheirFormsAndOthersGoToTheDefault) {
    SlgIfPartFactory& f = SlgIfPartFactory::Instance();
    auto make = [](IfPartsFactory& factory, int32_t variant) {
        IfPartsDesc d{9, nullptr, nullptr, nullptr, variant};
        return factory.Create(1, d);
    };
    ExpectSpriteClasses(f, {{100, typeid(IfPartsLabel)},
                            {102, typeid(IfPartsImageTint)},
                            {103, typeid(IfPartsImageQuad)},
                            {104, typeid(SlgIfListText)}});
    ExpectDefaultSprites(f, {0, 101, 105});
    // The tint starts at (1, 1, 1), the picture's four fields at 0.
    auto* tint = static_cast<IfPartsImageTint*>(make(f, 102));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->GetFactor()[0], 1.0f);
    EXPECT_EQ(tint->GetFactor()[1], 1.0f);
    EXPECT_EQ(tint->GetFactor()[2], 1.0f);
    delete tint;
    auto* quad = static_cast<IfPartsImageQuad*>(make(f, 103));
    ASSERT_NE(quad, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(quad->GetField(i), 0.0f);
    delete quad;
    // The list text's words start at 0; it is marked changed; it keeps a source object.
    auto* text = static_cast<SlgIfListText*>(make(f, 104));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetKind(), kIfKindText);
    EXPECT_EQ(text->IsChanged(), 0);
    EXPECT_EQ(text->GetListItem(), 0);
    text->MarkChanged();
    EXPECT_EQ(text->IsChanged(), 1);
    EXPECT_EQ(text->GetSource(), nullptr);
    text->SetSource(&f);
    EXPECT_EQ(text->GetSource(), &f);
    delete text;
}

}  // namespace
