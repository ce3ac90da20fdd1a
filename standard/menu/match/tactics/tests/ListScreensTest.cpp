#include "standard/menu/match/tactics/ListScreens.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/menu/match/tactics/tests/TacticsScreenTestSupport.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sys/InputManager.h"
#include "tools/stdfixtures/MatchPackFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

class ListScreenTest : public TacticsScreenTest {
  protected:
    void SetUp() override {
        TacticsScreenTest::SetUp();
        AddLoadedFile(200, stdfix::trialMenuPack(200), true);
        AddLoadedFile(153, stdfix::conditionIconPack(), true);
        // List 0 of both copies: slots 0..9 with gaps at positions 2 and 5.
        for (SquadRecord* s : {&work_, &reference_}) {
            int32_t* list = sim_active_lineup(*s).order_lists[0];
            const int32_t entries[12] = {3, 1, -1, 4, 0, -1, 6, 2, 9, 7, 8, 5};
            for (int32_t j = 0; j < 23; ++j) {
                list[j] = j < 12 ? entries[j] : -1;
            }
        }
    }
    std::vector<int32_t> Valid(const SquadRecord& s) {
        std::vector<int32_t> out;
        for (int32_t v : sim_active_lineup(s).order_lists[0]) {
            if (v >= 0 && v < 23) {
                out.push_back(v);
            }
        }
        return out;
    }
    ListPlayerScreen* OpenedList() {
        ListPlayerScreen* s = MakeOwned<ListPlayerScreen>();
        Start(*s);
        s->SetSquads(&work_, &reference_);
        EXPECT_TRUE(Until(*s, 3));
        return s;
    }
    SquadRecord reference_ = sim_state().own.squad;
};

TEST_F(ListScreenTest, OnlyValidMembersGetRowsRankedByTheReferenceList) {
    // A member missing from the reference shows the count of its valid entries (10).
    sim_active_lineup(reference_).order_lists[0][11] = -1;
    ListPlayerScreen* s = OpenedList();
    const int32_t slots[10] = {3, 1, 4, 0, 6, 2, 9, 7, 8, 5};
    const int32_t positions[10] = {0, 1, 3, 4, 6, 7, 8, 9, 10, 11};
    for (int32_t r = 0; r < 10; ++r) {
        EXPECT_EQ(s->SlotAtRow(r), slots[r]) << r;
        EXPECT_EQ(s->MapAt(r).position, positions[r]) << r;
        EXPECT_EQ(s->RankOfSlot(slots[r]), r < 9 ? r + 1 : 9) << r;
    }
    EXPECT_EQ(s->SlotAtRow(10), -1);
    EXPECT_EQ(s->SlotAtRow(23), -1);
    EXPECT_EQ(s->control.GetEntryCount(), 10);
    Free(s);
}

TEST_F(ListScreenTest, APickedMemberIsDraggedStepByStepAndDroppedOrTakenBack) {
    ListPlayerScreen* s = OpenedList();
    Press(*s, {kPadCircle});
    EXPECT_EQ(s->Picked(), 0);
    EXPECT_EQ(s->PickOrigin(), 0);
    EXPECT_EQ(s->MarkerAnimation(3), 0x10007);
    // The controller takes the answered pick back to let the cursor drag it.
    ASSERT_TRUE(Until(*s, 4));
    s->ResetDecision();
    for (int32_t n = 0; n < 5; ++n) {
        Repeat(*s, kPadDown);
    }
    EXPECT_EQ(s->Picked(), 5);
    EXPECT_EQ(s->LastRow(), 5);
    // The members of rows 1-5 moved up by one; the gaps stay where they were.
    EXPECT_EQ(Valid(work_), (std::vector<int32_t>{1, 4, 0, 6, 2, 3, 9, 7, 8, 5}));
    EXPECT_EQ(sim_active_lineup(work_).order_lists[0][2], -1);
    EXPECT_EQ(sim_active_lineup(work_).order_lists[0][5], -1);
    EXPECT_EQ(Valid(reference_), (std::vector<int32_t>{3, 1, 4, 0, 6, 2, 9, 7, 8, 5}));
    // Cancelling takes it back to its row without answering.
    Repeat(*s, kPadCross);
    EXPECT_EQ(s->Picked(), 0);
    EXPECT_EQ(s->control.GetCursor(), 0);
    EXPECT_EQ(s->GetDecidedIndex(), -1);
    EXPECT_EQ(Valid(work_), Valid(reference_));
    // Dragged again and dropped: the new order stays and the pick ends.
    for (int32_t n = 0; n < 2; ++n) {
        Repeat(*s, kPadDown);
    }
    Press(*s, {kPadCircle});
    EXPECT_EQ(s->Picked(), -1);
    EXPECT_EQ(s->LastRow(), 2);
    EXPECT_EQ(s->MarkerAnimation(3), 24);
    EXPECT_EQ(Valid(work_), (std::vector<int32_t>{1, 4, 3, 0, 6, 2, 9, 7, 8, 5}));
    // Reverting copies the reference list back.
    s->Revert();
    EXPECT_EQ(Valid(work_), Valid(reference_));
    EXPECT_EQ(s->SlotAtRow(0), 3);
    Free(s);
}

TEST_F(ListScreenTest, TheTabsNameTheirLists) {
    for (int32_t t = 0; t < 5; ++t) {
        EXPECT_EQ(ListTabScreen::ListOfTab(t), t);
    }
    EXPECT_EQ(ListTabScreen::ListOfTab(5), 5);
    EXPECT_EQ(ListTabScreen::ListOfTab(-1), 5);
    ListTabScreen* tabs = MakeOwned<ListTabScreen>();
    ASSERT_TRUE(Opened(*tabs));
    EXPECT_EQ(tabs->control.CellCount(), 5);
    Repeat(*tabs, kPadR);
    EXPECT_EQ(tabs->control.GetCursor(), 1);
    Free(tabs);
}

TEST_F(ListScreenTest, RowsShowTheSmallConditionIconOfTheirMembers) {
    // "condition_icon_S": items 0, 9, 18, 27 by line; a member who is out (status 2) plays his
    // line's level-9 animation (7, 16, 25, 34), one with flag bit 18 the level-5 one (3, 12,
    // 21, 30) unless the condition flag leaves such flags out.
    struct Case {
        int32_t slot, position, status;
        uint32_t flags;
        int32_t animation;
    };
    const Case cases[] = {{3, 0, 2, 0, 7},   {1, 2, 2, 0, 16},        {4, 5, 2, 0, 25},
                          {0, 11, 2, 0, 34}, {6, 1, 0, 1u << 18, 12}, {2, 10, 0, 1u << 18, 30}};
    for (const Case& c : cases) {
        SquadMember& m = work_.members[c.slot];
        m.position = c.position;
        m.status = c.status;
        m.flags = c.flags;
    }
    ListPlayerScreen* s = OpenedList();
    for (const Case& c : cases) {
        EXPECT_EQ(s->ConditionAnimation(c.slot), c.animation) << c.slot;
    }
    Free(s);
    s = MakeOwned<ListPlayerScreen>();
    Start(*s);
    s->SetConditionFlag(1);
    s->SetSquads(&work_, &reference_);
    EXPECT_NE(s->ConditionAnimation(6), 12);
    EXPECT_EQ(s->ConditionAnimation(3), 7);
    Free(s);
}

}  // namespace
