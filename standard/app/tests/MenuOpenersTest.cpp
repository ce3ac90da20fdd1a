#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/app/MenuOpeners.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/MenuCtrl.h"

namespace {

constexpr uint32_t KB = 1024;

// The row's index is the menu number, so rows that look alike are still separate menus and must
// not be merged or reordered.
struct Menu {
    const char* screenId;  // "" for menu 0
    // Exact size of the slot heap in bytes; the 0 belongs to menu 0, which gets no slot.
    uint32_t slotSize;
    const char* className;
    bool variant;
    // Read together with variant: where that is true this is the background variant and the image
    // stays as it was, otherwise it is the image.
    int32_t background;
};

// The 81 menus: screen id, slot heap, class and the pushed background.
const Menu kMenus[81] = {
    {"", 0, "MenuCtrl_Dummy", false, 0},
    {"START", 1024 * KB, "MenuCtrl_Start", false, 1},
    {"EVENT_CLIB_EDIT_END", 1024 * KB, "MenuCtrl_EventClibEditEndOption", true, 1},
    {"EVENT_CLIB_EDIT_END", 1024 * KB, "MenuCtrl_EventClibEditEndOption", true, 1},
    {"MAINMENU", 512 * KB, "MenuCtrl_MainMenu", false, 2},
    {"SCHEDULE", 5248 * KB, "MenuCtrl_Schedule", false, 2},
    {"PROMO_PLAN", 7168 * KB, "MenuCtrl_PromoPlan", false, 2},
    {"EV_TRANSFER", 2048 * KB, "MenuCtrl_EvTransfer", false, 0},
    {"EV_INTRO", 4096 * KB, "MenuCtrl_EvIntro", false, 0},
    {"EV_TURNIN", 2560 * KB, "MenuCtrl_EvTurnIn", false, 0},
    {"EV_TURNOUT", 2048 * KB, "MenuCtrl_EvTurnOut", false, 0},
    {"EV_VISIT", 2048 * KB, "MenuCtrl_EvVisit", false, 0},
    {"EV_TRANSFER", 2048 * KB, "MenuCtrl_EvTransfer", false, 0},
    {"EV_NEXT", 2048 * KB, "MenuCtrl_EvNext", false, 0},
    {"EV_LOCKER_ROOM", 2048 * KB, "MenuCtrl_EvLockerRoom", false, 0},
    {"EV_GAME_BEFORE", 2048 * KB, "MenuCtrl_EvGameBefore", false, 0},
    {"EV_GAME_AFTER", 2048 * KB, "MenuCtrl_EvGameAfter", false, 0},
    {"EV_TALK", 1024 * KB, "MenuCtrl_EvTalk", false, 0},
    {"EV_GROWTH_TEAM", 3072 * KB, "MenuCtrl_EvGrowthTeam", false, 0},
    {"EV_GROWTH_PERSON", 3072 * KB, "MenuCtrl_EvGrowthPerson", false, 0},
    {"EV_GROWTH_TEAM", 3072 * KB, "MenuCtrl_EvGrowthTeam", false, 0},
    {"EV_GROWTH_PERSON", 3072 * KB, "MenuCtrl_EvGrowthPerson", false, 0},
    {"EV_GROWTH_PERSON", 3072 * KB, "MenuCtrl_EvGrowthPerson", false, 0},
    {"EV_GROWTH_TEAM", 3072 * KB, "MenuCtrl_EvGrowthTeam", false, 0},
    {"EV_GROWTH_TEAM", 3072 * KB, "MenuCtrl_EvGrowthTeam", false, 0},
    {"EV_GROWTH_TEAM", 3072 * KB, "MenuCtrl_EvGrowthTeam", false, 0},
    {"EV_OTHER", 2048 * KB, "MenuCtrl_EvOther", false, 0},
    {"EV_OTHER", 2048 * KB, "MenuCtrl_EvOther", false, 18},
    {"EV_NYUDAN", 2048 * KB, "MenuCtrl_EvNyudan", false, 0},
    {"EV_ISEKI_HOUKOKU", 2048 * KB, "MenuCtrl_EvIsekiHoukoku", false, 0},
    {"EV_FUMAN_BAKUHATSU", 2048 * KB, "MenuCtrl_EvFumanBakuhatsu", false, 0},
    {"EV_FUMAN_BAKUHATSU_RESULT", 2048 * KB, "MenuCtrl_EvFumanBakuhatsuResult", false, 0},
    {"EV_SP", 2048 * KB, "MenuCtrl_EvSp", false, 0},
    {"REPORT_TOKUBETU", 2048 * KB, "MenuCtrl_ReportTokubetu", false, 2},
    {"REPORT_KAKUSEI", 2048 * KB, "MenuCtrl_ReportKakusei", false, 2},
    {"TRINFO_COMBO", 256 * KB, "MenuCtrl_TrinfoCombo", false, 39},
    {"SPONSOR", 3584 * KB, "MenuCtrl_Sponsor", false, 2},
    {"MONTHEND", 1536 * KB, "MenuCtrl_Monthend", false, 2},
    {"NENKANHOUKOKU", 1536 * KB, "MenuCtrl_NenkanHoukoku", false, 2},
    {"MATCHBEFORE", 2432 * KB, "MenuCtrl_MatchBefore", false, 9},
    {"TACTICS_INMATCH", 1024, "MenuCtrl_TacticsInMatch", false, 9},
    {"MATCHRESULT", 4608 * KB, "MenuCtrl_MatchResult", false, 9},
    {"TOPIC", 2048 * KB, "MenuCtrl_Topic", false, 2},
    {"FA", 5108 * KB, "MenuCtrl_JinjiFa", false, 2},
    {"BUYRENTAL", 2048 * KB, "MenuCtrl_BuyRental", false, 2},
    {"CLUB_RECORD", 4096 * KB, "MenuCtrl_ClubRecord", false, 0},
    {"SP_CONFERENCE", 3072 * KB, "MenuCtrl_SpConference", false, 2},
    {"SPVOICE", 1536 * KB, "MenuCtrl_SpVoice", false, 2},
    {"CONSTRUCTION", 1024 * KB, "MenuCtrl_MonthTitle", false, 39},
    {"SETSAVE", 1536 * KB, "MenuCtrl_SettingSave", false, 40},
    {"SCREENSHOT", 1024 * KB, "MenuCtrl_ScreenShot", false, 40},
    {"PROMO_PLAYER", 4096 * KB, "MenuCtrl_PromoPlayer", false, 2},
    {"PROMO_RESULT", 2048 * KB, "MenuCtrl_PromoResult", false, 2},
    {"PROMO_RESULT", 2048 * KB, "MenuCtrl_PromoResult", false, 20},
    {"HISHO_SELECT", 2048 * KB, "MenuCtrl_HishoSelect", false, 2},
    {"HISHO_SELECT", 2048 * KB, "MenuCtrl_HishoSelect", false, 2},
    {"HISYO_HELLO", 2048 * KB, "MenuCtrl_HisyoHello", false, 2},
    {"NET_INPUTNAME", 2048 * KB, "MenuCtrl_NetInputName", false, 39},
    {"NET_ADHOCLOBBY", 2048 * KB, "MenuCtrl_NetAdhocLobby", false, 39},
    {"NET_ADHOCREGULATION", 2048 * KB, "MenuCtrl_NetAdhocRegulation", false, 39},
    {"NET_CONTINUE", 2048 * KB, "MenuCtrl_NetContinue", false, 39},
    {"SETSAVE", 1536 * KB, "MenuCtrl_SettingSave", false, 39},
    {"NET_DOWN_LOAD", 2048 * KB, "MenuCtrl_NetDownLoad", false, 18},
    {"CHANGE_MANAGER", 2048 * KB, "MenuCtrl_ChangeManager", false, 2},
    {"CHANGE_SCOUT", 2048 * KB, "MenuCtrl_ChangeScout", false, 2},
    {"YEAREND_AWARD_BEFORE", 1024 * KB, "MenuCtrl_YearendAwardBefore", false, 2},
    {"RETIRE", 2048 * KB, "MenuCtrl_Retire", false, 2},
    {"YEAREND_MGRCONV", 3072 * KB, "MenuCtrl_YearendMgrConv", false, 2},
    {"YEAREND_DENDOU", 5120 * KB, "MenuCtrl_YearendDendou", false, 2},
    {"LOAN_HOUKOKU", 3072 * KB, "MenuCtrl_LoanHoukoku", false, 2},
    {"PLAYER_EDIT", 4096 * KB, "MenuCtrl_PlayerEdit", true, 1},
    {"ROOKIE_KAKUTOKU", 4096 * KB, "MenuCtrl_RookieKakutoku", false, 2},
    {"ROOKIE_KAKUTOKU_RESULT", 4608 * KB, "MenuCtrl_RookieKakutokuResult", false, 2},
    {"SEBANGO_SETTING", 3072 * KB, "MenuCtrl_SebangoSetting", false, 2},
    {"SETSAVE", 1536 * KB, "MenuCtrl_VsEditPlayersSave", false, 2},
    {"SETSAVE", 1536 * KB, "MenuCtrl_VsEditClubSave", false, 2},
    {"EV_ENDING", 1024 * KB, "MenuCtrl_EvEndingToEnding", false, 0},
    {"GAMEOVER", 2048 * KB, "MenuCtrl_GameOver", false, 40},
    {"LOGO", 512 * KB, "MenuCtrl_Logo", false, 40},
    {"TRIAL_INSTALLER", 1024 * KB, "MenuCtrl_TrialInstaller", false, 1},
    {"MATCHRESULT", 4608 * KB, "MenuCtrl_MatchResult", false, 9},
};

class MenuOpeners : public ::testing::Test {
  protected:
    // The row for task 1 must be bound before Reset, which creates the task through it. The input
    // manager is in place by then too, allocated from the instance heap that the scope makes
    // current.
    void SetUp() override {
        ClearMenuControllers();
        TaskManager::BindRow(1, &CreateRowTask<TaskMenu>);
        BindMenuTaskRows();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gInputManager = new InputManager;
        Reset();
    }
    // Goes in the reverse order of SetUp: the menu task is deleted while the input manager still
    // exists.
    void TearDown() override {
        gTaskManager->DeleteTask(1, 0);
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gInputManager;
        gInputManager = nullptr;
    }
    void Reset() {
        gTaskManager->DeleteTask(1, 0);
        menu_ = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        ASSERT_NE(menu_, nullptr);
    }
    const MenuCtrlStandIn* Top() const {
        const MenuStackEntry* e = menu_->Current();
        return e != nullptr ? dynamic_cast<const MenuCtrlStandIn*>(e->controller) : nullptr;
    }
    std::vector<uint32_t> Words() const {
        const MenuCtrlStandIn* c = Top();
        std::vector<uint32_t> w(c->SetupSize() / 4);
        if (!w.empty()) {
            std::memcpy(w.data(), c->SetupBlock(), w.size() * 4);
        }
        return w;
    }
    FrameManagers managers_;
    TaskMenu* menu_ = nullptr;
};

// Walks the table with the logo, menu 78, underneath each time. The logo sets image 40, so a menu
// that leaves the image alone can be recognised by the 40 it keeps.
TEST_F(MenuOpeners, EveryMenuOpensItsClassInItsSlotAndCovers) {
    // The save menus open nothing without a scratch buffer, so the buffers have to exist for the
    // whole round.
    GetMemoryManager().AllocScratchBuffers(MemRootHeap(kHeapResident));
    for (int32_t n = 0; n <= 80; ++n) {
        SCOPED_TRACE(n);
        Reset();
        menu_->OpenMenu(78);  // the logo underneath
        menu_->OpenMenu(n);
        ASSERT_EQ(menu_->Top(), 1);
        const Menu& m = kMenus[n];
        ASSERT_NE(Top(), nullptr);
        EXPECT_STREQ(Top()->ClassName(), m.className);
        const MenuStackEntry* e = menu_->Current();
        // Menu 35 covers the entry below with flag 16; the other menus leave it at 0.
        EXPECT_EQ(menu_->Entry(0)->coverFlags, n == 35 ? 16u : 0u);
        EXPECT_EQ(e->priority, 80);
        if (m.variant) {
            EXPECT_EQ(e->backgroundImage, 40);
            EXPECT_EQ(e->backgroundVariant, m.background);
        } else {
            // 39 keeps the logo's image 40.
            EXPECT_EQ(e->backgroundImage, m.background == 39 ? 40 : m.background);
            EXPECT_EQ(e->backgroundVariant, 4);
        }
        if (n == 0) {
            // Menu 0 has no slot heap, so its controller comes from the mode heap and the slot
            // checks below do not apply.
            EXPECT_EQ(e->slot, -1);
            EXPECT_TRUE(MemRootHeap(kHeapMode)->Holds(e->controller));
            continue;
        }
        const MenuSlot* s = menu_->GetMenuSlot(e->slot);
        ASSERT_NE(s, nullptr);
        // A slot name keeps 15 characters, so EV_FUMAN_BAKUHATSU is stored as EV_FUMAN_BAKUHA.
        EXPECT_EQ(std::string(s->name), std::string(m.screenId).substr(0, 15));
        EXPECT_EQ(s->heap.End() - s->heap.Start(), m.slotSize);
        EXPECT_TRUE(s->heap.Holds(e->controller));
    }
    GetMemoryManager().FreeScratchBuffers(MemRootHeap(kHeapResident));
}

// The setup words tell menus of one class apart: 7 and 12 both open MenuCtrl_EvTransfer, but the
// first word is 0 for one and 3 for the other. An empty list means that the menu has no setup
// block.
TEST_F(MenuOpeners, SetupBlocks) {
    struct Case {
        int32_t menu;
        std::vector<uint32_t> words;
    };
    sim_state().date.month = 6;
    const Case cases[] = {
        {12, {3, 0, 0}},
        {7, {0, 0, 0}},
        {11, std::vector<uint32_t>(17, 0)},
        {1, {}},
        {40, {}},
        {43, {1}},
        {27, {1}},
        {25, {4}},
        {63, {0, 1}},
        {80, {0, 1}},
        {61, {0, 9, 0, 0, 0}},
        {49, {0, 0, 0, 0, 0}},
        // The schedule's block comes from its filler (the club menus'), told that tutorial 4
        // has not counted.
        {5, {10, 11, 12, 13, 14, 15, 16, 0}},
    };
    // Writes 10 to 16 into words 0 to 6, values a zeroed block cannot hold, and puts the flag into
    // the last word, where false arrives as 0.
    SetScheduleSetupFiller([](uint32_t w[8], bool promotionTutorialSeen) {
        for (uint32_t i = 0; i < 7; ++i) {
            w[i] = 10 + i;
        }
        w[7] = promotionTutorialSeen ? 1 : 0;
    });
    GetMemoryManager().AllocScratchBuffers(MemRootHeap(kHeapResident));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        Reset();
        menu_->OpenMenu(c.menu);
        ASSERT_NE(Top(), nullptr);
        EXPECT_EQ(Words(), c.words);
    }
    // The scratch block went back as soon as the controller was made.
    void* first = GetMemoryManager().TakeScratchBuffer();
    EXPECT_NE(first, nullptr);
    GetMemoryManager().ReturnScratchBuffer();
    GetMemoryManager().FreeScratchBuffers(MemRootHeap(kHeapResident));
    // Without a filler the block stays zero.
    SetScheduleSetupFiller(nullptr);
    Reset();
    menu_->OpenMenu(5);
    ASSERT_NE(Top(), nullptr);
    // The block keeps its eight words even when nothing fills them.
    EXPECT_EQ(Words(), std::vector<uint32_t>(8, 0));
    sim_state().date.month = 0;
}

