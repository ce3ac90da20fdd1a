// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "tools/seasonsave/SeasonSave.h"
#include "tools/stdfixtures/NewGameFixtures.h"
#include "tools/versussave/VersusSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_step.h"
#include "standard/sim/sim_year_awards.h"
#include "standard/sim/sim_year_end_candidates.h"

namespace {

// The save reads back through the save-load task as a game of club 1, taken over, standing on the
// season's last half-week, its first division played out (18 clubs, 34 rounds each), with the year
// end's first-division winners and a best eleven of first-division players to show.
TEST(SeasonSave, TheSavedSeasonStandsBeforeAFirstDivisionYearEnd) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "SeasonSave";
    std::filesystem::remove_all(stick);
    int32_t error = 1;
    ASSERT_TRUE(seasonsave::writeLastWeekSave(stick.string(), 2, &error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/MAIN02.DAT"));
    bool inspected = false;
    ASSERT_TRUE(seasonsave::readSave(stick.string(), 2, [&] {
        inspected = true;
        const SeasonState& s = sim_state();
        EXPECT_EQ(s.date.step, 95);
        EXPECT_EQ(s.date.month, 11);
        EXPECT_EQ(s.date.week, 3);
        EXPECT_EQ(s.date.half, 1);
        EXPECT_EQ(s.own.club_record.club_id, 1);
        LeagueTable table{};
        ASSERT_TRUE(sim_league_table_of(&table, 1));
        std::set<int32_t> clubs;
        for (const StandingsRow& row : table.rows) {
            if (row.club == 0) {
                continue;
            }
            clubs.insert(row.club);
            EXPECT_EQ(row.wins + row.losses + row.draws, 34) << "club " << row.club;
        }
        EXPECT_EQ(clubs.size(), 18u);
        // The taken-over club plays under the own club's id.
        EXPECT_EQ(std::count_if(clubs.begin(), clubs.end(), sim_is_own_club), 1);
        // Squad slot 3 leaves at this year end (retire flag 0x8000), aged 34 after six seasons
        // at the club with 50 sendings-off: a hall-of-fame candidate, and no staff candidate
        // (the sample world's candidate rows name no manager).
        const SquadMember& leaving = s.own.squad.members[3];
        EXPECT_TRUE(sim_is_valid_player_id(leaving.player_id));
        EXPECT_NE(leaving.flags & 0x8000u, 0u);
        EXPECT_EQ(leaving.age, 34);
        EXPECT_EQ(leaving.player_id, 4);
        int condition = -1;
        EXPECT_TRUE(sim_hall_of_fame_candidate(leaving, &condition));
        EXPECT_EQ(condition, 40);
        EXPECT_FALSE(sim_year_end_talk_candidate(leaving));
        int marked = 0;
        for (const SquadMember& m : s.own.squad.members) {
            marked += (m.flags & 0x8000u) != 0 ? 1 : 0;
        }
        EXPECT_EQ(marked, 1);
        AwardRecord awards{};
        sim_year_awards(reinterpret_cast<uint8_t*>(&awards));
        EXPECT_TRUE(sim_is_valid_player_id(awards.first.scorer.player));
        EXPECT_GT(awards.first.scorer.record.goals, 0);
        for (const BestElevenEntry& e : awards.first.eleven.entries) {
            EXPECT_TRUE(sim_is_valid_player_id(e.player));
            EXPECT_EQ(clubs.count(e.club), 1u) << "player " << e.player;
        }
    }));
    EXPECT_TRUE(inspected);
}

// The in-debt save stands on the same last half-week with the funds at -5,000,000 and nobody
// marked to leave, so that the year end's funds test ends the game.
TEST(SeasonSave, TheInDebtSaveEndsTheGameAtTheYearEnd) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "InDebt";
    std::filesystem::remove_all(stick);
    int32_t error = 1;
    ASSERT_TRUE(
        seasonsave::writeSeasonSave(stick.string(), 0, seasonsave::SaveKind::InDebt, &error));
    EXPECT_EQ(error, 0);
    bool inspected = false;
    ASSERT_TRUE(seasonsave::readSave(stick.string(), 0, [&] {
        inspected = true;
        const SeasonState& s = sim_state();
        EXPECT_EQ(s.date.step, 95);
        EXPECT_EQ(s.own.club_record.club_id, 1);
        EXPECT_EQ(s.own.funds, -5000000);
        EXPECT_TRUE(sim_funds_negative());
        for (const SquadMember& m : s.own.squad.members) {
            EXPECT_EQ(m.flags & 0x8000u, 0u) << "player " << m.player_id;
        }
    }));
    EXPECT_TRUE(inspected);
}

// Over the world with the club cup, the cup-final save stands on the final's step with the own
// club at home to club 228 in a cup of those two clubs, one round, the final its last match
// day; game flags 19 and 20 set and 21 clear, so that winning it qualifies for the ending.
TEST(SeasonSave, TheCupFinalSaveStandsOnAFinalThatEndsTheCareer) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "CupFinal";
    std::filesystem::remove_all(stick);
    ASSERT_TRUE(seasonsave::writeSeasonSave(stick.string(), 0, seasonsave::SaveKind::CupFinal));
    const simtables::World world = stdfix::cupFinalWorld();
    bool inspected = false;
    ASSERT_TRUE(seasonsave::readSave(
        stick.string(), 0,
        [&] {
            inspected = true;
            const SeasonState& s = sim_state();
            EXPECT_EQ(s.date.step, 90);
            EXPECT_EQ(s.own.club_record.club_id, 1);
            KnockoutBlock* cup = sim_knockout_block(12);
            ASSERT_EQ(cup->competition, 12);
            EXPECT_EQ(sim_competition_format(12), kSimFormatKnockout);
            EXPECT_EQ(sim_knockout_club_count(cup), 2);
            EXPECT_EQ(sim_knockout_round_count(cup), 1);
            const FixtureRecord* final = sim_knockout_fixture(cup, 0, 0, 0);
            ASSERT_NE(final, nullptr);
            EXPECT_EQ(final->step, 90);
            EXPECT_TRUE(sim_is_own_club(final->home));
            EXPECT_EQ(final->away, 228);
            EXPECT_EQ(final->outcome, 0);
            EXPECT_TRUE(sim_is_last_match_day(12, final));
            EXPECT_TRUE(sim_game_flag_test(19));
            EXPECT_TRUE(sim_game_flag_test(20));
            EXPECT_FALSE(sim_game_flag_test(21));
            EXPECT_TRUE(sim_ending_qualifies(1, 12));
            EXPECT_FALSE(sim_ending_qualifies(1, 1));
        },
        &world));
    EXPECT_TRUE(inspected);
}

