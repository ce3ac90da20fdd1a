#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "tarn/framework/tests/TestFolder.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/SlgIfBriefing.h"
#include "tarn/if/slg/SlgIfPlacement.h"
#include "tarn/if/slg/SlgIfSortie.h"
#include "tarn/if/slg/tests/SlgIfTestSupport.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/BattleHudBuilder.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace slgiftest;

namespace {

std::vector<SlgIfCommandPacket>& toOthers() {
    static std::vector<SlgIfCommandPacket> p;
    return p;
}
std::vector<SlgIfCommandPacket>& leaderSide() {
    static std::vector<SlgIfCommandPacket> p;
    return p;
}
std::vector<SlgIfCommandPacket>& memberSide() {
    static std::vector<SlgIfCommandPacket> p;
    return p;
}
void keep(std::vector<SlgIfCommandPacket>& into, SlgNetCmdHeader* h) {
    SlgIfCommandPacket p;
    std::memcpy(&p, h, sizeof p);
    into.push_back(p);
}

class SlgIfSortieTest : public SlgIfTest {
  protected:
    void SetUp() override {
        SlgIfTest::SetUp();
        if (HasFatalFailure())
            return;
        slg_ = BmGetSlgGameInfo();
        slg_->GetSlice()->missionId = 1;
        ASSERT_NE(BmGetMissionEntry(-1), nullptr);
        BmGetMissionEntry(-1)->record = mission_;
        for (int8_t i = 0; i < 2; ++i) {
            slg_->battleInfo.influences[i].bound = 1;
            slg_->battleInfo.influences[i].phase[34] = 1;
            slg_->players[i].Setup(i, i);
            slg_->SetPlayer(i, &slg_->players[i]);
            slg_->players[i].memberId = i;
        }
        for (auto& area : slg_->battleInfo.areas)
            area.record = areaRecord_;
        SlgIfSortieSetup::Reset();
        SlgIfPlacementPoints::Clear();
        SortieTable::Clear();
        toOthers().clear();
        leaderSide().clear();
        memberSide().clear();
        NetworkSetSendHooks(
            &NetworkDispatchPacket, [](SlgNetCmdHeader* h) { keep(toOthers(), h); }, nullptr);
        NetworkSetReceiveHooks([](SlgNetCmdHeader* h) { keep(leaderSide(), h); },
                               [](SlgNetCmdHeader* h) { keep(memberSide(), h); });
    }
    void TearDown() override {
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        NetworkSetReceiveHooks(nullptr, nullptr);
        BmGetMissionEntry(-1)->record = nullptr;
        for (auto& area : slg_->battleInfo.areas)
            area.record = nullptr;
        SlgIfSortieSetup::Reset();
        SlgIfPlacementPoints::Clear();
        SortieTable::Clear();
        delete network_;
        network_ = nullptr;
        SlgIfTest::TearDown();
    }
    void setMissionKind(int32_t kind) { std::memcpy(mission_, &kind, 4); }
    // A match of `members` members; the own member `own`, the leader `leader`.
    void online(int32_t own, int32_t leader, int32_t members) {
        if (!network_)
            network_ = new NetworkProcess(root_);
        auto* match = new TestMatch();
        match->myMemberId = own;
        match->leaderId = leader;
        match->own.memberId = int8_t(own);
        match->own.state = 8;
        match->room.host.state = 1;
        match->room.memberCount = uint8_t(members);
        network_->SetMatch(match);
        NetworkSetSendHooks(
            &NetworkDispatchPacket, [](SlgNetCmdHeader* h) { keep(toOthers(), h); }, nullptr);
        NetworkSetReceiveHooks([](SlgNetCmdHeader* h) { keep(leaderSide(), h); },
                               [](SlgNetCmdHeader* h) { keep(memberSide(), h); });
    }
    BmPlacementPoint& point(int32_t id, int8_t influence, int8_t area) {
        BmPlacementPoint& p = SlgIfPlacementPoints::points[SlgIfPlacementPoints::count++];
        p = BmPlacementPoint();
        p.pointId = id;
        p.influence = influence;
        p.area = area;
        return p;
    }
    static SlgIfCommandPacket place(int32_t area, int32_t entry, int32_t unit, int8_t influence,
                                    int16_t sub = SlgIfCommandPacket::kPlace) {
        SlgIfCommandPacket p = SlgIfCommandPacket::Make(sub, 45);
        p.header.route = 2;
        p.area = int8_t(area);
        p.entry = entry;
        p.unit = int16_t(unit);
        p.influence = influence;
        return p;
    }
    BmSlgGameInfo* slg_ = nullptr;
    NetworkProcess* network_ = nullptr;
    uint8_t mission_[64] = {};
    uint8_t areaRecord_[64] = {};
};

TEST_F(SlgIfSortieTest, SortieLimitsFollowTheMembersAndTheMissionKind) {
    struct Case {
        int32_t members;  // 0: offline
        int32_t kind;
        int32_t player;
        int32_t expected;
    };
    // Player entry 0 is member 0 (the leader), entry 1 member 1; entry 2 is not in use.
    const Case cases[] = {
        {0, 0, 0, 6}, {4, 0, 0, 3}, {4, 0, 1, 2}, {4, 0, 2, 0}, {2, 0, 0, 4},
        {2, 0, 1, 4}, {3, 0, 1, 3}, {4, 4, 1, 6}, {4, 4, 2, 6}, {5, 0, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.members << " members, kind " << c.kind << ", player " << c.player);
        setMissionKind(c.kind);
        if (c.members > 0)
            online(0, 0, c.members);
        EXPECT_EQ(SlgIfScreen::GetSortieLimit(c.player), c.expected);
        delete network_;
        network_ = nullptr;
    }
}

TEST_F(SlgIfSortieTest, RequiredUnitsBarredClassesAndLockedVehicles) {
    SlgIfSortieSetup& setup = SlgIfSortieSetup::Current();
    // A list of -1 entries matches no unit, not even -1.
    EXPECT_EQ(SlgIfScreen::IsRequiredCharacter(-1), 0);
    EXPECT_EQ(SlgIfScreen::IsRequiredVehicle(-1), 0);
    setup.characters[2] = 7;
    setup.vehicle = 12;
    setup.barredClasses = 0x09;
    setup.vehiclePoints[1] = 40;
    EXPECT_EQ(SlgIfScreen::IsRequiredCharacter(7), 1);
    EXPECT_EQ(SlgIfScreen::IsRequiredCharacter(-1), 0);
    EXPECT_EQ(SlgIfScreen::IsRequiredVehicle(12), 1);
    EXPECT_EQ(SlgIfScreen::IsClassBarred(0), 1);
    EXPECT_EQ(SlgIfScreen::IsClassBarred(3), 1);
    EXPECT_EQ(SlgIfScreen::IsClassBarred(1), 0);
    EXPECT_EQ(SlgIfScreen::IsVehiclePoint(40), 1);
    EXPECT_EQ(SlgIfScreen::IsVehiclePoint(41), 0);

    BmMember* vehicle = slg_->players[1].GetMemberList().AddVehicle(3);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(SlgIfScreen::IsUnitLocked(vehicle), 0);  // offline the own member leads
    online(1, 0, 2);
    setMissionKind(0);
    EXPECT_EQ(SlgIfScreen::IsUnitLocked(vehicle), 1);
    // In mission kind 4 a member's vehicle is not locked for being a member's.
    setMissionKind(4);
    EXPECT_EQ(SlgIfScreen::IsUnitLocked(vehicle), 0);
    vehicle->GetSave()->state = 8;
    EXPECT_EQ(SlgIfScreen::IsUnitLocked(vehicle), 1);
}

TEST_F(SlgIfSortieTest, TheTableListsTenPointsPerAreaSortedAndMarksPresentAreas) {
    const int32_t ids[] = {9, 3, 7, 1, 5, 11, 2, 8, 4, 6, 10};
    for (int32_t id : ids)
        point(id, 0, 1);
    point(50, 1, 2);
    slg_->battleInfo.influences[1].phase[34] = 0;  // not a player influence: not listed
    slg_->battleInfo.areas[3].record = nullptr;
    SortieTable::Fill();
    const SortieGroup& g = SortieTable::groups[1];
    ASSERT_EQ(g.count, 10);
    // The eleventh point (id 10) is not listed; the ten listed ones are sorted.
    const int32_t expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(g.entries[i].point->pointId, expected[i]);
    EXPECT_EQ(SortieTable::groups[2].count, 0);
    EXPECT_EQ(SortieTable::groups[1].present, 1);
    EXPECT_EQ(SortieTable::groups[3].present, 0);
}

TEST_F(SlgIfSortieTest, PlacingMovesReplacesAndStopsAtTheLimit) {
    TestManager* manager = makeManager({4});
    ASSERT_NE(manager, nullptr);
    texts()[703020024] = "limit";
    for (int32_t i = 0; i < 8; ++i)
        point(i, 0, 0);
    SortieTable::Fill();
    for (int32_t u = 1; u <= 6; ++u)
        EXPECT_EQ(SortieTable::Apply(place(0, u - 1, u, 0), 0), 1);
    EXPECT_EQ(SortieTable::placedCount, 6);
    EXPECT_EQ(SortieTable::ownPlacedCount, 6);
    // A seventh unit on a free point: refused with the notice, nothing changes.
    journal().clear();
    EXPECT_EQ(SortieTable::Apply(place(0, 6, 7, 0), 0), 0);
    EXPECT_EQ(SortieTable::GetEntry(0, 6)->point->unitId, -1);
    EXPECT_EQ(SortieTable::ownPlacedCount, 6);
    EXPECT_FALSE(got(115).empty());
    // On a point of an own unit it replaces that unit.
    EXPECT_EQ(SortieTable::Apply(place(0, 0, 7, 0), 0), 1);
    EXPECT_EQ(SortieTable::GetEntry(0, 0)->point->unitId, 7);
    EXPECT_EQ(SortieTable::ownPlacedCount, 6);
    // Moving a placed unit keeps the counts and frees its old point.
    EXPECT_EQ(SortieTable::Apply(place(0, 7, 2, 0), 0), 1);
    EXPECT_EQ(SortieTable::GetEntry(0, 1)->point->unitId, -1);
    EXPECT_EQ(SortieTable::GetEntry(0, 1)->point->ownerInfluence, 255);
    EXPECT_EQ(SortieTable::GetEntry(0, 7)->point->unitId, 2);
    EXPECT_EQ(SortieTable::placedCount, 6);
    int32_t position = 0, entry = 0;
    EXPECT_EQ(SortieTable::FindPointOfUnit(2, 0, &position, &entry),
              SortieTable::GetEntry(0, 7)->point);
    EXPECT_EQ(entry, 7);
    // Release frees the point and lowers both counts.
    EXPECT_EQ(SortieTable::Apply(place(0, 7, 2, 0, SlgIfCommandPacket::kRelease), 0), 1);
    EXPECT_EQ(SortieTable::placedCount, 5);
    EXPECT_EQ(SortieTable::ownPlacedCount, 5);
    EXPECT_EQ(SortieTable::FindPointOfUnit(2, 0, &position, &entry), nullptr);
    EXPECT_EQ(entry, -1);
    // A closed sortie takes nothing.
    EXPECT_EQ(SortieTable::Apply(place(0, 7, 2, 0), 1), 0);
}

TEST_F(SlgIfSortieTest, FixedPointsVehiclesAndWhatIsPassedOn) {
    point(1, 0, 0).fixedUnitId = 20;
    point(2, 0, 0);
    point(3, 0, 0);
    point(4, 1, 0);
    SlgIfSortieSetup::Current().vehiclePoints[0] = 3;
    SortieTable::Fill();
    // Offline the own fixed point counts as placed.
    EXPECT_EQ(SortieTable::ownPlacedCount, 1);
    EXPECT_EQ(SortieTable::Apply(place(0, 0, 5, 0), 0), 0);     // a fixed point
    EXPECT_EQ(SortieTable::Apply(place(0, 1, 20, 0), 0), 0);    // the fixed unit elsewhere
    EXPECT_EQ(SortieTable::Apply(place(0, 1, 1001, 0), 0), 0);  // no vehicle point
    EXPECT_TRUE(memberSide().empty());
    EXPECT_EQ(SortieTable::Apply(place(0, 2, 1001, 0), 0), 1);
    // Offline only the local copy for the placement screen goes out.
    ASSERT_EQ(memberSide().size(), 1u);
    EXPECT_EQ(memberSide()[0].target, 46);
    EXPECT_EQ(memberSide()[0].header.route, 0);
    EXPECT_TRUE(leaderSide().empty());
    ASSERT_EQ(toOthers().size(), 1u);  // the offline hook drops it
    EXPECT_EQ(toOthers()[0].header.route, 1);
    // A point held by another influence is refused.
    SortieTable::GetEntry(0, 3)->point->unitId = 30;
    SortieTable::GetEntry(0, 3)->point->ownerInfluence = 1;
    EXPECT_EQ(SortieTable::Apply(place(0, 3, 6, 0), 0), 0);
    EXPECT_EQ(SortieTable::GetEntry(0, 3)->point->unitId, 30);
}

TEST_F(SlgIfSortieTest, ReceivedPacketsAreCheckedClampedAndActForTheSender) {
    point(1, 0, 0);
    point(2, 1, 0);
    SortieTable::Fill();
    online(0, 0, 2);
    struct Case {
        int16_t sub;
        int32_t area;
        int32_t entry;
        int8_t sender;
        int expected;
    };
    const Case cases[] = {
        {SlgIfCommandPacket::kPlace, 0, 1, 1, 1},
        {SlgIfCommandPacket::kPlace, 5, 0, 1, 0},
        {SlgIfCommandPacket::kPlace, -1, 0, 1, 0},
        {SlgIfCommandPacket::kPlace, 0, 2, 1, 0},
        {SlgIfCommandPacket::kRelease, 0, -1, 1, 0},
        {SlgIfCommandPacket::kPresent, 0, 4, 1, 0},
        {SlgIfCommandPacket::kPresent, 0, 3, 1, 1},
        {SlgIfCommandPacket::kPlace, 0, 0, 3, 0},
        {9, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub " << c.sub << " area " << c.area << " entry "
                                        << c.entry << " sender " << int(c.sender));
        SlgIfCommandPacket p = place(c.area, c.entry, 5, 0, c.sub);
        p.header.sender = c.sender;
        EXPECT_EQ(SlgIfCheckCommandPacket(&p, 32), c.expected);
    }
    // Member 1 claiming influence 0 acts for its own influence 1.
    SlgIfCommandPacket p = place(0, 1, 5, 0);
    p.header.sender = 1;
    ASSERT_EQ(SlgIfCheckCommandPacket(&p, 32), 1);
    EXPECT_EQ(p.influence, 1);
    // The leader relays for others: its packets keep their influence.
    p = place(0, 1, 5, 1);
    p.header.sender = 0;
    ASSERT_EQ(SlgIfCheckCommandPacket(&p, 32), 1);
    EXPECT_EQ(p.influence, 1);
    // Values are clamped to -3..3.
    p = place(0, 0, 0, 0, SlgIfCommandPacket::kValue);
    p.entry = 9;
    ASSERT_EQ(SlgIfCheckCommandPacket(&p, 32), 1);
    EXPECT_EQ(p.entry, 3);
    p.entry = -40;
    ASSERT_EQ(SlgIfCheckCommandPacket(&p, 32), 1);
    EXPECT_EQ(p.entry, -3);
    // Another size or category is dropped.
    p = place(0, 0, 5, 0);
    EXPECT_EQ(SlgIfCheckCommandPacket(&p, 31), 0);
    p.header.category = 4;
    EXPECT_EQ(SlgIfCheckCommandPacket(&p, 32), 0);
}

class SlgIfBriefingTest : public SlgIfSortieTest {
  protected:
    void SetUp() override {
        SlgIfSortieTest::SetUp();
        if (HasFatalFailure())
            return;
        network_ = new NetworkProcess(root_);
        RegisterBattlePacketTables();
        SlgSetInterfacePacketHandler([](SlgNetCmdHeader* h) { SlgIfReceiveCommandPacket(h); });
        ASSERT_NO_FATAL_FAILURE(prepare());
        manager_ = makeManager({4, 10, 11, 50});
        if (openPanels_) {
            manager_->OpenScreen(10);  // the navigator
            manager_->OpenScreen(11);  // the help bar
        }
        SlgInterfaceManager::StartBriefing();
        frame();
        briefing_ = dynamic_cast<SlgIfBriefing*>(manager_->FindScreen(45));
        ASSERT_NE(briefing_, nullptr);
        for (int i = 0; i < 30 && briefing_->IsLayoutPending(); ++i)
            frame();
        texts()[703020017] = "short";
        texts()[703020018] = "ready";
        texts()[703020022] = "no title";
    }
    void TearDown() override {
        SlgSetInterfacePacketHandler(nullptr);
        UnregisterBattlePacketTables();
        SlgIfSortieTest::TearDown();
    }
    BmMember* member(int32_t id, bool vehicle) {
        BmMemberList& list = slg_->players[0].GetMemberList();
        // A vehicle record made into a character where one is asked for: the test tables hold
        // no characters.
        BmMember* m = list.AddVehicle(3);
        EXPECT_NE(m, nullptr);
        if (m) {
            m->GetSave()->memberId = int16_t(id);
            if (!vehicle) {
                m->GetSave()->kind = 0;
                m->GetSave()->armsKind = 255;
            }
        }
        return m;
    }
    // Opens the placement screen over the briefing (message 107 to the briefing).
    SlgIfPlacement* openPlacement() {
        SlgInterfaceManager::StartPlacement();
        frame();
        return dynamic_cast<SlgIfPlacement*>(manager_->FindScreen(46));
    }
    int32_t sentBytes() const { return network_->GetSentBytes(); }
    // Before the briefing is made.
    virtual void prepare() {}
    // Whether the navigator and the help bar are open before the briefing.
    bool openPanels_ = false;
    TestManager* manager_ = nullptr;
    SlgIfBriefing* briefing_ = nullptr;
};

// The briefing and the placement screen over a briefing model holding their layouts (or, with
// `withLayouts_` cleared, a model without them).
class SlgIfBriefingLayoutTest : public SlgIfBriefingTest {
  protected:
    void prepare() override {
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&folder_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::string error;
        const std::vector<tarnfix::Chunk> layouts =
            withLayouts_ ? tarnfix::briefingLayouts(&error) : std::vector<tarnfix::Chunk>{};
        ASSERT_EQ(error, "");
        std::vector<tarnfix::SpriteDesc> sets(6,
                                              tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
        sets[1] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("placement_row"));
        SvLinkSpriteObjects();
        const tarnfix::Bytes mlx = tarnfix::spritesMlx(sets, "brf", layouts);
        const std::filesystem::path dir = folder_ / "data/resource/if/mlx";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "if_mlx_briefing.mlx", std::ios::binary)
            .write(reinterpret_cast<const char*>(mlx.data()), std::streamsize(mlx.size()));
    }
    void TearDown() override {
        SlgIfBriefingTest::TearDown();
        YqFsDestroyServer();
    }
    static bool closed(IfParts* p) { return p && p->HasFlag(kIfClosed); }
    // A decide press on part `id` of a screen (message 7 from the part).
    static void decide(SlgIfScreen* screen, int32_t id) {
        IfParts* part = screen->GetParts(id);
        ASSERT_NE(part, nullptr);
        IfMessage m(7);
        m.value.i = part->GetUserValue();
        screen->OnMessage(part, &m);
    }
    std::filesystem::path folder_;
    bool withLayouts_ = true;
};

