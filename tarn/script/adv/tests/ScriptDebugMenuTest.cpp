// The academy jump of the script debug page: the script flags and character progress it
// rebuilds per month and section, and the academy restart through the game sequence.
#include <gtest/gtest.h>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/gameinfo/BmCharacterProgress.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/script/adv/ScriptDebugMenu.h"
#include "tarn/script/vm/ScriptVm.h"
#include "tarn/vok/DebugFlagEditor.h"

namespace {

// Checks the state that ScriptDebugJumpProgress rebuilds from a month and a section, first by
// direct calls and then through the debug page. The jump clears script flags and character
// records, then applies the rows of the earlier months and part of the chosen month's row. Once
// game information exists it also stores the next sequence there. The flags live in the
// ScriptParamManager made in SetUp, so it has to exist before a jump or a flag access.
class ScriptDebugMenuTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        if (HasFatalFailure())
            return;
        tasks_ = new TaskSystem(0);
        top_ = new Task(tasks_);
        params_ = new ScriptParamManager(top_);
        params_->InitFlags(256, 256, 16, 64, 32, 16);
    }
    void TearDown() override {
        // Game information is created only by the test that needs it, so it is ended only when
        // present. It goes before the task system and the base fixture are torn down.
        if (BmGameInfoIsCreated())
            BmGameInfoTerm();
        delete tasks_;
        KdTestBase::TearDown();
    }
    static int32_t sys(int32_t i) { return GetScriptFlag(ScriptParamManager::kSystem, i).GetInt(); }
    // Reads through the record without a null check, so the id must have one.
    static int32_t count(int32_t id) { return BmGetCharacterProgress(id)->count; }

    TaskSystem* tasks_ = nullptr;
    Task* top_ = nullptr;
    ScriptParamManager* params_ = nullptr;
};

TEST_F(ScriptDebugMenuTest, MonthZeroSectionZeroAppliesNoRow) {
    // Flags and records are made dirty first, so the zeros expected below prove that the jump
    // cleared them.
    for (int i = 1; i <= 6; ++i)
        SetScriptFlag(ScriptParamManager::kSystem, i, ScriptValue::Int(9));
    // The list's backing array lives only until the end of this statement, so the pointer is good
    // for this call alone.
    RaiseCharacterProgress(std::initializer_list<uint16_t>{1, 2}.begin(), 2);
    ScriptDebugJumpProgress(0, 0);
    EXPECT_EQ(sys(129), 1);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(sys(i), 0) << i;
    EXPECT_EQ(sys(127), 0);
    for (int id : {1, 2}) {
        EXPECT_EQ(count(id), 0);
        // 0, 255, 0, 255 is the cleared pattern; a raised record has 1 and 0 in the first two
        // places, as record 98 shows in the next test.
        const uint8_t* s = BmGetCharacterProgress(id)->state;
        EXPECT_EQ(s[0], 0);
        EXPECT_EQ(s[1], 255);
        EXPECT_EQ(s[2], 0);
        EXPECT_EQ(s[3], 255);
    }
}

TEST_F(ScriptDebugMenuTest, RowsAppliedByMonthAndSection) {
    struct Case {
        int32_t month;
        int32_t section;
        int32_t flag127;
        int32_t flag119;
        int32_t flag129;
        int32_t flag5;
    };
    // Section 0 applies nothing of the month's own row, so for 2/0 the 115 in flag 127 comes from
    // the rows before it. Flag 129 is 1 just for the section 0 cases.
    const Case cases[] = {
        {13, 1, 1215, 0, 0, 1}, {13, 0, 1202, 0, 1, 1}, {1, 0, 0, 0, 1, 0},
        {1, 3, 0, 0, 0, 0},     {3, 2, 208, 4, 0, 1},   {2, 0, 115, 2, 1, 1},
    };
    for (const Case& c : cases) {
        ScriptDebugJumpProgress(c.month, c.section);
        EXPECT_EQ(sys(127), c.flag127) << c.month << "/" << c.section;
        EXPECT_EQ(sys(119), c.flag119) << c.month << "/" << c.section;
        EXPECT_EQ(sys(129), c.flag129) << c.month << "/" << c.section;
        EXPECT_EQ(sys(5), c.flag5) << c.month << "/" << c.section;
        // Month 1 section 3 gives 1 through its section, month 2 section 0 through its month, and
        // month 1 section 0 gives 0. Flag 5 is left out of the loop because it is still 0 at 1/3.
        const int32_t story = c.month >= 2 || c.section > 0;
        for (int i : {1, 2, 3, 4, 6})
            EXPECT_EQ(sys(i), story) << i;
    }
    // Month 13: rows 0-12 whole. Record 36 is in both lists of month 5, record 85 in the first
    // lists of months 11 and 12; the ids stored after a 0 are not applied.
    ScriptDebugJumpProgress(13, 0);
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(count(36), 2);
    EXPECT_EQ(count(85), 2);
    EXPECT_EQ(count(98), 1);
    for (int id : {19, 20, 21, 28, 41})
        EXPECT_EQ(count(id), 0) << id;
    const BmCharacterProgress* r = BmGetCharacterProgress(98);
    EXPECT_EQ(r->mark & 0x2u, 0x2u);
    EXPECT_EQ(r->state[0], 1);
    EXPECT_EQ(r->state[1], 0);
    // Month 3 section 0: rows 0-2 whole, row 3 not at all.
    ScriptDebugJumpProgress(3, 0);
    // The jump before this one had already applied rows 0-2, so a count of 1 and not 2 shows that
    // records are cleared on each jump.
    EXPECT_EQ(count(16), 1);
    EXPECT_EQ(count(18), 0);
    EXPECT_EQ(count(22), 0);
}

