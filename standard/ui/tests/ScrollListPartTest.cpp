/*
 * Drives a scrolling text list built from a small layout image and message table, both generated
 * in memory. The fixture relocates the layout, wires a pad to a state the tests write directly,
 * and creates the part; Build() then binds it to the layout's items. Draw() reads the pad, moves
 * the offset and positions rows, thumb and arrows, and Submit() hands the visible objects to the
 * scene. The tests check offsets, positions, animation names and submit counts after those two
 * calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/ScrollListPart.h"
#include "tools/stdfixtures/StdFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

enum PartIds {
    kRowA = 10,
    kRowB = 11,
    kRow2A = 12,
    kRow2B = 13,
    kFrame = 20,
    kTop = 21,
    kBottom = 22,
    kUp = 30,
    kDown = 31
};

// The list item: a root at (10, 20) with its parts as one chain of siblings.
stdfix::QlvItemDesc ListItem() {
    // Part positions are relative to the root, so its (10, 20) is added to each in the tests: the
    // second row's part at (0, 60) ends up at (10, 80), and the track from kTop to kBottom runs
    // from y 20 to 120.
    stdfix::QlvItemDesc item{"list", {}, 0, {{{}, "", 0x10001, 10}}};
    const struct {
        int32_t id;
        float x, y;
    } parts[] = {{kRowA, 0, 0},       {kRowB, 200, 42}, {kRow2A, 0, 60},
                 {kRow2B, 200, 100},  {kFrame, 210, 0}, {kTop, 210, 0},
                 {kBottom, 210, 100}, {kUp, 210, -10},  {kDown, 210, 110}};
    item.parts.push_back({1, 0, 0xFFFF, 1, 10, 20});
    for (size_t i = 0; i < std::size(parts); ++i) {
        // The root is part 0, so entry i becomes part i + 1 and its sibling is i + 2. The first
        // entry links to part 2; the last gets 0, which ends the chain.
        const uint16_t next = i + 1 < std::size(parts) ? static_cast<uint16_t>(i + 2) : 0;
        item.parts.push_back({0, next, 0xFFFF, parts[i].id, parts[i].x, parts[i].y, 0xFF336699u});
    }
    return item;
}

stdfix::QlvItemDesc ThumbItem() {
    stdfix::QlvItemDesc item{"thumb", {}, 1, {}, 8};
    item.parts.push_back({1, 0, 0xFFFF, 1});
    item.parts.push_back({0, 2, 0, ScrollListPart::kThumbEnd, 0, 30});
    item.parts.push_back({0, 0, 0xFFFF, ScrollListPart::kThumbStretch, 0, 4});
    return item;
}

// The animation names are what the tests read to tell an arrow's state: "go" while the list can
// still move that way, "end" once it cannot.
stdfix::QlvItemDesc ArrowItem(const std::string& name) {
    stdfix::QlvItemDesc item{
        name, {}, 0, {{{}, "move", 1, 4}, {{}, "go", 2, 4}, {{}, "end", 3, 4}}};
    item.parts.push_back({0, 0, 0xFFFF, 1});
    return item;
}

// A message of n lines.
stdfix::MessageDesc Lines(int32_t id, int32_t n) {
    stdfix::MessageDesc m{id, u"", {}, {}};
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) {
            // The tag's position is a byte offset into UTF-16 text, hence the factor of two. It is
            // taken before the next word is appended, so the first break falls at 2 * 4 = 8, and n
            // lines carry n - 1 tags.
            m.tags.push_back({0, static_cast<uint16_t>(2 * m.text.size()), {}});
        }
        m.text += u"line";
    }
    return m;
}

class ScrollListPartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        HeapScope scope(heap_);
        const stdfix::Bytes image = stdfix::qlvLayout(
            {ListItem(), ThumbItem(), ArrowItem("up"), ArrowItem("down"), ArrowItem("frame")}, {});
        layout_ = static_cast<uint8_t*>(MemAllocAligned(image.size(), 16));
        std::memcpy(layout_, image.data(), image.size());
        const uint32_t base = guest::toGuest(layout_);
        // The check has to come before relocation, which rewrites the image in place with
        // addresses based on its guest position. Item() relies on the relocated form.
        ASSERT_TRUE(QlvLayoutCheck(layout_, static_cast<uint32_t>(image.size()), base));
        QlvLayoutRelocate(layout_, static_cast<uint32_t>(image.size()), base);
        const stdfix::Bytes text = stdfix::messageTable({Lines(1, 2), Lines(2, 6), Lines(3, 1)});
        textData_ = MemAllocAligned(text.size(), 16);
        std::memcpy(textData_, text.data(), text.size());
        table_ = MessageTable(textData_, static_cast<uint32_t>(text.size()));
        pad_.Attach(&state_);
        pad_.SetEnabled(1, 1);
        // The scene: objects linked into it are drawn at once.
        ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
            for (ListLink* l = objects.first; l != nullptr; l = l->next) {
                SceneObject* o = l->Get<SceneObject>();
                if (o->IsEnabled()) {
                    o->Draw();
                }
            }
        });
        part_ = new ScrollListPart;
    }
    void TearDown() override {
        ScreenSceneLinkSetSource(nullptr);
        {
            HeapScope scope(heap_);
            // The part goes first, as it was set up from the text and layout blocks freed after
            // it.
            delete part_;
            MemFree(textData_);
            MemFree(layout_);
        }
        GetMemoryManager().Term();
    }
    // Finds item n through the guest address stored in the layout header, at 28 bytes per item.
    // The numbers follow the order given in SetUp: 0 list, 1 thumb, 2 up, 3 down, 4 frame.
    const uint8_t* Item(uint32_t n) const {
        uint32_t table;
        std::memcpy(&table, layout_ + stdfix::kQlvItemTableField, 4);
        return static_cast<const uint8_t*>(guest::toHost(table)) + 28 * n;
    }
    // Space for rows must be reserved before the first is added, since rows beyond the reserved
    // number are refused. One row is added here, so Build(2) leaves space for one more.
    void Build(int32_t rows) {
        HeapScope scope(heap_);
        part_->Init(Item(0), nullptr, &pad_, 3, heap_);
        ASSERT_NE(part_->GetItem(), nullptr);
        part_->SetSlotCount(4);
        part_->ReserveTextRows(rows);
        part_->AddTextRow(kRowA, kRowB, 3);
        part_->SetupScrollBar(kFrame, Item(4), nullptr, kTop, kBottom, Item(1), nullptr);
        part_->SetupArrows(kUp, Item(2), nullptr, kDown, Item(3), nullptr);
    }
    // The button is down for a single Draw(), so one press scrolls by at most one line.
    void Press(int32_t button) {
        state_.pressed = 1u << button;
        part_->Draw();
        state_.pressed = 0;
    }
    CHeap* heap_ = nullptr;
    uint8_t* layout_ = nullptr;
    void* textData_ = nullptr;
    MessageTable table_;
    PadState state_;
    PadInput pad_;
    ScrollListPart* part_ = nullptr;
};

}  // namespace

TEST_F(ScrollListPartTest, TextThatFitsIgnoresDownAndSubmitsNoBar) {
    Build(1);
    part_->SetRowMessage(0, &table_, 1);  // 2 lines, 3 visible
    part_->Draw();
    EXPECT_EQ(part_->GetTotalLines(), 2);
    Press(ScrollListPart::kButtonDown);
    EXPECT_EQ(part_->GetOffset(), 0);
    // The bar and arrow objects exist but are held back when nothing can scroll; only the list
    // item itself is submitted.
    part_->Submit();
    EXPECT_EQ(part_->GetItem()->SubmitCount(), 1);
    for (DrawObjectQlvBase* o :
         {part_->GetFrame(), part_->GetThumb(), part_->GetUpArrow(), part_->GetDownArrow()}) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->SubmitCount(), 0);
    }
}

TEST_F(ScrollListPartTest, RowsDrawAtTheFrameManagersDepth) {
    Build(1);
    part_->SetRowMessage(0, &table_, 1);
    ScreenDrawDepthSetSource([] { return -30.0f; });
    part_->Draw();
    part_->Submit();
    EXPECT_EQ(part_->GetTextRow(0)->window.GetFont().GetDepth(), -30.0f);
    // Without a source the depth falls back to -1. No Draw() comes between, so it is Submit() that
    // picks up the depth.
    ScreenDrawDepthSetSource(nullptr);
    part_->Submit();
    EXPECT_EQ(part_->GetTextRow(0)->window.GetFont().GetDepth(), -1.0f);
}

TEST_F(ScrollListPartTest, ScrollsWithinTheTextAndMovesTheThumb) {
    Build(1);
    part_->SetRowMessage(0, &table_, 2);  // 6 lines, 3 visible
    part_->Draw();
    ASSERT_EQ(part_->GetTotalLines(), 6);
    EXPECT_STREQ(part_->GetUpArrow()->GetAnimationName(), "end");
    EXPECT_STREQ(part_->GetDownArrow()->GetAnimationName(), "go");
    Press(ScrollListPart::kButtonUp);
    EXPECT_EQ(part_->GetOffset(), 0);
    // Two more presses than the text allows, to show that the offset stops at its limit.
    for (int32_t i = 0; i < 5; ++i) {
        Press(ScrollListPart::kButtonDown);
    }
    EXPECT_EQ(part_->GetOffset(), 3);  // total - visible
    EXPECT_STREQ(part_->GetUpArrow()->GetAnimationName(), "go");
    EXPECT_STREQ(part_->GetDownArrow()->GetAnimationName(), "end");
    // The row is drawn three lines of 16 pixels above its part at (10, 20).
    EXPECT_EQ(part_->GetTextRow(0)->window.GetDrawX(), 10);
    EXPECT_EQ(part_->GetTextRow(0)->window.GetDrawY(), 20 - 3 * 16);
    // Thumb: the track runs from y 20 to 120; offset 3 of 6 puts it at 70, half the track long.
    float x;
    float y;
    part_->GetThumb()->Root()->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 220.0f);
    EXPECT_FLOAT_EQ(y, 70.0f);
    part_->GetThumb()->FindPartById(ScrollListPart::kThumbEnd)->GetPosition(&x, &y);
    // With 3 of 6 lines visible the thumb is half of the 100-pixel track, 50 long, so its bottom
    // is at 120 and the end piece starts 8 above it, at 112.
    EXPECT_FLOAT_EQ(y, 70.0f + 50.0f - 8.0f);
    part_->Submit();
    EXPECT_EQ(part_->GetThumb()->SubmitCount(), 1);
    EXPECT_EQ(part_->GetDownArrow()->SubmitCount(), 1);
    // The repeat bit stays set, so every Draw() scrolls up one line: three reach the top and the
    // other two change nothing.
    state_.repeat = 1u << ScrollListPart::kButtonUp;
    for (int32_t i = 0; i < 5; ++i) {
        part_->Draw();
    }
    EXPECT_EQ(part_->GetOffset(), 0);
}

TEST_F(ScrollListPartTest, UnsetRowsAddNoLinesAndExtraRowsAreRefused) {
    Build(2);
    part_->AddTextRow(kRow2A, kRow2B, 0);
    EXPECT_EQ(part_->GetTextRowCount(), 2);
    part_->AddTextRow(kRowA, kRowB, 0);  // beyond the reserved two
    EXPECT_EQ(part_->GetTextRowCount(), 2);
    // No row shown: no lines, and the thumb (which divides by them) is left alone.
    part_->Draw();
    EXPECT_EQ(part_->GetTotalLines(), 0);
    part_->SetRowMessage(1, &table_, 3);
    part_->Draw();
    EXPECT_EQ(part_->GetTotalLines(), 1);
    // The unshown first row does not move the second down from its part at (10, 80).
    EXPECT_EQ(part_->GetTextRow(1)->window.GetDrawY(), 80);
    part_->SetRowMessage(0, &table_, 1);
    part_->Draw();
    EXPECT_EQ(part_->GetTotalLines(), 3);
    // The first row now has two lines of 16 pixels, which push the second from 80 to 112.
    EXPECT_EQ(part_->GetTextRow(1)->window.GetDrawY(), 80 + 2 * 16);
}

// Eight states, 0 to 7, map to 0x10001 plus the state, and the alternate set follows 8 higher:
// state 7 gives 0x10008, or 0x10010 as an alternate. States outside that range give -1.
TEST(QlvAnimIdForState, StatesAndAlternates) {
    EXPECT_EQ(QlvAnimIdForState(0, 0), 0x10001);
    EXPECT_EQ(QlvAnimIdForState(7, 0), 0x10008);
    EXPECT_EQ(QlvAnimIdForState(0, 1), 0x10009);
    EXPECT_EQ(QlvAnimIdForState(7, 1), 0x10010);
    EXPECT_EQ(QlvAnimIdForState(8, 1), -1);
    EXPECT_EQ(QlvAnimIdForState(-1, 0), -1);
}
