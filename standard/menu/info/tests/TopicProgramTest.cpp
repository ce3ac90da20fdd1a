/*
 * Drives the topic menu inside the running app with button presses and follows its state number.
 * State 2 is the greeting, 3 the open list, 4 a decided topic row and 5 leaving. Topics are posted
 * before the menu is opened, since its rows are checked right after the push. What a row shows is
 * read back from the message argument slots, which the menu fills as the cursor reaches the row.
 */
#include "standard/menu/info/MenuCtrl_Topic.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/app/TaskEventHuman.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/TopicListScreen.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"

namespace {

class TopicProgram : public MatchProgramTest {
  protected:
    void SetUp() override {
        MatchProgramTest::SetUp();
        RegisterInfoMenuControllers();
    }
    // The people task is created before the menu is pushed, because the greeting relies on its
    // secretary. It outlives the menu, so the tests delete task 4 themselves once the menu is
    // gone. The result is null if the push failed.
    MenuCtrl_Topic* Open(AppSystem& app) {
        OpenScenes(app);
        // The event people load their persons some frames after the request.
        EXPECT_NE(gTaskManager->CreateTask(4, 0, nullptr), nullptr);
        MenuCtrl_Topic* c = nullptr;
        PushMenu<MenuCtrl_Topic>(c, "TOPIC", 2 * 1024 * 1024, 0);
        return c;
    }
    // Null when task 4 is missing or of another type.
    static TaskEventHuman* People() {
        return dynamic_cast<TaskEventHuman*>(gTaskManager->GetTask(4));
    }
    // Frames until the greeting is up; the secretary must be loaded by then.
    bool Greeted(MenuCtrl_Topic* c) {
        // Sampled on each poll while waiting for state 2: a guide index other than 0 in an earlier
        // state means the greeting began too soon.
        bool earlyGuide = false;
        const bool up = Until([&] {
            if (c->State() < 2 && c->GuideIndex() != 0) {
                earlyGuide = true;
            }
            return c->State() == 2;
        });
        EXPECT_FALSE(earlyGuide);
        if (TaskEventHuman* p = People()) {
            EXPECT_EQ(p->GetPersonState(0), TaskEventHuman::kReady);
            EXPECT_EQ(p->GetMode(), 2);
        }
        return up;
    }
    static std::u16string Slot(int32_t flat) {
        // An unset slot reads as an empty text, as a string must not be built from a null pointer.
        const char16_t* s = MessageArgSlots::Get(flat);
        return s != nullptr ? s : u"";
    }
};

TEST_F(TopicProgram, GreetsListsPagesAndLeaves) {
    RunInApp([&](AppSystem& app) {
        // Starts from an empty board, so the row count depends only on the two posts below.
        TopicClear();
        TopicRecord transfer{};  // two accepted players: two rows
        transfer.type = 7;
        // Words 0 and 1 are the clubs of the two rows: row 1 shows club 11 and row 2 club 22.
        transfer.words[0] = 11;
        transfer.words[1] = 22;
        transfer.words[3] = 1;
        transfer.words[4] = 100;
        TopicPost(transfer);
        TopicRecord club{};
        club.type = 13;
        club.words[0] = 5;
        TopicPost(club);
        // Taken after the posts, so that only a change made while the menu runs can alter the
        // digest.
        const auto before = SeasonDigest();
        MenuCtrl_Topic* c = Open(app);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->RowCount(), 4);
        // Row 0 is the leave row with message 0. The transfer fills rows 1 and 2 with message 100,
        // and the club topic row 3 with 126.
        const int32_t messages[4] = {0, 100, 100, 126};
        for (int32_t r = 0; r < 4; ++r) {
            EXPECT_EQ(c->Row(r).message, messages[r]) << r;
        }
        ASSERT_TRUE(Greeted(c));
        EXPECT_EQ(c->GuideIndex(), 3);
        EXPECT_TRUE(c->TestScreenFlags(c->ListHandle(), 1));  // hidden until the greeting ends
        for (int n = 0; n < 20; ++n) {
            app.Frame();
        }
        SavePng("topic_greeting.png");
        Press({"CIRCLE"}, [&] { return c->State() == 3; });
        // The cursor starts on the first topic, not on the leave row above it.
        ASSERT_TRUE(Until([&] { return c->State() == 3 && c->LastShown() == 1; }));
        EXPECT_FALSE(c->TestScreenFlags(c->ListHandle(), 1));
        // Row 1: the first player of the transfer and his club.
        EXPECT_EQ(Slot(3), u"Coran Aki");
        EXPECT_EQ(Slot(18), std::u16string(ClubNameTable2(11)));
        for (int n = 0; n < 30; ++n) {
            app.Frame();
        }
        SavePng("topic_list.png");
        Press({"DOWN"});
        ASSERT_TRUE(Until([&] { return c->LastShown() == 2; }));
        EXPECT_EQ(Slot(3), u"Baran Ben");
        EXPECT_EQ(Slot(18), std::u16string(ClubNameTable2(22)));
        // The row already shown is not shown again.
        MessageArgB(u"kept", 0);
        // The mark put in slot 3 would be overwritten by a player name if either call filled the
        // slots again. The rows run from 0 to 3, so 4 is the first index past the end.
        c->ShowTopic(2);
        c->ShowTopic(4);  // outside the list
        EXPECT_EQ(Slot(3), u"kept");
        // Deciding a topic row only opens the list again.
        Press({"CIRCLE"}, [&] { return c->State() == 4; });
        ASSERT_TRUE(Until([&] { return c->State() == 3; }));
        EXPECT_EQ(Top(), c);
        // Cancel brings the cursor to the leave row; deciding it ends the menu.
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return c->LastShown() == 0; }));
        // Cancel alone does not close the menu; the list stays open until the leave row is
        // decided.
        EXPECT_EQ(c->State(), 3);
        // Deciding row 0 leads to state 5, where a topic row led to 4 and back to 3.
        Press({"CIRCLE"}, [&] { return c->State() == 5; });
        ASSERT_TRUE(Until([&] { return Top() != c; }));
        EXPECT_EQ(SeasonDigest(), before);
        gTaskManager->DeleteTask(4, 0);
    });
}

TEST_F(TopicProgram, AnEmptyBoardShowsOnlyTheLeaveRow) {
    RunInApp([&](AppSystem& app) {
        TopicClear();
        MenuCtrl_Topic* c = Open(app);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->RowCount(), 1);
        auto* list = c->List();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->RowCount(), 1);
        ASSERT_TRUE(Greeted(c));
        for (int n = 0; n < 20; ++n) {
            app.Frame();
        }
        Press({"CIRCLE"}, [&] { return c->State() == 3; });
        // With no topics the cursor starts on row 0, the leave row.
        ASSERT_TRUE(Until([&] { return c->LastShown() == 0; }));
        Press({"DOWN"});
        // Gives the press time to take effect before checking that a one-row list keeps its cursor
        // at 0.
        for (int n = 0; n < 10; ++n) {
            app.Frame();
        }
        EXPECT_EQ(c->GetScreenCursor(c->ListHandle()), 0);
        Press({"CIRCLE"}, [&] { return c->State() == 5; });
        ASSERT_TRUE(Until([&] { return Top() != c; }));
        gTaskManager->DeleteTask(4, 0);
    });
}

}  // namespace
