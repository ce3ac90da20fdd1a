#include "standard/ui/ListControl.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "platform/mem/MemoryBlocks.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/CHeap.h"
#include "standard/sys/tests/QlvImageTestSupport.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvSprite.h"
#include "standard/ui/tests/ControlTestSupport.h"

namespace {

class ListControlTest : public ControlTest {
  protected:
    // `entries` entries over `slots` row slots, opened (phase 1).
    void Build(int32_t entries, int32_t slots, int32_t columns, uint32_t flags,
               int32_t extra = ListControl::kNoExtraRow) {
        list_ = std::make_unique<ListControl>();
        list_->Create(nullptr, nullptr, &input_, flags, slots, entries, columns, -1, nullptr);
        for (int32_t s = 0; s < slots; ++s) {
            ASSERT_TRUE(list_->AddRow(s, 0, 0));
        }
        for (int32_t i = 0; i < entries; ++i) {
            ASSERT_TRUE(list_->AttachRowPart(&parts_[size_t(i)], 0));
        }
        if (extra != ListControl::kNoExtraRow) {
            list_->SetExtraRow(0, &extraPart_, extra, 0, 0);
        }
        NoPad();
        ASSERT_EQ(Tick(), 1);  // the opening ends
        ASSERT_EQ(list_->GetPhase(), 1);
    }
    int32_t Tick(int32_t mode = 0) {
        float position[2] = {};
        return list_->Tick(&decided_, &cursor_, &slot_, position, mode);
    }
    // One frame with the buttons, the cursor after it.
    int32_t Step(std::initializer_list<int32_t> fresh, std::initializer_list<int32_t> held = {}) {
        Pad(fresh, held);
        Tick();
        return list_->GetCursor();
    }
    std::unique_ptr<ListControl> list_;
    std::array<FakePart, 16> parts_;
    FakePart extraPart_;
    int32_t decided_ = -1, cursor_ = -1, slot_ = -1;
};

TEST_F(ListControlTest, ExtraRowBelowTheEntries) {
    Build(10, 5, 1, 0, 100);
    list_->SetCursor(9);
    EXPECT_EQ(Step({}), 9);
    EXPECT_EQ(list_->GetTop(), 5);
    const struct {
        std::initializer_list<int32_t> fresh, held;
        int32_t cursor, top;
    } steps[] = {
        {{}, {kPadDown}, 100, 5},  // also on auto-repeat
        {{kPadUp}, {}, 9, 5},     {{}, {kPadDown}, 100, 5},
        {{kPadDown}, {}, 0, 0},  // a fresh down on the extra row
        {{kPadUp}, {}, 100, 5},  // a fresh up on 0
        {{}, {kPadUp}, 9, 5},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(Step(s.fresh, s.held), s.cursor);
        EXPECT_EQ(list_->GetTop(), s.top);
    }
    // Every move played the cursor sound; the extra row's part arrived and left.
    EXPECT_EQ(SoundLog(), std::vector<int32_t>(6, 1));
    EXPECT_EQ(extraPart_.states.back(), 0);
    EXPECT_NE(std::find(extraPart_.states.begin(), extraPart_.states.end(), 3),
              extraPart_.states.end());
    EXPECT_EQ(parts_[9].state, 4);  // arrived (3), its animation ended: resting (4)
}

TEST_F(ListControlTest, WrapsNeedAFreshPress) {
    const struct {
        int32_t entries, columns, pageStep, from;
        bool fresh;
        int32_t button, to;
    } cases[] = {
        {10, 3, 0, 8, true, kPadDown, 0},   {10, 3, 0, 8, false, kPadDown, 8},
        {10, 3, 0, 9, true, kPadRight, 0},  {10, 1, 0, 9, false, kPadDown, 9},
        {10, 1, 0, 9, true, kPadDown, 0},   {12, 1, 5, 10, true, kPadRight, 11},
        {12, 1, 5, 11, true, kPadRight, 0}, {12, 1, 5, 11, false, kPadRight, 11},
        {12, 1, 5, 0, true, kPadLeft, 11},  {12, 1, 5, 7, false, kPadLeft, 2},
        {10, 3, 0, 4, false, kPadUp, 1},    {10, 3, 0, 1, true, kPadUp, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.entries << " entries, " << c.columns << " columns, page " << c.pageStep
                     << ", from " << c.from << ", button " << c.button);
        Build(c.entries, 5, c.columns, 0);
        list_->SetPageStep(c.pageStep);
        list_->SetCursor(c.from);
        NoPad();
        Tick();
        EXPECT_EQ(c.fresh ? Step({c.button}) : Step({}, {c.button}), c.to);
    }
    // Without vertical wraps a fresh down on the last entry stays.
    Build(10, 5, 1, ListControl::kFlagNoVerticalWrap);
    list_->SetCursor(9);
    EXPECT_EQ(Step({kPadDown}), 9);
}

TEST_F(ListControlTest, WrapInsideAShortLastRowStaysOnTheEntries) {
    // 8 entries in rows of 3: the last row holds 6 and 7.
    Build(8, 5, 3, ListControl::kFlagWrapInRow);
    list_->SetCursor(6);
    NoPad();
    Tick();
    EXPECT_EQ(Step({kPadLeft}), 7);   // the end of row 2 would be 8
    EXPECT_EQ(Step({kPadRight}), 7);  // 8 would be past the last entry
    EXPECT_EQ(Step({kPadLeft}), 6);
}

TEST_F(ListControlTest, DecideCancelAndCapacity) {
    Build(4, 4, 1, 0);
    // Past the capacities nothing is added.
    FakePart more;
    EXPECT_FALSE(list_->AttachRowPart(&more, 0));
    EXPECT_FALSE(list_->AddRow(9, 0, 0));
    EXPECT_EQ(list_->GetEntryCount(), 4);
    // Down and decide in one frame: the cursor moves and the moved-to entry is decided.
    Pad({kPadDown, kPadCircle});
    EXPECT_EQ(Tick(), 1);
    EXPECT_EQ(decided_, 1);
    EXPECT_EQ(list_->GetPhase(), 2);
    EXPECT_EQ(parts_[1].state, 6);
    EXPECT_EQ(SoundLog(), (std::vector<int32_t>{1, 0}));
    // Taken back, the list is active again; cancel then closes it with the cancel result.
    list_->Resume();
    EXPECT_EQ(list_->GetPhase(), 1);
    EXPECT_EQ(parts_[1].state, 4);
    Pad({kPadCross});
    Tick();
    EXPECT_EQ(decided_, -1);
    EXPECT_EQ(list_->GetPhase(), 6);
    EXPECT_EQ(SoundLog().back(), 2);
    // With the decide-at-once flag the decision frame returns 0 and the next one 1.
    Build(4, 4, 1, ListControl::kFlagDecideAtOnce);
    Pad({kPadCircle});
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(decided_, 0);
    NoPad();
    EXPECT_EQ(Tick(), 1);
    for (int32_t s : parts_[0].states) {
        EXPECT_NE(s, 6);
    }
    // A list without entries ignores the directions and the decide button.
    Build(0, 4, 1, 0);
    EXPECT_EQ(Step({kPadDown, kPadCircle}), 0);
    EXPECT_EQ(list_->GetPhase(), 1);
}

// A row whose layout item is missing has nothing to animate: the list still opens, and a
// cancel still closes it.
TEST_F(ListControlTest, ARowWithoutItsLayoutItemLetsTheListOpenAndClose) {
    ListPart rows[2];
    ASSERT_NE(rows[0].Create(LayoutItem({1}, 4), nullptr, nullptr), nullptr);
    EXPECT_EQ(rows[1].Create(nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(rows[1].Update(0));
    list_ = std::make_unique<ListControl>();
    list_->Create(nullptr, nullptr, &input_, 0, 2, 2, 1, -1, nullptr);
    for (int32_t s = 0; s < 2; ++s) {
        ASSERT_TRUE(list_->AddRow(s, 0, 0));
        ASSERT_TRUE(list_->AttachRowPart(&rows[s], 0));
    }
    NoPad();
    int32_t frames = 0;
    while (list_->GetPhase() == 0 && frames < 10) {
        Tick();
        ++frames;
    }
    EXPECT_EQ(list_->GetPhase(), 1);
    EXPECT_EQ(frames, 2);  // the other row's four ticks, two a frame
    Pad({kPadCross});
    Tick();
    NoPad();
    for (frames = 0; list_->GetPhase() == 5 && frames < 10; ++frames) {
        Tick();
    }
    EXPECT_EQ(list_->GetPhase(), 6);
    list_.reset();
    for (ListPart& r : rows) {
        r.Release();
    }
}

TEST_F(ListControlTest, FrameLayoutIsSubmittedWithTheList) {
    Build(3, 3, 1, 0);
    list_->CreateFrameLayout(LayoutItem({5}), nullptr, 5);
    ASSERT_NE(list_->Frame(), nullptr);
    Step({kPadDown});
    list_->Submit();
    EXPECT_EQ(list_->Frame()->SubmitCount(), 1);
    EXPECT_EQ(parts_[0].submits, 1);
    list_->Release();
    EXPECT_EQ(list_->Frame(), nullptr);
}

TEST_F(ListControlTest, ScrollArrowsAndKnobFollowTheTop) {
    for (const int32_t entries : {10, 4}) {
        SCOPED_TRACE(entries);
        list_ = std::make_unique<ListControl>();
        list_->Create(LayoutItem({1, 2, 3, 4, 20, 21, 30, 31}), nullptr, &input_, 0, 4, entries, 1,
                      -1, nullptr);
        for (int32_t s = 1; s <= 4; ++s) {
            list_->AddRow(s, 0, 0);
        }
        for (int32_t i = 0; i < entries; ++i) {
            list_->AttachRowPart(&parts_[size_t(i)], 0);
        }
        const std::vector<std::string> names = {"move", "go", "end"};
        list_->CreateScrollBar(20, LayoutItem({1}), nullptr, 20, 21, LayoutItem({1}), nullptr);
        list_->CreateArrows(30, LayoutItem({1}, 2, names), nullptr, 31, LayoutItem({1}, 2, names),
                            nullptr);
        NoPad();
        Tick();
        list_->SetCursor(3);
        EXPECT_EQ(Step({kPadDown}), entries == 4 ? 0 : 4);  // 4 entries: wrapped
        if (entries == 4) {
            // Everything fits: the arrows are left alone.
            EXPECT_EQ(list_->DownArrow()->GetAnimationName(), nullptr);
            continue;
        }
        EXPECT_EQ(list_->GetTop(), 1);
        // Parts 20 and 21 lie at y 100 and 105: the knob at 100 + 5 x 1 / 10.
        EXPECT_FLOAT_EQ(list_->KnobY(), 100.5f);
        int moves = 0;
        for (int n = 0; n < 20; ++n) {
            moves += std::string(list_->DownArrow()->GetAnimationName()) == "move" ? 1 : 0;
            Step({});
        }
        EXPECT_EQ(moves, 10);
        EXPECT_STREQ(list_->DownArrow()->GetAnimationName(), "go");
        EXPECT_STREQ(list_->UpArrow()->GetAnimationName(), "go");
    }
}

// A knob of two pictured parts: the body (0x10002, 8 x 6 at the knob's place) and the end
// (0x10001, 8 x 4, 20 below it).
const uint8_t* KnobItem() {
    stdfix::QlvItemDesc item{"knob", {}, 0, {}};
    item.parts.push_back({1, 0, 0xFFFF, 1000, 0, 0});
    item.parts.push_back({0, 2, 0, 0x10002, 0, 0});
    item.parts.push_back({0, 0, 1, 0x10001, 0, 20});
    stdfix::QlvPictureDesc body;
    body.width = 8;
    body.height = 6;
    stdfix::QlvPictureDesc end = body;
    end.height = 4;
    item.pictureList = {body, end};
    return LoadQlvImage(stdfix::qlvLayout({item}, {}));
}

TEST_F(ListControlTest, KnobStretchesBetweenItsPlaceAndItsEnd) {
    // Track parts 20 and 60 lie at y 100 and 300: 10 entries over 4 slots make the knob
    // 200 x 4 / 10 = 80 long, at 100 + 200 x top / 10.
    Draw2DContext context;
    gDraw2DContext = &context;
    struct Unset {
        ~Unset() { gDraw2DContext = nullptr; }
    } unset;
    list_ = std::make_unique<ListControl>();
    list_->Create(LayoutItem({1, 2, 3, 4, 20, 60}), nullptr, &input_, 0, 4, 10, 1, -1, nullptr);
    for (int32_t s = 1; s <= 4; ++s) {
        list_->AddRow(s, 0, 0);
    }
    for (int32_t i = 0; i < 10; ++i) {
        list_->AttachRowPart(&parts_[size_t(i)], 0);
    }
    const uint8_t* knob = KnobItem();
    ASSERT_NE(knob, nullptr);
    list_->CreateScrollBar(20, nullptr, nullptr, 20, 60, knob, nullptr);
    NoPad();
    Tick();
    const struct {
        int32_t cursor, top;
        float knobY;
    } cases[] = {{4, 1, 120.0f}, {9, 6, 220.0f}, {0, 0, 100.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        list_->SetCursor(c.cursor);
        Step({});
        ASSERT_EQ(list_->GetTop(), c.top);
        EXPECT_FLOAT_EQ(list_->KnobY(), c.knobY);
        EXPECT_FLOAT_EQ(list_->KnobLength(), 80.0f);
        auto* o = const_cast<DrawObjectQlvBase*>(list_->Knob());
        Draw2DPoint end[4], body[4];
        o->FindPartById(0x10001)->GetSpriteNode()->GetCorners(end);
        o->FindPartById(0x10002)->GetSpriteNode()->GetCorners(body);
        // The end keeps its height 4 with its lower edge at the knob's end ...
        EXPECT_FLOAT_EQ(end[0].y, c.knobY + 76.0f);
        EXPECT_FLOAT_EQ(end[2].y, c.knobY + 76.0f);
        EXPECT_FLOAT_EQ(end[1].y, c.knobY + 80.0f);
        EXPECT_FLOAT_EQ(end[3].y, c.knobY + 80.0f);
        // ... and the body runs from its own place down to the end's upper edge.
        EXPECT_FLOAT_EQ(body[0].y, c.knobY);
        EXPECT_FLOAT_EQ(body[2].y, c.knobY);
        EXPECT_FLOAT_EQ(body[1].y, c.knobY + 76.0f);
        EXPECT_FLOAT_EQ(body[3].y, c.knobY + 76.0f);
        EXPECT_FLOAT_EQ(body[3].x, 208.0f);  // at the track-top x 200, 8 wide
    }
}

TEST_F(ListControlTest, RowsFixedPartsAndFrameFoundByName) {
    Draw2DContext context;
    gDraw2DContext = &context;
    struct Unset {
        ~Unset() { gDraw2DContext = nullptr; }
    } unset;
    // Rows at parts 1..3 (named "r1".."r3", at (10 x id, 5 x id)); the frame's part 7
    // ("origin", at (70, 35)) places the list.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        list_ = std::make_unique<ListControl>();
        list_->Create(LayoutItem({1, 2, 3}, 2, {}, {"r1", "r2", "r3"}), nullptr, &input_, 0, 3, 3,
                      1, -1, nullptr);
        const uint8_t* frame = LayoutItem({7}, 2, {}, {"origin"});
        FakePart fixed;
        if (named) {
            list_->CreateFrameLayoutNamed(frame, nullptr, "origin");
            for (const char* row : {"r1", "r2", "r3"}) {
                ASSERT_TRUE(list_->AddRowNamed(row, 0, 0));
            }
            EXPECT_EQ(list_->AddFixedPartNamed("r1", &fixed, 0, 0), 0);
        } else {
            list_->CreateFrameLayout(frame, nullptr, 7);
            for (int32_t row = 1; row <= 3; ++row) {
                ASSERT_TRUE(list_->AddRow(row, 0, 0));
            }
            EXPECT_EQ(list_->AddFixedPart(1, &fixed, 0, 0), 0);
        }
        for (int32_t i = 0; i < 3; ++i) {
            list_->AttachRowPart(&parts_[size_t(i)], 0);
        }
        // Each frame starts from the screen's reset transform.
        float position[2] = {};
        auto frameTick = [&] {
            context.ResetTransform();
            list_->Tick(&decided_, &cursor_, &slot_, position, 0);
        };
        NoPad();
        for (int n = 0; n < 10 && list_->GetPhase() == 0; ++n) {
            frameTick();
        }
        ASSERT_EQ(list_->GetPhase(), 1);
        list_->SetCursor(2);
        frameTick();
        Pad({kPadCircle});
        frameTick();
        EXPECT_EQ(list_->GetDecided(), 2);
        EXPECT_EQ(list_->GetCursor(), 2);
        EXPECT_FLOAT_EQ(position[0], 100.0f);  // part 3 at (30, 15) past the origin (70, 35)
        EXPECT_FLOAT_EQ(position[1], 50.0f);
        EXPECT_GT(fixed.draws, 0);
        list_->Release();
    }
}

// A fixed part its heap cannot hold is refused (-1) and leaves the list as it was; with room
// the same call is taken.
TEST_F(ListControlTest, AFixedPartTheHeapCannotHoldIsRefused) {
    const SceUID block =
        sceKernelAllocPartitionMemory(kPartitionUser, "list", PSP_SMEM_Low, 0x1000, nullptr);
    ASSERT_GT(block, 0);
    CHeap heap;
    heap.Init(nullptr, "L", 1, sceKernelGetBlockHeadAddr(block), 0x1000, 16);
    list_ = std::make_unique<ListControl>();
    list_->Create(nullptr, nullptr, &input_, 0, 1, 1, 1, -1, &heap);
    std::vector<void*> taken;
    for (void* p = heap.Alloc(16, 16); p != nullptr; p = heap.Alloc(16, 16)) {
        taken.push_back(p);
    }
    FakePart fixed;
    EXPECT_EQ(list_->AddFixedPart(1, &fixed, 0, 0), -1);
    EXPECT_TRUE(fixed.states.empty());
    for (void* p : taken) {
        heap.Free(p);
    }
    EXPECT_EQ(list_->AddFixedPart(1, &fixed, 0, 0), 0);
    list_->Release();
    list_.reset();
    sceKernelFreePartitionMemory(block);
}

}  // namespace
