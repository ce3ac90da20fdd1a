// Agreed signings before they arrive (squad room and quotas, add and cancel, the exchange
// hand-over), the season's rookies and the promotion of a youth candidate.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_personnel_steps.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_youth.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Copies of the posted report records. The bytes are copied since a poster such as the youth
// training builds its record in a local array that is gone after the call.
std::vector<std::vector<uint8_t>> gNotices;
void keepNotice(const uint8_t* record) {
    gNotices.emplace_back(record, record + kSimReportSize);
}
void noAge() {}

// A season with the own club of country 1 and no computer rosters: every player is new.
class SimAgreement : public ::testing::Test {
  protected:
    void SetUp() override { Start(simtables::defaultWorld()); }
    // Kept apart from SetUp so that a test can tear the season down and start again with other
    // tables. The memory manager comes up before the archive is loaded, and the club and player
    // lookups follow the archive.
    void Start(const simtables::World& world) {
        host::resetPlatform();
        GetMemoryManager().Init();
        archive = std::make_unique<LoadedArchive>(world);
        ASSERT_EQ(archive->status, kSimArchiveOk);
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        SeasonState& s = sim_state();
        s.own.club_record = *sim_club_record(1);
        s.own.squad.club_id = kSimOwnClubAlias;
        // Relations and knowledge start at 64, away from both ends of a byte, so a rise and its
        // undoing show as exact differences.
        std::memset(s.own.club_bytes, 64, sizeof s.own.club_bytes);
        std::memset(s.own.step_bytes, 64, sizeof s.own.step_bytes);
        sim_work_alloc();
        sim_set_archive_slot(5, &missionWord);
        gNotices.clear();
        sim_set_report_sink(keepNotice, noAge);
        // Ids whose master record answers another id are gaps and are skipped. The rest fall into
        // three pools in rising id order, from which the tests pick by index.
        for (int id = 1; id < 2000; ++id) {
            const PlayerMaster* p = sim_player_master(id);
            if (p->player_id != id) {
                continue;
            }
            const bool home = sim_player_is_domestic(id, kSimOwnClubAlias);
            (home ? domestic : sim_master_is_regional(p) ? special : foreign).push_back(id);
        }
        // Tests index as far as domestic[27] and foreign[7], and take the last of a pool as an
        // outsider, so smaller pools would break their picks.
        ASSERT_GE(domestic.size(), 30u);
        ASSERT_GE(foreign.size(), 10u);
        ASSERT_GE(special.size(), 3u);
    }
    void TearDown() override {
        sim_set_report_sink(flow_notice_add, flow_notice_age);
        // Work memory that a tested call took and did not give back shows up here.
        EXPECT_EQ(sim_work_taken(), 0);
        // The slot points at a member of this fixture, so it is emptied before the fixture is
        // destroyed.
        sim_set_archive_slot(5, nullptr);
        sim_work_free();
        archive.reset();
        GetMemoryManager().Term();
    }
    // Fills own slots from `first` with the ids.
    static void Members(int first, const std::vector<int>& ids, int count) {
        // Slots outside the given run keep their contents; a test that needs an exact squad clears
        // it first.
        for (int k = 0; k < count; ++k) {
            SquadMember& m = sim_state().own.squad.members[first + k];
            sim_build_member_from_master(m, sim_player_master(ids[static_cast<size_t>(k)]));
        }
    }
    std::unique_ptr<LoadedArchive> archive;
    uint32_t missionWord = 0;
    std::vector<int> domestic, foreign, special;
};

