/*
 * Composes magazine issues for chosen season dates and checks the articles, cover, sub-index and
 * league forecast that come out. An issue depends on the date through a seed that is the same for
 * both halves of a week, so composing it again must give the same result. The tests write the date
 * and the league or cup blocks straight into the season state and call the composing functions
 * without the menus. Digests taken around the calls show that composing only reads the season.
 */
#include "standard/menu/info/MagazineIssue.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/sdk/Md5.h"
#include "standard/menu/info/MagazinePages.h"
#include "standard/menu/info/MagazineScreens.h"
#include "standard/menu/info/tests/RecordTestSupport.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

class MagazineIssueTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so every test has its own SeasonWorld.
    SeasonWorld world_;
    static void SetDate(int year, int month, int week, int half = 0) {
        SetSeasonDate(year, month, week, half);
    }
    // Compares field by field, so a failure names the field that differs.
    static void ExpectSameArticle(const MagazineArticle& a, const MagazineArticle& b) {
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.feature, b.feature);
        EXPECT_EQ(a.flag, b.flag);
        EXPECT_EQ(a.subject, b.subject);
        EXPECT_EQ(a.club, b.club);
        EXPECT_EQ(a.extra, b.extra);
        EXPECT_EQ(a.parameter, b.parameter);
        EXPECT_EQ(a.profile, b.profile);
        EXPECT_EQ(a.regularType, b.regularType);
    }
};

TEST_F(MagazineIssueTest, SeedIsYearPlusMonthPlusHalfTheStep) {
    struct Case {
        int year, month, week, half;
        uint32_t seed;
    };
    // A month has 8 steps and a week 2. Month 5, week 2, second half is step 5 * 8 + 2 * 2 + 1 =
    // 45, halved and rounded down to 22; month 11, week 3, second half is step 95, giving 47.
    const Case cases[] = {{0, 0, 0, 0, 0},
                          {0, 0, 0, 1, 0},
                          {0, 0, 1, 0, 1},
                          {3, 5, 2, 1, 3 + 5 + 22},
                          {10, 11, 3, 1, 10 + 11 + 47}};
    for (const Case& k : cases) {
        SetDate(k.year, k.month, k.week, k.half);
        EXPECT_EQ(MagazineSeed(sim_state().date), k.seed);
    }
}

TEST_F(MagazineIssueTest, MonthOneWeekOneHasOnlyItsFeatureAndOneIndexCell) {
    SetDate(1, 1, 1);
    MagazineIssue issue;
    ComposeMagazineIssue(&issue);
    ASSERT_EQ(issue.count, 1);
    EXPECT_EQ(issue.featureType, 25);
    EXPECT_EQ(issue.entries[0].kind, 7);  // a player profile
    EXPECT_EQ(issue.entries[0].profile, 1);
    EXPECT_EQ(issue.index[12], 0);
    IndexGridScreen grid(nullptr, 0, nullptr);
    grid.SetParams(issue.index);
    EXPECT_EQ(grid.CountAnimation(), 141);
}

TEST_F(MagazineIssueTest, CoverPictures) {
    struct Case {
        int feature;
        uint32_t seed;
        int year;
        int picture;
    };
    // The rows for feature 21 differ only in the year, those for feature 5 only in the seed.
    // Different seeds may share a picture, as 16 and 40 do with 5.
    const Case cases[] = {
        {18, 3, 0, 16}, {19, 3, 0, 19}, {20, 3, 0, 19}, {21, 3, 1, 15},
        {21, 3, 2, 18}, {5, 16, 0, 5},  {5, 40, 0, 5},  {5, 18, 0, 11},
        {5, 15, 0, 9},  {5, 19, 0, 7},  {5, 7, 0, 7},   {5, 23, 0, 23},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(MagazineCoverPicture(k.feature, k.seed, k.year), k.picture)
            << k.feature << " " << k.seed;
    }
    bool alternative = false;
    EXPECT_EQ(CoverScreen::Headline(4, &alternative), 236);
    EXPECT_TRUE(alternative);
    // The flag is still true from the call before, so this headline has to clear it itself.
    EXPECT_EQ(CoverScreen::Headline(38, &alternative), 233);
    EXPECT_FALSE(alternative);
}

