// The play timeline's rings: serials, slot states, lookups and recycling, over plays simulated
// from a fixture match.
#include <gtest/gtest.h>

#include <cstdlib>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

class HostAllocator : public PkbAllocator {
  public:
    void* Alloc(size_t size) override { return std::malloc(size); }
    void* AllocAligned(size_t size, size_t alignment) override {
        return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    }
    void Free(void* block) override { std::free(block); }
};

class PlayTimeline : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, &allocator, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        timeline =
            dynamic_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
        ASSERT_NE(timeline, nullptr);
        ASSERT_EQ(timeline->GetCapacity(0), 12);
        PkbRestartSetup kickOff = kPkbNoRestart;
        kickOff.kind = 0;
        kickOff.side = 0;
        timeline->SetPendingRestart(kickOff);
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Simulates n plays, marking each done when asked.
    void Simulate(int32_t n, bool done) {
        for (int32_t i = 0; i < n; ++i) {
            ASSERT_EQ(timeline->SimulateNext(1), 1) << i;
            if (done) {
                ASSERT_EQ(timeline->SetState(timeline->GetNewest(0), 4, 0), 1);
            }
        }
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    HostAllocator allocator;
    PkbRandom random;
    PkbSystem system;
    PkbPlayTimeline* timeline = nullptr;
};

}  // namespace

TEST_F(PlayTimeline, ANewRingHoldsNothing) {
    for (int32_t ring = 0; ring < 2; ++ring) {
        EXPECT_EQ(timeline->GetNewest(ring), nullptr);
        EXPECT_EQ(timeline->GetNext(nullptr, ring), nullptr);
        EXPECT_EQ(timeline->GetPrevious(nullptr, ring), nullptr);
        EXPECT_EQ(timeline->FindBySerial(0, ring), nullptr);
        EXPECT_EQ(timeline->GetOldestSerial(ring), 0);
        EXPECT_EQ(timeline->GetNewestSerial(ring), -1);
        EXPECT_EQ(timeline->IsStopped(ring), 0);
        EXPECT_EQ(timeline->GetState(0, ring), 0);
    }
    // Bad ring indexes.
    EXPECT_EQ(timeline->GetCapacity(2), 0);
    EXPECT_EQ(timeline->GetNewestSerial(-1), -1);
    EXPECT_EQ(timeline->GetCount(2), 0);
    EXPECT_EQ(timeline->GetNewest(2), nullptr);
}

TEST_F(PlayTimeline, PlaysAreDerivedOneFromTheOtherWithRisingSerials) {
    Simulate(3, false);
    EXPECT_EQ(timeline->GetCount(0), 3);
    EXPECT_EQ(timeline->GetNewestSerial(0), 2);
    const PkbPlayRecord* first = timeline->FindBySerial(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->restart.kind, 0);  // the fresh play opens with the pending restart
    EXPECT_EQ(timeline->GetState(1, 0), 2);
    const PkbPlayRecord* second = timeline->GetNext(first, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->serial, 1);
    EXPECT_EQ(second->restart.kind, -1);  // a continuing play has no opening restart
    EXPECT_EQ(timeline->GetPrevious(second, 0), first);
    EXPECT_EQ(timeline->GetNext(nullptr, 0), first);
    EXPECT_EQ(timeline->GetNext(timeline->GetNewest(0), 0), nullptr);
    EXPECT_EQ(timeline->GetPrevious(first, 0), nullptr);
}

TEST_F(PlayTimeline, AFullRingOfDonePlaysDropsTheOldest) {
    Simulate(13, true);
    EXPECT_EQ(timeline->GetCount(0), 12);
    EXPECT_EQ(timeline->GetNewestSerial(0), 12);
    EXPECT_EQ(timeline->FindBySerial(0, 0), nullptr);
    EXPECT_EQ(timeline->GetOldestSerial(0), 12 - 11);
    ASSERT_NE(timeline->FindBySerial(1, 0), nullptr);
    EXPECT_EQ(timeline->GetPrevious(timeline->FindBySerial(1, 0), 0), nullptr);
    // Recycling frees the oldest done play only.
    EXPECT_EQ(timeline->RecycleOldest(0), 1);
    EXPECT_EQ(timeline->GetCount(0), 11);
    EXPECT_EQ(timeline->GetOldestSerial(0), 2);
    ASSERT_EQ(timeline->SetState(timeline->FindBySerial(2, 0), 3, 0), 1);
    EXPECT_EQ(timeline->RecycleOldest(0), 0);
}

