/*
 * Checks the start of a new game from the loaded master tables up to the finished own club. The
 * fixture starts the game and sets up clubs 228 and 229; the tests then either found a club or
 * take one over, by way of byte records built here. After that the order is start, rival, finish,
 * and the results are read from the one shared season state. In both cases the own club stands in
 * the divisions as 226, but only a takeover brings 228 into the club order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_newgame.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Addresses the record in 4-byte words, so word 3 is byte 12; memcpy keeps the write valid
// whatever the buffer's alignment.
void put32(uint8_t* record, int word, int32_t value) {
    std::memcpy(record + 4 * word, &value, 4);
}

// The mission's record of a set-up club: club, town, template row, name, short name.
void SetUpClub(int club, int town, int row) {
    uint8_t record[kSetUpClubRecordSize] = {};
    put32(record, 0, club);
    put32(record, 1, town);
    put32(record, 2, row);
    const char16_t name[] = u"SETUP";
    // sizeof counts the terminating zero too, so 12 bytes are copied for the five letters; the
    // short name stays zero.
    std::memcpy(record + 12, name, sizeof name);
    ASSERT_TRUE(sim_set_up_club(record));
}

// A new-club record: town, template row 0, manager 5, scout 7, funds 300000.
std::vector<uint8_t> NewClubRecord(int town) {
    std::vector<uint8_t> r(kNewClubRecordSize, 0);
    put32(r.data(), 0, town);
    put32(r.data(), 2, 5);
    put32(r.data(), 5, 7);
    put32(r.data(), 32, 300000);
    return r;
}

// An existing-club record of club `club` whose 23 entries name the club's master players.
std::vector<uint8_t> ExistingClubRecord(int club) {
    // The player entries are 20 bytes, or 5 words, apart from byte 112 on: slot 4 starts at word
    // 28 + 20 = 48, byte 192. The ages are a separate run of words from 147, right after the funds
    // in word 146. The master table must be loaded before this is called.
    std::vector<uint8_t> r(kExistingClubRecordSize, 0);
    put32(r.data(), 0, club);
    int slot = 0;
    for (int id = 1; id < 14320 && slot < 23; ++id) {
        const PlayerMaster* p = sim_player_master(id);
        // A row counts only if it carries the id it was asked for. Slots advance on a match alone,
        // so the entries have no gaps, and a club with fewer than 23 players leaves the rest zero.
        if (p->player_id == id && p->start_club_id == club) {
            put32(r.data(), 28 + 5 * slot, id);      // entry at +112: player id
            r[112 + 20 * slot + 4] = 3;              // contract byte
            put32(r.data(), 30 + 5 * slot, 2500);    // salary word
            put32(r.data(), 147 + slot, 20 + slot);  // age
            ++slot;
        }
    }
    put32(r.data(), 146, 123456);
    return r;
}

// The archive is declared first and so loaded before the constructor body runs. The set-up clubs
// come after the init.
struct NewGame : testing::Test {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    NewGame() {
        sim_new_game_init();
        SetUpClub(228, 40, 0);
        SetUpClub(229, 41, 1);
    }
};

TEST_F(NewGame, InitSetsTheDateRivalsAndEveryRoster) {
    EXPECT_EQ(s.date.month, 0);
    EXPECT_EQ(s.date.week, 2);
    EXPECT_EQ(s.date.step, 4);
    EXPECT_EQ(s.rival_club_2, 49);
    EXPECT_EQ(s.rival_club_3, 64);
    EXPECT_EQ(s.rival_club_4, 68);
    EXPECT_EQ(s.music_volume, 4);
    EXPECT_EQ(s.match_settings[6], 1);
    EXPECT_EQ(s.match_settings[8], 4);
    // The master's players fill their clubs' rosters.
    EXPECT_EQ(s.rosters[12].club_id, 12);
    EXPECT_TRUE(sim_is_valid_player_id(s.rosters[12].entries[0].player_id));
    EXPECT_EQ(sim_player_master(s.rosters[12].entries[0].player_id)->start_club_id, 12);
}

TEST_F(NewGame, SetUpClubsPackTheirTemplatePlayers) {
    for (const int club : {228, 229}) {
        const ClubRoster& r = s.rosters[club];
        EXPECT_EQ(r.club_id, club);
        EXPECT_EQ(r.club_kind, 3);
        int filled = 0;
        for (const RosterEntry& e : r.entries) {
            if (sim_is_valid_player_id(e.player_id)) {
                ++filled;
                EXPECT_EQ(sim_player_master(e.player_id)->start_club_id, club);
                EXPECT_GE(e.contract_years_left, 1);
                EXPECT_LE(e.contract_years_left, 4);
            }
        }
        // Together with the check of slot 17, this is what 18 players packed from slot 0 give.
        EXPECT_EQ(filled, 18) << club;
        EXPECT_TRUE(sim_is_valid_player_id(r.entries[17].player_id));
    }
    EXPECT_EQ(s.club228_town, 40);
    EXPECT_EQ(s.club229_town, 41);
    EXPECT_EQ(s.club228_name[0], u'S');
    EXPECT_EQ(sim_set_up_club(nullptr), false);
}

TEST_F(NewGame, AFoundedClubTakesItsTemplateAndLeaves228OutOfTheOrder) {
    const std::vector<uint8_t> record = NewClubRecord(50);
    sim_start_with_new_club(record.data());
    sim_set_rival(12);
    sim_new_game_finish();
    EXPECT_EQ(s.own.squad.club_id, 226);
    EXPECT_EQ(s.own.funds, 300000);
    EXPECT_EQ(s.own.club_record.club_id, 226);  // the master row of the founded club
    EXPECT_EQ(s.own.club_record.town_id, 50);
    EXPECT_EQ(s.extra_club_flag, 0);
    int filled = 0;
    for (const SquadMember& m : s.own.squad.members) {
        if (sim_is_valid_player_id(m.player_id)) {
            ++filled;
            EXPECT_EQ(m.contract_years, 2);
            // The total is the salary times the contract years, here 2; the takeover test has 3 *
            // 2500 = 7500.
            EXPECT_EQ(m.contract_total, 2 * m.salary);
        }
    }
    EXPECT_EQ(filled, 18);
    EXPECT_GE(s.own.scout_staff.age, 43);
    EXPECT_LE(s.own.scout_staff.age, 49);
    // A fortieth of the home town figure in whole numbers, but at least 100: any figure below 4040
    // gives 100.
    EXPECT_EQ(s.own.supporter_figure, std::max(100, s.own.hometown_figure / 40));
    EXPECT_EQ(s.rival_club_id, 12);
    EXPECT_EQ(s.rival_story_stage, 2);
    // 238 is the place of a club left out of the order; the takeover test checks that 228 does not
    // have it there.
    EXPECT_EQ(sim_club_order(228), 238);
    EXPECT_EQ(s.div2[18], 226);
    EXPECT_EQ(sim_season_stats().best_ranking, sim_club_order_own());
    // Both line-up sets were built.
    EXPECT_GE(s.own.squad.lineups[0].starters[0], 0);
    EXPECT_GE(s.own.squad.lineups[1].starters[0], 0);
}

TEST_F(NewGame, AFoundedClubInADefaultDivisionTownHasTheLeastFigures) {
    // Town 1 is the first default club's; the sample towns have size figure 0.
    const std::vector<uint8_t> record = NewClubRecord(sim_club_record(1)->town_id);
    sim_start_with_new_club(record.data());
    // The figures are already set by the start call, without the finish. 1000 / 40 is 25, which
    // the minimum raises to 100, and a twentieth of that is 5.
    EXPECT_EQ(s.own.hometown_figure, 1000);
    EXPECT_EQ(s.own.supporter_figure, 100);
    EXPECT_EQ(s.own.supporter_twentieth, 5);
}

TEST_F(NewGame, ATakenOverClubStandsInItsRealPlace) {
    const std::vector<uint8_t> record = ExistingClubRecord(12);
    sim_start_with_club(record.data());
    sim_set_rival(1);
    sim_new_game_finish();
    EXPECT_EQ(s.extra_club_flag, 1);
    EXPECT_EQ(s.own.funds, 123456);
    EXPECT_EQ(s.own.club_record.club_id, 12);
    // The own club's 226 replaces 12 in the first division, so 12 may not appear there a second
    // time, although the club record keeps id 12. The second division's slot 18, taken by 226 for
    // a founded club, goes to 228.
    EXPECT_EQ(s.div1[2], 226);
    EXPECT_EQ(s.div2[18], 228);
    EXPECT_EQ(std::count(s.div1, s.div1 + 18, 12), 0);
    EXPECT_NE(sim_club_order(228), 238);
    EXPECT_EQ(sim_club_order_own(), 184);
    // Slot 4 traces the record's separate parts into one member: its age comes from word 147 + 4,
    // written as 20 + 4 = 24, and its contract and salary from the entry at byte 192.
    const SquadMember& m = s.own.squad.members[4];
    EXPECT_TRUE(sim_is_valid_player_id(m.player_id));
    EXPECT_EQ(m.age, 24);
    EXPECT_EQ(m.contract_years_left, 3);
    EXPECT_EQ(m.salary, 2500);
    EXPECT_EQ(m.contract_total, 7500);
}

}  // namespace
