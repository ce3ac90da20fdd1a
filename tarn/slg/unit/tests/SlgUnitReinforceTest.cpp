// The leader's side of a reinforcement: the grant by the deployment checks, each with a serial
// of its own.
#include <gtest/gtest.h>

#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

// Filled by the packet handler, whose lambda captures nothing and so needs a namespace-scope
// target. Replies are stored by value to stay readable after the handler returns.
std::vector<SlgNetCmdReinforceReply> g_replies;

class SlgUnitReinforceTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        network_ = new NetworkProcess(root_);
        SlgUnitLink();
        RegisterBattlePacketTables();
        slg_ = BmGetSlgGameInfo();
        for (int8_t i = 0; i < 2; ++i)
            slg_->battleInfo.influences[i].bound = 1;
        // Totals and own limits of 5 units; area 0 takes 3 units of each side.
        for (uint8_t& b : rule_)
            b = 5;
        // With 5 in each byte, the limit is the same whichever byte the mission kind and the
        // player count select.
        slg_->slgRecord = rule_;
        slg_->GetSlice()->missionId = 1;
        BmGetMissionEntry(-1)->record = mission_;
        area_[40] = area_[41] = 3;
        slg_->battleInfo.areas[0].record = area_;
        slg_->players[0].Setup(0, 0);
        slg_->SetPlayer(0, &slg_->players[0]);
        slg_->players[0].memberId = 0;
        member_ = slg_->players[0].GetMemberList().AddVehicle(3);
        ASSERT_NE(member_, nullptr);
        SlgMapDataServer::Create();
        SlgMapDataObject point;
        // The deployTarget of a request names this instance id, and the object's area 0 leads the
        // check on to the capacities in area_.
        point.instanceId = 40;
        point.area = 0;
        ASSERT_NE(SlgMapDataServer::GetInstance()->Add(point), nullptr);
        g_replies.clear();
        SlgSetBattlePacketHandler(2, 31, [](SlgNetCmdHeader* p) {
            g_replies.push_back(*reinterpret_cast<const SlgNetCmdReinforceReply*>(p));
        });
    }
    void TearDown() override {
        SlgSetBattlePacketHandler(2, 31, nullptr);
        UnregisterBattlePacketTables();
        // The game info points into arrays of this fixture, so the pointers are cleared while the
        // arrays still exist.
        slg_->battleInfo.areas[0].record = nullptr;
        slg_->slgRecord = nullptr;
        BmGetMissionEntry(-1)->record = nullptr;
        UnitTestBase::TearDown();
    }
    void ask(int32_t memberId, int32_t target) {
        SlgNetCmdReinforceRequest request;
        request.Init()->memberId = memberId;
        request.deployTarget = target;
        request.player = 0;
        request.entryPoint = 0;
        // The tests read g_replies right after this call without running a frame, so they rely on
        // the request and its reply both being handled inside the send.
        NetworkSendPacket(&request.header);
    }
    NetworkProcess* network_ = nullptr;
    BmSlgGameInfo* slg_ = nullptr;
    BmMember* member_ = nullptr;
    uint8_t rule_[64] = {};
    uint8_t mission_[16] = {};
    uint8_t area_[64] = {};
};

TEST_F(SlgUnitReinforceTest, EachGrantTakesTheNextSerial) {
    const int32_t id = member_->GetMemberId();
    // A grant advances the serial before using it: from 7 the two replies carry 8 and 9.
    SlgUnitSystem::GetInstance()->SetSerial(7);
    ask(id, 40);
    ask(id, 40);
    ASSERT_EQ(g_replies.size(), 2u);
    for (const SlgNetCmdReinforceReply& r : g_replies) {
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.memberId, id);
        EXPECT_EQ(r.player, 0);
    }
    EXPECT_EQ(g_replies[0].serial, 8);
    EXPECT_EQ(g_replies[1].serial, 9);
    // The other three arguments are equal, so the serial alone keeps the two unit ids apart, even
    // for the same member.
    EXPECT_NE(SlgMakeUnitId(0, 0, g_replies[0].serial, id),
              SlgMakeUnitId(0, 0, g_replies[1].serial, id));
}