class SlgIfBriefingNoLayoutTest : public SlgIfBriefingLayoutTest {
  protected:
    void prepare() override {
        withLayouts_ = false;
        SlgIfBriefingLayoutTest::prepare();
    }
};

TEST_F(SlgIfBriefingLayoutTest, TheMenuOpensOnceTheMissionInformationClosesAndOpensPlacement) {
    point(1, 0, 0);
    member(5, false);
    ASSERT_EQ(briefing_->HasLayout(), 1);
    // Set up: the command menu, the all-present panel and the value panel closed; the time
    // number shows 60; the pad goes to the screen's root until the briefing is active.
    EXPECT_TRUE(closed(briefing_->GetParts(47)));
    EXPECT_TRUE(closed(briefing_->GetParts(0)));
    EXPECT_TRUE(closed(briefing_->GetParts(54)));
    auto* number = dynamic_cast<IfPartsNumber*>(briefing_->GetParts(1));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetValue(), 60);
    EXPECT_EQ(briefing_->GetMain(), briefing_->GetRoot());
    auto* list = dynamic_cast<IfPartsGroup*>(briefing_->GetParts(31));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetEntryCount(), 6);
    // The placement screen opens beside the briefing, out of sight, and the briefing opens
    // the mission information (the test manager's closes at once, message 104): the menu
    // opens with the pad on its list.
    SlgIfPlacement* placement = openPlacement();
    ASSERT_NE(placement, nullptr);
    ASSERT_EQ(placement->HasLayout(), 1);
    EXPECT_TRUE(closed(placement->GetParts(2)));
    EXPECT_EQ(briefing_->GetState().active, 1);
    EXPECT_FALSE(closed(briefing_->GetParts(47)));
    EXPECT_EQ(briefing_->GetMain(), list);
    // The cursor stands on the selected entry, the placement entry.
    IfParts* cursor = briefing_->GetParts(33);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetParent(), briefing_->GetParts(34));
    ASSERT_NO_FATAL_FAILURE(decide(briefing_, 34));
    EXPECT_TRUE(closed(briefing_->GetParts(47)));
    EXPECT_EQ(briefing_->GetMain(), briefing_->GetRoot());
    EXPECT_EQ(placement->IsInteractive(), 1);
    EXPECT_FALSE(closed(placement->GetParts(2)));
    EXPECT_EQ(placement->GetMain(), placement->GetParts(0));
    // Leaving the placement screen gives the menu back.
    EXPECT_EQ(placement->HandleInput(SlgIfPlacement::kPadCancel, 0), 1);
    EXPECT_TRUE(closed(placement->GetParts(2)));
    EXPECT_FALSE(closed(briefing_->GetParts(47)));
    EXPECT_EQ(briefing_->GetMain(), list);
}

