/*
 * Checks the team detail screen against the simulation's season-start state: level bands, title
 * and ranking digits, club texts and colours, tactic sliders, and the flag and emblem pictures.
 * Most tests change the state or a squad record, call Fill or FillFrom on a screen that was never
 * started, and read back the slot animations and texts. One test loads the packs and starts a
 * screen of its own, since drawn sliders and pictures need them. Expected values come from the
 * same records the screen reads.
 */
#include "standard/menu/club/TeamDetailScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/StaffPackFixtures.h"
#include "tools/stdfixtures/TrainingFixtures.h"

namespace {

class TeamDetailTest : public ClubScreenTest {
  protected:
    // The master archive has to be loaded before the season-start state is built, so its status is
    // checked first.
    void SetUp() override {
        ClubScreenTest::SetUp();
        ASSERT_EQ(archive_.status, 0);
        BuildSeasonStartState();
    }
    // Makes `n` the only titles in the history: all counters are cleared, then `n` is stored in
    // entry 1 as two bytes, low byte first. For 150 these are 150 and 0; a value of 300 would give
    // 44 and 1.
    static void SetTitles(int32_t n) {
        auto* stats = reinterpret_cast<SeasonStats*>(sim_state().own.season_stats);
        std::memset(stats->competition_history, 0, sizeof stats->competition_history);
        stats->competition_history[1][0] = static_cast<uint8_t>(n);
        stats->competition_history[1][1] = static_cast<uint8_t>(n >> 8);
    }
    LoadedArchive archive_;
    // Built without a start, which is enough for the tests that only fill values and read them
    // back.
    TeamDetailScreen screen_{nullptr, 1, nullptr};
};

TEST(TeamDetailBands, ClubLevelsGiveTheirBands) {
    // The levels are the first and last of each band, so a limit moved by one shows up. Bands 0 to
    // 5 are four levels wide (20 to 23 is band 5), bands 6 and 7 three wide (24 to 26, 27 to 29),
    // and band 8 is tested at 30 and 31.
    const int32_t levels[] = {0, 3, 4, 7, 8, 11, 12, 15, 16, 19, 20, 23, 24, 26, 27, 29, 30, 31};
    const int32_t bands[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    for (size_t i = 0; i < sizeof levels / sizeof levels[0]; ++i) {
        EXPECT_EQ(TeamDetailScreen::LevelBand(levels[i]), bands[i]) << levels[i];
    }
}

TEST_F(TeamDetailTest, TitlesShowOneDigitBelowTenAndTwoFromTen) {
    struct Case {
        int32_t titles, small, ones, tens;
    };
    // A digit d is animation 33 + d, and -1 means the slot is empty. 9 gives 42 in the small slot
    // alone; 47 gives 33 + 7 = 40 for the ones and 33 + 4 = 37 for the tens. 150 shows as 99, so
    // both digits are 42.
    const Case cases[] = {
        {0, 33, -1, -1}, {9, 42, -1, -1}, {10, -1, 33, 34}, {47, -1, 40, 37}, {150, -1, 42, 42}};
    for (const Case& c : cases) {
        SetTitles(c.titles);
        screen_.Fill();
        EXPECT_EQ(screen_.SlotAnimation(TeamDetailScreen::kTitleSmall), c.small) << c.titles;
        EXPECT_EQ(screen_.SlotAnimation(TeamDetailScreen::kTitleOnes), c.ones) << c.titles;
        EXPECT_EQ(screen_.SlotAnimation(TeamDetailScreen::kTitleTens), c.tens) << c.titles;
    }
}

TEST_F(TeamDetailTest, CountryOneShowsItsTownOthersTheCountryOnly) {
    int32_t home = 0;
    int32_t abroad = 0;
    // Picks the first club of country 1 and the first of a higher country from the master data
    // instead of fixed ids. Records that are null or carry another id than the one asked for are
    // skipped.
    for (int32_t club = 1; club < 200 && (home == 0 || abroad == 0); ++club) {
        const ClubRecord* r = sim_club_record(club);
        if (r == nullptr || r->club_id != club) {
            continue;
        }
        if (r->country_id == 1 && home == 0) {
            home = club;
        } else if (r->country_id > 1 && abroad == 0) {
            abroad = club;
        }
    }
    ASSERT_NE(home, 0);
    ASSERT_NE(abroad, 0);
    for (int32_t club : {home, abroad}) {
        // The roster is filled for the club before the screen is pointed at it, at home as well as
        // abroad.
        FillRosterFromMaster(club);
        screen_.SetClub(club);
        screen_.Fill();
        const std::u16string text = screen_.Text(1);
        const ClubRecord* r = sim_club_record(club);
        if (club == home) {
            char16_t town[32];
            TownFullName(town, 32, r->town_id);
            EXPECT_EQ(text, std::u16string(SysMsgTable0Text(1)) + u"/" + town);
        } else {
            EXPECT_EQ(text, std::u16string(SysMsgTable0Text(r->country_id)));
        }
        EXPECT_EQ(std::u16string(screen_.Text(0)), std::u16string(ClubNameTable2(club)));
        // The club colours: the first and the second kit's first colour.
        EXPECT_EQ(screen_.ColourIndex(0), r->kit1_colours[0]);
        EXPECT_EQ(screen_.ColourIndex(1), r->kit2_colours[0]);
    }
}

// The formation icon is the first tactic's; the sliders follow the active one.
TEST_F(TeamDetailTest, TheFirstTacticsFormationWithTheActiveTacticsSliders) {
    // A copy, so the changed tactics reach the screen only through FillFrom and the shared state
    // stays as it was.
    SquadRecord own = sim_state().own.squad;
    LineupSet& set = own.lineups[own.active_lineup & 1];
    set.tactics[0].formation_id = 5;
    set.tactics[1].formation_id = 2;
    // The two tactics get different settings, so sliders read from the first tactic instead of the
    // active one would not match the expected marks.
    const uint8_t first[6] = {0, 0, 0, 0, 0, 0};
    const uint8_t active[6] = {4, 3, 2, 1, 0, 4};
    std::memcpy(set.tactics[0].settings, first, 6);
    std::memcpy(set.tactics[1].settings, active, 6);
    set.active_tactic = 1;
    screen_.FillFrom(own);
    EXPECT_EQ(screen_.Formation(), 5);
    int32_t marks[30];
    // The expected marks are 6 sliders of 5 positions in one array: position j of slider i is at 5
    // * i + j, so slider 2, position 3 is entry 13.
    ASSERT_EQ(BuildTacticSliderMarks(marks, sim_manager_master_of(own.manager), active), 1);
    for (int32_t i = 0; i < 6; ++i) {
        int32_t valueMarks = 0;
        for (int32_t j = 0; j < 5; ++j) {
            EXPECT_EQ(screen_.SliderMark(i, j), marks[5 * i + j]) << i << "/" << j;
            const int32_t m = screen_.SliderMark(i, j);
            // Counts a mark of 3 or 4 only at the position equal to the setting. For slider 0 with
            // setting 4 that is j = 4, so the sum is 1 exactly when that position carries such a
            // mark.
            valueMarks += (m == 3 || m == 4) && j == active[i] ? 1 : 0;
        }
        EXPECT_EQ(valueMarks, 1) << i;  // the active setting's value is the marked one
    }
}

// Started on its packs: the six sliders are drawn with the marks of the active tactic, the flag
// and emblem pictures sit in slots 3 and 4, and a club of another country waits for its
// pictures before they are built again.
TEST_F(TeamDetailTest, TheStartedScreenDrawsItsSlidersAndPictures) {
    // The files are registered before the screen is made and started, so that it finds them while
    // it loads.
    AddLoadedFile(155, stdfix::sampleLayoutPack(155), true);
    AddLoadedFile(254, stdfix::teamDetailPack(), true);
    AddLoadedFile(241, stdfix::tacticsSliderPack(), true);
    AddLoadedFile(TeamDetailScreen::kFlagFile, stdfix::Bytes(64, 0), false);
    // A reference this time: the screen is given only a club id, so the settings have to be
    // changed in the shared state itself.
    SquadRecord& own = sim_state().own.squad;
    LineupSet& set = own.lineups[own.active_lineup & 1];
    const uint8_t active[6] = {4, 3, 2, 1, 0, 4};
    std::memcpy(set.tactics[set.active_tactic].settings, active, 6);
    TeamDetailScreen* screen = Make<TeamDetailScreen>();
    screen->SetClub(own.club_id);
    Start(*screen);
    ASSERT_TRUE(Until(*screen, 3));
    for (int32_t i = 0; i < TeamDetailScreen::kSliders; ++i) {
        const PanelPart* slider = screen->Slider(i);
        ASSERT_NE(slider, nullptr) << i;
        for (int32_t j = 0; j < 5; ++j) {
            // Compares the drawn part with the stored mark, which shows that the values reached
            // the slider's picture.
            const DrawObjectQlvBase* mark = slider->SubPartInstance(j);
            ASSERT_NE(mark, nullptr) << i << "/" << j;
            EXPECT_EQ(mark->GetAnimationId(), screen->SliderMark(i, j)) << i << "/" << j;
        }
    }
    EXPECT_EQ(screen->SlotAnimation(TeamDetailScreen::kFlag), 1);
    EXPECT_EQ(screen->SlotAnimation(TeamDetailScreen::kEmblem), 1);
    EXPECT_EQ(screen->FlagNation(), sim_club_record(own.club_id)->country_id);
    int32_t abroad = 0;
    for (int32_t club = 1; club < 200 && abroad == 0; ++club) {
        const ClubRecord* r = sim_club_record(club);
        if (r != nullptr && r->club_id == club &&
            r->country_id != sim_club_record(own.club_id)->country_id) {
            abroad = club;
        }
    }
    ASSERT_NE(abroad, 0);
    FillRosterFromMaster(abroad);
    screen->SetClub(abroad);
    // Right after the change of club the flag slot is already empty and the nation already new,
    // while the pictures are still pending; no frame has run in between.
    EXPECT_TRUE(screen->TexturesPending());
    EXPECT_EQ(screen->SlotAnimation(TeamDetailScreen::kFlag), -1);
    EXPECT_EQ(screen->FlagNation(), sim_club_record(abroad)->country_id);
    // At most 10 frames, so pictures that never arrive fail the check below instead of hanging the
    // test.
    for (int32_t n = 0; n < 10 && screen->TexturesPending(); ++n) {
        Frame(*screen);
    }
    EXPECT_FALSE(screen->TexturesPending());
    EXPECT_EQ(screen->SlotAnimation(TeamDetailScreen::kEmblem), 1);
    Free(screen);
}

TEST_F(TeamDetailTest, BadgeClubsAndTheRankingPlace) {
    // The two accepted ids are tested with their outer neighbours 36 and 40.
    EXPECT_TRUE(TeamDetailScreen::IsBadgeClub(37));
    EXPECT_TRUE(TeamDetailScreen::IsBadgeClub(39));
    EXPECT_FALSE(TeamDetailScreen::IsBadgeClub(36));
    EXPECT_FALSE(TeamDetailScreen::IsBadgeClub(40));
    screen_.Fill();
    // The club order counts from 0, the shown place from 1. Place 7 gives 40 in the ones and -1 in
    // the other two slots; place 105 gives 38, 33 and 34, so a zero in the middle is still drawn.
    const int32_t rank = sim_club_order(TeamDetailScreen::kOwnClub) + 1;
    EXPECT_EQ(screen_.SlotAnimation(TeamDetailScreen::kRankOnes), 33 + rank % 10);
    EXPECT_EQ(screen_.SlotAnimation(TeamDetailScreen::kRankTens),
              rank >= 10 ? 33 + rank / 10 % 10 : -1);
    EXPECT_EQ(screen_.SlotAnimation(TeamDetailScreen::kRankHundreds),
              rank >= 100 ? 33 + rank / 100 : -1);
}

}  // namespace
