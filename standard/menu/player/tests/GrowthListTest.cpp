/*
 * Checks how a player's competition results, season awards, camp or selection turn into a numbered
 * comment, first through the growth_comment functions alone and then through the two growth list
 * menus. The plain tests write competition blocks and records straight into the simulation state
 * and compare the returned ids and rows. The GrowthLists tests write a fixture disc, start a
 * controller with a parameter block, wait until its list is up, then read it and press keys. What
 * the player card was told to show travels through the shared gCard log, which is reset in SetUp
 * only, so its counts add up across several runs inside one test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/player/CompetitionStatsListScreen.h"
#include "standard/menu/player/CompetitionStatsRows.h"
#include "standard/menu/player/GrowthComments.h"
#include "standard/menu/player/GrowthPlayerCard.h"
#include "standard/menu/player/MenuCtrl_FormationBoard.h"
#include "standard/menu/player/MenuCtrl_GrowListCompe.h"
#include "standard/menu/player/MenuCtrl_GrowthList.h"
#include "standard/menu/player/PlayerCardCtrl.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_awards.h"
#include "standard/sim/tests/SimTestSupport.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/RookieFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

using growth_comment::AwardPlayers;

// The casts are needed because braces refuse to narrow an int; a number above 255 would wrap. The
// fifth byte stays 0, and a test that needs it writes the record directly, as the rows test does
// with 0x83.
PlayerCompetitionRecord Record(int matches, int goals, int assists, int rating) {
    return {static_cast<uint8_t>(matches), static_cast<uint8_t>(goals),
            static_cast<uint8_t>(assists), static_cast<uint8_t>(rating), 0};
}

TEST(GrowthComments, CompetitionCommentsOfBothListsAndNoMatchPlayed) {
    // Four different ids show which winner each rule looks at: 41 gets 13001 and 42 gets 13002,
    // while 40 and 43 both get 13003. Player 7 is none of the winners, so his cases test the
    // numbers alone.
    const AwardPlayers awards{40, 41, 42, 43};
    const struct {
        PlayerCompetitionRecord r;
        int m, player;
        bool withAwards;
        // Too few matches out of m for this bar give 13004. With m = 10, 4 matches fail both 5 and
        // 9, while 8 pass at 5 and fail at 9. The winner tests come earlier: player 41 with 1 of
        // 10 still gets 13001.
        int threshold, expected;
    } cases[] = {
        {Record(4, 0, 0, 70), 10, 7, true, 5, 13004},   // 4 of 10
        {Record(4, 0, 0, 70), 10, 7, false, 9, 13004},  // kind 3
        {Record(8, 0, 0, 70), 10, 7, true, 5, 13003},   // 8 of 10: played enough
        {Record(8, 0, 0, 70), 10, 7, false, 9, 13004},  // but not for kind 3
        {Record(1, 0, 0, 40), 10, 41, true, 5, 13001},  // top of ranking 1 whatever his numbers
        {Record(1, 0, 0, 40), 10, 42, true, 5, 13002},
        {Record(1, 0, 0, 40), 10, 40, true, 5, 13003},
        {Record(1, 0, 0, 40), 10, 43, true, 5, 13003},
        {Record(1, 0, 0, 40), 10, 41, false, 9, 13004},  // kind 3 has no award tests
        {Record(10, 7, 0, 60), 10, 7, true, 5, 13001},
        {Record(10, 6, 6, 60), 10, 7, true, 5, 13002},
        {Record(10, 0, 0, 54), 10, 7, true, 5, 13000},
        {Record(10, 0, 0, 55), 10, 7, true, 5, 13003},
        // No match played: no ratio comment, the rating rule still applies.
        {Record(0, 0, 0, 0), 0, 7, true, 5, 13000},
        {Record(3, 9, 9, 70), 0, 7, false, 9, 13003},
        {Record(0, 0, 0, 0), 0, 41, true, 5, 13001},
    };
    // Once winners and attendance are settled, the numbers decide. In ten matches 7 goals give
    // 13001, 6 goals with 6 assists give 13002, and a rating of 54 gives 13000 where 55 gives
    // 13003.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r.matches) + "/" + std::to_string(c.m) + " player " +
                     std::to_string(c.player));
        // A null awards pointer switches the winner tests off, which is why player 41 with 1 of 10
        // drops from 13001 to 13004 in the case without awards.
        EXPECT_EQ(growth_comment::CompetitionComment(c.r, c.m, c.player,
                                                     c.withAwards ? &awards : nullptr, c.threshold),
                  c.expected);
    }
}

TEST(GrowthComments, AwardAndCampComments) {
    const AwardPlayers awards{40, 41, 42, 43};
    // Player 40 is both a winner and entry 2 of this eleven and must get 14000, so the winner
    // tests have to run before the search of the eleven. Player 55 is only in the eleven and gets
    // 14004; 60 and 0 are in neither and get 14005.
    const int32_t eleven[11] = {50, 51, 40, 52, 53, 54, 55, 56, 57, 58, 59};
    const struct {
        int player, expected;
    } awardCases[] = {{40, 14000}, {43, 14003}, {41, 14001}, {42, 14002},
                      {55, 14004}, {60, 14005}, {0, 14005}};
    for (const auto& c : awardCases) {
        SCOPED_TRACE(c.player);
        EXPECT_EQ(growth_comment::AwardComment(c.player, awards, eleven), c.expected);
    }
    // A cup has no award winners: everyone outside the eleven gets 14005.
    const AwardPlayers none{0, 0, 0, 0};
    const int32_t empty[11] = {};
    EXPECT_EQ(growth_comment::AwardComment(41, none, empty), 14005);

    EXPECT_EQ(growth_comment::CampComment(nullptr), 99999);
    CampMaster camp;
    // Zeroed first so that only the text offset and the two bytes set in the loop can decide the
    // result.
    std::memset(&camp, 0, sizeof camp);
    camp.text_offset = 7;
    // Byte 17 is looked at first: 4 is above 3, so the result is 11000 plus the text offset,
    // 11007. At 3 or below byte 20 decides, where 3 gives 11200 and 4 gives 11100.
    const struct {
        uint8_t byte17, byte20;
        int expected;
    } campCases[] = {{4, 9, 11007}, {3, 3, 11200}, {3, 4, 11100}, {0, 0, 11200}};
    for (const auto& c : campCases) {
        // The bytes are written by raw offset, the same offsets the camp list test reads from the
        // master record. Both are set on every pass, so nothing carries over from one case to the
        // next.
        auto* bytes = reinterpret_cast<uint8_t*>(&camp);
        bytes[17] = c.byte17;
        bytes[20] = c.byte20;
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(growth_comment::CampComment(&camp), c.expected);
    }
    // The category is added to 12000. The selection list test relies on the same sum when roles 3
    // and 6 give 12003 and 12006.
    EXPECT_EQ(growth_comment::SelectionComment(8), 12008);
}

TEST(GrowthComments, MatchesPlayedByCompetitionKind) {
    LoadedArchive archive;                                // 1 league, 3 cup groups, 4 knockout
    EXPECT_EQ(growth_comment::CompetitionMatches(1), 0);  // no live block
    // From here on each block answers for the competition stored in it: league and cup group
    // blocks with their match_days, a knockout block with its round. The zero check above has to
    // stay ahead of this line, because competition 1 now has a live block.
    sim_league_block_at(0)->competition = 1;
    sim_league_block_at(0)->match_days = 10;
    sim_cup_group_block_at(0)->competition = 3;
    sim_cup_group_block_at(0)->match_days = 2;
    sim_knockout_block_at(0)->competition = 4;
    sim_knockout_block_at(0)->round = 3;
    EXPECT_EQ(growth_comment::CompetitionMatches(1), 10);
    EXPECT_EQ(growth_comment::CompetitionMatches(3), 2);
    EXPECT_EQ(growth_comment::CompetitionMatches(4), 3);
    // A competition without a live block: the lookup's fallback block is not taken.
    EXPECT_EQ(growth_comment::CompetitionMatches(2), 0);
    EXPECT_EQ(growth_comment::CompetitionMatches(0), 0);
    EXPECT_EQ(growth_comment::CompetitionMatches(-3), 0);
}

TEST(GrowthComments, AwardWinnersOfALeagueOnly) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    // With 5 as the own club, club 30 below is another club, and its player ids come from
    // rosters[30] and not from the own squad.
    s.own.club_record.club_id = 5;
    // Both passes build the same league and the same cup, so the competition id asked for is the
    // only difference between them.
    for (int id : {1, 3}) {
        SCOPED_TRACE(id);
        std::memset(sim_league_block_at(0), 0, sizeof(LeagueBlock));
        std::memset(sim_cup_group_block_at(0), 0, sizeof(CupGroupBlock));
        LeagueBlock* league = sim_league_block_at(0);
        league->competition = 1;
        league->match_days = 10;
        league->clubs[0] = 30;
        // Each player leads one column: index 0 with 8 goals, index 1 with 7 assists, index 2 with
        // rating 80. Records and roster share that index, so the winners come out as 200, 201 and
        // 202.
        league->records[0][0] = {9, 8, 0, 60, 0};
        league->records[0][1] = {9, 1, 7, 62, 0};
        league->records[0][2] = {9, 0, 0, 80, 0};
        CupGroupBlock* cup = sim_cup_group_block_at(0);
        cup->competition = 3;
        cup->clubs[0][0] = 30;
        // The player has goals, assists and a rating, so he would turn up as a winner if cups were
        // ranked; the zeros expected below cannot come from an empty record.
        cup->records[0][0][0] = {3, 5, 5, 70, 0};
        for (int i = 0; i < 3; ++i) {
            s.rosters[30].entries[i].player_id = 200 + i;
        }
        const AwardPlayers w = growth_comment::FindAwardWinners(id);
        if (id == 1) {
            EXPECT_EQ(w.a, 200);
            EXPECT_EQ(w.b, 201);
            EXPECT_EQ(w.c, 202);
        } else {  // a cup has no award winners
            EXPECT_EQ(w.a, 0);
            EXPECT_EQ(w.b, 0);
            EXPECT_EQ(w.c, 0);
            EXPECT_EQ(w.d, 0);
        }
    }
}

TEST(CompetitionStatsRows, RowsValuesAndRatingText) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    s.own.club_record.club_id = 5;
    LeagueBlock* league = sim_league_block_at(0);
    league->competition = 1;
    league->clubs[2] = 30;
    // The own club stands in the block under an alias and not under its id. The third entry
    // carries club id 5, so the lookup has to map 5 to this place, and his squad slot 9 then picks
    // the record.
    league->clubs[3] = kSimOwnClubAlias;
    // The row uses another order than the record: matches 7, rating 65, goals 1, assists 2. The
    // last byte, 0x83, splits into 3 from its low bits and 1 from its top bit, so the six values
    // are 7, 65, 1, 2, 3, 1.
    league->records[2][4] = {7, 1, 2, 65, 0x83};
    league->records[3][9] = {0, 0, 0, 0, 0};
    s.rosters[30].entries[4].player_id = 200;
    s.own.squad.members[9].player_id = 300;

    PlayerListEntry entries[3];
    std::memset(entries, 0, sizeof entries);
    entries[0].member.player_id = 200;
    entries[0].club_id = 30;
    entries[1].member.player_id = 0;  // skipped: the rows close up
    entries[2].member.player_id = 300;
    entries[2].club_id = 5;
    CompetitionStatsRow rows[kCompetitionStatsMaxRows];
    ASSERT_EQ(BuildCompetitionStatsRows(rows, entries, 3, 1), 2);
    EXPECT_EQ(rows[0].playerId, 200);
    const int32_t expected[6] = {7, 65, 1, 2, 3, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[0].values[i], expected[i]) << i;
    }
    EXPECT_EQ(rows[1].playerId, 300);
    char16_t text[16];
    // Ratings are stored in tenths, so 65 prints as 6.5. The second player has no match, and unit
    // word 31 takes the place of a number.
    FormatCompetitionRating(text, 16, rows[0]);
    EXPECT_EQ(std::u16string(text), u"6.5");
    FormatCompetitionRating(text, 16, rows[1]);
    char16_t word31[16];
    FormatUnitWord31(word31, 16);
    EXPECT_EQ(std::u16string(text), std::u16string(word31));

    // A club whose result has its flag set shows six zeros.
    league->finished = 1;
    // The flag blanks the values but keeps the rows: there are still two, and the first shows 0
    // where the unchanged record gave 7 matches before.
    ASSERT_EQ(BuildCompetitionStatsRows(rows, entries, 3, 1), 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[0].values[i], 0) << i;
    }
    EXPECT_EQ(BuildCompetitionStatsRows(rows, entries, 1, 1), 1);  // at most count entries
}

// The season award blocks by league kind: 9, 8, 7 and 1 their own, any other the first; only
// the first division has a third winner.
TEST(GrowthComments, SeasonAwardBlocksByLeagueKind) {
    AwardRecord record;
    std::memset(&record, 0, sizeof record);
    // Every id is derived from base, so a result taken from the wrong block shows in its hundreds
    // digit and one from the wrong field in its last two digits.
    auto fill = [](AwardBlock& b, int32_t base) {
        b.scorer.player = base + 1;
        b.assists.player = base + 2;
        for (int32_t i = 0; i < 11; ++i) {
            b.eleven.entries[i].player = base + 10 + i;
        }
        // This is an index into the eleven and not a player id. With base 100 entry 4 holds 100 +
        // 10 + 4 = 114, the d expected below; the first division uses index 2 and gets 212.
        b.eleven.most_valuable = 4;
    };
    fill(record.second, 100);
    fill(record.regional[0], 700);
    fill(record.regional[1], 800);
    fill(record.regional[2], 900);
    record.first.scorer.player = 201;
    record.first.assists.player = 202;
    record.first.young.player = 203;
    for (int32_t i = 0; i < 11; ++i) {
        record.first.eleven.entries[i].player = 210 + i;
    }
    record.first.eleven.most_valuable = 2;
    // Kinds 7, 8 and 9 read regional[0], [1] and [2]. Kinds 2 and 5 both read record.second, so 5
    // shows where a kind without a block of its own ends up.
    const struct {
        int32_t kind, a, b, c, d, eleven0;
    } cases[] = {{1, 201, 202, 203, 212, 210}, {2, 101, 102, 0, 114, 110},
                 {7, 701, 702, 0, 714, 710},   {8, 801, 802, 0, 814, 810},
                 {9, 901, 902, 0, 914, 910},   {5, 101, 102, 0, 114, 110}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        int32_t eleven[11];
        const AwardPlayers w = growth_comment::SeasonAwardPlayers(&record, c.kind, eleven);
        EXPECT_EQ(w.a, c.a);
        EXPECT_EQ(w.b, c.b);
        EXPECT_EQ(w.c, c.c);
        EXPECT_EQ(w.d, c.d);
        EXPECT_EQ(eleven[0], c.eleven0);
        EXPECT_EQ(eleven[10], c.eleven0 + 10);
    }
    // Nothing initialises this array, so the zero check on it needs the function to fill the
    // eleven even when the record pointer is null.
    int32_t eleven[11];
    const AwardPlayers none = growth_comment::SeasonAwardPlayers(nullptr, 1, eleven);
    EXPECT_EQ(none.a + none.b + none.c + none.d, 0);
    EXPECT_EQ(eleven[3], 0);
}

// ---- The growth list controllers on the real menu task ----

constexpr uint32_t kListSlot = 4980736u;

// A growth card that records what the lists show on it.
struct CardLog {
    // Counters start at 0 but values at -1, so that a value never shown can be told from a shown
    // 0.
    int32_t camp = 0, campRating = -1, record = 0, recordPoints = -1, delta = 0;
    int32_t gained = -1, start = -1;
};
// The card is created through the maker callback while a menu runs, so the tests read this global
// and hold no pointer to the card.
CardLog gCard;

// Stands in for the menu's growth card. The three show calls are not passed on to the base class;
// they only leave a count and a value in gCard. The rest of the card behaves as GrowthPlayerCard
// does.
class RecordingGrowthCard : public GrowthPlayerCard {
  public:
    RecordingGrowthCard(TaskBase* owner, int32_t id, CHeap* heap)
        : GrowthPlayerCard(owner, id, heap, kPlainPlayerCardItems, 7) {}
    void ShowCampGrowth(const CampSnapshot& r) override {
        ++gCard.camp;
        gCard.campRating = r.ratings[0];
    }
    void ShowGrowthRecord(const GrowthRecord& r) override {
        ++gCard.record;
        gCard.recordPoints = r.points_gained;
    }
    void ShowGrowthDelta(int32_t gained, int32_t start) override {
        ++gCard.delta;
        gCard.gained = gained;
        gCard.start = start;
    }
};

class GrowthLists : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        const std::string disc = (AppRoot() / "disc").string();
        // Label asks for its expected texts under the same file id, 358, so the table has to be on
        // the disc before a list shows its first comment.
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 358, stdfix::growthCommentTable()));
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id == 263) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
        // Clearing first keeps controllers registered by an earlier test in the same process from
        // mixing with this set.
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
        // The log outlives a test, and checks such as a camp count of 0 need it to start fresh.
        gCard = {};
        // The lambda captures nothing and reports through gCard. TearDown takes the hook out again
        // so that the recording card does not reach later tests.
        SetGrowthPlayerCardMaker([](TaskBase* t, int32_t id, CHeap* h) -> TaskNode* {
            return new RecordingGrowthCard(t, id, h);
        });
    }
    void TearDown() override { SetGrowthPlayerCardMaker(nullptr); }

    static int32_t Player(int32_t slot) { return sim_state().own.squad.members[slot].player_id; }
    // League 1 (competition 1, ten match days) with the own club and its records by slot; the
    // second league block is competition 2 with no match played.
    static void League() {
        SeasonState& s = sim_state();
        s.own.club_record.club_id = 5;
        for (int32_t k : {0, 1}) {
            LeagueBlock* b = sim_league_block_at(k);
            std::memset(b, 0, sizeof *b);
            b->competition = k + 1;
            b->match_days = k == 0 ? 10 : 0;
            b->clubs[0] = kSimOwnClubAlias;
        }
        std::memset(sim_cup_group_block_at(0), 0, sizeof(CupGroupBlock));
        sim_cup_group_block_at(0)->competition = 3;
        sim_cup_group_block_at(0)->clubs[0][0] = kSimOwnClubAlias;
        LeagueBlock* b = sim_league_block_at(0);
        // Gives every slot ten matches at rating 60 without goals or assists, which leads to
        // 13003. The special cases for slots 0 to 4 must follow this loop, or it would overwrite
        // them.
        for (int32_t i = 0; i < kSimSquadSlots; ++i) {
            b->records[0][i] = Record(10, 0, 0, 60);
        }
        b->records[0][0] = Record(4, 0, 0, 70);   // 4 of 10
        b->records[0][1] = Record(8, 0, 0, 70);   // 8 of 10
        b->records[0][2] = Record(1, 9, 0, 40);   // tops ranking 1 with one match
        b->records[0][3] = Record(10, 0, 9, 60);  // tops ranking 2
        b->records[0][4] = Record(0, 0, 0, 0);    // no appearance
        sim_league_block_at(1)->records[0][0] = Record(0, 0, 0, 40);
    }
    // Rows need not stand in squad slot order, so the tests look a player up by id. A result of -1
    // means he is not listed and must not be used as an index.
    int32_t RowOf(const MenuCtrl_GrowListCompe& c, int32_t player) const {
        for (int32_t i = 0; i < c.EntryCount(); ++i) {
            if (c.Entry(i).member.player_id == player) {
                return i;
            }
        }
        return -1;
    }
    void RunCompe(int32_t mode, int32_t competition,
                  const std::function<void(MenuCtrl_GrowListCompe&)>& body,
                  const std::function<void()>& before = {}) {
        // The controller takes six ints as its start parameters: the mode, the competition, and
        // four that stay zero here.
        const int32_t block[6] = {mode, competition, 0, 0, 0, 0};
        Run<MenuCtrl_GrowListCompe>("MenuCtrl_GrowListCompe", "GROWLIST_COMPE", kListSlot, block,
                                    sizeof block, body, [&] {
                                        // League has to run first because it clears and refills
                                        // the blocks; the test's own step can then change that
                                        // state without losing its edits.
                                        League();
                                        if (before) {
                                            before();
                                        }
                                    });
    }
    // Asks for both the controller's state and the status of its list screen. Tests wait for this
    // before they read rows or press a key, and again after a child has closed.
    bool Waits(const MenuCtrl_GrowListCompe& c) {
        return c.GetState() == 2 && c.IsScreenStatus(c.Handle(MenuCtrl_GrowListCompe::kList), 3);
    }
    // Unlike RunCompe, this passes just the kind and does not call League. A test that needs
    // competition blocks calls it in its own before step, as kind 3 does.
    void RunList(int32_t kind, const std::function<void()>& before,
                 const std::function<void(MenuCtrl_GrowthList&)>& body) {
        Run<MenuCtrl_GrowthList>("MenuCtrl_GrowthList", "GROWTH_LIST", kListSlot, &kind,
                                 sizeof kind, body, before);
    }
    bool ListWaits(const MenuCtrl_GrowthList& c) {
        return c.GetState() == 2 && c.IsScreenStatus(c.Handle(MenuCtrl_PlayerList::kList), 3);
    }
    static std::string Label(int32_t id) { return stdfix::messageLabel(358, 0, id); }
};

// Mode 0 of league 1: the squad with its statistics, each player's competition comment as the
// cursor moves (4 of 10 hardly played; the top of ranking 1 gets 13001 whatever his numbers),
// the growth record on the card; triangle the player card, square the board, cancel closes.
TEST_F(GrowthLists, CompetitionListCommentsAndChildren) {
    RunCompe(0, 1, [&](MenuCtrl_GrowListCompe& c) {
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        ASSERT_EQ(c.EntryCount(), 23);
        // Slot 2 is the only one with goals and slot 3 the only one with assists, so these two
        // winners are certain. The other two are not asserted but read from the controller where
        // they matter.
        EXPECT_EQ(c.Awards().a, Player(2));
        EXPECT_EQ(c.Awards().b, Player(3));
        auto* list = static_cast<CompetitionStatsListScreen*>(
            c.GetScreen(c.Handle(MenuCtrl_GrowListCompe::kList)));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->RowCount(), 23);
        EXPECT_EQ(list->BuiltRows(), 23);
        EXPECT_EQ(list->FooterItem(), 13);
        EXPECT_TRUE(list->HasScrollBar());
        // The rows follow the entries, the values of the competition record.
        const int32_t r0 = RowOf(c, Player(0));
        ASSERT_GE(r0, 0);
        EXPECT_EQ(list->GetRow(r0).values[0], 4);
        EXPECT_EQ(list->GetRow(r0).values[1], 70);
        // The rating column: one decimal, or unit word 31 without an appearance.
        const int32_t r4 = RowOf(c, Player(4));
        // Box 1 holds the matches and box 2 the rating, in the order of values[0] and values[1]: 4
        // and 70 appear as 4 and 7.0.
        ASSERT_NE(list->RowPart(r0).TextBoxFont(2), nullptr);
        EXPECT_EQ(std::u16string(list->RowPart(r0).TextBoxFont(2)->GetText()), u"7.0");
        EXPECT_EQ(std::u16string(list->RowPart(r0).TextBoxFont(1)->GetText()), u"4");
        char16_t word31[16];
        FormatUnitWord31(word31, 16);
        ASSERT_NE(list->RowPart(r4).TextBoxFont(2), nullptr);
        EXPECT_EQ(std::u16string(list->RowPart(r4).TextBoxFont(2)->GetText()),
                  std::u16string(word31));
        const int32_t fixed[] = {0, 2};
        for (int32_t slot : fixed) {
            SCOPED_TRACE(slot);
            // Slot 2 has 1 match of 10 and would get 13004 like slot 0 if the ranking test did not
            // come first. Either player could also be c or d, and then neither expected id
            // applies.
            if (Player(slot) == c.Awards().d || Player(slot) == c.Awards().c) {
                continue;  // the designated player takes 13003 first
            }
            EXPECT_EQ(c.CommentOf(c.Entry(RowOf(c, Player(slot)))), slot == 0 ? 13004 : 13001);
        }
        // The message window follows the cursor: row 0, then row 1.
        EXPECT_EQ(playertest::Shown(c), Label(c.CommentOf(c.Entry(0))));
        EXPECT_EQ(c.RowShown(), 0);
        EXPECT_GE(gCard.record, 1);
        Press({"DOWN"});
        EXPECT_EQ(c.RowShown(), 1);
        EXPECT_EQ(playertest::Shown(c), Label(c.CommentOf(c.Entry(1))));
        EXPECT_EQ(c.MessageShown(), c.CommentOf(c.Entry(1)));
        EXPECT_EQ(gCard.delta, 0);  // mode 0 shows the growth record
        Press({"TRIANGLE"});
        // The controller stays in state 6 while the player card is open, and the card needs a wait
        // of its own before its page is read. The cursor has moved down, so the card must show
        // entry 1.
        ASSERT_TRUE(Until([&] { return c.GetState() == 6; }));
        auto* card = dynamic_cast<PlayerCardCtrl*>(c.GetChild(0));
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(Until([&] { return card->GetState() == 2; }));
        EXPECT_EQ(card->Page(0)->GetInfo().playerId, c.Entry(1).member.player_id);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        Press({"SQUARE"});
        // The board is a second child with its own state, 10. CROSS closes just the child while
        // one is open, so the list must be waiting again before the last CROSS can close the list
        // itself.
        ASSERT_TRUE(Until([&] { return c.GetState() == 10 && c.Board()->GetState() == 1; }));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        Press({"CROSS"});
        EXPECT_TRUE(Until([&] { return !Top(&c); }));
    });
}

// No match played in league 2: no ratio comment and no division, the rating rule alone; a cup
// has no award winners; competition 0 gives no comment.
TEST_F(GrowthLists, NoMatchPlayedCupAndNoCompetition) {
    RunCompe(0, 2, [&](MenuCtrl_GrowListCompe& c) {
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        const int32_t r = RowOf(c, Player(0));
        // Slot 0 has the only rating above zero in league 2, so he may be c or d himself. He would
        // then get 13003 ahead of the rating rule, and the check is skipped.
        if (Player(0) != c.Awards().d && Player(0) != c.Awards().c) {
            EXPECT_EQ(c.CommentOf(c.Entry(r)), 13000);  // rating 40, below 55
        }
        EXPECT_EQ(c.GetState(), 2);
    });
    // League puts the own club into cup group block 0 as competition 3, so the empty winners come
    // from it being a cup and not from a block that was not found.
    RunCompe(0, 3, [&](MenuCtrl_GrowListCompe& c) {
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        EXPECT_EQ(c.Awards().a, 0);
        EXPECT_EQ(c.Awards().b, 0);
        EXPECT_EQ(c.Awards().c, 0);
        EXPECT_EQ(c.Awards().d, 0);
    });
    // Without a competition the id is 99999, the one CampComment gives for a null camp, and its
    // text still goes to the message window.
    RunCompe(0, 0, [&](MenuCtrl_GrowListCompe& c) {
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        EXPECT_EQ(c.MessageShown(), 99999);
        EXPECT_EQ(playertest::Shown(c), Label(99999));
    });
}

// Mode 1 outside the year end: no season awards, so everyone gets 14005; the card shows the
// points gained over the points at the season start.
TEST_F(GrowthLists, AwardModeShowsTheSeasonPoints) {
    RunCompe(
        1, 1,
        [&](MenuCtrl_GrowListCompe& c) {
            ASSERT_TRUE(Until([&] { return Waits(c); }));
            EXPECT_EQ(c.MessageShown(), 14005);
            // Exactly one call, because the cursor has not moved since the list opened.
            EXPECT_EQ(gCard.delta, 1);
            const SquadMember& m = c.Entry(0).member;
            // Row 0 need not be squad slot 0, so the slot is looked up from the player. If it were
            // 5, he would have 2305 points, and 2305 - 300 = 2005 must be shown as gained.
            const int32_t slot = sim_squad_slot_of_player(sim_state().own.squad, m.player_id);
            EXPECT_EQ(gCard.start, 300);
            EXPECT_EQ(gCard.gained, 2300 + slot - 300);
        },
        [] {
            for (int32_t slot = 0; slot < kSimSquadSlots; ++slot) {
                // Adding the slot number gives each player a different gain, so points taken from
                // another player would not match.
                sim_state().own.squad.members[slot].exp_points = static_cast<uint16_t>(2300 + slot);
                sim_personal(slot).start_points = 300;
            }
        });
}

// GROWTH_LIST: who is listed and which comment shows, by kind.
TEST_F(GrowthLists, GrowthListKinds) {
    // Kind 3: the competition recorded for the slot, 4 and 8 of 10 both hardly played.
    RunList(
        3,
        [] {
            League();
            for (int32_t slot = 0; slot < kSimSquadSlots; ++slot) {
                // The records lie 12 bytes apart in a byte array, so slot 5 starts at byte 60. Its
                // competition is 0, which must give 99999 even though that slot has a full league
                // record.
                auto* r = reinterpret_cast<CompetitionExperienceRecord*>(
                    sim_state().own.competition_experience + 12 * slot);
                r->competition = slot == 5 ? 0 : 1;
            }
        },
        [&](MenuCtrl_GrowthList& c) {
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            EXPECT_EQ(c.EntryCount(), 23);
            EXPECT_EQ(c.Handle(MenuCtrl_PlayerList::kCard) >= 0, true);
            // Slot 1 with 8 of 10 gets 13004 here because kind 3 uses the higher bar. Slot 6 keeps
            // the default ten matches at rating 60 and gets 13003.
            const struct {
                int32_t slot, expected;
            } cases[] = {{0, 13004}, {1, 13004}, {5, 99999}, {6, 13003}};
            for (const auto& k : cases) {
                SCOPED_TRACE(k.slot);
                for (int32_t i = 0; i < c.EntryCount(); ++i) {
                    if (c.Entry(i).member.player_id == Player(k.slot)) {
                        EXPECT_EQ(c.CommentOf(c.Entry(i)), k.expected);
                    }
                }
            }
            EXPECT_EQ(playertest::Shown(c), Label(c.CommentOf(c.Entry(0))));
            // This holds only while the kind 3 run stays ahead of the kind 2 run, since the log is
            // not reset between them.
            EXPECT_EQ(gCard.camp, 0);  // only kind 2 shows the growth card
        });
    // Kind 2: only the members who went to the camp, the card showing the camp's growth.
    int32_t campId = 0;
    RunList(
        2,
        [&] {
            for (int32_t id = 1; id < 64 && campId == 0; ++id) {
                // Takes the first camp whose record carries the id asked for; the comparison turns
                // down a lookup that answers with some other record.
                if (const CampMaster* m = sim_camp_master(id); m != nullptr && m->camp_id == id) {
                    campId = id;
                }
            }
            SeasonState& s = sim_state();
            // After the clear only the three slots below hold a camp. Slot 12 then drops out
            // through its flag, which leaves slots 4 and 9 and so two entries.
            std::memset(s.own.camp_snapshot, 0, sizeof s.own.camp_snapshot);
            for (int32_t slot : {4, 9, 12}) {
                s.own.camp_snapshot[slot].player_id = Player(slot);
                s.own.camp_snapshot[slot].camp_id = campId;
                s.own.camp_snapshot[slot].ratings[0] = 33;
            }
            s.own.squad.members[12].flags |= 0x20000u;  // kept off the camp list
        },
        [&](MenuCtrl_GrowthList& c) {
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            ASSERT_NE(campId, 0);
            ASSERT_EQ(c.EntryCount(), 2);
            // The order of the rows is not under test, so both sides are sorted before they are
            // compared.
            std::vector<int32_t> listed = {c.Entry(0).member.player_id,
                                           c.Entry(1).member.player_id};
            std::sort(listed.begin(), listed.end());
            std::vector<int32_t> expected = {Player(4), Player(9)};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(listed, expected);
            // The camp comment from the camp's master record.
            const auto* bytes = reinterpret_cast<const uint8_t*>(sim_camp_master(campId));
            int32_t text = 0;
            // The expected id is rebuilt from the raw master record without calling CampComment,
            // so the check also covers which camp the list hands to it.
            std::memcpy(&text, bytes + 12, 4);
            const int32_t comment = bytes[17] > 3 ? 11000 + text : bytes[20] < 4 ? 11200 : 11100;
            EXPECT_EQ(c.CommentOf(c.Entry(0)), comment);
            EXPECT_GE(gCard.camp, 1);
            EXPECT_EQ(gCard.campRating, 33);
        });
    // Kind 1: the own members of the season's selection lists, each with his category.
    RunList(
        1,
        [&] {
            NationalTeam& t = sim_state().national_team;
            // With the rest zeroed, only the two places filled below name a player. One is a
            // starter and one a substitute, so both lists have to be read for two entries to
            // appear.
            std::memset(&t, 0, sizeof t);
            t.qualified = 1;
            t.starters[0].player_id = Player(7);
            t.starters[0].role = 3;
            t.substitutes[2].player_id = Player(3);
            t.substitutes[2].role = 6;
        },
        [&](MenuCtrl_GrowthList& c) {
            ASSERT_TRUE(Until([&] { return ListWaits(c); }));
            ASSERT_EQ(c.EntryCount(), 2);
            for (int32_t i = 0; i < 2; ++i) {
                const int32_t id = c.Entry(i).member.player_id;
                EXPECT_EQ(c.CommentOf(c.Entry(i)), id == Player(7) ? 12003 : 12006);
            }
        });
    // Other kinds: the squad with the default message.
    RunList(9, {}, [&](MenuCtrl_GrowthList& c) {
        ASSERT_TRUE(Until([&] { return ListWaits(c); }));
        // The before step is empty here, so the list shows the squad as loaded, and the message is
        // the same fixed id whichever player is in row 0.
        EXPECT_EQ(c.EntryCount(), 23);
        EXPECT_EQ(c.MessageShown(), 10000);
        EXPECT_EQ(playertest::Shown(c), Label(10000));
    });
}

}  // namespace
