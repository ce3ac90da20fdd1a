#include "standard/menu/info/MenuCtrl_SpVoice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/sim/sim_collection.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/tests/SimTestSupport.h"
#include "standard/sys/sound.h"
#include "tools/simtables/PromotionTables.h"

namespace {

void ClearVoice() {
    SimEventState& e = sim_state().event_state;
    std::memset(e.voice_once, 0, sizeof e.voice_once);
    e.voice_kept = 0;
    e.voice_kept_flag = 0;
}

void NewClub() {
    OwnClubBlock& own = sim_state().own;
    own.supporter_figure = 0;
    own.supporter_twentieth = 0;
    own.hometown_figure = 0;
    std::memset(sim_works().stadium, 0, sizeof sim_works().stadium);
    ClearVoice();
}

bool IsFallback(int32_t id) {
    return (id >= 10 && id <= 12) || (id >= 20 && id <= 22);
}

TEST(SpVoicePage, TownPagesMoodIconsAndCommentTables) {
    const bool none[3] = {false, false, false};
    const bool all[3] = {true, true, true};
    // {town, all conditions, page}
    const int32_t pages[][3] = {{0, 0, 1},     {3000, 0, 1},  {3001, 0, 2},  {8001, 0, 3},
                                {13001, 0, 4}, {30000, 0, 4}, {18001, 1, 5}, {30001, 1, 6},
                                {50001, 1, 7}, {50001, 0, 4}, {50000, 1, 6}};
    for (const auto& p : pages) {
        EXPECT_EQ(SpVoiceScreen::TownPage(p[0], p[1] != 0 ? all : none), p[2]) << p[0];
    }
    // {change, icons}: moved 9 away from zero first, clamped to 100.
    const int32_t moods[][2] = {{0, 0}, {1, 1}, {-1, 1}, {11, 2}, {-21, 3}, {95, 10}, {-5000, 10}};
    for (const auto& m : moods) {
        EXPECT_EQ(SpVoiceScreen::MoodIcons(m[0]), m[1]) << m[0];
    }
    // {group, kind, first table, second table}: kinds 3, 4, 5 count as 2, 0, 1.
    const int32_t tables[][4] = {{0, 0, 4, 12}, {0, 3, 6, 14},  {0, 4, 4, 12},
                                 {1, 5, 8, 16}, {2, 1, 11, 19}, {2, 2, 11, 19}};
    for (const auto& t : tables) {
        int32_t a = 0;
        int32_t b = 0;
        SpVoiceScreen::CommentTables(t[0], t[1], a, b);
        EXPECT_EQ(a, t[2]) << t[0] << "," << t[1];
        EXPECT_EQ(b, t[3]) << t[0] << "," << t[1];
    }
}

TEST(SpVoicePage, SupporterDigitsAndGaugeWidths) {
    // {supporters, hundred-thousands, ten-thousands, thousands}: rounded up to thousands, the
    // shown count stopping at 299 thousand.
    const int32_t digits[][4] = {{0, 0, 0, 0},      {1, 0, 0, 1},       {1000, 0, 0, 1},
                                 {1001, 0, 0, 2},   {123456, 1, 2, 4},  {298001, 2, 9, 9},
                                 {299001, 2, 9, 9}, {2000000, 2, 9, 9}, {-5, 0, 0, 0}};
    for (const auto& d : digits) {
        int32_t shown[3] = {-1, -1, -1};
        SpVoiceScreen::SupporterDigits(d[0], shown);
        EXPECT_EQ(shown[0], d[1]) << d[0];
        EXPECT_EQ(shown[1], d[2]) << d[0];
        EXPECT_EQ(shown[2], d[3]) << d[0];
    }
    // 86/15 units a level, levels kept to 0..15.
    const float widths[][2] = {{0, 0},   {1, 86.0f / 15.0f}, {7, 7 * 86.0f / 15.0f},
                               {15, 86}, {20, 86},           {-3, 0}};
    for (const auto& w : widths) {
        EXPECT_FLOAT_EQ(SpVoiceScreen::GaugeWidth(static_cast<int32_t>(w[0])), w[1]) << w[0];
    }
}

// The default world with the sample promotions (master table 38: promotion i of kind
// 1 + i % 5, so 6 and 11 are of kind 2 and 7 is not; here 33 is of kind 2 too) and 40
// facility plans, plan n worth n % 3.
simtables::World VoiceWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::addPromotionTables(w);
    w.raw[38].rows[33][4] = 2;
    simtables::RawTable plans{16, {}};
    for (int n = 0; n < 40; ++n) {
        std::vector<uint8_t> row(16, 0);
        row[0] = static_cast<uint8_t>(n);
        row[14] = static_cast<uint8_t>(n % 3);
        plans.rows.push_back(row);
    }
    w.raw[36] = plans;
    return w;
}

