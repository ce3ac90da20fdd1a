#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "standard/app/tests/AppRun.h"
#include "standard/matchui/MatchHudView.h"
#include "standard/matchui/MatchPresentationView.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/tests/MatchLayoutsSupport.h"
#include "standard/pkb/PkbMatchHud.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/TextFormat.h"
#include "tools/stdfixtures/MatchPackFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// The match layouts (pack 167 and the venue's wipe) loaded and instantiated in the program's
// frame; the body gets the manager and its 2D heap.
void RunWithLayouts(const std::function<void(PkbResourceManager&, CHeap*)>& body) {
    FreshPlatform("4");
    const std::string disc = (AppRoot() / "disc").string();
    ASSERT_GT(stdfix::writeSampleDiscFiles(disc), 0);
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 167, stdfix::matchLayoutPack()));
    ASSERT_TRUE(stdfix::writeDiscFileById(
        disc, PkbResourceManager::StadiumPackOfVenue(matchlayouts::kVenue),
        stdfix::matchWipePack()));
    RunInApp([&](AppSystem& app) {
        ASSERT_TRUE(matchlayouts::Load(app));
        PkbResourceManager& m = PkbResourceManager::Get();
        ASSERT_NE(m.GetLayout(PkbResourceManager::kLayoutWipe), nullptr);
        matchlayouts::InstallHudTexts();
        body(m, m.GetHeap(0));
        matchlayouts::RemoveHudTexts();
        m.ReleaseAll();
    });
}

int32_t Priority(const DrawObjectQlvBase* o) {
    return o->Root()->GetSortByte(2);
}
int32_t Layer(const DrawObjectQlvBase* o) {
    return o->Root()->GetSortByte(3);
}
void RootAt(const DrawObjectQlvBase* o, float* x, float* y) {
    o->Root()->GetPosition(x, y);
}

TEST(MatchDraw, WipeCutInAndWaitingCircle) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        MatchPresentationView view;
        view.Setup(m, heap);
        // The wipe plays four frames: three drawn at priority 77, the last drawing nothing.
        ASSERT_NE(view.Wipe(), nullptr);
        EXPECT_EQ(view.StepWipe(), 1);  // idle: over at once
        ASSERT_TRUE(view.StartWipe());
        EXPECT_EQ(view.Wipe()->GetAnimationId(), 0x10000);
        for (int32_t frame = 1; frame <= 3; ++frame) {
            EXPECT_EQ(view.StepWipe(), 0);
            EXPECT_EQ(view.Wipe()->SubmitCount(), frame);
        }
        EXPECT_EQ(Layer(view.Wipe()), 0);
        EXPECT_EQ(Priority(view.Wipe()), 77);
        EXPECT_EQ(view.StepWipe(), 1);
        EXPECT_EQ(view.Wipe()->SubmitCount(), 3);
        EXPECT_FALSE(view.IsWipeActive());

        // The cut-in: three frames at priority 45, its second object's one frame at 46, the
        // side's colour on part 3; a second start while it plays changes nothing.
        MatchPresentationView::CutInRect rect{};
        EXPECT_FALSE(view.GetCutInRect(&rect));
        EXPECT_EQ(view.GetCutInFrame(), -1);
        EXPECT_EQ(view.StartCutIn(0x2040C0FFu), 1);
        EXPECT_EQ(view.StartCutIn(0xFFFFFFFFu), 1);
        EXPECT_TRUE(view.IsCutInActive());
        EXPECT_EQ(view.StepCutIn(), 0);
        EXPECT_EQ(Priority(view.CutIn(0)), 45);
        EXPECT_EQ(view.CutIn(1)->SubmitCount(), 0);  // its one frame ended at once
        EXPECT_EQ(view.CutIn(0)->FindPartById(3)->GetTextColor(), 0xFFC04020u);
        ASSERT_TRUE(view.GetCutInRect(&rect));
        EXPECT_EQ(rect.x, 0);
        EXPECT_EQ(rect.y, 4);
        EXPECT_EQ(rect.width, 480);
        EXPECT_EQ(rect.height, 60);
        int32_t ax = 0, ay = 0, value = 0;
        ASSERT_TRUE(view.GetCutInAnchor(&ax, &ay, &value));
        EXPECT_EQ(ax, 240);
        EXPECT_EQ(ay, 30);
        EXPECT_EQ(view.GetCutInFrame(), 1);
        EXPECT_EQ(view.StepCutIn(), 0);
        EXPECT_EQ(view.StepCutIn(), 1);
        EXPECT_FALSE(view.IsCutInActive());
        EXPECT_EQ(view.CutIn(0)->SubmitCount(), 2);

        // The circle: opening 0x10002, then looping 0x10001 at priority 80; a hide closes it
        // (0x10003) and its end hides it; a hide while hidden only zeroes the value.
        view.HideWaiting();
        EXPECT_EQ(view.GetWaitingState(), 0);
        view.ShowWaiting(5);
        EXPECT_EQ(view.GetWaitingState(), 1);
        EXPECT_EQ(view.Circle()->GetAnimationId(), 0x10002);
        view.ShowWaiting(6);  // only the value
        EXPECT_EQ(view.GetWaitingValue(), 6);
        view.StepWaiting();
        EXPECT_EQ(view.GetWaitingState(), 2);
        EXPECT_EQ(view.Circle()->GetAnimationId(), 0x10001);
        EXPECT_EQ(Priority(view.Circle()), 80);
        float x, y;
        RootAt(view.Circle(), &x, &y);
        EXPECT_FLOAT_EQ(x, 400);  // at the frame's part 1
        EXPECT_FLOAT_EQ(y, 200);
        view.HideWaiting();
        EXPECT_EQ(view.GetWaitingState(), 3);
        EXPECT_EQ(view.GetWaitingValue(), 0);
        EXPECT_EQ(view.Circle()->GetAnimationId(), 0x10003);
        view.StepWaiting();
        EXPECT_EQ(view.GetWaitingState(), 0);
        const int32_t drawn = view.Circle()->SubmitCount();
        view.StepWaiting();
        EXPECT_EQ(view.Circle()->SubmitCount(), drawn);
        view.Release();
        EXPECT_EQ(view.Wipe(), nullptr);
    });
}

