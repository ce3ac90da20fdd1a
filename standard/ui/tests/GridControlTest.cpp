/*
 * Drives a GridControl frame by frame with scripted pad input and checks where its cursor, sounds,
 * phase and drawn positions end up. Build makes and opens a grid over fake parts, and Step then
 * feeds one frame of buttons and returns the cursor. Two tests assemble their grid by hand,
 * because they need a carrier layout or page animations that Build does not set up. In the shown
 * flow a grid is created, given its capacities, filled with cells and ticked out of phase 0 before
 * any input is tested. The last test checks StatePart alone, on a heap it sets up itself.
 */
#include "standard/ui/GridControl.h"

#include <array>
#include <memory>
#include <string>

#include "standard/core/AppGlobals.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTextWindow.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"

#include "standard/ui/tests/ControlTestSupport.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

// Holds one grid and the fake parts its cells show. Calling Build again within a test replaces the
// grid, but parts_, decided_ and cursor_ keep what the earlier grid left in them.
class GridControlTest : public ControlTest {
  protected:
    // `cells` cells in `columns` columns, opened (phase 1).
    void Build(int32_t mode, int32_t columns, int32_t cells, int32_t cursor, uint32_t flags = 0,
               int32_t glide = 0, std::initializer_list<int32_t> disabled = {},
               bool named = false) {
        std::vector<int32_t> ids;
        std::vector<std::string> names;  // "c1", "c2", ...
        // Cell indexes count from 0 while layout part ids and names count from 1, so cell 0
        // belongs to part 1, named "c1".
        for (int32_t i = 0; i < cells; ++i) {
            ids.push_back(i + 1);
            names.push_back("c" + std::to_string(i + 1));
        }
        grid_ = std::make_unique<GridControl>();
        ASSERT_NE(grid_->Create(LayoutItem(ids, 2, {}, names), nullptr, &input_, flags, mode,
                                cursor, -1, glide, nullptr, columns),
                  nullptr);
        // The capacity is set before the cells are added, since AddCell refuses an index beyond
        // it.
        grid_->AllocCells(cells);
        for (int32_t i = 0; i < cells; ++i) {
            const char* name = names[size_t(i)].c_str();
            ASSERT_TRUE(named ? grid_->AddCellNamed(i, name, &parts_[size_t(i)], name, 0)
                              : grid_->AddCell(i, i + 1, &parts_[size_t(i)], i + 1, 0));
        }
        for (int32_t d : disabled) {
            grid_->SetCellDisabled(d, 1);
        }
        // With no button down, the opening ticks cannot carry a press left over from an earlier
        // step into the new grid.
        NoPad();
        // The limit of ten ticks makes a grid that never leaves phase 0 fail the assertion below
        // instead of hanging the test.
        for (int n = 0; n < 10 && grid_->GetPhase() == 0; ++n) {
            grid_->Tick(&decided_, &cursor_, 0);
        }
        ASSERT_EQ(grid_->GetPhase(), 1);
    }
    // `fresh` holds buttons pressed in this frame and `held` those that are repeating; the grid
    // treats them differently, as wraps need a fresh press. Exactly one Tick runs per call, so a
    // test can count frames by counting calls.
    int32_t Step(std::initializer_list<int32_t> fresh, std::initializer_list<int32_t> held = {}) {
        Pad(fresh, held);
        grid_->Tick(&decided_, &cursor_, 0);
        return grid_->GetCursor();
    }
    std::unique_ptr<GridControl> grid_;
    // Build hands cell i the part parts_[i], so it can make at most 12 cells.
    std::array<FakePart, 12> parts_;
    int32_t decided_ = -1, cursor_ = -1;
};

