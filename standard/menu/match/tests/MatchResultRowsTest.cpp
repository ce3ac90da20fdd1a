/*
 * Checks the values worked out for the match result and article screens, without drawing a frame.
 * Each test fills plain records, such as players, ranking entries, a result block or a fixture,
 * passes them to a row builder or a static screen function, and compares the returned ids, ranks,
 * marks and digits. Builders that can skip or stop early return a row count, which is asserted
 * first because later rows are not filled. The tests working on a result block share one static
 * block that is wiped whenever it is fetched, so they do not depend on running order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/match/GameAfterRows.h"
#include "standard/menu/match/GameAfterStatsScreen.h"
#include "standard/menu/match/InfoArticleRows.h"
#include "standard/menu/match/InfoScreen.h"

namespace {

// The record starts zeroed, so goals, assists, yellow cards and the stats word count as absent
// until a test sets them. With the default base 5000 the rating bands give comments from 5100 up.
MatchResultPlayer Player(int id, int status, int rating, int base = 5000) {
    MatchResultPlayer p{};
    p.playerId = id;
    p.role = status;
    p.rating = static_cast<uint8_t>(rating);
    p.mainPosition = base;  // the comment base word at byte 20
    return p;
}

// The cases pin the precedence of the rules: status 5 comes first, then a stats word of 2 (1300
// despite three goals), then three goals (1000), then three assists (1100), and last the base word
// plus a rating band. Ratings 45 and 46 sit on either side of a band edge, and 101 is past the
// last band and gives 99999.
TEST(MatchResultRows, RatingComments) {
    const struct {
        int status, first, second, byte12, state, rating, comment;
    } cases[] = {
        {5, 3, 0, 1, 2, 60, 1200},  // status 5 wins over everything
        {5, 0, 0, 2, 0, 60, 1210},  {2, 3, 3, 0, 2, 60, 1300},   {2, 3, 3, 0, 0, 60, 1000},
        {2, 2, 3, 0, 0, 60, 1100},  {2, 0, 0, 0, 0, 45, 5100},   {2, 0, 0, 0, 0, 46, 5200},
        {2, 0, 0, 0, 0, 100, 5800}, {2, 0, 0, 0, 0, 101, 99999},
    };
    for (const auto& c : cases) {
        MatchResultPlayer p = Player(7, c.status, c.rating);
        p.goals = static_cast<uint8_t>(c.first);
        p.assists = static_cast<uint8_t>(c.second);
        p.yellowCards = static_cast<uint8_t>(c.byte12);
        p.statsWord = c.state;
        EXPECT_EQ(RatingCommentId(p), c.comment) << c.status << " " << c.rating;
    }
    // Rows are packed while records are not: records 1 and 2 are skipped, so record 3 becomes row
    // 1. Its line value must still come from lines[3], the index of the record and not of the row.
    MatchResultPlayer records[23] = {};
    int32_t lines[23] = {};
    records[0] = Player(11, 2, 70);
    records[0].goals = 3;
    records[1] = Player(12, 1, 70);  // did not take part
    records[2] = Player(0, 2, 70);   // no player
    records[3] = Player(13, 3, 55);
    lines[3] = 2;
    RatingRow rows[23];
    ASSERT_EQ(RatingRows(records, lines, rows), 2);
    EXPECT_EQ(rows[0].comment, 1000);
    // For the three-goal comment the extra value is the goal count; the plain rating comment below
    // carries 0.
    EXPECT_EQ(rows[0].extra, 3);
    EXPECT_EQ(rows[1].player, 13);
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(rows[1].comment, 5300);
    EXPECT_EQ(rows[1].extra, 0);
}

// Trend 2 is a rise, 1 the same place and 0 a fall. Player 101 goes from third to first (2), 104
// from first to fourth (0), and 105, absent from the earlier list, counts as a rise.
TEST(MatchResultRows, RankingRanksAndTrends) {
    RankingInput now[10] = {};
    RankingInput before[10] = {};
    now[0] = {101, 3, 10, 30};
    now[1] = {102, 3, 11, 30};
    now[2] = {103, 2, 0, 28};  // invalid club: skipped, still counts for the positions
    now[3] = {104, 2, 12, 25};
    now[4] = {105, 1, 13, 20};
    before[0] = {104, 2, 12, 9};
    before[1] = {102, 3, 11, 8};
    before[2] = {101, 3, 10, 7};
    RankingRow rows[10];
    ASSERT_EQ(RankingRows(now, before, 5, rows), 4);
    const struct {
        int player, rank, trend;
    } expected[4] = {{101, 1, 2}, {102, 1, 2}, {104, 4, 0}, {105, 5, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].player, expected[i].player) << i;
        EXPECT_EQ(rows[i].rank, expected[i].rank) << i;
        EXPECT_EQ(rows[i].trend, expected[i].trend) << i;
    }
    // 30, 30, 25 in positions 1-3: ranks 1, 1, 3.
    now[2] = {103, 2, 14, 25};
    ASSERT_EQ(RankingRows(now, before, 5, rows), 5);
    EXPECT_EQ(rows[2].rank, 3);
    // Player 104 also has 25, so the fourth position shares rank 3 with the entry before it.
    EXPECT_EQ(rows[3].rank, 3);
    // Same previous rank: the same-place trend.
    before[0] = {101, 3, 10, 9};
    ASSERT_EQ(RankingRows(now, before, 5, rows), 5);
    // Player 101 now stands in the earlier list twice, at positions 1 and 3. The result 1 means
    // the first entry is the one compared; position 3 would have given a rise.
    EXPECT_EQ(rows[0].trend, 1);
    // Round 1: every trend shows the same-place arrow.
    ASSERT_EQ(RankingRows(now, before, 1, rows), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(RankingTrendArrow(rows[i].trend), 348) << i;
    }
    EXPECT_EQ(RankingTrendArrow(0), 347);
    EXPECT_EQ(RankingTrendArrow(2), 346);
}

// Every call returns the same storage and clears it, so a second call within a test would erase
// what that test had already set up.
MatchResultBlock* ResultBlock() {
    static MatchResultBlock block;
    std::memset(&block, 0, sizeof block);
    return &block;
}

TEST(MatchResultRows, ScoreKindsSumPeriodAndShootoutGoals) {
    MatchResultBlock& b = *ResultBlock();
    const uint8_t goals0[4] = {1, 2, 0, 1};
    const uint8_t goals1[4] = {0, 1, 1, 1};
    std::memcpy(b.sides[0].periodGoals, goals0, 4);
    std::memcpy(b.sides[1].periodGoals, goals1, 4);
    // A single match is kind 0, or 1 with a shoot-out. In a two-leg tie, leg 0 is kind 2 and leg 1
    // is kind 3, or 4 with a shoot-out.
    const struct {
        int twoLeg, leg, shootout, kind, part;
    } cases[] = {{0, 0, 0, 0, 105},
                 {0, 0, 1, 1, 109},
                 {1, 0, 0, 2, 115},
                 {1, 1, 0, 3, 209},
                 {1, 1, 1, 4, 120}};
    for (const auto& c : cases) {
        b.sides[0].shootoutGoals = static_cast<uint8_t>(c.shootout != 0 ? 5 : 0);
        b.sides[1].shootoutGoals = static_cast<uint8_t>(c.shootout != 0 ? 4 : 0);
        // The period goals add up to 1+2+0+1 = 4 and 0+1+1+1 = 3, with shoot-out goals kept apart.
        // The arguments 6 and 2 are added for the aggregate: 4+6 = 10 and 3+2 = 5.
        const ScoreSheetScore s = ScoreSheetScoreOf(b, c.twoLeg, c.leg, 6, 2);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.partItem, c.part);
        EXPECT_EQ(s.score[0], 4);
        EXPECT_EQ(s.score[1], 3);
        EXPECT_EQ(s.shootout[0], c.shootout != 0 ? 5 : 0);
        EXPECT_EQ(s.shootout[1], c.shootout != 0 ? 4 : 0);
        if (c.kind >= 3) {
            EXPECT_EQ(s.aggregate[0], 10);
            EXPECT_EQ(s.aggregate[1], 5);
        }
    }
    b.sides[0].shootoutGoals = 0;
    b.sides[1].shootoutGoals = 0;
    // Leg 1 without a shoot-out: side 0's aggregate 10 as tens and ones, side 1's 5 at 213.
    const ScoreSheetScore s = ScoreSheetScoreOf(b, 1, 1, 6, 2);
    // Returns -1 for a part that got no digit, which is how the unused part 212 is checked.
    // Aggregate digits are animation 160 plus the digit, so 10 is 161 and 160, and 5 is 165.
    auto animAt = [&s](int part) {
        for (int d = 0; d < s.digitCount; ++d) {
            if (s.digits[d].part == part) {
                return s.digits[d].anim;
            }
        }
        return -1;
    };
    EXPECT_EQ(animAt(218), 161);
    EXPECT_EQ(animAt(219), 160);
    EXPECT_EQ(animAt(213), 165);
    EXPECT_EQ(animAt(212), -1);
    EXPECT_EQ(animAt(216), 152);
}

TEST(MatchResultRows, EventsInOrderUntilKindZeroOrSixtyFour) {
    MatchResultBlock& b = *ResultBlock();
    const struct {
        int kind, side, member, detail0, detail1, rows;
    } events[] = {{1, 0, 9, 0, 0, 1}, {2, 1, 4, 1, 0, 1}, {2, 0, 5, 2, 1, 2}, {3, 1, 12, 7, 0, 2},
                  {4, 0, 3, 2, 0, 1}, {4, 1, 2, 5, 0, 1}, {9, 0, 1, 0, 0, 1}};
    // Seven events are filled; slot 7 keeps type 0 from the wipe and so ends the list.
    for (int i = 0; i < 7; ++i) {
        MatchResultEvent& e = b.events[i];
        e.minute = 10 * i;
        e.type = events[i].kind;
        e.side = events[i].side;
        e.player = events[i].member;
        e.detail[0] = static_cast<uint8_t>(events[i].detail0);
        e.detail[1] = static_cast<uint8_t>(events[i].detail1);
    }
    b.events[8].type = 1;  // after the kind-0 slot: not read
    MatchResultEvent copied[64];
    ASSERT_EQ(ScoreSheetEvents(b, copied), 7);
    int32_t lines[2][23] = {};
    lines[0][3] = 2;
    lines[1][2] = 1;
    ScoreSheetRow rows[128];
    // Seven events make nine rows because the third and fourth take two each: a type 2 event with
    // its second detail set, and a type 3 event, which lists both players.
    ASSERT_EQ(ScoreSheetRows(copied, 7, lines, rows), 9);
    EXPECT_EQ(rows[0].markerItem, 79);
    EXPECT_EQ(rows[1].markerAnim, 82);
    EXPECT_EQ(rows[2].markerAnim, 83);
    EXPECT_EQ(rows[3].markerAnim, 83);
    EXPECT_EQ(rows[4].member, 7);  // the player going off first
    EXPECT_EQ(rows[4].markerAnim, 342);
    EXPECT_EQ(rows[5].member, 12);
    EXPECT_EQ(rows[5].markerAnim, 343);
    EXPECT_EQ(rows[6].markerItem, 18);
    EXPECT_EQ(rows[6].markerAnim, 25);
    // A value outside 0..2 shows the event without its value.
    EXPECT_EQ(rows[7].markerItem, 9);
    EXPECT_EQ(rows[7].markerAnim, -1);
    // Type 9 still takes up a row, but one that refers to no event.
    EXPECT_EQ(rows[8].event, -1);
    // With no type 0 slot left, the copy has to stop at 64, the size of the target array.
    for (int i = 0; i < 64; ++i) {
        b.events[i].type = 1;
    }
    EXPECT_EQ(ScoreSheetEvents(b, copied), 64);
}

TEST(ArticleRows, ScoreDigitsAndColumn) {
    // The animation is 'G' plus the goals, held to 0..9: 12 gives 'P', the ninth letter after 'G',
    // and -1 gives 'G'.
    const struct { int goals, anim; } digits[] = {{0, 'G'}, {9, 'P'}, {12, 'P'}, {-1, 'G'}};
    for (const auto& d : digits) {
        EXPECT_EQ(InfoMatchScoreAnim(d.goals), d.anim) << d.goals;
    }
    InfoColumnPick a[6];
    InfoColumnPick b[6];
    // Two calls with equal arguments must agree, so a column reads the same each time it is
    // opened.
    InfoColumnPicks(4, 30, a);
    InfoColumnPicks(4, 30, b);
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(a[t].club, b[t].club) << t;
        EXPECT_EQ(a[t].grade, b[t].grade) << t;
        EXPECT_GE(a[t].grade, 0);
        EXPECT_LE(a[t].grade, 4);
    }
    EXPECT_GE(a[0].club, 68);
    EXPECT_LE(a[0].club, 84);
}

TEST(ArticleRows, ResultClass) {
    FixtureRecord f{};
    // 2:0 at half time, nothing after: margin 2, the loser scored nothing: w 0.
    f.home_goals[0] = 2;
    // In these cases the class is 30 times the margin plus 3 times w: 30*2 + 0 = 60 here, and 0 +
    // 3*1 = 3 for the draw below.
    EXPECT_EQ(InfoResultClass(f, 0), 60);
    // From the loser's side the margin counts as 3.
    EXPECT_EQ(InfoResultClass(f, 1), 90 + 3 * 1);
    // 1:1 all in the first half: a draw with goals, none in the second halves, gB < 3: w 1.
    FixtureRecord g{};
    g.home_goals[0] = 1;
    g.away_goals[0] = 1;
    EXPECT_EQ(InfoResultClass(g, 0), 3);
}

}  // namespace

namespace {

// Mark 68 goes to the winning side and 69 to the other; a draw gives both 69 and names the home
// club as winner.
TEST(ArticleRows, MatchReportMarksAndDigits) {
    FixtureRecord f{};
    f.home = 10;
    f.away = 20;
    const struct {
        int home, away, homeMark, awayMark, winner, homeDigit, awayDigit;
    } cases[] = {{1, 1, 69, 69, 10, 'H', 'H'},
                 {2, 0, 68, 69, 10, 'I', 'G'},
                 {0, 3, 69, 68, 20, 'G', 'J'},
                 {12, 0, 68, 69, 10, 'P', 'G'}};  // 12 goals: the digit of 9
    for (const auto& c : cases) {
        // Only the first period is rewritten, the others stay zero, so each case's goals are the
        // full score.
        f.home_goals[0] = static_cast<uint8_t>(c.home);
        f.away_goals[0] = static_cast<uint8_t>(c.away);
        const InfoMatchScreen::Report r = InfoMatchScreen::ReportOf(f);
        EXPECT_EQ(r.homeMark, c.homeMark) << c.home << ":" << c.away;
        EXPECT_EQ(r.awayMark, c.awayMark) << c.home << ":" << c.away;
        EXPECT_EQ(r.winner, c.winner) << c.home << ":" << c.away;
        EXPECT_EQ(r.homeDigit, c.homeDigit) << c.home << ":" << c.away;
        EXPECT_EQ(r.awayDigit, c.awayDigit) << c.home << ":" << c.away;
        EXPECT_EQ(r.other, c.winner == 10 ? 20 : 10);
    }
}

}  // namespace

namespace {

TEST(MatchResultRows, MatchFigures) {
    MatchResultBlock& b = *ResultBlock();
    b.sides[0].periodGoals[0] = 200;
    b.sides[0].periodGoals[1] = 100;  // the score is 8-bit: 44
    b.sides[0].possession = 55;       // byte 748
    b.sides[0].counters[0] = 12;      // byte 752
    b.sides[0].counters[1] = 5;       // byte 756
    b.sides[1].counters[2] = 7;       // byte 760
    b.sides[1].counters[3] = 9;       // byte 764
    MatchFigureRow rows[7];
    GameAfterStatsScreen::FiguresOf(b.sides, rows);
    // 200 + 100 = 300, which wraps to 300 - 256 = 44 in eight bits.
    EXPECT_EQ(rows[0].value[0], 44);
    // -1 marks a figure without a second value; row 1 has one and pairs counters 0 and 1.
    EXPECT_EQ(rows[0].second[0], -1);
    EXPECT_EQ(rows[1].value[0], 12);
    EXPECT_EQ(rows[1].second[0], 5);
    // Rows 2 and 3 take the counters in swapped order: counter 3 comes before counter 2.
    EXPECT_EQ(rows[2].value[1], 9);
    EXPECT_EQ(rows[3].value[1], 7);
    EXPECT_EQ(rows[6].value[0], 55);
    GameAfterStatsScreen screen(nullptr, 0, nullptr);
    screen.SetParams(238, 5, 0, 0);
    // Club 238 reads back as 0, while 5 is kept as given.
    EXPECT_EQ(screen.Club(0), 0);
    EXPECT_EQ(screen.Club(1), 5);
}

}  // namespace