TEST_F(SimAgreement, SquadRoomByQuota) {
    struct Case {
        int foreigners;  // foreign members in the squad
        int specials;    // special-country members in the squad
        // Numbers already pending, counted on top of the squad: three foreigners and pendingA 1
        // block a foreigner just like four do, and pendingB does the same for the special players.
        int pendingA;
        int pendingB;
        bool flag4;
        int kind;  // 0 domestic, 1 foreign, 2 special
        bool room;
        int blocks[2];
    };
    // Four foreigners are the quota, and one special member may come on top; flag 4 lifts the
    // first limit. The largest squad here has 18 members, so it is the quota that decides and not
    // the 23 slots. Eight foreigners still leave room for a domestic player.
    const Case cases[] = {
        {0, 0, 0, 0, false, 0, true, {0, 0}},  {3, 0, 0, 0, false, 1, true, {0, 0}},
        {4, 0, 0, 0, false, 1, false, {1, 0}}, {3, 0, 1, 0, false, 1, false, {1, 0}},
        {4, 0, 0, 0, true, 1, true, {0, 0}},   {4, 0, 0, 0, false, 2, true, {0, 0}},
        {4, 1, 0, 0, false, 2, false, {0, 1}}, {4, 0, 0, 1, false, 2, false, {0, 1}},
        {8, 0, 0, 0, false, 0, true, {0, 0}},
    };
    for (const Case& c : cases) {
        std::memset(sim_state().own.squad.members, 0, sizeof sim_state().own.squad.members);
        std::memset(sim_state().own.game_flags, 0, sizeof sim_state().own.game_flags);
        if (c.flag4) {
            sim_game_flag_set(4);
        }
        Members(0, domestic, 10);
        Members(10, foreign, c.foreigners);
        Members(10 + c.foreigners, special, c.specials);
        // The candidate comes from the back of the pool while Members takes from the front, so he
        // is not in the squad yet.
        const std::vector<int>& pool = c.kind == 0 ? domestic : c.kind == 1 ? foreign : special;
        const PlayerMaster* p = sim_player_master(pool.back());
        // The 7s show that both entries are written, even when there is room and they must become
        // 0.
        int32_t blocks[2] = {7, 7};
        EXPECT_EQ(sim_squad_has_room(blocks, p, c.pendingA, c.pendingB), c.room)
            << c.foreigners << " " << c.specials << " " << c.kind;
        EXPECT_EQ(blocks[0], c.blocks[0]);
        EXPECT_EQ(blocks[1], c.blocks[1]);
    }
    // A full squad has no room for anyone.
    Members(0, domestic, 23);
    EXPECT_FALSE(sim_squad_has_room(nullptr, sim_player_master(domestic[24]), 0, 0));
    EXPECT_EQ(sim_squad_free_slots(), 0);
}

TEST_F(SimAgreement, AgreementsThatDoNotAllFit) {
    Members(0, domestic, 18);
    Members(18, foreign, 3);  // 2 free slots, quota 4: one more foreigner
    // True from sim_agreements_fit means that the agreements do not fit. This one makes the fourth
    // foreigner and the 22nd of 23 members, so a fifth foreigner breaks the quota while a domestic
    // extra takes the last slot.
    AgreementEntry g{};
    g.player_id = foreign[5];
    g.source = kSourceNew;
    ASSERT_GE(sim_agreement_add(g), 0);
    int32_t blocks[2];
    EXPECT_FALSE(sim_agreements_fit(blocks, nullptr));
    EXPECT_TRUE(sim_agreements_fit(blocks, sim_player_master(foreign[6])));  // quota full
    EXPECT_EQ(blocks[0], 1);
    EXPECT_FALSE(sim_agreements_fit(blocks, sim_player_master(domestic[25])));
    g.player_id = domestic[26];
    ASSERT_GE(sim_agreement_add(g), 0);
    // Two agreements fill the two slots: no room for an extra one.
    EXPECT_FALSE(sim_agreements_fit(blocks, nullptr));
    // Now the slots run out, not the quota: 21 members and two agreements make 23, and the extra
    // player would be the 24th.
    EXPECT_TRUE(sim_agreements_fit(blocks, sim_player_master(domestic[27])));
}

