/*
 * Tests the month title card that menu 48 opens: what it shows for the month byte, which button
 * ends it, when it leaves the stack, when its screen is ready and how its packs are counted. Some
 * tests go through the menu stack, where the card waits for the enter button, fades and then
 * leaves. Others add MonthTopScreen nodes straight to a slot's heap to look at loading and
 * reference counts. The packs come from the sample disc or are put in the menu task's resource
 * list by hand before the screen is added.
 */
#include "standard/menu/club/MenuCtrl_MonthTitle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/MonthTopScreen.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/tests/LoadedFileTestSupport.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/ScreenFade.h"
#include "tools/stdfixtures/MonthCardFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class MonthTitleTest : public ClubMenuTest {
  protected:
    // Controllers are registered and the sample files written before any menu opens. A failed
    // write is a fatal failure, so gtest skips the test body instead of running it on a partial
    // disc.
    void SetUp() override {
        RegisterClubMenuControllers();
        FreshPlatform("4");
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
    }
    void Run(const std::function<void()>& body) { RunHeld(body); }
    // Menu 48 for the month byte; the card on top, or null.
    MenuCtrl_MonthTitle* Open(int32_t month) {
        sim_state().date.month = static_cast<uint8_t>(month);
        const int32_t before = menu_->Top();
        menu_->OpenMenu(48);
        // The stack must have grown by exactly one. gtest's fatal assertions need a function
        // returning void, so failure is reported as null here and the callers assert on it.
        if (menu_->Top() != before + 1) {
            return nullptr;
        }
        // Also null when the new top entry holds some other controller type.
        return dynamic_cast<MenuCtrl_MonthTitle*>(menu_->Entry(menu_->Top())->controller);
    }
    bool Waiting(MenuCtrl_MonthTitle* card) {
        return Until([&] { return card->GetState() == MenuCtrl_MonthTitle::kWaiting; });
    }
};

TEST_F(MonthTitleTest, ShowsTheMonthsPictureAndTitleItem) {
    struct Case {
        int32_t monthByte;
        int32_t shownMonth;
        const char* picture;
        int32_t titleItem;
    };
    // The title item is three times the shown month: 3 gives 9 and 11 gives 33. Month bytes above
    // 11 are held at 11, so 12 and 255 both show December with item 33.
    const Case cases[] = {
        {0, 0, "month_top_jan.arch", 0},
        {3, 3, "month_top_apr.arch", 9},
        {11, 11, "month_top_dec.arch", 33},
        {12, 11, "month_top_dec.arch", 33},  // a save's month byte past December
        {255, 11, "month_top_dec.arch", 33},
    };
    Run([&] {
        CommonPackLayout titles;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.monthByte);
            MenuCtrl_MonthTitle* card = Open(c.monthByte);
            ASSERT_NE(card, nullptr);
            const MenuStackEntry* e = menu_->Entry(menu_->Top());
            ASSERT_NE(menu_->GetMenuSlot(e->slot), nullptr);
            EXPECT_STREQ(menu_->GetMenuSlot(e->slot)->name, "CONSTRUCTION");
            ASSERT_TRUE(Waiting(card));
            MonthTopScreen* screen = card->Card();
            ASSERT_NE(screen, nullptr);
            EXPECT_EQ(screen->GetMonth(), c.shownMonth);
            ASSERT_NE(screen->MonthPackFile(), nullptr);
            EXPECT_STREQ(screen->MonthPackFile()->GetName(), c.picture);
            EXPECT_STREQ(screen->TitlePackFile()->GetName(), "month_top_screen.arch");
            CHeap* heap = &menu_->GetMenuSlot(e->slot)->heap;
            // A second layout over the card's own title pack, so the expected item is looked up in
            // the same file that the card reads.
            ASSERT_TRUE(titles.OpenIn(screen->TitlePackFile(), "month_top_screen", heap));
            EXPECT_EQ(screen->TitleItemRecord(), titles.Item(c.titleItem));
            // Closed before the card is dismissed, because the layout was opened on the card's
            // file and in its slot's heap; the same object is then opened again for the next
            // month.
            titles.Close();
            // The picture's "stay" follows its "enter" once the view is open.
            EXPECT_TRUE(Until([&] { return screen->StayPlayed() == 1; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return !OnTop(card); }));
        }
    });
}

