/*
 * Runs the message dialog from start to finish through its public calls, with the pad scripted.
 * Each test fills a parameter block in guest memory, starts the dialog, lets the fixture's pump()
 * call get-status, update and shutdown, and then reads the answer back from the block or the
 * pixels from video memory. The status list 1, 2, 3, 4, 0 is the full path from initialising to
 * none.
 */
#include <cstring>

#include "platform/utility/MsgDialog.h"
#include "platform/utility/SystemParam.h"
#include "platform/utility/tests/UtilityTestSupport.h"

namespace {

class MsgDialog : public utiltest::UtilityTest {
  protected:
    // Builds a block that the start call accepts; RefusedStarts then spoils it field by field. The
    // texts are copied with strcpy, so they must fit their fields with the terminator.
    SceUtilityMsgDialogParams* block(int mode, int options, const char* text) {
        auto* p = guestAlloc<SceUtilityMsgDialogParams>(sizeof(SceUtilityMsgDialogParams));
        p->base.size = 708;
        p->base.graphicsThread = 17;
        p->base.accessThread = 19;
        p->base.fontThread = 18;
        p->base.soundThread = 16;
        p->mode = mode;
        p->options = options;
        p->errorValue = 0x80110323;
        std::strcpy(p->message, text);
        std::strcpy(p->yesText, "はい");
        std::strcpy(p->noText, "いいえ");
        return p;
    }
    std::vector<int> run() {
        return pump({sceUtilityMsgDialogGetStatus, sceUtilityMsgDialogUpdate,
                     sceUtilityMsgDialogShutdownStart});
    }
};

// The dialog answered from the pad script: statuses the console's way, the button pressed.
TEST_F(MsgDialog, AnsweredByThePadScript) {
    // `pressed` is the expected answer: 1 for yes or OK, 2 for no, 3 for back. The first and
    // fourth cases share mode and press, so options 400 instead of 145 alone turns the answer from
    // 1 to 2.
    struct Case {
        const char* name;
        int mode, options;
        const char* script;
        bool crossConfirms;
        int pressed;
    };
    const Case cases[] = {
        {"yes", 1, 145, "5 CIRCLE\n7 -\n", false, 1},
        {"no after moving right", 1, 145, "3 RIGHT\n4 -\n6 CIRCLE\n", false, 2},
        {"back", 1, 144, "5 CROSS\n", false, 3},
        {"default no", 1, 400, "5 CIRCLE\n", false, 2},
        {"ok message", 1, 160, "5 CIRCLE\n", false, 1},
        {"error code", 0, 1, "5 CIRCLE\n", false, 1},
        {"cross confirms", 1, 145, "5 CROSS\n", true, 1},
        {"circle is back then", 1, 145, "5 CIRCLE\n", true, 3},
        {"held at the start does not answer", 1, 145, "0-9 CIRCLE\n12 CIRCLE\n", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::HostOptions o = host::options();
        // Replaces the whole list, so the button chosen by the previous case does not linger.
        o.settings = {c.crossConfirms ? "confirm_button=cross" : "confirm_button=circle"};
        host::setOptions(o);
        fresh();
        pad(c.script);
        SceUtilityMsgDialogParams* p = block(c.mode, c.options, "セーブしますか？");
        ASSERT_EQ(sceUtilityMsgDialogInitStart(p), 0);
        EXPECT_EQ(run(), (std::vector<int>{1, 2, 3, 4, 0}));
        EXPECT_EQ(p->buttonPressed, c.pressed);
        EXPECT_EQ(p->base.result, 0);
    }
}

TEST_F(MsgDialog, DrawsItsBoxIntoTheFrame) {
    pad("30 CIRCLE\n");
    auto* vram = static_cast<uint32_t*>(guest::toHost(guest::kVramBase));
    std::memset(vram, 0, 512 * 272 * 4);
    SceUtilityMsgDialogParams* p = block(1, 145, "Overwrite?");
    ASSERT_EQ(sceUtilityMsgDialogInitStart(p), 0);
    // The pixels are read after the dialog has ended, so the test relies on the drawn box staying
    // in the frame.
    run();
    // Inside the box the frame is no longer black; outside it is untouched.
    EXPECT_NE(vram[136 * 512 + 240] & 0xFFFFFF, 0u);
    // Rows are 512 pixels apart, so this is column 4 of row 4, index 2052; the check above takes
    // column 240 of row 136, in the middle of the picture.
    EXPECT_EQ(vram[4 * 512 + 4], 0u);
}

TEST_F(MsgDialog, AbortEndsWithoutAnAnswer) {
    SceUtilityMsgDialogParams* p = block(1, 145, "x");
    ASSERT_EQ(sceUtilityMsgDialogInitStart(p), 0);
    // Counts updates. The abort comes inside the third one, ahead of that update's own work, and
    // no pad script is set, so no scripted press ends the dialog.
    int frame = 0;
    const std::vector<int> seen = pump({sceUtilityMsgDialogGetStatus,
                                        [&](int n) {
                                            if (++frame == 3) {
                                                EXPECT_EQ(sceUtilityMsgDialogAbort(), 0);
                                            }
                                            return sceUtilityMsgDialogUpdate(n);
                                        },
                                        sceUtilityMsgDialogShutdownStart});
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
    // Zero is none of the answers 1, 2 and 3, which tells an abort from a choice.
    EXPECT_EQ(p->buttonPressed, 0);
}

TEST_F(MsgDialog, RefusedStarts) {
    // One block serves all the steps: each wrong field is put right before the next is spoiled, so
    // every refusal has a single cause.
    SceUtilityMsgDialogParams* p = block(1, 0, "x");
    EXPECT_EQ(sceUtilityMsgDialogInitStart(nullptr), static_cast<int>(0x80110003));
    p->base.size = 704;
    EXPECT_EQ(sceUtilityMsgDialogInitStart(p), static_cast<int>(0x80110004));
    p->base.size = 708;
    p->mode = 2;
    EXPECT_EQ(sceUtilityMsgDialogInitStart(p), static_cast<int>(0x80110005));
    p->mode = 1;
    // Succeeds only if the refused starts above left no utility running.
    ASSERT_EQ(sceUtilityMsgDialogInitStart(p), 0);
    // One utility at a time.
    EXPECT_EQ(sceUtilityMsgDialogInitStart(p), static_cast<int>(0x80110001));
    // The dialog has only just started, and shutdown is accepted from quitting alone.
    EXPECT_EQ(sceUtilityMsgDialogShutdownStart(), static_cast<int>(0x80110001));
}

}  // namespace
