/*
 * Checks the layout of the army packet and the conditions under which a received army is stored.
 * The fixture builds one valid packet, and receive stamps it with an owner, a sender and a route
 * before handing it to SlgNetCmdArmyReceive, which returns 1 when the army is kept and 0 when it
 * is refused. Kept armies land in the shared SlgGetReceivedArmies, one slot for each of the four
 * members, so SetUp resets it.
 */
#include "tarn/slg/core/packet/SlgPacket.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/host/PlatformReset.h"
#include "tarn/yq/YqLog.h"

namespace {

class SlgPacketTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        YqLogInit();
        SlgGetReceivedArmies().Reset();
        packet_ = std::make_unique<SlgNetCmdArmy>();
        packet_->Init();
        // Squad 2 of three members with levels up to 98.
        BmArmySave& a = packet_->army;
        a.currentSquad = 2;
        a.squads[2].count = 3;
        a.squads[2].members[0] = 0;
        a.squads[2].members[1] = 5;
        a.squads[2].members[2] = 110;
        a.members[0].level = 1;
        a.members[5].level = 98;
        a.members[110].level = 40;
        a.money = 1234;
    }
    int receive(int32_t owner, int32_t sender, uint8_t route = 0) {
        packet_->memberId = owner;
        packet_->header.route = route;
        return SlgNetCmdArmyReceive(packet_.get(), SlgNetCmdArmy::kSize, sender, 0);
    }
    std::unique_ptr<SlgNetCmdArmy> packet_;
};

TEST_F(SlgPacketTest, TheArmyPacketLayout) {
    EXPECT_EQ(packet_->header.category, 2);
    EXPECT_EQ(packet_->header.size, 7888);
    EXPECT_EQ(packet_->memberId, -1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet_.get());
    // The owner's number is stored behind the army, at byte 7880 of 7888.
    packet_->SetArmy(packet_->army, 3);
    int32_t at7880 = 0;
    std::memcpy(&at7880, bytes + 7880, 4);
    EXPECT_EQ(at7880, 3);
    // Header: size word, category 2, kind 2, sender 0, route 2 (to the leader).
    uint32_t size = 0;
    std::memcpy(&size, bytes, 4);
    EXPECT_EQ(size, 7888u);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[5], 2);
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(bytes[7], 2);
    NetworkPacketSetRoute(&packet_->header, 1);
    EXPECT_EQ(bytes[7], 1);
}

TEST_F(SlgPacketTest, AnArmyIsKeptForTheMemberThatSentIt) {
    EXPECT_EQ(receive(2, 2), 1);
    const SlgReceivedArmies& r = SlgGetReceivedArmies();
    EXPECT_EQ(r.received[2], 1);
    EXPECT_EQ(r.armies[2].money, 1234);
    EXPECT_EQ(r.received[0] + r.received[1] + r.received[3], 0);
    // The leader's relayed copy keeps the army's owner.
    EXPECT_EQ(receive(3, 0, 1), 1);
    // Here member 0 delivers an army owned by member 3, which is accepted because route 1 marks a
    // relayed copy.
    EXPECT_EQ(r.received[3], 1);
}

TEST_F(SlgPacketTest, ArmiesFromTheWrongSenderOrOutOfBoundsAreRefused) {
    // A null damage leaves the army itself valid, so those cases can only fail on owner, sender or
    // route.
    struct Case {
        const char* what;
        int32_t owner, sender;
        uint8_t route;
        void (*damage)(BmArmySave&);
    };
    // Id 111 and level 99 lie one past the 110 and 98 that the undamaged army carries and that are
    // accepted.
    const Case cases[] = {
        {"names another member", 1, 2, 0, nullptr},
        {"relayed by a non-leader", 1, 2, 1, nullptr},
        {"member outside 0..3", 4, 4, 0, nullptr},
        {"negative member", -1, -1, 0, nullptr},
        {"21 ids", 1, 1, 0, [](BmArmySave& a) { a.squads[2].count = 21; }},
        {"id out of range", 1, 1, 0, [](BmArmySave& a) { a.squads[2].members[1] = 111; }},
        {"negative id", 1, 1, 0, [](BmArmySave& a) { a.squads[2].members[1] = -2; }},
        {"level 99", 1, 1, 0, [](BmArmySave& a) { a.members[5].level = 99; }},
        {"squad 16", 1, 1, 0, [](BmArmySave& a) { a.currentSquad = 16; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the packet and empties the slots, so damage from one case cannot cause the
        // refusal in the next.
        SetUp();
        if (c.damage)
            c.damage(packet_->army);
        EXPECT_EQ(receive(c.owner, c.sender, c.route), 0);
        const SlgReceivedArmies& r = SlgGetReceivedArmies();
        EXPECT_EQ(r.received[0] + r.received[1] + r.received[2] + r.received[3], 0);
    }
    EXPECT_EQ(SlgNetCmdArmyReceive(packet_.get(), 7887, 1, 0), 0);
}

}  // namespace
