/*
 * Drives three battle screens against prepared battle data: the mission map (29), the influence
 * gauge (15) and the cooperation display (39). A test sets areas, owners, counts or gauge values,
 * opens the screen, steps frames or sends a message through the manager, and reads back motions,
 * colours, levels and texts. Screens take their values from the shared battle state, so changes
 * made while a screen is closed show at the next opening. Where a screen is opened twice, it is
 * closed first and given a few frames to go.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/slg/SlgIfInfluenceGauge.h"
#include "tarn/if/slg/SlgIfMissionMap.h"
#include "tarn/if/slg/SlgIfMissionMapPart.h"
#include "tarn/if/slg/SlgIfRenkei.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/slg/battle/SlgCooperationRecord.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tools/tarnfixtures/BattleHudBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace slgiftest;

namespace {

class SlgIfMissionMapTest : public ScreenTest {
  protected:
    SlgIfMissionMap* open() { return ScreenTest::open<SlgIfMissionMap>(29); }
    // The ASSERT leaves only this function, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void close() {
        manager_->CloseScreen(29);
        frames(3);
        ASSERT_EQ(manager_->FindChildById(29), nullptr);
    }
    // Stronghold icons sit in every second slot from 8: number 0 in slot 8, number 11 in slot 30.
    // An empty slot gives -1, which stands for no icon.
    int32_t iconMotion(SlgIfMissionMap* s, int32_t n) {
        SvSpriteObject* icon = s->GetMapPart()->GetSlot(2 * n + 8);
        return icon ? icon->motion : -1;
    }
};

TEST_F(SlgIfMissionMapTest, AReopenedMapShowsTheOldOwnerFirstAndPlaysTheRoadEffectOnce) {
    area(0);
    SlgMapDataObject* s0 = stronghold(500, 0, 2, 0, 0);
    stronghold(501, 0, 2, 1, 1);
    SlgIfMissionMap* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->GetMapPart(), nullptr);
    ASSERT_TRUE(s->GetMapPart()->HasSlots());
    // Shown for the first time: no effect.
    EXPECT_EQ(s->GetStrongholdState(0), 1);
    EXPECT_EQ(s->GetStrongholdState(1), 2);
    // The icon's motion is the state less 1: own is state 1 and motion 0, enemy is state 2 and
    // motion 1.
    EXPECT_EQ(iconMotion(s, 0), 0);
    EXPECT_EQ(iconMotion(s, 1), 1);
    EXPECT_EQ(s->GetRoadEffects(), 0);
    ASSERT_NO_FATAL_FAILURE(close());

    // The owner changes while the map is closed. The owner last shown therefore has to outlive the
    // screen, or the reopened map could not tell that anything changed.
    setOwner(s0, 1);
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(iconMotion(s, 0), 0);  // the old owner first
    EXPECT_EQ(s->GetStrongholdState(0), 2);
    EXPECT_EQ(s->GetRoadEffects(), 1);
    frames(20);
    EXPECT_EQ(iconMotion(s, 0), 1);
    // Nothing changed: no further effect.
    IfMessage m(65);
    manager_->OnMessage(nullptr, &m);
    EXPECT_EQ(s->GetRoadEffects(), 1);
}

TEST_F(SlgIfMissionMapTest, AreaStatesAndStrongholdNumbers) {
    area(0);
    area(1);
    area(2);
    stronghold(510, 0, 2, 0, 0);
    stronghold(511, 0, 2, 1, 1);
    stronghold(512, 2, 2, 2, 1);
    // Codes whose number falls outside 0..11 (code 100 and 113) are not shown.
    setOwner(object(513, 2, 2, {2, 513, 100}, 4), -1);
    // A number is its code less 101: code 100 gives -1 and 113 gives 12, one step outside either
    // end.
    setOwner(object(514, 2, 2, {2, 514, 113}, 4), -1);
    SlgIfMissionMap* s = open();
    ASSERT_NE(s, nullptr);
    SlgIfMissionMapPart* m = s->GetMapPart();
    struct Case {
        int32_t area, motion;  // state - 1
    };
    // Area 0 has an own and an enemy stronghold (state 4), area 1 has none (state 3), area 2 has
    // an enemy one (state 2). The two objects with owner -1 do not alter area 2.
    for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{2, 1}}) {
        ASSERT_NE(m->GetSlot(c.area), nullptr) << c.area;
        EXPECT_EQ(m->GetSlot(c.area)->motion, c.motion) << c.area;
    }
    for (int32_t n = 0; n < 12; ++n)
        EXPECT_EQ(s->GetStrongholdState(n) != 0, n <= 2) << n;
    int32_t icons = 0;
    for (int32_t slot = 8; slot < 32; slot += 2)
        icons += m->GetSlot(slot) ? 1 : 0;
    EXPECT_EQ(icons, 3);
}

TEST_F(SlgIfMissionMapTest, AnAreaWithAHeadquartersKeepsOneMark) {
    area(0);
    area(1);
    stronghold(520, 0, 1, 0, 0);  // own headquarters
    stronghold(521, 0, 1, 1, 1);  // enemy headquarters
    SlgIfMissionMap* s = open();
    ASSERT_NE(s, nullptr);
    IfParts* mark = s->GetAreaMark(0);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetId(), 10);
    EXPECT_EQ(s->GetAreaMark(1), nullptr);
    // Every refresh updates the one mark instead of making another of the same id.
    IfMessage m(65);
    manager_->OnMessage(nullptr, &m);
    manager_->OnMessage(nullptr, &m);
    EXPECT_EQ(s->GetAreaMark(0), mark);
    // GetAreaMark gives one pointer and would not reveal a second mark, so the children are
    // counted by id.
    int32_t marks = 0;
    for (int32_t i = 0; i < s->GetMapPart()->GetChildren().GetCount(); ++i)
        if (IfNode* n = s->GetMapPart()->GetChildren().GetAt(i); n && n->AsParts()->GetId() == 10)
            ++marks;
    EXPECT_EQ(marks, 1);
}

TEST_F(SlgIfMissionMapTest, ACountAtItsLimitIsDrawnInTheFullColour) {
    // The second argument is the area's limit. One unit of two is drawn white; the second unit
    // reaches the limit, and message 83 brings count and colour up to date.
    area(0, 2);
    unitAt(0, 0);
    SlgIfMissionMap* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->GetCount(), nullptr);
    EXPECT_EQ(s->GetCount()->GetValue(), 1);
    EXPECT_EQ(s->GetCount()->GetColour(), 0xffffffffu);
    unitAt(0, 0);
    IfMessage m(83);
    manager_->OnMessage(nullptr, &m);
    EXPECT_EQ(s->GetCount()->GetValue(), 2);
    EXPECT_EQ(s->GetCount()->GetColour(), 0xff4060ffu);
}

TEST_F(SlgIfMissionMapTest, TheConditionMarkerCyclesThroughTheSetConditions) {
    area(0);
    BmBattleArea& a = slg_->battleInfo.areas[0];
    // Conditions 1 and 6 are set, leaving 2 to 5 for the marker to skip.
    a.flags[1][0] = 1;
    a.flags[6][0] = 1;
    SlgIfMissionMap* s = open();
    ASSERT_NE(s, nullptr);
    frames(2);
    EXPECT_EQ(s->GetConditionIndex(), 1);
    EXPECT_FALSE(s->GetConditionMarker()->HasFlag(kIfNoDraw));
    // The marker moves on every 60 timer units.
    frames(58);
    // After 60 frames in all the marker still shows 1, after 63 it shows 6, and 61 more wrap it
    // round to 1.
    EXPECT_EQ(s->GetConditionIndex(), 1);
    frames(3);
    EXPECT_EQ(s->GetConditionIndex(), 6);
    frames(61);
    EXPECT_EQ(s->GetConditionIndex(), 1);
    // The flags are read again when the marker moves on, so clearing them under an open map leads
    // to index -1 and a hidden marker at the next change.
    a.flags[1][0] = 0;
    a.flags[6][0] = 0;
    frames(61);
    EXPECT_EQ(s->GetConditionIndex(), -1);
    EXPECT_TRUE(s->GetConditionMarker()->HasFlag(kIfNoDraw));
}

// ---- Influence gauge ----

class SlgIfInfluenceGaugeTest : public ScreenTest {
  protected:
    SlgIfInfluenceGauge* open() { return ScreenTest::open<SlgIfInfluenceGauge>(15); }
    // Message 34 asks the open gauge whether its animation runs: 1 while it does, 0 once it is
    // over.
    int32_t busy() {
        IfMessage m(34);
        return manager_->OnMessage(nullptr, &m);
    }
};

TEST_F(SlgIfInfluenceGaugeTest, TheTopLevelShowsTheMarkInsteadOfTheNumber) {
    slg_->influenceGauges[0] = 100;
    SlgIfInfluenceGauge* g = open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetLevel(), 5);
    EXPECT_EQ(g->IsTopMarkShown(), 1);
    slg_->influenceGauges[0] = 45;
    SlgIfInfluenceGauge* other = nullptr;
    manager_->CloseScreen(15);
    frames(3);
    other = open();
    ASSERT_NE(other, nullptr);
    // A level is 20 gauge points and the bar shows the rest in percent: 45 is 2 levels and 5
    // points, and 5 / 20 is 25. A gauge of 100 is level 5, the top.
    EXPECT_EQ(other->GetLevel(), 2);
    EXPECT_EQ(other->GetBar(), 25);
    EXPECT_EQ(other->IsTopMarkShown(), 0);
}

TEST_F(SlgIfInfluenceGaugeTest, ARiseFlashesAtEveryLevelAndReportsItsEnd) {
    SlgIfInfluenceGauge* g = open();
    ASSERT_NE(g, nullptr);
    // The value is raised after opening, so the gauge stands at 0 until SendGaugeStart sets it
    // moving.
    slg_->influenceGauges[0] = 45;
    IfResetSeCount();
    manager_->posted.clear();
    SlgInterfaceManager::SendGaugeStart();
    EXPECT_EQ(g->IsRising(), 1);
    EXPECT_EQ(g->IsStarted(), 1);
    EXPECT_EQ(busy(), 1);
    std::vector<int32_t> levels;
    for (int i = 0; i < 400 && g->IsRising(); ++i) {
        frame();
        // Level changes alone are recorded. Going from 0 to 45 passes 20 and 40, which makes the
        // two sounds counted below.
        if (levels.empty() || levels.back() != g->GetLevel())
            levels.push_back(g->GetLevel());
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(IfSePlayCount(), 2);
    EXPECT_EQ(IfLastSe(), 301006);
    EXPECT_EQ(g->GetBar(), 25);
    // The list was emptied before the start, so it must hold message 18 once: the end is reported
    // a single time.
    EXPECT_EQ(std::count(manager_->posted.begin(), manager_->posted.end(), 18), 1);
    frames(3);
    EXPECT_EQ(busy(), 0);
}

TEST_F(SlgIfInfluenceGaugeTest, AFallAcrossALevelPlaysItsSoundAndShowsAFullBar) {
    slg_->influenceGauges[0] = 45;
    SlgIfInfluenceGauge* g = open();
    ASSERT_NE(g, nullptr);
    // 45 is level 2 with bar 25; 38 is level 1 with 18 points left, and 18 / 20 is 90.
    slg_->influenceGauges[0] = 38;
    IfResetSeCount();
    IfMessage run(33);
    manager_->OnMessage(nullptr, &run);
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (int i = 0; i < 200 && (busy() || shown.empty()); ++i) {
        frame();
        shown.push_back({g->GetLevel(), g->GetBar()});
    }
    EXPECT_EQ(IfSePlayCount(), 1);
    EXPECT_EQ(IfLastSe(), 301007);
    // Level 1 comes in with a full bar (it runs on in the same step), then down to 90.
    auto first = std::find_if(shown.begin(), shown.end(), [](auto p) { return p.first == 1; });
    ASSERT_NE(first, shown.end());
    EXPECT_GE(first->second, 95);
    EXPECT_EQ(g->GetLevel(), 1);
    EXPECT_EQ(g->GetBar(), 90);
}

// The gauge's frame (layout part 0) draws sprite 4 of the battle model with the picture of the
// model's texture object 1, made into a surface of its first entry.
class SlgIfInfluenceGaugePictureTest : public ScreenTest {
  protected:
    tarnfix::Bytes battleModel() override {
        return modelWithFiles({{1, tarnfix::solidTexture(0xFF30C060u)},
                               {6, layoutChunk("main -1\npart kind=3 id=0 sprite=0\n"
                                               "part kind=7 id=2 parent=0\n")}},
                              std::vector<tarnfix::SpriteDesc>(14, chipSpriteDesc(4, 4)),
                              "if_mlx_slg");
    }
};

TEST_F(SlgIfInfluenceGaugePictureTest, TheFrameDrawsTheModelsTextureObjectOne) {
    SlgIfInfluenceGauge* g = open<SlgIfInfluenceGauge>(15);
    ASSERT_NE(g, nullptr);
    const SvTexture* texture = SlgIfBattleModel()->GetTexture(1);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->count, 1);
    IfParts* frame = g->GetParts(0);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetSprite(), nullptr);
    EXPECT_EQ(frame->GetSprite()->sprite, SlgIfModelSprite(4));
    const SvObject* picture = frame->GetSprite()->texture;
    ASSERT_NE(picture, nullptr) << "texture object 1 was not found";
    // The tag is checked first because the casts below rely on the object being a surface.
    ASSERT_EQ(std::string(picture->tag, 4), "HTSF");
    EXPECT_EQ(static_cast<const SvTextureSurface*>(picture)->image, texture->images[0]);
    EXPECT_EQ(static_cast<const SvTextureSurface*>(picture)->clut, texture->cluts[0]);
}

// The sample disc's battle model: layout 6 with its digit strip as file 1. The level number
// is glyphs of 10 x 16 cut from the strip (256 wide): level L is glyph L, u from 10L / 256.
class SlgIfInfluenceGaugeSampleTest : public ScreenTest {
  protected:
    tarnfix::Bytes battleModel() override {
        std::vector<tarnfix::Chunk> files = tarnfix::battleHudLayouts();
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and cannot stand in
        // a function that returns one.
        EXPECT_EQ(files.size(), 7u);
        files[1] = tarnfix::battleDigitTexture();
        return tarnfix::battleSpriteMlx(files);
    }
};

TEST_F(SlgIfInfluenceGaugeSampleTest, TheLevelNumberShowsItsDigitFromTheStrip) {
    struct Case {
        int32_t gauge, level;
        bool shown;
    } cases[] = {{0, 0, true}, {45, 2, true}, {99, 4, true}, {100, 5, false}};
    for (const Case& c : cases) {
        slg_->influenceGauges[0] = c.gauge;
        SlgIfInfluenceGauge* g = open<SlgIfInfluenceGauge>(15);
        ASSERT_NE(g, nullptr) << c.gauge;
        auto* number = dynamic_cast<IfPartsGlyphNumber*>(g->GetParts(7));
        ASSERT_NE(number, nullptr) << c.gauge;
        EXPECT_EQ(number->GetValue(), c.level) << c.gauge;
        EXPECT_EQ(!number->HasFlag(kIfNoDraw), c.shown) << c.gauge;
        ASSERT_EQ(number->GetQuadCount(), 1) << c.gauge;
        const SvTexturedVertex* v = number->GetVertices();
        // Corners 0 and 3 are opposite. For level 2 the glyph runs from u 20 / 256 to 30 / 256 and
        // ends at the bottom of the strip.
        EXPECT_FLOAT_EQ(v[0].u, 10.0f * float(c.level) / 256.0f) << c.gauge;
        EXPECT_FLOAT_EQ(v[3].u, 10.0f * float(c.level + 1) / 256.0f) << c.gauge;
        EXPECT_FLOAT_EQ(v[3].v, 1.0f) << c.gauge;
        EXPECT_FLOAT_EQ(v[3].x - v[0].x, 10.0f) << c.gauge;
        EXPECT_FLOAT_EQ(v[3].y - v[0].y, 16.0f) << c.gauge;
        manager_->CloseScreen(15);
        frames(3);
    }
}

// ---- Cooperation display ----

class SlgIfRenkeiTest : public ScreenTest {
  protected:
    void TearDown() override {
        // The record is a local of the test and is gone by now, so the pointer is dropped before
        // the screens are torn down.
        SlgCooperationRecord::SetCurrent(nullptr);
        ScreenTest::TearDown();
    }
};

TEST_F(SlgIfRenkeiTest, OneUnitShowsRowZeroOnlyAndTheSameUnitChangesNothing) {
    SlgUnit* acting = unitAt(0, 0);
    SlgUnit* helper = unitAt(0, 0);
    slg_->GetSlice()->actingUnitId = acting->GetUnitId();
    SlgCooperationRecord record;
    record.count = 1;
    record.unitIds[0] = helper->GetUnitId();
    SlgCooperationRecord::SetCurrent(&record);
    SlgIfRenkei* r = open<SlgIfRenkei>(39);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(manager_->FindChildById(39)->GetName(), "renkei");
    frames(4);
    EXPECT_EQ(r->GetShownUnit(0), helper->GetUnitId());
    EXPECT_EQ(r->GetShownUnit(1), -1);
    // Row 0 shows through parts 1 and 13, while parts 2 and 3 stay closed because the record
    // counts one unit.
    EXPECT_FALSE(r->GetPart(1)->HasFlag(kIfClosed));
    EXPECT_TRUE(r->GetPart(2)->HasFlag(kIfClosed));
    EXPECT_TRUE(r->GetPart(3)->HasFlag(kIfClosed));
    EXPECT_FALSE(r->GetPart(13)->HasFlag(kIfClosed));
    // The same unit in the same row: its marks are left alone.
    auto* name = static_cast<IfPartsTextBase*>(r->GetPart(13));
    // The text is a marker: a row that was filled again would overwrite it with the unit's own.
    name->SetText("kept");
    frames(6);
    EXPECT_STREQ(name->GetText(), "kept");
    // Without a record no row changes.
    SlgCooperationRecord::SetCurrent(nullptr);
    frames(6);
    EXPECT_EQ(r->GetShownUnit(0), helper->GetUnitId());
    EXPECT_FALSE(r->GetPart(1)->HasFlag(kIfClosed));
}

}  // namespace
