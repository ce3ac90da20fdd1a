/*
 * Checks which log calls reach standard output at given levels, how their lines are built, and how
 * the error trap stops. Captured text is compared exactly, so prefixes and line ends count. Levels
 * persist between calls, so the steps of a test depend on the settings made before them.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvError.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"
#include "tarn/yq/tests/YqTestSupport.h"

namespace {

class YqLogTest : public YqTestBase {};

// Takes a plain function pointer, so the lambdas passed in cannot capture locals and must use
// literals or statics.
std::string capture(void (*fn)()) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

TEST_F(YqLogTest, LevelsDecideWhatIsWritten) {
    YqLogInit();  // output level 2, print level 1
    EXPECT_EQ(capture([] { YqPrintWarning("w %d", 1); }), "");
    EXPECT_EQ(capture([] { YqPrintErrorAt(0x1234, "bad %s", "thing"); }), "00001234/bad thing\n");
    EXPECT_EQ(capture([] { YqPrintFatalAt(0xbcdef012u, "f"); }), "bcdef012/f\n");
    EXPECT_EQ(capture([] { YqPrintf("plain %d", 5); }), "plain 5");
    YqLogSetPrintLevel(3);  // the game's settings hide YqPrintf lines
    EXPECT_EQ(capture([] { YqPrintf("plain"); }), "");
    // Warnings need output level 3, while errors and fatal lines already appear at 2.
    YqLogSetOutputLevel(3);
    EXPECT_EQ(capture([] { YqPrintWarning("w %d", 2); }), "w 2\n");
    YqLogSetOutputLevel(0);
    EXPECT_EQ(capture([] {
                  YqPrintFatalAt(1, "fatal");
                  YqPrintErrorAt(1, "error");
                  YqPrintWarning("warning");
                  YqPrintf("printf");
                  YqLogGraphicsPrint("graphics");
              }),
              "");
}

TEST_F(YqLogTest, TextIsCutAndWrittenUnchanged) {
    YqLogSetOutputLevel(3);
    const std::string big(600, 'x');
    testing::internal::CaptureStdout();
    YqPrintWarning("%s", big.c_str());
    // The 600 characters are cut to 511, and the line end is added after the cut.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(511, 'x') + "\n");
    EXPECT_EQ(capture([] { YqPrintWarning("%s", "100%d"); }), "100%d\n");
}

TEST_F(YqLogTest, TaggedLinesShowTheObjectTag) {
    YqLogSetOutputLevel(3);
    static const uint32_t tag = YqMakeTag("FILE");
    EXPECT_EQ(capture([] { YqPrintTagged(&tag, "open %d", 3); }), "(FILE)/open 3\n");
    EXPECT_EQ(capture([] { YqPrintObjectErrorAt(0x42, &tag, "lost"); }), "00000042(FILE)/lost\n");
    // The graphics library's print function writes at level 1.
    EXPECT_EQ(capture([] { SvGetPrintFunction()("gfx\n"); }), "gfx\n");
}

TEST_F(YqLogTest, ErrorTrapPrintsThroughTheDebugPrintAndStops) {
    SvPrintState& print = SvGetPrintState();
    print.active = print.ready = 1;
    testing::internal::CaptureStdout();
    EXPECT_THROW(YqErrorTrap(), TrapHit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "YqErrorTrap: Stop.\n");
    print.active = print.ready = 0;
    EXPECT_EQ(capture([] {
                  // Catching inside the lambda lets capture go on to the call that ends the
                  // capture.
                  try {
                      YqErrorTrap();
                  } catch (const TrapHit&) {
                  }
              }),
              "");
}

TEST(YqLogDeathTest, ErrorTrapHaltsAtABreakpoint) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With no hook the trap raises SIGTRAP instead of throwing. The threadsafe style runs this
    // test again in a child process, so the hook is cleared there too.
    YqSetErrorTrapHook(nullptr);
    EXPECT_EXIT(YqErrorTrap(), testing::KilledBySignal(SIGTRAP), "");
}

}  // namespace
