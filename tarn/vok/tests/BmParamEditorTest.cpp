/*
 * Drives the parameter editor's debug menu with simulated pad input and checks both the menu items
 * and the raw bytes they write. The fixture adds a task system, an owner task and an open editor
 * to the game-info fixture, then steers the menu through its context, which holds the active page
 * and the focused item. A test selects an entry, often presets its value, and runs one frame with
 * a button set so that the editor acts on it. Offsets such as 7840 or 184 are positions in the
 * save data, checked directly to prove that an edit got past the menu.
 */
#include "tarn/vok/BmParamEditor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/vok/DebugMenu.h"
#include "tarn/vok/DebugSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

// Copies the bytes instead of casting the pointer, so the offset needs no alignment. The value is
// read in the host's byte order.
int32_t rd32(const uint8_t* p, uint32_t at) {
    int32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}

// The editor's menu driven frame by frame through the debug walk.
class BmParamEditorTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        sys_ = new TaskSystem();
        owner_ = new Task(sys_);
        editor_ = new BmParamEditor(owner_);
        editor_->Open();
        root_ = editor_->GetRoot();
        // A failure here ends SetUp and the test body is skipped, so ctx_ is not used while null.
        ASSERT_NE(root_, nullptr);
        ctx_ = root_->GetContext();
        frame();  // the tree's first update takes no input
    }
    void TearDown() override {
        // Only the task system is deleted, as the owner and editor were created beneath it. It
        // goes before the base fixture, the reverse of SetUp.
        delete sys_;
        GameInfoTestBase::TearDown();
    }
    // The parameters run repeat, pressed, held, while DebugPadState is filled as held, pressed,
    // repeat. The pad is reset after the update, so a button lasts for exactly one frame.
    void frame(uint32_t repeat = 0, uint32_t pressed = 0, uint32_t held = 0) {
        editor_->Pad() = DebugPadState{held, pressed, repeat};
        sys_->RunDebugUpdate();
        sys_->Cleanup();
        editor_->Pad() = DebugPadState{};
    }
    // Enters entry `index` of the active page.
    DebugMenu* enter(int32_t index) {
        // The first frame delivers the decide button, and the second, without input, lets the
        // newly entered page update before the caller inspects it.
        ctx_->active->Select(index);
        frame(0, kDebugPadDecide);
        frame();
        return ctx_->active;
    }
    // Moves the focus without running a frame, so nothing is edited until the caller sends input.
    DebugMenuItem* select(int32_t index) {
        ctx_->active->Select(index);
        return ctx_->focus;
    }
    void back() { frame(0, kDebugPadBack); }

    TaskSystem* sys_ = nullptr;
    Task* owner_ = nullptr;
    BmParamEditor* editor_ = nullptr;
    DebugMenu* root_ = nullptr;
    DebugMenuContext* ctx_ = nullptr;
};

TEST_F(BmParamEditorTest, RootListsThePagesAndHeapReports) {
    const char* labels[] = {"Game Info",
                            "Class",
                            "Game Rule",
                            "Member List",
                            "Job List",
                            "Mission",
                            "--------------------",
                            "Print Heap Status",
                            "Print Heap Block"};
    int32_t n = 0;
    for (DebugMenuItem* i = root_->GetFirstChildItem(); i; i = i->GetNextItem(), ++n) {
        // Counting goes on past the ninth item without reading beyond the labels, so a surplus
        // entry shows up as a wrong total below.
        if (n < 9) {
            EXPECT_STREQ(i->GetLabel(), labels[n]);
        }
    }
    EXPECT_EQ(n, 9);
    EXPECT_EQ(ctx_->originX, 1);
    EXPECT_EQ(ctx_->originY, 1);
    ASSERT_NE(root_->FindById(1), nullptr);
    // The separator line takes index 6, which puts the two heap reports at 7 and 8.
    select(7);
    const std::string out = capture([&] { frame(0, kDebugPadDecide); });
    EXPECT_NE(out.find("---- DEFAULT ----"), std::string::npos) << out;
    EXPECT_NE(out.find("    total: "), std::string::npos);
    EXPECT_NE(out.find("use_count: "), std::string::npos);
    EXPECT_NE(out.find("------------------------"), std::string::npos);
    // Lines with "Code:0x" belong to the block listing alone, which tells the two reports apart.
    EXPECT_EQ(out.find("Code:0x"), std::string::npos);
    select(8);
    const std::string blocks = capture([&] { frame(0, kDebugPadDecide); });
    EXPECT_NE(blocks.find("Code:0x"), std::string::npos) << blocks;
}

