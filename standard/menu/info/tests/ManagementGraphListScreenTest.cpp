/*
 * Shows the four history graph lists in a small host menu and compares what each row drew with
 * hand-made records. The test fills the static blocks first, then creates and pushes the host,
 * which hands each block to its list and opens the first one. The other three stay hidden, yet
 * their rows are still worked out and can be checked. A picture and a pixel count cover the
 * visible list.
 */
#include "standard/menu/info/ManagementGraphListScreen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/ui/MenuScreen.h"

namespace {

// The four history lists with their blocks, the first of them shown and open.
class GraphHost : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void CreateScreens() override {
        AllocScreenHandles(4);
        handles[0] = AddSystemScreen<ManagementGraphListScreenA>(*this);
        handles[1] = AddSystemScreen<ManagementGraphListScreenB>(*this);
        handles[2] = AddSystemScreen<ManagementGraphListScreenC>(*this);
        handles[3] = AddSystemScreen<ManagementGraphListScreenD>(*this);
        for (int32_t k = 0; k < 4; ++k) {
            // Only a bare pointer into the static block is passed, with no length, so the blocks
            // must be filled to their full layout before the host is pushed.
            List(k)->SetRecords(blocks[k].data());
        }
    }
    // Input is attached to all four lists before they start; then all but the first are hidden.
    // The started flag is set last, because the test waits on it before it looks at any list.
    void Start() override {
        for (int32_t h : handles) {
            SetScreenInput(h, GetPadState());
        }
        StartScreens();
        for (int32_t k = 1; k < 4; ++k) {
            SetScreenFlags(handles[k], MenuScreen::kFlagHidden);
        }
        OpenScreen(handles[0]);
        started = true;
    }
    // The condition groups as (started || !AreScreensStatus(1)), so 1 is returned only when all
    // screens have reached status 1 and Start has not yet run. After that the answer stays 2.
    int32_t Update() override { return started || !AreScreensStatus(1) ? 2 : 1; }
    // Reaches the four variants through their common base. The cast gives null for a handle that
    // holds no such list, which the test checks before use.
    ManagementGraphListScreen* List(int32_t k) const {
        return dynamic_cast<ManagementGraphListScreen*>(GetScreen(handles[k]));
    }

    // Static, so that the test can fill them before a host exists.
    static std::vector<int32_t> blocks[4];
    int32_t handles[4] = {-1, -1, -1, -1};
    bool started = false;
};
std::vector<int32_t> GraphHost::blocks[4];

// A block of 50 slots of `words` words and the count.
std::vector<int32_t> Block(int32_t words, const std::vector<std::vector<int32_t>>& records) {
    // For three words a record this makes 151 integers, with record 1 at index 3 and the count at
    // 150. Words that a record leaves out stay zero. Callers must keep to 50 records of at most
    // `words` words, since the copy does not check.
    std::vector<int32_t> b(static_cast<size_t>(50 * words + 1), 0);
    for (size_t i = 0; i < records.size(); ++i) {
        for (size_t w = 0; w < records[i].size(); ++w) {
            b[i * static_cast<size_t>(words) + w] = records[i][w];
        }
    }
    b[static_cast<size_t>(50 * words)] = static_cast<int32_t>(records.size());
    return b;
}

class ManagementGraphList : public InformationTest {};

