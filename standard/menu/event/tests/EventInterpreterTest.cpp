// The event-script interpreter on the real menu task, with scripts written by our builder.
#include <gtest/gtest.h>

#include <string>

#include "standard/menu/event/EventChoiceList.h"
#include "standard/menu/event/tests/EventTestSupport.h"
#include "standard/ui/YesNoPrompt.h"

using stdfix::EventScriptDesc;
using stdfix::evMessage;
using stdfix::evOp;

namespace {

using Cmd = EventHuman::Command;

bool HasCommand(const EventHuman& h, EventHuman::Op op) {
    for (const Cmd& c : h.Commands()) {
        if (c.op == op) {
            return true;
        }
    }
    return false;
}

std::string Ascii(const char16_t* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        out.push_back(static_cast<char>(*text));
    }
    return out;
}

// One script of id 1 with the given stream over messages 100.. (kind 0).
EventScriptDesc Script(std::vector<uint16_t> stream, int messages = 3) {
    EventScriptDesc s;
    s.id = 1;
    s.person0 = {2, 1, 0, 0};
    s.stream = std::move(stream);
    for (int k = 0; k < messages; ++k) {
        s.messages.push_back(evMessage(0, static_cast<uint16_t>(100 + k)));
    }
    return s;
}

struct Case {
    const char* name;
    EventScriptDesc script;
    int32_t variable;  // script variable set before selection (-1 none)
    int32_t value;
    int32_t state;      // the state the step must reach and stay in
    int32_t messageId;  // the message then shown (-1: not checked)
    std::vector<int32_t> hooked;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    {
        // Opcodes 2, 6, 11 and 15-31 do nothing; the step goes on to the message.
        EventScriptDesc s = Script({evOp(2), evOp(6, 5), evOp(11), evOp(15), evOp(20, 7),
                                    evOp(31, 2047), evOp(1, 1), evOp(0)});
        cases.push_back({"idle opcodes", s, -1, 0, 5, 101, {101}});
    }
    {
        // A variant variable above count - 1 shows the last variant; so does a negative one.
        EventScriptDesc s = Script({evOp(14, 0), evOp(0)});
        s.variants = {{3, 3, 0, 0}};
        cases.push_back({"variant above", s, 3, 5, 5, 102, {102}});
        cases.push_back({"variant negative", s, 3, -1, 5, 102, {102}});
        cases.push_back({"variant in range", s, 3, 1, 5, 101, {101}});
    }
    {
        // Kind 4 is not shown, but its id hook runs; the next message is shown.
        EventScriptDesc s = Script({evOp(1, 0), evOp(1, 1), evOp(0)});
        s.messages[0] = evMessage(4, 100);
        cases.push_back({"kind 4", s, -1, 0, 5, 101, {100, 101}});
    }
    {
        // A person change followed by a message ends the step in state 5, not 3.
        EventScriptDesc s = Script({evOp(12, 0), evOp(1, 2), evOp(0)});
        s.personChanges = {{2, 1, 0, 0}};
        cases.push_back({"change then message", s, -1, 0, 5, 102, {102}});
    }
    {
        // The default condition always jumps: over an end to the message.
        EventScriptDesc s = Script({evOp(5, 0), evOp(0), evOp(1, 0), evOp(0)});
        s.conditions = {{0, 0, 2, 0}};
        cases.push_back({"condition jumps", s, -1, 0, 5, 100, {100}});
    }
    {
        // Operands past their tables and codes past theirs do nothing.
        EventScriptDesc s = Script({evOp(1, 2000), evOp(3, 40), evOp(12, 9), evOp(14, 1),
                                    evOp(10, 30), evOp(3, 0), evOp(1, 1), evOp(0)});
        s.variants = {{16, 2, 0, 0}};       // variable 16 does not exist
        s.personCommands = {{6, 7, 3, 0}};  // person code 7
        cases.push_back({"past tables", s, -1, 0, 5, 101, {101}});
    }
    {
        // A jump outside the script ends it.
        EventScriptDesc s = Script({evOp(5, 0), evOp(1, 0)});
        s.conditions = {{0, 0, 0xF0, 0x01}};
        cases.push_back({"jump outside", s, -1, 0, 6, -1, {}});
    }
    {
        // A script that runs off its stream ends.
        EventScriptDesc s = Script({evOp(2)});
        cases.push_back({"off the stream", s, -1, 0, 6, -1, {}});
    }
    return cases;
}

