#include "standard/menu/info/ClubRecordRules.h"

#include <gtest/gtest.h>

#include "standard/menu/event/HallOfFameRules.h"
#include "standard/menu/info/RecordMenuScreens.h"
#include "standard/menu/info/tests/RecordTestSupport.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

class ClubRecordRules : public ::testing::Test {
  protected:
    SeasonWorld world_;
};

TEST_F(ClubRecordRules, PageStackWalksBackToARepeatedPageAndRefusesAnEleventhEntry) {
    RecordPageStack s;
    int32_t state = 4;
    state = s.Go(state, 9);
    state = s.Go(state, 11);
    EXPECT_EQ(state, 11);
    EXPECT_EQ(s.Depth(), 2);
    // Going to the page on top walks back instead of stacking a loop.
    state = s.Go(state, 9);
    EXPECT_EQ(state, 9);
    EXPECT_EQ(s.Depth(), 1);
    EXPECT_EQ(s.Back(state), 4);
    EXPECT_EQ(s.Back(4), 4);  // an empty stack stays
    // Ten pushes fit, the eleventh is refused and the state stays.
    state = 100;
    for (int32_t i = 0; i < 10; ++i) {
        state = s.Go(state, 101 + i);
    }
    EXPECT_EQ(s.Depth(), 10);
    EXPECT_EQ(s.Go(state, 200), state);
    EXPECT_EQ(s.Depth(), 10);
}

TEST_F(ClubRecordRules, ChronicleBlocksAndRowsFollowTheYearIndex) {
    struct Case {
        int32_t year;
        int32_t first, end, cells;
        int32_t rows, base;
        int32_t lastFrom, lastTo;  // the last real cell's label
    };
    const Case cases[] = {
        {0, 1, 1, 1, 1, 0, 1, 1},          // a fresh game: one cell of season 1, the overview only
        {7, 1, 8, 2, 8, 0, 6, 7},          // seasons 1..7: 1-5, 6-7
        {60, 12, 61, 10, 50, 11, 57, 60},  // seasons 12..60 in 10 cells, 50 rows
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.year);
        const ChronicleBlocks b = ChronicleBlocksOf(k.year);
        EXPECT_EQ(b.first, k.first);
        EXPECT_EQ(b.end, k.end);
        EXPECT_EQ(b.cells, k.cells);
        EXPECT_EQ(ChronicleRowCount(k.year), k.rows);
        EXPECT_EQ(ChronicleSeasonBase(k.year), k.base);
        const ChronicleLabel l = ChronicleLabelOf(b, b.cells - 1);
        EXPECT_EQ(l.from, k.lastFrom);
        EXPECT_EQ(l.to, k.lastTo);
        EXPECT_EQ(l.single, k.lastFrom == k.lastTo || k.year == 0);
    }
    // The rows of year 60: row 1 is season 12, row 49 season 60.
    EXPECT_EQ(ChronicleSeasonBase(60) + 1, 12);
    EXPECT_EQ(ChronicleSeasonBase(60) + 49, 60);
}

TEST_F(ClubRecordRules, SnapshotIndexesAndThemesOutOfRangeCountAsEmpty) {
    SeasonHistoryRecord& r = FreshRecord(1);
    SetMember(r, 0, 101, 30);
    SetMember(r, 22, 102, 30);
    struct Case {
        int32_t index;
        int32_t player;  // 0: empty
    };
    const Case cases[] = {{0, 101}, {22, 102}, {23, 0}, {40, 0}, {254, 0}, {255, 0}, {5, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        const SeasonHistoryEntry* e = RecordMember(r, k.index);
        EXPECT_EQ(e != nullptr ? e->player_id : 0, k.player);
    }
    for (const auto& [code, theme] : {std::pair{0, 0}, {33, 33}, {34, -1}, {-1, -1}, {1000, -1}}) {
        r.summary_code = code;
        EXPECT_EQ(RecordTheme(r), theme) << code;
    }
    EXPECT_EQ(ThemePhoto(34), 0);
    EXPECT_EQ(ThemePhoto(2), 20);
    EXPECT_EQ(ThemePhotoLine(12), 0);
}

TEST_F(ClubRecordRules, SeasonPlayerIsTheBestRatedRegularAndNeverAnEditPlayer) {
    SeasonHistoryRecord& r = FreshRecord(1);
    EXPECT_EQ(RecordSeasonPlayer(r), -1);   // no games recorded
    SetMember(r, 0, 0xffff, 34, 0, 0, 99);  // the own edit player
    SetMember(r, 1, 55535, 34, 0, 0, 99);   // the versus edit player
    SetMember(r, 2, 201, 17, 0, 0, 90);     // exactly half of the most games: not counted
    SetMember(r, 3, 202, 18, 0, 0, 70);
    SetMember(r, 4, 203, 30, 0, 0, 70);  // same rating, more games
    EXPECT_EQ(RecordSeasonPlayer(r), 4);
    SetMember(r, 5, 204, 20, 0, 0, 71);
    EXPECT_EQ(RecordSeasonPlayer(r), 5);
}

TEST_F(ClubRecordRules, ResultClassAndListedCompetitions) {
    SeasonHistoryRecord& r = FreshRecord(1);
    struct Case {
        int32_t c7, c8, c9;
        int32_t cls;
    };
    const Case cases[] = {{0, 0, 0, -1}, {2, 0, 0, 2},  {4, 0, 0, 3}, {9, 0, 0, 4},
                          {0, 1, 0, 5},  {0, 7, 0, 8},  {0, 0, 1, 9}, {0, 0, 2, 10},
                          {0, 0, 6, 11}, {0, 0, 12, 12}};
    for (const Case& k : cases) {
        r.results[7][0] = static_cast<uint8_t>(k.c7);
        r.results[8][0] = static_cast<uint8_t>(k.c8);
        r.results[9][0] = static_cast<uint8_t>(k.c9);
        EXPECT_EQ(RecordResultClass(r), k.cls) << k.c7 << " " << k.c8 << " " << k.c9;
    }
    // A first place: class 1 unless the record's comparison word is the title season.
    r.results[7][0] = 1;
    r.results[8][0] = r.results[9][0] = 0;
    SetHistory(7, 1, 3, 2, 1, 0);
    r.further_words[1] = 1;
    EXPECT_EQ(RecordResultClass(r), 1);
    r.further_words[1] = 2;
    EXPECT_EQ(RecordResultClass(r), 0);
    FreshRecord(1);
    for (int32_t k : {1, 3, 4, 10, 11, 13, 14, 15, 16, 17, 20}) {
        r.results[k][0] = 2;
    }
    int32_t out[7];
    // 3, 10 and 13 give way to 4, 11 and 14; at most seven are listed.
    ASSERT_EQ(RecordListedCompetitions(r, out), 7);
    const int32_t expected[7] = {1, 4, 11, 14, 15, 16, 17};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(out[i], expected[i]);
    }
}

