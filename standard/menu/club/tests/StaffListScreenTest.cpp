#include "standard/menu/club/StaffListScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_squad.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvPart.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace {

class StaffList : public ::testing::Test {
  protected:
    void SetUp() override {
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 200, stdfix::trialMenuPack(200)));
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id == 155) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
    }
    // `n` offers, scouts after the first three managers (ids 1.., costs 100 x i, the fourth
    // free), in a started list of the mode.
    void Run(int32_t n, int32_t kind, int32_t hideYears,
             const std::function<void(StaffListScreen&)>& body) {
        RunInApp([&](AppSystem& app) {
            app.Frame();
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapInstance), 0);
            // A plain task holds the screen (a menu task with an empty stack ends).
            TaskBase* menu = gTaskManager->CreateTask(0, 0, nullptr);
            ASSERT_NE(menu, nullptr);
            const int32_t id = menu->AddNode<StaffListScreen>(nullptr);
            auto* list = static_cast<StaffListScreen*>(menu->FindNode(id));
            ASSERT_NE(list, nullptr);
            std::vector<StaffOffer> offers(static_cast<size_t>(n));
            for (int32_t i = 0; i < n; ++i) {
                StaffOffer& o = offers[static_cast<size_t>(i)];
                o.kind = i < 3 ? 0 : 1;
                if (o.kind == 0) {
                    sim_make_manager_entry(o.staff, 1 + i);
                } else {
                    sim_make_scout_entry(o.staff, 1 + i);
                }
                o.staff.contract_years = static_cast<uint8_t>(1 + i % 3);
                o.cost = i == 3 ? 0 : 100 * (i + 1);
            }
            list->SetMode(kind, hideYears);
            list->SetEntries(offers.data(), n);
            for (int f = 0; f < 60 && list->state != MenuScreen::kReady; ++f) {
                app.Frame();
            }
            ASSERT_EQ(list->state, MenuScreen::kReady);
            list->Start();
            body(*list);
            menu->DestroyNode(id);
            gTaskManager->DeleteTask(0, 0);
            FileRelease(common);
            app.Frame();
        });
    }
};

std::u16string Text(const StaffListScreen& list, int32_t row, int32_t box) {
    const Font* f = list.RowPart(row).TextBoxFont(box);
    return f != nullptr && f->GetText() != nullptr ? std::u16string(f->GetText()) : u"";
}

// Eleven rows fit: no scroll bar up to 11 offers, one from 12; the footer follows the last
// visible row.
TEST_F(StaffList, RowsScrollBarAndFooterFollowTheCount) {
    const struct {
        int32_t n;
        bool bar;
        int32_t footer;
    } cases[] = {{0, false, 2}, {11, false, 13}, {12, true, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Run(c.n, 1, 0, [&](StaffListScreen& list) {
            EXPECT_EQ(list.EntryCount(), c.n);
            EXPECT_EQ(list.control.GetEntryCount(), c.n);
            EXPECT_EQ(list.HasScrollBar(), c.bar);
            EXPECT_EQ(list.FooterItem(), c.footer);
        });
        SetUp();
    }
}

// Managers show the "pos_m" icon kind and scouts "pos_sc"; rows alternate between the even and
// the odd row item; a cost of 0 reads as the "none" word, and the years as a count unless hidden.
TEST_F(StaffList, RowsCarryThePersonAndTheCost) {
    Run(5, 0, 0, [&](StaffListScreen& list) {
        EXPECT_EQ(list.GetRow(0).iconKind, 5);
        EXPECT_EQ(list.GetRow(3).iconKind, 4);
        EXPECT_EQ(list.GetRow(0).personId, 1);
        EXPECT_EQ(Text(list, 0, 0), std::u16string(SysMsgTable6Text(1)));
        EXPECT_EQ(Text(list, 3, 0), std::u16string(SysMsgTable7Text(4)));
        EXPECT_EQ(Text(list, 3, 4), std::u16string(SysMsgTable4Text(32)));
        EXPECT_NE(Text(list, 2, 4), std::u16string(SysMsgTable4Text(32)));
        EXPECT_NE(Text(list, 0, 3), std::u16string(SysMsgTable4Text(31)));
        // Row 0 is built from parts item 19, row 1 from item 4: root ids 1019 and 1004.
        ASSERT_NE(list.RowPart(0).Main(), nullptr);
        EXPECT_EQ(list.RowPart(0).Main()->Root()->GetId(), 1019);
        EXPECT_EQ(list.RowPart(1).Main()->Root()->GetId(), 1004);
        // Kind 0: cancel is ignored.
        EXPECT_EQ(list.ControlFlags() & 0x8u, 0x8u);
    });
    SetUp();
    Run(2, 1, 1, [&](StaffListScreen& list) {
        EXPECT_EQ(Text(list, 0, 3), std::u16string(SysMsgTable4Text(31)));
        EXPECT_EQ(list.ControlFlags(), 0x3u);
    });
}

}  // namespace
