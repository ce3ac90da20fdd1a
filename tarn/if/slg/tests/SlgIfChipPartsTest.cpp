/*
 * Checks the sprite parts that show units, map objects, areas and strongholds on the battle's
 * maps, by calling them directly without opening a screen. A test puts a unit or object into the
 * test world, gives its id to a part, and reads back the scene, motion, frame or alpha of the
 * part's layers or slots. Later changes to the unit or object reach the part through a further
 * call such as UpdateFromUnit or RefreshObject. Time passes only through AdvanceAnimation, so
 * effects can be followed to an exact frame.
 */
#include <gtest/gtest.h>

#include "tarn/if/IfManager.h"
#include "tarn/if/slg/SlgIfAreaPointMarker.h"
#include "tarn/if/slg/SlgIfMissionMapPart.h"
#include "tarn/if/slg/SlgIfRadarChip.h"
#include "tarn/if/slg/SlgIfUnitChip.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/sv/sprite/SvSpriteObject.h"

using namespace slgiftest;

namespace {

class SlgIfChipPartsTest : public ChipTest {
  protected:
    // The chip has no parent, so the test owns it. The texture stays with the fixture, which
    // outlives the chip.
    std::unique_ptr<SlgIfUnitChip> chip() {
        return std::make_unique<SlgIfUnitChip>(100, nullptr, sprite_, texture_.get());
    }
    // One frame of a part's animation.
    static void step(IfParts* p, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            p->AdvanceAnimation();
    }
};

TEST_F(SlgIfChipPartsTest, UnitStatesChooseTheChipLayers) {
    struct Case {
        const char* name;
        int8_t influence;
        int32_t hp;
        uint32_t status;
        int32_t scene0, motion0;  // layer 0
        bool otherLayers;         // layers 1..8 beyond layer 0
        int32_t badge;
    };
    const Case cases[] = {
        // An enemy at body 0: the knocked-down picture alone, no badge.
        {"enemy down", 1, 0, 0, 6, 0, false, 0},
        // The hidden bit (4): the last-seen picture alone.
        {"hidden", 1, 100, 0x4, 5, 0, false, 0},
        // A standing enemy without operator: the other side's icon, class and heading.
        {"enemy", 1, 100, 0, 0, 1, true, 3},
        // An own unit at body 0 is no knocked-down chip: the own icon with the state mark.
        {"own down", 0, 0, 0, 0, 0, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The unit is complete, with status and number, before SetUnitId, because that call
        // chooses the layers and no later update is made here.
        SlgUnit* u = unitAt(c.influence, 0, c.hp);
        setStatus(u, c.status);
        u->unitNumber = 3;
        auto ch = chip();
        ch->SetUnitId(u->GetUnitId());
        EXPECT_EQ(ch->GetLayerScene(0), c.scene0);
        EXPECT_EQ(ch->GetLayerMotion(0), c.motion0);
        // Collects whether any layer above 0 is filled, so that the two single-picture looks can
        // be told from the full chip.
        bool others = false;
        for (int32_t i = 1; i < SlgIfUnitChip::kLayers; ++i)
            others |= ch->GetLayer(i) != nullptr;
        EXPECT_EQ(others, c.otherLayers);
        EXPECT_EQ(ch->GetBadgeNumber(), c.badge);
        // A full chip has its class icon and heading on layers 2 and 6, while 4 and 5 stay empty
        // for these units.
        if (c.otherLayers) {
            EXPECT_EQ(ch->GetLayerScene(2), 1);  // class icon
            EXPECT_EQ(ch->GetLayerScene(6), 7);  // heading arrow
            EXPECT_EQ(ch->GetLayer(4), nullptr);
            EXPECT_EQ(ch->GetLayer(5), nullptr);
        }
    }
}

TEST_F(SlgIfChipPartsTest, BadgesAreColouredBySideAndOnlyDigitsOneToTenHaveACell) {
    SlgUnit* enemy = unitAt(1, 0);
    enemy->unitNumber = 2;
    auto ch = chip();
    ch->SetUnitId(enemy->GetUnitId());
    EXPECT_EQ(ch->GetBadgeColour(), 0xff00c0ffu);
    SlgUnit* own = unitAt(0, 0);
    ch->SetUnitId(own->GetUnitId());
    EXPECT_EQ(ch->GetBadgeColour(), 0xffffc800u);
    // The digit strip holds 1..10; larger numbers show no digit.
    struct Cell {
        int32_t n;
        bool drawn;
        float u0, u1;
    };
    // A cell is 0.09375 wide and starts at (n - 1) times that: 10 runs from 0.84375 to 0.9375. 0
    // and 11 are the first numbers outside on either side.
    for (const Cell& c : {Cell{1, true, 0.0f, 0.09375f}, Cell{10, true, 0.84375f, 0.9375f},
                          Cell{11, false, 0, 0}, Cell{0, false, 0, 0}}) {
        float u0 = -1, u1 = -1;
        EXPECT_EQ(SlgIfUnitChip::BadgeCell(c.n, &u0, &u1), c.drawn) << c.n;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(u0, c.u0);
            EXPECT_FLOAT_EQ(u1, c.u1);
        }
    }
}

TEST_F(SlgIfChipPartsTest, AnOperatorsOwnerMarkPlaysOnceAndHolds) {
    SlgUnit* u = unitAt(0, 0);
    // The unit gets an owner and an operator at once, to show that the operator's motion wins over
    // the owner's.
    u->listData = &slg_->players[1];        // owner player 1: mark motion 2 ...
    u->operatorPlayer = &slg_->players[0];  // ... but an operated unit shows motion 5
    auto ch = chip();
    ch->SetUnitId(u->GetUnitId());
    ASSERT_NE(ch->GetLayer(1), nullptr);
    EXPECT_EQ(ch->GetLayerScene(1), 48);
    EXPECT_EQ(ch->GetLayerMotion(1), 5);
    step(ch.get(), 40);
    // Forty steps are well past the end, and the layer is still there at its end frame. A marker
    // on layer 7 is deleted at that point instead.
    EXPECT_FLOAT_EQ(ch->GetLayer(1)->frame, kMotionEnd);
    // Without an operator the owner's motion, and no mark for an owner outside 0..3.
    u->operatorPlayer = nullptr;
    ch->UpdateFromUnit();
    EXPECT_EQ(ch->GetLayerMotion(1), 2);
    u->listData = nullptr;
    // The unit's pointers are changed behind the chip's back, so the layer follows only after this
    // call.
    ch->UpdateFromUnit();
    EXPECT_EQ(ch->GetLayer(1), nullptr);
}

TEST_F(SlgIfChipPartsTest, MarkersOfKindsElevenToSeventeen) {
    SlgUnit* u = unitAt(0, 0);
    auto ch = chip();
    ch->SetUnitId(u->GetUnitId());
    struct Case {
        int32_t kind;
        int32_t a, b;  // marker motions, -1 none
    };
    // Layer 7 takes the first motion and layer 8 the second; an empty layer reads as -1. Kind 14,
    // for example, puts motion 0 on layer 7 and motion 1 on layer 8.
    for (const Case& c : {Case{11, 0, 0}, Case{12, 0, -1}, Case{13, 1, -1}, Case{14, 0, 1},
                          Case{15, 0, 2}, Case{17, 0, 0}}) {
        ch->SetMarker(c.kind);
        EXPECT_EQ(ch->GetLayerMotion(7), c.a) << c.kind;
        EXPECT_EQ(ch->GetLayerMotion(8), c.b) << c.kind;
    }
    // Outside 11..17 nothing changes; 16 only clears.
    ch->SetMarker(14);
    ch->SetMarker(10);
    ch->SetMarker(18);
    // Still the motion that kind 14 set, so 10 and 18 neither replaced nor cleared the marker.
    EXPECT_EQ(ch->GetLayerMotion(8), 1);
    ch->SetMarker(16);
    EXPECT_EQ(ch->GetLayer(7), nullptr);
    EXPECT_EQ(ch->GetLayer(8), nullptr);
    // A marker plays once and is deleted past its end.
    ch->SetMarker(12);
    // The marker survives 20 steps and is deleted by the 21st, which pins its length to the frame.
    step(ch.get(), 20);
    EXPECT_NE(ch->GetLayer(7), nullptr);
    step(ch.get());
    EXPECT_EQ(ch->GetLayer(7), nullptr);
}

TEST_F(SlgIfChipPartsTest, ObjectsWithStateBit15) {
    SlgMapDataObject* barrier = object(300, 11, 0);
    SlgMapDataObject* gate = object(301, 14, 0);
    auto a = chip();
    // The two categories use different layers: 11 has its icon on layer 6, 14 on layer 0.
    a->SetObjectId(300);
    EXPECT_EQ(a->GetLayerScene(6), 19);
    EXPECT_FLOAT_EQ(a->GetLayerAlpha(), 1.0f);
    auto b = chip();
    b->SetObjectId(301);
    EXPECT_EQ(b->GetLayerScene(0), 15);
    setStateBit15(barrier, true);
    setStateBit15(gate, true);
    // Setting the bit in the object does not reach the chips by itself; each has to be refreshed.
    a->RefreshObject(0);
    b->RefreshObject(0);
    // Category 11 keeps its icon at 0.4; category 14 loses it.
    EXPECT_EQ(a->GetLayerScene(6), 19);
    EXPECT_FLOAT_EQ(a->GetLayerAlpha(), 0.4f);
    EXPECT_EQ(b->GetLayer(0), nullptr);
    // Chips draw only inside the battle interface, each layer at the draw alpha x 0.4.
    IfManager::SetSlgActive(0);
    // With the battle interface off the draw must not touch the layer, so its alpha is still 1.0.
    // With it on, 0.5 * 0.4 gives 0.2.
    a->Draw(nullptr, 0.5f);
    EXPECT_FLOAT_EQ(a->GetLayer(6)->alpha, 1.0f);
    IfManager::SetSlgActive(1);
    a->Draw(nullptr, 0.5f);
    // The switch is static, so it is turned off again right after the draw and does not carry over
    // to other tests.
    IfManager::SetSlgActive(0);
    EXPECT_FLOAT_EQ(a->GetLayer(6)->alpha, 0.2f);
}

TEST_F(SlgIfChipPartsTest, StrongholdLooks) {
    stronghold(310, 0, 1, 0, 0);   // own headquarters
    stronghold(311, 0, 0, 1, 1);   // enemy, state 0
    stronghold(312, 0, 2, 2, -1);  // no owner, state 2
    struct Case {
        int32_t id, owner, state;
    };
    // The motions are not the raw values: states 1, 0 and 2 give motions 0, 2 and 1 on layer 2,
    // and a missing owner (-1) gives motion 2 on layer 0.
    for (const Case& c : {Case{310, 0, 0}, Case{311, 1, 2}, Case{312, 2, 1}}) {
        auto ch = chip();
        ch->SetObjectIdAndRefresh(c.id, 1);
        EXPECT_EQ(ch->GetLayerScene(0), 10) << c.id;
        EXPECT_EQ(ch->GetLayerMotion(0), c.owner) << c.id;
        EXPECT_EQ(ch->GetLayerScene(2), 11) << c.id;
        EXPECT_EQ(ch->GetLayerMotion(2), c.state) << c.id;
        // The plain look: the small icon on layer 6 alone.
        ch->SetObjectId(c.id);
        // The same chip changes from the large look to the plain one, so the call also has to
        // clear layers left from before.
        EXPECT_EQ(ch->GetLayer(0), nullptr);
        EXPECT_EQ(ch->GetLayerScene(6), 8);
    }
}

TEST_F(SlgIfChipPartsTest, RadarChipsShowOwnersAndSidesOnTheRadar) {
    struct Case {
        int8_t owner;
        int32_t state, motion;
        bool headquarters;
    };
    int32_t id = 340;
    // Owner -1 gives motion 2, while 0 and 1 give their own number. Only the headquarters, state
    // 1, adds a child to the chip.
    for (const Case& c : {Case{-1, 2, 2, false}, Case{0, 1, 0, true}, Case{1, 2, 1, false}}) {
        SCOPED_TRACE(c.owner);
        stronghold(id, 0, c.state, 0, c.owner);
        SlgIfRadarChip chip(20, nullptr, sprite_, texture_.get());
        chip.SetObjectId(id++);
        EXPECT_EQ(chip.GetSprite()->scene, 1);
        EXPECT_EQ(chip.GetSprite()->motion, c.motion);
        EXPECT_EQ(chip.HasChildren(), c.headquarters);
    }
    // A unit: scene 4, motion 1 for side 1, placed on the 96-pixel radar.
    SlgUnit* u = unitAt(1, 0, 100, 160.0f, -320.0f);
    SlgIfRadarChip chip(21, nullptr, sprite_, texture_.get());
    chip.SetUnitId(u->GetUnitId());
    EXPECT_EQ(chip.GetSprite()->scene, 4);
    EXPECT_EQ(chip.GetSprite()->motion, 1);
    // The radar's centre is at 48 and one world unit is 0.15 pixels: 48 + 160 * 0.15 is 72, and 48
    // - 320 * 0.15 is 0, the upper edge.
    EXPECT_FLOAT_EQ(chip.GetPosition().x, 72.0f);
    EXPECT_FLOAT_EQ(chip.GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(chip.GetLastWorldPosition().x, 160.0f);
}

// ---- Mission map part ----

class SlgIfMapPartTest : public SlgIfChipPartsTest {
  protected:
    std::unique_ptr<SlgIfMissionMapPart> map() {
        return std::make_unique<SlgIfMissionMapPart>(9, nullptr, sprite_, texture_.get());
    }
};

TEST_F(SlgIfMapPartTest, TooManyAreasOrStrongholdsLeaveNoSlots) {
    // The limits are 8 areas and 12 strongholds. Each pair breaks one of them by one, and without
    // slots the setters refuse with 0.
    for (auto [areas, holds] : {std::pair{9, 12}, std::pair{8, 13}}) {
        auto m = map();
        m->Init(areas, holds);
        EXPECT_FALSE(m->HasSlots());
        EXPECT_EQ(m->SetAreaState(0, 1), 0);
        EXPECT_EQ(m->SetStrongholdState(0, 1, 0), 0);
    }
    auto m = map();
    m->Init(8, 12);
    ASSERT_TRUE(m->HasSlots());
    EXPECT_EQ(m->SetAreaState(2, 4), 1);
    // An area's state picks motion state - 1, so state 4 plays motion 3. State 0 empties the slot
    // and still counts as a success.
    EXPECT_EQ(m->GetSlot(2)->scene, 2);
    EXPECT_EQ(m->GetSlot(2)->motion, 3);
    EXPECT_EQ(m->SetAreaState(8, 1), 0);
    EXPECT_EQ(m->SetAreaState(2, 0), 1);
    EXPECT_EQ(m->GetSlot(2), nullptr);
}

TEST_F(SlgIfMapPartTest, TheIconChangesOnlyAfterTheEffectsFrame15) {
    SlgMapDataObject* o = stronghold(320, 0, 2, 3, 0);
    auto m = map();
    m->Init(5, 8);
    ASSERT_EQ(m->SetStrongholdState(3, 1, 0), 1);
    // Stronghold slots come in pairs after the 8 area slots: the icon at 8 + 2 * index, its
    // overlay one behind. Index 3 has 14 and 15, index 4 has 16 and 17.
    SvSpriteObject* icon = m->GetSlot(14);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->motion, 0);
    setOwner(o, 1);
    ASSERT_EQ(m->SetStrongholdState(3, 2, 1), 1);
    ASSERT_NE(m->GetSlot(15), nullptr);
    EXPECT_EQ(m->GetSlot(15)->motion, 0);
    // A second effect while one plays is refused.
    EXPECT_EQ(m->SetStrongholdState(3, 2, 1), 0);
    const float step = IfFrameTime();
    int frames = 0;
    // Goes on only while the next step stays below frame 15, and the icon must keep the old side
    // throughout. The single advance after the loop is then the one that reaches 15 and switches
    // it.
    while (m->GetSlot(15) && m->GetSlot(15)->frame + step < 15.0f) {
        m->AdvanceAnimation();
        EXPECT_EQ(m->GetSlot(14)->motion, 0);
        ++frames;
    }
    m->AdvanceAnimation();
    EXPECT_EQ(m->GetSlot(14)->motion, 1);  // the other side's icon
    // The effect ends and its overlay goes.
    for (int i = 0; i < 40 && m->GetSlot(15); ++i)
        m->AdvanceAnimation();
    EXPECT_EQ(m->GetSlot(15), nullptr);
}

TEST_F(SlgIfMapPartTest, ASelectionOutsideTheStrongholdsOnlyRemovesTheBlink) {
    auto m = map();
    m->Init(5, 8);
    m->SetStrongholdState(4, 1, 0);
    m->SetSelectedStronghold(4);
    ASSERT_NE(m->GetSlot(17), nullptr);
    EXPECT_EQ(m->GetSlot(17)->motion, 1);
    // -1 and 12 lie just outside the indices 0 to 11. Stronghold 4 is selected again each round,
    // since the round before removed its blink; the icon in slot 16 must survive.
    for (int32_t outside : {-1, 12}) {
        m->SetSelectedStronghold(4);
        m->SetSelectedStronghold(outside);
        EXPECT_EQ(m->GetSelectedStronghold(), -1);
        EXPECT_EQ(m->GetSlot(17), nullptr);
        EXPECT_NE(m->GetSlot(16), nullptr);
    }
}

TEST_F(SlgIfMapPartTest, ChildrenAttachAtTheSlotsLocators) {
    auto m = map();
    m->Init(5, 8);
    m->SetAreaState(3, 1);
    m->SetStrongholdState(1, 1, 0);
    int32_t name, word;
    SlgIfMissionMapPart::GetAreaAttachKey(3, &name, &word);
    EXPECT_EQ(name, 0x41414144);
    EXPECT_EQ(word, 0x7503);
    SvVector at;
    // A locator is asked for by its two key words, followed by -1 as the end of the list.
    int32_t locator[3] = {name, word, -1};
    m->GetLocatorOffset(&at, locator);
    EXPECT_FLOAT_EQ(at.x, 30.0f);
    EXPECT_FLOAT_EQ(at.y, 12.0f);
    SlgIfMissionMapPart::GetStrongholdAttachKey(1, &name, &word);
    EXPECT_EQ(name, 0x41414242);
    EXPECT_EQ(word, 0x7A0A);
    int32_t hold[3] = {name, word, -1};
    m->GetLocatorOffset(&at, hold);
    EXPECT_FLOAT_EQ(at.x, 30.0f);  // scene 10's stronghold node at (3 x 10, 2 x 10)
    EXPECT_FLOAT_EQ(at.y, 20.0f);
    // Centred on the area locators present: areas 0 and 3 span (0, 0)..(30, 12).
    m->SetAreaState(0, 1);
    // The middle of that span is (15, 6), and the part moves by its negative to bring it to the
    // origin. The stronghold at y 20 does not count, or y would become -10.
    m->CentreOnAreas();
    EXPECT_FLOAT_EQ(m->GetPosition().x, -15.0f);
    EXPECT_FLOAT_EQ(m->GetPosition().y, -6.0f);
}

// ---- Area point marker ----

TEST_F(SlgIfChipPartsTest, AMarkerMovesOnceToAStop) {
    SlgMapDataObject* point = object(330, 1, 0, {7}, 17);
    ASSERT_NE(point, nullptr);
    struct Case {
        int32_t stop, motion;
        float speed;
    };
    // From stop 0 to each stop; the shown stop plays its own motion at speed 40.
    for (const Case& c : {Case{0, 3, 40.0f}, Case{1, 14, 20.0f}, Case{2, 16, 20.0f}}) {
        // A marker accepts a single move, so each stop needs a new one. It is not drawn until
        // then.
        SlgIfAreaPointMarker marker(50, nullptr, sprite_, texture_.get(), nullptr);
        EXPECT_TRUE(marker.HasFlag(kIfNoDraw));
        ASSERT_EQ(marker.StartMove(c.stop), 1);
        EXPECT_EQ(marker.GetSprite()->scene, 0);
        EXPECT_EQ(marker.GetSprite()->motion, c.motion);
        EXPECT_FLOAT_EQ(marker.GetMoveSpeed(), c.speed);
        EXPECT_EQ(marker.GetCurrentStop(), c.stop);
        // The move also writes the stop into the first payload byte of object 330, at once and
        // without an animation frame, so the map data is changed by it.
        EXPECT_EQ(point->GetPayload()[0], uint8_t(c.stop));
        // Every later move, highlight or close is refused, in clones too.
        EXPECT_EQ(marker.StartMove(1), 0);
        EXPECT_EQ(marker.Highlight(), 0);
        EXPECT_EQ(marker.Close(), 0);
        // The clone belongs to the test. It takes over the used-up state, so cloning is no way to
        // a second move.
        std::unique_ptr<IfParts> copy(marker.Clone(1));
        EXPECT_EQ(static_cast<SlgIfAreaPointMarker*>(copy.get())->StartMove(0), 0);
    }
    SlgIfAreaPointMarker marker(50, nullptr, sprite_, texture_.get(), nullptr);
    // Stops outside 0 to 2 are refused without using the marker up, so the Close that follows
    // still succeeds.
    EXPECT_EQ(marker.StartMove(3), 0);
    EXPECT_EQ(marker.StartMove(-1), 0);
    EXPECT_EQ(marker.Close(), 1);
    EXPECT_EQ(marker.GetMarkerState(), 6);
}

}  // namespace
