#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/match/GameBeforeScreen.h"
#include "standard/menu/match/InfoScreen.h"
#include "standard/menu/match/MenuCtrl_MatchCompeInfo.h"
#include "standard/menu/match/TaikaiInfoRows.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "tools/stdfixtures/MatchPackFixtures.h"

namespace {

CompeInfoTable LeagueTable(int round) {
    CompeInfoTable t{};
    t.kind = 2;
    t.round = round;
    return t;
}

// The harness's message builder: every text names its file, table and id.
TEST(MatchHarness, LabelMessageTables) {
    const stdfix::Bytes pack = stdfix::labelMessagePack(423, {{1, 2}, {}, {5, 30}});
    EXPECT_EQ(MessageTextOf(PackEntryTable(pack, 0), 2), "F423.T0.2");
    EXPECT_EQ(MessageTextOf(PackEntryTable(pack, 2), 30), "F423.T2.30");
    EXPECT_EQ(MessageTextOf(PackEntryTable(pack, 2), 4), "!");
    EXPECT_TRUE(PackEntryTable(pack, 3).IsNull());
    // The sample disc's article texts: entry 10's closing line 540 and entry 2's title 0.
    const stdfix::Bytes article = stdfix::articleTextFile();
    EXPECT_EQ(MessageTextOf(PackEntryTable(article, 10), 540), "F423.T10.540");
    EXPECT_EQ(MessageTextOf(PackEntryTable(article, 2), 0), "F423.T2.0");
    const stdfix::Bytes table = stdfix::labelMessageTable(339, 0, {4000});
    EXPECT_EQ(MessageTextOf(MessageTable(table.data(), static_cast<uint32_t>(table.size())), 4000),
              "F339.T0.4000");
}

TEST(CompeInfoRows, LeagueTableRanksPointsAndMarks) {
    CompeInfoTable t = LeagueTable(5);
    // Entry 1 is empty: ranks run on without a gap.
    t.league.current[0] = Standing(10, 3, 1, 1, 9, 4);
    t.league.current[2] = Standing(11, 2, 1, 2, 6, 6);
    t.league.current[3] = Standing(12, 2, 2, 1, 5, 7);
    t.league.current[4] = Standing(13, 1, 3, 1, 2, 5);
    t.league.previous[0] = Standing(10, 0, 0, 0);  // same place: unchanged
    t.league.previous[2] = Standing(12, 0, 0, 0);
    t.league.previous[3] = Standing(11, 0, 0, 0);  // 11 was further down: moved up
    t.league.previous[4] = Standing(14, 0, 0, 0);  // 12 was higher: moved down; 13 not found
    CompeInfoTableRow rows[20];
    ASSERT_EQ(CompeInfoLeagueRows(t, rows), 4);
    const struct {
        int club, rank, points, played, difference, mark;
    } expected[4] = {
        {10, 1, 10, 5, 5, 90}, {11, 2, 8, 5, 0, 88}, {12, 3, 7, 5, -2, 89}, {13, 4, 4, 5, -3, 89}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].club, expected[i].club) << i;
        EXPECT_EQ(rows[i].rank, expected[i].rank) << i;
        EXPECT_EQ(rows[i].points, expected[i].points) << i;
        EXPECT_EQ(rows[i].played, expected[i].played) << i;
        EXPECT_EQ(rows[i].difference, expected[i].difference) << i;
        EXPECT_EQ(rows[i].mark, expected[i].mark) << i;
    }
    // Round 1: every club unchanged, whatever the previous table held.
    t.round = 1;
    ASSERT_EQ(CompeInfoLeagueRows(t, rows), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].mark, 90) << i;
    }
    // Another kind shows no rows.
    t.kind = 4;
    EXPECT_EQ(CompeInfoLeagueRows(t, rows), 0);
}