TEST_F(GridControlTest, MovesByTheDirectionModes) {
    // With 8 cells in 3 columns the rows are 0-2, 3-5 and 6-7. Down from 5 would reach 8, which
    // does not exist, so a fresh press wraps to the top of the column, 2, and a repeating one
    // stays on 5. Up from 1 wraps to 7, the lowest cell of that column. In the single-column cases
    // cell 2 is disabled, so down from 1 lands on 3. Right from 2 runs on into the next row, to 3.
    const struct {
        int32_t mode, columns, cells, from;
        bool fresh;
        int32_t button, to;
        std::initializer_list<int32_t> disabled;
    } cases[] = {
        {4, 3, 8, 4, true, kPadDown, 7, {}},  {4, 3, 8, 5, true, kPadDown, 2, {}},
        {4, 3, 8, 5, false, kPadDown, 5, {}}, {4, 3, 8, 1, true, kPadUp, 7, {}},
        {3, 1, 5, 1, true, kPadDown, 3, {2}}, {3, 1, 5, 4, false, kPadDown, 4, {2}},
        {3, 1, 5, 4, true, kPadDown, 0, {2}}, {1, 1, 4, 3, true, kPadR, 0, {}},
        {1, 1, 4, 0, true, kPadL, 3, {}},     {4, 3, 8, 2, true, kPadRight, 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.from << " button "
                                        << c.button << (c.fresh ? " pressed" : " repeating"));
        Build(c.mode, c.columns, c.cells, c.from, 0, 0, c.disabled);
        // The log is emptied after the opening so that it holds just the sounds of the one step
        // under test.
        SoundLog().clear();
        EXPECT_EQ(c.fresh ? Step({c.button}) : Step({}, {c.button}), c.to);
        // A step that leaves the cursor in place must be silent. A move plays sound 3 in mode 1
        // and sound 1 in the other modes used here.
        const std::vector<int32_t> sound =
            c.to == c.from ? std::vector<int32_t>{} : std::vector<int32_t>{c.mode == 1 ? 3 : 1};
        EXPECT_EQ(SoundLog(), sound);
    }
    // Moves along a row stay in it with the keep-row flag.
    Build(4, 3, 8, 2, GridControl::kFlagKeepRow);
    // Without the flag this same press goes to 3, as in the table above; with it the cursor wraps
    // to the start of row 0.
    EXPECT_EQ(Step({kPadRight}), 0);
    // The wrap inside a row needs a fresh press too: a repeating left on cell 0 does not jump to
    // 2.
    EXPECT_EQ(Step({}, {kPadLeft}), 0);
}

TEST_F(GridControlTest, GlideLockAndDecide) {
    Build(3, 1, 5, 0, 0, 3);
    // The cursor index changes in the frame of the press; the glide only delays the next input.
    EXPECT_EQ(Step({kPadDown}), 1);
    EXPECT_TRUE(grid_->IsGliding());
    // Three ticks of glide read no input.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(Step({kPadDown}), 1) << n;
    }
    EXPECT_FALSE(grid_->IsGliding());
    // The first press after the glide counts again, so the three ignored presses were dropped and
    // not queued.
    EXPECT_EQ(Step({kPadDown}), 2);
    // A glide no longer than the frame step jumps.
    Build(3, 1, 5, 0, 0, 2);
    Step({kPadDown});
    EXPECT_FALSE(grid_->IsGliding());
    // A locked cell ignores the decide button silently; a direction and decide in one frame
    // move without deciding.
    Build(3, 1, 5, 0);
    grid_->SetCellLocked(0, 1);
    SoundLog().clear();
    Step({kPadCircle});
    EXPECT_EQ(grid_->GetPhase(), 1);
    EXPECT_TRUE(SoundLog().empty());
    // Cell 0 is locked, but the move still leaves it. The cursor is on cell 1 afterwards, which is
    // not locked, so the next decide takes effect there.
    Step({kPadDown, kPadCircle});
    EXPECT_EQ(grid_->GetPhase(), 1);
    // Pad and Tick are called directly instead of through Step because the return value of Tick, 1
    // on a decision, is checked.
    Pad({kPadCircle});
    EXPECT_EQ(grid_->Tick(&decided_, &cursor_, 0), 1);
    EXPECT_EQ(decided_, 1);
    EXPECT_EQ(parts_[1].state, 6);
    EXPECT_EQ(SoundLog().back(), 0);
    // Past the capacity no cell is added.
    EXPECT_FALSE(grid_->AddCell(9, 1, nullptr, 1, 0));
    EXPECT_EQ(grid_->CellCount(), 5);
}

