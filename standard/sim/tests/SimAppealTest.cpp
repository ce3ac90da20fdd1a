// The club's appeal factors: answers by factor over a scripted own club, the pick and the
// strong flags, the squad a player is measured against, roles and rating levels.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "standard/sim/sim_appeal.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_turnover.h"
#include "standard/sim/sim_year_record.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

constexpr int kOwn = 226;

struct Club : SeasonWorld {
    Club() {
        SquadRecord& squad = sim_state().own.squad;
        squad.club_id = kOwn;
        sim_state().div2[0] = kOwn;
        // Four own members from the first valid master rows.
        int slot = 0;
        for (int id = 1; id < 14320 && slot < 4; ++id) {
            const PlayerMaster* p = sim_player_master(id);
            if (p->player_id == id && sim_free_agent_entry(id)->player_id != id) {
                sim_build_member(squad.members[slot], p, 26);
                players[slot++] = id;
            }
        }
    }
    static SquadMember& Own(int slot) { return sim_state().own.squad.members[slot]; }
    int players[4] = {};
};

void AwardList(int ago, int index, int player) {
    uint8_t* r = reinterpret_cast<uint8_t*>(sim_history_record_ago(ago));
    std::memcpy(r + kSimAwardWinnersOffset + 4 * index, &player, 4);
}

TEST(SimAppealTest, FactorIdsOutsideTheListGiveNothing) {
    Club club;
    sim_personal(0).season_marks = 0x80;  // factor 37 applies
    EXPECT_GT(sim_appeal_factor(37, kOwn, club.players[0]), 0);
    for (int f : {40, 41, 1000, -1}) {
        EXPECT_EQ(sim_appeal_factor(f, kOwn, club.players[0]), 0) << f;
    }
}

// Status word C of own slot 0 drives three factors: 32 (0x10, strong only while season flag
// 0x200000 is clear), 33 (appearances, month above 6, byte 20 at least half of them; strong
// with 4 or 8) and 37 (0x80; strong when T reaches his season mean rating).
struct MarkedMember : Club {
    MarkedMember() {
        sim_personal(0).season_marks = 0x10 | 0x80;
        sim_history_flag_set(0x200000);
        sim_state().date.month = 7;
        uint8_t* entry = sim_current_season_entry(0);
        entry[5] = 2;   // appearances
        entry[8] = 0;   // mean rating
        entry[20] = 1;  // half of the appearances
    }
};

TEST(SimAppealTest, MarkedMemberAnswersByFactor) {
    MarkedMember club;
    const int p = club.players[0];
    EXPECT_EQ(sim_appeal_factor(32, kOwn, p), 1);
    EXPECT_EQ(sim_appeal_factor(33, kOwn, p), 1);
    EXPECT_EQ(sim_appeal_factor(37, kOwn, p), 2);
    sim_current_season_entry(0)[8] = 100;  // above every T
    EXPECT_EQ(sim_appeal_factor(37, kOwn, p), 1);
    sim_current_season_entry(0)[20] = 0;
    EXPECT_EQ(sim_appeal_factor(33, kOwn, p), 0);
    sim_current_season_entry(0)[20] = 1;
    sim_state().date.month = 6;
    EXPECT_EQ(sim_appeal_factor(33, kOwn, p), 0);
    sim_state().date.month = 7;
    sim_personal(0).season_marks |= 0x8;
    EXPECT_EQ(sim_appeal_factor(33, kOwn, p), 2);
}

TEST(SimAppealTest, PickKeepsWhatFollowsTheLastStrongFactor) {
    MarkedMember club;
    const int p = club.players[0];
    // Answers 1, 2, 1: the pick is among the 2 and the last 1, never the first 1.
    int32_t list[40];
    std::fill(list, list + 40, -1);
    list[3] = 32;
    list[10] = 37;
    list[20] = 33;
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) {
        sim_draw_step_seeds();
        const int pick = sim_appeal_pick(list, 40, kOwn, p);
        EXPECT_TRUE(pick == 37 || pick == 33) << pick;
        seen.insert(pick);
        EXPECT_EQ(sim_appeal_pick(list, 40, kOwn, p), pick);  // the same within a step
    }
    EXPECT_EQ(seen.size(), 2u);
    // A strong factor last leaves it alone.
    list[10] = 33;
    list[20] = 37;
    EXPECT_EQ(sim_appeal_pick(list, 40, kOwn, p), 37);
    // Nothing applies: -1.
    const int32_t none[3] = {-1, 40, 10 + 1000};
    EXPECT_EQ(sim_appeal_pick(none, 3, kOwn, p), -1);

    uint8_t flags[4] = {9, 9, 9, 9};
    const int32_t ids[4] = {32, 37, 33, 40};
    sim_appeal_strong_flags(flags, ids, 4, kOwn, p);
    EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{0, 1, 0, 0}));
    int answers[4] = {9, 9, 9, 9};
    sim_appeal_factors(answers, ids, 4, kOwn, p);
    EXPECT_EQ(std::vector<int>(answers, answers + 4), (std::vector<int>{1, 2, 1, 0}));
}