TEST_F(BmParamEditorTest, GraphicsHeapsAreReportedUnderTheirNames) {
    // Without the graphics system neither heap exists and nothing is printed.
    select(7);
    // The item's value chooses the heap to report: 5 is the object heap and 6 the texture heap, as
    // the cases below confirm.
    ctx_->focus->SetValue(DebugValue::Int(5));
    EXPECT_EQ(capture([&] { frame(0, kDebugPadDecide); }).find("----"), std::string::npos);
    YqInstallGraphicsHooks();
    SvLinkObjectLayer();
    SvLinkTextureLayer();
    const SvSystemConfig config{{480, 272, 3, 256, 1, 0x426FC28F, 1, 0x20000, 0x30000, 1024,
                                 0x10000, 0x40000, 0x10000, 0x10000, 256, 256}};
    tarnfix::GuestBuffer block(SvSystemGetWorkSize(&config));
    ASSERT_EQ(SvSystemInit(&config, block.data()), 1);
    struct Case {
        int32_t entry;
        const char* title;
        uint32_t managed;
    };
    // The expected sizes are read from the live heaps, so this list can be built only after
    // SvSystemInit has succeeded.
    for (const Case& c :
         {Case{5, "---- UF OBJ ----", SvGetObjectHeap()->GetArea()->managedSize},
          Case{6, "---- UF TEX ----", SvGetTextureHeap()->GetArea()->managedSize}}) {
        select(7);
        ctx_->focus->SetValue(DebugValue::Int(c.entry));
        const std::string out = capture([&] { frame(0, kDebugPadDecide); });
        EXPECT_NE(out.find(c.title), std::string::npos) << out;
        char total[64];
        // The number is right-aligned in ten columns, so 131072 is preceded by four extra spaces.
        // Matching the whole string checks the layout as well as the size.
        std::snprintf(total, sizeof total, "    total: %10d", int(c.managed));
        EXPECT_NE(out.find(total), std::string::npos) << out;
    }
    // The system shuts down while both layers are still linked. They are unlinked afterwards so
    // that later tests start without them.
    SvSystemTerm();
    SvSetObjectLayer(nullptr);
    SvSetTextureLayer(nullptr);
}

TEST_F(BmParamEditorTest, ClassMoneyIsCappedAndMaxWritesTheCap) {
    uint8_t* army = BmGetArmyInfo()->GetSave();
    // This is 999 below the cap, so the enlarged step has to be cut short at 99999999.
    const int32_t nearCap = 99999000;
    std::memcpy(army + 7840, &nearCap, 4);
    DebugMenu* page = enter(1);
    ASSERT_STREQ(page->GetLabel(), "Class");
    DebugMenuItem* money = select(0);
    EXPECT_EQ(money->GetValue().GetInt(), 99999000);
    frame(kDebugPadRight, 0, kDebugPadTimes100);
    EXPECT_EQ(rd32(army, 7840), 99999999);
    // Clears both words, at 7840 and 7844, so that each of the two entries selected next has to
    // write its own cap.
    std::memset(army + 7840, 0, 8);
    select(1);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(rd32(army, 7840), 99999999);
    select(3);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(rd32(army, 7844), 99999999);
    DebugMenuItem* leaders = select(4);
    // Presetting an item and stepping right is the pattern used throughout: 7 becomes 8, and the
    // step carries the result into the save byte.
    leaders->SetValue(DebugValue::Int(7));
    frame(kDebugPadRight);
    EXPECT_EQ(army[7849], 8);
    back();
    EXPECT_EQ(ctx_->active, root_);
    EXPECT_EQ(page->GetFirstChildItem(), nullptr);  // leaving destroys the items
}

