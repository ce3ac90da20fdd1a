/*
 * Checks the boot selectors by building one, giving it a frame to fill in its entries, setting
 * entries by id and pressing decide on a later frame. The choices are then read back through the
 * selector's getters or, for the arms kind, from the save data of an army member. Selectors are
 * made under one owner task, and loops that build several kill each one and run the cleanup before
 * the next.
 */
#include "tarn/vok/SlgBootSelectors.h"

#include <gtest/gtest.h>

#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/yq/YqTag.h"

namespace {

class SlgBootSelectorsTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        sys_ = new TaskSystem();
        owner_ = new Task(sys_);
    }
    void TearDown() override {
        delete sys_;
        GameInfoTestBase::TearDown();
    }
    // A template, so that both selector types can be stepped. The pad state is replaced on each
    // call and stays in place after the step.
    template <class Menu>
    void frame(Menu* menu, uint32_t repeat = 0, uint32_t pressed = 0) {
        menu->Pad() = DebugPadState{0, pressed, repeat};
        menu->Step();
    }
    TaskSystem* sys_ = nullptr;
    Task* owner_ = nullptr;
};

TEST_F(SlgBootSelectorsTest, AMissionWithoutGameInformationNeedsATestMission) {
    static const uint8_t kRecord[8] = {};
    // Mission 3 is the only one given a record. So 2 without a test mission is refused, 3 is
    // accepted, and 2 with test mission 0 is accepted, since 0 is a real test id and only -1
    // stands for none.
    gi_->missions[3].record = kRecord;
    struct Case {
        int32_t mission, test;
        bool accepted;
    };
    for (const Case& c : {Case{2, -1, false}, Case{3, -1, true}, Case{2, 0, true}}) {
        auto* s = new SlgMissionSelector(owner_);
        EXPECT_EQ(*s->TagWord(), YqMakeTag("SDMS"));
        frame(s);  // builds the entries; the first update takes no input
        ASSERT_EQ(s->CountItems(), 9);
        EXPECT_STREQ(s->ItemAt(1)->GetLabel(), "Skip Briefing");
        EXPECT_STREQ(s->ItemAt(2)->GetLabel(), "Test Mission Id");
        s->FindById(1)->SetValue(DebugValue::Int(c.mission));
        s->FindById(2)->SetValue(DebugValue::Int(c.test));
        s->FindById(5)->SetValue(DebugValue::Int(1));
        s->Select(0);
        frame(s, 0, kDebugPadDecide);
        EXPECT_EQ(s->IsDone(), c.accepted ? 1 : 0) << c.mission << "/" << c.test;
        if (c.accepted) {
            EXPECT_EQ(s->GetMissionId(), c.mission);
            EXPECT_EQ(s->GetTestMissionId(), c.test);
            EXPECT_EQ(s->GetSkipBriefing(), 1);  // initially ON
            EXPECT_EQ(s->GetIgnoreMapDatabase(), 0);
            EXPECT_EQ(s->GetIgnoreAiGrid(), 1);
        } else {
            // A refused decision leaves the mission id unset, although the entry itself holds 2.
            EXPECT_EQ(s->GetMissionId(), -1);
        }
        s->Kill();
        sys_->Cleanup();
    }
    // The shared label lists are built once.
    EXPECT_EQ(SlgBootSelectorListBuilds(), 1);
}

TEST_F(SlgBootSelectorsTest, ListsOfArmsKindsAndTankParts) {
    auto* s = new SlgMissionSelector(owner_);
    frame(s);
    struct Case {
        int32_t id;
        int32_t count;
        const char* last;
        int32_t lastValue;
    };
    // SetValue takes an index but GetValue returns the value stored at it. For id 6 the last
    // index, 35, holds 34; for id 7 the last index, 12, holds 31, so a value cannot be worked out
    // from its index.
    for (const Case& c : {Case{6, 36, "EG_ExpSwd", 34}, Case{7, 13, "am12", 31},
                          Case{8, 11, "sd10", 41}, Case{9, 11, "bp10", 51}}) {
        auto* list = static_cast<DebugSelectItem*>(s->FindById(c.id));
        ASSERT_EQ(list->GetEntryCount(), c.count) << c.id;
        EXPECT_EQ(list->GetValue().GetInt(), -1);  // "default" / "-1" first
        list->SetValue(DebugValue::Int(c.count - 1));
        EXPECT_STREQ(list->GetText(), c.last);
        EXPECT_EQ(list->GetValue().GetInt(), c.lastValue);
    }
}

TEST_F(SlgBootSelectorsTest, TheArmsKindOfCharacterOneIsSetUnlessDefault) {
    static const uint8_t kRecord[8] = {};
    // No mission is chosen in this test, so mission 0 gets the record that lets the decision
    // through.
    gi_->missions[0].record = kRecord;
    load({R("BmQzCountryInfo", 8).i32(0, 0), R("BmQzJobInfo", 256).i32(0, 0).i32(4, 0).i16(228, -1),
          R("BmQzArmsKindInfo", 144)
              .i32(0, 0)
              .i32(12, 0)
              .i32(16, 0)
              .i32(20, 1)
              .text(24, "Rifleman")
              .i16(56, -1)
              .i16(58, -1)
              .i16(60, -1)
              .i16(62, -1)
              .i16(64, -1),
          R("BmQzCharacterInfo", 64).i32(0, 1).text(28, "Orwen").i32(40, 0)});
    // The 0 is not the character id: the member added has id 1, the one the selector's arms kind
    // applies to.
    BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetCharId(), 1);
    struct Case {
        int32_t index;  // in the arms-kind list
        int32_t armsKind;
    };
    // Index 0 holds -1, so index 3 means arms kind 2. The member is shared by the passes, which is
    // why the last one, on default, still finds the 2 written before it.
    for (const Case& c : {Case{0, 0}, Case{3, 2}, Case{0, 2}}) {
        auto* s = new SlgMissionSelector(owner_);
        frame(s);
        s->FindById(6)->SetValue(DebugValue::Int(c.index));
        s->Select(0);
        frame(s, 0, kDebugPadDecide);
        ASSERT_TRUE(s->IsDone());
        EXPECT_EQ(m->GetSave()->armsKind, c.armsKind) << c.index;
        s->Kill();
        sys_->Cleanup();
    }
}

TEST_F(SlgBootSelectorsTest, TheModeSelectorTakesItsFirstDecision) {
    auto* m = new SlgMatchingModeSelector(owner_);
    frame(m);
    EXPECT_STREQ(m->GetLabel(), "Matching Mode Selector");
    m->Select(1);
    frame(m, 0, kDebugPadDecide);
    EXPECT_EQ(m->IsDone(), 1);
    EXPECT_EQ(m->IsServerChosen(), 0);
    // Entry 0 is the server choice. Deciding on it now must not replace the first decision, made
    // on entry 1.
    m->Select(0);
    frame(m, 0, kDebugPadDecide);  // later decisions are ignored
    EXPECT_EQ(m->IsServerChosen(), 0);
    auto* server = new SlgMatchingModeSelector(owner_);
    frame(server);
    // Without a Select the cursor is on the first entry, so this decides for the server.
    frame(server, 0, kDebugPadDecide);
    EXPECT_EQ(server->IsServerChosen(), 1);
}

}  // namespace