class SlgIfBriefingPanelsTest : public SlgIfBriefingLayoutTest {
  protected:
    void prepare() override {
        openPanels_ = true;
        SlgIfBriefingLayoutTest::prepare();
    }
};

TEST_F(SlgIfBriefingPanelsTest, TheNavigatorIntroducesTheMissionAndTheHelpBarFollowsTheMenu) {
    // Set up: the caption, the navigator's value, its frame and its introduction; the help
    // bar's entry to go on.
    for (int32_t id : {162, 156, 159, 172, 167, 168})
        EXPECT_EQ(got(id).size(), 1u) << id;
    EXPECT_EQ(got(172)[0].first, 10);
    point(1, 0, 0);
    member(5, false);
    journal().clear();
    // Placement opens and the mission information closes (at once here): the text is cleared,
    // the bar hides and shows the menu's guide.
    ASSERT_NE(openPlacement(), nullptr);
    EXPECT_EQ(got(164).size(), 1u);
    EXPECT_EQ(got(173).size(), 1u);  // the navigator goes
    EXPECT_EQ(got(169).size(), 1u);
    EXPECT_EQ(got(181).size(), 1u);
    // Each cursor move shows the entry's guide; a chosen entry its text.
    auto* list = dynamic_cast<IfPartsGroup*>(briefing_->GetParts(31));
    ASSERT_NE(list, nullptr);
    list->SetSelected(1);
    EXPECT_EQ(got(181).size(), 2u);
    ASSERT_NO_FATAL_FAILURE(decide(briefing_, 34));
    EXPECT_EQ(got(163).size(), 1u);
    // Back from the placement screen: cleared again.
    IfMessage back(110);
    briefing_->OnMessage(nullptr, &back);
    EXPECT_EQ(got(164).size(), 2u);
}

