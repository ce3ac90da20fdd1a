#include "standard/menu/system/MenuCtrl_MainMenu.h"

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuCtrlStandIn.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/MainMenuPanels.h"
#include "standard/menu/system/MainMenuScreens.h"
#include "standard/menu/system/tests/MenuTaskTestSupport.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_match_money.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_topic.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/TutorialTrigger.h"
#include "tools/stdfixtures/SaveMenuFixtures.h"

namespace {

// The areas the tests open: the class name and the set-up block's words.
struct Opened {
    std::string className;
    std::vector<int32_t> block;
};
std::vector<Opened> gOpened;

template <int N>
void RecordOpen(MenuCtrl*, const void* block, uint32_t size) {
    static const char* const kNames[] = {"MenuCtrl_TeamDetail", "MenuCtrl_ClubMemList"};
    Opened o{kNames[N], std::vector<int32_t>(size / 4)};
    std::memcpy(o.block.data(), block, o.block.size() * 4);
    gOpened.push_back(o);
}

MenuCtrl* MakeArea(TaskBase* owner, CHeap* heap) {
    return new MenuCtrlStandIn(owner, heap, "area");
}

class MainMenuTest : public MenuTaskTest {
  protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        ClearMenuControllers();  // the areas are the factory's stand-ins
        RegisterMenuController("MenuCtrl_TeamDetail", MakeArea, RecordOpen<0>);
        RegisterMenuController("MenuCtrl_ClubMemList", MakeArea, RecordOpen<1>);
        gOpened.clear();
        TopicClear();
        TutorialTrigger::SetShownMask(0);  // a tutorial counted by an earlier test stays shown
    }
    void TearDown() override {
        TopicClear();
        TutorialTrigger::SetShownMask(0);
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            delete gTutorialTrigger;
            gTutorialTrigger = nullptr;
        }
        MenuTaskTest::TearDown();
    }
    void Arm(int32_t year, int32_t month, int32_t week, int32_t half) {
        HeapScope scope(MemRootHeap(kHeapInstance));
        gTutorialTrigger = new TutorialTrigger;
        gTutorialTrigger->UpdateByDate(year, month, week, half);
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

// R on the shortcut button opens the list in its frame and closes the notice icons; R (or
// cancel) on the frame closes both, and the button, the icons and the office menu come back.
TEST_F(MainMenuTest, TheShortcutListOpensAndClosesWithR) {
    for (uint32_t closing : {1u << kPadR, kCancelBit}) {
        host::startGuestThread("mainmenu", [&] {
            MenuCtrl_MainMenu* m = Open();
            UntilOffice(m);
            EXPECT_GE(m->ShortcutCount(), 1);  // messages are always there
            Press(1u << kPadR);
            for (int n = 0; n < 30 && m->GetStep() != 4; ++n) {
                Frame();
            }
            EXPECT_EQ(m->GetStep(), 4);
            EXPECT_EQ(m->GetGuidePage(), 100);
            EXPECT_TRUE(
                m->GetScreen(m->ShortcutButtonHandle())->TestFlags(MenuScreen::kFlagHidden));
            EXPECT_FALSE(
                m->GetScreen(m->ShortcutFrameHandle())->TestFlags(MenuScreen::kFlagHidden));
            EXPECT_GE(m->GetScreen(m->NoticeIconsHandle())->GetStatus(), 5);  // closing or closed
            UntilOpen(m->ShortcutListHandle());
            Press(closing);
            for (int n = 0; n < 60 && m->GetStep() != 2; ++n) {
                Frame();
            }
            EXPECT_EQ(m->GetStep(), 2);
            EXPECT_FALSE(
                m->GetScreen(m->ShortcutButtonHandle())->TestFlags(MenuScreen::kFlagHidden));
            EXPECT_TRUE(m->GetScreen(m->ShortcutListHandle())->TestFlags(MenuScreen::kFlagHidden));
            EXPECT_LE(m->GetScreen(m->NoticeIconsHandle())->GetStatus(), 3);  // open again
            EXPECT_FALSE(Gone());
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        TearDown();
        SetUp();
    }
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

// The status panel: the supporter count digit by digit (least significant first, capped at
// 999,999, one 0 for none), the trend of the latest change and the level gauge's length.
TEST_F(MainMenuTest, TheStatusPanelShowsSupportersTrendAndLevel) {
    const struct {
        int32_t supporters, change, clubLevel;
        std::vector<int32_t> digits;
        int32_t trend, gauge;
    } cases[] = {
        {120345, 345, 10, {5, 4, 3, 0, 2, 1}, 38, 22},
        {0, 0, 31, {0}, 40, 33},
        {1500000, -20, 0, {9, 9, 9, 9, 9, 9}, 39, 0},
    };
    CHeap* heap = OpenSlot("MAINMENU", 524288);
    Enter<QlvPack>(heap, 224, stdfix::officePack());
    for (const auto& c : cases) {
        sim_state().own.supporter_figure = 0;
        sim_supporters_add(c.change);
        sim_state().own.supporter_figure = c.supporters;
        sim_state().own.squad.club_level = static_cast<uint8_t>(c.clubLevel);
        const int32_t id = menu_->AddNode<ClubStatusPanel>(heap);
        auto* panel = static_cast<ClubStatusPanel*>(menu_->FindNode(id));
        panel->Tick();
        ASSERT_EQ(panel->state, MenuScreen::kReady);
        {
            HeapScope scope(heap);
            panel->Start();
        }
        std::vector<int32_t> digits;
        for (int32_t k = 0; k < panel->DigitCount(); ++k) {
            digits.push_back(panel->Digit(k));
        }
        EXPECT_EQ(digits, c.digits) << c.supporters;
        EXPECT_EQ(panel->TrendAnimation(), c.trend) << c.change;
        EXPECT_EQ(panel->GaugeLength(), c.gauge) << c.clubLevel;
        HeapScope scope(heap);
        menu_->DestroyNodeObject(panel);
    }
}

// Pending topics offer the topic shortcut first; kind 6 and kinds 7 and 12 add their notice
// icons; kind 5 alone offers nothing, and kind 22 does not count in the first season's
// month 0, week 2, half 0.
TEST_F(MainMenuTest, TopicsOfferTheirShortcutAndIcons) {
    const struct {
        std::vector<int32_t> types;
        int32_t month, week, half;
        bool offered;
        std::vector<int32_t> icons;
    } cases[] = {
        {{}, 3, 1, 0, false, {}},         {{5}, 3, 1, 0, false, {}},  {{1}, 3, 1, 0, true, {}},
        {{6, 12}, 3, 1, 0, true, {1, 2}}, {{22}, 0, 2, 0, false, {}}, {{22}, 0, 2, 1, true, {}},
        {{7, 5}, 3, 1, 0, true, {2}},
    };
    for (const auto& c : cases) {
        host::startGuestThread("mainmenu", [&] {
            TopicClear();
            for (int32_t t : c.types) {
                TopicRecord r{};
                r.type = t;
                TopicPost(r);
            }
            sim_state().date.month = static_cast<uint8_t>(c.month);
            sim_state().date.week = static_cast<uint8_t>(c.week);
            sim_state().date.half = static_cast<uint8_t>(c.half);
            MenuCtrl_MainMenu* m = Open();
            EXPECT_EQ(m->ShortcutCount() > 0 && m->Shortcut(0).kind == 0, c.offered)
                << c.types.size() << " " << c.half;
            auto* icons = static_cast<NoticeIconPanel*>(m->GetScreen(m->NoticeIconsHandle()));
            std::vector<int32_t> shown;
            for (int32_t i = 0; icons != nullptr && i < icons->GetIconCount(); ++i) {
                shown.push_back(icons->GetIcon(i));
            }
            EXPECT_EQ(shown, c.icons);
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        TearDown();
        SetUp();
    }
}

// An open offer in the season state's offer entries (offset 82020, answer at the fifth word)
// puts the offers shortcut (kind 2) into the list; an answered one does not.
TEST_F(MainMenuTest, AnOpenOfferGivesTheOffersShortcut) {
    for (const int32_t answer : {0, 1}) {
        host::startGuestThread("mainmenu", [&] {
            auto* entry =
                reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(&sim_state()) + 82020);
            std::memset(entry, 0, 84);
            entry[0] = 100;
            entry[1] = 5;
            entry[4] = answer;
            MenuCtrl_MainMenu* m = Open();
            bool offers = false;
            for (int32_t i = 0; i < m->ShortcutCount(); ++i) {
                offers = offers || m->Shortcut(i).kind == 2;
            }
            EXPECT_EQ(offers, answer == 0);
            std::memset(entry, 0, 84);
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        TearDown();
        SetUp();
    }
}

// Tutorial 4 due at its count 0 opens tutorial event 24 when the menu starts and counts it;
// advancing while tutorial 0 is armed shows notice 400 and stays in the menu.
TEST_F(MainMenuTest, TutorialsOpenAtStartAndHoldTheAdvance) {
    host::startGuestThread("mainmenu", [&] {
        sim_game_flag_set(35);  // tutorial 4 allowed
        Arm(0, 0, 2, 0);        // tutorial 0's trigger date
        EXPECT_TRUE(gTutorialTrigger->IsDue(4, 0));
        EXPECT_TRUE(gTutorialTrigger->IsDue(0, -1));
        MenuCtrl_MainMenu* m = Open();
        for (int n = 0; n < 120 && m->GetStep() < 2; ++n) {
            Frame();
        }
        EXPECT_EQ(m->TutorialsOpened(), 1);
        EXPECT_FALSE(gTutorialTrigger->IsDue(4, 0));  // counted
        for (int n = 0;
             n < 200 && (menu_->Current() == nullptr || menu_->Current()->controller != m ||
                         !m->IsScreenStatus(m->OfficeHandle(), 3));
             ++n) {
            Frame();
        }
        if (menu_->Current() == nullptr || menu_->Current()->controller != m) {
            ADD_FAILURE() << "the main menu is not back on top";
            return 0;
        }
        EXPECT_EQ(m->GetScreenCursor(m->OfficeHandle()), 0);
        Press(kEnterBit);  // advance
        for (int n = 0; n < 10 && m->GetLastTimedMessage() < 0; ++n) {
            Frame();
        }
        EXPECT_EQ(m->GetLastTimedMessage(), 400);
        for (int n = 0; n < 10; ++n) {
            Frame();
        }
        EXPECT_EQ(m->GetStep(), 2);
        EXPECT_FALSE(Gone());
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}

// The help buttons: triangle opens the own club's team detail {club, 1, 339, 2000}, square
// its member list {club}; the main menu closes for them.
TEST_F(MainMenuTest, TheHelpButtonsOpenTeamDetailAndMemberList) {
    const struct {
        uint32_t button;
        const char* className;
        std::vector<int32_t> block;
    } cases[] = {
        {1u << kPadTriangle, "MenuCtrl_TeamDetail", {77, 1, 339, 2000}},
        {1u << kPadSquare, "MenuCtrl_ClubMemList", {77}},
    };
    for (const auto& c : cases) {
        host::startGuestThread("mainmenu", [&] {
            sim_state().own.squad.club_id = 77;
            MenuCtrl_MainMenu* m = Open();
            UntilOffice(m);
            Frame();
            Press(c.button);
            for (int n = 0; n < 30 && gOpened.empty(); ++n) {
                Frame();
            }
            if (gOpened.size() != 1u) {
                ADD_FAILURE() << c.className << " opened " << gOpened.size() << " areas";
                return 0;
            }
            EXPECT_EQ(gOpened[0].className, c.className);
            EXPECT_EQ(gOpened[0].block, c.block);
            EXPECT_GE(m->GetStep(), 8);
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        TearDown();
        SetUp();
    }
}

}  // namespace

namespace {

FixtureRecord OwnFixture(int32_t step, int32_t other) {
    FixtureRecord f{};
    f.step = static_cast<uint8_t>(step);
    f.home = 9;
    f.away = other;
    return f;
}

// The competition table shortcut's competition: the own division's league (or its lower
// league) with a match of the own club at most two steps back in this month, or in the last
// month in week 0; none in week 0 of month 0. And the match-day test of the current step.
TEST(MainMenuFacts, TheRecentDivisionCompetition) {
    sim_state_clear();
    sim_state().own.club_record.club_id = 9;
    sim_state().div1[0] = 9;
    LeagueBlock* league = sim_league_block_at(0);
    league->competition = 1;
    league->fixtures[0] = OwnFixture(17, 5);  // month 2, week 0, half 1
    auto at = [](int32_t month, int32_t week, int32_t half) {
        SeasonDate& d = sim_state().date;
        d.month = static_cast<uint8_t>(month);
        d.week = static_cast<uint8_t>(week);
        d.half = static_cast<uint8_t>(half);
        d.step = static_cast<uint8_t>(month * 8 + week * 2 + half);
        return MenuCtrl_MainMenu::RecentDivisionCompetition();
    };
    const struct {
        int32_t month, week, half, expected;
    } cases[] = {
        {2, 0, 1, 0},                // week 0 looks at month 1
        {2, 1, 0, 1}, {2, 1, 1, 1},  // one and two steps on
        {2, 2, 0, 0},                // three steps on: no longer recent
        {1, 3, 1, 0}, {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(at(c.month, c.week, c.half), c.expected)
            << c.month << "/" << c.week << "/" << c.half;
    }
    // On the match step the advance entry takes its match-day look.
    at(2, 0, 1);
    EXPECT_TRUE(MenuCtrl_MainMenu::OwnMatchThisStep());
    at(2, 1, 0);
    EXPECT_FALSE(MenuCtrl_MainMenu::OwnMatchThisStep());
    // Week 0 of month 3 finds the match of month 2's last step.
    league->fixtures[1] = OwnFixture(23, 6);
    EXPECT_EQ(at(3, 0, 0), 1);
    // A league that is not the own division's does not count.
    league->competition = 2;
    EXPECT_EQ(at(2, 1, 0), 0);
    sim_state_clear();
}

}  // namespace