TEST_F(MonthTitleTest, OnlyTheEnterButtonEndsTheCard) {
    struct Case {
        int32_t enterSetting;  // 0: circle is enter, 1: cross
        std::vector<std::string> others;
        const char* enter;
    };
    // The two rows swap circle and cross: with setting 0 cross must do nothing, with setting 1
    // circle must do nothing.
    const Case cases[] = {
        {0, {"CROSS", "SQUARE", "TRIANGLE", "START", "L", "R"}, "CIRCLE"},
        {1, {"CIRCLE", "SQUARE", "TRIANGLE", "SELECT"}, "CROSS"},
    };
    Run([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.enter);
            MenuCtrl_MonthTitle* card = Open(4);
            ASSERT_NE(card, nullptr);
            ASSERT_NE(card->OwnPadState(), nullptr);
            // The setting goes into the pad state the card uses, after the card is open and before
            // any button is pressed.
            card->GetPadState()->Reset(c.enterSetting);
            ASSERT_TRUE(Waiting(card));
            Press(c.others);
            EXPECT_EQ(card->GetState(), MenuCtrl_MonthTitle::kWaiting);
            EXPECT_TRUE(OnTop(card));
            EXPECT_TRUE(gScreenFade->IsClear());
            Press({c.enter}, [&] { return card->GetState() == MenuCtrl_MonthTitle::kFading; });
            EXPECT_EQ(card->GetState(), MenuCtrl_MonthTitle::kFading);
            ASSERT_TRUE(Until([&] { return !OnTop(card); }));
            // The card leaves with the fade still covering the screen, so the fade is cleared by
            // hand; otherwise the next row's IsClear check would fail before its enter button is
            // pressed.
            gScreenFade->SetClear();
        }
    });
}

TEST_F(MonthTitleTest, FinishesOnlyOnceTheFadeCoversTheScreen) {
    Run([&] {
        MenuCtrl_MonthTitle* card = Open(6);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(Waiting(card));
        Press({"CIRCLE"}, [&] { return card->GetState() == MenuCtrl_MonthTitle::kFading; });
        ASSERT_EQ(card->GetState(), MenuCtrl_MonthTitle::kFading);
        EXPECT_EQ(gScreenFade->GetState(), ScreenFade::kFadingOut);
        EXPECT_NEAR(gScreenFade->GetDuration(), 0.2f, 1e-6f);
        // The mask drops the top byte and compares the low 24 bits, so the fade colour must be
        // black whatever the top byte holds at this frame.
        EXPECT_EQ(gScreenFade->GetVertexColour() & 0x00FFFFFFu, 0u);
        int frames = 0;
        // The limit of 60 frames ends the loop if the card never leaves, and the OnTop check below
        // then fails instead of the test hanging.
        while (OnTop(card) && frames < 60) {
            // Still on the stack: the fade has not covered the screen yet.
            EXPECT_FALSE(gScreenFade->IsCovered() && frames > 1);
            app_->Frame();
            ++frames;
        }
        EXPECT_FALSE(OnTop(card));
        EXPECT_TRUE(gScreenFade->IsCovered());
        // 0.2 seconds at 30 frames a second: six frames, give or take the last one.
        EXPECT_GE(frames, 5);
        EXPECT_LE(frames, 8);
    });
}

// With both packs already in the list, the emblem is what the screen still waits for, so its ready
// flag and the screen's status must change together.
TEST_F(MonthTitleTest, ReadyOnlyOnceTheEmblemHasLoaded) {
    Run([&] {
        const int32_t slot = menu_->OpenMenuSlot("CONSTRUCTION", 1048576, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        ASSERT_NE(s, nullptr);
        // Both packs already in memory in the task's registry for the slot heap.
        for (const auto& [id, bytes] : stdfix::monthCardFiles()) {
            if (id != 206 && id != 217) {
                continue;
            }
            HeapScope scope(&s->heap);
            auto* r = new ResourceRecord;
            r->id = id;
            r->heap = &s->heap;
            // This one reference stands for the test's own hold on the pack.
            r->count = 1;
            r->file = AddLoadedFileById<QlvPack>(&s->heap, id, bytes);
            menu_->resources.Append(&r->link, r);
        }
        const int32_t id = menu_->AddNode<MonthTopScreen>(&s->heap, 3);
        auto* screen = static_cast<MonthTopScreen*>(menu_->FindNode(id));
        ASSERT_NE(screen, nullptr);
        app_->Frame();
        ASSERT_EQ(screen->AreResourcesLoaded(), 1);
        ASSERT_NE(screen->Emblem(), nullptr);
        int notReady = 0;
        // Status 0 means not ready yet. The loop stops after 300 frames, so an emblem that never
        // loads fails the checks below.
        while (screen->GetStatus() == 0 && notReady < 300) {
            EXPECT_EQ(screen->Emblem()->ready, 0);
            app_->Frame();
            ++notReady;
        }
        // At least one frame must pass with the packs loaded but the status still 0, which shows
        // that loaded packs alone do not make the screen ready.
        EXPECT_GE(notReady, 1);
        EXPECT_EQ(screen->GetStatus(), 1);
        EXPECT_EQ(screen->Emblem()->ready, 1);
    });
}

TEST_F(MonthTitleTest, NoFreeSlotLeavesTheCallerWhereItWas) {
    Run([&] {
        // Opens FILL1 to FILL15, each of which must succeed, so that the month card then finds no
        // slot.
        for (int32_t n = 1; n < 16; ++n) {
            ASSERT_GE(menu_->OpenMenuSlot(("FILL" + std::to_string(n)).c_str(), 4096, 16), 0);
        }
        const int32_t top = menu_->Top();
        sim_state().date.month = 2;
        menu_->OpenMenu(48);
        EXPECT_EQ(menu_->Top(), top);
        // Looks again after a frame, to catch a stack change that is applied later than the
        // OpenMenu call.
        app_->Frame();
        EXPECT_EQ(menu_->Top(), top);
    });
}

}  // namespace

