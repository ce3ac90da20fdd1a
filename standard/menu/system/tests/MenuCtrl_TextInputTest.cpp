/*
 * Runs the text entry controller in a guest thread with scripted pad and keyboard input, and
 * checks the result code and the text that reach the caller's variables. Params fills the request,
 * Open puts the controller on the menu task, Type waits for the keyboard and feeds it, and Outcome
 * tells an ended menu from a refusal. Open must come before the others, since they read the
 * controller it creates. After a refusal, Acknowledge has to bring the controller back before the
 * next Type.
 */
#include "standard/menu/system/MenuCtrl_TextInput.h"

#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/VolatileHeap.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/menu/system/tests/TextInputTestSupport.h"
#include "standard/sys/TextInputScreen.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// The vector owns the terminated copy, so it has to stay alive while the controller may read the
// pointer taken from it.
std::vector<uint16_t> Units(const std::u16string& s) {
    std::vector<uint16_t> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

// Stops at the terminator or at capacity, whichever comes first, so a buffer without a terminator
// is not read past its end.
std::u16string Text(const uint16_t* p, size_t capacity) {
    std::u16string s;
    for (size_t i = 0; i < capacity && p[i] != 0; ++i) {
        s.push_back(static_cast<char16_t>(p[i]));
    }
    return s;
}

// Encodes each 16-bit unit on its own, for use between the quotes of a pad script. The ideographic
// space U+3000, for example, becomes the bytes E3 80 80.
std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        const auto u = static_cast<uint32_t>(c);
        if (u < 0x80) {
            // A bare quote would end the script's string early, so quotes and backslashes get a
            // backslash in front. The "backslash" case depends on this.
            if (u == '\\' || u == '"') {
                out.push_back('\\');
            }
            out.push_back(static_cast<char>(u));
        } else if (u < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (u >> 6)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (u >> 12)));
            out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

// File 354: forbidden words at 0..486 (one of them empty) and the three refusal messages.
stdfix::Bytes TextInputMessages() {
    // A plain substring search would find the empty entry 1 in every text, so the accepted cases
    // also prove that it is passed over.
    return stdfix::messageTable({{0, u"bad", {}, {}},
                                 {1, u"", {}, {}},
                                 {486, u"evi", {}, {}},
                                 {10001, u"Word", {}, {}},
                                 {10002, u"Char", {}, {}},
                                 {10003, u"Empty", {}, {}}});
}

