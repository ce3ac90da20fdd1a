#include <gtest/gtest.h>

#include "standard/pkb/model/tests/ModelTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_score.h"
#include "standard/sim/sim_state.h"

namespace {

using pkbfixtures::kBench;
using pkbfixtures::kStarters;

TEST_F(MatchModel, LineupSlotsGoThroughTheSquadsMap) {
    PkbTeam& team = Team(0);
    for (int32_t slot = 0; slot < 11; ++slot) {
        PkbPlayer* p = team.GetPlayerBySlot(slot);
        ASSERT_NE(p, nullptr) << slot;
        EXPECT_EQ(p, team.GetPlayerByMember(kStarters[slot]));
        EXPECT_EQ(team.GetLineupSlotOfMember(kStarters[slot]), slot);
    }
    for (int32_t entry = 0; entry < 7; ++entry)
        EXPECT_EQ(team.GetBenchPlayer(entry), team.GetPlayerByMember(kBench[entry])) << entry;
    // Bench entries 7 on are in the match-day squad but are no substitutes.
    EXPECT_EQ(team.GetPlayerByMember(kBench[7]), &team.PlayerObject(kBench[7]));
    EXPECT_EQ(team.GetBenchPlayer(7), nullptr);
    EXPECT_EQ(team.GetPlayerBySlot(11), nullptr);
    EXPECT_EQ(team.GetPlayerBySlot(-1), nullptr);
    // An empty or invalid member slot in the line-up gives no player, though the object exists.
    Lineup(0).starters[4] = -1;
    EXPECT_EQ(team.GetPlayerBySlot(4), nullptr);
    Lineup(0).starters[4] = 23;
    EXPECT_EQ(team.GetPlayerBySlot(4), nullptr);
    EXPECT_TRUE(team.PlayerObject(kStarters[4]).IsBound());
}

TEST_F(MatchModel, OnlyPlayersInMatchStateTwoAreOnThePitch) {
    PkbTeam& team = Team(0);
    EXPECT_EQ(team.CountOnPitch(), 11);
    team.GetPlayerBySlot(4)->SetMatchState(5);
    EXPECT_EQ(team.CountOnPitch(), 10);
    EXPECT_FALSE(team.IsSlotOnPitch(4));
    EXPECT_TRUE(team.IsSlotActive(4));
    EXPECT_EQ(team.CountBenchReady(), 7);
    // A foul of side 1 on side 0's slot 2 with sanction 7: side 0 is at end 0 in the first half.
    PkbTeam::CardEvent card{9, 7, 0, {1, 5}, {0, 2}};
    team.ApplyCardEvent(card);
    team.ApplyCardEvent(card);
    EXPECT_TRUE(team.GetPlayerBySlot(2)->IsSentOff());
    EXPECT_EQ(team.GetPlayerBySlot(2)->GetMatchState(), 5);
    EXPECT_EQ(team.CountOnPitch(), 9);
    PkbTeam::CardEvent injury{10, 8, 0, {0, 6}, {1, 3}};
    team.ApplyCardEvent(injury);
    EXPECT_EQ(team.GetPlayerBySlot(6)->GetInjuryState(), 2);
    EXPECT_EQ(team.GetPlayerBySlot(6)->GetMatchState(), 4);
    EXPECT_EQ(team.CountCards(), 2);
}

TEST_F(MatchModel, MarksStopAtThree) {
    PkbTeam& team = Team(1);
    EXPECT_TRUE(team.AddMark(11));
    EXPECT_TRUE(team.AddMark(12));
    EXPECT_TRUE(team.AddMark(13));
    EXPECT_FALSE(team.AddMark(14));
    EXPECT_TRUE(team.HasMark(13));
    EXPECT_FALSE(team.HasMark(14));
}

TEST_F(MatchModel, AtMostThreeSubstitutionsAndEachBenchPlayerOnce) {
    PkbTeamState& state = State(0);
    EXPECT_EQ(state.RequestSubstitution(0, 0), 1);
    EXPECT_EQ(state.RequestSubstitution(1, 1), 2);
    EXPECT_TRUE(state.MarkCarriedOut(1));
    // The same bench member again, after his request was carried out.
    EXPECT_EQ(state.RequestSubstitution(5, 0), 0);
    EXPECT_EQ(state.RequestSubstitution(2, 2), 3);
    EXPECT_EQ(state.GetRemainingSubstitutions(), 0);
    // A fourth fails although one of the three was carried out.
    EXPECT_EQ(state.RequestSubstitution(3, 3), 0);
    // Refusals: a bench entry past the match-day bench, a slot without a member.
    State(1).CancelSubstitution(0, 0);
    EXPECT_EQ(State(1).RequestSubstitution(0, 7), 0);
    Lineup(1).starters[0] = -1;
    EXPECT_EQ(State(1).RequestSubstitution(0, 0), 0);
}

TEST_F(MatchModel, CancellingTheFirstRenumbersTheOthers) {
    PkbTeamState& state = State(0);
    ASSERT_EQ(state.RequestSubstitution(0, 0), 1);
    ASSERT_EQ(state.RequestSubstitution(1, 1), 2);
    ASSERT_EQ(state.RequestSubstitution(2, 2), 3);
    state.CancelSubstitution(0, 0);
    EXPECT_EQ(state.GetRemainingSubstitutions(), 1);
    PkbSubstitutionRecord listed[3];
    ASSERT_EQ(state.ListRequested(listed), 2);
    EXPECT_EQ(listed[0].order, 1);
    EXPECT_EQ(listed[0].slotOff, 1);
    EXPECT_EQ(listed[1].order, 2);
    EXPECT_EQ(listed[1].slotOff, 2);
    EXPECT_EQ(listed[2].slotOff, -1);
    PkbTeam& team = Team(0);
    EXPECT_EQ(team.GetPlayerByMember(kStarters[1])->GetCounter(), 1);
    EXPECT_EQ(team.GetPlayerByMember(kBench[1])->GetCounter(), 1);
    EXPECT_EQ(team.GetPlayerByMember(kStarters[2])->GetCounter(), 2);
    EXPECT_EQ(team.GetPlayerByMember(kBench[2])->GetCounter(), 2);
    // The cancelled entry is free again.
    EXPECT_EQ(state.RequestSubstitution(0, 0), 3);
}

TEST_F(MatchModel, CorrectionWalksDownToAnOccupiedSlot) {
    OnlySlotOnPitch(3);
    const struct { int32_t in, out; } cases[] = {{-1, 3}, {11, 3}, {3, 3}, {2, 3}, {9, 3}};
    for (const auto& c : cases) {
        int32_t slot = c.in;
        State(0).CorrectToOccupied(&slot);
        EXPECT_EQ(slot, c.out) << c.in;
    }
    OnlySlotOnPitch(-1);
    int32_t slot = 5;
    State(0).CorrectToOccupied(&slot);
    EXPECT_EQ(slot, 5);
    slot = -1;
    State(0).CorrectToOccupied(&slot);
    EXPECT_EQ(slot, 10);
}

TEST_F(MatchModel, FormationIdsByFamilyAndCentralEntries) {
    // Tactics 0, 1, 2 are families 2, 3, 4, each with two entries at position code 6.
    EXPECT_EQ(State(0).GetFormationId(0), 12);
    EXPECT_EQ(State(0).GetFormationId(1), 17);
    EXPECT_EQ(State(0).GetFormationId(2), 20);
    EXPECT_EQ(State(0).GetFormationId(3), 0);
    TacticRecord& t = Lineup(0).tactics[0];
    t.entries[7].position = 5;
    EXPECT_EQ(State(0).GetFormationId(0), 11);
    t.entries[7].position = 6;
    t.entries[9].position = 6;
    EXPECT_EQ(State(0).GetFormationId(0), 14);
    t.formation_id = 8;
    EXPECT_EQ(State(0).GetFormationId(0), 0);
}

TEST_F(MatchModel, MentalityAndDutySlots) {
    PkbTeamState& state = State(0);
    EXPECT_FALSE(state.RequestMentality(4));
    EXPECT_TRUE(state.RequestMentality(3));
    EXPECT_EQ(state.GetMentality(), 2);
    state.ApplyMentality();
    EXPECT_EQ(Lineup(0).active_tactic, 2);
    // The keeper duty is the starter position whose entry is entry 0: position 0.
    EXPECT_EQ(state.GetDefaultRoleSlot(), 0);
    OnlySlotOnPitch(3);
    EXPECT_EQ(state.GetDefaultRoleSlot(), 3);
    float point[2];
    state.GetFormationPoint(0, point);
    // Position 0 plays entry 0 at cell (5, 2).
    EXPECT_FLOAT_EQ(point[0], -0.5f);
    EXPECT_FLOAT_EQ(point[1], 0.75f);
}

}  // namespace