class EventInterpreter : public EventTest {};

TEST_F(EventInterpreter, TableOfSmallScripts) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Scripts({c.script});
        Plan({{1, 0}});
        gEventLog.variable = c.variable;
        gEventLog.value = c.value;
        Run([&](AppSystem&) {
            RecordingEvent* ev = Push();
            ASSERT_NE(ev, nullptr);
            ASSERT_TRUE(Until([&] { return ev->State() == c.state || gEventLog.ended != 0; }));
            if (c.state == 6) {
                EXPECT_TRUE(HasRun(Logged(gEventLog.states, gEventLog.stateCount), {4, 6}));
                return;
            }
            for (int n = 0; n < 5; ++n) {
                app_->Frame();
            }
            EXPECT_EQ(ev->State(), c.state);
            if (c.messageId >= 0) {
                EXPECT_EQ(ev->LastMessageId(), c.messageId);
            }
            EXPECT_EQ(Logged(gEventLog.hooked, gEventLog.hookedCount), c.hooked);
        });
    }
}

// Opcode 0 first: states 6, 7, then 1 (the next selection), which here selects nothing.
TEST_F(EventInterpreter, EndFirstGoesThroughEndedAndAfter) {
    Scripts({Script({evOp(0)})});
    Plan({{1, 0}});
    Run([&](AppSystem&) {
        RecordingEvent* ev = Push();
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return gEventLog.ended != 0; }));
        EXPECT_TRUE(HasRun(Logged(gEventLog.states, gEventLog.stateCount), {4, 6, 7, 1, 2}));
        EXPECT_EQ(gEventLog.chooses, 2);
    });
}

// Narration shows "Information", speaker kind 0, and moves no one; a speaker-1 line names the
// slot's person and plays the talk motion.
TEST_F(EventInterpreter, NarrationMovesNoOne) {
    EventScriptDesc s = Script({evOp(1, 0), evOp(1, 1), evOp(0)});
    s.person0 = {6, 1, 0, 0};  // cast row 6: text 15 of the character names
    s.messages[0] = evMessage(3, 100, 2);
    s.messages[1] = evMessage(1, 101, 2);
    Scripts({s});
    Plan({{1, 0}});
    Run([&](AppSystem&) {
        RecordingEvent* ev = Push();
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        ASSERT_TRUE(Until([&] { return people_->GetPersonState(0) == TaskEventHuman::kReady; }));
        for (int n = 0; n < 20; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(Ascii(ev->LastName()), "Information");
        EXPECT_EQ(ev->SpeakerKind(), 0);
        EXPECT_FALSE(HasCommand(people_->Person(0), EventHuman::kPlayMotion));
        EXPECT_FALSE(HasCommand(people_->Person(0), EventHuman::kSetMotionPair));
        Press({"CIRCLE"}, [&] { return ev->LastMessageId() == 101; });
        ASSERT_TRUE(Until([&] { return ev->LastMessageId() == 101; }));
        for (int n = 0; n < 3; ++n) {
            app_->Frame();
        }
        EXPECT_EQ(Ascii(ev->LastName()), "Name 15");
        EXPECT_EQ(ev->SpeakerKind(), 1);
        EXPECT_TRUE(HasCommand(people_->Person(0), EventHuman::kSetMotionPair));
        EXPECT_TRUE(HasCommand(people_->Person(0), EventHuman::kPlayMotion));
    });
}

// Speaker kinds 5-15 name and move the person of slot 1.
TEST_F(EventInterpreter, SpeakerKindsAboveFourAreSlotOne) {
    EventScriptDesc s = Script({evOp(1, 0), evOp(0)});
    s.personMode = 1;
    s.person0 = {6, 1, 0, 0};
    s.person1 = {9, 1, 0, 0};  // cast row 9: text 10 of the character names
    s.messages[0] = evMessage(0x07, 100);
    Scripts({s});
    Plan({{1, 0}});
    Run([&](AppSystem&) {
        RecordingEvent* ev = Push();
        ASSERT_NE(ev, nullptr);
        ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
        EXPECT_EQ(Ascii(ev->LastName()), "Name 10");
        EXPECT_EQ(ev->SpeakerKind(), 7);
        ASSERT_TRUE(Until([&] { return HasCommand(people_->Person(1), EventHuman::kPlayMotion); }));
        EXPECT_FALSE(HasCommand(people_->Person(0), EventHuman::kPlayMotion));
    });
}

// While skipping, lines and effects are passed over but person commands, music and conditions
// run; the first choice ends the skip. Without the skippable flag start does nothing.
TEST_F(EventInterpreter, SkipRunsToTheFirstChoice) {
    EventScriptDesc s = Script({evOp(1, 0), evOp(1, 1), evOp(9, 0), evOp(14, 0), evOp(3, 0),
                                evOp(10, 0), evOp(5, 0), evOp(0), evOp(7, 0), evOp(0)});
    s.person0 = {2, 1, 0, 0};
    s.effects = {0};
    s.musicCodes = {2};
    s.variants = {{0, 2, 1, 0}};
    s.personCommands = {{0, 2, 0, 0}};  // fade in, person code 2 (slot 1: none in mode 0)
    s.conditions = {{0, 0, 8, 0}};
    s.yesNo = {{103, 9, 9}};
    for (int32_t skippable : {0, 1}) {
        SCOPED_TRACE(skippable);
        TearDown();
        SetUp();
        Scripts({s});
        Plan({{1, skippable}});
        Run([&](AppSystem&) {
            RecordingEvent* ev = Push();
            ASSERT_NE(ev, nullptr);
            ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
            Press({"START"});
            for (int n = 0; n < 5; ++n) {
                app_->Frame();
            }
            if (skippable == 0) {
                EXPECT_EQ(ev->State(), 5);
                EXPECT_EQ(ev->LastMessageId(), 100);
                return;
            }
            EXPECT_EQ(ev->State(), MenuCtrl_EventBase::kYesNo);
            EXPECT_EQ(ev->Skipping(), 0);
            EXPECT_EQ(ev->MusicCode(), 2);
            // Only the first line was shown: the second and the variant were passed over.
            EXPECT_EQ(Logged(gEventLog.hooked, gEventLog.hookedCount), (std::vector<int32_t>{100}));
            auto* prompt = dynamic_cast<YesNoPrompt*>(ev->GetScreen(ev->PromptHandle()));
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(Ascii(prompt->GetText()), "Line 103");
        });
    }
}

}  // namespace