TEST_F(SlgIfBriefingLayoutTest, ThePlacementListsChooseAUnitAndPlaceIt) {
    point(1, 0, 0);
    point(2, 0, 0);
    point(3, 1, 0);
    member(5, false);
    member(6, false);
    SlgIfPlacement* placement = openPlacement();
    ASSERT_NE(placement, nullptr);
    IfMessage open(108);
    placement->OnMessage(nullptr, &open);
    auto* units = dynamic_cast<IfPartsGroup*>(placement->GetParts(0));
    auto* points = dynamic_cast<IfPartsGroup*>(placement->GetParts(5));
    ASSERT_TRUE(units && points);
    // One row per own member (ids from 3000, valued by the member) and per own point (ids
    // from 200, valued by the entry); the other side's point has none.
    ASSERT_EQ(units->GetEntryCount(), 2);
    EXPECT_EQ(units->GetEntryPart(0)->GetId(), 3000);
    EXPECT_EQ(units->GetEntryPart(1)->GetUserValue(), 6);
    ASSERT_EQ(points->GetEntryCount(), 2);
    EXPECT_EQ(points->GetEntryPart(1)->GetId(), 201);
    EXPECT_EQ(points->GetEntryPart(1)->GetUserValue(), 1);
    EXPECT_EQ(placement->GetMain(), units);
    ASSERT_NO_FATAL_FAILURE(decide(placement, 3001));
    EXPECT_EQ(placement->GetChosenUnit(), 6);
    EXPECT_EQ(placement->GetMain(), points);
    points->SetSelected(1);
    ASSERT_NO_FATAL_FAILURE(decide(placement, 201));
    EXPECT_EQ(SortieTable::GetEntry(0, 1)->point->unitId, 6);
    EXPECT_EQ(SortieTable::GetEntry(0, 0)->point->unitId, -1);
    // The counter shows the own placed units and the focus is back on the unit list.
    auto* counter = dynamic_cast<IfPartsNumber*>(placement->GetParts(16));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->GetValue(), 1);
    EXPECT_EQ(placement->GetMain(), units);
    EXPECT_EQ(placement->GetFocusIndex(), 0);
}

// The placement screen opened over the briefing, with the pad given to it (message 108).
class SlgIfPlacementPagesTest : public SlgIfBriefingLayoutTest {
  protected:
    SlgIfPlacement* open() {
        SlgIfPlacement* p = openPlacement();
        EXPECT_NE(p, nullptr);
        if (!p)
            return nullptr;
        IfMessage m(108);
        p->OnMessage(nullptr, &m);
        return p;
    }
    static IfPartsGroup* group(SlgIfPlacement* p, int32_t id) {
        return dynamic_cast<IfPartsGroup*>(p->GetParts(id));
    }
    static bool active(IfParts* page) { return page && !page->HasFlag(kIfClosed); }
    // Part `index` on the plate of row `row` of list `id`.
    static IfParts* rowPart(SlgIfPlacement* p, int32_t id, int32_t row, int32_t index) {
        IfParts* r = group(p, id)->GetEntryPart(row);
        IfNode* plate = r && r->GetChildren().GetCount() > 0 ? r->GetChildren().GetAt(0) : nullptr;
        IfNode* n = plate && plate->GetChildren().GetCount() > index
                        ? plate->GetChildren().GetAt(index)
                        : nullptr;
        return n ? n->AsParts() : nullptr;
    }
    // Frames until the page slide ends (the root takes input again).
    void slide(SlgIfPlacement* p) {
        for (int i = 0; i < 40 && !p->GetRoot()->HasFlag(kIfActive); ++i)
            frame();
    }
};

