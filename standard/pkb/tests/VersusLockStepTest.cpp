// Two engines of a versus match in one process, each playing one side, exchanging their
// instruction blocks once a frame: each side's orders reach the other engine at the next
// exchange, and neither engine lets the peer touch its own side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "standard/core/RandomStreams.h"
#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/sim/sim_lineup.h"
#include "tools/pkbfixtures/PkbFixtures.h"
#include "tools/pkbfixtures/PkbHostAllocator.h"

namespace {

// One handheld: its own copy of both squads, the user on `user`.
struct Engine {
    pkbfixtures::MatchData data;
    PkbHostAllocator allocator;
    PkbRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbPlayTimeline* timeline = nullptr;

    bool Start(int32_t user) {
        pkbfixtures::BuildMatchData(&data);
        if (!system.Start(0, &allocator, nullptr, &random, 0, 0))
            return false;
        PkbMatchSetup setup{
            &data.info,
            {{user == 0 ? 0 : 1, 0, &data.squads[0]}, {user == 1 ? 0 : 1, 1, &data.squads[1]}},
            1,
            0};
        if (!system.SetupMatch(setup))
            return false;
        core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        timeline =
            dynamic_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
        if (core == nullptr || timeline == nullptr)
            return false;
        core->versus = 1;
        return core->GetUserSide() == user;
    }
    int32_t Tactic(int32_t side) { return sim_active_lineup(data.squads[side]).active_tactic; }
};

PkbInstruction Tactic(int32_t side, int32_t tactic) {
    PkbInstruction i{};
    i.side = side;
    i.kind = 13;
    i.send = 1;
    i.value = tactic;
    return i;
}

// Both blocks cross, then each engine carries out what it received.
void Exchange(Engine& a, Engine& b) {
    const PkbInstructionBlock fromA = *a.system.GetOutgoingInstructions();
    const PkbInstructionBlock fromB = *b.system.GetOutgoingInstructions();
    a.system.ClearOutgoingInstructions();
    b.system.ClearOutgoingInstructions();
    a.system.ReceiveInstructions(fromB);
    b.system.ReceiveInstructions(fromA);
    a.system.ExecuteReceivedInstructions();
    b.system.ExecuteReceivedInstructions();
}

class VersusLockStep : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        ASSERT_TRUE(a.Start(0));
        ASSERT_TRUE(b.Start(1));
    }
    void TearDown() override {
        a.system.End();
        b.system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }

    pkbfixtures::LoadedMatchWorld world_;
    Engine a;
    Engine b;
};

}  // namespace

TEST_F(VersusLockStep, EachSidesOrdersReachThePeerAtTheNextExchange) {
    // {frame, engine (0 a, 1 b), tactic} of the orders each user gives his own side.
    const int32_t orders[][3] = {{0, 0, 1}, {0, 1, 2}, {3, 0, 2}, {5, 1, 0}, {5, 0, 0}};
    int32_t expected[2] = {a.Tactic(0), b.Tactic(1)};
    for (int32_t frame = 0; frame < 8; ++frame) {
        const int32_t prior[2] = {expected[0], expected[1]};
        for (const auto& o : orders) {
            if (o[0] != frame)
                continue;
            Engine& e = o[1] == 0 ? a : b;
            e.system.PostInstruction(Tactic(o[1], o[2]));
            EXPECT_EQ(e.Tactic(o[1]), o[2]);  // at once on the ordering engine
            expected[o[1]] = o[2];
        }
        // Until the exchange the peer still plays the old tactic.
        EXPECT_EQ(b.Tactic(0), prior[0]) << frame;
        EXPECT_EQ(a.Tactic(1), prior[1]) << frame;
        Exchange(a, b);
        for (int32_t side = 0; side < 2; ++side) {
            EXPECT_EQ(a.Tactic(side), expected[side]) << frame << " " << side;
            EXPECT_EQ(b.Tactic(side), expected[side]) << frame << " " << side;
        }
        // Both engines hold the same squads after every exchange.
        for (int32_t side = 0; side < 2; ++side)
            EXPECT_EQ(std::memcmp(&sim_active_lineup(a.data.squads[side]),
                                  &sim_active_lineup(b.data.squads[side]), sizeof(LineupSet)),
                      0)
                << frame << " " << side;
    }
}

TEST_F(VersusLockStep, AnOrderForThePeersSideIsRefusedByThePeer) {
    // Engine a's user tries to change side 1, which engine b plays.
    const int32_t before = b.Tactic(1);
    PkbInstruction order = Tactic(1, (before + 1) % 3);
    a.system.PostInstruction(order);
    ASSERT_EQ(a.system.GetOutgoingInstructions()->count, 1);
    Exchange(a, b);
    EXPECT_EQ(b.Tactic(1), before);
}

TEST_F(VersusLockStep, BothEnginesSimulateTheSamePlays) {
    PkbRestartSetup kickOff = kPkbNoRestart;
    kickOff.kind = 0;
    kickOff.side = 0;
    a.timeline->SetPendingRestart(kickOff);
    b.timeline->SetPendingRestart(kickOff);
    a.system.PostInstruction(Tactic(0, 2));
    b.system.PostInstruction(Tactic(1, 1));
    Exchange(a, b);
    // Each device draws from its own streams: both start from the same state, and each
    // engine's draws here are kept apart from the other's.
    std::vector<uint8_t> streams[2];
    streams[0].resize(RandomStreams::kStateSize);
    RandomStreams::ExportState(streams[0].data());
    streams[1] = streams[0];
    auto simulate = [&](Engine& e, std::vector<uint8_t>& state) {
        ASSERT_TRUE(RandomStreams::ImportState(state.data()));
        ASSERT_EQ(e.timeline->SimulateNext(1), 1);
        RandomStreams::ExportState(state.data());
    };
    for (int32_t play = 0; play < 6; ++play) {
        simulate(a, streams[0]);
        simulate(b, streams[1]);
        const PkbPlayRecord& x = *a.timeline->GetNewest(0);
        const PkbPlayRecord& y = *b.timeline->GetNewest(0);
        EXPECT_EQ(x.serial, y.serial);
        EXPECT_EQ(x.choice.motion, y.choice.motion) << play;
        EXPECT_EQ(x.choice.tail.variant, y.choice.tail.variant) << play;
        EXPECT_EQ(x.stepTimes[0], y.stepTimes[0]) << play;
        EXPECT_EQ(x.period.time, y.period.time) << play;
        EXPECT_EQ(std::memcmp(&x.positions, &y.positions, sizeof x.positions), 0) << play;
    }
}