TEST_F(GridControlTest, CursorFrameGlidesBetweenTheFrameParts) {
    Build(3, 1, 5, 0, 0, 3);
    grid_->CreateCursorFrame(LayoutItem({1}), nullptr, 1);
    // Frame parts of cells 0 and 1 lie at (10, 5) and (20, 10).
    Step({});
    EXPECT_FLOAT_EQ(grid_->FrameX(), 10.0f);
    Step({kPadDown});
    EXPECT_FLOAT_EQ(grid_->FrameX(), 10.0f);   // drawn at the cell the frame began on
    // The truncation applies to the whole sum: 20 - 6.67 = 13.33 gives 13, and 20 - 3.33 = 16.67
    // gives 16. Truncating the offset alone would give 14 and 17.
    const float xs[] = {10.0f, 13.0f, 16.0f};  // 20 + (10 - 20) x 3/3, 2/3, 1/3, truncated
    for (float x : xs) {
        Step({});
        EXPECT_FLOAT_EQ(grid_->FrameX(), x);
    }
    // The fourth tick after the press is the first one past the glide, and the frame then rests
    // exactly on cell 1.
    Step({});
    EXPECT_FLOAT_EQ(grid_->FrameX(), 20.0f);
    EXPECT_FLOAT_EQ(grid_->FrameY(), 10.0f);
}

// A part that notes where the 2D context placed it when drawn.
struct PlacedPart : FakePart {
    // The transform is read while the part is being drawn, since the offsets of the carrier and
    // the cell are in force at that moment.
    void Draw() override {
        FakePart::Draw();
        x = gDraw2DContext->CurrentTransform().tx;
        y = gDraw2DContext->CurrentTransform().ty;
    }
    // The expected positions are all positive, so a part that was never drawn fails the comparison
    // with its -1.
    float x = -1, y = -1;
};

TEST_F(GridControlTest, PartsAndFrameDrawOnceOffsetByTheCarrier) {
    Draw2DContext context;
    gDraw2DContext = &context;
    // Clears the global pointer on every way out, including a failed ASSERT. It is declared after
    // `context` and so is destroyed first, which means the pointer never outlives the object it
    // points to.
    struct Unset {
        ~Unset() { gDraw2DContext = nullptr; }
    } unset;
    // The carrier's part 7 lies at (70, 35); cells 1 and 2 at (10, 5) and (20, 10) of the main
    // layout, so they are drawn at (80, 40) and (90, 45), and so are their parts.
    std::array<PlacedPart, 2> cells;
    PlacedPart fixed;
    grid_ = std::make_unique<GridControl>();
    ASSERT_NE(grid_->Create(LayoutItem({1, 2}), nullptr, &input_, 0, 3, 0, -1, 0, nullptr, 1),
              nullptr);
    grid_->CreateCarrierLayout(LayoutItem({7}), nullptr, 7);
    grid_->CreateCursorFrame(LayoutItem({1}), nullptr, 1);
    grid_->AllocCells(2);
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(grid_->AddCell(i, i + 1, &cells[size_t(i)], i + 1, 0));
    }
    grid_->AllocFixedParts(1);
    // The fixed part hangs on layout part 2, the same one as cell 1, so both must be drawn at (90,
    // 45).
    ASSERT_EQ(grid_->AddFixedPart(2, &fixed), 0);
    NoPad();
    for (int n = 0; n < 10 && grid_->GetPhase() == 0; ++n) {
        grid_->Tick(&decided_, &cursor_, 0);
    }
    ASSERT_EQ(grid_->GetPhase(), 1);
    for (const int32_t cursor : {0, 1}) {
        SCOPED_TRACE(cursor);
        // The cursor is set before the tick, so the frame already starts on the new cell and no
        // extra step is needed.
        grid_->SetCursor(cursor, 0);
        Step({});
        // 10 + 70 = 80. Were the carrier's offset applied twice, the result would be 150.
        EXPECT_FLOAT_EQ(cells[0].x, 80.0f);
        EXPECT_FLOAT_EQ(cells[0].y, 40.0f);
        EXPECT_FLOAT_EQ(cells[1].x, 90.0f);
        EXPECT_FLOAT_EQ(fixed.x, 90.0f);
        EXPECT_FLOAT_EQ(fixed.y, 45.0f);
        // The frame's own part 1 sits (10, 5) past the cell it frames.
        float fx = 0, fy = 0;
        // For cursor 0 the frame is at (80, 40) and its part at (90, 45); for cursor 1 each value
        // grows by the distance between the cells, (10, 5).
        grid_->CursorFrame()->FindPartById(1)->GetPosition(&fx, &fy);
        EXPECT_FLOAT_EQ(fx, 90.0f + 10.0f * float(cursor));
        EXPECT_FLOAT_EQ(fy, 45.0f + 5.0f * float(cursor));
    }
}