TEST_F(SlgIfPlacementPagesTest, TabsPagesAndTheirSlides) {
    point(1, 0, 0);
    point(2, 0, 0);
    point(3, 0, 1);
    point(4, 0, 3);
    slg_->battleInfo.areas[2].record = nullptr;  // area 2 is not in the mission
    member(5, false);
    SlgIfPlacement* p = open();
    ASSERT_NE(p, nullptr);
    // Five tabs from id 30; the area icons follow them on the points indicator.
    IfPartsGroup* tabs = group(p, 15);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetEntryCount(), 5);
    EXPECT_EQ(tabs->GetEntryPart(0)->GetId(), 30);
    EXPECT_EQ(tabs->GetEntryPart(4)->GetId(), 34);
    EXPECT_EQ(p->GetAreaIconBase(), 35);
    ASSERT_NE(p->GetParts(39), nullptr);
    EXPECT_EQ(p->GetParts(39)->GetParent(), p->GetParts(4));
    EXPECT_FALSE(p->GetParts(6)->HasFlag(kIfHidden));
    EXPECT_EQ(tabs->GetSelected(), 0);
    EXPECT_TRUE(active(p->GetParts(10)));
    EXPECT_FALSE(active(p->GetParts(11)));
    // L on a list gives the tab bar the focus; the next tab slides area 1's page in from the
    // right, and input waits until it is whole.
    EXPECT_EQ(p->HandleInput(SlgIfPlacement::kPadL, 0, group(p, 0)), 1);
    EXPECT_EQ(p->IsTabsFocused(), 1);
    EXPECT_EQ(p->GetMain(), tabs);
    tabs->SetSelected(1);
    EXPECT_EQ(p->GetShownArea(), 1);
    EXPECT_EQ(p->GetSlideDirection(), 2);
    IfParts* page = p->GetParts(11);
    EXPECT_TRUE(active(page));
    EXPECT_EQ(page->GetWidth(), 0.0f);
    EXPECT_FALSE(p->GetRoot()->HasFlag(kIfActive));
    const float home = p->GetParts(10)->GetPosition().x;
    EXPECT_EQ(page->GetPosition().x, home + 128.0f);
    slide(p);
    EXPECT_TRUE(p->GetRoot()->HasFlag(kIfActive));
    EXPECT_EQ(page->GetWidth(), 128.0f);
    EXPECT_EQ(page->GetPosition().x, home);
    EXPECT_FALSE(active(p->GetParts(10)));
    // The next tab is area 2, not in the mission: the selection moves on to area 3.
    tabs->SetSelected(2);
    EXPECT_EQ(tabs->GetSelected(), 3);
    EXPECT_EQ(p->GetShownArea(), 3);
    slide(p);
    EXPECT_TRUE(active(p->GetParts(13)));
    EXPECT_FALSE(active(p->GetParts(11)));
    EXPECT_FALSE(active(p->GetParts(12)));
    // The previous tab slides in from the left; a press gives the list its focus back.
    tabs->SetSelected(2);
    EXPECT_EQ(p->GetShownArea(), 1);
    EXPECT_EQ(p->GetSlideDirection(), 1);
    slide(p);
    // Left from the first tab wraps round to the last.
    tabs->SetSelected(0);
    slide(p);
    EXPECT_EQ(p->GetShownArea(), 0);
    tabs->HandleKeys(0, kIfPadLeft);
    EXPECT_EQ(tabs->GetSelected(), 4);
    EXPECT_EQ(p->GetShownArea(), 4);
    EXPECT_EQ(p->GetSlideDirection(), 1);
    slide(p);
    // A tab chosen while a page still slides ends that slide first.
    tabs->SetSelected(0);
    tabs->SetSelected(1);
    slide(p);
    EXPECT_EQ(p->GetShownArea(), 1);
    for (int32_t page : {10, 12, 13, 14})
        EXPECT_FALSE(active(p->GetParts(page))) << page;
    EXPECT_TRUE(active(p->GetParts(11)));
    EXPECT_EQ(p->GetParts(11)->GetWidth(), 128.0f);
    EXPECT_EQ(p->HandleInput(SlgIfPlacement::kPadCancel, 0, tabs), 1);
    EXPECT_EQ(p->IsTabsFocused(), 0);
    EXPECT_EQ(p->GetMain(), group(p, 0));
    // Every point row carries its area's number.
    const int32_t areaNumbers[4] = {1, 1, 2, 4};
    for (int32_t r = 0; r < 4; ++r) {
        auto* number = dynamic_cast<IfPartsNumber*>(rowPart(p, 5, r, 1));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->GetValue(), areaNumbers[r]);
    }
    // The point list's cursor on a row of another area shows that area's page.
    ASSERT_EQ(p->ChooseUnit(5), 1);
    EXPECT_EQ(p->GetShownArea(), 1);
    IfPartsGroup* points = group(p, 5);
    ASSERT_EQ(points->GetEntryCount(), 4);
    IfMessage decide(7);
    decide.value.i = 5;
    p->OnMessage(group(p, 0)->GetEntryPart(0), &decide);
    EXPECT_EQ(p->GetMain(), points);
    slide(p);
    points->SetSelected(3);
    EXPECT_EQ(p->GetShownArea(), 3);
    EXPECT_EQ(tabs->GetSelected(), 3);
    int32_t area = -1, entry = -1;
    ASSERT_NE(p->GetFocusedPoint(&entry, &area), nullptr);
    EXPECT_EQ(area, 3);
    EXPECT_EQ(entry, 0);
}

TEST_F(SlgIfPlacementPagesTest, OneAreaHidesTheArrowsAndLAndRDoNothing) {
    point(1, 0, 0);
    for (int a = 1; a < 5; ++a)
        slg_->battleInfo.areas[a].record = nullptr;
    member(5, false);
    SlgIfPlacement* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->GetParts(6)->HasFlag(kIfHidden));
    p->HandleInput(0, SlgIfPlacement::kPadR, group(p, 0));
    EXPECT_EQ(p->IsTabsFocused(), 0);
    EXPECT_EQ(p->GetMain(), group(p, 0));
    // L and R are for the lists only.
    p->HandleInput(SlgIfPlacement::kPadL, 0, p->GetRoot());
    EXPECT_EQ(p->IsTabsFocused(), 0);
}

