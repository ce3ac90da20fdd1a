/*
 * Runs menu screens frame by frame through their status values and checks what flags, pad presses
 * and cursor calls do on the way. A screen stays at 0 until its files are loaded and it reports
 * ready, then waits at 1 for Start; it opens through 2 to 3, takes an answer at 4, and closes
 * through 5 to 6. The fixture supplies the global 2D context that the screens and the probe view
 * use, and the tests advance the status by ticking.
 */
#include "standard/ui/MenuScreen.h"

#include <memory>

#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/tests/ControlTestSupport.h"

namespace {

// A view screen that counts its updates, paused updates and draws, and sees the 2D context's
// draw-suppress flag while its control updates.
struct ProbeView : MenuViewScreen {
    using MenuViewScreen::MenuViewScreen;
    // The control is built here, when Start is called, and not in the constructor, since the
    // screen may still be waiting for its files until then.
    void OnStart() override {
        control.Create(LayoutItem({1}), nullptr, &input, 0, 5, nullptr);
        ++starts;
    }
    void UpdateContents() override {
        ++updates;
        // Read during the update because the flag is only up for that time; after the tick and the
        // draws it is down again.
        suppressedSeen = gDraw2DContext->IsDrawSuppressed();
    }
    void UpdatePaused() override { ++paused; }
    void DrawContents() override {
        ++draws;
        // Counts and then passes on, so the control is still drawn as in an ordinary view screen.
        MenuViewScreen::DrawContents();
    }
    int32_t IsReady() override { return ready; }
    int starts = 0, updates = 0, paused = 0, draws = 0;
    int32_t ready = 1;
    bool suppressedSeen = false;
};

class MenuScreenTest : public ControlTest {
  protected:
    void SetUp() override {
        // The context is made after the base set-up and deleted before the base tear-down, so it
        // is there for the whole test body.
        ControlTest::SetUp();
        gDraw2DContext = new Draw2DContext;
    }
    void TearDown() override {
        delete gDraw2DContext;
        gDraw2DContext = nullptr;
        ControlTest::TearDown();
    }
    // Ticks (and draws in layer 6) until the status is reached, at most `limit` frames.
    static bool TickUntil(MenuScreen& s, int32_t status, int limit = 20) {
        // The status is read before each frame, so a screen already there is not ticked at all. It
        // is read once more after the loop, because the last frame may have reached it.
        for (int n = 0; n < limit; ++n) {
            if (s.GetStatus() == status) {
                return true;
            }
            s.Tick();
            s.Draw(6);
        }
        return s.GetStatus() == status;
    }
};

TEST_F(MenuScreenTest, WaitsForItsFilesThenRunsTheDecisionPhases) {
    ProbeView view(nullptr, 1, nullptr);
    FileBase* file = new FileBase;
    view.AddResourceWait(file);
    for (int n = 0; n < 3; ++n) {
        view.Tick();
        EXPECT_EQ(view.GetStatus(), 0);
    }
    // Static, so the bytes handed to the file outlive it.
    static uint8_t bytes[4];
    // Filling the file from memory makes it count as loaded, and the next tick takes the view from
    // 0 to 1.
    file->InitFromMemory("mem", bytes, MemCurrentHeap(), 0, 4);
    view.Tick();
    EXPECT_EQ(view.GetStatus(), 1);
    EXPECT_EQ(view.updates, 0);  // no update before Start
    view.Start();
    EXPECT_EQ(view.starts, 1);
    ASSERT_TRUE(TickUntil(view, 3));  // opened
    // The pad is attached only once the view is open, so the press falls in status 3, where it
    // counts as an answer: Circle decides index 0.
    view.input.Attach(&pad_);
    Pad({kPadCircle});
    ASSERT_TRUE(TickUntil(view, 4));  // answered
    EXPECT_EQ(view.GetDecidedIndex(), 0);
    view.Close();
    EXPECT_EQ(view.GetStatus(), 5);
    NoPad();
    ASSERT_TRUE(TickUntil(view, 6));
    // On a closed view this starts the opening again (2), not the waiting (3).
    view.ResetDecision();
    EXPECT_EQ(view.GetStatus(), 2);
    view.Destroy();
    // Deleted after Destroy, since the view was given a pointer to this file to wait on.
    delete file;
}

// The controllers open a screen through the base's open slot: an answered view takes its
// answer back and waits, a closed one opens again and answers a second press.
TEST_F(MenuScreenTest, OpeningAnAnsweredOrClosedViewMakesItWaitAgain) {
    ProbeView view(nullptr, 1, nullptr);
    // Open and Close are called through the base type, as a controller holding a plain MenuScreen
    // would call them.
    MenuScreen& screen = view;
    view.Tick();
    view.Start();
    view.input.Attach(&pad_);
    ASSERT_TRUE(TickUntil(view, 3));
    Pad({kPadCircle});
    ASSERT_TRUE(TickUntil(view, 4));
    NoPad();
    // The control is still open after an answer, so Open goes straight from 4 to 3 and clears the
    // decided index to -1. After a close it has to pass through 2 first.
    screen.Open();  // answered: back to waiting
    EXPECT_EQ(screen.GetStatus(), 3);
    EXPECT_EQ(screen.GetDecidedIndex(), -1);
    // Cross decides index 1 where Circle decided 0, so a leftover first answer could not pass for
    // the second.
    Pad({kPadCross});
    ASSERT_TRUE(TickUntil(view, 4));
    EXPECT_EQ(screen.GetDecidedIndex(), 1);
    NoPad();
    screen.Close();
    ASSERT_TRUE(TickUntil(view, 6));
    screen.Open();  // closed: opens again
    EXPECT_EQ(screen.GetStatus(), 2);
    EXPECT_EQ(screen.GetDecidedIndex(), -1);
    ASSERT_TRUE(TickUntil(view, 3));
    Pad({kPadCircle});
    ASSERT_TRUE(TickUntil(view, 4));
    EXPECT_EQ(screen.GetDecidedIndex(), 0);
    // The first call takes the answer back (4 to 3); the second finds the view at 3 and changes
    // nothing.
    screen.Open();
    screen.Open();  // an open view stays as it is
    EXPECT_EQ(screen.GetStatus(), 3);
    view.Destroy();
}

TEST_F(MenuScreenTest, FlagsGateUpdateDrawAndInput) {
    ProbeView view(nullptr, 1, nullptr);
    view.ready = 0;
    view.Tick();
    EXPECT_EQ(view.GetStatus(), 0);  // not ready, though nothing is waited for
    view.ready = 1;
    view.Tick();
    view.Start();
    const struct {
        uint32_t flags;
        int updates, paused, draws;
        bool suppressed;
    } cases[] = {{0, 1, 0, 1, false},
                 {MenuScreen::kFlagHidden, 0, 1, 0, false},
                 {MenuScreen::kFlagNoDraw, 1, 0, 0, true},
                 {MenuScreen::kFlagPaused, 0, 1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        view.SetFlags(c.flags);
        // The counters start from zero for each case, so a count of 1 means one call in this
        // frame.
        view.updates = view.paused = view.draws = 0;
        view.suppressedSeen = false;
        view.Tick();
        // Going through all the layers shows that the view draws once in total, not once per
        // layer.
        for (int layer = 0; layer < 14; ++layer) {
            view.Draw(layer);  // only layer 6 draws
        }
        EXPECT_EQ(view.updates, c.updates);
        EXPECT_EQ(view.paused, c.paused);
        EXPECT_EQ(view.draws, c.draws);
        EXPECT_EQ(view.suppressedSeen, c.suppressed);
        EXPECT_FALSE(gDraw2DContext->IsDrawSuppressed());
        // Takes the case's flags off again, otherwise they would add up in the next case.
        view.ClearFlags(c.flags);
    }
    // Input flags: 4 clears both enable flags, 0x10 the second; clearing 4 unlocks the pad.
    view.input.Attach(&pad_);
    view.SetFlags(MenuScreen::kFlagInputOff);
    EXPECT_EQ(view.input.Enabled1(), 0);
    EXPECT_EQ(view.input.Enabled2(), 0);
    // Marks the pad as locked. Clearing an unrelated flag must leave the lock alone; only clearing
    // the input-off flag releases it.
    pad_.consumed = 1;
    view.ClearFlags(MenuScreen::kFlagNoDraw);
    EXPECT_EQ(pad_.consumed, 1);
    view.ClearFlags(MenuScreen::kFlagInputOff);
    EXPECT_EQ(pad_.consumed, 0);
    view.SetFlags(MenuScreen::kFlagNoEnterCancel);
    EXPECT_EQ(view.input.Enabled1(), 1);
    EXPECT_EQ(view.input.Enabled2(), 0);
    view.Destroy();
}

TEST_F(MenuScreenTest, ListCursorClampAndGridCursor) {
    struct List : MenuListScreen {
        using MenuListScreen::MenuListScreen;
        void OnStart() override {
            control.Create(LayoutItem({1, 2, 3, 4}), nullptr, &input, 0, 4, 4, 1, -1, nullptr);
            for (int32_t r = 1; r <= 4; ++r) {
                // Rows are numbered from 1 like the layout parts, while the array starts at 0,
                // hence r - 1.
                control.AddRow(r, 0, 0);
                control.AttachRowPart(&rows[r - 1], 0);
            }
        }
        // Kept inside the screen, so the pointers given to the control in OnStart stay valid while
        // the screen is in use.
        FakePart rows[4];
    } list(nullptr, 1, nullptr);
    list.Tick();
    list.Start();
    // Set before the list has opened, and clamped to the last of the four rows: 10 becomes 3.
    list.SetCursor(10);
    EXPECT_EQ(list.GetCursor(), 3);
    ASSERT_TRUE(TickUntil(list, 3));
    list.SetCursor(2);
    EXPECT_EQ(list.control.GetCursor(), 2);
    list.Destroy();

    struct Grid : MenuGridScreen {
        using MenuGridScreen::MenuGridScreen;
        void OnStart() override {
            control.Create(LayoutItem({1, 2}), nullptr, &input, 0, 3, 0, -1, 0, nullptr, 1);
            // Room for the cells has to be set aside before they are added.
            control.AllocCells(2);
            control.AddCell(0, 1, &cells[0], 1, 0);
            control.AddCell(1, 2, &cells[1], 2, 0);
        }
        FakePart cells[2];
    } grid(nullptr, 1, nullptr);
    grid.Tick();
    grid.Start();
    ASSERT_TRUE(TickUntil(grid, 3));
    // With flag 8 the cursor moves without the cells changing their looks.
    grid.SetFlags(MenuScreen::kFlagCursorInactive);
    // Read after the flag is set, so the comparison covers the cursor move alone: the cursor
    // reaches cell 1, yet its state stays the same.
    const int32_t before = grid.control.GetCellState(1);
    grid.SetCursor(1);
    EXPECT_EQ(grid.GetCursor(), 1);
    EXPECT_EQ(grid.control.GetCellState(1), before);
    grid.Destroy();
}

}  // namespace