TEST_F(GridControlTest, CellsFoundByNameCarryTheFrame) {
    // The last argument makes Build add the cells with AddCellNamed, so their positions are found
    // through the part names instead of the ids.
    Build(3, 1, 3, 0, 0, 0, {}, true);
    grid_->CreateCursorFrame(LayoutItem({1}), nullptr, 1);
    // Parts "c1".."c3" lie at (10 x n, 5 x n); the frame reaches a cell the frame after the
    // move.
    const struct {
        std::initializer_list<int32_t> fresh;
        float x, y;
    } steps[] = {{{}, 10.0f, 5.0f},
                 {{kPadDown}, 10.0f, 5.0f},
                 {{}, 20.0f, 10.0f},
                 {{kPadDown}, 20.0f, 10.0f},
                 {{}, 30.0f, 15.0f}};
    for (const auto& s : steps) {
        Step(s.fresh);
        EXPECT_FLOAT_EQ(grid_->FrameX(), s.x);
        EXPECT_FLOAT_EQ(grid_->FrameY(), s.y);
    }
}

TEST_F(GridControlTest, TabMovesPlayThePageAnimations) {
    grid_ = std::make_unique<GridControl>();
    ASSERT_NE(grid_->Create(LayoutItem({1, 2, 3}, 2, {"page_l", "page_r"}), nullptr, &input_, 0, 1,
                            0, -1, 0, nullptr, 1),
              nullptr);
    grid_->AllocCells(3);
    for (int32_t i = 0; i < 3; ++i) {
        grid_->AddCell(i, i + 1, &parts_[size_t(i)], i + 1, 0);
    }
    grid_->SetPageAnimNames("page_l", "page_r");
    NoPad();
    for (int n = 0; n < 10 && grid_->GetPhase() == 0; ++n) {
        grid_->Tick(&decided_, &cursor_, 0);
    }
    Step({kPadR});
    EXPECT_EQ(grid_->GetCursor(), 1);
    EXPECT_EQ(SoundLog().back(), 3);
    EXPECT_STREQ(grid_->Main()->GetAnimationName(), "page_r");
    // The opposite tab is pressed in the very next frame: a page animation does not hold up input,
    // and a new one replaces it.
    Step({kPadL});
    EXPECT_EQ(grid_->GetCursor(), 0);
    EXPECT_STREQ(grid_->Main()->GetAnimationName(), "page_l");
    // Once it has played, the normal animation comes back.
    Step({});
    EXPECT_EQ(grid_->Main()->GetAnimationId(), 0x10001);
}

TEST_F(GridControlTest, LeavingByDirectionAndCancel) {
    Build(3, 1, 5, 0, GridControl::kFlagLeaveByDirection);
    // Up on the first cell would otherwise be a fresh press that wraps to the last cell; with the
    // flag it closes the grid and plays the cancel sound.
    Step({kPadUp});
    EXPECT_EQ(decided_, -1);  // the leave result
    EXPECT_GE(grid_->GetPhase(), 5);
    EXPECT_EQ(SoundLog().back(), 2);
    // With a cancel cell the cursor goes there and the grid stays active.
    Build(3, 1, 5, 0);
    grid_->SetCancelCell(4);
    // Cancel moves the cursor from 0 to 4 and decides nothing, so the phase stays 1.
    EXPECT_EQ(Step({kPadCross}), 4);
    EXPECT_EQ(grid_->GetPhase(), 1);
}

