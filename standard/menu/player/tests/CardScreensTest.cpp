#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/CardHintScreen.h"
#include "standard/menu/player/ProfileScreens.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvManager.h"
#include "tools/stdfixtures/PlayerCardFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class CardScreens : public AppMenuTest {
  protected:
    void SetUp() override { playertest::WritePlayerMenuDisc(); }

    template <class S>
    void Run(const std::function<void(S&)>& body) {
        RunInApp([&](AppSystem& app) {
            app_ = &app;
            app.Frame();
            TaskBase* task = gTaskManager->CreateTask(0, 0, nullptr);
            ASSERT_NE(task, nullptr);
            const int32_t id = task->AddNode<S>(nullptr);
            auto* screen = static_cast<S*>(task->FindNode(id));
            ASSERT_NE(screen, nullptr);
            PadState* pad = gInputManager->CreatePadState(MemRootHeap(kHeapInstance));
            screen->Input()->Attach(pad);
            screen->RefreshInput();
            EXPECT_EQ(screen->GetStatus(), 0);
            for (int f = 0; f < 120 && screen->state != MenuScreen::kReady; ++f) {
                app.Frame();
            }
            ASSERT_EQ(screen->state, MenuScreen::kReady);
            EXPECT_EQ(screen->GetStatus(), 1);
            screen->Start();
            body(*screen);
            task->DestroyNode(id);
            gTaskManager->DeleteTask(0, 0);
            app.Frame();
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app_->Frame();
        }
    }
};

// Each offer accepts its buttons once the bar has opened: 0 START alone, 1 SELECT or START,
// -1 nothing (and draws nothing); an open after a decision waits again, close runs to 6.
TEST_F(CardScreens, TheHintBarAcceptsTheButtonsOfItsOffer) {
    const struct {
        int32_t offer;
        const char* button;
        int32_t decision;
        int32_t drawn;
    } cases[] = {{0, "START", 0, 0},  {0, "SELECT", -1, 0},  {1, "SELECT", 1, 1},
                 {1, "START", 0, 1},  {-1, "START", -1, -1}, {-1, "SELECT", -1, -1},
                 {5, "START", -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " offer " + std::to_string(c.offer));
        Run<CardHintScreen>([&](CardHintScreen& h) {
            h.SetOffer(c.offer);
            EXPECT_EQ(h.GetStatus(), 2);  // opening
            Frames(30);
            EXPECT_EQ(h.GetStatus(), 3);
            EXPECT_EQ(h.DrawnHint(), c.drawn);
            Press({c.button});
            Frames(2);
            EXPECT_EQ(h.GetDecidedIndex(), c.decision);
            EXPECT_EQ(h.GetStatus(), c.decision >= 0 ? 4 : 3);
            h.Open();
            EXPECT_EQ(h.GetStatus(), 3);
            EXPECT_EQ(h.GetDecidedIndex(), -1);
            h.Close();
            EXPECT_EQ(h.GetStatus(), 5);
            Frames(30);
            EXPECT_EQ(h.GetStatus(), 6);
            h.Open();  // a closed bar opens again
            EXPECT_EQ(h.GetStatus(), 2);
        });
        SetUp();
    }
}