TEST_F(MenuOpeners, WhatOpensNothing) {
    // No scratch buffers are allocated in this test, which is why 49 and 61 open nothing; the
    // other numbers lie outside 0 to 80.
    menu_->OpenMenu(78);
    ASSERT_EQ(menu_->Top(), 0);
    // Above 80; the save menus without their scratch buffer (volatile memory handed over).
    for (int32_t n : {81, 200, -1, 49, 61}) {
        SCOPED_TRACE(n);
        menu_->OpenMenu(n);
        EXPECT_EQ(menu_->Top(), 0);
        // The one slot in use is the logo's, so a failed open must not leave a slot behind.
        int32_t used = 0;
        for (int32_t i = 0; i < TaskMenu::kSlots; ++i) {
            used += menu_->GetMenuSlot(i)->inUse;
        }
        EXPECT_EQ(used, 1);
    }
    // Menu 40 takes its 1,024 bytes; with every slot in use nothing opens.
    menu_->OpenMenu(40);
    ASSERT_EQ(menu_->Top(), 1);
    EXPECT_EQ(menu_->GetMenuSlot(menu_->Current()->slot)->heap.End() -
                  menu_->GetMenuSlot(menu_->Current()->slot)->heap.Start(),
              1024u);
    // Ends when the slots run out and OpenMenuSlot answers with a negative index. Menu 4 then
    // finds no slot, and menu 40 stays on top.
    while (menu_->OpenMenuSlot("FILL", 16, 16) >= 0) {
    }
    menu_->OpenMenu(4);
    EXPECT_EQ(menu_->Top(), 1);
    EXPECT_STREQ(Top()->ClassName(), "MenuCtrl_TacticsInMatch");
}