TEST_F(PlayTimeline, SimulationNeverOverwritesAPlayNotYetShownOrBeingShown) {
    Simulate(12, false);
    EXPECT_EQ(timeline->SimulateNext(1), 0);  // slot 0 holds serial 0 in state 2
    const PkbPlayRecord* oldest = timeline->FindBySerial(0, 0);
    ASSERT_EQ(timeline->SetState(oldest, 3, 0), 1);
    EXPECT_EQ(timeline->SimulateNext(1), 0);
    EXPECT_EQ(timeline->GetNewestSerial(0), 11);
    ASSERT_EQ(timeline->SetState(oldest, 4, 0), 1);
    EXPECT_EQ(timeline->SimulateNext(1), 1);
    EXPECT_EQ(timeline->GetNewestSerial(0), 12);
}

TEST_F(PlayTimeline, AFreeSlotAcceptsOnlyTheFreeState) {
    Simulate(2, false);
    const PkbPlayRecord* oldest = timeline->FindBySerial(0, 0);
    ASSERT_EQ(timeline->SetState(oldest, 1, 0), 1);
    EXPECT_EQ(timeline->SetState(oldest, 3, 0), 0);
    EXPECT_EQ(timeline->GetState(0, 0), 1);
    EXPECT_EQ(timeline->SetState(oldest, 1, 0), 1);
    EXPECT_EQ(timeline->SetState(nullptr, 1, 0), 0);
    EXPECT_EQ(timeline->SetState(oldest, 1, 1), 0);  // not held by the side ring
}

TEST_F(PlayTimeline, SerialsContinueAcrossAResetOfTheMainLine) {
    Simulate(4, false);
    timeline->ResetMainLine();
    EXPECT_EQ(timeline->GetCount(0), 0);
    EXPECT_EQ(timeline->GetNewest(0), nullptr);
    EXPECT_TRUE(timeline->IsFreshStart());
    Simulate(1, false);
    EXPECT_EQ(timeline->GetNewestSerial(0), 4);
    EXPECT_EQ(timeline->GetOldestSerial(0), 4);
    EXPECT_EQ(timeline->FindBySerial(4, 0)->restart.kind, 0);  // a fresh play again
}

TEST_F(PlayTimeline, WithoutAnAllocatorTheRingsStayEmpty) {
    system.End();
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
    ASSERT_TRUE(system.SetupMatch(setup));
    auto* t =
        dynamic_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SimulateNext(1), 0);
    EXPECT_EQ(t->GetNewest(0), nullptr);
    EXPECT_EQ(t->GetNewestSerial(0), -1);
}

TEST_F(PlayTimeline, AFreshPlayCarriesTheSelectorsCandidateForItsSituation) {
    Simulate(1, false);
    const PkbPlayRecord* r = timeline->GetNewest(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->decision.record.attack.situation, 0);
    ASSERT_TRUE(r->outcome.target.pair.IsPlayer());  // the kick-off taker
    const PkbSelectorBlock& sel = r->selector;
    ASSERT_EQ(sel.plays.count, 1);
    EXPECT_EQ(sel.plays.items[0].kind, 0);
    EXPECT_EQ(sel.plays.items[0].serial, r->serial);
    EXPECT_EQ(sel.plays.items[0].roles[0].pair, r->outcome.target.pair);
    EXPECT_EQ(sel.plays.marked, 0);
    ASSERT_EQ(sel.subCandidates.count, 1);
    EXPECT_EQ(sel.subCandidates.marked, 0);
    EXPECT_EQ(sel.subCandidates.items[0].actors[0].slot, 1);
    // The role table is reset with each player's eligibility.
    EXPECT_EQ(sel.roles[0][0].role, -1);
    EXPECT_EQ(sel.roles[0][0].byte, 255);
}
