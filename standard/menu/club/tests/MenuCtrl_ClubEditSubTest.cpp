/*
 * Exercises the kit designer from end to end: the menus, the icon lists and palette that edit the
 * preview, and the prompts that guard random, copy and finish. The edits live in gUniformEditView,
 * which exists while the designer is open, and reach the new-game record only when finish is
 * confirmed. Most tests open the designer, wait for the top menu, send pad input and wait for the
 * next state before they read a kit field. Smaller tests cover the element tables and the sliding
 * panels without running the menu.
 */
#include "standard/menu/club/MenuCtrl_ClubEditSub.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/NewGameSetup.h"
#include "standard/app/TaskClubView.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/KitEditScreens.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/menu/player/SlidePanelAttachment.h"
#include "standard/sys/InputManager.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

using Ctrl = MenuCtrl_ClubEditSub;
using Field = UniformEdit3D::KitField;

class ClubEditSubTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        WriteWorldDisc(simtables::defaultWorld());
        // A new record for each test, because the designer starts from the kits it finds there and
        // the write tests expect a block of zeros.
        record_ = NewGameSetup{};
    }
    // The global points at a member of this fixture, so it is cleared before the fixture goes.
    void TearDown() override { gNewGameSetup = nullptr; }
    void Run(const std::function<void()>& body) {
        RunHeld([&] {
            // Set before the body opens the designer, which reads its starting kits from this
            // record and writes the finished ones back to it.
            gNewGameSetup = &record_;
            body();
        });
    }
    // The designer on a slot of its own, as the club editor's heap would hold it.
    Ctrl* Open() {
        const int32_t slot = menu_->OpenMenuSlot("CLUB_EDIT", 3456 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        // The designer gets no set-up block; what it needs comes through gNewGameSetup.
        auto* c = dynamic_cast<Ctrl*>(
            CreateMenuCtrl("MenuCtrl_ClubEditSub", menu_, nullptr, 0, &s->heap));
        EXPECT_NE(c, nullptr);
        EXPECT_TRUE(menu_->PushScreenBgMode(c, 1, 1, slot));
        menu_->CommitTransition();
        return c;
    }
    // True only for a screen that exists, is not hidden and has status 3. The hidden test matters
    // because the designer keeps screens made but out of sight.
    static bool Waiting(Ctrl* c, int32_t screen) {
        MenuScreen* s = c->GetScreen(c->Handle(screen));
        return s != nullptr && s->TestFlags(MenuScreen::kFlagHidden) == 0 && s->GetStatus() == 3;
    }
    bool Reach(Ctrl* c, int32_t state, int32_t screen) {
        // State and screen must hold in the same frame: the state number can change before the
        // screen that belongs to it takes input.
        const bool ok = Until([&] { return c->GetState() == state && Waiting(c, screen); }, 600);
        if (!ok) {
            MenuScreen* s = c->GetScreen(c->Handle(screen));
            // Reports where the designer got stuck, with -1 for a screen that does not exist.
            ADD_FAILURE() << "state " << c->GetState() << " screen status "
                          << (s != nullptr ? s->GetStatus() : -1);
        }
        return ok;
    }
    static int32_t Value(Field f, int32_t side) {
        // Gives -1 when no preview exists, as after the designer has closed. Side 0 is the home
        // kit and side 1 the away kit.
        return gUniformEditView != nullptr ? gUniformEditView->KitFieldValue(f, side) : -1;
    }
    static KitOptionIconList* Icons(Ctrl* c, int32_t e) {
        // The nine icon lists have consecutive screen numbers from kIcons, so element e is found
        // by adding it.
        return dynamic_cast<KitOptionIconList*>(c->GetScreen(c->Handle(Ctrl::kIcons + e)));
    }
    NewGameSetup record_;
};

