// What the transfer menus ask of the personnel data: answering an offer, the two negotiation
// targets, the loaned-in list and its end, the renewal candidates and the release test.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

class SimTransferMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        archive = std::make_unique<LoadedArchive>(simtables::defaultWorld());
        ASSERT_EQ(archive->status, kSimArchiveOk);
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        SeasonState& s = sim_state();
        s.own.club_record = *sim_club_record(1);
        s.own.squad.club_id = kSimOwnClubAlias;
        std::memset(s.own.club_bytes, 64, sizeof s.own.club_bytes);
        std::memset(s.own.step_bytes, 64, sizeof s.own.step_bytes);
        for (int id = 1; id < 2000 && ids.size() < 30; ++id) {
            if (sim_player_master(id)->player_id == id) {
                ids.push_back(id);
            }
        }
        ASSERT_EQ(ids.size(), 30u);
        for (int k = 0; k < 10; ++k) {
            sim_build_member_from_master(s.own.squad.members[k],
                                         sim_player_master(ids[static_cast<size_t>(k)]));
        }
    }
    void TearDown() override {
        archive.reset();
        GetMemoryManager().Term();
    }
    static SquadMember& Slot(int k) { return sim_state().own.squad.members[k]; }
    std::unique_ptr<LoadedArchive> archive;
    std::vector<int> ids;
};

// The answer lands in the entry's fifth word at season offset 82020 + 28 i; 2 sets flag 0x4000
// on the member, 0 and 1 clear it; answers outside 0..2 change nothing.
TEST_F(SimTransferMenu, AnsweringAnOfferMarksTheMember) {
    const struct {
        int32_t answer;
        int32_t stored;
        bool accepted;
    } cases[] = {{2, 2, true}, {1, 1, false}, {0, 0, false}, {3, 0, false}, {-1, 0, false}};
    auto* state = reinterpret_cast<uint8_t*>(&sim_state());
    auto* words = reinterpret_cast<int32_t*>(state + 82020 + 28);
    words[0] = Slot(3).player_id;
    words[4] = 0;
    Slot(3).flags = 0x4000u;
    for (const auto& c : cases) {
        // In-range answers start from an accepted offer; out-of-range ones keep the last (0).
        if (c.answer >= 0 && c.answer <= 2) {
            words[4] = 2;
            Slot(3).flags |= 0x4000u;
        }
        sim_answer_offer(sim_offer_entry(1), c.answer);
        EXPECT_EQ(words[4], c.stored) << c.answer;
        EXPECT_EQ((Slot(3).flags & 0x4000u) != 0, c.accepted) << c.answer;
    }
}

// Setting a target marks the roster player 0x800 and replaces (unmarks) the previous one; A
// wants a club of 1..237 and a choice; clearing unmarks.
TEST_F(SimTransferMenu, NegotiationTargetsReplaceEachOther) {
    SeasonState& s = sim_state();
    ClubRoster& roster = s.rosters[7];
    roster.club_id = 7;
    roster.entries[0] = {ids[20], 24, 2, 9, 0, 0};
    roster.entries[1] = {ids[21], 25, 2, 10, 0, 0};
    PersonnelRequest a{ids[20], 7, kSourceRoster, 24, 2, {0, 0}};
    PersonnelRequest b{ids[21], 7, kSourceRoster, 25, 1, {0, 0}};
    EXPECT_FALSE(sim_negotiation_a_is_set());
    ASSERT_TRUE(sim_set_negotiation_a(a));
    EXPECT_TRUE(sim_negotiation_a_is_set());
    EXPECT_EQ(roster.entries[0].flags & 0x800u, 0x800u);
    // The record at season offset 16 + 80616.
    int32_t stored = 0;
    std::memcpy(&stored, reinterpret_cast<uint8_t*>(&s) + 16 + 80616, 4);
    EXPECT_EQ(stored, ids[20]);
    ASSERT_TRUE(sim_set_negotiation_a(PersonnelRequest{ids[21], 7, kSourceRoster, 25, 2, {}}));
    EXPECT_EQ(roster.entries[0].flags & 0x800u, 0u);
    EXPECT_EQ(roster.entries[1].flags & 0x800u, 0x800u);
    sim_clear_negotiation_a();
    EXPECT_FALSE(sim_negotiation_a_is_set());
    EXPECT_EQ(roster.entries[1].flags & 0x800u, 0u);
    // A refuses club 0 and choice 0; B takes them.
    EXPECT_FALSE(sim_set_negotiation_a(PersonnelRequest{ids[20], 0, kSourceRoster, 24, 2, {}}));
    EXPECT_FALSE(sim_set_negotiation_a(PersonnelRequest{ids[20], 7, kSourceRoster, 24, 0, {}}));
    EXPECT_FALSE(sim_negotiation_a_is_set());
    ASSERT_TRUE(sim_set_negotiation_b(b, 1));
    EXPECT_TRUE(sim_negotiation_b_is_set());
    EXPECT_EQ(s.own.personnel_state_b & 0x100, 0x100);  // the answer is wanted
    EXPECT_EQ(roster.entries[1].flags & 0x800u, 0x800u);
    sim_clear_negotiation_b();
    EXPECT_FALSE(sim_negotiation_b_is_set());
    EXPECT_EQ(roster.entries[1].flags & 0x800u, 0u);
}