TEST_F(SlgIfPlacementPagesTest, RowIconsSitAtTheRowSpritesAnchors) {
    point(1, 0, 0);
    point(2, 0, 0).fixedUnitId = 6;
    point(3, 0, 0);
    SlgIfSortieSetup::Current().vehiclePoints[0] = 3;
    member(5, false)->SetLeaderMark(true);
    member(6, false);
    SlgIfPlacement* p = open();
    ASSERT_NE(p, nullptr);
    frame();
    // The part's place on its row, from the row sprite's nodes.
    auto at = [&](int32_t list, int32_t row, int32_t index) {
        IfParts* part = rowPart(p, list, row, index);
        IfParts* r = group(p, list)->GetEntryPart(row);
        EXPECT_TRUE(part && r);
        return part && r
                   ? std::pair<float, float>{part->GetWorldPosition().x - r->GetWorldPosition().x,
                                             part->GetWorldPosition().y - r->GetWorldPosition().y}
                   : std::pair<float, float>{-1.0f, -1.0f};
    };
    using P = std::pair<float, float>;
    ASSERT_NE(group(p, 0)->GetEntryPart(0)->GetSprite(), nullptr);  // the row sprite
    // Unit rows: name "CBA0", state icon "DBAA", mark "ABAA", side bar "GBAA".
    EXPECT_EQ(at(0, 0, 0), P(8.0f, 2.0f));
    EXPECT_EQ(at(0, 0, 1), P(166.0f, 3.0f));
    EXPECT_EQ(at(0, 0, 2), P(0.0f, 0.0f));
    EXPECT_EQ(at(0, 0, 3), P(140.0f, 2.0f));
    // Point rows: area number "HBAA", side bar, and the vehicle point's mark "JBAA".
    EXPECT_EQ(at(5, 0, 1), P(170.0f, 3.0f));
    EXPECT_EQ(at(5, 0, 3), P(140.0f, 2.0f));
    EXPECT_EQ(at(5, 2, 4), P(154.0f, 4.0f));
    // The mark shows the leader only; the unit rows' side bar is the own side's colour.
    EXPECT_FALSE(rowPart(p, 0, 0, 2)->HasFlag(kIfHidden));
    EXPECT_TRUE(rowPart(p, 0, 1, 2)->HasFlag(kIfHidden));
    EXPECT_EQ(rowPart(p, 0, 0, 3)->GetColour(), 0xff988508u);
    EXPECT_FALSE(rowPart(p, 0, 0, 3)->HasFlag(kIfHidden));
    // A point's side bar: hidden while empty, the fixed unit's in the colour of influence 0,
    // a placed unit's in its owner's; the leader's mark follows the unit onto the point.
    EXPECT_TRUE(rowPart(p, 5, 0, 3)->HasFlag(kIfHidden));
    EXPECT_TRUE(rowPart(p, 5, 0, 2)->HasFlag(kIfHidden));
    EXPECT_FALSE(rowPart(p, 5, 1, 3)->HasFlag(kIfHidden));
    EXPECT_EQ(rowPart(p, 5, 1, 3)->GetColour(), 0xff988508u);
    ASSERT_EQ(p->ChooseUnit(5), 1);
    ASSERT_EQ(p->PlaceOn(0, 0), 1);
    EXPECT_FALSE(rowPart(p, 5, 0, 3)->HasFlag(kIfHidden));
    EXPECT_EQ(rowPart(p, 5, 0, 3)->GetColour(), 0xff988508u);
    EXPECT_FALSE(rowPart(p, 5, 0, 2)->HasFlag(kIfHidden));
}

TEST_F(SlgIfPlacementPagesTest, UnitMarksNoticesAndRelease) {
    point(1, 0, 0);
    point(2, 0, 0).fixedUnitId = 8;
    point(3, 1, 0);
    point(4, 0, 0);
    SlgIfSortieSetup::Current().vehiclePoints[0] = 4;
    texts()[703020026] = "vehicle";
    member(5, false);
    member(6, false)->GetSave()->state = 3;
    member(7, false)->GetSave()->state = 8;  // locked
    member(8, false);
    member(9, false)->GetSave()->state = 4;
    SlgIfPlacement* p = open();
    ASSERT_NE(p, nullptr);
    IfPartsGroup* units = group(p, 0);
    ASSERT_EQ(units->GetEntryCount(), 5);
    // Frames: 5 may sortie, 2 condition 3, 4 locked, 5 on its (fixed) point, 3 condition 4;
    // rows that cannot be decided are marked.
    struct Row {
        int32_t frame;
        bool barred;
    };
    const Row rows[5] = {{5, false}, {2, true}, {4, true}, {5, true}, {3, true}};
    for (int32_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(p->GetUnitStateFrame(r), rows[r].frame);
        EXPECT_EQ(units->GetEntryPart(r)->HasFlag(SlgIfPlacement::kRowBarred), rows[r].barred);
    }
    // A fixed point's name and an empty vehicle point's text take their colours.
    auto* fixedName = dynamic_cast<IfPartsTextBase*>(rowPart(p, 5, 1, 0));
    auto* vehicleName = dynamic_cast<IfPartsTextBase*>(rowPart(p, 5, 2, 0));
    ASSERT_TRUE(fixedName && vehicleName);
    EXPECT_EQ(fixedName->GetColour(), 0xff0064c8u);
    EXPECT_STREQ(vehicleName->GetText(), "vehicle");
    EXPECT_EQ(vehicleName->GetColour(), 0xffa0852cu);
    EXPECT_EQ(rowPart(p, 5, 0, 4), nullptr);  // the vehicle mark is the vehicle point's only
    EXPECT_NE(rowPart(p, 5, 2, 4), nullptr);
    // Deciding a unit that may not sortie or a fixed one shows a notice and keeps the focus.
    journal().clear();
    for (int32_t r : {1, 3}) {
        IfMessage m(7);
        m.value.i = units->GetEntryPart(r)->GetUserValue();
        p->OnMessage(units->GetEntryPart(r), &m);
        EXPECT_EQ(p->GetMain(), units);
    }
    EXPECT_EQ(got(115).size(), 2u);
    EXPECT_EQ(got(115)[0].first, 4);
    // Triangle on a placed unit's row releases its point; on a unit without one nothing goes.
    ASSERT_EQ(p->ChooseUnit(5), 1);
    ASSERT_EQ(p->PlaceOn(0, 0), 1);
    EXPECT_EQ(SortieTable::GetEntry(0, 0)->point->unitId, 5);
    EXPECT_EQ(p->GetUnitStateFrame(0), 5);
    units->SetSelected(0);
    const int32_t before = sentBytes();
    EXPECT_EQ(p->HandleInput(SlgIfPlacement::kPadTriangle, 0), 1);
    EXPECT_EQ(SortieTable::GetEntry(0, 0)->point->unitId, -1);
    EXPECT_GT(sentBytes(), before);
    const int32_t after = sentBytes();
    EXPECT_EQ(p->HandleInput(SlgIfPlacement::kPadTriangle, 0), 0);
    EXPECT_EQ(sentBytes(), after);
    // In mission kind 4 condition 3 does not bar a unit.
    setMissionKind(4);
    p->RefreshUnitMarks();
    EXPECT_EQ(p->GetUnitStateFrame(1), 5);
    EXPECT_FALSE(units->GetEntryPart(1)->HasFlag(SlgIfPlacement::kRowBarred));
}