TEST_F(BmParamEditorTest, DevelopAllAndBlueprints) {
    // The weapon record carries index 40 and maximum level 2, and the body part record carries
    // index 7. The checks below use these numbers, with neighbours 41 and 8 as the entries that
    // must stay untouched.
    load({R("BmQzWeaponInfo", 128).i16(82, 40).i8(120, 2),
          R("BmQzVehiclePartsTypeInfo", 4).i32(0, 0), R("BmQzVehiclePartsBodyInfo", 72).i16(4, 7)});
    uint8_t blueprint = 0;
    gi_->blueprints[3].save = &blueprint;
    // The blueprint borrows the weapon's record and gets a local byte as its save area, so the
    // result can be read without knowing a save offset.
    gi_->blueprints[3].record = gi_->weapons[40].record;
    enter(1);
    select(5);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(blueprint & 1, 1);
    select(6);
    frame(0, kDebugPadDecide);
    BmWeaponEntry* w = BmGetWeaponEntry(40);
    // Levels 0 to 2 inclusive are filled, so a maximum level of 2 means three obtained levels.
    for (int level = 0; level <= 2; ++level) {
        EXPECT_EQ(w->IsObtained(level), 1) << level;
        EXPECT_EQ(w->GetStock(level), 99) << level;
    }
    EXPECT_EQ(w->IsObtained(3), 0);  // past the weapon's maximum level
    EXPECT_EQ(BmGetVehicleParts(7)->IsObtained(9), 1);
    EXPECT_EQ(BmGetVehicleParts(8)->IsObtained(0), 0);  // no record: left alone
    EXPECT_EQ(BmGetWeaponEntry(41)->IsObtained(0), 0);
    // The slot still points at the local byte, so it is emptied before that byte goes out of
    // scope.
    gi_->blueprints[3] = BmSavedSlot{};
}

TEST_F(BmParamEditorTest, GameRuleShowsSuppressedBitsOffAndWritesBits) {
    uint8_t* save = gi_->GetSaveArea();
    gi_->SetWord(184, 0x4);  // "Order" (bit 2) set in the save area
    // The mask covers the very bit set above, so the item must read 0 although the saved bit is
    // on.
    gi_->slg.battleInfo.suppressMask = 0x4;
    DebugMenu* page = enter(2);
    ASSERT_STREQ(page->GetLabel(), "Game Rule");
    EXPECT_STREQ(page->FindById(303)->GetLabel(), "Order");
    EXPECT_EQ(page->FindById(303)->GetValue().GetInt(), 0);
    gi_->slg.battleInfo.suppressMask = 0;
    // Items pick up the changed mask on the next update, hence a frame without input before the
    // value is read.
    frame();
    EXPECT_EQ(page->FindById(303)->GetValue().GetInt(), 1);
    select(2);  // "Flash Potential": bit 4
    frame(kDebugPadRight);
    // Bit 4 joins the existing bit 2, 0x10 | 0x04 = 0x14, which shows that switching one rule on
    // keeps the others.
    EXPECT_EQ(rd32(save, 184), 0x14);
    select(8);
    frame(kDebugPadRight);
    EXPECT_EQ(gi_->developIgnoreChapter, 1);
}

TEST_F(BmParamEditorTest, JobLevelsStopAt49AndAllMaxLevel) {
    DebugMenu* list = enter(4);
    ASSERT_STREQ(list->GetLabel(), "Job List");
    DebugMenu* scout = enter(0);
    ASSERT_STREQ(scout->GetLabel(), "Scout");
    BmJobEntry* job = BmGetJob(0, 0);
    DebugMenuItem* level = select(0);
    // The item already stands at the top level, so the step right must leave 49 and not store 50.
    // The experience item below is checked at its limit of 100000 in the same way.
    level->SetValue(DebugValue::Int(49));
    frame(kDebugPadRight);
    EXPECT_EQ(rd32(job->save, 0), 49);
    DebugMenuItem* exp = select(1);
    exp->SetValue(DebugValue::Int(100000));
    frame(kDebugPadRight);
    EXPECT_EQ(rd32(job->save, 4), 100000);
    // Goes back from the job's page to the list, where entry 7 is the command for all jobs.
    back();
    select(7);
    EXPECT_STREQ(ctx_->focus->GetLabel(), "All Max Level");
    frame(0, kDebugPadDecide);
    for (int32_t j = 0; j < 6; ++j)
        EXPECT_EQ(rd32(BmGetJob(0, j)->save, 0), 49) << j;
}