// Cancelling an incoming player clears both negotiation marks (0x4000 and 0x800) on his roster
// or pool entry and 0x2000 on the own player offered in exchange; other bits stay.
TEST_F(SimTransferMenu, CancellingAnIncomingPlayerClearsHisMarks) {
    SeasonState& s = sim_state();
    ClubRoster& roster = s.rosters[7];
    roster.club_id = 7;
    roster.entries[0] = {ids[20], 24, 2, 9, 0, 0};
    s.free_agents[0] = {ids[21], 27, {}, 0};
    struct Case {
        uint8_t source;
        uint32_t* flags;
    } cases[] = {{kSourceRoster, &roster.entries[0].flags}, {kSourcePool, &s.free_agents[0].flags}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        AgreementEntry g{};
        g.player_id = c.source == kSourceRoster ? ids[20] : ids[21];
        g.source = c.source;
        g.source_club = c.source == kSourceRoster ? 7 : 0;
        g.exchange_player = Slot(3).player_id;
        ASSERT_GE(sim_agreement_add(g), 0);
        EXPECT_EQ(*c.flags & 0x4000u, 0x4000u);
        EXPECT_EQ(Slot(3).flags & 0x2000u, 0x2000u);
        *c.flags |= 0x800u | 0x1000u;  // a target again, and watched
        AgreementEntry listed[8];
        ASSERT_EQ(sim_incoming_copy(listed), 1);
        sim_cancel_incoming(listed[0]);
        EXPECT_EQ(sim_incoming_copy(listed), 0);
        EXPECT_EQ(*c.flags & 0x7800u, 0x1000u);
        EXPECT_EQ(Slot(3).flags & 0x2000u, 0u);
    }
}

// A rookie candidate (source 128) set as the contract target is marked chosen (the int at byte
// 44 of his 48-byte trial entry); dropping him unmarks him unless a club has signed him. The
// transfer target never marks him.
TEST_F(SimTransferMenu, ARookieTargetIsMarkedChosen) {
    SeasonState& s = sim_state();
    TrialEntry& t = sim_trial_entry(3);
    t.player_id = ids[22];
    t.age = 18;
    auto chosen = [&] {
        int32_t v = 0;
        std::memcpy(&v, reinterpret_cast<const uint8_t*>(&t) + 44, 4);
        return v;
    };
    const PersonnelRequest rookie{ids[22], 0, kSourceTrial, 18, 1, {0, 0}};
    ASSERT_TRUE(sim_set_negotiation_b(rookie, 0));
    EXPECT_EQ(chosen(), 1);
    // Another target replaces him.
    s.rosters[7].club_id = 7;
    s.rosters[7].entries[0] = {ids[20], 24, 2, 9, 0, 0};
    ASSERT_TRUE(sim_set_negotiation_b(PersonnelRequest{ids[20], 7, kSourceRoster, 24, 1, {}}, 0));
    EXPECT_EQ(chosen(), 0);
    // Signed by club 12 meanwhile: the mark stays when he is dropped.
    ASSERT_TRUE(sim_set_negotiation_b(rookie, 0));
    t.winner = 12;
    sim_clear_negotiation_b();
    EXPECT_EQ(chosen(), 1);
    t = {};
    t.player_id = ids[22];
    ASSERT_TRUE(sim_set_negotiation_a(PersonnelRequest{ids[22], 7, kSourceTrial, 18, 2, {}}));
    EXPECT_EQ(chosen(), 0);
}