TEST(KitEditScreenTables, ElementsReachThePreviewFieldsOfTheirKitWords) {
    // The position in this array is the element number; the order does not follow the field names,
    // as element 4 is part style 1 and element 8 is part style 2.
    const Field fields[9] = {
        UniformEdit3D::kShirtDesign,  UniformEdit3D::kBodyStyle,   UniformEdit3D::kSocksDesign,
        UniformEdit3D::kShortsDesign, UniformEdit3D::kPartStyle1,  UniformEdit3D::kStyleWord1,
        UniformEdit3D::kStyleWord2,   UniformEdit3D::kNumberStyle, UniformEdit3D::kPartStyle2};
    for (int32_t e = 0; e < 9; ++e) {
        EXPECT_EQ(KitElementField(e), fields[e]) << e;
    }
    // Element 4 and 5 share one tab grid, 6 and 8 another.
    const int32_t tabs[9] = {0, 1, 2, 3, 4, 4, 6, 5, 6};
    for (int32_t e = 0; e < 9; ++e) {
        EXPECT_EQ(Ctrl::TabsOfElement(e), tabs[e]) << e;
    }
}

TEST_F(ClubEditSubTest, RandomRollsAtOnceUntilASideIsVisitedThenAsksFirst) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        ASSERT_NE(gUniformEditView, nullptr);
        EXPECT_EQ(c->GuideShown(), 2000);
        EXPECT_EQ(c->AppliedMode(), 0);
        // Read before the roll, because a roll shows only as a change of preset.
        const int32_t before = UniformEdit3D::CurrentPreset();
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        // Back in the top menu with no prompt on screen, the roll was made without a question.
        EXPECT_FALSE(Waiting(c, Ctrl::kPrompt));
        const int32_t rolled = UniformEdit3D::CurrentPreset();
        EXPECT_NE(rolled, before);
        EXPECT_EQ(c->Depth(), 1);  // a roll re-enters the top menu without growing the stack
        // The home menu and back.
        Press({"UP", "UP", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kHomeMenu));
        // Entering a side is enough to set the flag; nothing was edited in the home menu.
        EXPECT_EQ(c->Modified(), 1);
        EXPECT_EQ(c->GuideShown(), 2010);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        // Now random asks 2203: no keeps the kit, yes rolls and clears the flag.
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        // Right moves from yes to no. A bare circle on the prompt takes yes, as the second round
        // shows.
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        EXPECT_EQ(UniformEdit3D::CurrentPreset(), rolled);
        // The cursor is still on the random row after the refusal, so no movement is needed to ask
        // again.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        EXPECT_NE(UniformEdit3D::CurrentPreset(), rolled);
        EXPECT_EQ(c->Modified(), 0);
        const int32_t again = UniformEdit3D::CurrentPreset();
        // With the flag cleared by the confirmed roll, random goes back to rolling without a
        // prompt.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        EXPECT_FALSE(Waiting(c, Ctrl::kPrompt));
        EXPECT_NE(UniformEdit3D::CurrentPreset(), again);
    });
}