TEST_F(GridControlTest, TextBoxesNeedTheMainLayoutAndTheirCapacity) {
    Build(3, 1, 3, 0);
    // Each text box also takes an attach slot. With one slot and room for two boxes, the slots run
    // out first and the second box is refused.
    grid_->AllocAttachSlots(1);
    grid_->AllocTextBoxes(2);
    EXPECT_TRUE(grid_->AddTextBox(1, 2, u"Cup", 1, 8));
    EXPECT_FALSE(grid_->AddEmptyTextBox(2, 3, 0, 8));  // no attachment slot left
    grid_->SetText(0, u"League");
    EXPECT_EQ(std::u16string(grid_->TextBoxFont(0)->GetText()), u"League");
    // Box 1 was never made, so setting its text is answered with 0.
    EXPECT_EQ(grid_->SetText(1, u"x"), 0);
    // One more tick runs with the box attached and the cursor moving.
    Step({kPadDown});
    // Without a main layout nothing is made.
    GridControl bare;
    bare.AllocTextBoxes(1);
    EXPECT_FALSE(bare.AddTextBox(1, 2, u"x", 0, 4));
}

TEST_F(GridControlTest, MessageBoxesShowPagesAtTheirParts) {
    const stdfix::Bytes bytes = stdfix::messageTable(
        {{30, stdfix::u16("Home"), {}, {}}, {31, stdfix::u16("Away"), {}, {}}});
    MessageTable table(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Build(3, 1, 3, 0);
    grid_->AllocAttachSlots(1);
    grid_->AllocMessageBoxes(2);
    // The refused call uses up nothing: the next one still gets the only attach slot.
    EXPECT_FALSE(grid_->AddMessageBox(9));  // no part 9
    EXPECT_TRUE(grid_->AddMessageBox(2));
    EXPECT_FALSE(grid_->AddMessageBox(3));  // the one attach slot is taken
    // Message 30 with a last argument of 1 shows message 31.
    grid_->SetMessageBoxMessage(0, &table, 30, 1);
    EXPECT_EQ(grid_->MessageBoxWindow(0)->GetMessageId(), 31);
    grid_->SetMessageBoxStyle(0, 5);  // line-height kind 5: 13 pixels
    EXPECT_EQ(grid_->MessageBoxWindow(0)->GetLineHeight(), 13);
    Step({});
    // Placed at part 2, (20, 10), each frame.
    EXPECT_EQ(grid_->MessageBoxWindow(0)->GetDrawX(), 20);
    EXPECT_EQ(grid_->MessageBoxWindow(0)->GetDrawY(), 10);
    // Room for two boxes was allocated, but an entry that was never filled gives null.
    EXPECT_EQ(grid_->MessageBoxWindow(1), nullptr);
    grid_->Release();
    EXPECT_EQ(grid_->MessageBoxWindow(0), nullptr);
}

// Each Update advances the 6-frame animation by two frames and returns true when it reaches the
// end, so three updates are needed from the start.
TEST(StatePart, SameStateKeepsItsFrame) {
    host::resetPlatform();
    GetMemoryManager().Init();
    {
        HeapScope scope(MemRootHeap(kHeapMode));
        StatePart part;
        part.Create(LayoutItem({1}, 6), nullptr, MemRootHeap(kHeapMode));
        part.SetState(3, 0);
        EXPECT_FALSE(part.Update(0));
        part.SetState(3, 0);  // the current state: not restarted
        EXPECT_FALSE(part.Update(0));
        // This is the third update since the first SetState: 2, 4, 6. Had the repeated call
        // restarted the state, only frame 4 would be reached here.
        EXPECT_TRUE(part.Update(0));
        part.SetState(4, 0);  // another state starts from frame 0
        EXPECT_FALSE(part.Update(0));
    }
    GetMemoryManager().Term();
}

}  // namespace