TEST_F(BmParamEditorTest, JobLevelAlsoSetsTheJobsMembersButAllMaxLevelDoesNot) {
    load({R("BmQzCountryInfo", 8).i32(0, 0), R("BmQzJobInfo", 256).i32(0, 0).i32(4, 0).i16(228, -1),
          R("BmQzArmsKindInfo", 144)
              .i32(0, 0)
              .i32(12, 0)
              .i32(16, 0)
              .i32(20, 5)
              .i16(56, -1)
              .i16(58, -1)
              .i16(60, -1)
              .i16(62, -1)
              .i16(64, -1),
          R("BmQzCharacterInfo", 64).i32(0, 5).i32(40, 0)});
    // The member is added after its records are loaded, and the level edit below is then followed
    // into it.
    BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    ASSERT_NE(m, nullptr);
    enter(4);
    enter(0);
    select(0)->SetValue(DebugValue::Int(20));
    frame(kDebugPadRight);
    // 20 stepped right is 21, and the member takes that same number from the edit of its job.
    EXPECT_EQ(m->GetLevel(), 21);
    back();
    select(7);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(rd32(BmGetJob(0, 0)->save, 0), 49);
    // The job's saved level has moved to 49 while the member keeps 21, so the bulk command writes
    // the jobs only.
    EXPECT_EQ(m->GetLevel(), 21);
}

TEST_F(BmParamEditorTest, MissionRecordItemsFollowTheChosenMission) {
    // Static, so the pointer placed in the mission slot stays valid after the test body ends.
    static const uint8_t kRecord[8] = {};
    gi_->missions[3].record = kRecord;
    DebugMenu* page = enter(5);
    ASSERT_STREQ(page->GetLabel(), "Mission");
    EXPECT_EQ(page->CountItems(), 2);  // mission 0 has no record
    select(0);
    frame(0, kDebugPadDecide);  // ignored
    // Mission 3 has a record but is not the chosen one yet, so its save must still be zero after
    // the button press.
    EXPECT_EQ(rd32(gi_->missions[3].save, 0), 0);
    DebugMenuItem* id = select(1);
    id->SetValue(DebugValue::Int(3));
    // The page rebuilds during an update: five record items join the two permanent ones, which
    // makes seven.
    frame();
    ASSERT_EQ(page->CountItems(), 7);
    EXPECT_STREQ(page->FindById(406)->GetLabel(), "Best Clear Rank");
    uint8_t* s = gi_->missions[3].save;
    s[7] = 0xFF;  // no rank yet shows as "C"
    frame();
    EXPECT_STREQ(page->FindById(406)->GetText(), "C");
    // The same entry that was ignored for mission 0 now acts, writing 99 to the first word and
    // replacing the 0xFF rank with 0.
    select(0);
    frame(0, kDebugPadDecide);
    EXPECT_EQ(rd32(s, 0), 99);
    EXPECT_EQ(s[7], 0);
    id->SetValue(DebugValue::Int(4));
    // Mission 4 has no record, so the five extra items are removed again and two remain.
    frame();
    EXPECT_EQ(page->CountItems(), 2);
}

