/*
 * Runs the squad and member analysis windows on a fixture season and checks two rules of the
 * practice window. The fixture builds the season state and loads one text file, which each window
 * test hands to its screen. Expected radii and comment numbers come from the screen's own analysis
 * record, so these tests prove that the windows show the record, not that its ratings are computed
 * rightly. The pip and bar tests call static functions and need no screen or fixture.
 */
#include "standard/menu/club/AnalysisScreens.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/menu/club/PracticeWindowScreen.h"
#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "tools/stdfixtures/TextFixtures.h"
#include "tools/stdfixtures/TrainingFixtures.h"

namespace {

class AnalysisScreensTest : public ClubScreenTest {
  protected:
    // The fatal assertion stops set-up before the season state is built on an archive that did not
    // load, and the test body is then not run. The text file is kept in texts_ because every test
    // passes it on through SetTexts.
    void SetUp() override {
        ClubScreenTest::SetUp();
        ASSERT_EQ(archive_.status, 0);
        BuildSeasonStartState();
        AddLoadedFile(256, stdfix::trainingPack(), true);
        texts_ =
            AddLoadedFile(414, stdfix::labelMessagePack(414, stdfix::analysisTextIds()), false);
    }
    static std::u16string Label(int32_t table, int32_t id) {
        return stdfix::u16(stdfix::messageLabel(414, table, id));
    }
    // The radii follow the values in the chart's order 0, 1, 3, 2, 5, 4, scaled by 86/99.
    static void ExpectRadii(const AbilityHexChart& chart, const uint8_t* six) {
        // Entry k names the value that corner k shows: corner 2 reads six[3] and corner 3 reads
        // six[2]. A value of 99 gives radius 86.
        const int32_t order[6] = {0, 1, 3, 2, 5, 4};
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_FLOAT_EQ(chart.Radius(k), static_cast<float>(six[order[k]]) * (86.0f / 99.0f))
                << k;
        }
    }
    LoadedArchive archive_;
    FileBase* texts_ = nullptr;
};

TEST_F(AnalysisScreensTest, TheSquadsWindowChartsItsRatingsAndShowsItsComments) {
    TeamAnalysisScreen* screen = Make<TeamAnalysisScreen>();
    screen->SetTexts(texts_);
    // The screen starts before it has a squad, so the first loop sees the zeroed record; SetSquad
    // then has to refresh a window that is already running.
    Start(*screen);
    // No squad: a zeroed record, whose strong, growth and weak comments are 100, 100 and 100
    // (every rating 0; settings 0 make 0 and 3 extreme).
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t j = 0; j < 6; ++j) {
            EXPECT_FLOAT_EQ(screen->Chart(k).Radius(j), 0.0f);
        }
        EXPECT_EQ(std::u16string(screen->Comment(k)), Label(5, 100)) << k;
    }
    screen->SetSquad(&sim_state().own.squad);
    const TeamAnalysis& t = screen->Record();
    EXPECT_EQ(t.valid, 1);
    ExpectRadii(screen->Chart(0), t.current);
    ExpectRadii(screen->Chart(1), t.seasonStart);
    ExpectRadii(screen->Chart(2), t.projected);
    EXPECT_EQ(std::u16string(screen->Comment(0)), Label(5, t.StrongComment()));
    EXPECT_EQ(std::u16string(screen->Comment(1)), Label(5, t.GrowthComment()));
    EXPECT_EQ(std::u16string(screen->Comment(2)), Label(5, t.WeakComment()));
    // The advice comes from table 4 of the text file, while the three comments above come from
    // table 5, so the same id names different texts in the two.
    const MessageTable advice = screen->AdviceTable();
    EXPECT_FALSE(advice.IsNull());
    EXPECT_EQ(std::u16string(MessageTable::GetText(&advice, screen->AdviceId(), nullptr)),
              Label(4, screen->AdviceId()));
    Free(screen);
}