// The directory page of the edit player record made a home-country player of a fixed
// first-division club: shirt 10 shows "1" and "0" on slots 4 and 5 (slot 6 empty), 7 shows on
// slot 6 alone; the region's name stands for the nationality; the page waits for the club's
// emblem; a player of a club outside the tables leaves the page as it was.
TEST_F(CardScreens, TheDirectoryPageShowsItsRecord) {
    Run<MeikanScreen>([&](MeikanScreen& page) {
        int32_t club = 0;
        int32_t outside = 0;
        for (int32_t c = 1; c < 300 && (club == 0 || outside == 0); ++c) {
            const bool fixed = sim_is_default_div1_club(c) || sim_is_default_div2_club(c);
            if (fixed && club == 0) {
                club = c;
            } else if (!fixed && outside == 0) {
                outside = c;
            }
        }
        ASSERT_NE(club, 0);
        ASSERT_NE(outside, 0);
        EditPlayerRecord& r = sim_state().own.edit_player;
        r.player_id = 0xFFFF;
        r.country_id = 1;
        r.birthplace = 3;  // the region code
        r.club_id = club;
        r.position = 0;
        r.height_cm = 181;
        r.byte_25 = 75;
        const struct {
            int32_t shirt, tens, ones, single;
        } cases[] = {{10, 70, 69, -1}, {7, -1, -1, 76}, {42, 73, 71, -1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.shirt);
            r.shirt_number = static_cast<uint8_t>(c.shirt);
            page.SetPlayer(0xFFFF, 0);
            EXPECT_EQ(page.GetRecord().club, club);
            EXPECT_EQ(page.SlotAnimation(MeikanScreen::kTensSlot), c.tens);
            EXPECT_EQ(page.SlotAnimation(MeikanScreen::kOnesSlot), c.ones);
            EXPECT_EQ(page.SlotAnimation(MeikanScreen::kSingleSlot), c.single);
        }
        EXPECT_EQ(page.SlotAnimation(MeikanScreen::kPositionSlot), 81);
        EXPECT_EQ(page.SlotAnimation(MeikanScreen::kClubSlot), MeikanScreen::ClubAnimation(club));
        EXPECT_EQ(std::u16string(page.BoxText(3)),
                  std::u16string(MessageTableGetTextOrBlank(SysMsgTable(13), 3)));
        const std::u16string body = u"181" + std::u16string(SysMsgTable4Text(1)) + u"/75" +
                                    std::u16string(SysMsgTable4Text(2));
        EXPECT_EQ(std::u16string(page.BoxText(7)), body);
        // Not ready while the club's emblem loads.
        EXPECT_EQ(page.IsReady(), 0);
        EXPECT_TRUE(Until([&] { return page.IsReady() == 1; }));
        // Outside the fixed tables: nothing changes.
        r.club_id = outside;
        r.shirt_number = 3;
        page.SetPlayer(0xFFFF, 1);
        EXPECT_EQ(page.GetRecord().club, club);
        EXPECT_EQ(page.GetRecord().photoSlot, 0);
        EXPECT_EQ(page.SlotAnimation(MeikanScreen::kOnesSlot), 71);
    });
}

// The directory page's long text (14 lines, 10 shown) scrolls with down and up within its
// lines; the arrows tell whether more lies above or below, the thumb runs down the track by the
// offset's share of the lines, and the next player starts at the top again.
TEST_F(CardScreens, TheDirectoryTextScrollsWithItsBarAndArrows) {
    const std::string disc = (AppRoot() / "disc").string();
    ASSERT_TRUE(stdfix::writeDiscFileById(disc, 425, stdfix::playerDirectoryPackage({0xFFFF})));
    Run<MeikanScreen>([&](MeikanScreen& page) {
        int32_t club = 1;
        while (!sim_is_default_div1_club(club) && club < 300) {
            ++club;
        }
        EditPlayerRecord& r = sim_state().own.edit_player;
        r.player_id = 0xFFFF;
        r.club_id = club;
        page.SetPlayer(0xFFFF, 0);
        Frames(30);
        ScrollListPart& text = page.LongText();
        ASSERT_NE(text.GetUpArrow(), nullptr);
        ASSERT_NE(text.GetDownArrow(), nullptr);
        ASSERT_NE(text.GetThumb(), nullptr);
        EXPECT_EQ(text.GetVisibleLines(), 10);
        EXPECT_EQ(text.GetTotalLines(), 14);
        EXPECT_EQ(text.GetOffset(), 0);
        EXPECT_STREQ(text.GetUpArrow()->GetAnimationName(), "end");
        EXPECT_STREQ(text.GetDownArrow()->GetAnimationName(), "go");
        ScrollListTextRow* row = text.GetTextRow(0);
        ASSERT_NE(row, nullptr);
        const int32_t top = row->window.GetDrawY();
        float x = 0;
        float trackTop = 0;
        text.GetItem()->FindPartById(102)->GetPosition(&x, &trackTop);
        const auto thumbY = [&] {
            float tx = 0;
            float ty = 0;
            text.GetThumb()->Root()->GetPosition(&tx, &ty);
            return ty;
        };
        EXPECT_FLOAT_EQ(thumbY(), trackTop);
        for (int32_t i = 0; i < 6; ++i) {
            Press({"DOWN"});
        }
        EXPECT_EQ(text.GetOffset(), 4);  // 14 lines less the 10 shown
        EXPECT_EQ(row->window.GetDrawY(), top - 4 * 16);
        EXPECT_STREQ(text.GetUpArrow()->GetAnimationName(), "go");
        EXPECT_STREQ(text.GetDownArrow()->GetAnimationName(), "end");
        EXPECT_FLOAT_EQ(thumbY(), trackTop + 160.0f * 4.0f / 14.0f);
        Press({"UP"});
        Frames(2);
        EXPECT_EQ(text.GetOffset(), 3);
        EXPECT_STREQ(text.GetDownArrow()->GetAnimationName(), "go");
        page.SetPlayer(0xFFFF, 0);
        Frames(2);
        EXPECT_EQ(text.GetOffset(), 0);
        EXPECT_EQ(row->window.GetDrawY(), top);
    });
}

}  // namespace