TEST(CompeInfoRows, GroupRowsCountPlayedGames) {
    CompeInfoTable t{};
    t.kind = 3;
    t.round = 3;
    t.group.current[1][0] = Standing(20, 2, 0, 1);
    t.group.current[1][1] = Standing(21, 1, 1, 1);
    t.group.previous[1][0] = Standing(21, 0, 0, 0);
    t.group.previous[1][1] = Standing(20, 0, 0, 0);
    CompeInfoTableRow rows[4][4];
    int32_t counts[4];
    CompeInfoGroupRows(t, rows, counts);
    EXPECT_EQ(counts[0], 0);
    ASSERT_EQ(counts[1], 2);
    EXPECT_EQ(rows[1][0].played, 3);
    EXPECT_EQ(rows[1][0].points, 7);
    EXPECT_EQ(rows[1][0].mark, 88);
    EXPECT_EQ(rows[1][1].mark, 89);
}

TEST(CompeInfoRows, FixturesListsAndDigits) {
    CompeInfoFixtures f{};
    f.mode = 1;
    f.kind = 2;
    f.ties = 10;
    f.fixtures[16] = MatchFixture(4, 30, 31, 2, 1);
    f.fixtures[17] = MatchFixture(4, 0, 32, 1, 1);  // an invalid club: skipped
    f.fixtures[18] = MatchFixture(4, 33, 34, 12, 0);
    CompeInfoFixtureRow rows[16];
    ASSERT_EQ(CompeInfoLeagueFixtureRows(f, rows), 2);
    EXPECT_EQ(rows[0].frameItem, 140);
    ASSERT_EQ(rows[0].digitCount, 2);
    EXPECT_EQ(rows[0].digits[0].part, 111);
    EXPECT_EQ(rows[0].digits[0].frame, 155);
    EXPECT_EQ(rows[0].digits[1].part, 127);
    EXPECT_EQ(rows[0].digits[1].frame, 154);
    EXPECT_EQ(rows[1].digits[0].frame, 162);  // one digit frame shows 9 for 12
    // More than 10 ties: no rows.
    f.ties = 11;
    EXPECT_EQ(CompeInfoLeagueFixtureRows(f, rows), 0);
    // Mode 0 shows no score.
    f.ties = 10;
    f.mode = 0;
    ASSERT_EQ(CompeInfoLeagueFixtureRows(f, rows), 2);
    EXPECT_EQ(rows[0].frameItem, -1);
    EXPECT_EQ(rows[0].digitCount, 0);
}

TEST(CompeInfoRows, KnockoutSecondLegShowsBothLegsAndTheAggregate) {
    CompeInfoFixtures f{};
    f.mode = 1;
    f.kind = 4;
    f.ties = 2;
    f.twoLeg = 1;
    f.secondLeg = 1;
    // Tie 0: first leg 40-41 5:3, second leg 41-40 2:7: aggregates 41 5, 40 12.
    f.fixtures[0] = MatchFixture(10, 40, 41, 5, 3);
    f.fixtures[16] = MatchFixture(12, 41, 40, 2, 7);
    // Tie 1 on penalties.
    f.fixtures[1] = MatchFixture(10, 42, 43, 1, 0);
    f.fixtures[17] = MatchFixture(12, 43, 42, 1, 0);
    f.fixtures[17].home_shootout = 4;
    f.fixtures[17].away_shootout = 3;
    CompeInfoFixtureRow rows[16];
    ASSERT_EQ(CompeInfoKnockoutFixtureRows(f, rows), 2);
    EXPECT_EQ(CompeInfoLegMode(f), 2);
    EXPECT_EQ(rows[0].frameItem, 146);
    EXPECT_EQ(rows[0].aggregateHome, 5);
    EXPECT_EQ(rows[0].aggregateAway, 12);
    auto frameAt = [](const CompeInfoFixtureRow& r, int part) {
        for (int d = 0; d < r.digitCount; ++d) {
            if (r.digits[d].part == part) {
                return r.digits[d].frame;
            }
        }
        return -1;
    };
    EXPECT_EQ(frameAt(rows[0], 116), 165 + 3);  // the other leg, this row's home club
    EXPECT_EQ(frameAt(rows[0], 132), 165 + 5);
    EXPECT_EQ(frameAt(rows[0], 115), 153 + 5);
    EXPECT_EQ(frameAt(rows[0], 138), 153 + 1);  // 12 as tens and units
    EXPECT_EQ(frameAt(rows[0], 139), 153 + 2);
    EXPECT_EQ(frameAt(rows[0], 131), -1);
    EXPECT_EQ(rows[1].frameItem, 149);
    EXPECT_EQ(frameAt(rows[1], 121), 165 + 4);
    EXPECT_EQ(frameAt(rows[1], 137), 165 + 3);
    EXPECT_EQ(frameAt(rows[1], 115), 153 + 1);  // aggregates 1 and 1
    EXPECT_EQ(frameAt(rows[1], 131), 153 + 1);
}