TEST_F(AnalysisScreensTest, TheMembersWindowFollowsItsSlot) {
    PlayerAnalysisScreen* screen = Make<PlayerAnalysisScreen>();
    screen->SetTexts(texts_);
    screen->SetSquad(&sim_state().own.squad);
    Start(*screen);
    screen->SetMember(3);
    const PlayerAnalysis& a = screen->Record();
    ASSERT_EQ(a.valid, 1);
    EXPECT_EQ(screen->MemberSlot(), 3);
    ExpectRadii(screen->Chart(0), a.current);
    ExpectRadii(screen->Chart(1), a.recorded);
    ExpectRadii(screen->Chart(2), a.projected);
    // Unlike the squad window, each member comment has its own table: 0, 1 and 2 for charts 0, 1
    // and 2.
    EXPECT_EQ(std::u16string(screen->Comment(0)), Label(0, a.BestComment()));
    EXPECT_EQ(std::u16string(screen->Comment(1)), Label(1, a.RoomComment()));
    EXPECT_EQ(std::u16string(screen->Comment(2)), Label(2, a.WeakComment()));
    EXPECT_EQ(screen->CommentId(), a.StateCommentId());
    // Slot -1 shows the zeroed record.
    screen->SetMember(-1);
    EXPECT_EQ(screen->Record().valid, 0);
    EXPECT_EQ(screen->CommentId(), 0);
    for (int32_t j = 0; j < 6; ++j) {
        EXPECT_FLOAT_EQ(screen->Chart(0).Radius(j), 0.0f);
    }
    Free(screen);
}

}  // namespace

namespace {

TEST(PracticeWindow, PipsFollowCountBonusAndCap) {
    struct Case {
        int32_t count, bonus, cap;
        int32_t pips[3];
    };
    // Count pips (50) come first, bonus pips (51) follow, and places from the cap on are empty
    // (-1). With count 1, bonus 2 and cap 2, the second bonus pip is cut off; with count 3 and cap
    // 3 the bonus finds no place left.
    const Case cases[] = {
        {0, 0, 0, {-1, -1, -1}}, {1, 0, 3, {50, -1, -1}}, {1, 1, 3, {50, 51, -1}},
        {1, 2, 2, {50, 51, -1}}, {3, 2, 3, {50, 50, 50}}, {0, 3, 3, {51, 51, 51}},
    };
    for (const Case& c : cases) {
        for (int32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(PracticeWindowScreen::PipAnimation(j, c.count, c.bonus, c.cap), c.pips[j])
                << c.count << "/" << c.bonus << "/" << c.cap << " pip " << j;
        }
    }
}

TEST(PracticeWindow, BarsFillToTheirTargetFrames) {
    struct Case {
        int32_t value, frames, target;
    };
    // The targets fit value * frames / 25, rounded down and held between 0 and the last frame. So
    // 10 of 50 frames gives 20, 24 of 10 gives 9, and 25 of 50 gives 49 rather than 50. With no
    // frames the target is 0, not -1.
    const Case cases[] = {{25, 50, 49}, {40, 50, 49}, {0, 50, 0},  {-7, 50, 0},
                          {10, 50, 20}, {12, 25, 12}, {24, 10, 9}, {5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PracticeWindowScreen::BarTarget(c.value, c.frames), c.target)
            << c.value << "/" << c.frames;
    }
}

}  // namespace
TEST_F(AnalysisScreensTest, TheCommentBoxesShowTheCommentsInTheirPartsColour) {
    TeamAnalysisScreen* screen = Make<TeamAnalysisScreen>();
    screen->SetTexts(texts_);
    screen->SetSquad(&sim_state().own.squad);
    Start(*screen);
    // The fonts are read only after five frames, by which time each box must hold its whole
    // comment and show at least part of it.
    for (int32_t n = 0; n < 5; ++n) {
        Frame(*screen);
    }
    for (int32_t k = 0; k < 3; ++k) {
        const Font* font = screen->control.TextBoxFont(k);
        ASSERT_NE(font, nullptr) << k;
        EXPECT_EQ(std::u16string(font->GetText()), std::u16string(screen->Comment(k))) << k;
        EXPECT_GT(font->GetVisibleLength(), 0) << k;
        // The fixture's text parts are white and keep their colour over the panel.
        EXPECT_EQ(font->GetColour(), 0xFFFFFFFFu) << k;
    }
    Free(screen);
}