namespace {

TEST_F(MatchModel, ReassignmentFitsTheFormationToThePlayersOnThePitch) {
    PkbTeamState& state = State(0);
    TacticRecord& tactic = Lineup(0).tactics[0];
    state.ReassignPositions();  // not requested: the map stays
    EXPECT_EQ(tactic.place_map[1], pkbfixtures::kPlaceMap[1]);
    Team(0).GetPlayerBySlot(7)->SetMatchState(5);
    EXPECT_TRUE(state.RequestReassign());
    state.ReassignPositions();
    EXPECT_FALSE(state.IsReassignRequested());
    // Every slot ends with its own entry: the solver's choices first, the free entries after.
    bool seen[11] = {};
    for (int32_t k = 0; k < 11; ++k) {
        const int32_t entry = tactic.place_map[k];
        ASSERT_GE(entry, 0) << k;
        ASSERT_LE(entry, 10) << k;
        EXPECT_FALSE(seen[entry]) << k;
        seen[entry] = true;
    }
    EXPECT_NE(tactic.place_map[7], -1);
}

}  // namespace

namespace {

TEST_F(MatchModel, RestartTakers) {
    // Starter position k plays entry kPlaceMap[k] at cell (entry + 5, entry + 2); the order
    // lists start at members 0, 2, 4, 6 and 8.
    const struct {
        int32_t kind, subKind, number, actionType;
        float z;
        int32_t slot;
    } cases[] = {
        {0, 0, 0, 0, 0.0f, 2},    // formation point nearest (0, 1): entry 1
        {2, 0, 0, 0, -3.0f, 9},   // role 3: member 6
        {2, 0, 0, 0, 3.0f, 7},    // role 2: member 4
        {3, 0, 0, 0, 0.0f, 0},    // the keeper duty
        {4, 0, 0, 16, 0.0f, 10},  // role 4: member 8
        {4, 0, 0, 2, 0.0f, 10},   // role 5 uses list 4 too
        {5, 4, 3, 0, 0.0f, 2},    // the fourth playing member of list 1: member 5
        {5, 5, 14, 0, 0.0f, 2},   // 14 mod 11 players
        {5, 1, 0, 0, 0.0f, 5},    // role 1: member 2
        {9, 0, 0, 0, 0.0f, 0},
    };
    for (const auto& c : cases) {
        PkbTeamState::RestartEvent event{c.kind, c.subKind, c.number, {0.0f, 0.0f, c.z}, 0};
        EXPECT_EQ(State(0).PickRestartTaker(event, nullptr, c.actionType), c.slot)
            << c.kind << " " << c.subKind << " " << c.z;
    }
    // Mirrored for the other frame: z -3 becomes 3.
    PkbTeamState::RestartEvent mirrored{2, 0, 0, {0.0f, 0.0f, -3.0f}, 1};
    EXPECT_EQ(State(0).PickRestartTaker(mirrored, nullptr, 0), 7);
    // Every result is a slot on the pitch.
    OnlySlotOnPitch(6);
    PkbTeamState::RestartEvent any{4, 0, 0, {0.0f, 0.0f, 0.0f}, 0};
    EXPECT_EQ(State(0).PickRestartTaker(any, nullptr, 16), 6);
}

TEST_F(MatchModel, FallbacksOfTheTeam) {
    PkbTeam& team = Team(1);
    EXPECT_EQ(team.GetAnyPlayer(), team.GetPlayerBySlot(0));
    for (int32_t& starter : Lineup(1).starters)
        starter = -1;
    EXPECT_EQ(team.GetAnyPlayer(), team.GetPlayerByMember(0));
    EXPECT_EQ(team.GetFirstSlot(), 11);
    EXPECT_EQ(team.GetFirstMember(), 0);
    // Settings are read in the order 0, 1, 2, 4, 5, 3; tactic 0 holds 0..5.
    const int32_t order[] = {0, 1, 2, 4, 5, 3};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(State(1).GetTacticSetting(i), order[i]) << i;
    EXPECT_EQ(State(1).GetTacticSetting(9), 0);
    EXPECT_FALSE(team.SetActiveTactic(-4));  // already tactic 0
    EXPECT_TRUE(team.SetActiveTactic(2));
    EXPECT_EQ(State(1).GetTacticSetting(0), 2);
}

}  // namespace

