#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmOrderBits.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/if/IfPartsScrollList.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/IfSlg.h"
#include "tarn/if/slg/SlgIfAreaPointMarker.h"
#include "tarn/if/slg/SlgIfAreaSelect.h"
#include "tarn/if/slg/SlgIfCommandList.h"
#include "tarn/if/slg/SlgIfCommandPoints.h"
#include "tarn/if/slg/SlgIfMemberPanel.h"
#include "tarn/if/slg/SlgIfScoutOverlay.h"
#include "tarn/if/slg/SlgIfTopMenu.h"
#include "tarn/if/slg/SlgIfUnitList.h"
#include "tarn/if/slg/tests/SlgIfChipTestSupport.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/core/SlgControl.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/SlgStrikeManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/map/SlgInterceptManager.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/slg/unit/SlgUnitState.h"
#include "tarn/vok/VokTextBox.h"

using namespace slgiftest;

namespace {

// A match in mode 9 (connected) whose members share this process.
class TestMatch : public NetworkMatch {
  public:
    int32_t GetMode() const override { return 9; }
    int32_t StartHosting() override { return 1; }
    int32_t StartSearching() override { return 1; }
    int32_t Abort() override { return 1; }
};

class AreaSelectTest : public ScreenTest {
  protected:
    void beforeAreaSelect(const std::filesystem::path&) override {
        for (uint32_t id : {703030019u, 703030020u, 703030021u, 703030047u, 703030048u, 703030049u})
            texts()[id] = "text " + std::to_string(id);
        for (int32_t a : extraAreas_)
            area(a);
        if (withStronghold_)
            stronghold_ = stronghold(500, 0, 2, 0, 0);
    }
    SlgIfAreaSelect* areaScreen() { return screen<SlgIfAreaSelect>(26); }
    // Frames until the screen is built and shows an area (at most 60).
    SlgIfAreaSelect* settle() {
        for (int i = 0; i < 60; ++i) {
            SlgIfAreaSelect* s = areaScreen();
            if (s && s->GetStateWord() == 8 && s->GetCurrentArea() >= 0 &&
                (s->GetStatus() & SlgIfAreaSelect::kReady))
                return s;
            frame();
        }
        return areaScreen();
    }
    void close() {
        manager_->CloseScreen(26);
        frames(3);
        ASSERT_EQ(manager_->FindChildById(26), nullptr);
    }
    SlgIfAreaMemento* memento() {
        return dynamic_cast<SlgIfAreaMemento*>(manager_->GetProductMemo(26));
    }
    int send(int32_t id, int32_t w0 = 0, int32_t w1 = 0) {
        IfMessage m(id);
        m.words[0].i = w0;
        m.words[1].i = w1;
        return manager_->OnMessage(nullptr, &m);
    }
    void show(int32_t area, float x, float z) {
        IfMessage m(67);
        m.words[4].i = area;
        m.vector[0] = x;
        m.vector[2] = z;
        m.vector[3] = 1.0f;
        manager_->OnMessage(nullptr, &m);
    }
    int32_t posted(int32_t id) const {
        return int32_t(std::count(manager_->posted.begin(), manager_->posted.end(), id));
    }
    // The list entry of the chip of `unitId` (-1 for an object chip of `objectId`).
    static int32_t entryOf(SlgIfAreaSelect* s, int32_t unitId, int32_t objectId = 0) {
        SlgIfAreaList* list = s->GetList();
        for (int32_t i = 0; list && i < list->GetEntryCount(); ++i)
            if (auto* c = dynamic_cast<SlgIfChipBase*>(list->GetEntryPart(i)))
                if (c->GetUnitId() == unitId && (unitId != -1 || c->GetObjectId() == objectId))
                    return i;
        return -1;
    }
    void padOn() { SlgInterfaceManager::SetDisplayFlag(0x1, 1); }

    std::vector<int32_t> extraAreas_;
    bool withStronghold_ = false;
    SlgMapDataObject* stronghold_ = nullptr;
};

class AreaSelectTwoAreasTest : public AreaSelectTest {
  protected:
    void SetUp() override {
        extraAreas_ = {2};
        AreaSelectTest::SetUp();
    }
};

class AreaSelectStrongholdTest : public AreaSelectTest {
  protected:
    void SetUp() override {
        withStronghold_ = true;
        AreaSelectTest::SetUp();
    }
};

TEST_F(AreaSelectTest, ItShowsTheBattlesAreaAndRefusesAreasOutsideTheFive) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCurrentArea(), 0);
    EXPECT_NE(s->GetPart(5), nullptr);  // the map picture
    EXPECT_EQ(s->GetChipManager()->GetViewArea(), 0);
    EXPECT_EQ(SlgInterfaceManager::GetChipManager(), s->GetChipManager());
    EXPECT_GE(posted(64), 1);
    const SvVector origin{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(s->_requestChangeArea(5, &origin, 1), 0);
    EXPECT_EQ(s->_requestChangeArea(-1, &origin, 1), 0);
    EXPECT_EQ(s->_changeArea(-1, &origin, 0), 0);
    EXPECT_EQ(s->_changeArea(5, &origin, 0), 0);
    EXPECT_EQ(s->GetRequestedArea(), 0);
    EXPECT_EQ(s->GetCurrentArea(), 0);
}

TEST_F(AreaSelectTest, WithOneAreaLAndRAreRefusedBeforeAnyRequest) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    padOn();
    for (uint32_t button : {SlgIfAreaSelect::kPadL, SlgIfAreaSelect::kPadR}) {
        EXPECT_EQ(s->_execMsgPad(button), 0) << button;
        EXPECT_EQ(s->GetRequestedArea(), 0);
        EXPECT_TRUE(s->GetStatus() & SlgIfAreaSelect::kReady);  // no slide started
    }
}

TEST_F(AreaSelectTwoAreasTest, LAndRSlideToTheOtherArea) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    padOn();
    struct Case {
        uint32_t button;
        int32_t area;
    } cases[] = {
        {SlgIfAreaSelect::kPadR, 2}, {SlgIfAreaSelect::kPadL, 0}, {SlgIfAreaSelect::kPadL, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(s->_execMsgPad(c.button), 1);
        EXPECT_EQ(s->GetRequestedArea(), c.area);
        EXPECT_FALSE(s->GetStatus() & SlgIfAreaSelect::kReady);  // sliding out
        s = settle();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetCurrentArea(), c.area);
        EXPECT_EQ(BmGetCurrentBattleArea(), c.area);
    }
}

TEST_F(AreaSelectTest, ASixthPointMarkerWithFiveSlotsFullChangesNothing) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    for (int32_t id = 1; id <= 5; ++id)
        send(77, id);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s->GetMarkerSlot(i), i + 1);
        EXPECT_FALSE(s->GetPart(12 + i)->HasFlag(kIfClosed));
    }
    send(77, 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s->GetMarkerSlot(i), i + 1);
    EXPECT_EQ(send(78, 6), 0);
    EXPECT_EQ(send(78, 3), 1);  // shown and in its opening state
}

// The markers' sprite 7 with the scenes of both looks.
class AreaSelectPointsTest : public AreaSelectTest {
  protected:
    tarnfix::Bytes battleModel() override {
        std::vector<tarnfix::SpriteDesc> sprites(14, chipSpriteDesc(4, 4));
        sprites[7] = chipSpriteDesc(20, 4);
        return tarnfix::spritesMlx(sprites, "if_mlx_slg");
    }
};

TEST_F(AreaSelectPointsTest, TheMarkerFollowsTheOtherPhasesActingUnitWhileItMoves) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    IfParts* marker = s->GetPart(9);
    ASSERT_NE(marker, nullptr);
    SlgUnit* soldier = unitAt(1, 0, 100, 320.0f, 320.0f);
    auto* vehicle = unit<unittest::Vehicle>(1);
    vehicle->member->SetBattleAreaIndex(0);
    slg_->GetSlice()->activePhase = 1;  // the other side's phase
    slg_->GetSlice()->actingUnitId = soldier->GetUnitId();
    frames(2);
    EXPECT_TRUE(marker->HasFlag(kIfClosed));  // not moving
    soldier->stateId = kSlgUnitStateMove;
    frames(2);
    EXPECT_FALSE(marker->HasFlag(kIfClosed));
    EXPECT_EQ(marker->GetAnimation(), 0);        // a soldier
    EXPECT_EQ(marker->GetPosition().x, 368.0f);  // its chip-map place: the corner
    EXPECT_EQ(marker->GetPosition().y, 272.0f);
    // A vehicle whose vehicle record has model kind 0: scene 1; the animation time goes on.
    EXPECT_EQ(SlgIfIsVehicleWithoutModel(soldier), 0);
    const uint8_t* record = vehicle->member->Vehicle().GetRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(vehicle->member->Vehicle().GetModelKind(), 0);
    EXPECT_EQ(SlgIfIsVehicleWithoutModel(vehicle), 1);
    marker->SetAnimationFrame(3.0f);
    vehicle->stateId = kSlgUnitStateMove;
    slg_->GetSlice()->actingUnitId = vehicle->GetUnitId();
    frames(1);
    EXPECT_EQ(marker->GetAnimation(), 1);
    EXPECT_GE(marker->GetAnimationFrame(), 3.0f);
    // Any other model kind (record word 6): scene 2.
    const int32_t kind = 2;
    std::memcpy(const_cast<uint8_t*>(record) + 24, &kind, 4);
    EXPECT_EQ(SlgIfIsVehicleWithoutModel(vehicle), 0);
    frames(1);
    EXPECT_EQ(marker->GetAnimation(), 2);
    std::memset(const_cast<uint8_t*>(record) + 24, 0, 4);
    // Back in the own phase the marker goes, its time reset.
    slg_->GetSlice()->activePhase = 0;
    frames(1);
    EXPECT_TRUE(marker->HasFlag(kIfClosed));
    EXPECT_EQ(marker->GetAnimationFrame(), 0.0f);
}