TEST_F(SlgUnitReinforceTest, TheLeaderRefusesWhatCannotComeOnTheMap) {
    const int32_t id = member_->GetMemberId();
    SlgUnitSystem::GetInstance()->SetSerial(7);
    // No such member; no such placement point; an area full for the side.
    ask(id + 50, 40);
    ask(id, 41);
    // Byte 40 is side 0's capacity, and 0 makes the area full with no unit in it. The reply then
    // carries 3, the area-full code, where an unknown member or point gives 2.
    area_[40] = 0;
    ask(id, 40);
    ASSERT_EQ(g_replies.size(), 3u);
    EXPECT_EQ(g_replies[0].result, 2);
    EXPECT_EQ(g_replies[1].result, 2);
    EXPECT_EQ(g_replies[2].result, 3);
    // A refusal uses up no serial, so the next grant would still get 8.
    EXPECT_EQ(SlgUnitSystem::GetInstance()->GetSerial(), 7);
}

}  // namespace

// The AI's reinforcement at a stronghold: the reserve member its draw names, its unit made,
// placed by its appearance (the nearest free point of the AI grid; none here) and put into
// play.
TEST_F(SlgUnitReinforceTest, TheAiBringsAReserveMemberOntoTheMap) {
    // The test takes the AI's part and calls the hooks in the order they depend on: reserve a
    // member, create its unit, start the appearance, poll until it is done, put the unit into
    // play.
    const AISystemUnitHooks& h = AISystemGetUnitHooks();
    int32_t character = 0, vehicle = 0;
    // The outputs start at 0 so that the -1 checked below shows the failing call wrote them.
    EXPECT_EQ(h.nextReinforcement(7, &character, &vehicle), -1) << "no such stronghold";
    EXPECT_EQ(character, -1);
    EXPECT_EQ(vehicle, -1);
    int32_t typeId = -1;
    EXPECT_EQ(h.reserveMember(0, 0, 3, &typeId), 0) << "no character 3";
    EXPECT_EQ(h.reserveMember(0, 1, 99, &typeId), 0) << "no vehicle 99";
    EXPECT_EQ(h.reserveMember(3, 1, 3, &typeId), 0) << "no such player";
    ASSERT_EQ(h.reserveMember(0, 1, 3, &typeId), 1);
    // Despite its name, typeId receives the member's id, which then goes into the unit id.
    EXPECT_EQ(typeId, member_->GetMemberId());
    const int32_t id = SlgMakeUnitId(0, 0, 9, typeId);
    ASSERT_EQ(h.createUnit(id, 0, 0, 1, 3), 1);
    // The new unit counts as pending until putIntoPlay, yet SlgFindUnit already finds it by its
    // id.
    EXPECT_EQ(h.pendingCount(), 1);
    SlgUnit* u = SlgFindUnit(id);
    ASSERT_NE(u, nullptr);
    settle(u);
    // With nothing started the answer is already 1, so polling is meaningful only after
    // startAppearance.
    EXPECT_EQ(h.appearanceDone(id), 1) << "no appearance runs yet";
    const SvVector at{10.0f, 0.0f, 20.0f, 1.0f};
    h.startAppearance(id, &at, 0);
    int frames = 0;
    // The bound of 300 frames turns an appearance that never finishes into a failed check instead
    // of an endless loop.
    while (frames < 300 && !h.appearanceDone(id)) {
        frame();
        ++frames;
    }
    EXPECT_LT(frames, 300);
    h.putIntoPlay(id);
    EXPECT_EQ(h.pendingCount(), 0);
    // The same object stays under the same id; leaving the pending units does not recreate it.
    EXPECT_EQ(SlgFindUnit(id), u);
    // A member already on the map does not come again.
    EXPECT_EQ(h.reserveMember(0, 1, 3, &typeId), 0);
}