TEST_F(SlgIfPlacementPagesTest, SquareOpensTheUnitInformationAndCancelClosesIt) {
    point(1, 0, 0);
    point(2, 0, 1);
    member(5, false);
    member(6, false);
    manager_->OpenScreen(11);  // the help bar
    SlgIfPlacement* p = open();
    ASSERT_NE(p, nullptr);
    // Opened: the help bar shows entries 2 and 3 (release, unit information).
    EXPECT_EQ(got(167).size(), 2u);
    EXPECT_EQ(got(168).size(), 1u);
    IfPartsGroup* units = group(p, 0);
    units->SetSelected(1);
    journal().clear();
    ASSERT_EQ(p->HandleInput(SlgIfPlacement::kPadSquare, 0), 1);
    // The help bar hides with the screen's window and its entry 0 switches the focus.
    EXPECT_EQ(got(169).size(), 1u);
    EXPECT_EQ(got(167).size(), 1u);
    EXPECT_EQ(got(170).size(), 1u);
    EXPECT_EQ(p->GetInfoMode(), 50);
    ASSERT_TRUE(manager_->IsScreenOpen(50));
    ASSERT_FALSE(got(118).empty());
    EXPECT_EQ(got(118).back().first, 50);
    // The screen keeps the pad; L and R and another square do nothing while it is open.
    EXPECT_EQ(p->HandleInput(SlgIfPlacement::kPadSquare, 0), 0);
    EXPECT_EQ(p->HandleInput(SlgIfPlacement::kPadR, 0, units), 0);
    EXPECT_EQ(p->IsTabsFocused(), 0);
    // Each cursor move shows its unit.
    const size_t shown = got(118).size();
    units->SetSelected(0);
    EXPECT_EQ(got(118).size(), shown + 1);
    // Cancel closes it, and only it.
    journal().clear();
    EXPECT_EQ(p->HandleInput(SlgIfPlacement::kPadCancel, 0), 1);
    EXPECT_EQ(p->GetInfoMode(), 0);
    EXPECT_EQ(p->IsInteractive(), 1);
    EXPECT_EQ(p->GetMain(), units);
    EXPECT_FALSE(p->GetParts(19)->HasFlag(kIfClosed));
    // Entry 0 goes off; entries 0 and 1 for the window and 2 and 3 for the lists come back.
    EXPECT_EQ(got(171).size(), 1u);
    EXPECT_EQ(got(167).size(), 4u);
    EXPECT_EQ(got(170).size(), 2u);
    EXPECT_EQ(got(168).size(), 1u);
}

TEST_F(SlgIfPlacementPagesTest, TheUnitListIsBuiltAgainAfterTheUnitInformation) {
    point(1, 0, 0);
    member(5, false);
    member(6, false);
    SlgIfPlacement* p = open();
    ASSERT_NE(p, nullptr);
    IfPartsGroup* units = group(p, 0);
    ASSERT_EQ(units->GetEntryCount(), 2);
    IfParts* old = units->GetEntryPart(0);
    member(7, false)->GetSave()->state = 3;
    IfMessage rebuild(113);
    p->OnMessage(nullptr, &rebuild);
    ASSERT_EQ(units->GetEntryCount(), 3);
    EXPECT_TRUE(old->HasFlag(kIfReleased));
    EXPECT_EQ(units->GetEntryPart(0)->GetId(), 3000);
    EXPECT_EQ(units->GetEntryPart(2)->GetId(), 3002);
    EXPECT_EQ(units->GetEntryPart(2)->GetUserValue(), 7);
    EXPECT_EQ(p->GetParts(3000), units->GetEntryPart(0));
    EXPECT_EQ(p->GetUnitStateFrame(2), 2);
    EXPECT_EQ(p->GetMain(), units);
    frame();  // the old rows are reaped
}

TEST_F(SlgIfPlacementPagesTest, TheFixedMembersNoticeShowsOnTheFirstOpeningOnly) {
    point(1, 0, 0);
    member(5, false);
    SlgIfSortieSetup::Current().memberSetting = 250;
    SlgIfPlacement* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(got(115).size(), 1u);
    IfMessage again(108);
    p->OnMessage(nullptr, &again);
    EXPECT_EQ(got(115).size(), 1u);
}

TEST_F(SlgIfBriefingNoLayoutTest, AModelWithoutTheLayoutBuildsNothingButTheScreenStillOpens) {
    EXPECT_EQ(briefing_->IsLayoutPending(), 0);
    EXPECT_EQ(briefing_->HasLayout(), 0);
    EXPECT_EQ(briefing_->GetParts(47), nullptr);
    frame();
    EXPECT_TRUE(briefing_->GetRoot()->HasFlag(kIfActive));
    // Closing the mission information still makes the briefing active.
    IfMessage closedInfo(104);
    briefing_->OnMessage(nullptr, &closedInfo);
    EXPECT_EQ(briefing_->GetState().active, 1);
}

TEST_F(SlgIfBriefingTest, OfflinePlacementMakesEveryoneReadyAndTheValueStaysInRange) {
    point(1, 0, 0);
    point(2, 0, 0);
    SlgInterfaceManager::StartPlacement();
    // The present command becomes the all-present command at once; the initial value is 2.
    EXPECT_EQ(briefing_->GetState().memberReady[0], 1);
    EXPECT_EQ(briefing_->GetState().allPresent, 1);
    EXPECT_EQ(briefing_->GetState().leaderValue, 2);
    EXPECT_EQ(SortieTable::groups[0].count, 2);
    // START before the first message 104 (the end of the mission information it opened) does
    // nothing.
    EXPECT_EQ(briefing_->HandleInput(SlgIfBriefing::kPadStart, 0), 0);
    EXPECT_EQ(briefing_->GetState().startPromptOpen, 0);
    frame();
    ASSERT_NE(dynamic_cast<SlgIfPlacement*>(manager_->FindScreen(46)), nullptr);
    IfMessage closed(104);
    briefing_->OnMessage(nullptr, &closed);
    EXPECT_EQ(briefing_->GetState().active, 1);
    briefing_->Choose(44);
    EXPECT_EQ(briefing_->HandleInput(SlgIfBriefing::kPadRight, 0), 1);
    EXPECT_EQ(briefing_->GetState().leaderValue, 3);
    // Right at 3 and left at -3 send nothing.
    int32_t before = sentBytes();
    briefing_->HandleInput(SlgIfBriefing::kPadRight, 0);
    EXPECT_EQ(sentBytes(), before);
    EXPECT_EQ(briefing_->GetState().leaderValue, 3);
    for (int i = 0; i < 6; ++i)
        briefing_->HandleInput(0, SlgIfBriefing::kPadLeft);
    EXPECT_EQ(briefing_->GetState().leaderValue, -3);
    before = sentBytes();
    briefing_->HandleInput(SlgIfBriefing::kPadLeft, 0);
    EXPECT_EQ(sentBytes(), before);
    EXPECT_EQ(briefing_->GetState().leaderValue, -3);
}