// Over the world whose staff-candidate table names player 4, the leaving member can join the
// staff candidates (aged under 43), so the year end's manager talk takes him.
TEST(SeasonSave, TheLeavingMemberIsAStaffCandidateWhereTheWorldNamesHim) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "Candidate";
    std::filesystem::remove_all(stick);
    ASSERT_TRUE(seasonsave::writeLastWeekSave(stick.string(), 0));
    const simtables::World world = stdfix::staffCandidateWorld();
    bool inspected = false;
    ASSERT_TRUE(seasonsave::readSave(
        stick.string(), 0,
        [&] {
            inspected = true;
            const SquadMember& leaving = sim_state().own.squad.members[3];
            EXPECT_EQ(leaving.player_id, 4);
            EXPECT_TRUE(sim_year_end_talk_candidate(leaving));
            EXPECT_TRUE(sim_hall_of_fame_candidate(leaving, nullptr));
        },
        &world));
    EXPECT_TRUE(inspected);
}

// Saves written one after the other onto one stick are all listed by the index the game's load
// list reads, each with its club and date.
TEST(SeasonSave, EverySavedSlotIsListed) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "Listed";
    std::filesystem::remove_all(stick);
    ASSERT_TRUE(seasonsave::writeLastWeekSave(stick.string(), 0));
    ASSERT_TRUE(seasonsave::writeLastWeekSave(stick.string(), 1));
    std::vector<MainSlotHeader> index;
    ASSERT_TRUE(versussave::readMainIndex(stick.string(), &index));
    ASSERT_EQ(index.size(), 16u);
    for (int32_t slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(index[slot].used, slot < 2 ? 1 : 0) << "slot " << slot;
    }
    for (int32_t slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(index[slot].dateBytes[0], 11) << "slot " << slot;
        EXPECT_EQ(index[slot].dateBytes[1], 3) << "slot " << slot;
        EXPECT_EQ(index[slot].dateBytes[2], 1) << "slot " << slot;
    }
}

// The edited player file holds the sample edit player in place 0 as a player edit stores him: the
// saved kind's id, his name, age and position in both records, the top aptitude (80) for his
// position, a grade in 2..13 on both, and nothing a loaded record would have clamped.
TEST(SeasonSave, TheEditPlayerFileHoldsAValidEditPlayer) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "EditPlayer";
    std::filesystem::remove_all(stick);
    int32_t error = 1;
    ASSERT_TRUE(seasonsave::writeEditPlayerFile(stick.string(), &error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/PLED.DAT"));
    EXPECT_FALSE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/MAIN00.DAT"));

    const EditPlayerPackage p = seasonsave::sampleEditPlayer();
    EXPECT_EQ(p.member.player_id, 0xffff);
    EXPECT_EQ(p.record.player_id, 0xffff);
    const char16_t name[] = u"Kenji";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.record.name[i], name[i]) << i;
    }
    EXPECT_EQ(p.member.age, 21);
    EXPECT_EQ(p.record.age, 21);
    EXPECT_EQ(p.member.position, 6);
    EXPECT_EQ(p.member.natural_position, 6);
    EXPECT_EQ(p.record.position, 6);
    EXPECT_EQ(p.record.extension_offset, 60);
    // Aptitude parameters are 28 + position.
    EXPECT_EQ(p.member.base_params[34], 80);
    EXPECT_EQ(p.member.params[34], 80);
    EXPECT_EQ(p.record.extension.base_params[34], 80);
    EXPECT_EQ(p.member.base_params[28], 0);
    EXPECT_GE(p.member.exp_grade, 2);
    EXPECT_LE(p.member.exp_grade, 13);
    EXPECT_EQ(p.record.exp_grade, p.member.exp_grade);
    for (int i = 0; i < 28; ++i) {
        EXPECT_GT(p.member.param_values[i], 0) << i;
    }
    EditPlayerRecord copy = p.record;
    EXPECT_EQ(sim_edit_record_validate(copy), 0);
}

// A folder with no save reads as no game.
TEST(SeasonSave, AnEmptyStickHasNoSeason) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "Empty";
    std::filesystem::remove_all(stick);
    bool inspected = false;
    EXPECT_FALSE(seasonsave::readSave(stick.string(), 0, [&] { inspected = true; }));
    EXPECT_FALSE(inspected);
}

}  // namespace