class TextInputTest : public MenuTaskTestOf<MenuCtrl_TextInput> {
  protected:
    void SetUp() override {
        MenuTaskTestOf::SetUp();
        // Set after the base SetUp so that the base cannot overwrite it. At 33333 microseconds a
        // frame, the 200-frame limits below come to under seven seconds.
        frameMicros_ = 33333;
    }
    void TearDown() override {
        MenuTaskTestOf::TearDown();
        ReturnVolatileMemory();
    }
    void Open(const TextInputParams& params) {
        GetVolatileHeap().Lock();
        CHeap* heap = OpenSlot("CALLER", 1048576);
        Enter<FileBase>(heap, 354, TextInputMessages());
        Enter<FileBase>(heap, 440, stdfix::labelMessageTable(440, 0, {0, 1, 2, 3}));
        ctrl_ = MenuCtrl_TextInput::Create(menu_, params, heap);
        ASSERT_NE(ctrl_, nullptr);
        ASSERT_TRUE(menu_->PushScreen(ctrl_, 39, 0, -1));
        menu_->CommitTransition();
    }
    // Every case but the first starts on a machine of its own.
    void Fresh(bool first) {
        // The test framework makes the first SetUp and the last TearDown itself, so the calls stay
        // paired.
        if (!first) {
            TearDown();
            SetUp();
        }
    }
    // The loops ask this before they touch ctrl_, because the controller may be gone once the menu
    // is empty.
    bool Done() const { return menu_->Top() < 0; }
    void Step(uint32_t pressed = 0) {
        Frame(pressed);
        GetVolatileHeap().Step();
    }
    // Frames until the keyboard runs; then the text typed and confirmed (or cancelled).
    bool Type(const std::u16string& text, bool cancel = false) {
        for (int n = 0; n < 200 && !Done() && ctrl_->GetState() != 2; ++n) {
            Step();
        }
        if (Done() || ctrl_->GetState() != 2) {
            return false;
        }
        // Script times are absolute vblank counts, so they are built from the current one. With v
        // = 100, "Ken" gives TEXT at 102 and START at 108, which leaves the text six vblanks to
        // arrive before it is confirmed.
        const unsigned v = sceDisplayGetVcount();
        std::string script = std::to_string(v + 2) + " TEXT \"" + Utf8(text) + "\"\n" +
                             std::to_string(v + 8) + (cancel ? " CROSS\n" : " START\n");
        host::PadScript pad;
        std::string error;
        if (!pad.parse(script, error)) {
            ADD_FAILURE() << error;
            return false;
        }
        host::setPadScript(pad);
        host::setKeyboardScript(pad);
        for (int n = 0; n < 200 && !Done() && ctrl_->GetState() <= 2; ++n) {
            Step();
        }
        return true;
    }
    // Frames until the controller finishes or shows a refusal (-1 on neither).
    int32_t Outcome() {
        for (int n = 0; n < 200; ++n) {
            if (Done()) {
                return 0;
            }
            if (ctrl_->GetState() == 10) {
                return ctrl_->ShownMessage();
            }
            Step();
        }
        return -1;
    }
    // Acknowledges the refusal until the keyboard is asked for again.
    void Acknowledge() {
        for (int n = 0; n < 200 && !Done() && ctrl_->GetState() >= 9; ++n) {
            // Even frames press and odd frames release, so the button arrives as repeated fresh
            // presses and not as one long hold.
            Step(n % 2 == 0 ? kEnterBit : 0);
        }
    }
    // The bodies capture locals of the test by reference. That works because runScheduler returns
    // only after the thread has ended, while those locals still exist.
    void RunGuest(const std::function<void()>& body) {
        host::startGuestThread("textinput", [body] {
            body();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
};

// The controller writes through result and output later, so both must outlive the run. The lengths
// fit together: 15 typed units and a terminator fill 16.
TextInputParams Params(int32_t* result, uint16_t* output, int32_t forbidEmpty,
                       const uint16_t* initial = nullptr) {
    TextInputParams p;
    p.result = result;
    p.output = output;
    p.maxLength = 16;
    p.keyboardLimit = 15;
    p.kind = 3;
    p.inputType = 0;
    p.forbidEmpty = forbidEmpty;
    p.initialText = initial;
    return p;
}

// Refused texts show their message of file 354 and reopen the keyboard; a good text then ends
// the run. Accepted texts reach the output.
TEST_F(TextInputTest, ForbiddenWordsCharactersAndSpaces) {
    // "Devilish" is caught by "evi", the entry at 486, which shows that the search reaches the end
    // of the list. Spaces are refused only when nothing else is typed, so "  a " passes.
    const struct {
        const char* name;
        std::u16string typed;
        int32_t forbidEmpty;
        int32_t message;  // 0: accepted
    } cases[] = {
        {"word alone", u"bad", 0, 10001},
        {"word inside a longer one", u"xbadly", 0, 10001},
        {"last word entry", u"Devilish", 0, 10001},
        {"brace", u"a{b", 0, 10002},
        {"backslash", u"\\", 0, 10002},
        {"ordinary spaces", u"   ", 0, 10002},
        {"ideographic spaces", u"\u3000 \u3000", 0, 10002},
        {"one letter among spaces", u"  a ", 0, 0},
        {"empty forbidden", u"", 1, 10003},
        {"plain name", u"Ken", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing addresses finds the first case, which works only while the loop variable is a
        // reference into the array.
        Fresh(&c == &cases[0]);
        RunGuest([&] {
            int32_t result = -1;
            uint16_t out[16] = {};
            Open(Params(&result, out, c.forbidEmpty));
            ASSERT_TRUE(Type(c.typed));
            EXPECT_EQ(Outcome(), c.message);
            if (c.message != 0) {
                EXPECT_EQ(out[0], 0);  // nothing copied while refused
                Acknowledge();
                ASSERT_TRUE(Type(u"Ken"));
                EXPECT_EQ(Outcome(), 0);
                EXPECT_EQ(Text(out, 16), u"Ken");
            } else {
                EXPECT_EQ(Text(out, 16), c.typed);
            }
            EXPECT_EQ(result, 5);
        });
    }
}

// What the caller receives: the screen's decision and, unless cancelled, the text.
TEST_F(TextInputTest, ResultsAndTheCopy) {
    const struct {
        const char* name;
        const char16_t* initial;
        bool type;  // false: confirm the initial text untouched
        std::u16string typed;
        bool cancel;
        int32_t result;
        std::u16string output;
    } cases[] = {
        {"unchanged initial text still copied", u"Init", false, u"", false, 5, u"Init"},
        {"cancel leaves the buffer", u"Init", true, u"Other", true, 4, u"zz"},
        {"emptied, empty allowed", u"Init", true, u"", false, 3, u""},
        {"untouched empty, empty allowed", nullptr, false, u"", false, 2, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(&c == &cases[0]);
        RunGuest([&] {
            int32_t result = -1;
            // The "zz" filling separates a buffer left alone, as after a cancel, from one that was
            // written with an empty text.
            uint16_t out[16] = {'z', 'z', 0};
            std::vector<uint16_t> initial;
            if (c.initial != nullptr) {
                initial = Units(c.initial);
            }
            Open(Params(&result, out, 0, c.initial != nullptr ? initial.data() : nullptr));
            if (c.type) {
                ASSERT_TRUE(Type(c.typed, c.cancel));
            } else {
                // Confirm with the field as it is: a script without text.
                for (int n = 0; n < 200 && ctrl_->GetState() != 2; ++n) {
                    Step();
                }
                const unsigned v = sceDisplayGetVcount();
                host::PadScript pad;
                std::string error;
                ASSERT_TRUE(pad.parse(std::to_string(v + 4) + " START\n", error)) << error;
                host::setPadScript(pad);
                host::setKeyboardScript(pad);
            }
            EXPECT_EQ(Outcome(), 0);
            EXPECT_EQ(result, c.result);
            EXPECT_EQ(Text(out, 16), c.output);
        });
    }
}

// A keyboard limit of 20 over a 16-unit buffer: the copy stops at 15 units and terminates.
TEST_F(TextInputTest, ALimitPastTheBufferStillTerminates) {
    RunGuest([&] {
        int32_t result = -1;
        uint16_t out[17] = {};
        out[16] = 0xBEEF;  // just past the caller's buffer
        // The limit has to be raised above 15 here, or the keyboard could cut the text itself and
        // the copy would never be put to the test.
        TextInputParams p = Params(&result, out, 0);
        p.keyboardLimit = 20;
        p.kind = 2;
        Open(p);
        ASSERT_TRUE(Type(u"ABCDEFGHIJKLMNOPQRST"));
        EXPECT_EQ(Outcome(), 0);
        EXPECT_EQ(Text(out, 16), u"ABCDEFGHIJKLMNO");
        EXPECT_EQ(out[15], 0);
        EXPECT_EQ(out[16], 0xBEEF);
    });
}

}  // namespace
