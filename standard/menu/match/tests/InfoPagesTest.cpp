/*
 * Checks how InfoProfileScreen::PageOf and InfoCompetitionScreen::PageOf turn a MagazineArticle
 * into a Page of line numbers, clubs and persons, without drawing anything. A case writes its
 * inputs straight into the season state, the live competition blocks or the master rows, builds an
 * article, and compares the resulting Page with expected numbers. Line numbers are mostly a base
 * plus a small offset, so the expected values show which rule chose the line. Several cases also
 * take a SeasonDigest after their last season write and compare it after PageOf, to show that
 * building a page leaves the season untouched. Order matters there: a season write after the
 * digest would look like a change made by the page.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/match/InfoArticleRows.h"
#include "standard/menu/match/InfoCompetitionScreen.h"
#include "standard/menu/match/InfoProfileScreen.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_standings.h"

namespace {

// The profile and competition report pages over the default world, whose master rows the
// cases edit in place (the archive block is the test's own memory).
class InfoPagesTest : public MatchSeason {
  protected:
    // A failed load ends the set-up here, and gtest then skips the test body, so no case reads
    // master rows that are not there. Club 5 is the own club that the outlook case enters in the
    // regional lists, and rosters 1 and 2 supply the player ids.
    void SetUp() override {
        ASSERT_EQ(archive_.status, 0);
        sim_state().own.club_record.club_id = 5;
        FillRosterFromMaster(1);
        FillRosterFromMaster(2);
    }
    // Own squad member 0 as player `id`.
    static SquadMember& OwnMember(int id) {
        // The same slot is handed out and zeroed on each call, so a caller sets position, age,
        // flags and home values after the call, and a reference from an earlier call sees them
        // wiped.
        SquadMember& m = sim_state().own.squad.members[0];
        std::memset(&m, 0, sizeof m);
        m.player_id = id;
        return m;
    }
    static PlayerExtension& Extension(int player) {
        return *const_cast<PlayerExtension*>(sim_player_extension(sim_player_master(player)));
    }
    static void ClubCountry(int club, int country) {
        const_cast<ClubRecord*>(sim_club_record(club))->country_id = country;
    }
};

// The profile number selects the page: in these cases 0 gives entry 14 (manager), 1 entry 9 (own
// player), 2 entry 13 (foreign player) and 3 entry 7 (club outlook).
MagazineArticle Profile(int profile, int subject, int club) {
    MagazineArticle a{};
    a.kind = 7;
    a.profile = profile;
    a.subject = subject;
    a.club = club;
    return a;
}

TEST_F(InfoPagesTest, ManagerProfileLines) {
    // Worked row: age 65, style 3, zone 12 gives 9 for the age, then min(3, 2) + 3 x min(12 / 5,
    // 4) + 50 = 2 + 6 + 50 = 58. Zone 24 reaches the cap of 4: 1 + 12 + 50 = 63.
    struct Case {
        int age, style, zone;
        int first, second;
    };
    // Age 70 or more: 12, 60: 9, 50: 6, below 40: 0, 40..49: 3; min(style, 2) + 3 x min(zone / 5,
    // 4) + 50.
    const Case cases[] = {{70, 0, 0, 12, 50},
                          {65, 3, 12, 9, 58},
                          {50, 1, 24, 6, 63},
                          {39, 2, 4, 0, 52},
                          {45, 0, 5, 3, 53}};
    ManagerMaster& m = *const_cast<ManagerMaster*>(sim_manager_master(3));
    // Six different ratings make the order visible: the fourth and fifth are swapped on the page,
    // so ratings[4] = 5 gives 165 and ratings[3] = 4 gives 184.
    const uint8_t ratings[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(m.ratings, ratings, 6);
    m.tactic_kind = 2;
    m.further_kind = 7;
    // The loop still edits age, style and zone after this digest. The comparison at the end can
    // hold because the manager's master row is outside SeasonState.
    const auto before = SeasonDigest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        m.age = static_cast<uint8_t>(c.age);
        m.style_class = static_cast<uint8_t>(c.style);
        m.zone_cell = static_cast<uint8_t>(c.zone);
        InfoProfileScreen::Page p{};
        InfoProfileScreen::PageOf(Profile(0, 3, 1), &p);
        EXPECT_EQ(p.entry, 14);
        EXPECT_EQ(p.club, 0);  // no club name and no emblem
        EXPECT_STREQ(p.icon, "pos_m");
        ASSERT_EQ(p.count, 10);
        EXPECT_EQ(p.lines[0], c.first);
        EXPECT_EQ(p.lines[1], c.second);
        // Rating bytes 76, 77, 78, 80, 79, 81 plus 100, 120, .. 200.
        const int expected[6] = {101, 122, 143, 165, 184, 206};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(p.lines[2 + k], expected[k]) << k;
        }
        EXPECT_EQ(p.lines[8], 221);
        EXPECT_EQ(p.lines[9], 246);
    }
    EXPECT_EQ(SeasonDigest(), before);
}

TEST_F(InfoPagesTest, PlayerProfileLines) {
    const int player = sim_state().rosters[1].entries[0].player_id;
    // Id 0 stands for no player, so the case stops here instead of profiling an empty roster
    // entry.
    ASSERT_GT(player, 0);
    // The ages sit on the edges of the age line: 25 gives 250, 26 and 32 give 251, 33 gives 252.
    // The first row has a low y as well as a high x and still expects 131, so the high x is
    // decided first.
    struct Case {
        int homeX, homeY, age;
        int trait;
        int condition, traitLine, ageLine;
    };
    // The condition line by the two home values; the first non-zero trait + 149, none without
    // one; the age line.
    const Case cases[] = {{50000, 0, 25, 4, 131, 153, 250},
                          {30000, 50000, 26, 0, 132, -1, 251},
                          {1000, 30000, 32, 9, 133, 158, 251},
                          {30000, 2000, 33, 0, 134, -1, 252},
                          {30000, 30000, 40, 1, 130, 150, 252}};
    PlayerExtension& e = Extension(player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.homeX);
        SquadMember& m = OwnMember(player);
        m.position = 6;
        m.home_x = static_cast<uint16_t>(c.homeX);
        m.home_y = static_cast<uint16_t>(c.homeY);
        m.age = static_cast<uint8_t>(c.age);
        // The codes persist from one row to the next, so they are cleared first. Using slot 2
        // shows that the page searches past empty slots instead of reading the first one.
        std::memset(e.trait_codes, 0, sizeof e.trait_codes);
        e.trait_codes[2] = c.trait;
        // Taken inside the loop because OwnMember and the assignments above write to the own
        // squad, which is part of the digested state.
        const auto before = SeasonDigest();
        InfoProfileScreen::Page p{};
        InfoProfileScreen::PageOf(Profile(1, player, kSimOwnClubAlias), &p);
        EXPECT_EQ(SeasonDigest(), before);
        EXPECT_EQ(p.entry, 9);
        EXPECT_EQ(p.club, kSimOwnClubAlias);
        // A running index is needed because the trait and play-style lines are left out when they
        // do not apply, which moves the later lines up. At the end it must equal the page's count.
        int k = 0;
        EXPECT_EQ(p.lines[k++], 5);  // position code - 1
        EXPECT_EQ(p.lines[k++], c.condition);
        if (c.traitLine >= 0) {
            EXPECT_EQ(p.lines[k++], c.traitLine);
        }
        // A play-style line (200..207) only for a style byte of 43..50.
        const int style = sim_play_style_master(m.play_styles[0])[6];
        if (style >= 43 && style <= 50) {
            EXPECT_EQ(p.lines[k++], 200 + style - 43);
        }
        EXPECT_EQ(p.lines[k++], c.ageLine);
        EXPECT_EQ(p.lines[k++], 300 + 10 * sim_member_growth_phase(nullptr, m));
        EXPECT_EQ(p.count, k);
    }
}

TEST_F(InfoPagesTest, ForeignPlayerProfileLines) {
    const int player = sim_state().rosters[2].entries[1].player_id;
    ASSERT_GT(player, 0);
    struct Case {
        uint32_t flags;
        int trait;
        int flagLine, traitLine;
    };
    // Bit 25 gives 110 and bit 26 gives 120; with both set, bit 25 wins. The trait line here is
    // 150 plus the code, so code 3 gives 153 and no trait still gives 150, unlike the own player's
    // page, which omits the line.
    const Case cases[] = {{1u << 25, 3, 110, 153},
                          {1u << 26, 0, 120, 150},
                          {0, 0, 100, 150},
                          {(1u << 25) | (1u << 26), 0, 110, 150}};
    for (const Case& c : cases) {
        SquadMember& m = OwnMember(player);
        m.position = 1;
        m.home_x = 30000;
        m.home_y = 30000;
        m.flags = c.flags;
        std::memset(Extension(player).trait_codes, 0, 20);
        Extension(player).trait_codes[4] = c.trait;
        InfoProfileScreen::Page p{};
        InfoProfileScreen::PageOf(Profile(2, player, kSimOwnClubAlias), &p);
        EXPECT_EQ(p.entry, 13);
        EXPECT_EQ(p.country, sim_player_master(player)->country_id);
        ASSERT_EQ(p.count, 4);
        EXPECT_EQ(p.lines[0], 0);
        EXPECT_EQ(p.lines[1], c.flagLine);
        EXPECT_EQ(p.lines[2], 130);
        EXPECT_EQ(p.lines[3], c.traitLine);
    }
}

TEST_F(InfoPagesTest, OwnClubOutlookAgainstTheComparisonClub) {
    SeasonState& s = sim_state();
    s.rival_club_id = 40;
    s.date.step = 7;
    // The expected values are bases without the draw. The draw is recovered from the last line and
    // added to each non-zero base: {10, 20, 90} with r = 2 must read 12, 22, 92. A base of 0 stays
    // 0.
    const auto check = [](const InfoProfileScreen::Page& p, std::vector<int> lines) {
        // Every line shares one draw r (0..2): the last line is 90 + r.
        ASSERT_EQ(p.count, static_cast<int>(lines.size()));
        const int r = p.lines[p.count - 1] - 90;
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        for (int i = 0; i < p.count; ++i) {
            EXPECT_EQ(p.lines[i], lines[static_cast<size_t>(i)] + (lines[i] == 0 ? 0 : r)) << i;
        }
    };
    InfoProfileScreen::Page p{};
    const auto before = SeasonDigest();
    // Not in a lower league: line 0, then 90 + r.
    InfoProfileScreen::PageOf(Profile(3, 0, 0), &p);
    EXPECT_EQ(p.entry, 7);
    EXPECT_EQ(p.club, 40);
    EXPECT_STREQ(p.icon, "pos_m");
    check(p, {0, 90});
    EXPECT_EQ(SeasonDigest(), before);  // the draw leaves the streams as they were
    // The own club in lower league 8; the comparison club in 9 (v < u), 7 (v > u), or in 8.
    s.regional_b[0] = 5;
    s.regional_c[3] = 40;
    InfoProfileScreen::PageOf(Profile(3, 0, 0), &p);
    check(p, {10, 20, 90});
    // The comparison club is taken out before it is entered in another list, so one list alone
    // decides its league.
    s.regional_c[3] = 0;
    s.regional_a[3] = 40;
    InfoProfileScreen::PageOf(Profile(3, 0, 0), &p);
    check(p, {10, 40, 90});
    s.regional_a[3] = 0;
    // A comparison club in no list counts as league 7.
    InfoProfileScreen::PageOf(Profile(3, 0, 0), &p);
    check(p, {10, 40, 90});
    s.regional_b[4] = 40;
    // Both in league 8: the own club's place F and the comparison club's place G in its table.
    LeagueBlock& b = *sim_league_block_at(1);
    std::memset(&b, 0, sizeof b);
    // Block index 1 is arbitrary; the competition number 8 ties this table to the league both
    // clubs are listed in.
    b.competition = 8;
    struct Place {
        int own, other, line;
    };
    // Rows count from 0 at the top. Seven rows behind the other club gives 50, five behind 60,
    // five ahead 70 and seven ahead 80.
    const Place places[] = {{10, 3, 50}, {10, 5, 60}, {3, 10, 80}, {3, 8, 70}, {8, 3, 60}};
    for (const Place& c : places) {
        SCOPED_TRACE(c.line);
        // Wins decide the table order: the own club at row `own`, the other club at `other`.
        for (int i = 0; i < 12; ++i) {
            b.clubs[i] = 100 + i;
        }
        b.clubs[0] = 5;
        b.clubs[1] = 40;
        b.clubs[19] = 199;  // loses every match
        int fixture = 0;
        std::memset(b.fixtures, 0, sizeof b.fixtures);
        // Row n gets 12 - n wins, so the rows have 12 down to 1 wins, 78 fixtures in total, and no
        // two of these clubs tie. With own = 3, club 5 has nine wins.
        for (int row = 0, filler = 2; row < 12; ++row) {
            // The filler index advances only when neither named club takes the row. Starting at 2,
            // it uses the ten clubs in slots 2 to 11 for the ten remaining rows.
            const int club = row == c.own ? 5 : row == c.other ? 40 : b.clubs[filler++];
            for (int w = 0; w < 12 - row; ++w) {
                b.fixtures[fixture++] = MatchFixture(1, club, 199, 1, 0, 2);
            }
        }
        InfoProfileScreen::PageOf(Profile(3, 0, 0), &p);
        check(p, {10, 30, c.line, 90});
    }
}

TEST_F(InfoPagesTest, CupGroupReportsNameTheStrongestClub) {
    CupGroupBlock& cup = *sim_cup_group_block_at(1);
    std::memset(&cup, 0, sizeof cup);
    cup.competition = 10;
    for (int g = 0; g < 4; ++g) {
        for (int k = 0; k < 4; ++k) {
            // The groups hold clubs 20 to 35, so 31 and 22 are in them while the top-ranked 50 is
            // not. The best-ranked club of the groups is therefore 31.
            cup.clubs[g][k] = 20 + 4 * g + k;
        }
    }
    ClubOrderTable& order = sim_club_order_table();
    std::memset(order.order, 0, sizeof order.order);
    order.order[0] = 50;  // not in the groups
    order.order[1] = 31;
    order.order[2] = 22;
    MagazineArticle a{};
    a.featureType = 2;
    InfoCompetitionScreen::Page p{};
    const auto before = SeasonDigest();
    InfoCompetitionScreen::PageOf(a, &p);
    EXPECT_EQ(SeasonDigest(), before);
    EXPECT_EQ(p.entry, 15);
    EXPECT_EQ(p.partAnimation, 0);
    ASSERT_EQ(p.count, 8);
    EXPECT_EQ(p.lines[0].id, 200);
    EXPECT_EQ(p.lines[0].club, 31);
    EXPECT_EQ(p.lines[7].id, 300);
    // The six middle lines may be any of ten variants, so only their bands are checked: 0 to 9, 10
    // to 19, up to 50 to 59.
    for (int k = 0; k < 6; ++k) {
        EXPECT_GE(p.lines[1 + k].id, 10 * k);
        EXPECT_LT(p.lines[1 + k].id, 10 * k + 10);
    }
    // Without a live block of competition 10 the fourth block is read; with no club ranked the
    // first of its clubs is taken.
    cup.competition = 0;
    CupGroupBlock& fourth = *sim_cup_group_block_at(3);
    std::memset(&fourth, 0, sizeof fourth);
    // Slots 0 and 1 of the first group stay empty, so the fallback has to skip zeros and go
    // through group 0 before group 1, which finds 60 and not 61.
    fourth.clubs[0][2] = 60;
    fourth.clubs[1][0] = 61;
    InfoCompetitionScreen::PageOf(a, &p);
    EXPECT_EQ(p.lines[0].club, 60);
    // A position is the index in the order table, counted from 0; a club that is not in the table
    // gets 999.
    EXPECT_EQ(InfoCompetitionScreen::RankingPosition(22), 2);
    EXPECT_EQ(InfoCompetitionScreen::RankingPosition(61), 999);
}

TEST_F(InfoPagesTest, KnockoutReportCountsDomesticClubs) {
    CupGroupBlock& cup = *sim_cup_group_block_at(0);
    std::memset(&cup, 0, sizeof cup);
    cup.competition = 10;
    // The first two of each group's table: 70, 71, 72, 73, 74, 75, 76, 77.
    for (int g = 0; g < 4; ++g) {
        cup.tables.rows[g][0].club = 70 + 2 * g;
        cup.tables.rows[g][1].club = 71 + 2 * g;
        // Third-placed clubs do not belong to the eight. Club 90 is ranked below, so a page that
        // read this row too could name it.
        cup.tables.rows[g][2].club = 90 + g;
    }
    ClubOrderTable& order = sim_club_order_table();
    std::memset(order.order, 0, sizeof order.order);
    order.order[0] = 73;
    order.order[1] = 75;
    order.order[2] = 90;
    struct Case {
        std::vector<int> domestic;
        int line;
        int clubs[3];
    };
    // The first line is 100 plus the number of domestic clubs, but six of them give 104, not 106.
    // The page names at most three clubs, in group order, and leaves unused places at 0.
    const Case cases[] = {{{}, 100, {0, 0, 0}},
                          {{71, 76}, 102, {71, 76, 0}},
                          {{70, 71, 72, 73, 74, 75}, 104, {70, 71, 72}}};
    for (const Case& c : cases) {
        // Country 1 counts as domestic. Resetting the eight clubs to country 2 keeps the previous
        // row's domestic clubs from being counted again.
        for (int club = 70; club < 78; ++club) {
            ClubCountry(club, 2);
        }
        for (int club : c.domestic) {
            ClubCountry(club, 1);
        }
        MagazineArticle a{};
        a.featureType = 15;
        InfoCompetitionScreen::Page p{};
        InfoCompetitionScreen::PageOf(a, &p);
        EXPECT_EQ(p.entry, 15);
        ASSERT_EQ(p.count, 9);
        EXPECT_EQ(p.lines[0].id, c.line);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p.clubs[k], c.clubs[k]) << k;
        }
        // The last of the eight with a ranking position: 75 (73 comes before it, 90 is third).
        EXPECT_EQ(p.lines[1].id, 200);
        EXPECT_EQ(p.lines[1].club, 75);
        EXPECT_EQ(p.lines[8].id, 300);
    }
}

TEST_F(InfoPagesTest, NationalSquadAndTournamentPages) {
    NationalTeam& t = sim_national_team();
    std::memset(t.starters, 0, sizeof t.starters);
    std::memset(t.substitutes, 0, sizeof t.substitutes);
    std::memset(t.reserves, 0, sizeof t.reserves);
    // The team kind selects the part animation: 1 gives 179 here, and 0 gives 178 further down.
    t.team_kind = 1;
    MagazineArticle a{};
    a.featureType = 10;
    InfoCompetitionScreen::Page p{};
    // No player in roles 0 to 4: the single line 500.
    InfoCompetitionScreen::PageOf(a, &p);
    EXPECT_EQ(p.entry, 17);
    EXPECT_EQ(p.partAnimation, 179);
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(p.lines[0].id, 500);
    // The captain (role 0) and two players of role 2 (the last counts), members of the own
    // squad at positions 3 and 9, and one of another club's roster.
    const int a0 = sim_state().rosters[1].entries[0].player_id;
    const int a1 = sim_state().rosters[1].entries[1].player_id;
    const int a2 = sim_state().rosters[1].entries[2].player_id;
    SquadRecord& own = sim_state().own.squad;
    std::memset(&own.members[0], 0, 2 * sizeof(SquadMember));
    own.members[0].player_id = a0;
    own.members[0].position = 3;
    own.members[1].player_id = a2;
    own.members[1].position = 9;
    // The leading 1 marks the captain, who is reported as role 0 although his role value is 4. The
    // next two have a leading 0 and role 2, and the substitute a2 replaces the starter a1 on the
    // page.
    t.starters[0] = {1, {}, 4, a0, 0, 0, 0};
    t.starters[1] = {0, {}, 2, a1, 0, 0, 0};
    t.substitutes[4] = {0, {}, 2, a2, 0, 0, 0};
    t.team_kind = 0;
    const auto before = SeasonDigest();
    InfoCompetitionScreen::PageOf(a, &p);
    EXPECT_EQ(SeasonDigest(), before);
    EXPECT_EQ(p.partAnimation, 178);
    ASSERT_EQ(p.count, 4);
    // A reported player of the own squad takes two lines: one numbered by role and carrying the
    // person, then 100 plus his position, so position 3 gives 103 and position 9 gives 109.
    EXPECT_EQ(p.lines[0].id, 0);
    EXPECT_EQ(p.lines[0].person, a0);
    EXPECT_EQ(p.lines[1].id, 103);
    EXPECT_EQ(p.lines[2].id, 2);
    EXPECT_EQ(p.lines[2].person, a2);
    EXPECT_EQ(p.lines[3].id, 109);
    // The tournament page: roles 0, 1 and 3 fill person arguments 0, 2 and 1.
    a.featureType = 12;
    t.starters[1].role = 1;
    t.substitutes[4].role = 3;
    struct Case {
        int month, qualified, round;
        int line;  // -1: none
    };
    // The bases are three apart, which leaves room for the number of named players. Month 6 gives
    // 50 when qualified and 53 when not; in month 2 a qualified team gets 106, 103 or 100 for
    // round 2, 3 or 4 and no line for round 5, while an unqualified one gets 109.
    const Case cases[] = {{6, 1, 0, 50},  {6, 0, 0, 53},  {2, 1, 3, 103}, {2, 1, 4, 100},
                          {2, 1, 2, 106}, {2, 0, 3, 109}, {2, 1, 5, -1},  {9, 0, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month * 100 + c.qualified * 10 + c.round);
        sim_state().date.month = static_cast<uint8_t>(c.month);
        t.qualified = static_cast<uint8_t>(c.qualified);
        t.knockout_round = c.round;
        // The same Page is filled again for each row, so PageOf has to reset the count itself: the
        // round 5 row expects 0 right after a row that left one line.
        InfoCompetitionScreen::PageOf(a, &p);
        EXPECT_EQ(p.entry, 18);
        EXPECT_EQ(p.textF, 300);
        EXPECT_EQ(p.persons[0], a0);
        EXPECT_EQ(p.persons[2], a1);
        EXPECT_EQ(p.persons[1], a2);
        ASSERT_EQ(p.count, c.line < 0 ? 0 : 1);
        if (c.line >= 0) {
            EXPECT_EQ(p.lines[0].id, c.line);
        }
    }
    // Without a role-3 player n is 2: one more.
    t.substitutes[4].player_id = 0;
    // Month 6 and qualified repeat the first row, which gave 50 with three players named; with two
    // named the line is 51.
    sim_state().date.month = 6;
    t.qualified = 1;
    InfoCompetitionScreen::PageOf(a, &p);
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(p.lines[0].id, 51);
}

}  // namespace
