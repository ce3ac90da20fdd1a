#include "standard/menu/info/MenuCtrl_SpVoice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/sim/sim_collection.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"
#include "standard/sys/sound.h"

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

TEST(SpVoicePage, FacilityAndKeptCommentsComeFromTheSeason) {
    sim_state().date.month = 0;
    NewClub();
    FacilitySlot* s = sim_works().stadium;
    s[0] = FacilitySlot{39, 0, 0, 0, 0, {}};  // plan 39 gives no comment
    s[1] = FacilitySlot{12, 2, 0, 0, 0, {}};  // still being built
    s[2] = FacilitySlot{7, 0, 0, 0, 0, {}};
    const SpVoiceSpeaker speaker(MenuCtrl_SpVoice::SeasonFigures(), 77);
    EXPECT_EQ(MenuCtrl_SpVoice::SeasonFigures().facilityTotal, 2);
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
};

TEST_F(SpVoiceProgram, ANewClubsPageShowsAndLeavesOnAnyDecision) {
    RunInApp([&](AppSystem& app) {
        NewClub();
        const auto before = SeasonDigest();
        OpenScenes(app);
        MenuCtrl_SpVoice* c = nullptr;
        PushMenu<MenuCtrl_SpVoice>(c, "SPVOICE", 1536 * 1024, 0);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Until([&] { return c->GetState() == 1; }));
        SpVoiceScreen* s = c->Screen();
        ASSERT_NE(s, nullptr);
        // No supporters: group 0, no mood icon, the first town page, a fallback comment.
        EXPECT_EQ(s->Page().group, 0);
        EXPECT_EQ(s->ShownMood(), 0);
        EXPECT_EQ(SpVoiceScreen::TownPage(s->Page().town, s->Page().conditions), 1);
        EXPECT_TRUE(IsFallback(s->Page().comment)) << s->Page().comment;
        for (int n = 0; n < 90; ++n) {  // the message boxes type their texts out
            app.Frame();
        }
        SavePng("spvoice_page.png");
        Press({"CIRCLE"}, [&] { return c->GetState() >= 2; });
        ASSERT_TRUE(Until([&] { return Top() != c; }));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

// A club with supporters: its digits, its emblem and the page's music.
TEST_F(SpVoiceProgram, AClubsDigitsEmblemAndMusic) {
    RunInApp([&](AppSystem& app) {
        NewClub();
        sim_state().own.supporter_figure = 45678;
        OpenScenes(app);
        MenuCtrl_SpVoice* c = nullptr;
        PushMenu<MenuCtrl_SpVoice>(c, "SPVOICE", 1536 * 1024, 0);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Until([&] { return c->GetState() == 1; }));
        SpVoiceScreen* s = c->Screen();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->ShownDigit(0), 0);
        EXPECT_EQ(s->ShownDigit(1), 4);
        EXPECT_EQ(s->ShownDigit(2), 6);
        EXPECT_EQ(s->Page().club, sim_state().own.squad.club_id);
        EXPECT_TRUE(s->ShowsEmblem());
        EXPECT_EQ(sound_find_playing_bgm(), 8);
        for (int n = 0; n < 90; ++n) {
            app.Frame();
        }
        SavePng("spvoice_figures.png");
        Press({"CIRCLE"}, [&] { return c->GetState() >= 2; });
        ASSERT_TRUE(Until([&] { return Top() != c; }));
        NewClub();
    });
}

}  // namespace