// A loaned-in player goes back to his parent club's roster (not the pool) and his entry goes;
// the list answers in month 11 only with the filter; a released player takes his entry along.
TEST_F(SimTransferMenu, LoanedInPlayersGoBackToTheirClub) {
    SeasonState& s = sim_state();
    s.rosters[9].club_id = 9;
    LoanInEntry* table = sim_loan_table();
    ASSERT_EQ(reinterpret_cast<uint8_t*>(table) - reinterpret_cast<uint8_t*>(&s), 16 + 84680 + 308);
    table[4] = {Slot(4).player_id, 9};
    table[6] = {Slot(6).player_id, 9};
    Slot(4).flags |= 0x10000u;
    Slot(6).flags |= 0x10000u;
    int32_t out[23];
    s.date.month = 3;
    EXPECT_EQ(sim_loaned_in_players(out, 1), 0);
    EXPECT_EQ(sim_loaned_in_players(out, 0), 2);
    s.date.month = 11;
    ASSERT_EQ(sim_loaned_in_players(out, 1), 2);
    EXPECT_EQ(out[0], ids[4]);
    EXPECT_EQ(out[1], ids[6]);
    int32_t candidates[23];
    ASSERT_EQ(sim_collect_buyrental_candidates(candidates, 1), 2);
    EXPECT_EQ(candidates[1], ids[6]);
    EXPECT_EQ(candidates[2], -1);
    EXPECT_EQ(sim_loan_parent_club(ids[4]), 9);
    EXPECT_EQ(sim_loan_parent_club(ids[5]), 0);
    sim_end_loan(ids[4]);
    EXPECT_FALSE(sim_is_own_member(ids[4]));
    EXPECT_EQ(sim_loan_parent_club(ids[4]), 0);
    bool inRoster = false;
    for (const RosterEntry& e : s.rosters[9].entries) {
        inRoster = inRoster || e.player_id == ids[4];
    }
    EXPECT_TRUE(inRoster);
    for (const FreeAgentEntry& e : s.free_agents) {
        EXPECT_NE(e.player_id, ids[4]);
    }
    // Someone not on loan: nothing happens.
    sim_end_loan(ids[5]);
    EXPECT_TRUE(sim_is_own_member(ids[5]));
    // Released, the second one's entry goes with him; he goes to the pool.
    sim_release_player(ids[6], 2, 0);
    EXPECT_EQ(sim_loan_parent_club(ids[6]), 0);
    EXPECT_EQ(sim_loaned_in_players(out, 0), 0);
}

// Candidates sit at their squad slot: last contract year, not retiring (0x8000), not on loan
// (0x10000); a held talk (0x400) still counts.
TEST_F(SimTransferMenu, RenewalCandidatesByTheirSlot) {
    const struct {
        int slot;
        int years;
        uint32_t flags;
        bool listed;
    } cases[] = {{0, 1, 0, true},         {1, 2, 0, false},     {2, 1, 0x8000u, false},
                 {3, 1, 0x10000u, false}, {4, 1, 0x400u, true}, {5, 0, 0, false}};
    for (const auto& c : cases) {
        Slot(c.slot).contract_years_left = static_cast<uint8_t>(c.years);
        Slot(c.slot).flags = c.flags;
    }
    for (int k = 6; k < 10; ++k) {
        Slot(k).contract_years_left = 3;
    }
    RenewalCandidate table[23];
    std::memset(table, 0x55, sizeof table);
    EXPECT_EQ(sim_list_renewal_candidates(table), 2);
    for (const auto& c : cases) {
        EXPECT_EQ(table[c.slot].player_id, c.listed ? ids[static_cast<size_t>(c.slot)] : 0)
            << c.slot;
        if (c.listed) {
            EXPECT_GE(table[c.slot].years, 0);
            EXPECT_GT(table[c.slot].salary, 0);
        }
    }
    EXPECT_EQ(table[22].player_id, 0);
}

// A full squad cannot take a candidate: no place, and neither quota flag (they were read
// unset before).
TEST_F(SimTransferMenu, AFullSquadReportsNoQuotaFlags) {
    for (int k = 10; k < 23; ++k) {
        sim_build_member_from_master(Slot(k), sim_player_master(ids[static_cast<size_t>(k)]));
    }
    ASSERT_EQ(sim_free_squad_places(), 0);
    EXPECT_EQ(sim_squad_player_count(), 23);
    for (int32_t garbage : {0, 0x55, -1}) {
        int32_t a = garbage;
        int32_t b = garbage;
        EXPECT_EQ(sim_incoming_over_limit(&a, &b, sim_player_master(ids[25])), 1);
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
    }
    Slot(22) = {};
    int32_t a = 1;
    int32_t b = 1;
    EXPECT_EQ(sim_incoming_over_limit(&a, &b, sim_player_master(ids[25])), 0);
    EXPECT_EQ(sim_check_foreign_quota(&a, &b, sim_player_master(ids[25]), 0, 0), 1);
}

TEST(SimTransferRules, ReleasableFlags) {
    const struct {
        uint32_t flags;
        bool releasable;
    } cases[] = {{0, true},          {0x10000u, true},     {0x400u, true},  {0x80u, false},
                 {0x2000u, false},   {0x10000000u, false}, {0x800u, false}, {0x20000u, false},
                 {0x8000u, true},    {0x4000u, false},     {0x1000u, true}, {0x200u, false},
                 {0x40000000u, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(sim_member_releasable(c.flags), c.releasable) << std::hex << c.flags;
    }
}

}  // namespace
