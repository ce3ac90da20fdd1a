/*
 * Follows a scouting check from request to finish, once on the leader's machine and once on a
 * member's. On the leader a request sets the slot's pending bit and flags side 0; UpdateInfluences
 * takes the flag, after which WaitCheck answers 1 and FinishCheck clears the bit and sends one
 * packet. A member raises no flag and waits for SetCheckPending, or restarts the check itself once
 * it has become the leader. Packets meant for the others are copied into g_toOthers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"

namespace {

std::vector<std::vector<uint8_t>> g_toOthers;

// Copies as many bytes as the header's size field states, so the packet can be examined after the
// send call has returned.
void captureOthers(SlgNetCmdHeader* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    g_toOthers.emplace_back(b, b + p->size);
}

class ScoutCheckTest : public NetworkFixture {
  protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        YqLogSetOutputLevel(3);
        server_ = SlgScoutServer::Create();
        server_->ActivateInfluence(0);
        server_->ActivateInfluence(1);
        g_toOthers.clear();
    }
    void TearDown() override {
        SlgScoutServer::Destroy();
        NetworkProcess::InstallOfflineHooks();
        NetworkFixture::TearDown();
    }
    void captureSends() { NetworkSetSendHooks(nullptr, &captureOthers, nullptr); }
    SlgScoutServer* server_ = nullptr;
};

TEST_F(ScoutCheckTest, TheLeaderChecksAndAnnouncesTheSlot) {
    online(0, 0, {1});
    captureSends();
    server_->RequestDiscoverCheck(1);
    EXPECT_EQ(server_->checkLeader, 0);
    // Slot 1 is bit 1, hence 0x2, while the request flag itself sits on side 0 whatever the slot.
    EXPECT_EQ(server_->pendingChecks, 0x2u);
    EXPECT_EQ(server_->GetInfluence(0)->discoverCheckRequest, 1);
    EXPECT_EQ(server_->GetInfluence(1)->discoverCheckRequest, 0);
    EXPECT_EQ(server_->WaitCheck(1), 0);  // side 0 has not taken the request yet
    server_->UpdateInfluences();
    EXPECT_EQ(server_->WaitCheck(1), 1);
    server_->FinishCheck(1);
    EXPECT_EQ(server_->pendingChecks, 0u);
    ASSERT_EQ(g_toOthers.size(), 1u);
    const std::vector<uint8_t>& p = g_toOthers[0];
    // In the 16 bytes the category is at offset 4, the id at 5 and the slot at 8.
    ASSERT_EQ(p.size(), 16u);
    int32_t slot;
    std::memcpy(&slot, &p[8], 4);
    EXPECT_EQ(p[4], 4);
    EXPECT_EQ(p[5], 0);
    EXPECT_EQ(slot, 1);
    // The lost check sets no pending bit.
    server_->RequestLostCheck();
    EXPECT_EQ(server_->checkMode, 2);
    EXPECT_EQ(server_->GetInfluence(0)->lostCheckRequest, 1);
    EXPECT_EQ(server_->pendingChecks, 0u);
}

TEST_F(ScoutCheckTest, AMemberWaitsForTheLeaderAndTakesOverWhenItLeaves) {
    TestMatch* match = online(1, 0, {0});
    captureSends();
    server_->RequestDiscoverCheck(0);
    EXPECT_EQ(server_->checkLeader, 0);
    EXPECT_EQ(server_->pendingChecks, 0u);
    EXPECT_EQ(server_->GetInfluence(0)->discoverCheckRequest, 0);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(server_->WaitCheck(0), 0);
    // The leader's check-done packet.
    server_->SetCheckPending(0);
    EXPECT_EQ(server_->WaitCheck(0), 1);
    server_->FinishCheck(0);
    // A member that was not leading finishes the check without sending anything.
    EXPECT_TRUE(g_toOthers.empty());
    EXPECT_EQ(server_->pendingChecks, 0u);
    // The next check: the leader leaves before it is done, and this member leads now.
    server_->RequestDiscoverCheck(0);
    EXPECT_EQ(server_->WaitCheck(0), 0);
    // The old leader's state and the new leader id change together before the next wait. That
    // WaitCheck notices the loss, makes this member the leader and issues the request again, so it
    // still returns 0; the check passes after UpdateInfluences has taken the new request.
    match->members[0].state = 9;
    match->leaderId = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(server_->WaitCheck(0), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[SCOUT] Leader LOST"), std::string::npos) << log;
    EXPECT_NE(log.find("[SCOUT] LeaderMyself"), std::string::npos);
    EXPECT_NE(log.find("[SCOUT] check discover"), std::string::npos);
    EXPECT_EQ(server_->checkLeader, 1);
    EXPECT_EQ(server_->pendingChecks, 0x1u);
    EXPECT_EQ(server_->GetInfluence(0)->discoverCheckRequest, 1);
    server_->UpdateInfluences();
    EXPECT_EQ(server_->WaitCheck(0), 1);
    server_->FinishCheck(0);
    EXPECT_EQ(g_toOthers.size(), 1u);
}

}  // namespace