TEST_F(SimAgreement, AddMarksAndCancelUndoes) {
    SeasonState& s = sim_state();
    const int poolPlayer = domestic[0];
    sim_pool_put(poolPlayer, 20, 2, 0);
    // Set beforehand so that the agreement is seen to replace the request mark: the flags must
    // then equal kRosterAgreed exactly.
    s.free_agents[0].flags = kRosterRequested;
    FillRosterFromMaster(6);
    const int rosterPlayer = s.rosters[6].entries[2].player_id;
    const int relation = s.own.club_bytes[6];  // 64 at the start
    const int region = sim_country_region(sim_club_record(6)->country_id);
    const int knowledge = s.own.step_bytes[region];
    Members(0, domestic, 5);

    AgreementEntry a{};
    a.player_id = poolPlayer;
    a.source = kSourcePool;
    AgreementEntry b{};
    b.player_id = rosterPlayer;
    b.source = kSourceRoster;
    b.source_club = 6;
    b.region_knowledge = 1;
    b.exchange_player = s.own.squad.members[1].player_id;
    EXPECT_EQ(sim_agreement_add(a), 0);
    EXPECT_EQ(sim_agreement_add(b), 1);
    EXPECT_EQ(s.free_agents[0].flags, kRosterAgreed);
    EXPECT_NE(s.rosters[6].entries[2].flags & kRosterAgreed, 0u);
    // The roster deal raises the club relation from 64 to 74 and the region knowledge from 64 to
    // 68; cancelling must bring back 64 in both.
    EXPECT_EQ(s.own.club_bytes[6], relation + 10);
    EXPECT_EQ(s.own.step_bytes[region], knowledge + 4);
    EXPECT_NE(s.own.squad.members[1].flags & 0x2000u, 0u);
    AgreementEntry copy[kSimAgreementSlots];
    EXPECT_EQ(sim_agreements_copy(copy), 2);

    // Cancelled in reverse order, each by its entry and not by its slot. The pool player ends with
    // no mark at all: his earlier request does not come back.
    sim_agreement_cancel(b);
    sim_agreement_cancel(a);
    EXPECT_EQ(s.free_agents[0].flags, 0u);
    EXPECT_EQ(s.rosters[6].entries[2].flags & kRosterAgreed, 0u);
    EXPECT_EQ(s.own.club_bytes[6], relation);
    EXPECT_EQ(s.own.step_bytes[region], knowledge);
    EXPECT_EQ(s.own.squad.members[1].flags & 0x2000u, 0u);
    EXPECT_EQ(sim_agreements_copy(copy), 0);

    // A full list and an invalid player are refused.
    for (int k = 0; k < kSimAgreementSlots; ++k) {
        a.player_id = domestic[static_cast<size_t>(10 + k)];
        // The answer of a successful add is the slot taken, which counts up from 0 in the emptied
        // list.
        EXPECT_EQ(sim_agreement_add(a), k);
    }
    a.player_id = domestic[20];
    EXPECT_EQ(sim_agreement_add(a), -1);
    a.player_id = 0;
    EXPECT_EQ(sim_agreement_add(a), -1);
}

TEST_F(SimAgreement, ExchangeMemberJoinsTheClubAtTheMonthStart) {
    SeasonState& s = sim_state();
    FillRosterFromMaster(6);
    // Three places are emptied so that the roster of club 6 can take the leaving member in.
    s.rosters[6].entries[20] = RosterEntry{};
    s.rosters[6].entries[21] = RosterEntry{};
    s.rosters[6].entries[22] = RosterEntry{};
    const int rosterPlayer = s.rosters[6].entries[0].player_id;
    Members(0, domestic, 5);
    const int leaving = s.own.squad.members[3].player_id;
    AgreementEntry g{};
    g.player_id = rosterPlayer;
    g.source = kSourceRoster;
    g.source_club = 6;
    g.exchange_player = leaving;
    ASSERT_GE(sim_agreement_add(g), 0);
    sim_agreements_hand_over();
    EXPECT_FALSE(sim_is_own_member(leaving));
    bool joined = false;
    for (const RosterEntry& e : s.rosters[6].entries) {
        joined = joined || e.player_id == leaving;
    }
    EXPECT_TRUE(joined);
    // With the exchange player zeroed the second hand-over has nobody to move, and no further
    // member leaves the squad.
    EXPECT_EQ(sim_agreement_list()[0].exchange_player, 0);
    sim_agreements_hand_over();  // nothing more to hand over
    // Five members less the one handed over are 4, and 23 slots less 4 are 19.
    EXPECT_EQ(sim_squad_free_slots(), 19);
}

// Fills all 32 rows of raw table 70 with the same 16 weights, so the outcome does not depend on
// which row a draw reads. The index of a weight is the class it stands for.
simtables::World RookieWorld(std::vector<uint8_t> weights) {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t{16, {}};
    for (int r = 0; r < 32; ++r) {
        t.rows.push_back(weights);
    }
    w.raw[70] = t;
    return w;
}