TEST_F(ClubEditSubTest, IconPagesKeepTheRowAppliedLiveAndCancelRestoresTheValue) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        // The fields are set before the lists open, because a list places its page and cursor by
        // the value it finds in the preview.
        gUniformEditView->SetKitField(UniformEdit3D::kShirtDesign, 0, 7);
        gUniformEditView->SetKitField(UniformEdit3D::kBodyStyle, 0, 3);
        // Home, group 100, row 1: element 0 (60 options) opens on page 0, row 7.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kHomeMenu));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kGroup100));
        EXPECT_EQ(c->DetailMode(), 4);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 10, Ctrl::kIcons + 0));
        KitOptionIconList* e0 = Icons(c, 0);
        ASSERT_NE(e0, nullptr);
        EXPECT_EQ(e0->Page(), 0);
        EXPECT_EQ(e0->IconCount(), 10);
        // The cursor is placed shortly after the list appears, so it gets a few frames to arrive
        // at row 7.
        EXPECT_TRUE(Until([&] { return c->GetScreenCursor(c->Handle(Ctrl::kIcons)) == 7; }, 5));
        EXPECT_EQ(Value(UniformEdit3D::kShirtDesign, 0), 7);
        EXPECT_EQ(c->GuideShown(), 2090);
        // R: page 1, the row kept, option 17 applied; the stick moves the cursor live.
        Press({"R"});
        // A full page has ten icons, so page 1 with row 7 is option 1 x 10 + 7 = 17, and it is
        // applied to the preview at once.
        EXPECT_EQ(e0->Page(), 1);
        // Icon numbers are not option numbers: page 1 begins with option 10, and its icon is
        // number 12.
        EXPECT_EQ(e0->IconNumber(0), 12);
        EXPECT_EQ(Value(UniformEdit3D::kShirtDesign, 0), 17);
        Press({"RIGHT"});
        EXPECT_EQ(Value(UniformEdit3D::kShirtDesign, 0), 18);
        EXPECT_EQ(Value(UniformEdit3D::kShirtDesign, 1),
                  gUniformEditView->KitFieldValue(UniformEdit3D::kShirtDesign, 1));
        // Cancel puts back 7 and returns to the group menu.
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kGroup100));
        // Cancel restores the value from before the list opened, not the one last shown: 7, after
        // 17 and 18 had been applied.
        EXPECT_EQ(Value(UniformEdit3D::kShirtDesign, 0), 7);
        // Element 1 (25 options) from 3: page 2 holds options 20..24, five icons, and row 7
        // there becomes row 2 (option 22).
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 10, Ctrl::kIcons + 1));
        KitOptionIconList* e1 = Icons(c, 1);
        // Down and left take the cursor from row 3 to row 7, a row that the short last page does
        // not have.
        Press({"DOWN", "LEFT"});
        EXPECT_EQ(c->GetScreenCursor(c->Handle(Ctrl::kIcons + 1)), 7);
        Press({"R", "R"});
        // Row 7 would be option 27 on page 2, past the last option 24. Taking off the page's five
        // icons gives row 2, so the option is 2 x 10 + 2 = 22.
        EXPECT_EQ(e1->Page(), 2);
        EXPECT_EQ(e1->IconCount(), 5);
        EXPECT_EQ(e1->IconNumber(0), 171);
        // Rows past the last icon of a short page have no icon number and give -1.
        EXPECT_EQ(e1->IconNumber(5), -1);
        EXPECT_EQ(Value(UniformEdit3D::kBodyStyle, 0), 22);
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kGroup100));
        // Circle keeps the option that was already applied live, so the field does not change on
        // the way back.
        EXPECT_EQ(Value(UniformEdit3D::kBodyStyle, 0), 22);
    });
}

TEST_F(ClubEditSubTest, ElementsFourAndFiveExcludeEachOthersNumber) {
    const struct {
        // Only the values 1 to 3 exclude anything; 0 and the values from 4 up leave the whole list
        // open, shown as -1.
        int32_t value, excluded;
    } cases[] = {{0, -1}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {6, -1}};
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        KitOptionIconList* e5 = Icons(c, 5);
        ASSERT_NE(e5, nullptr);
        for (const auto& k : cases) {
            // Called straight on the list before any menu is opened, to test the range rule apart
            // from the designer's own use of it.
            e5->SetExcluded(k.value);
            EXPECT_EQ(e5->Excluded(), k.excluded) << k.value;
        }
        gUniformEditView->SetKitField(UniformEdit3D::kPartStyle1, 0, 2);  // element 4
        gUniformEditView->SetKitField(UniformEdit3D::kStyleWord1, 0, 0);  // element 5
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kHomeMenu));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kGroup100));
        // Opening the group menu sets the exclusion again from the partner's value, replacing what
        // the loop left: element 4 holds 2, so element 5 may not take 2.
        EXPECT_EQ(e5->Excluded(), 2);
        // The rule runs the other way too, but element 5 holds 0, which excludes nothing.
        EXPECT_EQ(Icons(c, 4)->Excluded(), -1);
        // Element 5 (row 7): option 2 cannot be decided, option 3 can.
        Press({"UP", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 10, Ctrl::kIcons + 5));
        Press({"RIGHT", "RIGHT", "CIRCLE"});
        // The refused circle leaves the list open in state 10.
        EXPECT_EQ(c->GetState(), 10);
        // The excluded option is still applied while the cursor is on it; the exclusion stops the
        // decision, not the preview.
        EXPECT_EQ(Value(UniformEdit3D::kStyleWord1, 0), 2);
        // One step on is option 3, which is free, so circle decides it and closes the list.
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kGroup100));
        EXPECT_EQ(Value(UniformEdit3D::kStyleWord1, 0), 3);
    });
}