TEST(MatchDraw, CountdownDigitsAndGauge) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        MatchPresentationView view;
        view.Setup(m, heap);
        PkbMatchPresenter presenter;
        view.DrawVersusCountdown(presenter);  // not started: nothing
        EXPECT_EQ(view.CountdownLabel()->SubmitCount(), 0);
        presenter.StartVersusCountdown();
        EXPECT_FALSE(view.StepVersusCountdown(presenter));
        // 90 seconds: two digits, frames 19 and 10, at the label's parts 6 and 7; the label at
        // layer 210 priority 78, the digits and gauge at 79; gauge step 35 - 12.
        EXPECT_EQ(view.CountdownDigit(0)->GetAnimationId(), 19);
        EXPECT_EQ(view.CountdownDigit(1)->GetAnimationId(), 10);
        EXPECT_EQ(view.CountdownDigit(2)->SubmitCount(), 0);
        EXPECT_EQ(Layer(view.CountdownLabel()), 210);
        EXPECT_EQ(Priority(view.CountdownLabel()), 78);
        EXPECT_EQ(Layer(view.CountdownDigit(0)), 210);
        EXPECT_EQ(Priority(view.CountdownDigit(0)), 79);
        EXPECT_EQ(Priority(view.CountdownGauge()), 79);
        EXPECT_EQ(view.CountdownGauge()->GetTime(), 23);
        float x, y;
        RootAt(view.CountdownDigit(1), &x, &y);
        EXPECT_FLOAT_EQ(x, 22);
        EXPECT_FLOAT_EQ(y, 4);
        // Down to 5 seconds: one digit (frame 15) at part 8, gauge 34 of 35.
        for (int32_t i = 0; i < 2700 - 150 - 1; ++i) {
            EXPECT_FALSE(view.StepVersusCountdown(presenter));
        }
        EXPECT_EQ(view.CountdownDigit(0)->GetAnimationId(), 15);
        RootAt(view.CountdownDigit(0), &x, &y);
        EXPECT_FLOAT_EQ(x, 16);
        EXPECT_EQ(view.CountdownGauge()->GetTime(), 34);
        int32_t outs = 0;
        for (int32_t i = 0; i < 200; ++i) {
            outs += view.StepVersusCountdown(presenter) ? 1 : 0;
        }
        EXPECT_EQ(outs, 1);
    });
}