TEST(SpVoicePage, FacilityAndKeptCommentsComeFromTheSeason) {
    LoadedArchive archive(VoiceWorld());
    ASSERT_EQ(archive.status, 0);
    sim_state().date.month = 0;
    NewClub();
    FacilitySlot* s = sim_works().stadium;
    s[0] = FacilitySlot{39, 0, 0, 0, 0, {}};  // plan 39 gives no comment
    s[1] = FacilitySlot{12, 2, 0, 0, 0, {}};  // still being built
    s[2] = FacilitySlot{7, 0, 0, 0, 0, {}};
    const SpVoiceSpeaker speaker(MenuCtrl_SpVoice::SeasonFigures(), 77);
    // The finished plans' values: plan 39 is worth 0, plan 7 is worth 1.
    EXPECT_EQ(MenuCtrl_SpVoice::SeasonFigures().facilityTotal, 1);
    SpVoiceKinds k = MenuCtrl_SpVoice::SeasonKinds(speaker);
    EXPECT_EQ(k.facility, 507);
    EXPECT_EQ(k.tablePosition, -1);  // before month 9
    EXPECT_EQ(k.special, -1);
    // A kept special comment comes back while its flag is set, and nothing else is written.
    sim_voice_keep(205);
    const auto before = SeasonDigest();
    k = MenuCtrl_SpVoice::SeasonKinds(speaker);
    EXPECT_EQ(k.special, 205);
    EXPECT_EQ(SeasonDigest(), before);
    ClearVoice();
    std::memset(sim_works().stadium, 0, sizeof sim_works().stadium);
}

TEST(SpVoicePage, TheCalendarMatchIsOfTheStepBefore) {
    // {month, week, half, previous month, week, half}; -1: none before the season's first step.
    const int32_t steps[][6] = {{0, 0, 0, -1, -1, -1},
                                {0, 0, 1, 0, 0, 0},
                                {3, 2, 0, 3, 1, 1},
                                {5, 0, 0, 4, 3, 1},
                                {11, 3, 1, 11, 3, 0}};
    for (const auto& t : steps) {
        int32_t at[3] = {-1, -1, -1};
        EXPECT_EQ(MenuCtrl_SpVoice::PreviousStep(t[0], t[1], t[2], at), t[3] >= 0) << t[0];
        if (t[3] >= 0) {
            EXPECT_EQ(at[0], t[3]);
            EXPECT_EQ(at[1], t[4]);
            EXPECT_EQ(at[2], t[5]);
        }
    }
    LoadedArchive archive(VoiceWorld());
    ASSERT_EQ(archive.status, 0);
    NewClub();
    SeasonDate& d = sim_state().date;
    d.month = 3;
    d.week = 1;
    d.half = 0;
    // The step before is month 3, week 0, second half (step 25).
    CalendarStep& before = *sim_calendar_step_at(25);
    const SpVoiceSpeaker speaker(MenuCtrl_SpVoice::SeasonFigures(), 5);
    struct Case {
        int32_t items[2];
        int32_t comment;  // -1 none; 0 one of 606 and 611
        int32_t person;
    };
    const Case cases[] = {
        {{7, 6}, 606, 0},      // only 6 is of kind 2; 606 keeps nobody
        {{6, 11}, 0, 0},       // one of both by the draw
        {{33, 0}, 633, 4321},  // 633 keeps the entry's person
        {{7, 0}, -1, 0},       // no match of kind 2
        {{65, -3}, -1, 0},     // no codes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items[0]);
        for (int32_t e = 0; e < 2; ++e) {
            before.schedule[e] = CalendarScheduleEntry{c.items[e], -1, 4321};
        }
        int32_t person = -1;
        const int32_t id = MenuCtrl_SpVoice::CalendarComment(speaker, person);
        if (c.comment == 0) {
            EXPECT_TRUE(id == 606 || id == 611) << id;
        } else {
            EXPECT_EQ(id, c.comment);
        }
        EXPECT_EQ(person, c.person);
    }
    // Both draws come up over the seeds.
    before.schedule[0] = CalendarScheduleEntry{6, -1, 0};
    before.schedule[1] = CalendarScheduleEntry{11, -1, 0};
    bool seen[2] = {};
    for (uint32_t seed = 0; seed < 40; ++seed) {
        int32_t person = 0;
        const int32_t id =
            MenuCtrl_SpVoice::CalendarComment(SpVoiceSpeaker(SpVoiceFigures{}, seed), person);
        seen[id == 611 ? 1 : 0] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    // Nothing before the season's first step.
    d.month = 0;
    d.week = 0;
    int32_t person = 0;
    EXPECT_EQ(MenuCtrl_SpVoice::CalendarComment(speaker, person), -1);
}

// A title of the season record (result 1 in its competition pair) is commented once; marker
// 3 is skipped.
TEST(SpVoicePage, TheSeasonRecordsTitlesAreCommentedOnce) {
    LoadedArchive archive(VoiceWorld());
    ASSERT_EQ(archive.status, 0);
    NewClub();
    SeasonHistoryRecord& r = *sim_history_record_ago(0);
    r.results[3][0] = 1;
    r.results[5][0] = 1;
    const SpVoiceSpeaker speaker(MenuCtrl_SpVoice::SeasonFigures(), 9);
    EXPECT_EQ(MenuCtrl_SpVoice::SeasonKinds(speaker).special, 213);
    EXPECT_TRUE(sim_voice_once_test(69));
    EXPECT_FALSE(sim_voice_once_test(67));
    // Kept while its flag is set; once the flag is cleared, marker 5 is not drawn afresh.
    EXPECT_EQ(MenuCtrl_SpVoice::SeasonKinds(speaker).special, 213);
    sim_state().event_state.voice_kept_flag = 0;
    EXPECT_EQ(MenuCtrl_SpVoice::SeasonKinds(speaker).special, -1);
    NewClub();
}

TEST(SpVoicePage, TheSameSeedGivesTheSamePage) {
    NewClub();
    OwnClubBlock& own = sim_state().own;
    own.supporter_figure = 30000;
    own.supporter_twentieth = 1500;
    own.hometown_figure = 20000;
    for (uint32_t seed : {1u, 99u, 12345u}) {
        sim_state().season_seed = seed;
        const SpVoicePage a = MenuCtrl_SpVoice::BuildPage();
        const SpVoicePage b = MenuCtrl_SpVoice::BuildPage();
        EXPECT_EQ(a.group, b.group);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.place, b.place);
        EXPECT_EQ(a.comment, b.comment);
        EXPECT_EQ(a.speakerText, b.speakerText);
        EXPECT_GE(a.group, 0);
        EXPECT_LE(a.group, 2);
    }
    NewClub();
}