TEST_F(ClubRecordRules, CompetitionHistoryThroughThePreliminaryAndTheRunningSeason) {
    const CompetitionPair pair{4, 3};
    // Only the preliminary (3) entered, twice: its history shows with message 707 and its
    // entry count.
    SetHistory(3, 0, 2, 0, 5, 0);
    CompetitionDetail d = CompetitionDetailOf(pair);
    EXPECT_EQ(d.history, 2);
    EXPECT_EQ(d.bestMessage, 707);
    EXPECT_EQ(d.entries, 2);
    EXPECT_FALSE(d.won);
    // A single entry of the running season is no history until the season ends.
    SetHistory(3, 0, 1, 0, 2, 0);
    CupGroupBlock* g = sim_cup_group_block_at(0);
    g->competition = 3;
    g->clubs[0][0] = 226;
    EXPECT_EQ(CompetitionHistoryKind(pair), 0);
    EXPECT_EQ(CompetitionDetailOf(pair).entries, -1);
    // A won competition of its own: its title season shown + 1.
    SetHistory(1, 2, 5, 3, 1, 0);
    d = CompetitionDetailOf({1, -1});
    EXPECT_EQ(d.history, 1);
    EXPECT_EQ(d.bestMessage, 0);
    EXPECT_TRUE(d.won);
    EXPECT_EQ(d.titleSeason, 4);
    EXPECT_EQ(d.entries, 5);
    EXPECT_EQ(CompetitionHistoryKind({2, -1}), 0);
}

TEST_F(ClubRecordRules, TotalsPagesOfAFirstDivisionClub) {
    sim_state().own.squad.club_level = 0;
    TotalsOf(0).home_games = 17;
    TotalsOf(0).away_games = 17;
    TotalsPages t = TotalsPagesOf();
    // Pages 0 and 5 (the division's own page may also come from the live league).
    EXPECT_TRUE(t.available[0]);
    EXPECT_TRUE(t.available[5]);
    for (int32_t p : {2, 3, 4}) {
        EXPECT_FALSE(t.available[p]) << p;
    }
    t.available[1] = false;
    EXPECT_EQ(t.first, 0);
    // Holding R steps 0 -> 5 and stops; a new press wraps to 0. Holding L stops at the first.
    EXPECT_EQ(TotalsPageMove(t, 0, 1, false), 5);
    EXPECT_EQ(TotalsPageMove(t, 5, 1, false), 5);
    EXPECT_EQ(TotalsPageMove(t, 5, 1, true), 0);
    EXPECT_EQ(TotalsPageMove(t, 0, -1, false), 0);
    EXPECT_EQ(TotalsPageMove(t, 0, -1, true), 5);
    EXPECT_EQ(TotalsPageMove(t, 5, -1, false), 0);
    for (const auto& [v, shown] :
         {std::pair{9999u, 9999}, {10000u, 9999}, {0u, 0}, {70000u, 9999}}) {
        EXPECT_EQ(TotalsCapped(v), shown) << v;
    }
}

TEST_F(ClubRecordRules, TopMenuDimsAllButTheCursorCellAndCategoriesMapByMember) {
    EXPECT_EQ(PartDimModifier::Dimmed(0xFF8040C0u, 0), 0xB45A2DC0u);
    EXPECT_EQ(PartDimModifier::Dimmed(0xFF8040C0u, 1), 0xFF8040C0u);
    RankingCategoryList list(nullptr, 0, nullptr, 3);
    EXPECT_EQ(list.CategoryOf(2), 10);
    EXPECT_EQ(list.CategoryOf(0), 8);
    EXPECT_EQ(list.CategoryOf(6), 10000);
    EXPECT_EQ(list.CategoryOf(-1), -1);
    RankingCategoryList fourth(nullptr, 0, nullptr, 4);
    EXPECT_EQ(fourth.CategoryOf(1), 12);
}

TEST_F(ClubRecordRules, NothingWritesTheSeasonData) {
    SeasonHistoryRecord& r = FreshRecord(1);
    SetMember(r, 0, 101, 20, 3, 1, 60);
    r.starters[0] = 0;
    SetHistory(4, 1, 2, 1, 1, 0);
    SetHallOfFame(0, 101, 2);
    const auto before = SeasonDigest();
    ClubRecordMusic();
    RecordSeasonPlayer(r);
    RecordAwardMessage(r);
    CompetitionDetailOf({4, 3});
    TotalsPagesOf();
    HallOfFameCount();
    PlayerCommentCode(101);
    EXPECT_EQ(SeasonDigest(), before);
}

}  // namespace