TEST_F(ClubEditSubTest, PaletteIsLiveCancelRestoresAndSquareSwitchesOnlyInGroupMenus) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        // Side 1 is set because the test goes through the away menu; 40 is the value that cancel
        // has to bring back.
        gUniformEditView->SetKitField(UniformEdit3D::kShortsColour2, 1, 40);
        // The square changes nothing in the top menu.
        Press({"SQUARE"});
        EXPECT_EQ(c->ShowDetail(), 1);
        // Away (row 1): modes 2; the shorts menu (row 1): detail 8, overall 2.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kAwayMenu));
        EXPECT_EQ(c->AppliedMode(), 2);
        EXPECT_EQ(c->GuideShown(), 2020);
        // In the away menu the square has no effect either; it works from the group menu below.
        Press({"SQUARE"});
        EXPECT_EQ(c->ShowDetail(), 1);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 7, Ctrl::kGroup101));
        EXPECT_EQ(c->AppliedMode(), 8);
        Press({"SQUARE"});
        // The square switches between the group's detail view, mode 8, and the overall view of the
        // away side, mode 2.
        EXPECT_EQ(c->ShowDetail(), 0);
        EXPECT_EQ(c->AppliedMode(), 2);
        Press({"SQUARE"});
        EXPECT_EQ(c->AppliedMode(), 8);
        // Slot 4 (row 2): the palette opens on 40; moves recolour live; cancel puts 40 back.
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 11, Ctrl::kPalette));
        EXPECT_EQ(c->GuideShown(), 2074);
        Press({"DOWN", "RIGHT", "DOWN"});
        // The colour changes before anything is decided, which is why cancel needs the old value
        // kept.
        EXPECT_NE(Value(UniformEdit3D::kShortsColour2, 1), 40);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 7, Ctrl::kGroup101));
        EXPECT_EQ(Value(UniformEdit3D::kShortsColour2, 1), 40);
        // A decided colour stays.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 11, Ctrl::kPalette));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 7, Ctrl::kGroup101));
        // The test asks only that the colour differs from 40, so it does not depend on how the
        // palette is laid out.
        const int32_t chosen = Value(UniformEdit3D::kShortsColour2, 1);
        EXPECT_NE(chosen, 40);
        EXPECT_EQ(Value(UniformEdit3D::kShortsColour2, 0),
                  gUniformEditView->KitFieldValue(UniformEdit3D::kShortsColour2, 0));
    });
}