namespace {

// Matches on the file pointer, not the id, so records with the same id but different files are
// told apart. The file is never dereferenced, so a pointer to a file already released can still be
// looked up; null means that no record holds it.
ResourceRecord* RecordOf(TaskBase* task, const FileBase* file) {
    for (ListLink* l = task->resources.first; l != nullptr; l = l->next) {
        if (l->Get<ResourceRecord>()->file == file) {
            return l->Get<ResourceRecord>();
        }
    }
    return nullptr;
}

// Two slots with the same name still have separate heaps, and sharing goes by heap: screens one
// and two use heap A, screen three heap B.
TEST_F(MonthTitleTest, CardsShareTheirPacksOnOneHeap) {
    Run([&] {
        const int32_t a = menu_->OpenMenuSlot("CONSTRUCTION", 1048576, 16);
        const int32_t b = menu_->OpenMenuSlot("CONSTRUCTION", 1048576, 16);
        CHeap* heapA = &menu_->GetMenuSlot(a)->heap;
        CHeap* heapB = &menu_->GetMenuSlot(b)->heap;
        const int32_t first = menu_->AddNode<MonthTopScreen>(heapA, 5);
        const int32_t second = menu_->AddNode<MonthTopScreen>(heapA, 5);
        const int32_t other = menu_->AddNode<MonthTopScreen>(heapB, 5);
        auto* s1 = static_cast<MonthTopScreen*>(menu_->FindNode(first));
        auto* s2 = static_cast<MonthTopScreen*>(menu_->FindNode(second));
        auto* s3 = static_cast<MonthTopScreen*>(menu_->FindNode(other));
        ASSERT_TRUE(s1 != nullptr && s2 != nullptr && s3 != nullptr);
        ASSERT_TRUE(Until([&] { return s1->GetStatus() == 1 && s3->GetStatus() == 1; }));
        // One file object for both screens of heap A, counted twice; heap B loads its own.
        EXPECT_EQ(s1->TitlePackFile(), s2->TitlePackFile());
        EXPECT_EQ(s1->MonthPackFile(), s2->MonthPackFile());
        EXPECT_NE(s1->TitlePackFile(), s3->TitlePackFile());
        ASSERT_NE(RecordOf(menu_, s1->TitlePackFile()), nullptr);
        EXPECT_EQ(RecordOf(menu_, s1->TitlePackFile())->count, 2);
        EXPECT_EQ(RecordOf(menu_, s3->TitlePackFile())->count, 1);
        // Kept in a local because the later checks need the pointer after the screens have given
        // up their references.
        FileBase* shared = s1->TitlePackFile();
        s1->ReleaseResources();
        ASSERT_NE(RecordOf(menu_, shared), nullptr);
        EXPECT_EQ(RecordOf(menu_, shared)->count, 1);
        s2->ReleaseResources();
        // The last release frees it.
        EXPECT_EQ(RecordOf(menu_, shared), nullptr);
        // The third screen still holds this pack id on heap B, so a null result for heap A also
        // shows that the lookup takes the heap into account.
        EXPECT_EQ(menu_->FindResource(MonthTopScreen::kTitlePack, heapA), nullptr);
        s3->ReleaseResources();
    });
}

// Two records with the same id and heap differ only in file and position. The screen must take the
// one appended first, raising its count from 1 to 2 and leaving the newer at 1.
TEST_F(MonthTitleTest, TheOldestMatchingEntryIsTakenFirst) {
    Run([&] {
        const int32_t slot = menu_->OpenMenuSlot("CONSTRUCTION", 1048576, 16);
        CHeap* heap = &menu_->GetMenuSlot(slot)->heap;
        const stdfix::Bytes bytes = stdfix::monthTitlePack();
        QlvPack* older = nullptr;
        QlvPack* newer = nullptr;
        for (QlvPack** file : {&older, &newer}) {
            HeapScope scope(heap);
            auto* r = new ResourceRecord;
            r->id = MonthTopScreen::kTitlePack;
            r->heap = heap;
            r->count = 1;
            *file = AddLoadedFileById<QlvPack>(heap, r->id, bytes);
            r->file = *file;
            menu_->resources.Append(&r->link, r);
        }
        const int32_t id = menu_->AddNode<MonthTopScreen>(heap, 0);
        auto* screen = static_cast<MonthTopScreen*>(menu_->FindNode(id));
        ASSERT_NE(screen, nullptr);
        app_->Frame();
        EXPECT_EQ(screen->TitlePackFile(), older);
        EXPECT_EQ(RecordOf(menu_, older)->count, 2);
        EXPECT_EQ(RecordOf(menu_, newer)->count, 1);
    });
}

}  // namespace