TEST_F(MagazineIssueTest, TheSameWeekGivesTheSameIssueAndNothingIsWritten) {
    for (int month = 0; month < 12; ++month) {
        for (int week = 0; week < 4; ++week) {
            // The week is below 10, so each pair has its own number: month 10, week 3 is traced as
            // 103.
            SCOPED_TRACE(month * 10 + week);
            SetDate(2, month, week, 0);
            const auto before = SeasonDigest();
            MagazineIssue a;
            ComposeMagazineIssue(&a);
            SetDate(2, month, week, 1);  // the other half of the week
            MagazineIssue b;
            ComposeMagazineIssue(&b);
            // The counts must match before the entries are compared, because the loop below reads
            // both issues up to the first one's count.
            ASSERT_EQ(a.count, b.count);
            EXPECT_GE(a.count, 1);
            EXPECT_LE(a.count, 11);
            EXPECT_EQ(a.featureType, b.featureType);
            EXPECT_EQ(a.coverPicture, b.coverPicture);
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(a.colours[0][k], b.colours[0][k]);
                EXPECT_EQ(a.colours[1][k], b.colours[1][k]);
            }
            for (int i = 0; i < a.count; ++i) {
                ExpectSameArticle(a.entries[i], b.entries[i]);
            }
            // The half is part of the season state, so the date is put back before the digest is
            // compared; otherwise the test's own change would show.
            SetDate(2, month, week, 0);
            EXPECT_EQ(SeasonDigest(), before);
        }
    }
}

TEST_F(MagazineIssueTest, FeatureFiveLeavesOutTheMatchReport) {
    SetDate(0, 3, 2);  // month 3 week 2: feature 5
    MagazineIssue issue;
    ComposeMagazineIssue(&issue);
    EXPECT_EQ(issue.featureType, 5);
    // Entry 0 is the feature itself, so the regular articles start at 1.
    for (int i = 1; i < issue.count; ++i) {
        EXPECT_NE(issue.entries[i].regularType, 0);
    }
    SetDate(0, 6, 0);  // no tournament year: feature 5 after 10 and 11
    ComposeMagazineIssue(&issue);
    EXPECT_EQ(issue.featureType, 5);
}

TEST_F(MagazineIssueTest, ProfileWalkWrapsAndStopsOnASquadWithoutPlayers) {
    // The braces zero the record, so every place starts without a player.
    SquadRecord* squad = new SquadRecord{};
    EXPECT_EQ(MagazineProfileWalk(*squad, 0), 0);
    EXPECT_EQ(MagazineProfileWalk(*squad, 7), 0);  // a whole lap finds nobody: no endless walk
    squad->members[4].player_id = 101;
    squad->members[9].player_id = 102;
    // The walk counts occupied places only: place 4 is the first and place 9 the second.
    EXPECT_EQ(MagazineProfileWalk(*squad, 1), 101);
    EXPECT_EQ(MagazineProfileWalk(*squad, 2), 102);
    // The count runs 101, 102, 101, 102, 101, so the fifth player found is the first member again.
    EXPECT_EQ(MagazineProfileWalk(*squad, 5), 101);  // fewer members than n: it wraps
    delete squad;
}