TEST(MatchDraw, MarkersPlatesBoardAndBanners) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        MatchPresentationView view;
        view.Setup(m, heap);
        PkbMatchPresenter presenter;
        MatchPresentationView::MarkerPoint points[22];
        points[0] = {1, 1, 100, 150, 27, 1, 0};   // side 0's first: facing right
        points[3] = {1, 0, 200, 120, 4, 100, 2};  // facing left, number 100
        points[12] = {1, 1, 50, 180, 15, 9, 3};   // side 1, a special marker
        presenter.StepNumberMode(1);              // side 0's plates
        view.DrawMarkers(points, presenter);
        // By screen y: 3 (120) first, 0 (150), 12 (180); priorities 17, 18, 19.
        EXPECT_EQ(Priority(view.Marker(3)), 17);
        EXPECT_EQ(Priority(view.Marker(0)), 18);
        EXPECT_EQ(Priority(view.Marker(12)), 19);
        EXPECT_EQ(view.Marker(1)->SubmitCount(), 0);
        EXPECT_EQ(view.Marker(12)->GetAnimationId(), 15);
        float x, y;
        RootAt(view.Marker(0), &x, &y);
        EXPECT_FLOAT_EQ(x, 108);
        EXPECT_FLOAT_EQ(y, 144);
        RootAt(view.Marker(3), &x, &y);
        EXPECT_FLOAT_EQ(x, 192);
        RootAt(view.Marker(12), &x, &y);
        EXPECT_FLOAT_EQ(x, 50);
        // Plates: side 0 only, none for number 100; line 0 is animation 33. Number 1 is one
        // digit at the plate's part 41, 23 two at parts 39 and 40, all at the marker's priority.
        EXPECT_EQ(view.Plate(0)->SubmitCount(), 1);
        EXPECT_EQ(view.Plate(0)->GetAnimationId(), 33);
        EXPECT_EQ(Priority(view.Plate(0)), 18);
        EXPECT_EQ(view.Plate(3)->SubmitCount(), 0);
        EXPECT_EQ(view.Plate(12)->SubmitCount(), 0);
        EXPECT_EQ(view.PlateDigit(0, 2)->SubmitCount(), 1);
        EXPECT_EQ(view.PlateDigit(0, 2)->GetTime(), 1);
        EXPECT_EQ(Priority(view.PlateDigit(0, 2)), 18);
        EXPECT_EQ(view.PlateDigit(0, 0)->SubmitCount(), 0);
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(view.PlateDigit(3, k)->SubmitCount(), 0) << k;
        }
        float px, py, dx, dy;
        RootAt(view.Plate(0), &px, &py);
        RootAt(view.PlateDigit(0, 2), &dx, &dy);
        EXPECT_FLOAT_EQ(dx - px, 2);  // the sample plate's part 41
        points[5] = {1, 1, 300, 100, 4, 23, 2};
        view.DrawMarkers(points, presenter);
        EXPECT_EQ(view.Plate(5)->GetAnimationId(), 35);
        EXPECT_EQ(view.PlateDigit(5, 0)->GetTime(), 2);
        EXPECT_EQ(view.PlateDigit(5, 1)->GetTime(), 3);
        EXPECT_EQ(view.PlateDigit(5, 2)->SubmitCount(), 0);
        RootAt(view.Plate(5), &px, &py);
        RootAt(view.PlateDigit(5, 1), &dx, &dy);
        EXPECT_FLOAT_EQ(dx - px, 5);  // part 40

        // The board: animation 6 (7 in versus), clock 1:05:30 -> minutes 065, seconds 30 with
        // the hundreds hidden, the scores at parts 16 and 17.
        MatchPresentationView::Board board;
        board.score[0] = 2;
        board.score[1] = 1;
        board.timeFrames = 65 * 1800 + 30 * 30;
        view.DrawBoard(board);
        EXPECT_EQ(view.BoardObject()->GetAnimationId(), 6);
        EXPECT_EQ(Priority(view.BoardObject()), 1);
        EXPECT_EQ(view.ClockDigit(0)->SubmitCount(), 0);
        const int32_t digits[4] = {6, 5, 3, 0};
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(view.ClockDigit(i + 1)->GetTime(), digits[i]) << i;
            EXPECT_EQ(Priority(view.ClockDigit(i + 1)), 5);
        }
        EXPECT_EQ(view.Score(0)->GetTime(), 2);
        RootAt(view.Score(1), &x, &y);
        EXPECT_FLOAT_EQ(x, 92);
        board.versus = 1;
        board.timeFrames = 100 * 1800;
        view.DrawBoard(board);
        EXPECT_EQ(view.BoardObject()->GetAnimationId(), 7);
        EXPECT_EQ(view.ClockDigit(0)->GetTime(), 1);

        // A banner without hold: shown at 66, closes with 585 (side 0) when its hold runs out
        // at speed 2, then is free again and no longer drawn.
        presenter.ShowNoticeBanner(0, false);
        presenter.ShowNoticeBanner(1, true);
        int32_t frames = 0;
        while (presenter.GetBannerState(0) == 2 && frames < 100) {
            view.DrawBanners(presenter, 2);
            ++frames;
        }
        EXPECT_EQ(frames, 11);
        EXPECT_EQ(Priority(view.Banner(0)), 66);
        EXPECT_EQ(view.Banner(0)->GetAnimationId(), 585);
        EXPECT_EQ(presenter.GetBannerState(1), 2);  // held
        view.DrawBanners(presenter, 2);
        EXPECT_EQ(presenter.GetBannerState(0), 0);
        const int32_t shown = view.Banner(0)->SubmitCount();
        presenter.CloseHeldBanners();
        view.DrawBanners(presenter, 2);
        EXPECT_EQ(view.Banner(1)->GetAnimationId(), 575);
        EXPECT_EQ(view.Banner(0)->SubmitCount(), shown);
    });
}

