/*
 * Drives the text input screen with a scripted keyboard and checks the decision, the returned text
 * and the input set chosen for each mode. A guest thread takes the screen through Setup,
 * AcquireResources and Start, then repeats Update and FrameStep once per vertical blank until the
 * status is 6. The script is set before that thread starts. Results come back through captured
 * locals, which are compared after runScheduler returns.
 */
#include "standard/sys/TextInputScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "standard/core/MemoryManager.h"

namespace {

class TextInputScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        host::startDisplay();
        GetMemoryManager().Init();
    }
    void TearDown() override {
        GetMemoryManager().Term();
        host::resetPlatform();
    }
    // ASSERT_TRUE returns from the function it stands in, so this one has to return void; a script
    // that fails to parse ends Script early, but not the calling test. The same parsed script
    // feeds pad and keyboard, since TEXT and button lines sit in one text.
    static void Script(const std::string& text) {
        host::PadScript pad;
        std::string error;
        ASSERT_TRUE(pad.parse(text, error)) << error;
        host::setPadScript(pad);
        host::setKeyboardScript(pad);
    }
};

// Reads up to the first zero unit, so the buffer passed in must be terminated.
std::u16string Units(const uint16_t* p) {
    std::u16string s;
    while (*p != 0) {
        s.push_back(static_cast<char16_t>(*p++));
    }
    return s;
}

TEST_F(TextInputScreenTest, DecisionsByWhatWasTyped) {
    // An empty result gives 3 when the text began as "Init" but 2 when it began empty. CROSS gives
    // 4 even though "Ken" was typed first, and an unchanged "Init" gives 5, just as new text does.
    const struct {
        const char* name;
        const char* script;
        const char16_t* initial;
        int32_t decision;
        const char16_t* text;
    } cases[] = {
        {"cancelled", "3 TEXT \"Ken\"\n6 CROSS\n", u"Init", 4, u""},
        {"emptied", "3 TEXT \"\"\n6 START\n", u"Init", 3, u""},
        {"untouched empty", "6 START\n", u"", 2, u""},
        {"typed", "3 TEXT \"Ken\"\n6 START\n", u"", 5, u"Ken"},
        {"untouched text", "6 START\n", u"Init", 5, u"Init"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetMemoryManager().Term();  // a fresh machine: the script's frames count from 0
        host::resetPlatform();
        host::startDisplay();
        GetMemoryManager().Init();
        Script(c.script);
        int32_t decision = 0;
        std::u16string text;
        host::startGuestThread("osk", [&] {
            TextInputScreen* screen = nullptr;
            {
                HeapScope scope(MemRootHeap(kHeapMode));
                screen = new TextInputScreen;
            }
            EXPECT_EQ(screen->GetStatus(), 7);
            screen->Setup(20, 0, -1);
            std::u16string init = c.initial;
            std::vector<uint16_t> units(init.begin(), init.end());
            // The iterator range leaves out the terminator: "Init" becomes five units with this
            // one, and an empty string becomes a single zero.
            units.push_back(0);
            screen->SetInitialText(units.data());
            screen->AcquireResources(MessageTable());
            EXPECT_EQ(screen->GetStatus(), 1);
            screen->Start();
            // The limit of 120 passes makes a screen that never reaches 6 fail the check below
            // instead of looping forever. The vblank wait lets frames pass, which the script's
            // frames 3 and 6 need.
            for (int n = 0; n < 120 && screen->GetStatus() != 6; ++n) {
                screen->Update();
                screen->FrameStep(2);
                sceDisplayWaitVblankStart();
            }
            EXPECT_EQ(screen->GetStatus(), 6);
            decision = screen->GetDecision();
            uint16_t out[129] = {};
            screen->GetText(out, 128);
            text = Units(out);
            screen->ReleaseResources();
            HeapScope scope(MemRootHeap(kHeapMode));
            delete screen;
            return 0;
        });
        host::runScheduler();
        EXPECT_EQ(decision, c.decision);
        // After a cancel only the decision is checked; that row's empty text is not compared.
        if (c.decision != 4) {
            EXPECT_EQ(text, std::u16string(c.text));
        }
    }
}

TEST_F(TextInputScreenTest, InputSetsByMode) {
    // An explicit type of -1 leaves the choice to the mode; another value wins over it, so mode
    // 100 gives 12 with -1 but 0x100 when that is passed.
    const struct {
        int32_t mode;
        int32_t explicitType;
        int32_t type;
    } cases[] = {{0, -1, 0xDF00}, {1, -1, 0xDF00}, {3, -1, 0xDF00},
                 {2, -1, 0xD000}, {100, -1, 12},   {100, 0x100, 0x100}};
    for (const auto& c : cases) {
        TextInputScreen screen;
        screen.Setup(10, c.mode, c.explicitType);
        EXPECT_EQ(screen.GetInputType(), c.type) << c.mode;
    }
    // Latin letters only: what else is typed does not reach the text.
    Script("3 TEXT \"Kō 12!\"\n6 START\n");
    std::u16string text;
    host::startGuestThread("osk", [&] {
        TextInputScreen* screen = nullptr;
        {
            HeapScope scope(MemRootHeap(kHeapMode));
            screen = new TextInputScreen;
        }
        screen->Setup(20, 100, -1);
        screen->AcquireResources(MessageTable());
        EXPECT_EQ(screen->Params().data->inputtype, 12);
        screen->Start();
        for (int n = 0; n < 120 && screen->GetStatus() != 6; ++n) {
            screen->Update();
            screen->FrameStep(2);
            sceDisplayWaitVblankStart();
        }
        uint16_t out[129] = {};
        screen->GetText(out, 128);
        text = Units(out);
        HeapScope scope(MemRootHeap(kHeapMode));
        delete screen;
        return 0;
    });
    host::runScheduler();
    // The space, the digits and the exclamation mark are dropped, while the accented letter stays.
    EXPECT_EQ(text, u"Kō");
}

}  // namespace
