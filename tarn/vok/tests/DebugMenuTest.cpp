/*
 * Drives debug menu trees frame by frame and checks what they leave behind. Tests on the first
 * fixture share one root whose context points at a pad state; press() fills that state, updates
 * the root and clears it again. Outcomes are then read from the items and from the context, which
 * carries the active page, the focus and the last decision. A root spends its first update
 * becoming ready, so a tree needs one update before it takes input. The last fixture runs the
 * debug draw inside a graphics frame to check where the box goes and that print settings survive.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/vok/DebugMenu.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/yq/YqTag.h"

namespace {

// Only sys_ is deleted by hand; the owner task, the root and the items the tests create with new
// are left to the tree.
class DebugMenuTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        sys_ = new TaskSystem();
        owner_ = new Task(sys_);
        root_ = new DebugMenu(nullptr, 0, "Root", owner_);
        ctx_ = root_->GetContext();
        // The context keeps the address of pad_, so writing pad_ is enough to feed the next
        // update.
        ctx_->pad = &pad_;
        root_->Update();  // the first update only marks the tree ready
    }
    void TearDown() override {
        delete sys_;
        KdTestBase::TearDown();
    }
    // One frame with these pad words.
    void press(uint32_t repeat, uint32_t pressed = 0, uint32_t held = 0) {
        // The state is filled in the order held, pressed, repeat, the reverse of this function's
        // parameters.
        pad_ = DebugPadState{held, pressed, repeat};
        root_->Update();
        // Clearing limits the press to one frame; a test that calls Update directly afterwards
        // then runs a frame without buttons.
        pad_ = DebugPadState{};
    }

    TaskSystem* sys_ = nullptr;
    Task* owner_ = nullptr;
    DebugMenu* root_ = nullptr;
    DebugMenuContext* ctx_ = nullptr;
    DebugPadState pad_;
};

TEST(DebugValue, ConversionsComparisonsAndAdd) {
    // Conversion drops the fraction towards zero: -2.7 gives -2, where rounding down would give
    // -3.
    EXPECT_EQ(DebugValue::Float(-2.7f).GetInt(), -2);
    EXPECT_EQ(DebugValue::String("42").GetInt(), 42);
    EXPECT_FLOAT_EQ(DebugValue::String("1.5").GetFloat(), 1.5f);
    EXPECT_EQ(DebugValue::None().GetInt(), 0);
    EXPECT_EQ(DebugValue::Int(3).GetString(), nullptr);
    // Either side float: compared as floats.
    EXPECT_TRUE(DebugValue::Int(1) < DebugValue::Float(1.5f));
    EXPECT_TRUE(DebugValue::String("abc") < DebugValue::String("abd"));
    EXPECT_TRUE(DebugValue::String("x") == DebugValue::String("x"));
    // A none left side is false for every comparison.
    EXPECT_FALSE(DebugValue::None() == DebugValue::None());
    // With none on the left, != is not the opposite of ==: both are false, so neither can be used
    // to detect a none value.
    EXPECT_FALSE(DebugValue::None() != DebugValue::Int(1));
    DebugValue i = DebugValue::Int(4);
    // The left side keeps its type, so 4 + 0.5 stored in an integer is still 4, while the float
    // below keeps its half.
    i += DebugValue::Float(0.5f);
    EXPECT_EQ(i.GetInt(), 4);
    DebugValue f = DebugValue::Float(1.0f);
    f += DebugValue::Float(0.5f);
    EXPECT_FLOAT_EQ(f.GetFloat(), 1.5f);
    DebugValue n = DebugValue::None();
    n += DebugValue::Int(1);
    // Adding to none does not turn it into a number.
    EXPECT_EQ(n.type, DebugValue::kNone);
}

TEST_F(DebugMenuTest, IntegerStepsClampOrWrapWithMultipliers) {
    // The range is 0 to 10 with both ends legal. With wrap on, a step past one end lands on the
    // other, so 10 goes to 0 and 0 goes to 10; with wrap off the value stays at the end.
    struct Case {
        int32_t wrap, start, step;
        uint32_t dir, held;
        int32_t expected;
    } cases[] = {
        {1, 10, 1, kDebugPadRight, 0, 0},
        {0, 10, 1, kDebugPadRight, 0, 10},
        {1, 0, 1, kDebugPadLeft, 0, 10},
        {0, 0, 1, kDebugPadLeft, 0, 0},
    };
    for (const Case& c : cases) {
        auto* item = new DebugIntItem(root_, 1, "Value", "%d", 0, 10, c.start, c.step, c.wrap);
        root_->Select(0);
        press(c.dir, 0, c.held);
        EXPECT_EQ(item->GetValue().GetInt(), c.expected) << c.wrap << " " << c.start;
        // Kind 2 is reported even when the value could not move, as in the second case, where 10
        // stays 10.
        EXPECT_EQ(ctx_->decisionKind, 2);
        EXPECT_EQ(ctx_->decidedId, 1);
        // Removing the item puts the next one at index 0 again, which the Select(0) of the next
        // pass relies on.
        item->Kill();
    }
    auto* big = new DebugIntItem(root_, 2, "Big", "%d", 0, 100000, 0, 1, 0);
    root_->Select(0);
    // Held multipliers combine: a step of 1 with both x100 and x10 moves the value by 1000.
    press(kDebugPadRight, 0, kDebugPadTimes100 | kDebugPadTimes10);
    EXPECT_EQ(big->GetValue().GetInt(), 1000);
    big->Kill();

    // A float step of 0.5 on an integer item adds its truncation: 0 alone, 5 with x10.
    auto* half = new DebugIntItem(root_, 3, "Half", "%d", 0, 100, 0, 0, 0);
    half->SetStep(DebugValue::Float(0.5f));
    root_->Select(0);
    press(kDebugPadRight);
    EXPECT_EQ(half->GetValue().GetInt(), 0);
    // The multiplier is applied before the fraction is dropped: 0.5 x 10 = 5, whereas truncating
    // first would add 0.
    press(kDebugPadRight, 0, kDebugPadTimes10);
    EXPECT_EQ(half->GetValue().GetInt(), 5);
}

TEST_F(DebugMenuTest, CursorWrapsAndPagesEnterAndLeave) {
    // Ids 1, 2 and 3 sit at indexes 0, 1 and 2. Select and GetCursor work on indexes, while
    // decidedId and FindById work on ids.
    new DebugCommandItem(root_, 1, "A");
    auto* page = new DebugMenu(root_, 2, "Page");
    new DebugCommandItem(page, 20, "Inner");
    new DebugCommandItem(root_, 3, "C");
    root_->Select(0);
    // Up from index 0 wraps to the last of the three entries, index 2, and down from there wraps
    // back to 0.
    press(kDebugPadUp);
    EXPECT_EQ(root_->GetCursor(), 2);
    press(kDebugPadDown);
    EXPECT_EQ(root_->GetCursor(), 0);
    // Back on the root does nothing.
    press(0, kDebugPadBack);
    EXPECT_EQ(ctx_->active, root_);
    // Decide on a page enters it with its cursor at 0; back returns with the cursor kept.
    press(kDebugPadDown);
    press(0, kDebugPadDecide);
    EXPECT_EQ(ctx_->active, page);
    EXPECT_STREQ(ctx_->focus->GetLabel(), "Inner");
    press(0, kDebugPadBack);
    EXPECT_EQ(ctx_->active, root_);
    EXPECT_EQ(root_->GetCursor(), 1);
    // A command reports a decision.
    root_->Select(2);
    press(0, kDebugPadDecide);
    EXPECT_EQ(ctx_->decidedId, 3);
    EXPECT_EQ(ctx_->decisionKind, 1);
    // A decision lasts one frame: an update without input resets the id to -1, so a reader must
    // take it before the next update.
    root_->Update();
    EXPECT_EQ(ctx_->decidedId, -1);
}

TEST_F(DebugMenuTest, FirstUpdateTakesNoInputAndKillMovesFocus) {
    auto* other = new DebugMenu(nullptr, 0, "Other", owner_);
    auto* item = new DebugIntItem(other, 1, "V", "%d", 0, 10, 5, 1, 0);
    other->GetContext()->pad = &pad_;
    // The button stays down through both updates, so the value staying at 5 in the first can only
    // come from the tree not being ready yet.
    pad_ = DebugPadState{0, 0, kDebugPadRight};
    other->Update();
    EXPECT_EQ(item->GetValue().GetInt(), 5);
    other->Update();
    EXPECT_EQ(item->GetValue().GetInt(), 6);

    auto* a = new DebugCommandItem(root_, 1, "A");
    auto* b = new DebugCommandItem(root_, 2, "B");
    auto* c = new DebugCommandItem(root_, 3, "C");
    root_->Select(1);
    // Killing the focused item hands the focus to the one after it. When c goes there is none
    // after it, so the focus falls back to a.
    b->Kill();
    EXPECT_EQ(ctx_->focus, c);
    c->Kill();
    EXPECT_EQ(ctx_->focus, a);
    // Killed items leave the list at once; no cleanup pass runs before these checks.
    EXPECT_EQ(root_->CountItems(), 1);
    EXPECT_EQ(root_->FindById(1), a);
    EXPECT_EQ(root_->FindById(2), nullptr);
}

TEST_F(DebugMenuTest, SelectListsSwitchesAndEnums) {
    auto* sw = new DebugSwitchItem(root_, 1, "Switch", 5, 1);
    EXPECT_STREQ(sw->GetText(), "ON");
    EXPECT_EQ(sw->GetValue().type, DebugValue::kInt);
    EXPECT_EQ(sw->GetValue().GetInt(), 1);

    static const char* const kNames[] = {"S", "A", "B", "C"};
    auto* rank = new DebugEnumItem(root_, 2, "Rank", kNames, 4, 1);
    // SetValue takes a position in the list, not a name or an entry's value, and -1 wraps to
    // position 3 of the four names.
    rank->SetValue(DebugValue::Int(-1));
    EXPECT_STREQ(rank->GetText(), "C");  // wraps to the last entry
    EXPECT_EQ(rank->GetValue().GetInt(), 3);

    auto* sel = new DebugSelectItem(root_, 3, "Sel", 0);
    // A position must lie between 0 and the current count. On an empty list that leaves only 0, so
    // both -1 and 1 are refused with 0 and add nothing.
    EXPECT_EQ(sel->InsertEntry(-1, "x", DebugValue::Int(1)), 0);
    EXPECT_EQ(sel->InsertEntry(1, "x", DebugValue::Int(1)), 0);
    EXPECT_EQ(sel->GetEntryCount(), 0);
    // Inserting pushes later entries back: ten, then seven ten, then seven ten nine.
    EXPECT_EQ(sel->InsertEntry(0, "ten", DebugValue::Int(10)), 1);
    EXPECT_EQ(sel->InsertEntry(0, "seven", DebugValue::Int(7)), 1);
    EXPECT_EQ(sel->InsertEntry(2, "nine", DebugValue::Int(9)), 1);
    // Minimum and maximum come from the values, not the positions: the largest, 10, is in the
    // middle of the list.
    EXPECT_EQ(sel->GetMin().GetInt(), 7);
    EXPECT_EQ(sel->GetMax().GetInt(), 10);
    EXPECT_EQ(sel->IndexOfValue(DebugValue::Int(9)), 2);
    EXPECT_EQ(sel->IndexOfValue(DebugValue::Int(8)), -1);
    // Stepping a select list moves its index; without wrap it stops at the last entry.
    root_->Select(2);
    press(kDebugPadRight);
    press(kDebugPadRight);
    press(kDebugPadRight);
    EXPECT_EQ(sel->GetIndex(), 2);
    EXPECT_EQ(sel->GetValue().GetInt(), 9);
    // An empty list has no current entry, which the index shows as -1.
    sel->Clear();
    EXPECT_EQ(sel->GetEntryCount(), 0);
    EXPECT_EQ(sel->GetIndex(), -1);
}

TEST_F(DebugMenuTest, PadMenuCyclesOpenOverlayAndClosed) {
    auto* pm = new DebugPadMenu(nullptr, 0, "Pad", owner_);
    DebugMenuContext* c = pm->GetContext();
    c->pad = &pad_;
    pm->Update();
    // Pairs of open and overlay after one, two and three presses: overlay alone, both off, both
    // on.
    const int32_t expected[][2] = {{0, 1}, {0, 0}, {1, 1}};
    for (const auto& e : expected) {
        // The state is never cleared between passes, yet each update toggles again: the menu acts
        // on the pressed word as given and does not look for a change itself.
        pad_ = DebugPadState{0, 0x2000, 0};
        pm->Update();
        EXPECT_EQ(c->open, e[0]);
        EXPECT_EQ(c->overlay, e[1]);
    }
}

TEST_F(DebugMenuTest, DebugWalkPrintsTheActivePage) {
    new DebugIntItem(root_, 1, "Year", "%d", 0, 65535, 1990, 1, 0);
    new DebugMenu(root_, 2, "Sub");
    sys_->RunDebugDraw();
    // Label, separator, the entries: four lines of 12 from the origin (48, 24).
    EXPECT_EQ(ctx_->extentY, 24 + 4 * 12);
    // The value column: longest label (4) + 2 characters from the shifted print x.
    EXPECT_EQ(ctx_->extentX, 48 + 24 + 6 * 12 + 4 * 12);
    EXPECT_EQ(ctx_->printX, 48);  // the page gives back its indent
}

TEST_F(DebugMenuTest, SelectWrapsAndOnlyTheReadyRootPassesInput) {
    EXPECT_EQ(*root_->TagWord(), YqMakeTag("VDMN"));
    // No items: no current item.
    root_->Select(1);
    // The cursor reads 0 for an empty menu too, so only the null focus tells that there is no
    // item.
    EXPECT_EQ(root_->GetCursor(), 0);
    EXPECT_EQ(ctx_->focus, nullptr);
    new DebugCommandItem(root_, 1, "A");
    auto* page = new DebugMenu(root_, 2, "B");
    new DebugCommandItem(root_, 3, "C");
    root_->Select(-1);
    EXPECT_EQ(root_->GetCursor(), 2);
    EXPECT_STREQ(ctx_->focus->GetLabel(), "C");
    // An index past the end goes to the first entry rather than being reduced by the count; 5
    // modulo 3 would have given 2.
    root_->Select(5);
    EXPECT_EQ(root_->GetCursor(), 0);
    EXPECT_STREQ(ctx_->focus->GetLabel(), "A");
    // A page's own update changes nothing.
    pad_ = DebugPadState{0, 0, kDebugPadDown};
    // The pad asks for a move down, but the page is not the root of its tree, so the cursor of the
    // root must stay at 0.
    page->Update();
    EXPECT_EQ(root_->GetCursor(), 0);
    pad_ = DebugPadState{};

    // A fresh root: the first update only marks it ready, the second passes the pad on.
    auto* fresh = new DebugMenu(nullptr, 0, "Fresh", owner_);
    DebugMenuContext* c = fresh->GetContext();
    new DebugCommandItem(fresh, 1, "X");
    new DebugCommandItem(fresh, 2, "Y");
    fresh->Select(0);
    DebugPadState down{0, 0, kDebugPadDown};
    c->pad = &down;
    // This status bit is the ready mark: clear on a new root, set by its first update, and input
    // is taken from the update after that.
    EXPECT_EQ(fresh->GetStatus() & 0x20000000u, 0u);
    fresh->Update();
    EXPECT_NE(fresh->GetStatus() & 0x20000000u, 0u);
    EXPECT_EQ(fresh->GetCursor(), 0);
    fresh->Update();
    EXPECT_EQ(fresh->GetCursor(), 1);
}

// The print of a tree inside a running graphics frame.
class DebugMenuDrawTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        ASSERT_EQ(kdtest::startSystemHeap(), 1);
        SvLinkObjectLayer();
        start();
    }
    // Graphics end first and the heap goes last, after the object layer and the default heap are
    // unset, so the default heap never names a destroyed one.
    void TearDown() override {
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
};

TEST_F(DebugMenuDrawTest, TreePrintsInItsEnvironmentOverATranslucentBox) {
    auto* sys = new TaskSystem();
    auto* root = new DebugMenu(nullptr, 0, "Root", new Task(sys));
    new DebugIntItem(root, 1, "Year", "%d", 0, 65535, 1990, 1, 0);
    DebugMenuContext* ctx = root->GetContext();
    auto* menuEnv = new SvEnv(8);
    auto* gameEnv = new SvEnv(8);
    ctx->drawEnv = menuEnv;
    // The current environment differs from the menu's own on purpose: the counts below then show
    // which of the two received the box.
    SvSetCurrentEnv(gameEnv);
    // The colour and the size are set here so that the checks after the draw can tell whether the
    // walk put them back.
    SvSetPrintColor(0xFF00FF00u);
    SvSetPrintSize(8);
    frame([&] {
        sys->RunDebugDraw();
        // One blended box in the menu's environment, none in the game's.
        ASSERT_EQ(menuEnv->entryCount, 1);
        EXPECT_EQ(menuEnv->entries[0].flags & 0xE0000u, 0x80000u);
        EXPECT_EQ(gameEnv->entryCount, 0);
        EXPECT_EQ(SvGetCurrentEnv(), gameEnv);
        EXPECT_EQ(SvGetPrintColor(), 0xFF00FF00u);
        EXPECT_EQ(SvGetPrintWidth(), 8);
        // A closed tree prints nothing and draws no box.
        ctx->open = 0;
        // Entries of the first walk are still in the environment, so a box drawn by this one would
        // raise the count to 2.
        sys->RunDebugDraw();
        EXPECT_EQ(menuEnv->entryCount, 1);
        EXPECT_EQ(SvGetCurrentEnv(), gameEnv);
    });
    // The current environment is unset, and the tree whose context points at menuEnv is deleted,
    // before either environment is released.
    SvSetCurrentEnv(nullptr);
    delete sys;
    menuEnv->Release();
    gameEnv->Release();
}

}  // namespace