TEST_F(AreaSelectPointsTest, APointMarkerTakesItsLookAndPlaceFromTheBattlesPoints) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    auto* points = new SlgStrikeManager(root_);
    const int32_t here = s->GetCurrentArea(), there = here == 0 ? 1 : 0;
    const float centre[4] = {0.0f, 0.0f, 0.0f, 1.0f}, corner[4] = {320.0f, 0.0f, 320.0f, 1.0f};
    points->Receive(40, 4, 0, here, 0, centre, 0);
    points->Receive(41, 0, 0, there, 0, corner, 0);
    send(77, 40);
    send(77, 41);
    // Slot 0: a look-1 point (type 4) of this area at the map's centre; slot 1: a look-0 point
    // of another area, placed but not drawn.
    IfParts* a = s->GetPart(12);
    IfParts* b = s->GetPart(13);
    EXPECT_EQ(a->GetAnimation(), 13);
    EXPECT_EQ(b->GetAnimation(), 12);
    EXPECT_FLOAT_EQ(a->GetPosition().x, 240.0f);
    EXPECT_FLOAT_EQ(a->GetPosition().y, 144.0f);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 368.0f);
    EXPECT_FLOAT_EQ(b->GetPosition().y, 272.0f);
    EXPECT_FALSE(a->HasFlag(kIfNoDraw));
    EXPECT_TRUE(b->HasFlag(kIfNoDraw));
    // Highlighting: the look-0 point takes the highlight (part 11) in scene 8 under its
    // marker; a look-1 point of type 5 takes scene 11.
    const float corner2[4] = {-320.0f, 0.0f, -320.0f, 1.0f};
    points->Receive(42, 5, 0, here, 0, corner2, 0);
    send(77, 42);
    IfParts* highlight = s->GetPart(11);
    ASSERT_NE(highlight, nullptr);
    send(80, 41);
    EXPECT_EQ(highlight->GetParentParts(), b);
    EXPECT_EQ(highlight->GetAnimation(), 8);
    send(80, 42);
    EXPECT_EQ(highlight->GetParentParts(), s->GetPart(14));
    EXPECT_EQ(highlight->GetAnimation(), 11);
}

// Through the installed link, the battle's strikes put their markers up, take them down and
// show the running one; the strikes wait while a marker opens; a point gone from the battle's
// list frees its marker slot.
TEST_F(AreaSelectPointsTest, TheBattlesStrikesComeAndGoOnThePointMarkers) {
    const ScopedSlgIfLink link;
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    auto* strikes = new SlgStrikeManager(root_);
    const int32_t here = s->GetCurrentArea();
    const float centre[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    strikes->Receive(40, 0, 0, here, 0, centre, 0);
    strikes->Receive(41, 0, 0, here, 0, centre, 0);
    EXPECT_EQ(s->GetMarkerSlot(0), 40);
    EXPECT_EQ(s->GetMarkerSlot(1), 41);
    IfParts* first = s->GetPart(12);
    IfParts* second = s->GetPart(13);
    EXPECT_EQ(first->GetAnimation(), 12);
    EXPECT_FALSE(first->HasFlag(kIfNoDraw));
    EXPECT_EQ(strikes->GetShownId(), 41);
    EXPECT_EQ(strikes->IsInterfaceBusy(), 1) << "the marker is still opening";
    EXPECT_EQ(SlgInterfaceManager::IsStrikeShown(99), 0);
    // Carried out: its marker goes and the highlight shows the strike running under it.
    strikes->Execute(strikes->FindRequest(40), here);
    EXPECT_EQ(strikes->GetRunningId(), 40);
    EXPECT_TRUE(first->HasFlag(kIfNoDraw));
    IfParts* highlight = s->GetPart(11);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->GetParentParts(), first);
    EXPECT_EQ(highlight->GetAnimation(), 8);
    // Removed: the other marker is no longer drawn.
    EXPECT_FALSE(second->HasFlag(kIfNoDraw));
    strikes->Remove(41, here);
    EXPECT_TRUE(second->HasFlag(kIfNoDraw));
    EXPECT_EQ(strikes->FindRequest(41), nullptr);
    // The running strike's point keeps its slot; the removed one's is free, so the battle's
    // sixth strike (45) still shows.
    EXPECT_EQ(s->GetMarkerSlot(0), 40);
    EXPECT_EQ(s->GetMarkerSlot(1), 0);
    EXPECT_EQ(send(78, 41), 0);
    for (int32_t id = 42; id <= 45; ++id)
        strikes->Receive(id, 0, 0, here, 0, centre, 0);
    const int32_t slots[5] = {40, 42, 43, 44, 45};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s->GetMarkerSlot(i), slots[i]) << i;
    EXPECT_FALSE(second->HasFlag(kIfNoDraw));
    EXPECT_EQ(send(78, 45), 1);
}

// With the plural cannon model (slot 165) loaded, the area screen has the stop marker of the
// special area-change point (part 10).
// The battle effects' notices reach the effect markers through the installed link: sub-kinds
// 8 and 7 take the next free marker at the map place of their position; sub-kind 4 (a unit's
// hit) takes none.
TEST_F(AreaSelectPointsTest, EffectNoticesOfTheBattleEffectsStartTheEffectMarkers) {
    const ScopedSlgIfLink link;
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    const SvVector centre = {0.0f, 0.0f, 0.0f, 1.0f}, corner = {320.0f, 0.0f, 320.0f, 1.0f};
    SlgPostEffectNotice({4, nullptr, 77, {1.0f, 0.0f, 0.0f, 0.0f}});
    for (int i = 17; i <= 21; ++i)
        EXPECT_FALSE(s->GetPart(i)->HasFlag(kIfPlaying)) << i;
    SlgPostEffectNotice({8, &corner, -1, {}});
    SlgPostEffectNotice({7, &centre, -1, {}});
    struct Case {
        int part;
        float x, y;
    } cases[] = {{17, 368.0f, 272.0f}, {18, 240.0f, 144.0f}};
    for (const Case& c : cases) {
        IfParts* p = s->GetPart(c.part);
        EXPECT_TRUE(p->HasFlag(kIfPlaying)) << c.part;
        EXPECT_FALSE(p->HasFlag(kIfClosed)) << c.part;
        EXPECT_EQ(p->GetState(), 2) << c.part;
        EXPECT_FLOAT_EQ(p->GetPosition().x, c.x) << c.part;
        EXPECT_FLOAT_EQ(p->GetPosition().y, c.y) << c.part;
    }
    EXPECT_FALSE(s->GetPart(19)->HasFlag(kIfPlaying));
}

