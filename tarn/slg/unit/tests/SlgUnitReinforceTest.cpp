// The leader's side of a reinforcement: the grant by the deployment checks, each with a serial
// of its own.
#include <gtest/gtest.h>

#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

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
    EXPECT_NE(SlgMakeUnitId(0, 0, g_replies[0].serial, id),
              SlgMakeUnitId(0, 0, g_replies[1].serial, id));
}

TEST_F(SlgUnitReinforceTest, TheLeaderRefusesWhatCannotComeOnTheMap) {
    const int32_t id = member_->GetMemberId();
    SlgUnitSystem::GetInstance()->SetSerial(7);
    // No such member; no such placement point; an area full for the side.
    ask(id + 50, 40);
    ask(id, 41);
    area_[40] = 0;
    ask(id, 40);
    ASSERT_EQ(g_replies.size(), 3u);
    EXPECT_EQ(g_replies[0].result, 2);
    EXPECT_EQ(g_replies[1].result, 2);
    EXPECT_EQ(g_replies[2].result, 3);
    EXPECT_EQ(SlgUnitSystem::GetInstance()->GetSerial(), 7);
}

}  // namespace