namespace {

TEST_F(MatchModel, ManagerStyleFromTheManagersMasterRecord) {
    // The default world's manager n has byte 10 = n % 25 and the word at 40 = n % 4; side 0 has
    // manager 3, side 1 manager 6.
    EXPECT_EQ(State(0).GetManagerStyle(), 3);
    EXPECT_EQ(State(0).GetManagerStyleClass(), 2);  // (3 >> 1) & 3 = 1
    EXPECT_EQ(State(1).GetManagerStyle(), 2);
    EXPECT_EQ(State(1).GetManagerStyleClass(), 0);  // (6 >> 1) & 3 = 3
    data.squads[1].manager.staff_id = 4;            // word 0: no style; byte 4 gives class 1
    EXPECT_EQ(State(1).GetManagerStyle(), 0);
    EXPECT_EQ(State(1).GetManagerStyleClass(), 1);
}

}  // namespace

namespace {

TEST_F(MatchModel, CohesionIsTheMeanPairLevelOfTheLineup) {
    PkbTeam& team = Team(0);
    SquadRecord& squad = data.squads[0];
    EXPECT_EQ(team.GetCohesion(), 0);
    for (auto& row : squad.pair_familiarity)
        for (int32_t& v : row)
            v = 30000;  // level 1
    EXPECT_EQ(team.GetCohesion(), 33);
    // One of the 55 pairs at level 3: (54 + 3) / 55 levels, x 100 / 3.
    squad.pair_familiarity[kStarters[0]][kStarters[1]] = 60000;
    EXPECT_EQ(team.GetCohesion(), 34);
    for (auto& row : squad.pair_familiarity)
        for (int32_t& v : row)
            v = 60000;
    EXPECT_EQ(team.GetCohesion(), 100);
    // Empty slots take no part; a single filled slot leaves no pair.
    for (int32_t k = 1; k < 11; ++k)
        Lineup(0).starters[k] = -1;
    EXPECT_EQ(team.GetCohesion(), 0);
}

TEST_F(MatchModel, RatingFollowsTheSlotsFormationEntry) {
    PkbTeam& team = Team(0);
    TacticRecord& tactic = *team.GetActiveTactic();
    // Slot 0's entry: a left midfield place on a cell of that position.
    tactic.entries[tactic.place_map[0]] = FormationEntry{4, 3, 11, {0, 0}};
    const float* a = sim_condition_weights_base();
    const float* b = sim_lineup_default_weights();
    for (int32_t slot = 0; slot < 11; ++slot) {
        PkbPlayer* p = team.GetPlayerBySlot(slot);
        ASSERT_NE(p, nullptr);
        const FormationEntry& entry = tactic.entries[tactic.place_map[slot]];
        p->ComputeRating(nullptr);
        EXPECT_EQ(p->GetRating(), sim_member_score_for_place(*p->GetMember(), entry, a, b)) << slot;
    }
    PkbPlayer* first = team.GetPlayerBySlot(0);
    EXPECT_GT(first->GetRating(), 0);
    first->PrepareName();
    EXPECT_EQ(first->GetRating(), 0);
    // Off the line-up the rating is against the data given, and 0 without it.
    PkbPlayer* bench = team.GetBenchPlayer(0);
    ASSERT_NE(bench, nullptr);
    const FormationEntry place = tactic.entries[tactic.place_map[0]];
    bench->ComputeRating(&place);
    EXPECT_EQ(bench->GetRating(), sim_member_score_for_place(*bench->GetMember(), place, a, b));
    EXPECT_GT(bench->GetRating(), 0);
    bench->ComputeRating(nullptr);
    EXPECT_EQ(bench->GetRating(), 0);
}

}  // namespace