// An icon the engine sets plays on the player's marker (four frames in the sample) and, with
// its change request (mode 1 or 2), is then cleared and the marker's own animation is back;
// without one it loops.
TEST(MatchDraw, EngineIconsPlayOnTheMarkers) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        MatchPresentationView view;
        view.Setup(m, heap);
        PkbMatchPresenter presenter;
        MatchPresentationView::MarkerPoint points[22];
        points[3] = {1, 1, 100, 120, 4, 7, 1};
        points[14] = {1, 1, 200, 140, 4, 8, 1};
        points[15] = {1, 1, 220, 150, 4, 9, 1};
        presenter.SetIcon(12, 2, 0, 3);
        presenter.SetIcon(2, 1, 1, 3);
        presenter.SetIcon(5, 0, 1, 4);
        for (int32_t f = 1; f <= 4; ++f) {
            view.DrawMarkers(points, presenter);
            SCOPED_TRACE(f);
            EXPECT_EQ(view.Marker(3)->GetAnimationId(), f < 4 ? 12 : 4);
            EXPECT_EQ(presenter.GetIconKind(0, 3), f < 4 ? 12 : 0);
            EXPECT_EQ(view.Marker(14)->GetAnimationId(), f < 4 ? 2 : 4);
            EXPECT_EQ(view.Marker(15)->GetAnimationId(), 5);
        }
        EXPECT_EQ(presenter.GetIconKind(1, 3), 0);
        EXPECT_EQ(presenter.GetIconKind(1, 4), 5);
        presenter.ClearPossessionIcons();  // 5 becomes the plain marker's 4
        view.DrawMarkers(points, presenter);
        EXPECT_EQ(view.Marker(15)->GetAnimationId(), 4);
        view.Release();
    });
}

