/*
 * Steps a DebugFlagEditor with made-up pad states and checks what it prints, in which colours, and
 * what it writes to the flag store. The fixture's press feeds one frame of input to Step, line and
 * find read the printed rows, and type goes through a whole edit. The editor keeps its set,
 * cursor, number base and watches from one press to the next, so the order of presses within a
 * test matters.
 */
#include "tarn/vok/DebugFlagEditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/vok/DebugSelectItem.h"

namespace {

// TearDown deletes only sys_; the tests create their tasks under root_ and do not delete them. The
// settings are set up before the editor is built and end after the task system is gone.
class DebugFlagEditorTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        sys_ = new TaskSystem();
        root_ = new Task(sys_);
        flags_ = new ScriptParamManager(root_);
        // Set 0 (SYSTEM) gets 40 flags, so its last row of 16 is partial, and set 1 (GAME) gets
        // none; the checks on missing cells and on the empty set count on these sizes.
        flags_->InitFlags(40, 0, 16, 64, 0, 0);
        editor_ = new DebugFlagEditor(root_);
        editor_->Show();
        press(0, kDebugPadUp, 0x400);  // hidden -> browsing
    }
    void TearDown() override {
        delete sys_;
        KdSystemTermSettings();
        KdTestBase::TearDown();
    }
    // A button given as pressed is also sent as a repeat. Up and right alone move the cursor, or
    // change a digit while typing; with 0x400 held, up switches sets and right switches the number
    // format.
    void press(uint32_t repeat, uint32_t pressed = 0, uint32_t held = 0) {
        DebugPadState pad;
        pad.held = held;
        pad.pressed = pressed;
        pad.repeat = repeat | pressed;
        editor_->Step(pad);
    }
    std::string line(int row) const { return editor_->Line(row); }
    // The row of the editor's print that contains `text` (-1 when none).
    int find(const char* text) const {
        for (int r = 0; r < editor_->LineCount(); ++r)
            if (std::strstr(editor_->Line(r), text))
                return r;
        return -1;
    }
    // Types `text` over the flag under the cursor and commits it.
    void type(const char* text) {
        press(0, kDebugPadDecide);
        ASSERT_TRUE(editor_->IsEditing());
        // The text goes straight into the editor's own buffer, right-aligned over spaces, which
        // Parse accepts in front of a number. It must not be longer than the string already there,
        // or the copy would start before the buffer.
        auto* buffer = const_cast<char*>(editor_->GetBuffer());
        const size_t n = std::strlen(buffer);
        std::memset(buffer, ' ', n);
        std::memcpy(buffer + n - std::strlen(text), text, std::strlen(text));
        press(0, kDebugPadDecide);
    }

    TaskSystem* sys_ = nullptr;
    Task* root_ = nullptr;
    ScriptParamManager* flags_ = nullptr;
    DebugFlagEditor* editor_ = nullptr;
};

TEST_F(DebugFlagEditorTest, ParseRulesOfTheTwoBases) {
    struct Case {
        const char* text;
        bool hex;
        bool ok;
        int32_t kind;
        float value;
    };
    // A lone '-' counts as 0, while a second sign or point, an inner space or a hex digit in
    // decimal is refused. A refused text still gives an integer 0. Hex takes letters of either
    // case but no sign or point.
    for (const Case& c : {Case{"1.25", false, true, ScriptValue::kFloat, 1.25f},
                          Case{"        -7", false, true, ScriptValue::kInt, -7},
                          Case{"-", false, true, ScriptValue::kInt, 0},
                          Case{"--7", false, false, ScriptValue::kInt, 0},
                          Case{"1.2.5", false, false, ScriptValue::kInt, 0},
                          Case{"12 3", false, false, ScriptValue::kInt, 0},
                          Case{"7F", false, false, ScriptValue::kInt, 0},
                          Case{"0000007F", true, true, ScriptValue::kInt, 127},
                          Case{"00000a0b", true, true, ScriptValue::kInt, 0xa0b},
                          Case{"-1", true, false, ScriptValue::kInt, 0},
                          Case{"1.5", true, false, ScriptValue::kInt, 0}}) {
        ScriptValue v;
        EXPECT_EQ(DebugFlagEditor::Parse(c.text, c.hex, false, &v), c.ok) << c.text;
        EXPECT_EQ(v.Kind(), c.kind) << c.text;
        EXPECT_FLOAT_EQ(v.GetFloat(), c.value) << c.text;
    }
    // Hex over a float flag keeps the bits as a float.
    ScriptValue v;
    // 0x3FC00000 is the bit pattern of 1.5f: a stored exponent of 127, so a factor of 1, and a
    // fraction of one half.
    ASSERT_TRUE(DebugFlagEditor::Parse("3FC00000", true, true, &v));
    EXPECT_EQ(v.Kind(), ScriptValue::kFloat);
    EXPECT_FLOAT_EQ(v.GetFloat(), 1.5f);
}