TEST(CompeInfoRows, BracketClassesAndHalves) {
    const struct {
        int clubs, sizeClass;
    } classes[] = {{2, 0}, {4, 0}, {8, 1}, {9, 2}, {16, 2}, {32, 3}, {40, 0}};
    for (const auto& c : classes) {
        EXPECT_EQ(MenuCtrl_MatchCompeInfo::BracketClass(c.clubs), c.sizeClass) << c.clubs;
    }
    CompeInfoTable t{};
    t.kind = 4;
    t.round = 1;
    t.roundCount = 5;
    for (int i = 0; i < 32; ++i) {
        t.knockout.clubs[i] = 100 + i;
    }
    t.knockout.rounds[0].ties = 16;
    for (int tie = 0; tie < 16; ++tie) {
        int32_t* x = t.knockout.rounds[0].tie[tie];
        x[0] = tie % 2;
        x[1] = 100 + 2 * tie;
        x[2] = 101 + 2 * tie;
    }
    CompeInfoBracketSlot slots[16];
    ASSERT_EQ(CompeInfoBracketSlots(t, 3, 2, slots), 16);
    EXPECT_EQ(slots[0].club, 116);
    EXPECT_EQ(slots[0].kind, 1);
    EXPECT_EQ(slots[9].kind, 2);
    // Half 2's first tie (tie 8 of the round) is its view tie 0: segments 214..216.
    ASSERT_GE(slots[0].pathLength, 3);
    EXPECT_EQ(slots[0].path[0].segment, 198);
    EXPECT_EQ(slots[0].path[1].segment, 214);
    EXPECT_EQ(slots[0].path[2].segment, 215);
    EXPECT_EQ(slots[1].eliminated, 1);
    EXPECT_EQ(slots[0].path[0].flags, 8);
    EXPECT_EQ(slots[8].path[0].flags, 4);
}

// A draw of more than 32 clubs falls back to class 0: only its four slots are filled.
TEST(CompeInfoRows, LargeDrawStaysInsideItsSlots) {
    CompeInfoTable t{};
    t.kind = 4;
    t.round = 1;
    for (int i = 0; i < 32; ++i) {
        t.knockout.clubs[i] = 1 + i;
    }
    CompeInfoBracketSlot slots[16];
    EXPECT_EQ(CompeInfoBracketSlots(t, MenuCtrl_MatchCompeInfo::BracketClass(40), 0, slots), 4);
    for (int i = 4; i < 16; ++i) {
        EXPECT_EQ(slots[i].club, 0) << i;
    }
}