class AreaSelectStopMarkerTest : public AreaSelectPointsTest {
  protected:
    void beforeManager(const std::filesystem::path& root) override {
        write(root / "data/resource/if/mlx/if_mlx_slg_plural_cannon.mlx",
              tarnfix::spriteMlx(chipSpriteDesc(1, 18), "plural_cannon"));
    }
    void beforeAreaSelect(const std::filesystem::path& root) override {
        AreaSelectPointsTest::beforeAreaSelect(root);
        // The points reach the screen only through the messages these tests send.
        const SlgStrikeHooks none = {};
        SlgStrikeSetHooks(&none);
        server_->LoadResources(165, -1);
        for (int i = 0; i < 60 && !server_->AreResourcesReady(165, -1); ++i)
            frame();
        ASSERT_TRUE(server_->AreResourcesReady(165, -1));
    }
    SlgIfAreaPointMarker* stopMarker(SlgIfAreaSelect* s) {
        return s ? dynamic_cast<SlgIfAreaPointMarker*>(s->GetPart(10)) : nullptr;
    }
    SlgStrikeManager* points() {
        if (!points_)
            points_ = new SlgStrikeManager(root_);
        return points_;
    }
    void point(int32_t id, int32_t type, int32_t area) {
        const float centre[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        points()->Receive(id, type, 0, area, 0, centre, 0);
    }
    SlgStrikeManager* points_ = nullptr;
};

TEST_F(AreaSelectStopMarkerTest, OnlyTheType4PointMovesTheStopMarkerToItsArea) {
    SlgIfAreaSelect* s = settle();
    SlgIfAreaPointMarker* marker = stopMarker(s);
    ASSERT_NE(marker, nullptr);
    // A look-1 point of type 5 and a type-0 point leave the stop marker where it is.
    point(50, 5, 2);
    point(51, 0, 1);
    send(77, 50);
    send(77, 51);
    EXPECT_EQ(marker->GetMarkerFlags(), 0u);
    EXPECT_EQ(marker->GetCurrentStop(), 0);
    // The type-4 point of area 1 moves it from stop 0 to stop 1, and still takes a marker slot.
    point(52, 4, 1);
    send(77, 52);
    EXPECT_EQ(s->GetMarkerSlot(2), 52);
    EXPECT_EQ(marker->GetMarkerFlags(), 1u);
    EXPECT_EQ(marker->GetMarkerState(), 1);
    EXPECT_EQ(marker->GetPreviousStop(), 0);
    EXPECT_EQ(marker->GetCurrentStop(), 1);
    EXPECT_FLOAT_EQ(marker->GetMoveSpeed(), 20.0f);
    // Its highlight is the stop marker's (refused once the move has started), never part 11.
    IfParts* highlight = s->GetPart(11);
    ASSERT_NE(highlight, nullptr);
    send(80, 52);
    EXPECT_NE(highlight->GetParentParts(), s->GetPart(14));
    EXPECT_EQ(marker->GetMarkerFlags(), 1u);
    send(80, 51);
    EXPECT_EQ(highlight->GetParentParts(), s->GetPart(13));
}

TEST_F(AreaSelectStopMarkerTest, TheType4PointsHighlightPlaysOnTheStopMarker) {
    SlgIfAreaSelect* s = settle();
    SlgIfAreaPointMarker* marker = stopMarker(s);
    ASSERT_NE(marker, nullptr);
    // Area 3 is no stop (0-2): the move is refused, the highlight is not.
    point(60, 4, 3);
    send(77, 60);
    EXPECT_EQ(marker->GetMarkerFlags(), 0u);
    EXPECT_EQ(send(81), 0);
    send(80, 60);
    EXPECT_EQ(marker->GetMarkerFlags(), 2u);
    EXPECT_EQ(marker->GetMarkerState(), 3);
    EXPECT_EQ(marker->GetState(), 2);
    EXPECT_EQ(send(81), 1) << "the highlight of part 10 keeps the strikes waiting";
    IfParts* highlight = s->GetPart(11);
    ASSERT_NE(highlight, nullptr);
    EXPECT_NE(highlight->GetParentParts(), s->GetPart(12));
}

TEST_F(AreaSelectTest, APointOutsideTheAreaIsDrawnOnTheMapEdge) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    struct Case {
        float x, z, px, py;
    } cases[] = {
        {0.0f, 0.0f, 240.0f, 144.0f},        {1000.0f, -1000.0f, 368.0f, 16.0f},
        {-1000.0f, 1000.0f, 112.0f, 272.0f}, {320.0f, 320.0f, 368.0f, 272.0f},
        {-5000.0f, 160.0f, 112.0f, 208.0f},
    };
    for (const Case& c : cases) {
        show(-1, c.x, c.z);
        SvVector at;
        ASSERT_TRUE(s->GetMapFocus(&at));
        EXPECT_EQ(at.x, c.px) << c.x;
        EXPECT_EQ(at.y, c.py) << c.z;
    }
}

TEST_F(AreaSelectTwoAreasTest, Message67MovesTheCursorInTheShownAreaAndSlidesToAnother) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    show(0, 320.0f, -320.0f);
    EXPECT_EQ(s->GetRequestedArea(), 0);
    EXPECT_TRUE(s->GetStatus() & SlgIfAreaSelect::kReady);
    SvVector at;
    ASSERT_TRUE(s->GetMapFocus(&at));
    EXPECT_EQ(at.x, 368.0f);
    EXPECT_EQ(at.y, 16.0f);
    show(2, -320.0f, 320.0f);
    EXPECT_EQ(s->GetRequestedArea(), 2);
    EXPECT_FALSE(s->GetStatus() & SlgIfAreaSelect::kReady);
    s = settle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCurrentArea(), 2);
    ASSERT_TRUE(s->GetMapFocus(&at));
    EXPECT_EQ(at.x, 112.0f);  // the point of the request
    EXPECT_EQ(at.y, 272.0f);
}

TEST_F(AreaSelectTwoAreasTest, TheManagersAccessorsReadTheOpenAreaScreenOnly) {
    SvVector at{7.0f, 7.0f, 7.0f, 0.0f};
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetBusy(), 0);
    EXPECT_EQ(SlgInterfaceManager::IsAreaSelectBuilt(), 1);
    EXPECT_EQ(SlgInterfaceManager::GetChipManager(), s->GetChipManager());
    // The cursor at the world origin is the map's centre, (240, 144), with w = 1.
    show(0, 0.0f, 0.0f);
    ASSERT_EQ(SlgInterfaceManager::GetAreaSelectCursor(&at), 1);
    EXPECT_EQ(at.x, 240.0f);
    EXPECT_EQ(at.y, 144.0f);
    EXPECT_EQ(at.w, 1.0f);
    EXPECT_EQ(SlgInterfaceManager::GetAreaSelectCursor(nullptr), 0);
    SlgInterfaceManager::HoldAreaSelect(1);
    SlgInterfaceManager::HoldAreaSelect(1);
    EXPECT_EQ(s->GetBusy(), 2);
    SlgInterfaceManager::HoldAreaSelect(0);
    EXPECT_EQ(s->GetBusy(), 1);
    // Once screen 26 is closed: the defaults.
    ASSERT_NO_FATAL_FAILURE(close());
    at = {7.0f, 7.0f, 7.0f, 0.0f};
    EXPECT_EQ(SlgInterfaceManager::GetAreaSelectCursor(&at), 0);
    EXPECT_EQ(at.x, 7.0f);
    EXPECT_EQ(SlgInterfaceManager::GetChipManager(), nullptr);
    EXPECT_EQ(SlgInterfaceManager::IsAreaSelectBuilt(), 0);
    SlgInterfaceManager::HoldAreaSelect(1);  // nothing to hold, nothing breaks
}

// The map view carries the scouting overlay; the sight lines start from the map origin and
// follow the unit of message 63 until an area change lets it go.
TEST_F(AreaSelectTwoAreasTest, TheScoutOverlayStandsOnTheMapViewOfTheFollowedUnit) {
    SlgScoutServer* scout = SlgScoutServer::GetInstance();
    if (!scout)
        scout = SlgScoutServer::Create(root_);
    ASSERT_NE(scout, nullptr);
    const ScopedSlgIfLink link;
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    IfParts* view = s->GetPart(4);
    auto* overlay = dynamic_cast<SlgIfScoutOverlay*>(s->GetPart(6));
    ASSERT_TRUE(view && overlay);
    EXPECT_EQ(overlay->GetParentParts(), view);
    SvVector origin{};
    ASSERT_EQ(SlgInterfaceManager::GetMapOrigin(&origin), 1);
    EXPECT_EQ(origin.x, view->GetWorldPosition().x);
    EXPECT_EQ(origin.y, view->GetWorldPosition().y);
    const SlgScoutDisplayHooks& hooks = SlgScoutGetDisplayHooks();
    ASSERT_TRUE(hooks.mapOrigin && hooks.mapPosition);
    SvVector corner{320.0f, 0.0f, -320.0f, 1.0f};
    hooks.mapPosition(&corner);
    EXPECT_EQ(corner.x, 368.0f);
    EXPECT_EQ(corner.y, 16.0f);
    send(63, 12);
    EXPECT_EQ(scout->focusUnit, 12);
    send(63, -1);
    EXPECT_EQ(scout->focusUnit, 12) << "-1 leaves the followed unit";
    padOn();
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadR), 1);
    EXPECT_EQ(scout->focusUnit, -1);
    ASSERT_NE(settle(), nullptr);
    ASSERT_NO_FATAL_FAILURE(close());
    EXPECT_EQ(SlgInterfaceManager::GetMapOrigin(&origin), 0);
    // The debug menu's "Hide Interface" hides the lines.
    ASSERT_TRUE(hooks.debugValue);
    EXPECT_EQ(hooks.debugValue(0), 0);
    SlgSetDebugReader([](const char* group, const char* name) {
        return DebugValue::Int(std::strcmp(group, "Interface") == 0 &&
                               std::strcmp(name, "Hide Interface") == 0);
    });
    EXPECT_EQ(hooks.debugValue(0), 1);
    SlgSetDebugReader(nullptr);
    // A line's colour asks how the target's interception entry stands towards the owner: a
    // firing entry only towards the unit it fires at, or when no owner is named.
    ASSERT_TRUE(hooks.unitState);
    EXPECT_EQ(hooks.unitState(5, 7), 0) << "no interception manager";
    {
        SlgInterceptManager intercepts;
        intercepts.entries[0].unitId = 5;
        intercepts.entries[0].state = 3;
        intercepts.entries[0].targetId = 7;
        intercepts.entries[1].unitId = 6;
        intercepts.entries[1].state = 1;
        intercepts.entryCount = 2;
        EXPECT_EQ(hooks.unitState(5, 7), 3);
        EXPECT_EQ(hooks.unitState(5, 8), 0);
        EXPECT_EQ(hooks.unitState(5, -1), 3);
        EXPECT_EQ(hooks.unitState(6, 8), 1);
        EXPECT_EQ(hooks.unitState(9, 7), 0);
    }
}

TEST_F(AreaSelectTwoAreasTest, AClosedScreensMementoReopensItWhereMessage67PointedIt) {
    ASSERT_NE(settle(), nullptr);
    ASSERT_NO_FATAL_FAILURE(close());
    SlgIfAreaMemento* m = memento();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetKind(), 7);
    EXPECT_EQ(m->area, -1);  // CreateMemento keeps no area
    show(2, 320.0f, 320.0f);
    EXPECT_EQ(memento(), m);
    EXPECT_EQ(m->area, 2);
    manager_->OpenScreen(26);
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCurrentArea(), 2);
    SvVector at;
    ASSERT_TRUE(s->GetMapFocus(&at));
    EXPECT_EQ(at.x, 368.0f);
    EXPECT_EQ(at.y, 272.0f);
    // A memento of CreateMemento: the battle's current area.
    ASSERT_NO_FATAL_FAILURE(close());
    slg_->currentBattleArea = 0;
    manager_->OpenScreen(26);
    s = settle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetCurrentArea(), 0);
}