TEST_F(DebugFlagEditorTest, TypingWritesIntegersFloatsAndZeroForErrors) {
    type("1.25");
    EXPECT_EQ(flags_->GetFlag(0, 0).Kind(), ScriptValue::kFloat);
    EXPECT_FLOAT_EQ(flags_->GetFlag(0, 0).GetFloat(), 1.25f);
    press(kDebugPadRight);
    type("-7");
    EXPECT_EQ(flags_->GetFlag(0, 1).Kind(), ScriptValue::kInt);
    EXPECT_EQ(flags_->GetFlag(0, 1).GetInt(), -7);
    // In hex '-' is an error: shown while typing, and committing it writes 0.
    press(0, kDebugPadRight, 0x400);
    ASSERT_EQ(editor_->GetBase(), 1);
    press(0, kDebugPadDecide);
    // This is -7 in 32-bit two's complement: 2^32 - 7 = 0xFFFFFFF9.
    EXPECT_STREQ(editor_->GetBuffer(), "FFFFFFF9");
    const_cast<char*>(editor_->GetBuffer())[0] = '-';
    press(0);
    const int row = find("(ERROR)");
    ASSERT_GE(row, 0);
    EXPECT_EQ(editor_->ColourAt(row, int(line(row).find("(ERROR)"))), 0xff0000cfu);
    press(0, kDebugPadDecide);
    EXPECT_EQ(flags_->GetFlag(0, 1).GetInt(), 0);
    // The rings: up from '0' wraps to '1' (the ring's end), down from '0' gives 'F'.
    press(0, kDebugPadDecide);
    EXPECT_STREQ(editor_->GetBuffer(), "00000000");
    press(kDebugPadUp);
    EXPECT_EQ(editor_->GetBuffer()[7], '1');
    press(kDebugPadDown);
    // The first down undoes the step to '1', the second goes from '0' to 'F'. That leaves
    // 0000000F, committed below as 15.
    press(kDebugPadDown);
    EXPECT_EQ(editor_->GetBuffer()[7], 'F');
    press(0, kDebugPadBack);  // back commits while typing, and the editor stays shown
    EXPECT_EQ(flags_->GetFlag(0, 1).GetInt(), 15);
    EXPECT_TRUE(editor_->IsVisible());
    press(0, kDebugPadBack);
    EXPECT_FALSE(editor_->IsVisible());
}

TEST_F(DebugFlagEditorTest, EightBitDecimalCutsAndMarksTheValue) {
    // 200 does not fit a signed byte and prints as 200 - 256 = -56 in the marking colour; 100 fits
    // and stays white. Both sit in the row labelled 010, since 17 and 18 are 0x11 and 0x12.
    flags_->SetFlag(0, 17, ScriptValue::Int(200));
    flags_->SetFlag(0, 18, ScriptValue::Int(100));
    press(0);
    EXPECT_EQ(line(0), "SYSTEM  - 8 BIT / DEC -");
    const int row = find("010");
    ASSERT_GE(row, 0);
    const std::string text = line(row);
    const size_t cut = text.find(" -56");
    ASSERT_NE(cut, std::string::npos) << text;
    EXPECT_EQ(editor_->ColourAt(row, int(cut) + 2), 0xff0000cfu);
    const size_t fits = text.find(" 100");
    ASSERT_NE(fits, std::string::npos) << text;
    EXPECT_EQ(editor_->ColourAt(row, int(fits) + 2), 0xffffffffu);
    // The cursor cell is bracketed in the highlight colour.
    press(kDebugPadDown);
    press(kDebugPadRight);
    EXPECT_EQ(editor_->GetCursorIndex(), 17);
    const std::string bracketed = line(find(">010"));
    const size_t at = bracketed.find("[ -56]");
    ASSERT_NE(at, std::string::npos) << bracketed;
    EXPECT_EQ(editor_->ColourAt(find(">010"), int(at) + 2), 0xff8080ffu);
}

