/*
 * Checks script parsing and lookup by themselves, then the pad calls on top of the kernel's
 * virtual clock. The pad tests share a fixture that resets options, kernel and pad around each
 * test. Each installs its own script and runs its body as a guest thread until the scheduler has
 * no thread left. Since time is virtual, the tests can expect exact frames and, in places, exact
 * microseconds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/kernel/Kernel.h"

namespace {

// A script that does not parse fails the test with the parser's message, but the test goes on with
// an empty script.
host::PadScript script(const char* text) {
    host::PadScript s;
    std::string error;
    EXPECT_TRUE(s.parse(text, error)) << error;
    return s;
}

TEST(PadScript, EventsHoldUntilTheNextOne) {
    // The L at 41 falls inside the range 40-42: it replaces RIGHT and UP at once, and the end of
    // the range at 43 would release it too.
    const host::PadScript s = script(
        "# comment\n"
        "\n"
        "30 CROSS\n"
        "32 -\n"
        "40-42 right+Up   # a range\n"
        "41 L\n"
        "43 SQUARE\n"  // wins over the release of the range at 43
        "50 LX=0 LY=255 TRIANGLE\n"
        "50 CIRCLE\n"  // same frame: the later line wins
        "60-60 START\n");
    struct Case {
        uint64_t frame;
        uint32_t buttons;
        uint8_t lx, ly;
    };
    // Frame 50 expects a centred stick although an earlier line for that frame sets LX=0 LY=255:
    // the later line replaces the whole sample rather than adding to it.
    const Case cases[] = {
        {0, 0, 128, 128},
        {29, 0, 128, 128},
        {30, PSP_CTRL_CROSS, 128, 128},
        {31, PSP_CTRL_CROSS, 128, 128},
        {32, 0, 128, 128},
        {40, PSP_CTRL_RIGHT | PSP_CTRL_UP, 128, 128},
        {41, PSP_CTRL_LTRIGGER, 128, 128},
        {43, PSP_CTRL_SQUARE, 128, 128},
        {49, PSP_CTRL_SQUARE, 128, 128},
        {50, PSP_CTRL_CIRCLE, 128, 128},
        {60, PSP_CTRL_START, 128, 128},
        {61, 0, 128, 128},
        {1000000, 0, 128, 128},
    };
    for (const Case& c : cases) {
        const host::PadSample p = s.at(c.frame);
        EXPECT_EQ(p.buttons, c.buttons) << "frame " << c.frame;
        EXPECT_EQ(p.lx, c.lx) << "frame " << c.frame;
        EXPECT_EQ(p.ly, c.ly) << "frame " << c.frame;
    }
    // Checked with a script of its own, because the same line above is overridden by CIRCLE on
    // frame 50.
    const host::PadSample analog = script("5 LX=0 LY=255 TRIANGLE").at(5);
    EXPECT_EQ(analog, (host::PadSample{PSP_CTRL_TRIANGLE, 0, 255}));
}

TEST(PadScript, ErrorsNameTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 CROSS\nx CROSS\n", "line 2: bad frame number \"x\""},
        {"10 JUMP\n", "line 1: unknown button \"JUMP\""},
        {"20-10 UP\n", "line 1: frame range \"20-10\" ends before it starts"},
        {"5-x UP\n", "line 1: bad frame range \"5-x\""},
        {"5\n", "line 1: no buttons given (use \"-\" for none)"},
        {"5 LX=300\n", "line 1: bad analog value \"LX=300\" (0..255)"},
        {"5 - UP\n", "line 1: \"-\" together with buttons"},
        {"-5 UP\n", "line 1: bad frame range \"-5\""},
    };
    for (const auto& c : cases) {
        // Starts from a valid script, so the check for emptiness also shows that a failed parse
        // drops the earlier content.
        host::PadScript s = script("1 UP");
        std::string error;
        EXPECT_FALSE(s.parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(s.empty());
    }
}

// Gives each pad test default options, an empty kernel and a fresh pad.
class Ctrl : public ::testing::Test {
  protected:
    void SetUp() override {
        // Options go first, because resetting the pad loads the --input script they name.
        host::setOptions(host::HostOptions{});
        host::resetKernel();
        host::resetCtrl();
    }
    void TearDown() override {
        host::resetKernel();
        // One test installs a poll that refers to its own local variable, so the poll must not
        // outlive that test.
        host::setKeyboardButtons(nullptr);
        host::resetCtrl();
    }
    // The body needs a guest thread because reads and delays block it. The call returns after the
    // scheduler has stopped, so a body may capture the test's locals by reference.
    static void run(std::function<int()> body) {
        host::startGuestThread("user_main", std::move(body), 32);
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
};

// A scripted file drives the samples frame by frame: each read waits for the next vertical blank.
TEST_F(Ctrl, ScriptDrivesReadsFrameByFrame) {
    host::setPadScript(script("3 CROSS\n5 -\n7-8 RIGHT+UP LX=10\n"));
    std::vector<uint32_t> buttons;
    std::vector<int> lx;
    std::vector<uint64_t> frames;
    run([&] {
        EXPECT_EQ(sceCtrlSetSamplingCycle(0), 0);
        // Needed for the stick checks: in digital mode LX=10 would be reported as 128.
        EXPECT_EQ(sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG), PSP_CTRL_MODE_DIGITAL);
        SceCtrlData d;
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(sceCtrlReadBufferPositive(&d, 1), 1);
            frames.push_back(host::vblankCount());
            buttons.push_back(d.Buttons);
            lx.push_back(d.Lx);
            EXPECT_EQ(d.TimeStamp,
                      static_cast<uint32_t>(host::vblankCount() * host::kVblankPeriodUs));
        }
        // Peek does not wait and shows the same sample.
        const uint64_t t = host::nowUs();
        SceCtrlData peek;
        EXPECT_EQ(sceCtrlPeekBufferPositive(&peek, 1), 1);
        EXPECT_EQ(host::nowUs(), t);
        EXPECT_EQ(peek.TimeStamp, d.TimeStamp);
        EXPECT_EQ(sceCtrlPeekBufferNegative(&peek, 1), 1);
        // All 32 bits are inverted, not just those that stand for buttons.
        EXPECT_EQ(peek.Buttons, ~d.Buttons);
        return 0;
    });
    // The first read takes sample 0 at once; each later one waits one vertical blank.
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    const uint32_t ru = PSP_CTRL_RIGHT | PSP_CTRL_UP;
    // The range 7-8 covers the eighth and ninth reads; the tenth, at frame 9, sees its release.
    EXPECT_EQ(buttons,
              (std::vector<uint32_t>{0, 0, 0, PSP_CTRL_CROSS, PSP_CTRL_CROSS, 0, 0, ru, ru, 0}));
    EXPECT_EQ(lx, (std::vector<int>{128, 128, 128, 128, 128, 128, 128, 10, 10, 128}));
}

TEST_F(Ctrl, CycleModeAndLatch) {
    host::setPadScript(script("2 CROSS\n4 CIRCLE LX=0\n"));
    // Captured by reference below, so assigning to it later changes what the keyboard holds.
    uint32_t keys = PSP_CTRL_SELECT;
    host::setKeyboardButtons([&keys] { return keys; });
    run([&] {
        EXPECT_EQ(sceCtrlSetSamplingCycle(100), kErrorCtrlInvalidValue);
        // The previous cycle is still 0, which shows that the rejected 100 changed nothing.
        EXPECT_EQ(sceCtrlSetSamplingCycle(16667), 0);
        int cycle = 0;
        sceCtrlGetSamplingCycle(&cycle);
        EXPECT_EQ(cycle, 16667);
        SceCtrlData d[3];
        EXPECT_EQ(sceCtrlReadBufferPositive(d, 1), 1);
        const uint64_t t0 = host::nowUs();
        EXPECT_EQ(sceCtrlReadBufferPositive(d, 1), 1);  // waits for the next sample
        EXPECT_EQ(host::nowUs() - t0, 16667u);
        EXPECT_EQ(d[0].TimeStamp, 16667u);
        EXPECT_EQ(d[0].Buttons, PSP_CTRL_SELECT);  // the keyboard adds its buttons
        // 0 and 65 lie just outside the accepted 1 to 64.
        EXPECT_EQ(sceCtrlReadBufferPositive(d, 0), kErrorCtrlInvalidValue);
        EXPECT_EQ(sceCtrlReadBufferPositive(d, 65), kErrorCtrlInvalidValue);

        keys = 0;
        SceCtrlLatch latch;
        // Empties the latch, so that the checks below cover only later samples.
        sceCtrlReadLatch(&latch);
        sceKernelDelayThread(3 * 16684);  // past frame 2, the cross goes down
        // A peek leaves the latch as it is, which the next latch read depends on.
        EXPECT_GT(sceCtrlPeekLatch(&latch), 0);
        // The clock is now at about 16667 + 3 * 16684 = 66719 microseconds. This must still be
        // before frame 4, where the circle replaces the cross.
        EXPECT_EQ(latch.uiMake, PSP_CTRL_CROSS);
        EXPECT_EQ(latch.uiPress, PSP_CTRL_CROSS);
        EXPECT_EQ(latch.uiRelease, ~PSP_CTRL_CROSS);
        sceKernelDelayThread(2 * 16684);  // frame 4: cross up, circle down
        EXPECT_GT(sceCtrlReadLatch(&latch), 0);
        // The cross is still included, because only a peek has happened since it went down. It
        // shows in both uiMake and uiBreak, having gone down and up within one latch period.
        EXPECT_EQ(latch.uiMake, PSP_CTRL_CROSS | PSP_CTRL_CIRCLE);
        EXPECT_EQ(latch.uiBreak, PSP_CTRL_CROSS);
        EXPECT_EQ(latch.uiPress, PSP_CTRL_CIRCLE);
        sceCtrlReadLatch(&latch);  // cleared by the read
        EXPECT_EQ(latch.uiMake, 0u);
        EXPECT_EQ(latch.uiBreak, 0u);

        // Digital mode keeps the stick at the centre; three samples, oldest first.
        sceKernelDelayThread(3 * 16684);
        EXPECT_EQ(sceCtrlPeekBufferPositive(d, 3), 3);
        // The script has held LX=0 since frame 4, so 128 comes from digital mode.
        EXPECT_EQ(d[2].Lx, 128);
        EXPECT_EQ(d[1].TimeStamp + 16667u, d[2].TimeStamp);
        EXPECT_EQ(d[0].TimeStamp + 16667u, d[1].TimeStamp);
        EXPECT_EQ(sceCtrlSetSamplingMode(PSP_CTRL_MODE_ANALOG), PSP_CTRL_MODE_DIGITAL);
        EXPECT_EQ(sceCtrlPeekBufferPositive(d, 1), 1);
        // No time passes between the mode change and this peek, so the new mode applies even to a
        // sample already taken.
        EXPECT_EQ(d[0].Lx, 0);
        EXPECT_EQ(sceCtrlSetSamplingMode(5), kErrorCtrlInvalidValue);
        return 0;
    });
}

// A buffered read gives the samples taken since the last read, newest last; a latch read
// leaves all four words at 0 until the next sample.
TEST_F(Ctrl, BufferedReadsGiveOnlyNewSamples) {
    host::setPadScript(script("0 CROSS\n"));
    run([] {
        struct Step {
            int delayFrames;
            int count;
            int result;
        };
        // The steps run in order on one pad, each starting from the last sample the previous one
        // read. The fourth takes four of ten new samples; the fifth shows that the other six are
        // not delivered later, as it waits for one new sample.
        const Step steps[] = {
            {0, 64, 1},  // the first sample
            {0, 64, 1},  // waits for the next one
            {3, 64, 3},  // three more since
            {10, 4, 4},  // more than asked: the newest four
            {0, 64, 1},
        };
        SceCtrlData d[64];
        for (const Step& s : steps) {
            sceKernelDelayThread(static_cast<SceUInt>(s.delayFrames * host::kVblankPeriodUs));
            EXPECT_EQ(sceCtrlReadBufferPositive(d, s.count), s.result) << s.delayFrames;
            const uint32_t latest = static_cast<uint32_t>(static_cast<double>(host::vblankCount()) *
                                                          host::kVblankPeriodUs);
            // The newest sample sits at the end of the returned part, stamped with the latest
            // vertical blank.
            EXPECT_EQ(d[s.result - 1].TimeStamp, latest) << s.delayFrames;
            if (s.result > 1) {
                EXPECT_LT(d[s.result - 2].TimeStamp, latest);
            }
        }

        SceCtrlLatch latch{};
        sceKernelDelayThread(20000);
        EXPECT_GT(sceCtrlReadLatch(&latch), 0);
        EXPECT_EQ(latch.uiPress, PSP_CTRL_CROSS);
        // Filled with ones so that the zeros below prove the peek wrote all four words.
        std::memset(&latch, 0xFF, sizeof(latch));
        EXPECT_EQ(sceCtrlPeekLatch(&latch), 0);
        const uint32_t words[] = {latch.uiMake, latch.uiBreak, latch.uiPress, latch.uiRelease};
        // This includes uiRelease, which is 0 here rather than the inverse of the held buttons.
        for (uint32_t w : words)
            EXPECT_EQ(w, 0u);
        sceKernelDelayThread(20000);
        EXPECT_GT(sceCtrlPeekLatch(&latch), 0);
        EXPECT_EQ(latch.uiPress, PSP_CTRL_CROSS);
        EXPECT_EQ(latch.uiRelease, ~PSP_CTRL_CROSS);
        return 0;
    });
}

}  // namespace