// Factor 0 applies when his club's class is below the own one: a free agent is measured by
// club 30's squad, a computer club's player by his club's; the work records are released.
TEST(SimAppealTest, FreeAgentIsMeasuredAgainstClub30) {
    Club club;
    sim_state().own.squad.club_level = 31;
    FreeAgentEntry& agent = sim_state().free_agents[0];
    for (int id = club.players[3] + 1; id < 14320 && agent.player_id == 0; ++id) {
        if (sim_player_master(id)->player_id == id) {
            agent = {id, 25, {}, 0};
        }
    }
    ASSERT_TRUE(sim_is_valid_player_id(agent.player_id));
    ClubRoster& thirty = sim_state().rosters[30];
    thirty.club_id = 30;
    thirty.club_level = 0;
    EXPECT_GT(sim_appeal_factor(0, 0, agent.player_id), 0);
    EXPECT_FALSE(sim_match_squads_in_use());
    thirty.club_level = 31;
    EXPECT_EQ(sim_appeal_factor(0, 0, agent.player_id), 0);

    const int other = kSimDefaultDiv1[0];
    FillRosterFromMaster(other);
    ClubRoster& roster = sim_state().rosters[other];
    int theirs = 0;
    for (const RosterEntry& e : roster.entries) {
        if (theirs == 0 && sim_is_valid_player_id(e.player_id) && !sim_is_own_member(e.player_id)) {
            theirs = e.player_id;
        }
    }
    ASSERT_NE(theirs, 0);
    roster.club_level = 0;
    EXPECT_GT(sim_appeal_factor(0, other, theirs), 0);
    roster.club_level = 31;
    EXPECT_EQ(sim_appeal_factor(0, other, theirs), 0);
    EXPECT_FALSE(sim_match_squads_in_use());
}

// Factors 10 and 15 never answer 2: 10 applies when every own member stands in the own
// manager's zone and none has a six-month link.
TEST(SimAppealTest, Factors10And15AnswerAtMostOne) {
    Club club;
    const ManagerMaster* manager = sim_manager_master_of(sim_state().own.squad.manager);
    int x = 0;
    int y = 0;
    sim_zone_point(&x, &y, manager->zone_cell);
    for (int s = 0; s < 4; ++s) {
        Club::Own(s).home_x = static_cast<uint16_t>(x);
        Club::Own(s).home_y = static_cast<uint16_t>(y);
    }
    EXPECT_EQ(sim_appeal_factor(10, kOwn, club.players[0]), 1);
    sim_personal(3).concerns = 0x80000000u;
    EXPECT_EQ(sim_appeal_factor(10, kOwn, club.players[0]), 0);
    for (int s = 0; s < 4; ++s) {
        std::memset(Club::Own(s).params, 99, sizeof Club::Own(s).params);
    }
    const int answer = sim_appeal_factor(15, kOwn, club.players[0]);
    EXPECT_TRUE(answer == 0 || answer == 1);
}

// His role: an own member holding distinction 0x1 is a regular (1), else a squad player (3);
// factor 27 wants a squad player of 25 or more.
TEST(SimAppealTest, OwnRoleFromDistinctions) {
    Club club;
    ASSERT_EQ(Club::Own(0).age, 26);
    EXPECT_GT(sim_appeal_factor(27, kOwn, club.players[0]), 0);
    sim_personal(0).distinctions = 0x1;
    EXPECT_EQ(sim_appeal_factor(27, kOwn, club.players[0]), 0);
    Club::Own(0).age = 24;
    sim_personal(0).distinctions = 0;
    EXPECT_EQ(sim_appeal_factor(27, kOwn, club.players[0]), 0);
}