namespace {

// The three- and four-choice lists on the sample disc's pack 198: each shows its rows' texts
// with every layout item it needs, and the row decided leads to its target.
TEST_F(EventInterpreter, ChoiceListsOfTheSampleDiscLeadToTheirTargets) {
    // 0: three choices, rows to positions 3, 4, 5; 1 more: four choices to 3, 4, 5, 6.
    const struct {
        uint16_t opcode;
        int32_t rows;
        int32_t state;
        const char* press;
        int32_t line;
    } cases[] = {{8, 3, MenuCtrl_EventBase::kThree, "DOWN", 101},
                 {13, 4, MenuCtrl_EventBase::kFour, "UP", 103}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        EventScriptDesc s = Script({evOp(c.opcode, 0), evOp(0), evOp(0), evOp(1, 0), evOp(1, 1),
                                    evOp(1, 2), evOp(1, 3), evOp(0)},
                                   4);
        s.three = {{0, 104, 105, 106, 3, 4, 5}};
        s.four = {{0, 104, 105, 106, 107, 3, 4, 5, 6}};
        Scripts({s});
        Plan({{1, 0}});
        testing::internal::CaptureStderr();
        Run([&](AppSystem&) {
            RecordingEvent* ev = Push();
            ASSERT_NE(ev, nullptr);
            ASSERT_TRUE(Until([&] { return ev->State() == c.state; }));
            const int32_t handle = c.rows == 3 ? ev->ThreeHandle() : ev->FourHandle();
            auto* list = dynamic_cast<EventChoiceList*>(ev->GetScreen(handle));
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(Until([&] { return ev->IsScreenStatus(handle, 3); }));
            EXPECT_EQ(list->control.GetEntryCount(), c.rows);
            for (int32_t r = 0; r < c.rows; ++r) {
                EXPECT_EQ(list->RowMessage(r), 104 + r);
            }
            Press({c.press});
            Press({"CIRCLE"}, [&] { return ev->State() == 5; });
            ASSERT_TRUE(Until([&] { return ev->State() == 5; }));
            EXPECT_EQ(ev->LastMessageId(), c.line);
        });
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("layout item missing"), std::string::npos) << log;
        SetUp();
    }
}

}  // namespace