TEST_F(ManagementGraphList, RowsDrawTheirDigitsAndBarsAgainstTheScale) {
    // List A shows the sum of both values as the balance: 20000 - 5000 = 15000 in the first row,
    // 100 - 300 = -200 in the second.
    GraphHost::blocks[0] = Block(3, {{1, 20000, -5000}, {2, 100, -300}, {3, 0, 0}});
    GraphHost::blocks[1] = Block(2, {{123, 20000}, {1234, 5}});
    GraphHost::blocks[2] = Block(3, {{7, 40, 3}, {8, 10, 6}});
    GraphHost::blocks[3] = Block(3, {});
    RunInApp([&](AppSystem& app) {
        Begin(app);
        const auto before = SeasonDigest();
        const int32_t slot = menu_->OpenMenuSlot("MGRAPHHOST", 0x200000, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        ASSERT_NE(s, nullptr);
        // The host is created in the heap of the slot opened just before and pushed with that same
        // slot; the commit then completes the change of menu.
        auto* host = MenuCtrl::Create<GraphHost>(menu_, &s->heap);
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(menu_->PushScreen(host, 39, 1, slot));
        menu_->CommitTransition();
        ASSERT_TRUE(Until([&] { return host->started; }));
        // The predicate is never true, so this simply lets up to 30 rounds pass, giving the lists
        // time to draw the rows that RowDrawn reports.
        Until([] { return false; }, 30);

        // A: the balance's magnitude with its sign, the unit from 10000, bars of value 1 and
        // of the magnitude of value 2 against 100000 (the largest, 20000, lies under it).
        ManagementGraphListScreen* a = host->List(0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->Records().Scale(), 100000u);
        EXPECT_EQ(a->RowsShown(), 3);
        const ManagementGraphRowDrawn& a0 = a->RowDrawn(0);
        EXPECT_EQ(a0.labelDigits, 1);
        EXPECT_EQ(a0.valueDigits, 5);
        // Digits are stored lowest first, so 15000 reads 0, 0, 0, 5, 1.
        EXPECT_EQ(std::vector<int32_t>(a0.digits, a0.digits + 5),
                  (std::vector<int32_t>{0, 0, 0, 5, 1}));
        EXPECT_EQ(a0.sign, 0);
        EXPECT_TRUE(a0.unit);
        // In list A the animation is 120 plus the number of digits: 125 for 15000, 123 for 200 and
        // 121 for a lone zero.
        EXPECT_EQ(a0.widthAnimation, 125);
        ASSERT_EQ(a0.bars, 2);
        // The bar unit is a tenth of the scale in whole numbers: 100000 gives 10000, 30000 gives
        // 3000, and 32 gives 3.
        EXPECT_EQ(a0.barUnit[0], 10000u);
        EXPECT_EQ(a0.barValue[0], 20000u);
        EXPECT_EQ(a0.barValue[1], 5000u);
        const ManagementGraphRowDrawn& a1 = a->RowDrawn(1);
        EXPECT_EQ(a1.valueDigits, 3);
        EXPECT_EQ(a1.sign, 1);
        EXPECT_FALSE(a1.unit);
        EXPECT_EQ(a1.widthAnimation, 123);
        // A zero balance draws one digit.
        EXPECT_EQ(a->RowDrawn(2).valueDigits, 1);
        EXPECT_EQ(a->RowDrawn(2).widthAnimation, 121);

        // B: 20,000 equals a threshold and takes 30,000; labels keep three digits.
        ManagementGraphListScreen* b = host->List(1);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Records().Scale(), 30000u);
        EXPECT_EQ(b->RowDrawn(0).labelDigits, 3);
        EXPECT_EQ(b->RowDrawn(1).labelDigits, 3);
        EXPECT_EQ(b->RowDrawn(0).valueDigits, 5);
        EXPECT_EQ(b->RowDrawn(0).widthAnimation, 28);
        EXPECT_EQ(b->RowDrawn(1).widthAnimation, 22);
        ASSERT_EQ(b->RowDrawn(0).bars, 1);
        EXPECT_EQ(b->RowDrawn(0).barUnit[0], 3000u);
        EXPECT_EQ(b->RowDrawn(0).barValue[0], 20000u);

        // C: scale 32, bars of value 1 and the sum clamped to it, no digits beyond the label.
        ManagementGraphListScreen* c = host->List(2);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Records().Scale(), 32u);
        const ManagementGraphRowDrawn& c0 = c->RowDrawn(0);
        EXPECT_EQ(c0.valueDigits, 0);
        // -1 stands for no animation, as this list draws no value digits.
        EXPECT_EQ(c0.widthAnimation, -1);
        ASSERT_EQ(c0.bars, 2);
        EXPECT_EQ(c0.barUnit[0], 3u);
        // 40 and 40 + 3 = 43 both stop at 32. The second row stays below the scale and keeps 10
        // and 10 + 6 = 16.
        EXPECT_EQ(c0.barValue[0], 32u);
        EXPECT_EQ(c0.barValue[1], 32u);
        EXPECT_EQ(c->RowDrawn(1).barValue[0], 10u);
        EXPECT_EQ(c->RowDrawn(1).barValue[1], 16u);

        // D without records: the header only.
        ManagementGraphListScreen* d = host->List(3);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->RowsShown(), 0);
        // An empty block still gets a scale, the lowest threshold.
        EXPECT_EQ(d->Records().Scale(), 10000u);

        SavePng("information_management_graphs.png");
        EXPECT_TRUE(std::filesystem::exists(AppRoot() / "information_management_graphs.png"));
        // The list's panel and its rows are drawn over the black screen.
        EXPECT_GT(CountPixelsOtherThan(10, 0, 460, 130, 0x000000), 20000);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