TEST_F(SimAgreement, RookiesOfTheDrawnClasses) {
    struct Case {
        std::vector<uint8_t> weights;
        std::set<int> classes;  // classes a rookie may have
        int star;               // the star classes' rookies are marked 2
        int good;
    };
    const Case cases[] = {
        {{0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {3}, 3, -1},
        {{0, 0, 0, 0, 0, 60, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {5, 6}, 5, -1},
        {{0, 0, 50, 0, 30, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0}, {2, 4, 8}, 4, 2},
        {std::vector<uint8_t>(16, 0), {0}, -1, -1},  // every draw fails: class 0
    };
    for (const Case& c : cases) {
        // The tables are fixed at the start of a season, so each case ends the running one and
        // starts another; the fixture's own TearDown closes the last.
        TearDown();
        Start(RookieWorld(c.weights));
        const int n = sim_rookies_draw();
        ASSERT_GT(n, 0);
        EXPECT_LE(n, 5);
        const YouthRecord& y = sim_state().own.youth_record;
        std::set<int> ids;
        for (int i = 0; i < n; ++i) {
            const PlayerMaster* p = sim_player_master(y.members[i].player_id);
            EXPECT_EQ(c.classes.count(p->exp_grade), 1u) << p->exp_grade;
            EXPECT_EQ(p->country_id, 1);
            EXPECT_EQ(y.members[i].age, 16);
            // From `star` upward a rookie is marked 2, the class `good` is marked 1 and the rest
            // 0; -1 turns a mark off. In the third case class 2 gets 1, and classes 4 and 8 get 2.
            const int expected = p->exp_grade >= c.star && c.star >= 0 ? 2
                                 : p->exp_grade == c.good              ? 1
                                                                       : 0;
            EXPECT_EQ(y.growth[i].star_class, expected) << p->exp_grade;
            ids.insert(p->player_id);
        }
        EXPECT_EQ(static_cast<int>(ids.size()), n);
        ASSERT_EQ(gNotices.size(), 1u);
        // One notice covers the whole draw: kind 22 in the first word and the number of rookies in
        // the third.
        int32_t head[3];
        std::memcpy(head, gNotices[0].data(), sizeof head);
        EXPECT_EQ(head[0], 22);
        EXPECT_EQ(head[2], n);
    }
}

// With every youth slot taken the draw answers 0 and posts no notice either.
TEST_F(SimAgreement, FullYouthSquadTakesNoRookie) {
    YouthRecord& y = sim_state().own.youth_record;
    for (int i = 0; i < kSimYouthMembers; ++i) {
        sim_build_member(y.members[i], sim_player_master(domestic[static_cast<size_t>(i)]), 16);
    }
    EXPECT_EQ(sim_rookies_draw(), 0);
    EXPECT_TRUE(gNotices.empty());
}

TEST_F(SimAgreement, PromotedCandidateArrivesWithTheMonth) {
    SeasonState& s = sim_state();
    Members(0, domestic, 20);
    YouthRecord& y = s.own.youth_record;
    // Candidate 4 plays like the squad's first member, candidate 7 has no ability at all.
    const int rookie = domestic[25];
    // A copy of a squad member meets the bar of the weakest rating minus 15, and a new id makes
    // him a different player; the zeroed copy in slot 7 falls below it.
    y.members[4] = s.own.squad.members[0];
    y.members[4].player_id = rookie;
    y.members[7] = s.own.squad.members[0];
    y.members[7].player_id = domestic[26];
    std::memset(y.members[7].params, 0, sizeof y.members[7].params);
    std::memset(y.members[7].param_values, 0, sizeof y.members[7].param_values);
    int32_t list[kSimYouthMembers];
    ASSERT_EQ(sim_youth_promotable(list), 1);
    EXPECT_EQ(list[0], 4);
    EXPECT_EQ(sim_youth_promote(4), 1);
    EXPECT_EQ(sim_youth_promote(4), 0);   // agreed already
    EXPECT_EQ(sim_youth_promote(99), 0);  // clamped to 14: empty
    const AgreementEntry& g = sim_agreement_list()[0];
    EXPECT_EQ(g.source, kSourceYouth);
    EXPECT_EQ(g.salary, 480);
    EXPECT_EQ(g.years, 1);
    EXPECT_NE(y.growth[4].candidate_flags & kSimYouthPromotionAgreed, 0u);
    // Until this call the promotion is an agreement and a mark on the growth slot; arriving moves
    // him into the squad on the agreed salary and empties both the member slot and its mark.
    sim_agreements_arrive();
    const SquadMember* m = sim_own_member_by_player(rookie);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->salary, 480);
    EXPECT_EQ(y.members[4].player_id, 0);
    EXPECT_EQ(y.growth[4].candidate_flags, 0u);
}

TEST_F(SimAgreement, CandidatesLeaveAfterTwoSeasonsOrPastEighteen) {
    YouthRecord& y = sim_state().own.youth_record;
    struct Case {
        int age;
        int seasons;
        bool agreed;
        bool stays;
    };
    // He stays when agreed, or when under 18 with fewer than two seasons. The age before the
    // birthday counts: at 17 he stays and turns 18 in the same call, at 18 he goes.
    const Case cases[] = {{16, 0, false, true},  {16, 1, false, true}, {16, 2, false, false},
                          {18, 0, false, false}, {17, 0, false, true}, {18, 2, true, true}};
    int slot = 0;
    for (const Case& c : cases) {
        sim_build_member(y.members[slot], sim_player_master(domestic[static_cast<size_t>(slot)]),
                         c.age);
        y.growth[slot].seasons_as_candidate = static_cast<uint8_t>(c.seasons);
        if (c.agreed) {
            AgreementEntry g{};
            g.player_id = y.members[slot].player_id;
            g.source = kSourceYouth;
            sim_agreement_add(g);
        }
        ++slot;
    }
    sim_personnel_year_end();
    for (int i = 0; i < slot; ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(sim_is_valid_player_id(y.members[i].player_id), c.stays) << i;
        if (c.stays) {
            EXPECT_EQ(y.members[i].age, c.age + 1);
            EXPECT_EQ(y.growth[i].seasons_as_candidate, c.seasons + 1);
        }
    }
}

// The season state's step lists: the step's sold list {player, club} x 3 at step scratch 116
// (state 371024) with its count byte at 140; the own club's season transfer lists at state
// 100316, six arrivals then six departures, {player, club} each.
int32_t StateWord(int offset) {
    // Read by raw offset and not through a field, so the test also pins where the lists lie in the
    // state.
    int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&sim_state()) + offset, 4);
    return v;
}
constexpr int kSoldList = 371024 + 116;
// Three pairs of 8 bytes fill 116 to 139, which puts the count byte at 140.
constexpr int kSoldCount = 371024 + 140;
constexpr int kArrivals = 100316;
// Six arrivals of 8 bytes each come first, hence 48.
constexpr int kDepartures = 100316 + 48;