TEST_F(BmParamEditorTest, MemberPagesEditTheMemberUntilItLeaves) {
    load({R("BmQzCountryInfo", 8).i32(0, 0), R("BmQzJobInfo", 256).i32(0, 0).i32(4, 0).i16(228, -1),
          R("BmQzArmsKindInfo", 144)
              .i32(0, 0)
              .i32(12, 0)
              .i32(16, 0)
              .i32(20, 5)
              .text(24, "Rifleman")
              .i16(56, -1)
              .i16(58, -1)
              .i16(60, -1)
              .i16(62, -1)
              .i16(64, -1),
          R("BmQzCharacterInfo", 64).i32(0, 5).text(28, "Welkin").i32(40, 0)});
    BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    ASSERT_NE(m, nullptr);
    // The path is member list, then its fourth group, then the first member in that group. The
    // group is labelled "Scout" although the loaded arms kind record carries a different text.
    enter(3);
    EXPECT_STREQ(enter(3)->GetLabel(), "Scout");
    DebugMenu* page = enter(0);
    ASSERT_STREQ(page->GetLabel(), "Welkin");
    select(1)->SetValue(DebugValue::Int(4));
    frame(kDebugPadRight);
    EXPECT_EQ(m->GetState(), 5);
    DebugMenuItem* profile = select(2);
    profile->SetValue(DebugValue::Int(3));
    frame(kDebugPadRight);
    // The save byte is read as signed, and the step takes the preset 3 to 4.
    EXPECT_EQ(static_cast<int8_t>(m->Char().GetCharacter()->save[28]), 4);

    DebugMenu* credit = enter(4);
    ASSERT_STREQ(credit->GetLabel(), "Credit");
    select(0)->SetValue(DebugValue::Int(20));  // no counter 20: shows 0, edits nothing
    select(3);
    frame(0, kDebugPadDecide);
    // Counter 19 is the last one, as 20 does not exist, so finding 99 there shows that the command
    // reached the end of the range.
    EXPECT_EQ(m->Char().GetCharacter()->GetCounter(19), 99);
    select(1)->SetValue(DebugValue::Int(50));
    frame(kDebugPadRight);
    // With counter 20 chosen there is nothing to store the 50 in, so the item falls back to 0.
    EXPECT_EQ(credit->FindById(701)->GetValue().GetInt(), 0);
    back();

    // The member leaves the army: its page empties on the next refresh.
    m->BindSaveSlice(m->GetSave(), m->GetList());
    frame();
    EXPECT_EQ(page->CountItems(), 0);
}

TEST_F(BmParamEditorTest, TheDebugSystemOwnsOneEditor) {
    // The fixture's editor has to go first, so that GetInstance finds the one made by the debug
    // system. From here on owner_, editor_, root_ and ctx_ dangle and must not be used; the new
    // sys_ is deleted by TearDown.
    delete sys_;
    sys_ = new TaskSystem();
    Task* root = new Task(sys_);
    auto* ds = new DebugSystem(root);
    BmParamEditor* child = BmParamEditor::GetInstance();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParent(), ds);
    EXPECT_EQ(child->GetRoot(), nullptr);  // the menu opens only on the "PARAM" focus
}

TEST_F(BmParamEditorTest, TheOpenMenuPrintsInEnvironmentThree) {
    kdtest::setEnvConfig();
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    auto* server = new EnvServer(owner_);
    SvEnv* game = server->GetRoot(1);
    SvSetCurrentEnv(game);
    editor_->DebugDrawBegin();
    // Begin switches to root 3 of the server, and End must bring back the environment that was
    // current before it, here root 1.
    EXPECT_EQ(SvGetCurrentEnv(), server->GetRoot(3));
    editor_->DebugDrawEnd();
    EXPECT_EQ(SvGetCurrentEnv(), game);
    // Closed, the editor leaves the environment alone.
    editor_->Close();
    editor_->DebugDrawBegin();
    EXPECT_EQ(SvGetCurrentEnv(), game);
    editor_->DebugDrawEnd();
    EXPECT_EQ(SvGetCurrentEnv(), game);
    // The current environment belongs to the server, so it is unset before the server is deleted.
    // The object manager is destroyed last.
    SvSetCurrentEnv(nullptr);
    delete server;
    SvObjectManager::Destroy();
}

}  // namespace