TEST_F(AreaSelectTest, RequestsForAClosedScreenAppendOneRecordPerUnit) {
    SlgUnit* own = unitAt(0, 0);
    ASSERT_NE(settle(), nullptr);
    frames(2);  // the chip manager meets the unit
    ASSERT_NO_FATAL_FAILURE(close());
    SlgIfAreaMemento* m = memento();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->CountRecords(), 1);
    EXPECT_EQ(m->units->unitId, own->GetUnitId());
    SlgUnit* enemy = unitAt(1, 0, 100, 100.0f, 0.0f);
    send(74, enemy->GetUnitId());
    ASSERT_EQ(m->CountRecords(), 2);
    const SlgChipUnitData* r = m->units->next;
    EXPECT_EQ(r->unitId, enemy->GetUnitId());
    EXPECT_EQ(r->enemy, 1);
    EXPECT_EQ(r->knockedDown, 1);
    EXPECT_EQ(r->seen, 1);
    EXPECT_EQ(r->position.x, 280.0f);  // 112 + 256 x 420 / 640
    // The same unit again: updated, not appended; 75 keeps the old record's knocked-down flag.
    send(75, enemy->GetUnitId());
    EXPECT_EQ(m->CountRecords(), 2);
    EXPECT_EQ(r->knockedDown, 1);
    // A unit that does not exist adds nothing.
    send(74, 0x7777);
    EXPECT_EQ(m->CountRecords(), 2);
    // On an empty memento the record is the first.
    delete m;
    manager_->SetProductMemo(26, nullptr);
    send(75, enemy->GetUnitId());
    m = memento();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->CountRecords(), 1);
    EXPECT_EQ(m->units->unitId, enemy->GetUnitId());
    EXPECT_EQ(m->units->knockedDown, 0);
    EXPECT_EQ(m->units->seen, 1);
    EXPECT_EQ(m->area, -1);
}

// ---- Input ----

TEST(AreaSelectWrap, TheBackgroundStaysInItsWindow) {
    struct Case {
        float in, out;
    } cases[] = {{-49.0f, -17.0f}, {-80.0f, -48.0f}, {0.0f, -32.0f}, {-16.0f, -16.0f},
                 {-48.0f, -48.0f}, {-20.0f, -20.0f}, {15.0f, -17.0f}};
    for (const Case& c : cases)
        EXPECT_EQ(SlgIfAreaSelect::WrapBackground(c.in), c.out) << c.in;
    for (float huge : {1e30f, -1e30f, 3.4e38f, -3.4e38f, INFINITY, -INFINITY, NAN}) {
        const float v = SlgIfAreaSelect::WrapBackground(huge);
        EXPECT_GE(v, -48.0f) << huge;
        EXPECT_LE(v, -16.0f) << huge;
    }
}

TEST_F(AreaSelectStrongholdTest, ConfirmOnAMapObjectForAnOrderOfKind0DoesNothing) {
    slg_->players[0].commandPoints = 3;
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    padOn();
    frames(2);
    const int32_t entry = entryOf(s, -1, 500);
    ASSERT_GE(entry, 0);
    s->GetList()->SetSelected(entry);
    BmOrderEntry order;
    order.number = 3;
    order.scope = 0;
    IfMessage target(94);
    target.words[2].p = &order;
    manager_->OnMessage(nullptr, &target);
    ASSERT_TRUE(s->GetStatus() & SlgIfAreaSelect::kTargetSelection);
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadConfirm), 1);
    EXPECT_TRUE(s->GetStatus() & SlgIfAreaSelect::kTargetSelection);
    // Cancel ends the selection.
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadCancel), 1);
    EXPECT_FALSE(s->GetStatus() & SlgIfAreaSelect::kTargetSelection);
}

TEST_F(AreaSelectTest, RunningOutOfPointsPromptsOnceUntilThePointsComeBack) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    padOn();
    constexpr uint32_t kOther = 0x40;  // a button the screen does not use
    IfMessage no(19);
    no.value.i = 4;
    struct Step {
        int32_t points;
        int32_t prompt;  // whether the press opens the prompt by itself
    } steps[] = {{0, 1}, {0, 0}, {0, 0}, {1, 0}, {0, 1}};
    for (const Step& st : steps) {
        slg_->players[0].commandPoints = st.points;
        s->_execMsgPad(kOther);
        EXPECT_EQ(s->GetPromptPending(), st.prompt) << st.points;
        EXPECT_EQ(s->GetBusy(), st.prompt);
        s->OnMessage(nullptr, &no);
        EXPECT_EQ(s->GetBusy(), 0);
    }
}

TEST_F(AreaSelectTest, StartAfterTheDeclarationWithdrawsIt) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    padOn();
    slg_->players[0].commandPoints = 3;
    SlgControl control;
    control.SetFlags(0, 8);
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadStart), 1);
    EXPECT_FALSE(control.TestFlags(0, 8));
    EXPECT_EQ(s->GetPromptPending(), 0);
    // Not declared: start asks whether to end the phase.
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadStart), 1);
    EXPECT_EQ(s->GetPromptPending(), 1);
    // Yes: the leader ends the phase (offline the local player leads).
    IfMessage yes(19);
    yes.value.i = 3;
    s->OnMessage(nullptr, &yes);
    EXPECT_EQ(s->GetPromptPending(), 0);
    EXPECT_EQ(s->GetBusy(), 0);
}

TEST_F(AreaSelectTwoAreasTest, WhileBusySquareTriangleAndSelectDoNothing) {
    slg_->players[0].commandPoints = 3;
    SlgUnit* own = unitAt(0, 0);
    own->listData = &slg_->players[0];  // the local player's unit
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    padOn();
    frames(2);
    const int32_t entry = entryOf(s, own->GetUnitId());
    ASSERT_GE(entry, 0);
    s->GetList()->SetSelected(entry);
    s->AdjustBusy(true);
    const int32_t opened = posted(14);
    for (uint32_t button : {SlgIfAreaSelect::kPadSquare, SlgIfAreaSelect::kPadTriangle,
                            SlgIfAreaSelect::kPadSelect}) {
        s->_execMsgPad(button);
        EXPECT_EQ(posted(14), opened) << button;
        EXPECT_EQ(s->GetBusy(), 1) << button;
        EXPECT_FALSE(manager_->IsScreenOpen(22));
        EXPECT_FALSE(manager_->IsScreenOpen(30));
    }
    // Start still prompts, and R still slides.
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadStart), 1);
    EXPECT_EQ(s->GetPromptPending(), 1);
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadR), 1);
    EXPECT_EQ(s->GetRequestedArea(), 2);
    s = settle();
    ASSERT_NE(s, nullptr);
    while (s->GetBusy())
        s->AdjustBusy(false);
    ASSERT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadL), 1);
    s = settle();
    ASSERT_NE(s, nullptr);
    frames(2);
    const int32_t back = entryOf(s, own->GetUnitId());
    ASSERT_GE(back, 0);
    s->GetList()->SetSelected(back);
    // Not busy: triangle opens the unit's command list.
    s->_execMsgPad(SlgIfAreaSelect::kPadTriangle);
    EXPECT_GT(posted(14), opened);
    EXPECT_TRUE(manager_->IsScreenOpen(27));
    // Busy again: confirm still selects the unit, which starts its action (the battle then
    // masks the pad's display flag).
    s->AdjustBusy(true);
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadConfirm), 1);
    EXPECT_FALSE(SlgInterfaceManager::IsDisplayFlag(0x1));
}

TEST_F(AreaSelectTest, AWindowWhoseTextIsMissingLeavesNothingWaiting) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    padOn();
    slg_->players[0].commandPoints = 3;
    texts().erase(703030019u);
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadStart), 1);
    EXPECT_EQ(s->GetPromptPending(), 0);
    EXPECT_EQ(s->GetBusy(), 0);  // square, triangle and select still work
}

TEST_F(AreaSelectTest, TheBusyCountStopsAt0AndFallsBackTo99Above100) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    struct Case {
        int raises;
        int32_t busy;
    } cases[] = {{1, 1}, {98, 99}, {1, 100}, {1, 99}, {1, 100}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.raises; ++i)
            s->AdjustBusy(true);
        EXPECT_EQ(s->GetBusy(), c.busy);
    }
    for (int i = 0; i < 150; ++i)
        s->AdjustBusy(false);
    EXPECT_EQ(s->GetBusy(), 0);
}

// ---- Member panel ----

class MemberPanelTest : public AreaSelectTest {
  protected:
    void TearDown() override {
        if (network_)
            network_->SetMatch(nullptr);
        AreaSelectTest::TearDown();
    }
    void connect(std::vector<int32_t> present) {
        network_ = new NetworkProcess(root_);
        auto* m = new TestMatch();
        m->myMemberId = 0;
        m->leaderId = 0;
        m->own.memberId = 0;
        m->own.state = 8;
        std::snprintf(m->own.name, sizeof(m->own.name), "own");
        for (int32_t id : present) {
            m->members[id].state = 8;
            m->members[id].memberId = int8_t(id);
            std::snprintf(m->members[id].name, sizeof(m->members[id].name), "member %d", int(id));
        }
        network_->SetMatch(m);
        match_ = m;
    }
    SlgIfMemberPanel* open() { return ScreenTest::open<SlgIfMemberPanel>(35); }
    NetworkProcess* network_ = nullptr;
    TestMatch* match_ = nullptr;
};