TEST(CompeInfoRows, FourClubFinalGivesTheChampionSegments) {
    CompeInfoTable t{};
    t.kind = 4;
    t.round = 2;
    t.roundCount = 2;
    for (int i = 0; i < 4; ++i) {
        t.knockout.clubs[i] = 50 + i;
    }
    t.knockout.rounds[0].ties = 2;
    t.knockout.rounds[0].tie[0][0] = 0;
    t.knockout.rounds[0].tie[0][1] = 50;
    t.knockout.rounds[0].tie[0][2] = 51;
    t.knockout.rounds[0].tie[1][0] = 1;
    t.knockout.rounds[0].tie[1][1] = 52;
    t.knockout.rounds[0].tie[1][2] = 53;
    t.knockout.rounds[1].ties = 1;
    t.knockout.rounds[1].tie[0][0] = 1;
    t.knockout.rounds[1].tie[0][1] = 50;
    t.knockout.rounds[1].tie[0][2] = 53;
    CompeInfoBracketSlot slots[16];
    ASSERT_EQ(CompeInfoBracketSlots(t, 0, 0, slots), 4);
    const CompeInfoBracketSlot& champion = slots[3];
    ASSERT_EQ(champion.pathLength, 5);
    EXPECT_EQ(champion.path[0].segment, 314);
    EXPECT_EQ(champion.path[1].segment, 320);
    EXPECT_EQ(champion.path[2].segment, 319);
    EXPECT_EQ(champion.path[3].segment, 321);
    EXPECT_EQ(champion.path[4].segment, 322);
    EXPECT_EQ(champion.path[4].flags, 4 | 0x10);
    EXPECT_EQ(champion.eliminated, 0);
    EXPECT_EQ(slots[0].eliminated, 1);
}

class CompeInfoWorkTest : public MatchSeason {};

// The knockout work copy steps one leg back; the table and fixtures read the copied block.
TEST_F(CompeInfoWorkTest, KnockoutStepsBackAndFillsTheRecords) {
    KnockoutBlock& k = Knockout(4, 8);
    k.round = 1;  // first legs of round 1 next
    k.leg_state = 0;
    // Round 0, second legs (slots 4..7, clubs swapped): tie 0 won by the second leg's away
    // club, which is the first leg's home club.
    for (int t = 0; t < 4; ++t) {
        k.fixtures[4 + t] = MatchFixture(51, 2 * t + 2, 2 * t + 1, 0, 1, t == 0 ? 3 : 2);
        k.fixtures[t].step = 49;
    }
    const auto before = SeasonDigest();
    static CompeInfoWork work;
    MenuCtrl_MatchCompeInfo::BuildWork(work, 1, 4);
    EXPECT_EQ(work.kind, 4);
    EXPECT_EQ(work.clubCount, 8);
    EXPECT_EQ(work.homeAway, 1);
    EXPECT_EQ(work.block.knockout.round, 0);
    EXPECT_EQ(work.block.knockout.leg_state, 1);
    static CompeInfoTable table;
    MenuCtrl_MatchCompeInfo::FillTable(table, work, 1, 4);
    EXPECT_EQ(table.round, 1);
    EXPECT_EQ(table.roundCount, 3);
    EXPECT_EQ(table.knockout.clubs[0], 1);
    EXPECT_EQ(table.knockout.clubs[7], 8);
    ASSERT_EQ(table.knockout.rounds[0].ties, 4);
    EXPECT_EQ(table.knockout.rounds[0].tie[0][0], 0);
    EXPECT_EQ(table.knockout.rounds[0].tie[0][1], 1);
    EXPECT_EQ(table.knockout.rounds[0].tie[0][2], 2);
    EXPECT_EQ(table.knockout.rounds[0].tie[1][0], 1);
    // Mode 0 resets the last shown round's winners.
    MenuCtrl_MatchCompeInfo::FillTable(table, work, 0, 4);
    EXPECT_EQ(table.knockout.rounds[0].tie[0][0], 2);
    static CompeInfoFixtures fixtures;
    MenuCtrl_MatchCompeInfo::FillFixtures(fixtures, work, 1, 4, 51);
    EXPECT_EQ(fixtures.ties, 4);
    EXPECT_EQ(fixtures.twoLeg, 1);
    EXPECT_EQ(fixtures.secondLeg, 1);
    EXPECT_EQ(fixtures.fixtures[16].home, 2);
    EXPECT_EQ(fixtures.fixtures[0].home, 1);
    EXPECT_EQ(SeasonDigest(), before);
}

