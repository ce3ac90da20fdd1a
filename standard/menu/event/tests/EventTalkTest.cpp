// The talk base and the talk controllers on the real menu task.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/Backend.h"
#include "platform/display/Display.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/event/MenuCtrl_EvLockerRoom.h"
#include "standard/menu/event/MenuCtrl_EvOther.h"
#include "standard/menu/event/MenuCtrl_EvSp.h"
#include "standard/menu/event/MenuCtrl_EvTutorial.h"
#include "standard/menu/event/MenuCtrl_EvVisit.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/sim/sim_event.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

class EventTalk : public EventTest {
  protected:
    MenuCtrl_EvTutorial* Tutorial(int32_t script) {
        const int32_t block[2] = {script, 0};
        return Open<MenuCtrl_EvTutorial>("MenuCtrl_EvTutorial", "EV_TUTORIAL", block, sizeof block);
    }
};

EventScriptDesc CommandScript(std::vector<stdfix::Record4> commands) {
    EventScriptDesc s;
    s.id = 3;
    s.person0 = {2, 1, 0, 0};
    for (uint32_t k = 0; k < commands.size(); ++k) {
        s.stream.push_back(evOp(4, k));
    }
    s.stream.push_back(evOp(1, 0));
    s.stream.push_back(evOp(0));
    s.commands = std::move(commands);
    s.messages = {evMessage(0, 100)};
    return s;
}

// Command 44 holds the script for exactly 30 frames.
TEST_F(EventTalk, WaitCommandResumesAfterThirtyFrames) {
    Scripts({CommandScript({{44, 0, 0, 0}})});
    Run([&](AppSystem&) {
        MenuCtrl_EvTutorial* ev = Tutorial(3);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == MenuCtrl_EventBase::kOwn; }));
        EXPECT_EQ(ev->OwnMode(), 12);
        int frames = 1;  // the frame of the command
        while (ev->State() == MenuCtrl_EventBase::kOwn && frames < 100) {
            app_->Frame();
            ++frames;
        }
        EXPECT_EQ(frames, 31);
        EXPECT_EQ(ev->State(), MenuCtrl_EventBase::kRun);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(ev->LastMessageId(), 100);
    });
}

// Commands 59 and 61 fill variables 4 and 6 and never stop the step; a club position comes
// from the five that command 95 picked.
TEST_F(EventTalk, VariableCommandsNeverStop) {
    Scripts({CommandScript({{95, 0, 0, 0}, {59, 0, 0, 0}, {61, 0, 0, 0}, {61, 0, 0, 0}})});
    Run([&](AppSystem&) {
        MenuCtrl_EvTutorial* ev = Tutorial(3);
        ASSERT_NE(ev, nullptr);
        bool own = false;
        ASSERT_TRUE(Until([&] {
            own = own || ev->State() == MenuCtrl_EventBase::kOwn;
            return ev->State() == 5;
        }));
        EXPECT_FALSE(own);
        EXPECT_GE(ev->Variable(4), 0);
        EXPECT_LE(ev->Variable(4), 15);
        EXPECT_GE(ev->Variable(6), 0);
        EXPECT_LE(ev->Variable(6), 37);
    });
}

// An own-update mode without a rule of its own (22 and above) resumes the script.
TEST_F(EventTalk, UnknownOwnModeResumes) {
    EventScriptDesc s = CommandScript({});
    s.stream = {evOp(1, 0), evOp(1, 1), evOp(0)};
    s.messages = {evMessage(0, 100), evMessage(0, 101)};
    Scripts({s});
    Run([&](AppSystem&) {
        MenuCtrl_EvTutorial* ev = Tutorial(3);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        ev->EnterOwnUpdate(25);
        ASSERT_TRUE(Until([&] { return ev->State() == 5 && ev->LastMessageId() == 101; }, 10));
    });
}

// The tutorial plays its script and ends; an id its file lacks ends at once.
TEST_F(EventTalk, TutorialPlaysItsScriptThenEnds) {
    EventScriptDesc s = CommandScript({});
    Scripts({s});
    Run([&](AppSystem&) {
        MenuCtrl_EvTutorial* ev = Tutorial(3);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(ev->LastMessageId(), 100);
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return Gone(); }));
    });
}

// EV_OTHER with mode 0 loads no event files and ends at once; EV_VISIT for an event type
// without a visit scene ends at once.
TEST_F(EventTalk, OtherModeZeroAndUnmappedVisitEndAtOnce) {
    Scripts({});
    Run([&](AppSystem&) {
        const int32_t mode = 0;
        auto* other = Open<MenuCtrl_EvOther>("MenuCtrl_EvOther", "EV_OTHER", &mode, 4);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->ScriptFile(), nullptr);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        SimEvent event{};
        event.type = 9999;
        auto* visit = Open<MenuCtrl_EvVisit>("MenuCtrl_EvVisit", "EV_VISIT", &event, sizeof event);
        ASSERT_NE(visit, nullptr);
        EXPECT_NE(visit->ScriptFile(), nullptr);
        ASSERT_TRUE(Until([&] { return Gone(); }, 60));
    });
}