TEST_F(MemberPanelTest, DisableAiLiftsThePadGateOnlyOffline) {
    SlgIfAreaSelect* s = settle();
    ASSERT_NE(s, nullptr);
    slg_->players[0].commandPoints = 3;
    SlgInterfaceManager::SetDisplayFlag(0x1, 0);
    // Normal play without display flag 0x1: the pad is ignored.
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadStart), 0);
    unittest::switchesOn().push_back("Disable AI");
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadStart), 1);
    EXPECT_EQ(s->GetPromptPending(), 1);
    IfMessage no(19);
    no.value.i = 4;
    s->OnMessage(nullptr, &no);
    // Connected, the switch is ignored: normal play again.
    connect({1});
    EXPECT_EQ(s->_execMsgPad(SlgIfAreaSelect::kPadStart), 0);
    EXPECT_EQ(s->GetPromptPending(), 0);
}

TEST_F(MemberPanelTest, OfflineItIsReadyAtOnceWithoutPartsOrTimer) {
    ASSERT_NE(settle(), nullptr);
    SlgIfMemberPanel* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetStateWord(), 7);
    for (int i = 0; i < SlgIfMemberPanel::kParts; ++i)
        EXPECT_EQ(p->GetPart(i), nullptr) << i;
    EXPECT_FALSE(p->GetRoot()->HasFlag(kIfTimer));
    frames(30);
    EXPECT_EQ(p->GetCycle(), 0.0f);
}

TEST_F(MemberPanelTest, MembersZeroAndTwoGetPlatesZeroAndTwoOnly) {
    ASSERT_NE(settle(), nullptr);
    connect({2});
    SlgIfMemberPanel* p = open();
    ASSERT_NE(p, nullptr);
    for (int t = 0; t < 4; ++t) {
        const bool made = t == 0 || t == 2;
        EXPECT_EQ(p->GetPart(2 + t) != nullptr, made) << t;
        EXPECT_EQ(p->GetPart(14 + t) != nullptr, made) << t;
    }
    EXPECT_TRUE(p->GetRoot()->HasFlag(kIfTimer));
    // Member 2 leaves: its plate is hidden at the next refresh.
    match_->members[2].state = 0;
    frames(12);
    EXPECT_EQ(p->GetCycle(), 10.0f);
    EXPECT_TRUE(p->GetPart(4)->HasFlag(kIfClosed));
    EXPECT_FALSE(p->GetPart(2)->HasFlag(kIfClosed));
}

}  // namespace

// ---- Top menu ----

namespace {

class TopMenuTest : public MemberPanelTest {
  protected:
    SlgIfTopMenu* menu(int32_t id) { return ScreenTest::open<SlgIfTopMenu>(id); }
    std::vector<int32_t> entries(SlgIfTopMenu* m) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < m->GetEntryCount(); ++i)
            out.push_back(m->GetEntryId(i));
        return out;
    }
};

TEST_F(TopMenuTest, OfflineItOffersFiveCommandsWithoutAScrollBar) {
    ASSERT_NE(settle(), nullptr);
    SlgIfTopMenu* m = menu(30);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(entries(m), (std::vector<int32_t>{16, 10, 11, 14, 17}));
    EXPECT_FALSE(m->HasScrollBar());
    // The menu holds the area selection while it is open.
    EXPECT_EQ(SlgIfAreaSelect::GetLive()->GetBusy(), 1);
    manager_->CloseScreen(30);
    frames(2);
    EXPECT_EQ(SlgIfAreaSelect::GetLive()->GetBusy(), 0);
}

TEST_F(TopMenuTest, TheNegotiationNeverHandsMoreThanThePointsOrPast20) {
    ASSERT_NE(settle(), nullptr);
    connect({1, 2});
    slg_->players[0].commandPoints = 5;   // the local player's (member 0)
    slg_->players[1].commandPoints = 18;  // member 1's
    ASSERT_NE(ScreenTest::open<SlgIfCommandPoints>(25), nullptr);
    SlgIfTopMenu* m = menu(32);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(entries(m), (std::vector<int32_t>{8, 9}));
    constexpr uint32_t kRaise = 0x8, kLower = 0x4;
    for (int i = 0; i < 5; ++i)
        m->HandlePad(0, kRaise);
    EXPECT_EQ(m->GetNumber(1), 2);  // 18 + 2 = 20
    m->Select(1);
    for (int i = 0; i < 6; ++i)
        m->HandlePad(0, kRaise);
    EXPECT_EQ(m->GetNumber(2), 3);  // the sum stops at the 5 points
    EXPECT_EQ(m->GetSum(), 5);
    EXPECT_EQ(screen<SlgIfCommandPoints>(25)->GetCostPreview(), 5);
    m->HandlePad(0, kLower);
    EXPECT_EQ(m->GetNumber(2), 2);
    // Member 1's points rise: the next tick caps his number.
    slg_->players[1].commandPoints = 19;
    frames(12);
    EXPECT_EQ(m->GetNumber(1), 1);
    EXPECT_LE(m->GetSum(), 5);
}

TEST_F(TopMenuTest, AMemberLeavingTheNegotiationIsGreyedAndTheSumResent) {
    ASSERT_NE(settle(), nullptr);
    connect({1, 2});
    slg_->players[0].commandPoints = 5;
    ASSERT_NE(ScreenTest::open<SlgIfCommandPoints>(25), nullptr);
    SlgIfTopMenu* m = menu(32);
    ASSERT_NE(m, nullptr);
    m->Select(1);
    m->HandlePad(0, 0x8);
    m->HandlePad(0, 0x8);
    m->Select(0);
    m->HandlePad(0, 0x8);
    ASSERT_EQ(screen<SlgIfCommandPoints>(25)->GetCostPreview(), 3);
    match_->members[2].state = 0;
    frames(12);
    EXPECT_TRUE(m->IsMemberGreyed(2));
    EXPECT_FALSE(m->IsMemberGreyed(1));
    EXPECT_EQ(m->GetSum(), 1);
    EXPECT_EQ(screen<SlgIfCommandPoints>(25)->GetCostPreview(), 1);
}

TEST_F(TopMenuTest, AnOrderOfKind2RunsWithoutTheAreaSelection) {
    // Order 1 of kind 0 (a target on the area map), order 2 of kind 2 (no target to choose),
    // costing 2 and 3; effect type 13 needs no unit.
    load({R("BmQzOrderInfo", 32).i32(0, 1).i32(4, 0).i16(8, 0x5).i32(16, 13).i8(22, 2),
          R("BmQzOrderInfo", 32).i32(0, 2).i32(4, 2).i16(8, 0x5).i32(16, 13).i8(22, 3)});
    auto* orders = new SlgOrderManager(root_);
    slg_->players[0].commandPoints = 10;
    SlgIfAreaSelect* area = settle();
    ASSERT_NE(area, nullptr);
    // The order of kind 2 is given at once; the one used is offered no more this phase.
    struct Case {
        int32_t order;
        std::vector<int32_t> offered;
        bool areaSelection;  // the area screen takes the target
        int32_t points;      // the player's command points afterwards
    } const cases[] = {{2, {8, 9}, false, 7}, {1, {8}, true, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order);
        SlgIfTopMenu* m = menu(31);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(entries(m), c.offered);
        m->Select(int32_t(c.offered.size()) - 1);
        ASSERT_EQ(m->GetSelectedCommand(), c.order + 7);
        const int32_t selected = orders->orderNo;
        EXPECT_EQ(m->HandlePad(SlgIfTopMenu::kPadDecide, 0), 1);
        frames(3);
        EXPECT_EQ((area->GetStatus() & SlgIfAreaSelect::kTargetSelection) != 0, c.areaSelection);
        EXPECT_EQ(slg_->players[0].commandPoints, c.points);
        EXPECT_EQ((orders->usedOrders & BmOrderBit(c.order)) != 0, !c.areaSelection);
        // Waiting for the area screen's answer, or given through the manager and done with.
        EXPECT_EQ(m->GetChosenOrder(), c.areaSelection ? c.order : -1);
        EXPECT_EQ(orders->orderNo, c.areaSelection ? selected : c.order);
        manager_->CloseScreen(31);
        frames(3);
        ASSERT_FALSE(manager_->IsScreenOpen(31));
    }
    orders->Kill();
}

TEST_F(TopMenuTest, CancellingASubMenuReturnsToTheTopMenu) {
    ASSERT_NE(settle(), nullptr);
    connect({1});
    for (int32_t id : {31, 32, 33}) {
        SlgIfTopMenu* m = menu(id);
        ASSERT_NE(m, nullptr) << id;
        m->HandlePad(SlgIfTopMenu::kPadCancel, 0);
        frames(3);
        EXPECT_FALSE(manager_->IsScreenOpen(id)) << id;
        EXPECT_TRUE(manager_->IsScreenOpen(30)) << id;
        manager_->CloseScreen(30);
        frames(3);
    }
}

}  // namespace

// ---- Command list ----