TEST_F(DebugFlagEditorTest, AnEmptySetShowsOnlyTheHeaderRow) {
    press(0, kDebugPadUp, 0x400);  // GAME: no flags
    ASSERT_EQ(editor_->GetSet(), 1);
    press(kDebugPadDown | kDebugPadRight);
    EXPECT_EQ(editor_->GetCursorIndex(), 0);
    press(0, kDebugPadDecide);
    EXPECT_FALSE(editor_->IsEditing());
    EXPECT_EQ(editor_->LineCount(), 2);  // title and header
    EXPECT_EQ(line(1).find("   +0"), 4u) << line(1);
    // Past the last row, the placeholder; typing cannot start.
    press(0, kDebugPadUp, 0x400);
    press(0, kDebugPadUp, 0x400);
    ASSERT_EQ(editor_->GetSet(), 3);
    press(0, kDebugPadUp, 0x400);
    press(0, kDebugPadUp, 0x400);  // past WORK without a local store: back to SYSTEM, hidden
    EXPECT_EQ(editor_->GetSet(), 0);
    EXPECT_EQ(editor_->GetMode(), DebugFlagEditor::kHidden);
    press(0, kDebugPadUp, 0x400);
    // The cursor stops at the last row, 2, and the moves right take it to column 15: 2 x 16 + 15 =
    // 47, a cell beyond the last flag, 39.
    for (int i = 0; i < 3; ++i)
        press(kDebugPadDown);
    for (int i = 0; i < 15; ++i)
        press(kDebugPadRight);
    EXPECT_EQ(editor_->GetCursorIndex(), 47);  // 40 flags: row 2 is partial
    EXPECT_NE(line(find(">020")).find(" ???"), std::string::npos);
    press(0, kDebugPadDecide);
    EXPECT_FALSE(editor_->IsEditing());
}

TEST_F(DebugFlagEditorTest, TheEleventhWatchOverwritesTheOldestAndNoneIsAddedTwice) {
    for (int i = 0; i < 10; ++i) {
        press(kDebugPadRight | 0x80);
    }
    // Index 1..10 were added (the move comes first); adding 10 again changes nothing.
    EXPECT_EQ(editor_->GetWatchCount(), 10);
    press(0x80);
    EXPECT_EQ(editor_->GetWatchCount(), 10);
    press(kDebugPadDown | 0x80);  // index 26
    // The count keeps rising past the ten slots: the eleventh entry goes to slot 10 mod 10 = 0 and
    // replaces index 1, which leaves index 2 in slot 1 as the oldest.
    EXPECT_EQ(editor_->GetWatchCount(), 11);
    EXPECT_EQ(editor_->GetWatch(0).index, 26);
    EXPECT_EQ(editor_->GetWatch(1).index, 2);
    // A watched flag that changes lights up; the watch display lists the oldest first.
    flags_->SetFlag(0, 26, ScriptValue::Int(5));
    press(0);
    EXPECT_FLOAT_EQ(editor_->GetWatch(0).timer, 60.0f);
    // Five switches from SYSTEM reach the watch display when watches exist; with none, the same
    // five end hidden.
    for (int set = 0; set < 5; ++set)
        press(0, kDebugPadUp, 0x400);
    ASSERT_EQ(editor_->GetMode(), DebugFlagEditor::kWatch);
    press(0);
    EXPECT_EQ(line(0), "-WATCH-");
    EXPECT_EQ(line(1), "S002:0");
    // The list starts at slot 1 and wraps, so slot 0 comes last; 1A is 26 in hex. It is still
    // highlighted because the six steps since the change have not used up its timer of 60.
    EXPECT_EQ(line(10), "S01A:5");
    EXPECT_EQ(editor_->ColourAt(10, 0), 0xff8080ffu);
    EXPECT_EQ(editor_->ColourAt(1, 0), 0xffffffffu);
}

TEST_F(DebugFlagEditorTest, ColoursFollowTheColorEntry) {
    static const char* const kColours[] = {"Default", "Reverse", "Slide"};
    auto* menu = new DebugMenu(nullptr, 0, "Script Debug", root_);
    auto* colour = new DebugEnumItem(menu, 7, "Color", kColours, 3, 1);
    editor_->SetColourEntry(colour);
    // One step after the entry changes is enough for the title to take the new colour: opaque
    // white, opaque black, or a mid grey for Slide.
    for (const auto& [index, normal] :
         {std::pair{0, 0xffffffffu}, std::pair{1, 0xff000000u}, std::pair{2, 0xff7f7f7fu}}) {
        colour->SetValue(DebugValue::Int(index));
        press(0);
        EXPECT_EQ(editor_->ColourAt(0, 0), normal) << index;
    }
    // A second editor leaves the first as the singleton.
    auto* second = new DebugFlagEditor(root_);
    EXPECT_EQ(DebugFlagEditor::GetInstance(), editor_);
    second->Kill();
}

}  // namespace
