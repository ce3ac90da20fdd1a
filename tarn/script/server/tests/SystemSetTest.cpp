// The system command set run by scripts under the script server: event boot with its
// parameters, waits, the formatter, flag bits and the system message window's arguments.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfServer.h"
#include "tarn/script/server/BmScriptSystemInstruction.h"
#include "tarn/script/server/tests/ScriptServerTestSupport.h"

namespace {

// Each test starts with the booter script already handed to the server, then loads a small
// assembled script into the server's own machine and counts the steps until it ends.
class SystemSetTest : public scripttest::ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        script("boot.mscr", scripttest::kBooter);
        booter("boot.mscr");
    }
    // Starts "main" of a script on the server's machine; it runs in the frames stepped.
    ScriptProcess* start(const std::string& text) {
        chunks_.push_back(mscrasm::assembleOrEmpty(text));
        EXPECT_FALSE(chunks_.back().empty());
        ScriptSystem* system = server_->GetSystem();
        const int32_t bin = system->LoadBinary(chunks_.back().data(), 0, "test");
        ScriptProcess* p = system->FindProcess(system->CreateProcess(bin, "main", 0, 0));
        EXPECT_NE(p, nullptr);
        if (p)
            p->Set(ScriptProcess::kRunnable | ScriptProcess::kNoTrace);
        return p;
    }
    // Frames until the process ends (at most 200); how many it took.
    int framesToEnd(ScriptProcess* p) {
        // Counting starts at 1, so a script that runs to its end in the first step gives 1; -1 can
        // match no expected count.
        for (int i = 1; i <= 200; ++i) {
            step();
            if (p->Has(ScriptProcess::kEnded))
                return i;
        }
        return -1;
    }
    // Holds the assembled scripts until the test is over. push_back on a deque leaves the earlier
    // elements where they are, so the data pointers given to LoadBinary stay good while later
    // scripts are added.
    std::deque<std::vector<uint8_t>> chunks_;
};

TEST_F(SystemSetTest, BootEventWithANameOnlyOrWithEightParameters) {
    // The event's script waits 50 ms, about three frames, so the event is still on when it is
    // checked after one.
    script("ev.mscr", "module main\n  int 50\n  word 0x400c\n  int 0\n  end\n");
    // A name alone: event 0.
    ScriptProcess* p = start(
        "module main\n  str \"ev.mscr\"\n  int 1\n  word 0x4002\n"
        "  int 0\n  end\n");
    ASSERT_EQ(framesToEnd(p), 1);
    EXPECT_TRUE(server_->IsOnEvent());
    EXPECT_EQ(server_->GetEventNumber(), 0);
    EXPECT_STREQ(server_->GetEventName(), "ev.mscr");
    server_->ReleaseBooter();
    booter("boot.mscr");
    // Ten arguments store parameters 0-7 of the current entry (here while an event runs, so
    // the boot itself is refused with 8103).
    ASSERT_EQ(server_->PushEvent(entry(1, "ev.mscr", 0)), 1);
    // The last int before the command word is the argument count: name, event number and eight
    // parameters make 10. The values 20 to 27 all differ, so a parameter stored in the wrong place
    // shows.
    std::string text = "module main\n  str \"x.mscr\"\n  int 4\n";
    for (int i = 0; i < 8; ++i)
        text += "  int " + std::to_string(20 + i) + "\n";
    text += "  int 10\n  word 0x4002\n  int 0\n  end\n";
    ErrorDialogClear();
    ASSERT_EQ(framesToEnd(start(text)), 1);
    EXPECT_EQ(ErrorDialogLastCode(), 8103);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(server_->GetQueueEntry(0).params[i].GetInt(), 20 + i) << i;
}

TEST_F(SystemSetTest, WaitsLastTheirTime) {
    // 0 ms: ends on the second frame it runs.
    EXPECT_EQ(framesToEnd(start("module main\n  int 0\n  word 0x400c\n  int 0\n  end\n")), 2);
    // 100 ms at 16.68 ms a frame (59.94 Hz): six frames of waiting, ended on the seventh.
    EXPECT_EQ(framesToEnd(start("module main\n  int 100\n  word 0x400c\n  int 0\n  end\n")), 7);
}

TEST_F(SystemSetTest, ANegativeWaitEndsOnDecideOrCancel) {
    for (const char* button : {"CIRCLE", "CROSS"}) {
        int frames = -1;
        const std::string pad = std::string("3 ") + button + "\n";
        withPad(pad.c_str(), [&](const std::function<void()>& padFrame) {
            ScriptProcess* p = start("module main\n  int -1000\n  word 0x400c\n  int 0\n  end\n");
            for (int i = 1; i <= 100 && frames < 0; ++i) {
                padFrame();
                step();
                if (p->Has(ScriptProcess::kEnded))
                    frames = i;
            }
        });
        EXPECT_GT(frames, 0) << button;
        // A full 1000 ms would take 60 frames, so an end before the tenth comes from the button.
        // frames stays -1 when the script does not end, which the check above catches.
        EXPECT_LT(frames, 10) << button;
    }
}

