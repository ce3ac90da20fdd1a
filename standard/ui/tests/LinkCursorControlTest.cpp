#include "standard/ui/LinkCursorControl.h"

#include <array>
#include <memory>

#include "standard/ui/tests/ControlTestSupport.h"

namespace {

struct BankedSound {
    int32_t bank, effect;
    bool operator==(const BankedSound&) const = default;
};
std::vector<BankedSound>& BankedLog() {
    static std::vector<BankedSound> log;
    return log;
}

class LinkCursorControlTest : public ControlTest {
  protected:
    // Entries 1..4 in a square (1 2 / 3 4) plus entry 5 right of 2, and a decoration.
    void Build(uint32_t flags = 0) {
        link_ = std::make_unique<LinkCursorControl>();
        ASSERT_NE(
            link_->Create(LayoutItem({1, 2, 3, 4, 5, 6}), nullptr, &input_, flags, 1, -1, nullptr),
            nullptr);
        link_->AllocEntries(6);
        ASSERT_TRUE(link_->AddEntry(1, &parts_[1], 1, -1, 3, -1, 2, 0));
        ASSERT_TRUE(link_->AddEntry(2, &parts_[2], 2, -1, 4, 1, 5, 1));
        ASSERT_TRUE(link_->AddEntry(3, &parts_[3], 3, 1, -1, -1, 4, 0));
        ASSERT_TRUE(link_->AddEntry(4, &parts_[4], 4, 2, -1, 3, 9, 0));  // 9: no such entry
        ASSERT_TRUE(link_->AddEntry(5, &parts_[5], 5, -1, -1, 2, -1, 0));
        ASSERT_TRUE(link_->AddDecoration(6, &parts_[6]));
        EXPECT_FALSE(link_->AddDecoration(6, &parts_[7]));  // past the capacity
        NoPad();
        int opened = 0;
        for (int n = 0; n < 10 && link_->GetPhase() == 4; ++n) {
            opened += link_->Tick(&decided_, &cursor_, 0);
        }
        ASSERT_EQ(opened, 1);
        ASSERT_EQ(link_->GetState(1), 3);
        BankedLog().clear();
        MenuSoundSetObserver([](int32_t bank, int32_t effect) {
            BankedLog().push_back({bank, effect});
        });
    }
    int32_t Step(std::initializer_list<int32_t> fresh, std::initializer_list<int32_t> held = {}) {
        Pad(fresh, held);
        link_->Tick(&decided_, &cursor_, 0);
        return link_->GetCursor();
    }
    std::unique_ptr<LinkCursorControl> link_;
    std::array<FakePart, 8> parts_;
    int32_t decided_ = -1, cursor_ = -1;
};

TEST_F(LinkCursorControlTest, NeighboursDecideTheMoves) {
    Build();
    EXPECT_EQ(Step({kPadDown}), 3);
    EXPECT_EQ(Step({}, {kPadRight}), 4);
    EXPECT_EQ(Step({kPadRight}), 4);  // a link to an id no entry has keeps the cursor
    EXPECT_EQ(Step({kPadLeft}), 3);
    EXPECT_EQ(Step({kPadUp}), 1);
    EXPECT_EQ(Step({kPadRight}), 2);
    // Up (none) and right in one frame: the later direction wins.
    EXPECT_EQ(Step({kPadUp, kPadRight}), 5);
    EXPECT_EQ(BankedLog(), std::vector<BankedSound>(6, BankedSound{0, 1}));
    EXPECT_EQ(parts_[2].state, 0);  // left, its animation ended
}

TEST_F(LinkCursorControlTest, DecideSoundsAndCancelJump) {
    Build(LinkCursorControl::kFlagAlternateSilent);
    link_->SetEntrySound(1, 1);
    Step({kPadCircle});
    EXPECT_EQ(link_->GetPhase(), 5);
    EXPECT_EQ(BankedLog(), (std::vector<BankedSound>{{5, 0}}));
    NoPad();
    int done = 0;
    for (int n = 0; n < 10 && done == 0; ++n) {
        done = link_->Tick(&decided_, &cursor_, 0);
    }
    EXPECT_EQ(decided_, 1);
    EXPECT_EQ(link_->GetPhase(), 2);
    // Entry 2 is in its alternate look: with flag 4 it decides silently.
    link_->Resume();
    Step({kPadRight});
    BankedLog().clear();
    Step({kPadCircle});
    EXPECT_EQ(link_->GetPhase(), 5);
    EXPECT_TRUE(BankedLog().empty());
    // A cancel jump moves the cursor and keeps the control active.
    Build();
    link_->SetCancelJump(4);
    EXPECT_EQ(Step({kPadCross}), 4);
    EXPECT_EQ(link_->GetPhase(), 0);
    EXPECT_EQ(BankedLog(), (std::vector<BankedSound>{{0, 2}}));
}

}  // namespace