// A round of more ties than the fixtures record holds shows its first 16.
TEST_F(CompeInfoWorkTest, KnockoutTiesCappedAtTheRecord) {
    static CompeInfoWork work;
    std::memset(&work, 0, sizeof work);
    work.kind = 4;
    work.clubCount = 48;  // 24 ties in the first round
    for (int t = 0; t < 24; ++t) {
        work.block.knockout.fixtures[t] = MatchFixture(3, 1 + t, 100 + t, 1, 0);
    }
    static CompeInfoFixtures fixtures;
    MenuCtrl_MatchCompeInfo::FillFixtures(fixtures, work, 1, 5, 3);
    EXPECT_EQ(fixtures.ties, 16);
    CompeInfoFixtureRow rows[16];
    EXPECT_EQ(CompeInfoKnockoutFixtureRows(fixtures, rows), 16);
    static CompeInfoTable table;
    MenuCtrl_MatchCompeInfo::FillTable(table, work, 1, 5);
    EXPECT_EQ(table.knockout.rounds[0].ties, 24);
    EXPECT_EQ(table.knockout.clubs[31], 115);
}

TEST_F(CompeInfoWorkTest, LeagueModesAndWeek) {
    LeagueBlock& b = *sim_league_block_at(0);
    std::memset(&b, 0, sizeof b);
    b.competition = 1;
    b.match_days = 3;
    for (int i = 0; i < 18; ++i) {
        b.clubs[i] = 1 + i;
    }
    b.fixtures[20] = MatchFixture(6, 1, 2, 3, 0, 2);
    b.fixtures[21] = MatchFixture(6, 3, 4, 1, 1, 1);
    b.fixtures[30] = MatchFixture(8, 1, 3, 0, 0);
    b.table.competition = 1;
    b.table.rows[0] = Standing(2, 1, 0, 0);
    const auto before = SeasonDigest();
    static CompeInfoWork work;
    MenuCtrl_MatchCompeInfo::BuildWork(work, 0, 1);
    static CompeInfoTable table;
    MenuCtrl_MatchCompeInfo::FillTable(table, work, 0, 1);
    EXPECT_EQ(table.round, 2);
    EXPECT_EQ(table.roundCount, 34);  // a double round robin of 18 clubs
    // Mode 0: the previous-round table against itself: every club unchanged.
    CompeInfoTableRow rows[20];
    ASSERT_EQ(CompeInfoLeagueRows(table, rows), 1);
    EXPECT_EQ(rows[0].mark, 90);
    static CompeInfoFixtures fixtures;
    MenuCtrl_MatchCompeInfo::FillFixtures(fixtures, work, 1, 1, 6);
    EXPECT_EQ(fixtures.ties, 10);
    EXPECT_EQ(fixtures.fixtures[16].home, 1);
    EXPECT_EQ(fixtures.fixtures[17].home, 3);
    EXPECT_EQ(fixtures.fixtures[18].home, 0);
    EXPECT_EQ(SeasonDigest(), before);
}

}  // namespace

namespace {

class GameBeforeTest : public MatchSeason {};

// The round line names the leg before a two-legged knockout's last round only.
TEST_F(GameBeforeTest, RoundLineLeg) {
    Knockout(4, 8);  // two-legged, 3 rounds
    const struct {
        int competition, round, leg, expected;
    } cases[] = {{4, 0, 1, 1}, {4, 1, 0, 0}, {4, 2, 1, 2}, {5, 0, 1, 2}};
    for (const auto& c : cases) {
        OwnMatchEntry m{};
        m.competition = c.competition;
        m.round = static_cast<uint8_t>(c.round);
        m.deciding = c.leg;
        int32_t rounds = 0;
        EXPECT_EQ(GameBeforeScreen::RoundLineLeg(m, &rounds), c.expected) << c.round;
        if (c.competition == 4) {
            EXPECT_EQ(rounds, 3);
        }
    }
}

}  // namespace