// Accepted offers are carried out in slot order: the fee and the contract paid off are income
// of category 7, the buyer signs him, and he enters the season's departures and the step's sold
// list, which keeps him although he has left the squad; a full sold list takes no more.
class SimSales : public SimAgreement, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(SimSales, FillTheStepsSoldListAndTheDepartures) {
    const uint8_t preset = GetParam();
    {
        SeasonState& s = sim_state();
        FillRosterFromMaster(6);
        FillRosterFromMaster(7);
        Members(0, domestic, 6);
        uint8_t& soldCount = reinterpret_cast<uint8_t*>(&s)[kSoldCount];
        // With 3 the list counts as full from the start, although its entries are zero; that lets
        // the test see whether anything is written.
        soldCount = preset;
        const int first = s.own.squad.members[1].player_id;
        const int second = s.own.squad.members[2].player_id;
        const int refused = s.own.squad.members[3].player_id;
        // The fifth value separates the offers: those with 4 are carried out, the one with 5 is
        // passed over. It sits between the two sales, so the lists must close up without a gap.
        sim_offer_entry(0) = OfferEntry{first, 6, 2, 1000, 4, 0, 200};
        sim_offer_entry(1) = OfferEntry{refused, 6, 2, 700, 5, 0, 0};
        sim_offer_entry(2) = OfferEntry{second, 7, 2, 300, 4, 0, 0};
        sim_offer_execute_sales();
        EXPECT_FALSE(sim_is_own_member(first));
        EXPECT_FALSE(sim_is_own_member(second));
        EXPECT_TRUE(sim_is_own_member(refused));
        // 1000 and 200 for the first sale and 300 for the second; the 700 of the refused offer is
        // not booked.
        EXPECT_EQ(sim_funds_category_total(7), 1500);
        EXPECT_EQ(StateWord(kDepartures), first);
        EXPECT_EQ(StateWord(kDepartures + 4), 6);
        EXPECT_EQ(StateWord(kDepartures + 8), second);
        EXPECT_EQ(StateWord(kDepartures + 12), 7);
        EXPECT_EQ(StateWord(kDepartures + 16), 0);
        if (preset == 0) {
            EXPECT_EQ(soldCount, 2);
            EXPECT_EQ(StateWord(kSoldList), first);
            EXPECT_EQ(StateWord(kSoldList + 4), 6);
            EXPECT_EQ(StateWord(kSoldList + 8), second);
            EXPECT_EQ(StateWord(kSoldList + 12), 7);
            EXPECT_EQ(StateWord(kSoldList + 16), 0);
        } else {
            EXPECT_EQ(soldCount, 3);
            EXPECT_EQ(StateWord(kSoldList), 0);
        }
        // A second run finds the sold players gone: nothing more is booked or listed.
        sim_offer_execute_sales();
        EXPECT_EQ(sim_funds_category_total(7), 1500);
        EXPECT_EQ(soldCount, preset == 0 ? 2 : 3);
    }
}
// An empty sold list, and one already full.
INSTANTIATE_TEST_SUITE_P(SoldListCount, SimSales, ::testing::Values(uint8_t{0}, uint8_t{3}));

