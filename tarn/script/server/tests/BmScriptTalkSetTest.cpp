// The talk command set: its table, handles and their checks, the commands that wait, the file
// names of talk packs, and the results without a talk system.
#include <string>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/script/server/BmScriptCommandSets.h"
#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/script/vm/tests/ScriptTestSupport.h"

namespace {

class TalkSet : public ScriptTestBase {
  protected:
    void SetUp() override {
        ScriptTestBase::SetUp();
        ErrorDialogClear();
        EXPECT_GT(rig->system->RegisterInstructionSet(new BmScriptTalkSet), 1);
    }
    void TearDown() override {
        // The talk system was built on the rig's root task, so it goes before the base class tears
        // down. In tests that made none the pointer is null and the delete does nothing.
        delete talk;
        talk = nullptr;
        ScriptTestBase::TearDown();
    }
    // A failed ASSERT leaves just this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well. The pointer is stored before the checks so that TearDown can free it even
    // then.
    void makeTalk() {
        talk = new BmTalkSystem(rig->root);
        ASSERT_EQ(BmTalkSystem::GetInstance(), talk);
        ASSERT_EQ(talk->Start(), 1);
    }
    BmTalkSystem* talk = nullptr;
};

TEST_F(TalkSet, TableRunsFrom0x7500To0x7533) {
    BmScriptTalkSet set;
    const ScriptInstructionRow* rows = set.GetTable();
    int n = 0;
    // The row with id 0x7FFF ends the table. Ids run without gaps, so a row's index is its id
    // minus 0x7500: 0x7533 is row 0x33, which makes 52 rows.
    for (; rows[n].id != 0x7FFF; ++n)
        EXPECT_EQ(rows[n].id, 0x7500 + n);
    EXPECT_EQ(n, 52);
    EXPECT_STREQ(rows[0x0e].name, "TalkMakeBalloon");
    EXPECT_EQ(rows[0x0e].flags, 0x0800 | 0x0008);
    EXPECT_EQ(rows[0x0e].argCount, 32);
    EXPECT_EQ(rows[0x09].flags, 0x0800 | 0x0008);  // TalkMakeSprite
    EXPECT_EQ(rows[0x11].flags, 0);                // TalkClearBalloon
    EXPECT_EQ(rows[0x33].flags, 0);                // TalkSetViewingMode
    EXPECT_EQ(rows[0x1a].argCount, 10);            // TalkToneItem
    // The caller owns the new instruction, hence the delete below.
    ScriptInstruction* i = set.CreateInstruction();
    EXPECT_NE(dynamic_cast<BmScriptTalkInstruction*>(i), nullptr);
    delete i;
}

TEST_F(TalkSet, HandlesCarryTheirKindAndAWrongKindReadsAsZero) {
    ASSERT_NO_FATAL_FAILURE(makeTalk());
    // TalkMakeImage with file 0: made at once, no load check.
    const int32_t image =
        runMain("int 0\nint 0\nint 0\nint 0\nint 100\nint 40\nword 0x7507\nend\n").GetInt();
    ASSERT_EQ(image & 0xFF00, 0x1000);
    // A handle holds its kind in the second byte (0x10 item, 0x20 animation) and its number in the
    // low byte; the manager searches by the number alone.
    BmTalkItem* item = BmTalkItemManager::Instance()->SearchItem(uint8_t(image & 0xFF));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(runMain("int " + std::to_string(image) + "\nint 8\nword 0x752a\nend\n").GetInt(), 1);
    // With argument 8 the pivot lands at (100, 40), the last two values given to TalkMakeImage.
    EXPECT_EQ(item->State().pivot.x, 100.0f);
    EXPECT_EQ(item->State().pivot.y, 40.0f);
    const int32_t anime = runMain("int " + std::to_string(image) +
                                  "\nint 30\nint 40\nint 0\nint 0\nword 0x7514\nend\n")
                              .GetInt();
    EXPECT_EQ(anime & 0xFF00, 0x2000);
    ErrorDialogClear();
    // An item handle where an animation handle belongs.
    EXPECT_EQ(runMain("int 0x1005\nint 0\nword 0x751d\nend\n").GetInt(), 1);
    EXPECT_EQ(ErrorDialogLastCode(), 8105);
    EXPECT_STREQ(ErrorDialogLastText(), "4101 is not unique.");
    EXPECT_EQ(item->State().translate.x, 0.0f);  // anime 0 is no anime
    EXPECT_EQ(runMain("int " + std::to_string(anime) + "\nint 0\nword 0x751d\nend\n").GetInt(), 1);
    EXPECT_EQ(item->State().translate.x, 30.0f);  // duration 0: there at once
    // Commands 0x752c and 0x752d read back the item's x and y, here the animation's target (30,
    // 40).
    EXPECT_EQ(runMain("int " + std::to_string(image) + "\nword 0x752c\nend\n").GetInt(), 30);
    EXPECT_EQ(runMain("int " + std::to_string(image) + "\nword 0x752d\nend\n").GetInt(), 40);
    // The kind is right but no item has number 0xFE. The result 0xF0000000 keeps "no such item"
    // apart from a real position of 0.
    EXPECT_EQ(runMain("int 0x10FE\nword 0x752c\nend\n").GetInt(), int32_t(0xF0000000u));
    EXPECT_EQ(runMain("int 0\nword 0x7533\nend\n").GetInt(), 1);
    EXPECT_EQ(talk->GetHideEnabled(), 0);
}

TEST_F(TalkSet, TalkPackNamesAndFileArguments) {
    // The first number is padded to three digits, the second counts letters from 'a' (0 gives a,
    // 25 gives z), the third is padded to two digits, and a set fourth adds "_s".
    struct Case {
        int a, b, c, s;
        const char* name;
    } const cases[] = {{7, 0, 12, 1, "nc007a_12_s.ncp"},
                       {12, 1, 3, 0, "nc012b_03.ncp"},
                       {123, 25, 99, 0, "nc123z_99.ncp"}};
    for (const Case& c : cases) {
        const ScriptValue v =
            runMain("int " + std::to_string(c.a) + "\nint " + std::to_string(c.b) + "\nint " +
                    std::to_string(c.c) + "\nint " + std::to_string(c.s) + "\nword 0x750d\nend\n");
        EXPECT_STREQ(v.GetText(), c.name);
    }
    // Building names worked without a talk system. It is made here so that the 0 below comes from
    // the bad argument and not from a missing system.
    ASSERT_NO_FATAL_FAILURE(makeTalk());
    // A file name that is no text finishes at once with 0.
    EXPECT_EQ(runMain("int 5\nword 0x7500\nend\n").GetInt(), 0);
    EXPECT_EQ(talk->GetListCount(0), 0);
}

TEST_F(TalkSet, WithoutATalkSystemNothingIsCalled) {
    std::string log;
    ScriptValue made;
    log = capture(
        [&] { made = runMain("int 0\nint 0\nint 0\nint 0\nint 10\nint 10\nword 0x7507\nend\n"); });
    EXPECT_NE(log.find("[InitData]!failed! not created"), std::string::npos) << log;
    // The item kind with number 0: a handle that names no item. The animation command below
    // likewise gives a bare 0x2000.
    EXPECT_EQ(made.GetInt(), 0x1000);
    EXPECT_EQ(runMain("word 0x751b\nend\n").GetInt(), 0x2000);
    EXPECT_EQ(runMain("int 0x1001\nword 0x752c\nend\n").GetInt(), int32_t(0xF0000000u));
    EXPECT_EQ(runMain("word 0x7511\nend\n").GetInt(), 1);
    // The name is a proper text this time, so the 0 is due to the absent talk system; the command
    // gives up instead of waiting for a load.
    EXPECT_EQ(runMain("str \"nc000a_00.ncp\"\nword 0x7500\nend\n").GetInt(), 0);
}

TEST_F(TalkSet, WaitDeleteContainerTakesTwoFrames) {
    ASSERT_NO_FATAL_FAILURE(makeTalk());
    const int32_t bin = rig->load("module main\nword 0x752e\nend\n");
    ScriptProcess* p = rig->start(bin);
    ASSERT_NE(p, nullptr);
    // Even with nothing to delete, the first frame leaves the command waiting and the second one
    // ends it.
    rig->system->RunProcess(p);
    EXPECT_FALSE(p->Has(ScriptProcess::kEnded));
    rig->system->RunProcess(p);
    EXPECT_TRUE(p->Has(ScriptProcess::kEnded));
    EXPECT_EQ(p->returnValue.GetInt(), 1);
}

}  // namespace