TEST_F(SlgIfBriefingTest, PlacingAUnitAndStartingTheBattleEndsTheBriefing) {
    point(1, 0, 0);
    point(2, 0, 0);
    point(3, 1, 0);
    SlgIfSortieSetup::Current().vehiclePoints[0] = 99;  // no own point takes a vehicle
    member(5, false);
    member(6, false);
    member(1001, true);
    SlgIfPlacement* placement = openPlacement();
    ASSERT_NE(placement, nullptr);
    IfMessage open(108);
    placement->OnMessage(nullptr, &open);
    // A vehicle without a vehicle point keeps the focus on the unit list.
    EXPECT_EQ(placement->ChooseUnit(1001), 0);
    EXPECT_EQ(placement->GetFocusIndex(), 0);
    EXPECT_EQ(SlgIfScreen::GetStartPromptTextId(), 703020017);
    ASSERT_EQ(placement->ChooseUnit(5), 1);
    EXPECT_EQ(placement->GetFocusIndex(), 1);
    EXPECT_EQ(placement->GetFocusEntry(), 0);
    ASSERT_EQ(placement->PlaceOn(0, 0), 1);
    EXPECT_EQ(SortieTable::GetEntry(0, 0)->point->unitId, 5);
    EXPECT_EQ(SortieTable::ownPlacedCount, 1);
    EXPECT_EQ(placement->GetAppliedCount(), 1);
    ASSERT_EQ(placement->ChooseUnit(6), 1);
    EXPECT_EQ(placement->GetFocusEntry(), 1);
    ASSERT_EQ(placement->PlaceOn(0, 1), 1);
    EXPECT_EQ(SlgIfScreen::GetStartPromptTextId(), 703020018);
    // Releasing another side's point sends nothing.
    SortieTable::GetEntry(0, 2)->point->unitId = 40;
    SortieTable::GetEntry(0, 2)->point->ownerInfluence = 1;
    const int32_t before = sentBytes();
    EXPECT_EQ(placement->Release(0, 2), 0);
    EXPECT_EQ(sentBytes(), before);
    // START on the placement screen asks the briefing's start question; yes starts the battle.
    IfMessage closed(104);
    briefing_->OnMessage(nullptr, &closed);
    ASSERT_EQ(placement->HandleInput(SlgIfPlacement::kPadStart, 0), 1);
    EXPECT_EQ(briefing_->GetState().startPromptOpen, 1);
    IfMessage yes(19);
    yes.value.i = 3;
    placement->OnMessage(nullptr, &yes);
    EXPECT_EQ(SortieTable::readyCount, 1);
    EXPECT_EQ(briefing_->GetState().started, 1);
    // Started: placement commands are ignored.
    EXPECT_EQ(placement->Release(0, 0), 1);
    EXPECT_EQ(SortieTable::GetEntry(0, 0)->point->unitId, 5);
    for (int i = 0; i < 60 && manager_->IsScreenOpen(45); ++i)
        frame();
    EXPECT_FALSE(manager_->IsScreenOpen(45));
    EXPECT_FALSE(manager_->IsScreenOpen(46));
    EXPECT_EQ(SlgInterfaceManager::GetBriefingResult(), 1);
}

TEST_F(SlgIfBriefingTest, TheTitleIsRefusedInRestrictedMissionsAndOtherwiseLeaves) {
    IfMessage closed(104);
    briefing_->OnMessage(nullptr, &closed);
    SlgIfSortieSetup::Current().category = 2;
    journal().clear();
    EXPECT_EQ(briefing_->HandleInput(SlgIfBriefing::kPadCancel, 0), 1);
    EXPECT_EQ(briefing_->GetState().titlePromptOpen, 0);
    EXPECT_FALSE(got(115).empty());
    SlgIfSortieSetup::Current().titleAllowed = 1;
    EXPECT_EQ(briefing_->HandleInput(SlgIfBriefing::kPadCancel, 0), 1);
    EXPECT_EQ(briefing_->GetState().titlePromptOpen, 1);
    IfMessage yes(19);
    yes.value.i = 3;
    briefing_->OnMessage(nullptr, &yes);
    EXPECT_EQ(briefing_->GetState().leaving, 1);
    for (int i = 0; i < 10 && manager_->IsScreenOpen(45); ++i)
        frame();
    EXPECT_FALSE(manager_->IsScreenOpen(45));
    EXPECT_EQ(SlgInterfaceManager::GetBriefingResult(), 2);
}

TEST_F(SlgIfBriefingTest, TheLeaderWaitsForEveryPresentMember) {
    auto* match = new TestMatch();
    match->myMemberId = 0;
    match->leaderId = 0;
    match->own.memberId = 0;
    match->own.state = 8;
    match->room.host.state = 1;
    match->room.memberCount = 4;
    for (int8_t i = 1; i < 4; ++i) {
        match->members[i].state = 8;
        match->members[i].memberId = i;
    }
    network_->SetMatch(match);
    for (int8_t i = 2; i < 4; ++i) {
        slg_->players[i].Setup(i, 1);
        slg_->SetPlayer(i, &slg_->players[i]);
        slg_->players[i].memberId = i;
    }
    auto present = [](int8_t member) {
        SlgIfCommandPacket p = SlgIfCommandPacket::Make(SlgIfCommandPacket::kPresent, 45);
        p.header.sender = member;
        p.header.route = 2;
        p.entry = member;
        return SlgIfReceiveCommandPacket(&p.header);
    };
    for (int8_t m = 0; m < 3; ++m)
        ASSERT_EQ(present(m), 1);
    EXPECT_EQ(briefing_->GetState().waitingForMembers, 1);
    EXPECT_EQ(briefing_->GetState().allPresent, 0);
    // The leader looks again every 10 timer units.
    for (int i = 0; i < 25; ++i)
        frame();
    EXPECT_EQ(briefing_->GetState().allPresent, 0);
    EXPECT_GT(briefing_->GetRoot()->GetTimer(), 0.0f);
    ASSERT_EQ(present(3), 1);
    EXPECT_EQ(briefing_->GetState().allPresent, 1);
    // A present command naming player 4 is dropped.
    SlgIfCommandPacket p = SlgIfCommandPacket::Make(SlgIfCommandPacket::kPresent, 45);
    p.header.sender = 1;
    p.header.route = 2;
    p.entry = 4;
    EXPECT_EQ(SlgIfReceiveCommandPacket(&p.header), 0);
}

}  // namespace

namespace {

TEST_F(SlgIfSortieTest, InterfaceSlotsHoldWords0To53Only) {
    TestManager* m = makeManager();
    ASSERT_NE(m, nullptr);
    m->SetSlot(0, 11);
    m->SetSlot(53, 12);
    m->SetSlot(54, 13);
    m->SetSlot(-1, 14);
    EXPECT_EQ(m->GetSlot(0), 11);
    EXPECT_EQ(m->GetSlot(53), 12);
    EXPECT_EQ(m->GetSlot(54), 0);
    EXPECT_EQ(m->GetSlot(-1), 0);
    EXPECT_EQ(m->TranslateProductId(46), 46);
}

}  // namespace