TEST_F(MagazineIssueTest, KindSixSubIndexOfNineCompetitionsShowsFive) {
    // The own club in all nine competitions of a kind-6 article.
    const int ids[9] = {21, 20, 19, 18, 17, 16, 15, 13, 14};
    // Five competitions go into league blocks and the other four into cup group blocks, with club
    // 226 in the first place of each.
    for (int i = 0; i < 5; ++i) {
        LeagueBlock* b = sim_league_block_at(i);
        b->competition = ids[i];
        b->clubs[0] = 226;
    }
    for (int i = 0; i < 4; ++i) {
        CupGroupBlock* b = sim_cup_group_block_at(i);
        b->competition = ids[5 + i];
        b->clubs[0][0] = 226;
    }
    int32_t out[5];
    // Nine competitions match, but the output has room for five, so the four held in the cup
    // blocks are cut off.
    ASSERT_EQ(MagazineSubIndexItems(6, out), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out[i], ids[i]);
    }
    // A kind-4 list starts with the own division even without competitions 3 to 5.
    EXPECT_GE(MagazineSubIndexItems(4, out), 1);
    // Division 2 gives competition 2; any other division gives 1.
    EXPECT_EQ(out[0], sim_own_club_division() == 2 ? 2 : 1);
    IndexListScreen list(nullptr, 0, nullptr, 0);
    const int32_t nine[9] = {21, 20, 19, 18, 17, 16, 15, 13, 14};
    list.SetItems(nine, 9);
    // The list screen applies the same limit of five to the items it is given.
    EXPECT_EQ(list.Count(), 5);
    // The last of five rows uses part 4, the part a single row also gets below.
    EXPECT_EQ(list.RowPartOf(4), 4);
    list.SetItems(nine, 1);
    EXPECT_EQ(list.RowPartOf(0), 4);  // one competition is drawn with row part 4
}

TEST_F(MagazineIssueTest, LeagueForecastPlaysTheSeasonOutAndLeavesTheLiveBlock) {
    LeagueBlock* live = sim_league_block(1);
    live->competition = 1;
    for (int k = 0; k < 18; ++k) {
        sim_state().div1[k] = k + 1;
        live->clubs[k] = k + 1;
        // The counts 10 - k / 3, 2 + k / 3 and 3 add up to 15 for every club: 10 + 2 + 3 for the
        // first, 5 + 7 + 3 for the last. The clubs are thus level in matches but not in strength.
        live->table.rows[k] = {k + 1, 10 - k / 3, 2 + k / 3, 3, 20, 15};
    }
    live->table.competition = 1;
    // Covers the whole block byte by byte, so a write to any part of it would be seen.
    auto blockDigest = [&] {
        std::array<uint8_t, 16> d{};
        sceMd5Digest(live, sizeof *live, d.data());
        return d;
    };
    struct Case {
        int month;
        int added;  // matches added to each club's live count; -1: the template's 34
    };
    // Month 2 has a complete season of 34 matches; the other months add 16 or 7 to what has been
    // played.
    const Case cases[] = {{2, -1}, {7, 16}, {4, 7}, {9, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.month);
        SetDate(1, k.month, 0);
        const auto before = blockDigest();
        CompeInfoTable t;
        BuildLeagueForecast(&t);
        EXPECT_EQ(blockDigest(), before);
        EXPECT_EQ(t.competition, 1);
        EXPECT_EQ(t.kind, 2);
        EXPECT_EQ(t.round, 34);
        // Matches are kept by club and not by row, because a club may stand in another row of the
        // forecast table.
        std::map<int, int> played;
        for (int r = 0; r < 18; ++r) {
            const StandingsRow& p = t.league.previous[r];
            played[p.club] = p.wins + p.losses + p.draws;
        }
        // Higher than any possible total, so the first row passes.
        int lastPoints = 1 << 30;
        for (int r = 0; r < 18; ++r) {
            const StandingsRow& f = t.league.current[r];
            const int n = f.wins + f.losses + f.draws;
            // 34 is a full season for 18 clubs, each meeting the other 17 twice. Otherwise the
            // forecast adds the same number to every club's own count.
            EXPECT_EQ(n, k.added < 0 ? 34 : played[f.club] + k.added) << r;
            // Three points for a win and one for a draw; the rows must not rise in points, but
            // equal totals are allowed.
            const int points = 3 * f.wins + f.draws;
            EXPECT_LE(points, lastPoints);
            lastPoints = points;
            EXPECT_GT(f.club, 0);
        }
        // The 18 clubs fill rows 0 to 17, and the row after them stays empty.
        EXPECT_EQ(t.league.current[18].club, 0);
        // The same month gives the same forecast.
        CompeInfoTable again;
        BuildLeagueForecast(&again);
        // Compares the complete tables byte for byte, unused rows included.
        EXPECT_EQ(std::memcmp(&t, &again, sizeof t), 0);
    }
}

}  // namespace