TEST_F(SystemSetTest, DebugPrintFormats) {
    struct Case {
        const char* script;
        const char* printed;
    };
    // The last int counts the format too: in the first case 2 means the format and the value 5. In
    // the second, %% prints one percent sign, the d after it is plain text and both values go
    // unused.
    const Case cases[] = {
        {"  str \"a%db\"\n  int 5\n  int 2\n", "a5b"},
        {"  str \"100%%d\"\n  int 1\n  int 2\n  int 3\n", "100%d"},
        {"  str \"[%s|%x|%X]\"\n  str \"t\"\n  int 255\n  int 255\n  int 4\n", "[t|ff|FF]"},
        {"  str \"<%d,%s>\"\n  int 1\n", "<0,>"},  // values missing
        {"  str \"a%5db\"\n  int 7\n  int 2\n", "a"},
    };
    for (const Case& c : cases) {
        const std::string text =
            std::string("module main\n") + c.script + "  word 0x4017\n  int 0\n  end\n";
        std::string out;
        out = capture([&] { EXPECT_EQ(framesToEnd(start(text)), 1); });
        EXPECT_NE(out.find(c.printed), std::string::npos) << c.printed << "\n" << out;
    }
}

TEST_F(SystemSetTest, TheFormatterStaysInItsBuffer) {
    std::vector<ScriptValue> values(300, ScriptValue::Int(123456789));
    std::string text;
    // 300 numbers of nine digits ask for 2700 characters, which must overrun the buffer for the
    // length check below to hold.
    for (int i = 0; i < 300; ++i)
        text += "%d";
    char out[BmScriptSystemInstruction::kTextBytes + 8];
    // Eight guard bytes follow the size given to the formatter. 0x7F is not 0, so a terminator
    // written one place too far would show, and it is positive whether char is signed or not, so
    // the comparison works.
    std::memset(out, 0x7F, sizeof(out));
    EXPECT_EQ(BmScriptSystemInstruction::StringFormat(out, BmScriptSystemInstruction::kTextBytes,
                                                      text.c_str(), values.data(), 300),
              1);
    EXPECT_EQ(std::strlen(out), size_t(BmScriptSystemInstruction::kTextBytes - 1));
    EXPECT_EQ(out[BmScriptSystemInstruction::kTextBytes], 0x7F);
}

TEST_F(SystemSetTest, CheckBitGivesTheMaskedWord) {
    server_->SetBit(10040, 1);
    // No int 0 is pushed before end here, so the command's own result becomes the return value.
    // The bit comes back in its place in the word, 0x100 and not 1.
    ScriptProcess* p = start("module main\n  int 10040\n  word 0x4014\n  end\n");
    ASSERT_EQ(framesToEnd(p), 1);
    EXPECT_EQ(p->returnValue.GetInt(), 0x100);
    // 1.5 becoming 1 tells cutting off the fraction from rounding up to 2.
    p = start("module main\n  float 1.5\n  word 0x400a\n  end\n");
    ASSERT_EQ(framesToEnd(p), 1);
    EXPECT_EQ(p->returnValue.GetInt(), 1);
}

// A manager that records the messages the window commands send it.
class RecordingManager : public IfManager {
  public:
    explicit RecordingManager(Task* parent) : IfManager(parent, 0) {}
    // Answers 1 without calling the base, so IfManager's own handling does not run.
    int OnMessage(IfParts*, IfMessage* m) override {
        messages.push_back(*m);
        return 1;
    }
    std::vector<IfMessage> messages;
};

TEST_F(SystemSetTest, TextSystemPassesZeroForMissingArguments) {
    IfServer* ifs = IfServer::GetOrCreate(top_);
    ASSERT_NE(ifs, nullptr);
    auto* manager = new RecordingManager(top_);
    ASSERT_EQ(ifs->GetFirstManager(), manager);
    struct Case {
        int count;
        int16_t s3;
        int16_t s4;
    };
    for (const Case c : {Case{6, 0, 0}, Case{8, 7, 8}}) {
        // One manager serves both cases; without this the second would find four messages and read
        // one of the first case at index 1.
        manager->messages.clear();
        // With a count of 6 the arguments are the text and 0, 0, 3, -4, 5; the count of 8 adds 7
        // and 8. The -4 also shows that halves are read back signed.
        std::string text =
            "module main\n  str \"hello\"\n  int 0\n  int 0\n  int 3\n  int -4\n"
            "  int 5\n";
        if (c.count == 8)
            text += "  int 7\n  int 8\n";
        text += "  int " + std::to_string(c.count) + "\n  word 0x4007\n  end\n";
        ScriptProcess* p = start(text);
        ASSERT_EQ(framesToEnd(p), 3) << c.count;
        ASSERT_EQ(manager->messages.size(), 2u);
        const IfMessage& m = manager->messages[1];
        EXPECT_EQ(m.id, 115);
        EXPECT_EQ(m.value.i, 3);
        EXPECT_EQ(m.GetHalf(52), -4);
        EXPECT_EQ(m.GetHalf(54), 5);
        EXPECT_EQ(m.GetHalf(64), c.s3) << c.count;
        EXPECT_EQ(m.GetHalf(66), c.s4) << c.count;
        EXPECT_STREQ(static_cast<const char*>(m.At(48).p), "hello");
    }
}

}  // namespace
