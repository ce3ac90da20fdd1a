/*
 * Fills both squads with pseudo-random bytes, sets up a match from them and calls the team,
 * player, statistics and snapshot code on the result. Only the squads are overwritten; the match
 * info stays as the fixture built it. Few results are checked, because random input has no right
 * answer: returned slots must be valid indices, the count on the pitch must not exceed 11, and the
 * other calls only have to return.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// Squads from a save or a versus peer may hold any bytes: a match set up from them must answer
// every question without reading outside its records.
TEST(CorruptSquads, EveryViewStaysWithinItsRecords) {
    pkbfixtures::LoadedMatchWorld world;
    ASSERT_EQ(world.status(), 0);
    PkbSystem::InstallComponents();
    // The fixed seed repeats the same bytes on every run, so a failing round can be reproduced.
    // One generator serves all the rounds, so each continues the sequence.
    std::mt19937 bytes(12345);
    for (int32_t round = 0; round < 8; ++round) {
        pkbfixtures::MatchData data;
        pkbfixtures::BuildMatchData(&data);
        auto* raw = reinterpret_cast<uint8_t*>(&data.squads[0]);
        // The size is that of the whole array, so the loop runs on from the first squad through
        // the second. Rounds 0 to 3 replace about one byte in eight, rounds 4 to 7 every byte.
        for (size_t i = 0; i < sizeof data.squads; ++i) {
            // Keep a few rounds close to valid so the views have players to work on.
            if (round < 4 ? (bytes() % 8 == 0) : true)
                raw[i] = static_cast<uint8_t>(bytes());
        }
        PkbRandom random;
        PkbSystem system;
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        // The setup holds pointers into data, which therefore has to outlive the match; both
        // belong to the same round.
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 0, &data.squads[1]}}, 9, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        auto* core =
            static_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        core->ResetMatch();
        core->BeginSnapshots();
        for (int32_t side = 0; side < 2; ++side) {
            PkbTeam& team = *core->GetTeam(side);
            PkbTeamState& state = *core->GetTeamState(side);
            team.UpdatePlayers(0, 3, 1);
            EXPECT_LE(team.CountOnPitch(), 11);
            for (int32_t role = -1; role <= 7; ++role) {
                const int32_t slot = state.GetRoleSlot(role);
                // Even role -1 must give a slot from 0 to 10, since callers can use the answer as
                // an index.
                EXPECT_TRUE(slot >= 0 && slot <= 10) << slot;
            }
            for (int32_t kind = 0; kind < 7; ++kind) {
                PkbTeamState::RestartEvent event{kind, 4, 7, {3.0f, 0.0f, -9.0f}, side};
                const PkbTeamState::Area area{-31.8f, 31.8f, -19.8f, 19.8f};
                const int32_t slot = state.PickRestartTaker(event, &area, 18);
                EXPECT_TRUE(slot >= 0 && slot <= 10) << slot;
            }
            state.RequestSubstitution(1, 2);
            state.RequestReassign();
            state.ReassignPositions();
            state.GetFormationId(0);
            team.CountCards();
            team.GetMeanRating();
            for (int32_t m = 0; m < 23; ++m) {
                // A member index may have no player, so null is an accepted answer here.
                if (PkbPlayer* p = team.GetPlayerByMember(m)) {
                    p->GetCurrentAptitudeClass();
                    p->GetFlank();
                    p->GetStyleCode(2);
                    p->GetSideCodeFlag();
                }
            }
            PkbMatchStats::Event foul{{0, -1, -1, 10}, side, 6, {side, 4}, {1 - side, 2}, 4, 0};
            core->GetStatistics()->RecordEvent(foul);
            // Unlike the foul, this event has no second player: side -1 marks the pair as empty.
            PkbMatchStats::Event style{{0, -1, -1, 10}, side, 18, {side, 1}, {-1, 0}, 0, 33};
            core->GetStatistics()->RecordEvent(style);
        }
        PkbMatchStats::PlayState play{0, {0, -1, -1, 50}, {}, 0};
        core->GetStatistics()->Update(play);
        core->GetStatistics()->EndPeriod(play);
        core->UpdateSnapshot();
        system.End();
    }
    // The factories are static and outlive each round's system, so they are cleared for whatever
    // test runs next in the process.
    for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
        PkbComponentRegistry::SetFactory(id, nullptr);
}

}  // namespace