// The ball at its point (priority 39) and the shadow at the ground point (7), both on layer 0;
// the ball's "DefaultAnim" (four frames in the sample) moves only while the ball rolls at 0.1
// or more, and starts again at its end.
TEST(MatchDraw, BallMarkerRunsOnlyWhileTheBallRolls) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        MatchPresentationView view;
        view.Setup(m, heap);
        ASSERT_NE(view.Ball(), nullptr);
        ASSERT_NE(view.BallShadow(), nullptr);
        EXPECT_STREQ(view.Ball()->GetAnimationName(), "DefaultAnim");
        MatchPresentationView::BallPoint ball;
        view.DrawBall(ball);  // not in sight: nothing
        EXPECT_EQ(view.Ball()->SubmitCount(), 0);
        EXPECT_EQ(view.BallShadow()->SubmitCount(), 0);

        ball = {1, 200, 100, 202, 130, 0.0f};
        view.DrawBall(ball);
        float x, y;
        RootAt(view.Ball(), &x, &y);
        EXPECT_FLOAT_EQ(x, 200);
        EXPECT_FLOAT_EQ(y, 100);
        RootAt(view.BallShadow(), &x, &y);
        EXPECT_FLOAT_EQ(x, 202);
        EXPECT_FLOAT_EQ(y, 130);
        EXPECT_EQ(Priority(view.Ball()), 39);
        EXPECT_EQ(Priority(view.BallShadow()), 7);
        EXPECT_EQ(Layer(view.Ball()), 0);
        EXPECT_EQ(Layer(view.BallShadow()), 0);

        struct Case {
            int32_t start;  // the animation's time before and after, in frames (2 ticks each)
            float speed;
            int32_t frames;
            int32_t time;
        };
        const Case cases[] = {{0, 0.0f, 3, 0}, {2, 0.05f, 3, 2}, {0, 0.099f, 3, 0},
                              {0, 0.1f, 3, 3}, {0, 0.1f, 4, 0},  {0, 2.5f, 6, 2}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "speed " << c.speed << " frames " << c.frames);
            view.Ball()->SetTime(c.start * 2);
            ball.groundSpeed = c.speed;
            for (int32_t f = 0; f < c.frames; ++f) {
                view.DrawBall(ball);
            }
            EXPECT_EQ(view.Ball()->GetTime(), c.time * 2);
        }
        EXPECT_STREQ(view.Ball()->GetAnimationName(), "DefaultAnim");
        view.Release();
    });
}

// The user side's indicator: drawn only while the toggle byte is set, at the board's part 12
// (side 0) or 13 (side 1), priority 4; a restart of the side starts "DefaultAnim" again.
TEST(MatchDraw, UserMarkFollowsTheToggle) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        MatchPresentationView view;
        view.Setup(m, heap);
        PkbMatchPresenter presenter;
        ASSERT_NE(view.UserMark(0), nullptr);
        ASSERT_NE(view.UserMark(1), nullptr);
        view.DrawBoard(MatchPresentationView::Board{});
        view.DrawUserMark(presenter, 1, false);
        EXPECT_EQ(view.UserMark(1)->SubmitCount(), 0);
        for (int32_t side = 0; side < 2; ++side) {
            SCOPED_TRACE(side);
            for (int32_t f = 0; f < 3; ++f) {
                view.DrawUserMark(presenter, side, true);
            }
            EXPECT_EQ(view.UserMark(side)->SubmitCount(), 3);
            EXPECT_EQ(view.UserMark(1 - side)->SubmitCount(), side == 0 ? 0 : 4);
            EXPECT_STREQ(view.UserMark(side)->GetAnimationName(), "DefaultAnim");
            float x, y;
            RootAt(view.UserMark(side), &x, &y);
            EXPECT_FLOAT_EQ(x, side == 0 ? 4 : 100);  // the sample board's parts 12 and 13
            EXPECT_FLOAT_EQ(y, 30);
            EXPECT_EQ(Priority(view.UserMark(side)), 4);
            EXPECT_EQ(Layer(view.UserMark(side)), 0);
            EXPECT_EQ(view.UserMark(side)->GetTime(), 6);  // three frames, two ticks each
            presenter.RestartDefaultAnimation(side);
            view.DrawUserMark(presenter, side, true);
            EXPECT_EQ(view.UserMark(side)->GetTime(), 2);
        }
        view.Release();
    });
}

PkbCommentary Event(int32_t type, int32_t serial = 0) {
    return PkbCommentary{type, serial, {0, 0, 0, 0}, 0, 3};
}