// Re-timing tools read these lines; only the debug level prints them.
TEST_F(MenuOpeners, TheDebugLevelNamesEachOpenedMenu) {
    // Saved here and put back before the output is checked, so a failing assertion cannot leave
    // the debug level on.
    const host::LogLevel level = host::logLevel();
    host::setLogLevel(host::LogLevel::Info);
    testing::internal::CaptureStderr();
    menu_->OpenMenu(78);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    host::setLogLevel(host::LogLevel::Debug);
    testing::internal::CaptureStderr();
    // Menu 81 opens nothing and must not be named, so one line is expected, for menu 5.
    menu_->OpenMenu(81);
    menu_->OpenMenu(5);
    const std::string out = testing::internal::GetCapturedStderr();
    host::setLogLevel(level);
    // The prefix "[host] " is 7 characters long, so "menu: open" begins at at + 7. The search from
    // the start must end there and the one from at + 8 must find nothing, which proves a single
    // line.
    const size_t at = out.find("[host] menu: open 5 SCHEDULE (vblank ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find("menu: open", at + 8), std::string::npos) << out;
    EXPECT_EQ(out.find("menu: open"), at + 7) << out;
}

TEST_F(MenuOpeners, TutorialAndKindSevenChoice) {
    menu_->OpenMenu(78);
    menu_->OpenEvTutorial(12, 1);
    // Not committed: the logo stays current until it reports running.
    EXPECT_STREQ(Top()->ClassName(), "MenuCtrl_Logo");
    // 24 is 16 + 8; the covered entry carries the flags while the push is still pending.
    EXPECT_EQ(menu_->Entry(0)->coverFlags, 24u);
    menu_->Update();  // the logo stand-in reports ready
    menu_->Update();  // ... then finishes, which commits the tutorial push
    ASSERT_NE(Top(), nullptr);
    EXPECT_STREQ(Top()->ClassName(), "MenuCtrl_EvTutorial");
    EXPECT_STREQ(menu_->GetMenuSlot(menu_->Current()->slot)->name, "EV_TUTORIAL");
    // Both arguments of OpenEvTutorial arrive unchanged as the setup words.
    EXPECT_EQ(Words(), (std::vector<uint32_t>{12, 1}));

    Reset();
    // Answering true makes kind 7 open MenuCtrl_ClubReEdit, in a slot of 3456 KB.
    SetClubEditExistsQuery([] { return true; });
    ASSERT_TRUE(menu_->PushParams(7, nullptr, 0, 0, 0));
    // After Reset the stack is empty and no covered controller can answer, so the test commits the
    // push itself.
    menu_->CommitTransition();
    EXPECT_STREQ(Top()->ClassName(), "MenuCtrl_ClubReEdit");
    EXPECT_EQ(menu_->GetMenuSlot(menu_->Current()->slot)->heap.End() -
                  menu_->GetMenuSlot(menu_->Current()->slot)->heap.Start(),
              3456 * KB);
    SetClubEditExistsQuery(nullptr);
}

}  // namespace