namespace {

class CommandListTest : public AreaSelectStrongholdTest {
  protected:
    SlgIfCommandList* openFor(int32_t unitId, int32_t objectId, int32_t value) {
        manager_->OpenScreen(27);
        IfMessage m(68);
        m.arg = 27;
        m.words[0].i = unitId;
        m.words[1].i = objectId;
        m.value.i = value;
        manager_->OnMessage(nullptr, &m);
        frame();
        return screen<SlgIfCommandList>(27);
    }
};

TEST_F(CommandListTest, AStrongholdChosenWithValue18DecidesReinforcementWithoutInput) {
    ASSERT_NE(settle(), nullptr);
    SlgIfCommandList* list = openFor(-1, 500, 18);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTargetFlags(), 3u);
    frames(3);
    // Entry 8 is carried out: the reserve members to send there, the list waiting hidden for
    // the choice.
    EXPECT_TRUE(list->IsFinished());
    EXPECT_EQ(list->GetEntryId(0), 8);
    EXPECT_TRUE(manager_->IsScreenOpen(23));
    EXPECT_TRUE(list->GetRoot()->HasFlag(kIfClosed));
    // The choice comes back cancelled: the list closes.
    IfMessage cancelled(72);
    list->OnMessage(nullptr, &cancelled);
    frames(3);
    EXPECT_FALSE(manager_->IsScreenOpen(27));
}

TEST_F(CommandListTest, WithdrawingCostsAPointOnlyOutsideTheOwnStronghold) {
    texts()[703030002] = "Withdraw";
    texts()[703030007] = "Fall back";
    slg_->players[0].commandPoints = 3;
    SlgUnit* own = unitAt(0, 0);
    own->listData = &slg_->players[0];
    ASSERT_NE(settle(), nullptr);
    ASSERT_NE(ScreenTest::open<SlgIfCommandPoints>(25), nullptr);
    SlgIfCommandList* list = openFor(own->GetUnitId(), 0, 0);
    ASSERT_NE(list, nullptr);
    frames(2);
    ASSERT_EQ(list->GetEntryCount(), 1);
    EXPECT_EQ(list->GetEntryId(0), 4);
    EXPECT_EQ(list->GetWithdrawCost(), 1);
    EXPECT_EQ(list->GetWithdrawLabel(), 703030007u);
    // The entry's label (part 10) and cost (part 22) show it.
    auto label = [&] {
        auto* t = dynamic_cast<IfPartsTextBase*>(list->GetParts(10));
        return std::string(t && t->GetText() ? t->GetText() : "");
    };
    EXPECT_EQ(label(), "Fall back");
    ASSERT_NE(list->GetParts(22), nullptr);
    EXPECT_EQ(list->GetParts(22)->GetUserValue(), 1);
    // The unit walks into its side's stronghold area (a contact with its area shape).
    stronghold_->ownerSide = int8_t(own->GetSide());
    const SvVector zero{0, 0, 0, 1};
    own->AddContact(0, 500, nullptr, nullptr, &zero);
    // The contact's shape attribute: the stronghold's area (1000).
    const_cast<SlgUnitContact*>(own->GetContacts(0))->attributes[1] = 1000;
    ASSERT_TRUE(own->IsInOwnStronghold(nullptr));
    frames(3);
    EXPECT_EQ(list->GetWithdrawCost(), 0);
    EXPECT_EQ(list->GetWithdrawLabel(), 703030002u);
    EXPECT_EQ(label(), "Withdraw");
    EXPECT_EQ(list->GetParts(22)->GetUserValue(), 0);
    // And out again.
    own->ClearContacts(0);
    frames(3);
    EXPECT_EQ(list->GetWithdrawCost(), 1);
    EXPECT_EQ(label(), "Fall back");
    EXPECT_EQ(list->GetParts(22)->GetUserValue(), 1);
}

TEST_F(CommandListTest, MessageSeventyOneSendsTheChosenMembersCost) {
    ASSERT_NE(settle(), nullptr);
    ASSERT_NE(ScreenTest::open<SlgIfCommandPoints>(25), nullptr);
    SlgIfCommandList* list = openFor(-1, 500, 0);
    ASSERT_NE(list, nullptr);
    // Neither the member nor the player given: no cost.
    IfMessage none(71);
    none.words[4].i = -1;
    none.words[5].i = 0;
    list->OnMessage(nullptr, &none);
    EXPECT_EQ(screen<SlgIfCommandPoints>(25)->GetCostPreview(), 0);
    // A member of player 0 (member id byte 0): its character record's word 11.
    BmMember* m = slg_->players[0].GetMemberList().AddCharacter(0);
    ASSERT_NE(m, nullptr);
    // Word 11 of the character record is the cost; the record gets 3 there.
    const BmCharacterEntry* c = BmGetCharacter(m->GetCharId());
    ASSERT_TRUE(c && c->record);
    const int32_t expected = 3;
    std::memcpy(const_cast<uint8_t*>(c->record) + 44, &expected, 4);
    IfMessage chosen(71);
    chosen.words[4].i = m->GetMemberId();
    chosen.words[5].i = 0x100;  // the low byte names the player
    list->OnMessage(nullptr, &chosen);
    EXPECT_EQ(screen<SlgIfCommandPoints>(25)->GetCostPreview(), expected);
}

TEST_F(CommandListTest, ATargetThatGoesCancelsTheList) {
    slg_->players[0].commandPoints = 3;
    SlgUnit* own = unitAt(0, 0);
    own->listData = &slg_->players[0];
    ASSERT_NE(settle(), nullptr);
    ASSERT_NE(openFor(own->GetUnitId(), 0, 0), nullptr);
    frames(2);
    ASSERT_TRUE(manager_->IsScreenOpen(27));
    own->listData = &slg_->players[1];  // no longer the local player's to order
    frames(3);
    EXPECT_FALSE(manager_->IsScreenOpen(27));
}

// A task whose children the frames never run.
class Parked : public Task {
  public:
    explicit Parked(Task* parent) : Task(parent) {
        SetFlags(kNoDescendPhase1 | kNoDescendPhase2 | kNoDescendPhase4 | kNoDescendDraw);
    }
};

// The local player owns fixed vehicle 9 (vehicle 1, its class record's byte 39 set), which runs
// on the squad's build with body part 5; the body's custom value decides the custom vehicle.
class CustomVehicleCommandListTest : public CommandListTest {
  protected:
    void SetUp() override {
        CommandListTest::SetUp();
        if (HasFatalFailure())
            return;
        tarnfix::QzeRecord vehicle = vehicleRecord(1, -1);
        vehicle.data[39] = 1;
        load({R("BmQzVehiclePartsTypeInfo", 4).i32(0, 0), vehicle,
              R("BmQzFixedVehicleInfo", 106).i32(0, 9).i32(4, 1).i32(8, 1).i32(12, 1).i8(26, 1)});
        BmVehicleBuild* build = BmGetSquadBuild(-1);
        ASSERT_NE(build, nullptr);
        build->SetPart(0, 5);
        member_ =
            slg_->players[0].GetMemberList().AddFixedVehicle(BmGetGameInfo()->FindFixedVehicle(9));
        ASSERT_NE(member_, nullptr);
        aitest::makeGridSystem(root_, aitest::gridLayer(10, 1));  // every unit sees all
        // Parked where the frames do not reach, so its states never run: it only holds the
        // custom vehicle.
        battle_ = new SlgSystem(new Parked(root_), 0);
        // It starts without a local player: player 0 is it again.
        SlgSetLocalPlayer(&slg_->players[0], &slg_->battleInfo.influences[0].group);
        SentUnitStates().clear();
        NetworkSetSendHooks(RecordUnitStates, RecordUnitStates, nullptr);
    }
    void TearDown() override {
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        if (parts_)
            unload(parts_);
        if (battle_) {
            battle_->SetCustomVehicleUnit(nullptr);
            battle_->Kill();
        }
        AISystem::Destroy();
        CommandListTest::TearDown();
    }
    void customValue(int8_t value) {
        if (parts_)
            unload(parts_);
        parts_ = load({R("BmQzVehiclePartsBodyInfo", 72).i16(4, 5).i8(70, value)});
        ASSERT_EQ(member_->Vehicle().GetCustomValue(), value);
    }
    // The local player's vehicle on the field and a soldier of theirs beside it, in area 0.
    void field() {
        carrier_ = unit<unittest::Vehicle>(0);
        carrier_->listData = &slg_->players[0];
        carrier_->radius = 5.0f;
        *carrier_->GetPositionRef() = {5, 0, 5, 1};
        carrier_->headMarker = {5, 10, 5, 1};
        soldier_ = unitAt(0, 0, 100, 25.0f, 5.0f);
        soldier_->listData = &slg_->players[0];
        battle_->SetCustomVehicleUnit(carrier_);
        ASSERT_EQ(soldier_->CanRideWith(carrier_), 1);
    }
    void select(SlgIfCommandList* list, int32_t row) {
        auto* rows = dynamic_cast<IfPartsRowList*>(list->GetParts(1));
        ASSERT_NE(rows, nullptr);
        rows->SetSelected(row);
        ASSERT_EQ(list->GetSelectedEntry(), list->GetEntryId(row));
    }
    BmMember* member_ = nullptr;
    SlgSystem* battle_ = nullptr;
    KdScene* parts_ = nullptr;
    SlgUnit* carrier_ = nullptr;
    SlgUnit* soldier_ = nullptr;
};