TEST_F(ClubEditSubTest, AwayCopiesTheHomeKitAndOnlyFinishYesWritesTheBlock) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        // The two sides get different colours, 11 and 60, so that a copy from home to away can be
        // seen.
        gUniformEditView->SetKitField(UniformEdit3D::kShirtColour1, 0, 11);
        gUniformEditView->SetKitField(UniformEdit3D::kShirtColour1, 1, 60);
        // Away menu row 4 asks 2204; no keeps the away kit, yes copies home onto it.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kAwayMenu));
        Press({"DOWN", "DOWN", "DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        // Right and circle answer no; the away kit must still have its 60.
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kAwayMenu));
        EXPECT_EQ(Value(UniformEdit3D::kShirtColour1, 1), 60);
        // The cursor has stayed on the copy row, so circle alone asks again.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kAwayMenu));
        EXPECT_EQ(Value(UniformEdit3D::kShirtColour1, 1), 11);
        // Row 5 goes back; nothing is written yet.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        const uint8_t zero[320] = {};
        // The copy changed the preview only; the record stays zero until finish is confirmed.
        EXPECT_EQ(std::memcmp(record_.block, zero, sizeof zero), 0);
        // Finish, no: still nothing; finish, yes: the whole block.
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        EXPECT_EQ(std::memcmp(record_.block, zero, sizeof zero), 0);
        // The appearance is copied now because the preview is gone once the designer closes, and
        // the record has to be compared with it afterwards.
        TeamAppearance edited = gUniformEditView->Appearance();
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
        // The whole appearance is compared, so a field that was left out of the write would show
        // up here.
        EXPECT_EQ(std::memcmp(record_.block, &edited, sizeof edited), 0);
        EXPECT_EQ(gUniformEditView, nullptr);
        EXPECT_TRUE(OnTop(hold_));
        // Opened again, the designer starts from the finished kits.
        Ctrl* again = Open();
        // The second designer has nothing but the record to start from, so finding 11 on the away
        // side proves that the kits were both written and read back.
        ASSERT_TRUE(Reach(again, 4, Ctrl::kTopMenu));
        EXPECT_EQ(Value(UniformEdit3D::kShirtColour1, 1), 11);
        EXPECT_EQ(std::memcmp(&gUniformEditView->Appearance(), &edited, sizeof edited), 0);
    });
}

// The kit views and panels under the 3D preview draw with scene slot 0; the home panel moves
// between slots 6 and 0 as the top menu and the away side take it.
TEST_F(ClubEditSubTest, TheScreensUnderThePreviewDrawWithSlotZero) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        auto layer = [c](int32_t screen) {
            // Gives -1 for a screen that was not made, so a missing screen fails the comparison
            // instead of being dereferenced.
            MenuScreen* s = c->GetScreen(c->Handle(screen));
            return s != nullptr ? s->drawLayer : -1;
        };
        // Screens 4, 5, 7, 9 and the nine icon lists; the top menu stays over the views.
        for (int32_t s : {Ctrl::kHomeView, Ctrl::kAwayView, Ctrl::kHomeModel, Ctrl::kAwayModel}) {
            EXPECT_EQ(layer(s), 0) << s;
        }
        for (int32_t e = 0; e < 9; ++e) {
            EXPECT_EQ(layer(Ctrl::kIcons + e), 0) << e;
        }
        EXPECT_EQ(layer(Ctrl::kTopMenu), 6);
        // The home panel starts in slot 6 and, unlike the views above, changes its slot while the
        // designer runs.
        EXPECT_EQ(layer(Ctrl::kHomePanel), 6);
        EXPECT_EQ(layer(Ctrl::kAwayPanel), 6);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kAwayMenu));
        // Entering the away side moves the home panel down to slot 0.
        EXPECT_EQ(layer(Ctrl::kHomePanel), 0);
    });
}

TEST_F(ClubEditSubTest, CancelInTheTopMenuLeavesWithoutWriting) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        // Leaves an unsaved change in the preview, so the zero block at the end shows that leaving
        // throws it away.
        gUniformEditView->SetKitField(UniformEdit3D::kShirtColour1, 0, 11);
        Press({"CROSS"});
        // Cross does not leave at once; it brings up a prompt, and circle answers yes.
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return !OnTop(c); }, 600));
        const uint8_t zero[320] = {};
        EXPECT_EQ(std::memcmp(record_.block, zero, sizeof zero), 0);
    });
}

