#include "standard/menu/system/MenuCtrl_MainMenu.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/system/MainMenuScreens.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_state.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"

namespace {

class MainMenuTest : public MenuTaskTest {
  protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        ClearMenuControllers();  // the areas are the factory's stand-ins
    }
    MenuCtrl_MainMenu* Open() {
        CHeap* heap = OpenSlot("MAINMENU", 524288);
        Enter<QlvPack>(heap, 224, stdfix::officePack());
        Enter<FileBase>(heap, 339, stdfix::mainMenuTextFile());
        HeapScope scope(heap);
        auto* ctrl = new MenuCtrl_MainMenu(menu_, heap);
        ctrl->Bind(nullptr, nullptr, 0);
        ctrl->Init();
        ctrl->CreateScreens();
        ctrl->musicId = -1;
        Push(ctrl);
        return ctrl;
    }
    // Frames until the office menu takes input.
    void UntilOffice(MenuCtrl_MainMenu* m) {
        for (int n = 0; n < 120 && (m->GetStep() != 2 || !m->IsScreenStatus(m->OfficeHandle(), 3));
             ++n) {
            Frame();
        }
    }
};

// A locked entry keeps its place in the cursor graph, shows its guide 50 + id and, decided,
// its notice 50 + id for 60 frames; the office menu then takes input again.
TEST_F(MainMenuTest, ALockedEntryShowsItsNotice) {
    host::startGuestThread("mainmenu", [&] {
        MenuCtrl_MainMenu* m = Open();
        EXPECT_EQ(m->GetLock(1), 1);  // no game area is open yet
        EXPECT_EQ(m->GetLock(2), 0);
        UntilOffice(m);
        Frame();
        EXPECT_EQ(m->GetGuidePage(), 10);
        Press(1u << kPadDown);  // entry 1, personnel
        EXPECT_EQ(m->GetScreenCursor(m->OfficeHandle()), 1);
        EXPECT_EQ(m->GetGuidePage(), 51);
        Press(kEnterBit);
        for (int n = 0; n < 60 && m->GetLastTimedMessage() < 0; ++n) {
            Frame();
        }
        EXPECT_EQ(m->GetLastTimedMessage(), 51);
        MessageWindow* w = m->GetMessageWindow();
        if (w == nullptr) {
            ADD_FAILURE() << "no message window";
            return 0;
        }
        EXPECT_GT(w->GetHold(), 0);
        for (int n = 0; n < 70; ++n) {
            Frame();
        }
        EXPECT_LE(w->GetHold(), 0);  // the notice ran its 60 frames
        EXPECT_EQ(m->GetStep(), 2);
        EXPECT_FALSE(Gone());
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// The notice sound plays once for a controller, though its screens are built again after an
// area it opened has closed.
TEST_F(MainMenuTest, TheNoticeSoundPlaysOncePerController) {
    host::startGuestThread("mainmenu", [&] {
        // The special visit is due: a notice icon.
        sim_state().date.month = 5;
        sim_state().date.week = 2;
        sim_state().date.half = 1;
        sim_game_flag_set(30);
        MenuCtrl_MainMenu* m = Open();
        UntilOffice(m);
        Frame();
        EXPECT_EQ(m->NoticeSoundsPlayed(), 1);
        // Training (entry 2) opens above it; its stand-in closes at once.
        Press(1u << kPadDown);
        Press(1u << kPadRight);
        EXPECT_EQ(m->GetScreenCursor(m->OfficeHandle()), 2);
        Press(kEnterBit);
        for (int n = 0; n < 200 && !(m->GetStep() == 2 && menu_->Current() != nullptr &&
                                     menu_->Current()->controller == m);
             ++n) {
            Frame();
        }
        UntilOffice(m);
        for (int n = 0; n < 10; ++n) {
            Frame();
        }
        EXPECT_EQ(menu_->Current()->controller, static_cast<MenuCtrl*>(m));
        EXPECT_EQ(m->NoticeSoundsPlayed(), 1);
        // The special visit stays offered while it was not opened.
        bool special = false;
        for (int32_t i = 0; i < m->ShortcutCount(); ++i) {
            special = special || m->Shortcut(i).kind == 6;
        }
        EXPECT_TRUE(special);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// R opens the shortcut list; R again closes it and the office menu takes input again.
TEST_F(MainMenuTest, TheShortcutListOpensAndClosesWithR) {
    host::startGuestThread("mainmenu", [&] {
        MenuCtrl_MainMenu* m = Open();
        UntilOffice(m);
        EXPECT_GE(m->ShortcutCount(), 1);  // messages are always there
        Press(1u << kPadR);
        EXPECT_EQ(m->GetStep(), 4);
        EXPECT_EQ(m->GetGuidePage(), 100);
        UntilOpen(m->ShortcutListHandle());
        Press(1u << kPadR);
        for (int n = 0; n < 60 && m->GetStep() != 2; ++n) {
            Frame();
        }
        EXPECT_EQ(m->GetStep(), 2);
        EXPECT_FALSE(Gone());
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// More than six shortcuts scroll (scroll bar and arrows); six or fewer do not.
TEST_F(MainMenuTest, MoreThanSixShortcutsScroll) {
    const struct {
        int32_t count;
        bool scrolls;
    } cases[] = {{4, false}, {6, false}, {7, true}, {74, true}};
    CHeap* heap = OpenSlot("MAINMENU", 524288);
    Enter<QlvPack>(heap, 224, stdfix::officePack());
    for (const auto& c : cases) {
        MainMenuShortcut entries[kMainMenuShortcutMax];
        for (int32_t i = 0; i < c.count; ++i) {
            entries[i] = {i % 9, 0};
        }
        const int32_t id = menu_->AddNode<ShortcutListScreen>(heap);
        auto* list = static_cast<ShortcutListScreen*>(menu_->FindNode(id));
        list->SetEntries(entries, c.count);
        list->Tick();
        ASSERT_EQ(list->state, MenuScreen::kReady);
        {
            HeapScope scope(heap);
            list->Start();
        }
        EXPECT_EQ(list->control.GetEntryCount(), c.count);
        EXPECT_EQ(list->Scrolls(), c.scrolls) << c.count;
        EXPECT_EQ(list->control.UpArrow() != nullptr, c.scrolls);
        HeapScope scope(heap);
        menu_->DestroyNodeObject(list);
    }
}

}  // namespace