TEST_F(CustomVehicleCommandListTest, ACustomVehicleAddsBoardingForASoldierAndPartsForAVehicle) {
    ASSERT_NE(settle(), nullptr);
    field();
    struct Case {
        const char* what;
        int8_t custom;
        bool vehicleTarget;
        std::vector<int32_t> entries;
    } const cases[] = {
        {"no custom value: a soldier", 0, false, {4}},
        {"no custom value: a vehicle", 0, true, {4}},
        {"custom: a soldier boards", 2, false, {4, 5}},
        {"custom: a vehicle's parts", 2, true, {4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        customValue(c.custom);
        EXPECT_EQ(SlgIfHasCustomVehicle(), c.custom > 0 ? 1 : 0);
        SlgUnit* target = c.vehicleTarget ? carrier_ : soldier_;
        SlgIfCommandList* list = openFor(target->GetUnitId(), 0, 0);
        ASSERT_NE(list, nullptr);
        std::vector<int32_t> entries;
        for (int32_t i = 0; i < list->GetEntryCount(); ++i)
            entries.push_back(list->GetEntryId(i));
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(list->HandlePad(SlgIfCommandList::kPadCancel), 1);
        frames(3);
        ASSERT_FALSE(manager_->IsScreenOpen(27));
    }
}

TEST_F(CustomVehicleCommandListTest, BoardingIsTakenOnlyWhileTheSoldierCanBoard) {
    ASSERT_NE(settle(), nullptr);
    field();
    customValue(1);
    SlgIfCommandList* list = openFor(soldier_->GetUnitId(), 0, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryId(1), 5);
    select(list, 1);
    auto* label = dynamic_cast<IfPartsFontText*>(list->GetParts(11));
    ASSERT_TRUE(label && label->GetTextObject());
    auto colour = [&] { return label->GetTextObject()->modulation; };
    // Out of reach: the label greys and deciding leaves the list as it is, sending nothing.
    *soldier_->GetPositionRef() = {95, 0, 5, 1};
    frames(70);
    EXPECT_EQ(colour(), 0xFF969696u);
    EXPECT_EQ(list->HandlePad(SlgIfCommandList::kPadDecide), 1);
    frames(3);
    EXPECT_FALSE(list->IsFinished());
    EXPECT_TRUE(manager_->IsScreenOpen(27));
    EXPECT_TRUE(SentUnitStates().empty());
    // Beside the vehicle again: white, and deciding sends the unit's state command 5.
    *soldier_->GetPositionRef() = {25, 0, 5, 1};
    frames(70);
    EXPECT_EQ(colour(), 0xFFFFFFFFu);
    EXPECT_EQ(list->HandlePad(SlgIfCommandList::kPadDecide), 1);
    frames(3);
    EXPECT_FALSE(manager_->IsScreenOpen(27));
    ASSERT_EQ(SentUnitStates().size(), 1u);
    EXPECT_EQ(SentUnitStates()[0].unitId, soldier_->GetUnitId());
    EXPECT_EQ(SentUnitStates()[0].reason, 5);
}

TEST_F(CustomVehicleCommandListTest, AVehiclesPartsEntryOpensScreen24ForIt) {
    ASSERT_NE(settle(), nullptr);
    field();
    customValue(1);
    SlgIfCommandList* list = openFor(carrier_->GetUnitId(), 0, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryId(1), 6);
    select(list, 1);
    EXPECT_EQ(list->HandlePad(SlgIfCommandList::kPadDecide), 1);
    frames(3);
    EXPECT_TRUE(list->IsFinished());
    EXPECT_TRUE(manager_->IsScreenOpen(24));
    EXPECT_TRUE(manager_->IsScreenOpen(27));  // waiting hidden for the choice
    EXPECT_TRUE(SentUnitStates().empty());
}

}  // namespace

// ---- Unit list ----

namespace {

class UnitListTest : public AreaSelectTest {
  protected:
    SlgIfUnitList* list(int32_t id) { return ScreenTest::open<SlgIfUnitList>(id); }
};

TEST_F(UnitListTest, WithoutUnitsTheListIsEmptyAndDecideTakesNothing) {
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetCount(), 0);
    EXPECT_EQ(l->GetCursor(), -1);
    EXPECT_EQ(l->HandlePad(SlgIfUnitList::kPadDecide, 0), 1);
    frames(2);
    EXPECT_TRUE(manager_->IsScreenOpen(22));
    EXPECT_EQ(l->GetLastRefusal(), 0u);
}

TEST_F(UnitListTest, ARefillAfter69PutsTheCursorOnTheUnitBeyondTheFirstPage) {
    std::vector<SlgUnit*> units;
    for (int i = 0; i < 12; ++i) {
        units.push_back(unitAt(0, 0));
        units.back()->listData = &slg_->players[0];
    }
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetCount(), 12);
    // The unit listed eleventh (the list keeps the unit system's order).
    IfMessage keys(69);
    keys.words[0].i = l->GetEntry(10)->unitId;
    l->OnMessage(nullptr, &keys);
    EXPECT_EQ(l->GetListType(), 0);
    EXPECT_EQ(l->GetCursor(), 10);
    EXPECT_EQ(l->GetTop(), 3);  // the entry is the last of the 8 visible rows
    // A unit on the first page keeps the top.
    keys.words[0].i = l->GetEntry(2)->unitId;
    l->OnMessage(nullptr, &keys);
    EXPECT_EQ(l->GetCursor(), 2);
    EXPECT_EQ(l->GetTop(), 0);
}

TEST_F(UnitListTest, TheFillStopsAt128Entries) {
    for (int32_t i = 0; i < 130; ++i)
        stronghold(1000 + i, int8_t(i % 5), 2, i % 12, 0);
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    l->Fill(2);
    EXPECT_EQ(l->GetCount(), 128);
    EXPECT_EQ(l->GetEntry(127)->number, 127);
}

TEST_F(UnitListTest, LeftAndRightSwitchTheTabsOfScreen22Only) {
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    // Right: the next tab, round the four; left: the one before.
    const struct {
        uint32_t repeat;
        int32_t type;
    } steps[] = {{0x8, 1}, {0x8, 2}, {0x8, 3}, {0x8, 0}, {0x4, 3}, {0x4, 2}};
    for (const auto& st : steps) {
        EXPECT_EQ(l->HandlePad(0, st.repeat), 1);
        EXPECT_EQ(l->GetListType(), st.type) << st.repeat;
    }
    manager_->CloseScreen(22);
    frames(3);
    SlgIfUnitList* reserve = list(23);
    ASSERT_NE(reserve, nullptr);
    EXPECT_EQ(reserve->GetListType(), 3);
    EXPECT_EQ(reserve->HandlePad(0, 0x8), 0);
    EXPECT_EQ(reserve->GetListType(), 3);
}

TEST_F(UnitListTest, TheInformationButtonShowsTheEntryOnScreen50UntilCancel) {
    manager_->recorded.insert(50);
    SlgUnit* own = unitAt(0, 0);
    own->listData = &slg_->players[0];
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetCount(), 1);
    journal().clear();
    EXPECT_EQ(l->HandlePad(SlgIfUnitList::kPadInfo, 0), 1);
    frames(2);
    EXPECT_TRUE(manager_->IsScreenOpen(50));
    EXPECT_EQ(l->GetDetail(), 50);
    EXPECT_EQ(got(118).size(), 1u);  // the entry went to screen 50
    // A second press does not open it again.
    l->HandlePad(SlgIfUnitList::kPadInfo, 0);
    EXPECT_EQ(got(118).size(), 1u);
    // Cancel closes screen 50 only; a second cancel the list.
    l->HandlePad(SlgIfUnitList::kPadCancel, 0);
    frames(3);
    EXPECT_FALSE(manager_->IsScreenOpen(50));
    EXPECT_TRUE(manager_->IsScreenOpen(22));
    EXPECT_EQ(l->GetDetail(), 0);
    l->HandlePad(SlgIfUnitList::kPadCancel, 0);
    frames(3);
    EXPECT_FALSE(manager_->IsScreenOpen(22));
}

TEST_F(UnitListTest, StrongholdsOpenNoInformation) {
    stronghold(1000, 0, 2, 1, 0);
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    l->HandlePad(0, 0x8);
    l->HandlePad(0, 0x8);
    ASSERT_EQ(l->GetListType(), 2);
    ASSERT_EQ(l->GetCount(), 1);
    l->HandlePad(SlgIfUnitList::kPadInfo, 0);
    frames(2);
    EXPECT_FALSE(manager_->IsScreenOpen(50));
    EXPECT_EQ(l->GetDetail(), 0);
}

TEST_F(UnitListTest, StrongholdsAreListedByTheirStrongholdIds) {
    // Instance ids 1000-1002 with stronghold ids (record word 1) 7, 3 and 5.
    const int32_t ids[3][2] = {{1000, 7}, {1001, 3}, {1002, 5}};
    for (const auto& id : ids)
        ASSERT_NE(object(id[0], 2, 0, {2, id[1], 102}, 4), nullptr);
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    l->Fill(2);
    ASSERT_EQ(l->GetCount(), 3);
    const int32_t order[3] = {1001, 1002, 1000};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(l->GetEntry(i)->instanceId, order[i]) << i;
        EXPECT_EQ(l->GetEntry(i)->number, i) << i;
    }
}

// A reserve member of player 0 (the local player) whose character record's word 11 (its cost)
// is `cost`.
BmMember* reserveMember(BmSlgGameInfo* slg, int32_t cost, uint32_t status = 0) {
    BmMember* m = slg->players[0].GetMemberList().AddCharacter(0);
    if (!m)
        return nullptr;
    m->GetSave()->state = 2;
    m->GetSave()->status |= status;
    const BmCharacterEntry* c = BmGetCharacter(m->GetCharId());
    if (c && c->record)
        std::memcpy(const_cast<uint8_t*>(c->record) + 44, &cost, 4);
    return m;
}