TEST_F(ScriptDebugMenuTest, ARecordStopsAtNinetyNine) {
    ResetCharacterProgress();
    // The 0 ends the list, so each call raises record 7 once although the length passed is 2.
    const uint16_t ids[] = {7, 0};
    for (int i = 0; i < 150; ++i)
        RaiseCharacterProgress(ids, 2);
    EXPECT_EQ(count(7), 99);
    const uint16_t outside[] = {289, 7};
    RaiseCharacterProgress(outside, 2);  // an id without a record is passed over
    EXPECT_EQ(count(7), 99);
}

TEST_F(ScriptDebugMenuTest, TheJumpRestartsTheAcademy) {
    // The flags must be set even while there is no game information to write to; the second call,
    // after BmGameInfoInit, stores the sequence and the month as well.
    ScriptDebugJumpProgress(4, 2);  // without game information: flags only
    EXPECT_EQ(sys(127), 310);
    ASSERT_EQ(BmGameInfoInit(), 1);
    ScriptDebugJumpProgress(4, 2);
    EXPECT_EQ(BmGameInfoGetWord(kBmGameInfoNextSequenceId), 10);
    EXPECT_EQ(BmGameInfoGetWord(kBmGameInfoNextSequenceArg), 2);
    EXPECT_EQ(BmGameInfoGetWord(kBmSaveMonth), 4);
}

TEST_F(ScriptDebugMenuTest, ThePageHoldsItsItems) {
    auto* menu = ScriptDebugMenuCreate(top_);
    ASSERT_EQ(ScriptDebugMenu::GetInstance(), menu);
    EXPECT_EQ(menu->GetLogPrint(), 0);
    menu->SetItemInt(ScriptDebugMenu::kLogPrint, 1);
    EXPECT_EQ(menu->GetLogPrint(), 1);
    // One call fills both the value and the label of the script number item.
    menu->SetScriptNumber("ev.mscr", 123);
    EXPECT_EQ(menu->GetItemInt(ScriptDebugMenu::kScriptNumber), 123);
    EXPECT_STREQ(menu->FindById(ScriptDebugMenu::kScriptNumber)->GetLabel(), "ev.mscr");
    menu->SetItemInt(ScriptDebugMenu::kMonth, 13);
    menu->SetItemInt(ScriptDebugMenu::kSection, 1);
    // Activating the section item runs the jump with the month and section held by the page; 13/1
    // gives 1215, as in the table above.
    menu->Activate(ScriptDebugMenu::kSection);
    EXPECT_EQ(sys(127), 1215);
    delete menu;
    EXPECT_EQ(ScriptDebugMenu::GetInstance(), nullptr);
}

TEST_F(ScriptDebugMenuTest, FlagEditRunShowsTheFlagEditorAndHidesThePage) {
    auto* menu = ScriptDebugMenuCreate(top_);
    DebugFlagEditor* editor = menu->GetFlagEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(DebugFlagEditor::GetInstance(), editor);
    EXPECT_FALSE(editor->IsVisible());
    menu->Activate(ScriptDebugMenu::kFlagRun);
    EXPECT_TRUE(editor->IsVisible());
    EXPECT_FALSE(menu->IsMenuShown());
    // The page stays hidden while the editor is shown.
    KdSystemSetDebugSwitch(1);
    // The page is made current with the debug switch on, so the visible editor is what must keep
    // it hidden through Phase1Begin.
    ScriptDebugMenu::SetCurrentPage(ScriptDebugMenu::kPage);
    menu->Phase1Begin();
    EXPECT_FALSE(menu->IsMenuShown());
    // The switch is system-wide state, so it is put back before the test ends.
    KdSystemSetDebugSwitch(0);
    // Deleting the page takes its flag editor with it, which the cleared editor instance confirms.
    delete menu;
    EXPECT_EQ(DebugFlagEditor::GetInstance(), nullptr);
}

}  // namespace