TEST_F(ClubEditSubTest, AKitPackWithoutItsItemsStillOpensAndCloses) {
    // Pack 163 with its three layouts and no item in them.
    const std::string disc = (AppRoot() / "disc").string();
    // Written after SetUp has prepared the disc and before Run starts the menu, so that the
    // designer loads the empty pack.
    ASSERT_TRUE(stdfix::writeDiscFileById(
        disc, 163, stdfix::namedLayoutPack({{"layout", {}}, {"parts", {}}, {"icon", {}}})));
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        // One visit to the home side and back makes the designer open and close its panels with no
        // layout items to place them by.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kHomeMenu));
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Waiting(c, Ctrl::kPrompt); }, 200));
        Press({"CIRCLE"});
        EXPECT_TRUE(Until([&] { return !OnTop(c); }, 600));
    });
}

}  // namespace

namespace {

// Compares a view rectangle member by member, so a failure names the kit and the coordinate that
// is off. In the values used below, x and y are the centre, and w and h the full size.
void ExpectView(const UniformEditView& v, const UniformEditView& want, const char* what) {
    EXPECT_EQ(v.x, want.x) << what;
    EXPECT_EQ(v.y, want.y) << what;
    EXPECT_EQ(v.w, want.w) << what;
    EXPECT_EQ(v.h, want.h) << what;
}

}  // namespace

TEST(SlidePanelAttachment, GrowsAndShrinksInFiveStepsOf118Pixels) {
    SlidePanelAttachment slide;
    EXPECT_EQ(slide.Width(), 0);
    slide.Restart();
    // The width is 118 x step / 5 rounded down: step 1 gives 23.6, so 23, and step 3 gives 70.8,
    // so 70. The sixth step shows that it stops at 118.
    const int32_t opening[6] = {23, 47, 70, 94, 118, 118};
    for (int32_t w : opening) {
        slide.Step();
        EXPECT_EQ(slide.Width(), w);
    }
    slide.Close();
    // Closing passes through the same widths downwards, and a step past the end stays at 0.
    const int32_t closing[6] = {94, 70, 47, 23, 0, 0};
    for (int32_t w : closing) {
        slide.Step();
        EXPECT_EQ(slide.Width(), w);
    }
    // A restart starts from nothing again, even when open.
    slide.Restart();
    slide.Step();
    slide.Step();
    // Two steps have taken the width to 47, so this restart has something to throw away.
    slide.Restart();
    EXPECT_EQ(slide.Width(), 0);
}