TEST_F(UnitListTest, AReinforcementCostingMoreThanThePointsIsGreyedAndRefused) {
    slg_->players[0].commandPoints = 3;
    BmMember* m = reserveMember(slg_, 5);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(23);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetCount(), 1);
    // The cost checked is the cost the command point gauge previews.
    EXPECT_EQ(l->GetEntry(0)->cost, 5);
    EXPECT_EQ(SlgIfGetMemberIconValue(m->GetMemberId(), slg_->players[0].memberId), 5);
    EXPECT_TRUE(l->GetEntry(0)->flags & SlgIfUnitList::kFlagGreyed);
    l->HandlePad(SlgIfUnitList::kPadDecide, 0);
    EXPECT_EQ(l->GetLastRefusal(), 703030048u);
    frames(2);
    EXPECT_TRUE(manager_->IsScreenOpen(23));
    // With the points it costs, the member is taken.
    slg_->players[0].commandPoints = 5;
    l->Fill(3);
    EXPECT_FALSE(l->GetEntry(0)->flags & SlgIfUnitList::kFlagGreyed);
    l->HandlePad(SlgIfUnitList::kPadDecide, 0);
    EXPECT_EQ(l->GetLastRefusal(), 0u);
    frames(3);
    EXPECT_FALSE(manager_->IsScreenOpen(23));
}

TEST_F(UnitListTest, TheExtraMembersFollowInScreen24Only) {
    slg_->players[0].commandPoints = 10;
    BmMember* extra = reserveMember(slg_, 1, 0x20000);
    BmMember* plain = reserveMember(slg_, 1);
    ASSERT_NE(extra, nullptr);
    ASSERT_NE(plain, nullptr);
    extra->GetSave()->state = 1;  // on the field: not in reserve
    ASSERT_NE(settle(), nullptr);
    // Screen 24 lists no units, then the members whose class flags hold 0x20000.
    SlgIfUnitList* l = list(24);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetCount(), 1);
    EXPECT_EQ(l->GetEntry(0)->memberId, extra->GetMemberId());
    EXPECT_EQ(l->GetEntry(0)->flags, SlgIfUnitList::kFlagExtra);
    EXPECT_EQ(l->GetEntry(0)->owner, 0);
    manager_->CloseScreen(24);
    frames(3);
    // Screen 23 lists the reserve; without a vehicle among it no extra member follows.
    l = list(23);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetCount(), 1);
    EXPECT_EQ(l->GetEntry(0)->memberId, plain->GetMemberId());
}

TEST_F(UnitListTest, AStrongholdThatTakesNoVehiclesGreysAndRefusesThem) {
    slg_->players[0].commandPoints = 10;
    // A reserve member made a vehicle (kind 1) without a vehicle record: it costs 0.
    BmMember* v = reserveMember(slg_, 0);
    ASSERT_NE(v, nullptr);
    v->GetSave()->kind = 1;
    ASSERT_TRUE(v->IsVehicle());
    // Stronghold 7 of the battle, its record's flag set; its map object is instance 1000.
    uint8_t record[128] = {};
    const int32_t strongholdId = 7;
    std::memcpy(record + 112, &strongholdId, 4);
    BmStrongholdEntry& e = slg_->battleInfo.strongholds[0];
    e.record = record;
    e.flags = 1;
    slg_->battleInfo.strongholdCount = 1;
    ASSERT_NE(object(1000, 2, 0, {2, strongholdId, 101}, 4), nullptr);
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(23);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetCount(), 1);
    EXPECT_FALSE(l->GetEntry(0)->flags & SlgIfUnitList::kFlagGreyed);  // no stronghold chosen
    IfMessage keys(69);
    keys.words[0].i = -1;
    keys.words[1].i = 1000;
    l->OnMessage(nullptr, &keys);
    ASSERT_EQ(l->GetCount(), 1);
    EXPECT_TRUE(l->GetEntry(0)->flags & SlgIfUnitList::kFlagGreyed);
    l->HandlePad(SlgIfUnitList::kPadDecide, 0);
    EXPECT_EQ(l->GetLastRefusal(), 703030054u);
    // A stronghold that takes vehicles refuses it no longer for that (this battle's deployment
    // limits are the next check).
    e.flags = 0;
    l->OnMessage(nullptr, &keys);
    EXPECT_FALSE(l->GetEntry(0)->flags & SlgIfUnitList::kFlagGreyed);
    l->HandlePad(SlgIfUnitList::kPadDecide, 0);
    EXPECT_NE(l->GetLastRefusal(), 703030054u);
    e.record = nullptr;
    slg_->battleInfo.strongholdCount = 0;
}

TEST_F(UnitListTest, TheOtherSidesUnitsAreListedOnceDiscovered) {
    SlgUnit* own = unitAt(0, 0);
    own->listData = &slg_->players[0];
    SlgUnit* enemy = unitAt(1, 0);
    ASSERT_EQ(own->GetSide(), 0);
    ASSERT_EQ(enemy->GetSide(), 1);
    SlgScoutServer* scout = SlgScoutServer::GetInstance();
    if (!scout)
        scout = SlgScoutServer::Create(root_);
    ASSERT_NE(scout, nullptr);
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetCount(), 1);  // the own unit
    l->Fill(1);
    EXPECT_EQ(l->GetCount(), 0);  // not discovered yet
    scout->SetDiscovered(enemy->GetUnitId(), 0, 1);
    l->Fill(1);
    ASSERT_EQ(l->GetCount(), 1);
    EXPECT_EQ(l->GetEntry(0)->unitId, enemy->GetUnitId());
}

// The list's layout (item 7 of the battle model): the scrolling list (0), the cursor mark (1)
// and the row template (6) inside the list.
class UnitListRowsTest : public UnitListTest {
  protected:
    tarnfix::Bytes battleModel() override {
        std::vector<tarnfix::Chunk> files(8, emptyChunk());
        files[7] = layoutChunk(
            "main -1\n"
            "part kind=14 id=0 b=20\n"
            "part kind=3 id=1 a=10 b=10\n"
            "part kind=8 id=6 parent=0\n");
        return tarnfix::battleSpriteMlx(files);
    }
    static tarnfix::Chunk emptyChunk() {
        tarnfix::Chunk c;
        c.tag = "TKHS";
        c.own = {0, 0, 0, 0};
        return c;
    }
};

TEST_F(UnitListRowsTest, EachVisibleRowIsACopyOfTheTemplateAndTheMarkFollowsTheCursor) {
    for (int i = 0; i < 3; ++i)
        unitAt(0, 0)->listData = &slg_->players[0];
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    auto* scroll = dynamic_cast<IfPartsScrollList*>(l->GetParts(0));
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(l->GetParts(6), nullptr);
    EXPECT_TRUE(l->GetParts(6)->HasFlag(kIfNoDraw));
    for (int16_t r = 1; r <= 8; ++r) {
        SCOPED_TRACE(r);
        IfParts* row = l->GetParts(int16_t(10 * r));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetParent(), scroll->GetList());
        EXPECT_FALSE(row->HasFlag(kIfNoDraw));
        EXPECT_EQ(row->GetKind(), l->GetParts(6)->GetKind());
    }
    EXPECT_EQ(l->GetParts(90), nullptr);
    // Open: the mark on the first row; down: the cursor on entry 1, the mark on the second.
    ASSERT_EQ(l->GetCount(), 3);
    IfParts* mark = l->GetParts(1);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(mark->GetPosition().y, l->GetParts(10)->GetPosition().y);
    mark->SetPosition(-50.0f, -50.0f, 0.0f);  // away from every row
    l->HandlePad(0, SlgIfUnitList::kPadDown);
    ASSERT_EQ(l->GetCursor(), 1);
    EXPECT_FALSE(mark->HasFlag(kIfNoDraw));
    EXPECT_FLOAT_EQ(mark->GetPosition().x, l->GetParts(20)->GetPosition().x);
    EXPECT_FLOAT_EQ(mark->GetPosition().y, l->GetParts(20)->GetPosition().y);
    // Each refill puts it on the cursor's row again.
    mark->SetPosition(-50.0f, -50.0f, 0.0f);
    l->Fill(0);
    EXPECT_FLOAT_EQ(mark->GetPosition().x, l->GetParts(10)->GetPosition().x);
    EXPECT_FLOAT_EQ(mark->GetPosition().y, l->GetParts(10)->GetPosition().y);
    // A list that fills empty hides it.
    l->Fill(2);
    ASSERT_EQ(l->GetCount(), 0);
    EXPECT_TRUE(mark->HasFlag(kIfNoDraw));
}

TEST_F(UnitListTest, AnotherPlayersUnitIsGreyedAndRefused) {
    unitAt(0, 0);  // no owner player: not the local player's
    ASSERT_NE(settle(), nullptr);
    SlgIfUnitList* l = list(22);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->GetCount(), 1);
    EXPECT_TRUE(l->GetEntry(0)->flags & SlgIfUnitList::kFlagGreyed);
    l->HandlePad(SlgIfUnitList::kPadDecide, 0);
    EXPECT_EQ(l->GetLastRefusal(), 703030047u);
    frames(2);
    EXPECT_TRUE(manager_->IsScreenOpen(22));
}

}  // namespace