// A roster player who arrives outright enters the season's arrivals {player, club}; one who
// comes on loan does not.
TEST_F(SimAgreement, ArrivalsFromRostersEnterTheSeasonsArrivals) {
    SeasonState& s = sim_state();
    FillRosterFromMaster(6);
    Members(0, domestic, 5);
    const int bought = s.rosters[6].entries[0].player_id;
    const int loaned = s.rosters[6].entries[1].player_id;
    AgreementEntry g{};
    g.player_id = bought;
    g.source = kSourceRoster;
    g.source_club = 6;
    g.years = 2;
    g.salary = 900;
    ASSERT_GE(sim_agreement_add(g), 0);
    // The entry is reused with the same club and terms, so it is the loan that keeps the second
    // player out of the arrivals.
    g.player_id = loaned;
    g.loan = 1;
    ASSERT_GE(sim_agreement_add(g), 0);
    sim_agreements_arrive();
    ASSERT_TRUE(sim_is_own_member(bought));
    ASSERT_TRUE(sim_is_own_member(loaned));
    EXPECT_EQ(StateWord(kArrivals), bought);
    EXPECT_EQ(StateWord(kArrivals + 4), 6);
    EXPECT_EQ(StateWord(kArrivals + 8), 0);
    EXPECT_EQ(StateWord(kDepartures), 0);
}

// An edit player who leaves the squad leaves the game: his master record is cleared (so the
// hub can take a new one) and he goes to no list; another member's departure keeps the
// records.
TEST_F(SimAgreement, DepartingEditPlayerTakesHisMasterRecord) {
    SeasonState& s = sim_state();
    Members(0, domestic, 4);
    s.own.edit_player = *reinterpret_cast<const EditPlayerRecord*>(
        sim_player_master(s.own.squad.members[0].player_id));
    s.own.edit_player.player_id = 0xffff;
    s.own.edit_player_2 = s.own.edit_player;
    s.own.edit_player_2.player_id = 55535;
    s.own.squad.members[0].player_id = 0xffff;
    s.own.squad.members[1].player_id = 55535;
    const int plain = s.own.squad.members[2].player_id;
    sim_member_depart(plain, 2, 0);
    EXPECT_TRUE(sim_has_edit_player_a());
    EXPECT_TRUE(sim_has_edit_player_b());
    // The plain player shows the usual way out, into the first free agent place, and leaves both
    // edit records alone.
    EXPECT_EQ(s.free_agents[0].player_id, plain);
    sim_member_depart(0xffff, 2, 0);
    EXPECT_FALSE(sim_is_own_member(0xffff));
    EXPECT_FALSE(sim_has_edit_player_a());
    EXPECT_EQ(s.own.edit_player.player_id, 0);
    EXPECT_EQ(s.own.edit_player.country_id, 0);
    EXPECT_TRUE(sim_has_edit_player_b());
    sim_member_depart(55535, 4, 0);
    EXPECT_FALSE(sim_has_edit_player_b());
    // Place 1 behind the plain player is still empty, so neither edit player entered the pool.
    EXPECT_EQ(s.free_agents[1].player_id, 0);
    EXPECT_EQ(sim_released_list()[0].player_id, 0);
}

