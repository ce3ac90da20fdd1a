// The event controller base on the real menu task: the end of an event, the skip flag, the
// scene's music and background, the return tag, the people a scene meets.
#include <gtest/gtest.h>

#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/sound.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

class EventBase : public EventTest {};

// No script selected: 0 while loading, 1 ready, then (after Start) state 1 -> 2 with result 2,
// and 3 on the next frame; the entry is popped and the controller deleted.
TEST_F(EventBase, NoScriptPopsOnTheNextFrame) {
    Scripts({});
    Run([&](AppSystem&) {
        RecordingEvent* ev = Push();
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return gEventLog.ended != 0; }));
        const std::vector<int32_t> results = Logged(gEventLog.results, gEventLog.resultCount);
        EXPECT_TRUE(HasRun(results, {1, 2, 3})) << ::testing::PrintToString(results);
        EXPECT_EQ(results.front(), 0);
        EXPECT_EQ(gEventLog.chooses, 1);
    });
}

// An id the file does not hold selects nothing: the event ends the same way.
TEST_F(EventBase, UnknownScriptIdEnds) {
    EventScriptDesc s;
    s.id = 1;
    s.stream = {evOp(1, 0), evOp(0)};
    s.messages = {evMessage(0, 100)};
    Scripts({s});
    Plan({{2, 0}});
    Run([&](AppSystem&) {
        RecordingEvent* ev = Push();
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return gEventLog.ended != 0; }));
        EXPECT_EQ(gEventLog.hookedCount, 0);
    });
}

// A scene's music code 0 keeps the music playing, background code 1 the background; after each
// script the next is selected, and the event ends after the last.
TEST_F(EventBase, MusicZeroAndBackgroundOneKeep) {
    EventScriptDesc s;
    s.id = 1;
    s.background = 1;
    s.music = 0;
    s.stream = {evOp(1, 0), evOp(0)};
    s.messages = {evMessage(0, 100)};
    Scripts({s});
    Plan({{1, 0}, {1, 0}});
    Run([&](AppSystem&) {
        RecordingEvent* ev = Push();
        ASSERT_NE(ev, nullptr);
        const int32_t image = menu_->Current()->backgroundImage;
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        const int32_t playing = sound_find_playing_bgm();
        EXPECT_EQ(menu_->Current()->backgroundImage, image);
        EXPECT_EQ(ev->MusicCode(), 0);
        EXPECT_EQ(sound_find_playing_bgm(), playing);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return gEventLog.chooses == 2 && ev->State() == 5; }))
            << gEventLog.chooses << " " << ev->State();
        EXPECT_EQ(menu_->Current()->backgroundImage, image);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return gEventLog.ended != 0; }));
        EXPECT_EQ(gEventLog.chooses, 3);
    });
}

// With a return tag the end pops back to the controller of that tag, not one level.
TEST_F(EventBase, ReturnTagPopsBackToThatController) {
    Scripts({});
    gEventLog.returnTag = 7;
    Run([&](AppSystem&) {
        TaggedCtrl* tagged = nullptr;
        PushMenu<TaggedCtrl>(tagged, "MAINMENU", 64 * 1024, 2);
        ASSERT_NE(tagged, nullptr);
        const int32_t slot = menu_->OpenMenuSlot("EV_NEXT", 64 * 1024, 16);
        MenuCtrl* middle = MenuCtrl::Create<MenuCtrl>(menu_, &menu_->GetMenuSlot(slot)->heap);
        ASSERT_TRUE(menu_->PushScreen(middle, 2, 0, slot));
        menu_->CommitTransition();
        const int32_t eventSlot = menu_->OpenMenuSlot("EV_TUTORIAL", 512 * 1024, 16);
        auto* ev = MenuCtrl::Create<RecordingEvent>(menu_, &menu_->GetMenuSlot(eventSlot)->heap);
        ASSERT_TRUE(menu_->PushScreen(ev, 2, 0, eventSlot));
        menu_->CommitTransition();
        EXPECT_EQ(menu_->Top(), 2);
        ASSERT_TRUE(Until([&] { return gEventLog.ended != 0; }));
        for (int n = 0; n < 5; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(menu_->Top(), 0);
        EXPECT_EQ(menu_->Current()->controller, tagged);
    });
}

}  // namespace

// The people a scene shows are met: the current secretary by her id, the collection's other
// people by their person kind; a player is nobody of the collection, and the second slot counts
// only in the two-person modes. A person change meets its person too.
TEST_F(EventBase, TheShownPeopleAreMet) {
    struct Case {
        const char* name;
        uint8_t mode;
        uint8_t row0, row1;  // cast rows: 1 the secretary, 17 kind 12, 21 kind 13, 0 a player
        bool change;         // then a change of slot 0 to row 6 (kind 5)
        uint32_t met;
    };
    // Secretary 4 is character 3; kinds 12, 13 and 5 are characters 7, 8 and 15.
    const Case cases[] = {
        {"one person", 0, 1, 17, false, 1u << 3},
        {"two people", 1, 1, 17, false, 1u << 3 | 1u << 7},
        {"a player and a change", 4, 0, 21, true, 1u << 8 | 1u << 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EventScriptDesc s;
        s.id = 1;
        s.personMode = c.mode;
        s.person0 = {c.row0, 1, 0, 0};
        s.person1 = {c.row1, 1, 0, 0};
        s.stream = c.change ? std::vector<uint16_t>{evOp(1, 0), evOp(12, 0), evOp(1, 1), evOp(0)}
                            : std::vector<uint16_t>{evOp(1, 0), evOp(0)};
        s.messages = {evMessage(0, 100), evMessage(0, 101)};
        s.personChanges = {{6, 1, 0, 0}};
        Scripts({s});
        Plan({{1, 0}});
        Run([&](AppSystem&) {
            sim_state().own.secretary_index = 4;
            sim_state().event_state.character_met = 0;
            RecordingEvent* ev = Push();
            ASSERT_NE(ev, nullptr);
            // The controller is gone once the event has ended.
            for (int k = 0; k < 3 && gEventLog.ended == 0; ++k) {
                ASSERT_TRUE(Until([&] { return gEventLog.ended != 0 || ev->State() == 5; }));
                if (gEventLog.ended == 0) {
                    Acknowledge(ev);
                }
            }
            ASSERT_TRUE(Until([&] { return gEventLog.ended != 0; }));
            EXPECT_EQ(sim_state().event_state.character_met, c.met);
        });
    }
}