namespace {

class InfoChampionTest : public MatchSeason {};

// The league leader's page: line 100, the margin line, six tactic lines, line 540.
TEST_F(InfoChampionTest, LeaderMarginLines) {
    LeagueBlock& b = *sim_league_block_at(0);
    std::memset(&b, 0, sizeof b);
    b.competition = 1;
    for (int i = 0; i < 18; ++i) {
        b.clubs[i] = 1 + i;
    }
    // Club 1 wins four matches, club 2 one: a margin of 9 points.
    for (int k = 0; k < 4; ++k) {
        b.fixtures[10 * k] = MatchFixture(2 + 2 * k, 1, 3 + k, 2, 0, 2);
    }
    b.fixtures[1] = MatchFixture(2, 2, 9, 1, 0, 2);
    b.match_days = 4;
    MagazineArticle a{};
    a.featureType = 21;
    int32_t club = 0;
    int32_t lines[20];
    const auto before = SeasonDigest();
    ASSERT_EQ(InfoChampionScreen::Lines(a, &club, lines), 9);
    EXPECT_EQ(club, 1);
    EXPECT_EQ(lines[0], 100);
    EXPECT_EQ(lines[1], 220);
    EXPECT_GE(lines[2], 0);
    EXPECT_LT(lines[2], 10);
    EXPECT_GE(lines[7], 50);
    EXPECT_LT(lines[7], 60);
    EXPECT_EQ(lines[8], 540);
    EXPECT_EQ(SeasonDigest(), before);
}

}  // namespace

namespace {

class InfoClubPairTest : public MatchSeason {};

// Club A has the best wins minus losses, B the worst (the first on ties); each line is the
// class of its first unbeaten league fixture of the 8 steps before the current one.
TEST_F(InfoClubPairTest, BestAndWorstBalanceWithRecentResults) {
    LeagueBlock& b = *sim_league_block_at(0);
    std::memset(&b, 0, sizeof b);
    b.competition = 1;
    for (int i = 0; i < 20; ++i) {
        b.table.rows[i] = Standing(1 + i, 5, 5, 0);
    }
    b.table.rows[3] = Standing(4, 9, 1, 0);   // +8
    b.table.rows[5] = Standing(6, 10, 2, 0);  // +8, later: not A
    b.table.rows[7] = Standing(8, 1, 9, 0);   // -8
    b.table.rows[9] = Standing(10, 0, 8, 0);  // -8, later: not B
    // Club 4: a loss at step 19, then a 2-0 win at step 18 (class 60), then older ones.
    b.fixtures[0] = MatchFixture(19, 4, 5, 0, 1);
    b.fixtures[1] = MatchFixture(18, 7, 4, 0, 2);
    b.fixtures[2] = MatchFixture(15, 4, 9, 1, 1);
    // Club 8: its only unbeaten match lies 9 steps back (outside) and one at the current step.
    b.fixtures[3] = MatchFixture(11, 8, 2, 3, 0);
    b.fixtures[4] = MatchFixture(20, 8, 3, 1, 0);
    b.fixtures[5] = MatchFixture(14, 8, 3, 0, 4);
    InfoClubPairScreen::Pair p{};
    const auto before = SeasonDigest();
    ASSERT_TRUE(InfoClubPairScreen::PairOf(20, &p));
    EXPECT_EQ(p.clubA, 4);
    EXPECT_EQ(p.clubB, 8);
    EXPECT_EQ(p.lineA, 60);  // margin 2 x 30, the loser scored nothing
    EXPECT_EQ(p.lineB, 120);
    // At step 12 club 8's 3-0 at step 11 counts: margin 3 -> 90.
    ASSERT_TRUE(InfoClubPairScreen::PairOf(12, &p));
    EXPECT_EQ(p.lineB, 210);
    EXPECT_EQ(SeasonDigest(), before);
}

}  // namespace
