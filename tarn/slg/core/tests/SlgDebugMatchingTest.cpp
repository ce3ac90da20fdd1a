#include "tarn/slg/core/SlgDebugMatching.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"
#include "tarn/yq/YqTag.h"

namespace {

// A match whose connection is up; its members are stored by the test.
class ConnectedMatch : public NetworkMatch {
  public:
    int32_t GetMode() const override { return 4; }
};

class SlgDebugMatchingTest : public slgtest::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        network_ = new NetworkProcess(root_);
        RegisterBattlePacketTables();
    }
    void TearDown() override {
        UnregisterBattlePacketTables();
        BattleTest::TearDown();
    }
    // An army packet of squad 0 with one member of level `level`, naming member `owner`.
    static std::unique_ptr<SlgNetCmdArmy> army(int32_t owner, int16_t count = 1,
                                               int16_t level = 10) {
        auto p = std::make_unique<SlgNetCmdArmy>();
        p->Init();
        p->army.currentSquad = 0;
        p->army.squads[0].count = count;
        p->army.members[0].level = level;
        p->army.money = 4321;
        p->memberId = owner;
        return p;
    }
    void ready(int32_t members) {
        auto* match = new ConnectedMatch();
        for (int32_t i = 0; i < members; ++i) {
            NetworkMemberInfo m;
            m.memberId = static_cast<int8_t>(i);
            m.state = 6;
            std::snprintf(m.name, sizeof m.name, "P%d", static_cast<int>(i));
            if (i == match->GetMyMemberId())
                match->own.CopyFrom(m);  // the own record answers for the own id
            else
                match->StoreMember(m);
        }
        network_->SetMatch(match);
    }
    NetworkProcess* network_ = nullptr;
};

TEST_F(SlgDebugMatchingTest, ArmiesAreCheckedBeforeTheyReachTheSlots) {
    auto* matching = new SlgDebugMatchingServer(root_);
    EXPECT_EQ(SlgDebugMatching::GetInstance(), matching);
    EXPECT_EQ(*matching->TagWord(), YqMakeTag("SDMS"));
    EXPECT_EQ(std::strncmp(matching->GetRoot()->GetLabel(), "Matching ( ", 11), 0);
    struct Case {
        const char* what;
        std::unique_ptr<SlgNetCmdArmy> packet;
        int stored;
    };
    Case cases[] = {
        {"names another member than its sender", army(1), 0},
        {"21 ids", army(0, 21), 0},
        {"level 99", army(0, 1, 99), 0},
        {"the own army", army(0), 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetworkSendPacket(&c.packet->header);  // offline the own leader row receives it
        EXPECT_EQ(matching->IsClassDataReceived(0), c.stored);
        EXPECT_EQ(matching->IsClassDataReceived(1), 0);
    }
    EXPECT_EQ(matching->GetArmy(0)->GetSave()[7840], 4321 & 0xFF);
    // Slots outside 0..3 are ignored.
    uint8_t slice[7872] = {};
    matching->StoreClassData(4, slice);
    matching->StoreClassData(-1, slice);
    matching->StoreClassData(3, slice);
    EXPECT_EQ(matching->IsClassDataReceived(3), 1);
    EXPECT_EQ(matching->GetArmy(4), nullptr);

    // Without the matching an army reaches only the battle's own slots.
    matching->Kill();
    system_->Cleanup();
    EXPECT_EQ(SlgDebugMatching::GetInstance(), nullptr);
    auto own = army(0);
    NetworkSendPacket(&own->header);
    EXPECT_EQ(SlgGetReceivedArmies().received[0], 1);
}

TEST_F(SlgDebugMatchingTest, OnlyTheSlotsOfTheReadyMembersAreWaitedFor) {
    auto* matching = new SlgDebugMatchingClient(root_);
    EXPECT_EQ(*matching->TagWord(), YqMakeTag("SDMC"));
    uint8_t slice[7872] = {};
    // No match: nobody is ready, nothing is waited for.
    EXPECT_TRUE(matching->AllClassDataArrived());
    ready(2);
    EXPECT_FALSE(matching->AllClassDataArrived());
    matching->StoreClassData(0, slice);
    matching->StoreClassData(2, slice);  // beyond the ready members: does not count
    EXPECT_FALSE(matching->AllClassDataArrived());
    matching->StoreClassData(1, slice);
    EXPECT_TRUE(matching->AllClassDataArrived());
}

TEST_F(SlgDebugMatchingTest, StepsWaitForTheConnectionThenTakeTheirSide) {
    auto* server = new SlgDebugMatchingServer(root_);
    auto* client = new SlgDebugMatchingClient(root_);
    for (int i = 0; i < 3; ++i) {
        server->Step();
        client->Step();
    }
    // Offline there is no connection: both wait in step 11.
    EXPECT_EQ(server->GetStep(), 11);
    EXPECT_EQ(client->GetStep(), 11);
    ready(1);
    server->Step();
    client->Step();
    EXPECT_EQ(server->GetStep(), 200);
    EXPECT_EQ(client->GetStep(), 100);
    server->Step();  // the base match makes no room: the server starts again
    EXPECT_EQ(server->GetStep(), 0);
    EXPECT_FALSE(server->IsDone());
}

}  // namespace