// The queue-driven talks tell the queued events of their category that their table gives a
// script, in queue order, then end; with none such they end at once. In the sample master
// types 8 and 431 are of category 9, types 12 and 129 of category 4 and type 130 of category 5.
TEST_F(EventTalk, QueuedTalksPickTheScriptsOfTheirTable) {
    struct Case {
        const char* name;
        const char* className;
        const char* screenId;
        int32_t scriptFile, messageFile, talkKind;
        std::vector<int32_t> queued;
        std::vector<int32_t> shown;  // message id of each script played, in order
    };
    // Script 2 shows line 100, 3 line 101, 4 line 102, 88 line 103.
    const Case cases[] = {
        {"sp: its one row", "MenuCtrl_EvSp", "EV_SP", 79, 321, 2, {8, 431, 12}, {103}},
        {"sp: no row", "MenuCtrl_EvSp", "EV_SP", 79, 321, 2, {8, 129}, {}},
        {"locker room: rows of category 4 only",
         "MenuCtrl_EvLockerRoom",
         "EV_LOCKER_ROOM",
         73,
         315,
         5,
         {130, 12, 129, 431, 129},
         {100, 100}},
        {"locker room: nothing queued",
         "MenuCtrl_EvLockerRoom",
         "EV_LOCKER_ROOM",
         73,
         315,
         5,
         {},
         {}},
    };
    std::vector<EventScriptDesc> scripts;
    const int32_t ids[] = {2, 3, 4, 88};
    for (int32_t k = 0; k < 4; ++k) {
        EventScriptDesc d = CommandScript({});
        d.id = static_cast<uint32_t>(ids[k]);
        d.messages = {evMessage(0, 100 + k)};
        scripts.push_back(d);
    }
    for (const int32_t file : {73, 79}) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, file, stdfix::eventScriptImage(scripts)));
    }
    for (const int32_t file : {315, 321}) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_, file, TestMessages()));
    }
    Run([&](AppSystem&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (SimEvent& e : sim_event_state().queue) {
                e = SimEvent{};
            }
            for (const int32_t type : c.queued) {
                SimEvent e{};
                e.type = type;
                sim_post_event(e);
            }
            auto* ev = Open<MenuCtrl_EventQueueTalk>(c.className, c.screenId, nullptr, 0);
            ASSERT_NE(ev, nullptr);
            EXPECT_EQ(ev->TalkKind(), c.talkKind);
            EXPECT_NE(ev->ScriptFile(), nullptr);
            for (const int32_t line : c.shown) {
                ASSERT_TRUE(Until([&] { return ev->State() == 5 && ev->LastMessageId() == line; }));
                Acknowledge(ev);
                ASSERT_TRUE(Until([&] { return Gone() || ev->State() != 5; }));
            }
            ASSERT_TRUE(Until([&] { return Gone(); }, 60));
        }
        for (SimEvent& e : sim_event_state().queue) {
            e = SimEvent{};
        }
    });
}

TEST(EventTalkCast, RowFifteenByKindAndScript) {
    struct Row {
        int32_t kind, script, person;
    };
    const Row rows[] = {
        {1, 8, 5},    {1, 190, 5},  {1, 210, 5}, {1, 186, 0},  {1, 187, 5}, {1, 189, 0},
        {1, 214, 2},  {1, 215, 1},  {1, 222, 3}, {1, 223, -1}, {2, 87, 0},  {2, 88, 4},
        {3, 106, 0},  {3, 115, 5},  {3, 120, 4}, {3, 121, 2},  {3, 130, 1}, {3, 135, 3},
        {3, 136, -1}, {4, 25, 4},   {6, 4, 0},   {6, 6, 5},    {6, 10, 4},  {6, 11, 2},
        {6, 13, 1},   {7, 12, 0},   {7, 46, 5},  {7, 18, 1},   {7, 48, 3},  {10, 23, 5},
        {5, 23, -1},  {10, 24, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(MenuCtrl_EventTalkBase::TalkCastPerson(r.kind, r.script), r.person)
            << r.kind << " " << r.script;
    }
}

}  // namespace

namespace {

// The sample tutorial talk drawn through the GE: its message window with the secretary's name
// plate, then its yes/no prompt, each saved as a PNG.
class EventTalkDrawn : public EventTalk {
  protected:
    void SavePng(const char* name) { SaveFramePng((AppRoot() / name).string()); }
    static size_t Colours(int y0, int y1) { return FrameColours(y0, y1); }
};

TEST_F(EventTalkDrawn, MessageWindowNamePlateAndPrompt) {
    for (const auto& [id, data] : stdfix::sampleEventFiles()) {
        if (id == 80 || id == 322) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc_, id, data));
        }
    }
    Run([&](AppSystem&) {
        MenuCtrl_EvTutorial* ev = Tutorial(24);
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        // The narration line, then the secretary's greeting with the name plate.
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return ev->State() == 5 && ev->SpeakerKind() == 1; }));
        ASSERT_TRUE(Until([&] { return ev->GetMessageWindow()->IsTextComplete() != 0; }));
        for (int n = 0; n < 10; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(ev->GetMessageWindow()->HasNamePlate(), 1);
        EXPECT_GT(Colours(180, 272), 2u);
        SavePng("event_talk_message.png");
        Acknowledge(ev);
        ASSERT_TRUE(Until([&] { return ev->State() == MenuCtrl_EventBase::kYesNo; }));
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        EXPECT_FALSE(ev->TestScreenFlags(ev->PromptHandle(), 1));
        SavePng("event_talk_prompt.png");
        // Yes leads to the first answer's line.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(ev->LastMessageId(), 102);
    });
}

}  // namespace