TEST(SimAppealTest, RosterRoles) {
    const struct {
        uint32_t flags;
        int role;
    } cases[] = {{0, 0}, {0x2, 1}, {0x4, 2}, {0x8, 3}, {0x10, 4}, {0x12, 4}, {0x6, 1}, {0xc, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(sim_roster_role(c.flags), c.role) << c.flags;
    }
}

TEST(SimAppealTest, RatingFitsLevelByTier) {
    Club club;
    SquadMember m = Club::Own(0);
    std::memset(m.params, 99, sizeof m.params);
    for (int level : {0, 5, 13, 19, 25, 31}) {
        EXPECT_TRUE(sim_rating_fits_level(m, level)) << level;
    }
    EXPECT_FALSE(sim_rating_fits_level(m, 32));
    std::memset(m.params, 0, sizeof m.params);
    EXPECT_FALSE(sim_rating_fits_level(m, 0));
}

// Factor 29: among the three highest salaries (earlier slots keep a tie) and asking at least
// 1.3 times the highest, which must be above 0.
TEST(SimAppealTest, TopSalariesKeepEarlierSlotsOnTies) {
    Club club;
    for (int s = 0; s < 4; ++s) {
        Club::Own(s).salary = 1;
    }
    EXPECT_GT(sim_appeal_factor(29, kOwn, club.players[0]), 0);
    EXPECT_GT(sim_appeal_factor(29, kOwn, club.players[2]), 0);
    EXPECT_EQ(sim_appeal_factor(29, kOwn, club.players[3]), 0);
    Club::Own(3).salary = 2;
    EXPECT_GT(sim_appeal_factor(29, kOwn, club.players[3]), 0);
    EXPECT_EQ(sim_appeal_factor(29, kOwn, club.players[2]), 0);
    for (int s = 0; s < 4; ++s) {
        Club::Own(s).salary = 0;
    }
    EXPECT_EQ(sim_appeal_factor(29, kOwn, club.players[0]), 0);
}

// Factor 31 at the last step: the award holders are the award list without its third entry.
TEST(SimAppealTest, AwardHoldersLeaveOutTheThirdEntry) {
    Club club;
    const int p = club.players[0];
    sim_state().date.step = 95;
    sim_current_season_entry(0)[8] = 0;
    EXPECT_GT(sim_appeal_factor(31, kOwn, p), 0);
    AwardList(0, 2, p);
    EXPECT_GT(sim_appeal_factor(31, kOwn, p), 0);
    AwardList(0, 3, p);
    EXPECT_EQ(sim_appeal_factor(31, kOwn, p), 0);
    AwardList(0, 3, 0);
    AwardList(1, 12, p);
    EXPECT_EQ(sim_appeal_factor(31, kOwn, p), 2);
    sim_state().date.step = 94;
    EXPECT_EQ(sim_appeal_factor(31, kOwn, p), 0);
}

// Factor 7: 10,000 supporters and a stadium at least 90 % full, by this month's attendance
// from month 6 and by last season's average before.
TEST(SimAppealTest, FullStadiumByMonth) {
    Club club;
    const int capacity = sim_own_stadium_capacity();
    ASSERT_GT(capacity, 0);
    sim_state().own.supporter_figure = 10000;
    uint8_t* now = reinterpret_cast<uint8_t*>(sim_history_record_ago(0));
    uint8_t* last = reinterpret_cast<uint8_t*>(sim_history_record_ago(1));
    const int32_t full = (capacity * 9 + 9) / 10;
    const int32_t short_of = full - 1;
    std::memcpy(now + 888 + 4 * 6, &full, 4);
    std::memcpy(last + 936, &short_of, 4);
    sim_state().date.month = 6;
    EXPECT_GT(sim_appeal_factor(7, kOwn, club.players[0]), 0);
    sim_state().date.month = 5;
    EXPECT_EQ(sim_appeal_factor(7, kOwn, club.players[0]), 0);
    std::memcpy(last + 936, &full, 4);
    EXPECT_GT(sim_appeal_factor(7, kOwn, club.players[0]), 0);
    sim_state().own.supporter_figure = 9999;
    EXPECT_EQ(sim_appeal_factor(7, kOwn, club.players[0]), 0);
}

// Factors over club figures, for a computer club's player measured by his club's squad: one
// scripted change per case against a base where the factor just applies. Answers: 0, 1, 2,
// or -1 for "applies" (1 or 2).
TEST(SimAppealTest, ClubFiguresByFactor) {
    struct Case {
        const char* what;
        int factor;
        void (*change)(RosterEntry& his, ClubRoster& roster);
        int answer;
    };
    static constexpr auto none = [](RosterEntry&, ClubRoster&) {};
    const Case cases[] = {
        // 2: he is 30 or younger and his club's class is 4 or less (level byte 9).
        {"2 at 30 and class 4", 2, none, 1},
        {"2 at 31", 2, [](RosterEntry& e, ClubRoster&) { e.age = 31; }, 0},
        {"2 at class 5", 2, [](RosterEntry&, ClubRoster& r) { r.club_level = 10; }, 0},
        {"2 strong by flag 0x1000", 2,
         [](RosterEntry&, ClubRoster&) { sim_history_flag_set(0x1000); }, 2},
        // 4: stadium kinds 5..10 against a club below class 6; strong for 9 and 10.
        {"4 at kind 5", 4, none, 1},
        {"4 at kind 4", 4, [](RosterEntry&, ClubRoster&) { sim_state().own.club_value_b = 4; }, 0},
        {"4 at kind 11", 4, [](RosterEntry&, ClubRoster&) { sim_state().own.club_value_b = 11; },
         0},
        {"4 at kind 9", 4, [](RosterEntry&, ClubRoster&) { sim_state().own.club_value_b = 9; }, 2},
        {"4 against class 6", 4, [](RosterEntry&, ClubRoster& r) { r.club_level = 12; }, 0},
        // 6: 1,000 members and a stadium of kind 4..10.
        {"6 at 1,000 members", 6, none, -1},
        {"6 at 999 members", 6, [](RosterEntry&, ClubRoster&) { sim_club_members() = 999; }, 0},
        // 13: under 24, and the own members under 24 are of a lower mean class.
        {"13 at 23", 13, none, -1},
        {"13 at 24", 13, [](RosterEntry& e, ClubRoster&) { e.age = 24; }, 0},
        {"13 without young own members", 13,
         [](RosterEntry&, ClubRoster&) { Club::Own(0).age = 26; }, 0},
        // 16: his club's class below the own one; strong when the own club plays in a lower
        // league and his club is in the second division.
        {"16 below", 16, none, 1},
        {"16 strong", 16,
         [](RosterEntry&, ClubRoster& r) {
             sim_state().regional_a[0] = kOwn;
             sim_state().div2[1] = r.club_id;
         },
         2},
        {"16 level", 16, [](RosterEntry&, ClubRoster& r) { r.club_level = 31; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Club club;
        const int other = kSimDefaultDiv1[0];
        FillRosterFromMaster(other);
        ClubRoster& roster = sim_state().rosters[other];
        roster.club_level = 9;
        RosterEntry* his = nullptr;
        for (RosterEntry& e : roster.entries) {
            if (his == nullptr && sim_is_valid_player_id(e.player_id) &&
                !sim_is_own_member(e.player_id)) {
                his = &e;
            }
        }
        ASSERT_NE(his, nullptr);
        sim_state().own.squad.club_level = 31;
        sim_state().own.club_value_b = 5;
        sim_club_members() = 1000;
        Club::Own(0).age = 20;
        Club::Own(0).exp_grade = 0;
        his->age = c.factor == 2 ? 30 : 23;
        c.change(*his, roster);
        const int answer = sim_appeal_factor(c.factor, other, his->player_id);
        if (c.answer < 0) {
            EXPECT_GT(answer, 0);
        } else {
            EXPECT_EQ(answer, c.answer);
        }
    }
}

TEST(SimAppealTest, SoldPlayersKeepTheLatestSix) {
    Club club;
    sim_year_record_clear();
    for (int i = 1; i <= 7; ++i) {
        sim_sold_player_note(100 + i, i);
    }
    const SoldPlayerPair* sold = sim_sold_players();
    EXPECT_EQ(sold[0].player_id, 102);
    EXPECT_EQ(sold[5].player_id, 107);
    EXPECT_EQ(sold[5].club_id, 7);
    sim_year_record_clear();
    EXPECT_EQ(sim_sold_players()[0].player_id, 0);
    // A computer club signing an own member is a sale; one who left already is not.
    const int buyer = kSimDefaultDiv1[0];
    ClubRoster& roster = sim_state().rosters[buyer];
    roster.club_id = buyer;
    sim_roster_sign(roster, club.players[1], kSourceOwnSquad, 26, 0);
    EXPECT_FALSE(sim_is_own_member(club.players[1]));
    EXPECT_EQ(sim_sold_players()[0].player_id, club.players[1]);
    EXPECT_EQ(sim_sold_players()[0].club_id, buyer);
    sim_member_depart(club.players[2], 1, 0);
    sim_roster_sign(roster, club.players[2], kSourceOwnSquad, 26, 0);
    EXPECT_EQ(sim_sold_players()[1].player_id, 0);
}

}  // namespace