TEST(MatchDraw, HudRowsArrowsScrollBarAndPopup) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        PkbMatchHud hud;
        MatchHudView view;
        view.Build(m, heap, hud);
        EXPECT_TRUE(hud.HasPopups());
        for (int32_t i = 0; i < 3; ++i) {
            hud.AddEvent(Event(5));
        }
        hud.EndPopup();
        view.Draw(hud, false);
        // Three rows at the panel's parts 60..62, both arrows inactive, no scroll bar.
        EXPECT_EQ(Priority(view.Panel()), 3);
        EXPECT_EQ(view.Row(2)->SubmitCount(), 1);
        EXPECT_EQ(view.Row(3)->SubmitCount(), 0);
        float x, y;
        RootAt(view.Row(1), &x, &y);
        EXPECT_FLOAT_EQ(x, 300);
        EXPECT_FLOAT_EQ(y, 76);
        EXPECT_EQ(view.Arrow(0)->GetAnimationId(), 85);
        EXPECT_EQ(view.Arrow(1)->GetAnimationId(), 85);
        EXPECT_EQ(view.ScrollBar()->SubmitCount(), 0);
        EXPECT_FLOAT_EQ(view.ThumbOffset(), -1);

        // A goal (type 14): the marking background and side-1 mark 26 at priority 4, resting on
        // 25 once its 30 frames have passed; an event of type 47 the icon's animation 39.
        hud.AddEvent(Event(47));
        hud.AddEvent(Event(14));
        hud.EndPopup();
        view.Draw(hud, false);
        EXPECT_EQ(view.RowBackground(0, 0)->SubmitCount(), 2);
        EXPECT_EQ(view.RowBackground(0, 4)->SubmitCount(), 0);
        EXPECT_EQ(view.RowBackground(1, 4)->SubmitCount(), 1);
        EXPECT_EQ(view.Mark(1, 4)->GetAnimationId(), 26);
        EXPECT_EQ(Priority(view.Mark(1, 4)), 4);
        EXPECT_EQ(view.Icon(3)->GetAnimationId(), 39);
        hud.AnimateMarks(31);
        view.Draw(hud, false);
        EXPECT_EQ(view.Mark(1, 4)->GetAnimationId(), 25);
        EXPECT_EQ(view.RowBackground(1, 4)->SubmitCount(), 1);
        EXPECT_EQ(view.RowBackground(2, 4)->SubmitCount(), 1);

        // Seven events: the bar drawn; first row 0 and 2 give thumbs 0 and 2 x h / 3 (h = 80).
        hud.AddEvent(Event(5));
        hud.AddEvent(Event(5));
        hud.EndPopup();
        hud.Scroll(-10);
        view.Draw(hud, false);
        EXPECT_EQ(hud.GetFirstRow(), 0);
        EXPECT_FLOAT_EQ(view.ThumbOffset(), 0);
        EXPECT_EQ(view.Arrow(0)->GetAnimationId(), 86);  // pressed: its three frames play
        view.Draw(hud, false);
        EXPECT_EQ(view.Arrow(0)->GetAnimationId(), 86);
        view.Draw(hud, false);
        EXPECT_EQ(view.Arrow(0)->GetAnimationId(), 85);
        EXPECT_EQ(view.Arrow(1)->GetAnimationId(), 84);
        hud.Scroll(10);
        view.Draw(hud, false);
        EXPECT_FLOAT_EQ(view.ThumbOffset(), 2 * 80.0f / 3);
        EXPECT_EQ(Priority(view.ScrollBar()), 4);

        // A pop-up: type 16 is pop-up C's 12 under the frame's 35 with the flag; its end
        // reports finished and frees the state.
        hud.AddEvent(Event(16));
        EXPECT_EQ(hud.GetPopupState(), 7);
        EXPECT_TRUE(view.Draw(hud, true));
        EXPECT_EQ(view.PopupFrame()->GetAnimationId(), 35);
        EXPECT_EQ(Priority(view.PopupFrame()), 48);
        EXPECT_EQ(hud.GetPopupState(), 0);
        view.Release();
    });
}

std::u16string TextOf(const ControlTextBox* box) {
    const char16_t* text = box != nullptr ? box->font.GetText() : nullptr;
    return text != nullptr ? text : u"";
}

// Each shown row carries its event's text (message 100 x type + variant of table 0) from part
// 72 to 73, from 74 after an icon type (46-52), none on a goal row; the minute sits between
// parts 186 and 187, empty without the match clock. The texts follow the rows when they scroll.
TEST(MatchDraw, HudRowTextsFollowTheRows) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        PkbMatchHud hud;
        MatchHudView view;
        view.Build(m, heap, hud);
        for (int32_t type : {5, 47, 14}) {
            hud.AddEvent(Event(type));
        }
        hud.EndPopup();
        view.Draw(hud, false);
        EXPECT_EQ(TextOf(view.RowText(0)), u"F424.T0.500");
        EXPECT_EQ(TextOf(view.RowText(1)), u"F424.T0.4700");
        EXPECT_EQ(TextOf(view.RowText(2)), u"");
        EXPECT_EQ(view.RowText(0)->a, view.Row(0)->FindPartById(72));
        EXPECT_EQ(view.RowText(1)->a, view.Row(1)->FindPartById(74));
        EXPECT_EQ(view.RowText(1)->b, view.Row(1)->FindPartById(73));
        EXPECT_EQ(view.RowTime(0)->a, view.Row(0)->FindPartById(186));
        EXPECT_EQ(view.RowTime(0)->b, view.Row(0)->FindPartById(187));
        EXPECT_EQ(TextOf(view.RowTime(0)), u"");

        // Seven events show the newest five (from the goal on); scrolled back, the first three.
        for (int32_t type : {6, 7, 8, 9}) {
            hud.AddEvent(Event(type));
        }
        hud.EndPopup();
        view.Draw(hud, false);
        EXPECT_EQ(TextOf(view.RowText(0)), u"");
        EXPECT_EQ(TextOf(view.RowText(4)), u"F424.T0.900");
        EXPECT_EQ(view.RowText(1)->a, view.Row(1)->FindPartById(72));
        hud.Scroll(-10);
        view.Draw(hud, false);
        EXPECT_EQ(TextOf(view.RowText(0)), u"F424.T0.500");
        EXPECT_EQ(TextOf(view.RowText(1)), u"F424.T0.4700");
        view.Release();
    });
}