// An edit player offered from the hub waits in his member image (0xffff at state offset 393592,
// 55535 at 394032 with the face image at 394480) under a contract request {source 64, his age,
// club 0, mode 2}; agreed, he is in the game and cannot be offered again; arriving, he joins
// from his image, which is cleared.
TEST_F(SimAgreement, EditPlayerOfferWaitsInItsMemberImageAndArrivesFromIt) {
    const struct {
        int id;
        size_t image;
    } kinds[] = {{0xffff, 393592}, {55535, 394032}};
    // The pattern gives neighbouring bytes different values, so a shifted or partly copied face
    // fails the comparison.
    std::vector<uint8_t> face(46080);
    for (size_t i = 0; i < face.size(); ++i) {
        face[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    for (const auto& k : kinds) {
        SeasonState& s = sim_state();
        std::memset(s.own.squad.members, 0, sizeof s.own.squad.members);
        Members(0, domestic, 10);
        const auto* base = reinterpret_cast<const uint8_t*>(&s);
        SquadMember member{};
        sim_build_member_from_master(member, sim_player_master(domestic[20]));
        member.age = 24;
        // 77 is the value to follow: it must turn up in the image, in the negotiation and in the
        // squad, which shows that the changed member is carried through all three.
        member.params[0] = 77;
        member.shirt_number = 0;
        EditPlayerRecord record =
            *reinterpret_cast<const EditPlayerRecord*>(sim_player_master(domestic[20]));
        const bool b = k.id == 55535;
        ASSERT_TRUE(b ? sim_take_edit_player_b(member, record, face.data())
                      : sim_take_edit_player_a(member, record))
            << k.id;
        SquadMember image;
        std::memcpy(&image, base + k.image, sizeof image);
        EXPECT_EQ(image.player_id, k.id);
        EXPECT_EQ(image.params[0], 77);
        EXPECT_EQ(image.flags & 0x800u, 0x800u);  // the contract request's mark
        EXPECT_EQ(sim_player_master(k.id)->player_id, k.id);
        if (b) {
            EXPECT_EQ(std::memcmp(base + 394480, face.data(), face.size()), 0);
        }
        const PersonnelRequest& r = sim_request(1);
        EXPECT_EQ(r.player_id, k.id);
        EXPECT_EQ(r.source, 64);
        EXPECT_EQ(r.age, 24);
        EXPECT_EQ(r.club_id, 0);
        EXPECT_EQ(r.mode, 2);
        EXPECT_FALSE(sim_edit_player_in_game(k.id));
        // The negotiation sees him as his image.
        EXPECT_EQ(sim_member_of_any_player(k.id, 24)->params[0], 77);

        AgreementEntry g{};
        g.player_id = k.id;
        g.source = 64;
        g.age = 24;
        g.years = 3;
        g.salary = 1200;
        ASSERT_GE(sim_agreement_add(g), 0);
        std::memcpy(&image, base + k.image, sizeof image);
        // The mask covers both marks: agreeing takes away 0x800, the request, and sets 0x4000, and
        // cancelling leaves neither.
        EXPECT_EQ(image.flags & 0x4800u, 0x4000u);
        EXPECT_TRUE(sim_edit_player_in_game(k.id));
        EXPECT_FALSE(b ? sim_take_edit_player_b(member, record, face.data())
                       : sim_take_edit_player_a(member, record));
        sim_agreement_cancel(g);
        std::memcpy(&image, base + k.image, sizeof image);
        EXPECT_EQ(image.flags & 0x4800u, 0u);
        EXPECT_FALSE(sim_edit_player_in_game(k.id));
        ASSERT_GE(sim_agreement_add(g), 0);

        sim_agreements_arrive();
        const SquadMember* joined = sim_own_member_ptr(k.id);
        ASSERT_NE(joined, nullptr) << k.id;
        // The ability comes from the image, the years and salary from the agreement.
        EXPECT_EQ(joined->params[0], 77);
        EXPECT_EQ(joined->contract_years_left, 3);
        EXPECT_EQ(joined->salary, 1200);
        EXPECT_EQ(joined->flags & 0x4000u, 0u);
        // 440 bytes is the room of one image: 393592 + 440 is 394032, where the second begins.
        EXPECT_TRUE(
            std::all_of(base + k.image, base + k.image + 440, [](uint8_t v) { return v == 0; }));
        EXPECT_TRUE(sim_edit_player_in_game(k.id));
        EXPECT_FALSE(b ? sim_take_edit_player_b(member, record, face.data())
                       : sim_take_edit_player_a(member, record));
        // His departure empties slot 10, the one behind the ten members, and takes him out of the
        // game, so the next round starts without him.
        sim_member_depart(k.id, 2, 0);
        EXPECT_EQ(sim_state().own.squad.members[10].player_id, 0);
        EXPECT_FALSE(sim_edit_player_in_game(k.id));
    }
}

}  // namespace