TEST_F(ClubEditSubTest, KitViewsGiveThePreviewTheirRectanglesAndThePanelsSlide) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        ASSERT_NE(gUniformEditView, nullptr);
        EXPECT_TRUE(Waiting(c, Ctrl::kHomeView));
        EXPECT_TRUE(Waiting(c, Ctrl::kAwayView));
        EXPECT_FALSE(Waiting(c, Ctrl::kHomePanel));
        // The sample layout: the kits at (236, 30) and (356, 30) with corners (6, -14) and
        // (106, 140), the centre 20 pixels down.
        ExpectView(gUniformEditView->viewBoth0, {292, 113, 100, 154}, "home kit");
        // The corners give 106 - 6 = 100 wide and 140 + 14 = 154 high. The centre is 356 + 56 =
        // 412 across and 30 + 63 + 20 = 113 down.
        ExpectView(gUniformEditView->viewBoth1, {412, 113, 100, 154}, "away kit");
        auto panel = [&](int32_t screen) {
            return dynamic_cast<KitPanelScreen*>(c->GetScreen(c->Handle(screen)));
        };
        // The loop counts on the four screen numbers being consecutive with the two home ones
        // first, so those below kAwayPanel must have variant 0.
        for (int32_t s = Ctrl::kHomePanel; s <= Ctrl::kAwayModel; ++s) {
            ASSERT_NE(panel(s), nullptr) << s;
            EXPECT_EQ(panel(s)->Variant(), s < Ctrl::kAwayPanel ? 0 : 1) << s;
        }
        // The home side: its two panels open and slide in; the kits of the top menu go.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kHomeMenu));
        EXPECT_TRUE(Waiting(c, Ctrl::kHomePanel));
        EXPECT_TRUE(Waiting(c, Ctrl::kHomeModel));
        EXPECT_FALSE(Waiting(c, Ctrl::kAwayModel));
        EXPECT_FALSE(Waiting(c, Ctrl::kHomeView));
        // The panel has to be fully open by the time the menu takes input.
        EXPECT_EQ(panel(Ctrl::kHomeModel)->Slide().Width(), 118);
        // The single view between the corners (126, 6) and (236, 166) of the panel at
        // (240, 18).
        ExpectView(gUniformEditView->viewSingle, {421, 104, 110, 160}, "single view");
        // A group menu slides the panels out; choosing a row slides them in again.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kGroup100));
        // The panel is slid shut, not closed as a screen: open is 0 and the width has already run
        // down to 0.
        EXPECT_EQ(panel(Ctrl::kHomePanel)->Slide().open, 0);
        EXPECT_EQ(panel(Ctrl::kHomePanel)->Slide().Width(), 0);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 10, Ctrl::kIcons + 0));
        // The icon list brings the home panels back, since the choice is previewed live beside
        // them.
        EXPECT_EQ(panel(Ctrl::kHomePanel)->Slide().open, 1);
        EXPECT_EQ(panel(Ctrl::kHomeModel)->Slide().Width(), 118);
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 6, Ctrl::kGroup100));
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kHomeMenu));
        // Back to the top menu: the panels close and the kits come back.
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        EXPECT_FALSE(Waiting(c, Ctrl::kHomePanel));
        EXPECT_FALSE(Waiting(c, Ctrl::kHomeModel));
        // The kit views return a little after the top menu is ready, so they are waited for
        // instead of read at once.
        EXPECT_TRUE(Until([&] { return Waiting(c, Ctrl::kHomeView); }, 100));
        // The away side opens its own panels.
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 5, Ctrl::kAwayMenu));
        EXPECT_TRUE(Waiting(c, Ctrl::kAwayPanel));
        EXPECT_TRUE(Waiting(c, Ctrl::kAwayModel));
        // The home model must stay closed, or two single views would be open together.
        EXPECT_FALSE(Waiting(c, Ctrl::kHomeModel));
    });
}

namespace {

TEST_F(ClubEditSubTest, TheKitSideOptionIsMadeHiddenAndAppliesItsRowToElementEight) {
    Run([&] {
        Ctrl* c = Open();
        ASSERT_TRUE(Reach(c, 4, Ctrl::kTopMenu));
        ASSERT_NE(gUniformEditView, nullptr);
        auto* side = dynamic_cast<KitSideOptionList*>(c->GetScreen(c->Handle(Ctrl::kSideOption)));
        ASSERT_NE(side, nullptr);
        // The list is made with the other screens but stays hidden in the top menu, so its
        // contents are read directly and not through pad input.
        EXPECT_NE(side->TestFlags(MenuScreen::kFlagHidden), 0u);
        EXPECT_EQ(side->control.GetEntryCount(), 2);
        EXPECT_EQ(std::u16string(side->HeaderText()), u"Collar");
        EXPECT_EQ(std::u16string(side->RowText(0)), u"One side");
        EXPECT_EQ(std::u16string(side->RowText(1)), u"Both sides");
        // Row 1 comes first, so the following 0 has to be written over a 1 and cannot pass merely
        // because the field began at 0.
        for (int32_t row : {1, 0}) {
            // Called directly because the list is hidden and takes no cursor keys; the row number
            // itself becomes the value of element 8's field on the home side.
            side->OnCursorMoved(row);
            EXPECT_EQ(Value(UniformEdit3D::kPartStyle2, 0), row);
        }
    });
}

}  // namespace