class SpVoiceProgram : public MatchProgramTest {
  protected:
    void SetUp() override {
        MatchProgramTest::SetUp();
        RegisterInfoMenuControllers();
    }
    // The page pushed as the hub pushes it, once it takes decisions (state 1).
    MenuCtrl_SpVoice* OpenPage(AppSystem& app) {
        OpenScenes(app);
        MenuCtrl_SpVoice* c = nullptr;
        PushMenu<MenuCtrl_SpVoice>(c, "SPVOICE", 1536 * 1024, 0);
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(c != nullptr && Until([&] { return c->GetState() == 1; }));
        return c;
    }
    // Lets the message boxes type their texts out, writes the PNG, and leaves with circle.
    void ShootAndLeave(AppSystem& app, MenuCtrl_SpVoice* c, const char* png) {
        for (int n = 0; n < 90; ++n) {
            app.Frame();
        }
        SavePng(png);
        Press({"CIRCLE"}, [&] { return c->GetState() >= 2; });
        EXPECT_TRUE(Until([&] { return Top() != c; }));
    }
};

TEST_F(SpVoiceProgram, ANewClubsPageShowsAndLeavesOnAnyDecision) {
    RunInApp([&](AppSystem& app) {
        NewClub();
        const auto before = SeasonDigest();
        MenuCtrl_SpVoice* c = OpenPage(app);
        ASSERT_TRUE(c != nullptr && c->GetState() == 1);
        SpVoiceScreen* s = c->Screen();
        ASSERT_NE(s, nullptr);
        // No supporters: group 0, no mood icon, the first town page, a fallback comment.
        EXPECT_EQ(s->Page().group, 0);
        EXPECT_EQ(s->ShownMood(), 0);
        EXPECT_EQ(SpVoiceScreen::TownPage(s->Page().town, s->Page().conditions), 1);
        EXPECT_TRUE(IsFallback(s->Page().comment)) << s->Page().comment;
        ShootAndLeave(app, c, "spvoice_page.png");
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// A club with supporters: its digits, its emblem and the page's music.
TEST_F(SpVoiceProgram, AClubsDigitsEmblemAndMusic) {
    RunInApp([&](AppSystem& app) {
        NewClub();
        sim_state().own.supporter_figure = 45678;
        MenuCtrl_SpVoice* c = OpenPage(app);
        ASSERT_TRUE(c != nullptr && c->GetState() == 1);
        SpVoiceScreen* s = c->Screen();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->ShownDigit(0), 0);
        EXPECT_EQ(s->ShownDigit(1), 4);
        EXPECT_EQ(s->ShownDigit(2), 6);
        EXPECT_EQ(s->Page().club, sim_state().own.squad.club_id);
        EXPECT_TRUE(s->ShowsEmblem());
        EXPECT_EQ(sound_find_playing_bgm(), 8);
        ShootAndLeave(app, c, "spvoice_figures.png");
        NewClub();
    });
}

}  // namespace