TEST_F(MatchModel, TacticChecksFollowTheSettingOrderAndTheManager) {
    const SquadRecord& squad = data.squads[0];
    TacticRecord& tactic = *Team(0).GetActiveTactic();
    const ManagerMaster* manager = sim_manager_master_of(squad.manager);
    // Only setting 3 holds a value the manager accepts; a value outside 0..4 never is.
    int32_t low = 0;
    int32_t high = 0;
    sim_manager_setting_range(nullptr, &low, &high, 3, manager);
    for (uint8_t& s : tactic.settings)
        s = 9;
    tactic.settings[3] = static_cast<uint8_t>(low);
    // Settings are read in the order 0, 1, 2, 4, 5, 3.
    const int32_t expected[6] = {0, 0, 0, 0, 0, 1};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(State(0).CheckTacticSetting(i), expected[i]) << i;
    EXPECT_EQ(State(0).CountTacticChecks(), 1);
    tactic.settings[3] = 9;
    EXPECT_EQ(State(0).CountTacticChecks(), 0);

    // The manager's byte for formation ids 0..7 (from byte 24 of his record), 0 beyond.
    const auto* bytes = reinterpret_cast<const uint8_t*>(manager);
    tactic.formation_id = 2;
    EXPECT_EQ(State(0).GetTacticScore(), bytes[26]);
    tactic.formation_id = 8;
    EXPECT_EQ(State(0).GetTacticScore(), 0);

    const int32_t row = Team(0).GetTacticsValue();
    EXPECT_GE(row, 1);
    EXPECT_LE(row, 41);
    PkbTeam unbound;
    EXPECT_EQ(unbound.GetTacticsValue(), 0);
}

TEST_F(MatchModel, SpecialClubsAreTheFourRivalsOfTheSeason) {
    SeasonState& state = sim_state();
    const int32_t club1 = data.squads[1].club_id;
    ASSERT_NE(club1, 0);
    ASSERT_NE(data.squads[0].club_id, club1);
    EXPECT_FALSE(Team(1).IsSpecialClub());
    for (int32_t* rival :
         {&state.rival_club_id, &state.rival_club_2, &state.rival_club_3, &state.rival_club_4}) {
        const int32_t kept = *rival;
        *rival = club1;
        EXPECT_TRUE(Team(1).IsSpecialClub());
        EXPECT_FALSE(Team(0).IsSpecialClub());
        *rival = kept;
    }
    EXPECT_FALSE(Team(1).IsSpecialClub());
    PkbTeam unbound;
    EXPECT_FALSE(unbound.IsSpecialClub());  // club id 0 is never one
}