TEST(MatchDraw, HudMinuteText) {
    struct Case {
        float frames;
        const char16_t* text;
    };
    const Case cases[] = {{0, u"0'"},   {1799, u"0'"}, {1800, u"1'"},    {45 * 1800 + 10, u"45'"},
                          {-30, u"0'"}, {NAN, u"0'"},  {1.0e9f, u"999'"}};
    for (const Case& c : cases) {
        char16_t out[8];
        MatchHudView::MinuteText(c.frames, out);
        EXPECT_EQ(std::u16string(out), c.text) << c.frames;
    }
}

// A team's name plate on its side's player panel (priority 54) with common text 110, no club
// without the core, and the instruction's texts of match message table 3 (row 2: 6 and 3, its
// third empty); it plays its "DefaultAnim" (90 frames in the sample) at the speed level + 1 and
// then ends, and the other side's panel stays away.
TEST(MatchDraw, NamePlateOnThePlayerPanel) {
    RunWithLayouts([](PkbResourceManager& m, CHeap* heap) {
        static const std::vector<uint8_t> texts = stdfix::labelMessageTable(424, 3, {3, 6, 9});
        PkbResourceHooks hooks;
        hooks.messageTable = [](int32_t table) {
            return table == 3 ? MessageTable(texts.data(), static_cast<uint32_t>(texts.size()))
                              : MessageTable();
        };
        PkbSetResourceHooks(hooks);
        for (auto [speed, frames] : {std::pair{0, 90}, std::pair{2, 30}}) {
            SCOPED_TRACE(speed);
            MatchPresentationView view;
            view.Setup(m, heap);
            PkbMatchPresenter presenter;
            presenter.ShowNamePlate(18, 1, 2);
            int32_t drawn = 0;
            while (presenter.GetNamePlate(1).state != 0 && drawn < 200) {
                view.DrawNamePlates(presenter, nullptr, speed);
                ++drawn;
                if (drawn == 1) {
                    EXPECT_EQ(presenter.GetNamePlate(1).state, 2);
                    EXPECT_EQ(Priority(view.PlayerPanel(1)), 54);
                    EXPECT_STREQ(view.PlayerPanel(1)->GetAnimationName(), "DefaultAnim");
                    EXPECT_EQ(TextOf(view.PanelText(1, 0)), std::u16string(GetCommonText(110)));
                    EXPECT_EQ(TextOf(view.PanelText(1, 1)), u"");
                    EXPECT_EQ(TextOf(view.PanelText(1, 2)), u"F424.T3.6");
                    EXPECT_EQ(TextOf(view.PanelText(1, 3)), u"F424.T3.3");
                    EXPECT_EQ(TextOf(view.PanelText(1, 4)), u"");
                    EXPECT_EQ(view.PanelText(1, 2)->a, view.PlayerPanel(1)->FindPartById(524));
                    EXPECT_EQ(view.PanelText(1, 2)->b, view.PlayerPanel(1)->FindPartById(525));
                }
            }
            EXPECT_EQ(drawn, frames);
            EXPECT_EQ(view.PlayerPanel(1)->SubmitCount(), frames);
            EXPECT_EQ(view.PlayerPanel(0)->SubmitCount(), 0);
            view.Release();
        }
        PkbSetResourceHooks(PkbResourceHooks{});
    });
}

}  // namespace
