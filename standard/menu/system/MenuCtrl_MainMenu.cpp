/*
 * Gathers what is new in the season into a set of facts, turns them into shortcut entries and
 * notice icons, and steers the office menu, shortcut list and help window by a step number.
 * CreateScreens builds this from the current season data, Start hands out the pad and restores the
 * cursor, and Update moves the steps. Step 2 is the office menu, 3 to 7 open and close the
 * shortcut list, 8 waits for the help window and 12 for the final close. Leaving requests the next
 * area or pops the menu first, then closes the screens, and Update returns 3 once they are shut.
 */
#include "standard/menu/system/MenuCtrl_MainMenu.h"

#include <cstdio>
#include <cstring>
#include "standard/human3d/EventSceneTable.h"

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuPushController.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EventSceneTable.h"
#include "standard/menu/club/ScheduleMenuScreens.h"
#include "standard/menu/system/MainMenuPanels.h"
#include "standard/menu/system/MainMenuScreens.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_topic.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/sys/sound.h"
#include "standard/ui/TopBar.h"

namespace {

// Marks run parallel to visits_ by position, not by event identity. CreateScreens reads them
// without clearing, so they last when the same controller builds its screens again; constructing a
// new controller wipes them.
uint8_t gVisitSeen[MenuCtrl_MainMenu::kMaxVisits];

// Without a tutorial trigger this is false for any index, so the four entries that depend on it
// are locked.
bool Feature(int32_t i) {
    return gTutorialTrigger != nullptr && gTutorialTrigger->IsEligible(i) != 0;
}

// The areas of the office entries 1..6.
struct Area {
    const char* screenId;
    // In units of 1024 bytes; OpenArea multiplies, so 256 becomes 262144.
    uint32_t kb;
    const char* className;
    int32_t background;
};
// Indexed directly by the office decision. Slot 0 is a filler, because decision 0 advances instead
// of opening an area.
constexpr Area kAreas[7] = {
    {nullptr, 0, nullptr, 0},
    {"PERSON", 256, "MenuCtrl_Person", 39},
    {"TRAINING", 2816, "MenuCtrl_Training", 6},
    {"SCHEDULE", 5248, "MenuCtrl_Schedule", 2},
    {"CONSTRUCTION_TOP", 3072, "MenuCtrl_ConstructionTop", 2},
    {"INFORMATION", 512, "MenuCtrl_Information", 39},
    {"SETTINGS_MENU", 256, "MenuCtrl_SettingsMenu", 2},
};

}  // namespace

void MenuCtrl_MainMenu::ClearVisitSeenFlags() {
    std::memset(gVisitSeen, 0, sizeof gVisitSeen);
}

MenuCtrl_MainMenu::MenuCtrl_MainMenu(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    ClearVisitSeenFlags();
}

void MenuCtrl_MainMenu::SetLayer(int32_t p) {
    layer_ = p;
    SetScreensLayer(p);
    // These calls come after SetScreensLayer so that they override the common layer. The office
    // menu stays at 48 whatever p is, while the five panels follow p at two layers above it.
    SetScreenLayer(office_, 48);
    SetWindowLayers();
    for (int32_t h : {status_, button_, frame_, icons_, list_}) {
        SetScreenLayer(h, p + 2);
    }
}

void MenuCtrl_MainMenu::CreateScreens() {
    AllocScreenHandles(8);
    // Visitor events of the queue.
    int32_t count = 0;
    SimEvent collected[kSimEventSlots];  // the collector clears a whole queue's worth
    sim_collect_events(&count, collected, 6);
    visitCount_ = 0;
    // The bound of 16 applies to events examined, not to those kept, so visits_ never gets more
    // than 16 entries here although it has room for 64.
    for (int32_t i = 0; i < count && i < 16 && visitCount_ < kMaxVisits; ++i) {
        // Only events with a visitor scene are offered.
        if (EventSceneTable::VisitScene(collected[i]) != 0) {
            visits_[visitCount_++] = collected[i];
        }
    }
    // Feature numbers do not follow the entry order: entry 3 depends on feature 2 and entry 4 on
    // feature 1. Entries 0, 2 and 6 are not touched and stay at their initial 0, which means open.
    locks_[1] = Feature(0) ? 0 : 1;
    locks_[3] = Feature(2) ? 0 : 1;
    locks_[4] = Feature(1) ? 0 : 1;
    locks_[5] = Feature(3) ? 0 : 1;
    office_ = AddSystemScreen<OfficeMenuScreen>(*this);
    if (auto* o = static_cast<OfficeMenuScreen*>(GetScreen(office_))) {
        o->SetLocks(locks_);
        o->SetMatchDay(OwnMatchThisStep());
    }
    status_ = AddSystemScreen<ClubStatusPanel>(*this);
    button_ = AddSystemScreen<ShortcutButtonPanel>(*this);
    // The shortcut entries from the season.
    MainMenuFacts facts;
    for (int32_t i = 0; i < 5; ++i) {
        facts.feature[i] = Feature(i);
    }
    const SeasonDate& date = sim_state().date;
    facts.month = date.month;
    facts.week = date.week;
    facts.half = date.half;
    facts.flag30 = sim_game_flag_test(30);
    facts.flag31 = sim_game_flag_test(31);
    facts.specialVisitDone = specialVisitDone_ != 0;
    facts.divisionCompetition = RecentDivisionCompetition();
    facts.offersPending = CheckOfferPendingCount();
    TopicRecord topics[kTopicSlots];
    // The snapshot fills the local array and its count bounds the loop below. The flags are
    // combined with "or", so one matching topic is enough and later ones cannot reset it.
    const int32_t topicCount = TopicSnapshot(topics);
    facts.topicPending = TopicsPending();
    for (int32_t i = 0; i < topicCount; ++i) {
        facts.topicKind6 = facts.topicKind6 || topics[i].type == 6;
        facts.topicKind7or12 = facts.topicKind7or12 || topics[i].type == 7 || topics[i].type == 12;
    }
    facts.visitCount = visitCount_;
    for (int32_t i = 0; i < visitCount_; ++i) {
        const int32_t subject = visits_[i].subject;
        const bool player = sim_is_valid_player_id(subject);
        // 2 stands for a subject that is no valid player id, 1 for a player who is a member of the
        // own club, and 0 for any other player.
        facts.visitKind[i] = !player ? 2 : (sim_own_member_by_player(subject) != nullptr ? 1 : 0);
        facts.visitSeen[i] = gVisitSeen[i] != 0;
    }
    int32_t icons[3] = {};
    int32_t iconCount = 0;
    // Needs the complete facts, visits included. Its one result feeds the icon panel, the list and
    // the frame, so the count they show agrees with shortcuts_, which Update later indexes with
    // the list's decision.
    shortcutCount_ = BuildMainMenuShortcuts(facts, shortcuts_, icons, &iconCount);
    icons_ = AddSystemScreen<NoticeIconPanel>(*this);
    if (auto* n = static_cast<NoticeIconPanel*>(GetScreen(icons_))) {
        n->SetIcons(icons, iconCount);
    }
    // The notice sound plays at most once for this controller, at its first build.
    if (noticeDone_ == 0) {
        // Only a request: OfficeStep plays the sound when the office menu reaches status 3. With
        // no icons there is nothing to announce, yet the one chance is used up.
        noticePending_ = iconCount != 0 ? 1 : 0;
        noticeDone_ = 1;
    } else {
        noticePending_ = 0;
    }
    list_ = AddSystemScreen<ShortcutListScreen>(*this);
    if (auto* l = static_cast<ShortcutListScreen*>(GetScreen(list_))) {
        l->SetEntries(shortcuts_, shortcutCount_);
    }
    frame_ = AddSystemScreen<ShortcutFramePanel>(*this);
    if (auto* f = static_cast<ShortcutFramePanel*>(GetScreen(frame_))) {
        f->SetCount(shortcutCount_);
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    text_.Acquire(*this, kTextFile);
    musicId = GetMenuBgm();
    step_ = 0;
}

void MenuCtrl_MainMenu::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
}

void MenuCtrl_MainMenu::Start() {
    // The status panel and the notice icons are left out and receive no pad here.
    for (int32_t h : {office_, button_, frame_, list_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    // The list and its frame stay hidden until step 3 of Update reveals them.
    SetScreenFlags(frame_, MenuScreen::kFlagHidden);
    SetScreenFlags(list_, MenuScreen::kFlagHidden);
    StartScreens();
    // OfficeStep keeps cursor_ up to date, so a rebuilt menu comes back on the entry last pointed
    // at.
    SetScreenCursor(office_, cursor_);
    ResetGuide();
    SetHelp(-1, -1);
    step_ = 1;
}

// OfficeStep calls this on each pass, so the comparison keeps an unchanged page from being set
// again and again.
void MenuCtrl_MainMenu::Guide(int32_t page) {
    if (page == guidePage_) {
        return;
    }
    guidePage_ = page;
    if (const MessageWindow::Message* m = text_.Message()) {
        SetGuide(1, m, page);
    }
}

void MenuCtrl_MainMenu::Timed(int32_t page) {
    lastTimed_ = page;
    // When the timed text cannot be shown, a sound answers the player instead.
    if (!text_.ShowTimed(*this, page, 1)) {
        sound_play_se(0, 8);
    }
}

// Common path for the office areas, shortcuts and help targets. It only makes the push request;
// the caller closes the screens itself and moves step_ on. The size belongs to the block, so both
// are null and 0 for a target without arguments.
bool MenuCtrl_MainMenu::OpenArea(const char* screenId, uint32_t kb, const char* className,
                                 int32_t background, const void* block, uint32_t size) {
    MenuPushRequest r{screenId, kb * 1024u, className, block, size, background};
    r.flags = TaskMenu::kCoverRelease;
    return MenuPushController(*this, "main menu", r);
}

void MenuCtrl_MainMenu::OpenShortcut(const MainMenuShortcut& s) {
    switch (s.kind) {
        case 0:
            OpenArea("TOPIC", 2048, "MenuCtrl_Topic", 2, nullptr, 0);
            break;
        case 1: {
            const int32_t block[1] = {0};
            OpenArea("PLAYER_LISTUP", 4224, "MenuCtrl_PlayerListUp", 39, block, sizeof block);
            break;
        }
        case 2:
            OpenArea("CHECKOFFER", 4608, "MenuCtrl_CheckOffer", 39, nullptr, 0);
            break;
        case 3:
            OpenArea("SPVOICE", 1536, "MenuCtrl_SpVoice", 2, nullptr, 0);
            break;
        case 4:
        case 5:
            // The index points into visits_ and is checked against the number kept, not the
            // array's size.
            if (s.index >= 0 && s.index < visitCount_) {
                // Marked before the push, so the next CreateScreens already reports this visit as
                // seen.
                gVisitSeen[s.index] = 1;
                OpenArea("EV_VISIT", 2048, "MenuCtrl_EvVisit", 2, &visits_[s.index],
                         sizeof(SimEvent));
            }
            break;
        case 6: {
            // This visit does not come from the event queue, so a zeroed record with only its type
            // set stands in for one. specialVisitDone_ then goes into the facts at the next build.
            SimEvent record{};
            record.type = kMainMenuSpecialVisit;
            specialVisitDone_ = 1;
            OpenArea("EV_VISIT", 2048, "MenuCtrl_EvVisit", 2, &record, sizeof record);
            break;
        }
        case 7: {
            // {unused, mode 1 (the current round), the recent division match's competition}.
            const int32_t block[3] = {0, 1, RecentDivisionCompetition()};
            OpenArea("MATCH_COMPEINFO", 1536, "MenuCtrl_MatchCompeInfo", 2, block, sizeof block);
            break;
        }
        case 8:
            OpenArea("MAGAZINE", 7168, "MenuCtrl_Magazine", 39, nullptr, 0);
            break;
        default:
            break;
    }
}

bool MenuCtrl_MainMenu::OwnMatchThisStep() {
    int32_t competitions[8];
    const FixtureRecord* fixtures[8];
    const SeasonDate& date = sim_state().date;
    sim_month_fixtures(competitions, fixtures, date.month);
    // A month has eight slots, two for each week: week 2 with half 1 gives 5. The mask keeps the
    // index inside the arrays.
    const int32_t slot = (date.week * 2 + date.half) & 7;
    return fixtures[slot] != nullptr && sim_fixture_has_own_club(fixtures[slot]);
}

int32_t MenuCtrl_MainMenu::RecentDivisionCompetition() {
    const SeasonDate& date = sim_state().date;
    int32_t month = date.month;
    // In week 0 the month before is searched instead of the current one. Month 0 has none before
    // it, so the result is 0 there.
    if (date.week == 0) {
        if (month == 0) {
            return 0;
        }
        --month;
    }
    int32_t competitions[8];
    const FixtureRecord* fixtures[8];
    sim_month_fixtures(competitions, fixtures, month);
    const int32_t division = sim_own_club_division();
    const int32_t lower = sim_own_club_lower_league();
    for (int32_t k = 0; k < 8; ++k) {
        if (fixtures[k] == nullptr || competitions[k] == 0) {
            continue;
        }
        // The difference is signed, so a fixture still ahead also passes. With the date at step
        // 20, a fixture at 18 gives 2 and counts, one at 17 gives 3 and does not, and one at 22
        // gives -2 and counts. The lowest matching slot wins.
        if (static_cast<int32_t>(date.step) - static_cast<int32_t>(fixtures[k]->step) < 3 &&
            (competitions[k] == division || competitions[k] == lower)) {
            return competitions[k];
        }
    }
    return 0;
}

// Undoes what opening the shortcut list changed: the same flags 12 that OfficeStep set on the
// office menu are cleared, the help window gets its input back, and the button and icons return in
// place of the frame and list. Step 7 runs it for a choice as well as for a cancel.
void MenuCtrl_MainMenu::ShowShortcutButton() {
    ClearScreenFlags(office_, 12);
    ClearScreenFlags(helpWindowHandle_, MenuScreen::kFlagInputOff);
    ClearScreenFlags(button_, MenuScreen::kFlagHidden);
    OpenScreen(button_);
    SetScreenFlags(frame_, MenuScreen::kFlagHidden);
    SetScreenFlags(list_, MenuScreen::kFlagHidden);
    OpenScreen(icons_);
    SetBackdrop(0, 56);
}

void MenuCtrl_MainMenu::SetBackdrop(int32_t layer, int32_t topBar) {
    // The two halves are independent: an owner that is no TaskMenu skips the backdrop, and a
    // missing hook or bar skips the sort layer.
    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
        menu->SetBackdropLayer(layer);
    }
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    if (TopBar* bar = hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr) {
        bar->SetSortLayer(topBar);
    }
}

// Advancing waits while tutorial 0, 1 or 2 is armed: its notice 400 + i, and the office menu
// again.
bool MenuCtrl_MainMenu::AdvanceHeldByTutorial() {
    // The lowest due index wins and ends the search, so one notice is shown per attempt: index 1
    // alone being due gives message 401.
    for (int32_t i = 0; i < 3; ++i) {
        if (gTutorialTrigger != nullptr && gTutorialTrigger->IsDue(i, -1)) {
            Timed(400 + i);
            return true;
        }
    }
    return false;
}

// Returns 0 while loading, 1 when ready to start, 2 while running and 3 when finished. Steps that
// wait for a screen leave step_ alone until its status arrives.
int32_t MenuCtrl_MainMenu::Update() {
    switch (step_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            // Step 1 lasts a single pass, so this check is made once after each Start. Count is
            // called even when the owner is no TaskMenu and nothing was opened.
            if (gTutorialTrigger != nullptr && gTutorialTrigger->IsDue(4, 0)) {
                if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                    menu->OpenEvTutorial(24, 0);
                }
                gTutorialTrigger->Count(4);
                ++tutorialsOpened_;
            }
            step_ = 2;
            return 2;
        case 2:
            OfficeStep();
            return 2;
        case 3:
            // The button has to finish its own reaction before it is hidden and the list and frame
            // take its place.
            if (IsScreenStatus(button_, 4)) {
                SetScreenFlags(button_, MenuScreen::kFlagHidden);
                for (int32_t h : {frame_, list_}) {
                    ClearScreenFlags(h, MenuScreen::kFlagHidden);
                    OpenScreen(h);
                }
                CloseScreen(icons_);
                Guide(100);
                // Lifts the backdrop one layer above the controller's own, still below the frame
                // and list at layer_ + 2. ShowShortcutButton puts it back.
                SetBackdrop(layer_ + 1, 200);
                step_ = 4;
            }
            return 2;
        case 4: {
            // Kept in a member because the list is closed before step 7 uses the choice. When the
            // frame decides instead, the value is negative at that point, and step 7 reads that as
            // a cancel.
            shortcutDecision_ = GetScreenDecision(list_);
            if (shortcutDecision_ >= 0) {
                step_ = 5;
            } else if (GetScreenDecision(frame_) >= 0) {
                sound_play_se(5, 2);
                step_ = 6;
            }
            return 2;
        }
        case 5:
            if (IsScreenStatus(list_, 4)) {
                CloseScreen(list_);
                CloseScreen(frame_);
                step_ = 7;
            }
            return 2;
        case 6:
            CloseScreen(list_);
            CloseScreen(frame_);
            step_ = 7;
            return 2;
        case 7:
            // Both have to be fully closed before the button returns or an area is requested.
            if (!IsScreenStatus(list_, 6) || !IsScreenStatus(frame_, 6)) {
                return 2;
            }
            ShowShortcutButton();
            // A negative value, the maximum itself or an index past the filled entries means no
            // shortcut was chosen, and the office menu goes on. With 3 entries, 0 to 2 open
            // something and 3 does not.
            if (shortcutDecision_ < 0 || shortcutDecision_ == kMainMenuShortcutMax ||
                shortcutDecision_ >= shortcutCount_) {
                step_ = 2;
                return 2;
            }
            OpenShortcut(shortcuts_[shortcutDecision_]);
            CloseScreens();
            step_ = 12;
            return 2;
        case 8:
            // OfficeStep has already requested the help target; the screens wait for the help
            // window's reaction before they close.
            if (IsScreenStatus(helpWindowHandle_, 4)) {
                CloseScreens();
                step_ = 12;
            }
            return 2;
        case 12:
            return AreScreensStatus(6) ? 3 : 2;
        case 14:
            // The office menu already gave its decision, so it has to be opened again after a
            // notice before it can take another.
            OpenScreen(office_);
            step_ = 2;
            return 2;
        default:
            return 2;
    }
}

// Checks the office menu first, then the shortcut button, then the help window. A decision of the
// office menu returns early, so the other two are not looked at on that pass.
void MenuCtrl_MainMenu::OfficeStep() {
    if (IsScreenStatus(office_, 3) && noticePending_ != 0) {
        sound_play_se(5, 3);
        ++noticeSounds_;
        noticePending_ = 0;
    }
    const int32_t cursor = GetScreenCursor(office_);
    SetHelp(0, 5);
    if (cursor >= 0 && cursor < 7) {
        cursor_ = cursor;
        // A locked entry gets a different page: entry 3 shows 13 when open and 53 when locked.
        Guide(locks_[cursor] != 0 ? cursor + 50 : cursor + 10);
    }
    if (IsScreenStatus(office_, 4)) {
        const int32_t d = GetScreenDecision(office_);
        // Decisions 0 and 7 share the advancing path. The tutorial check comes before the pop, so
        // a due notice keeps the menu in place.
        if (d == 0 || d == 7) {
            if (AdvanceHeldByTutorial()) {
                step_ = 14;
                return;
            }
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                menu->PopScreen();
            }
            CloseScreens();
            step_ = 12;
        } else if (d >= 1 && d <= 6 && locks_[d] != 0) {
            // A locked entry: its notice for 60 frames, then the office menu again.
            Timed(50 + d);
            step_ = 14;
        } else if (d >= 1 && d <= 6) {
            const Area& a = kAreas[d];
            if (d == 3) {
                // The schedule alone takes arguments: the current month and whether feature 4 is
                // open.
                const ScheduleArgs block = ScheduleArgsFor(0, sim_state().date.month, Feature(4));
                OpenArea(a.screenId, a.kb, a.className, a.background, &block, sizeof block);
            } else {
                OpenArea(a.screenId, a.kb, a.className, a.background, nullptr, 0);
            }
            CloseScreens();
            step_ = 12;
        } else {
            Guide(d + 50);
            step_ = 14;
        }
        return;
    }
    if (GetScreenDecision(button_) >= 0) {
        SetHelp(-1, -1);
        // The office menu and help window stay quiet while the list is up; ShowShortcutButton
        // reverses both lines.
        SetScreenFlags(office_, 12);
        SetScreenFlags(helpWindowHandle_, MenuScreen::kFlagInputOff);
        sound_play_se(5, 1);
        step_ = 3;
        return;
    }
    const int32_t help = GetScreenDecision(helpWindowHandle_);
    // The two accepted values are the pair passed to SetHelp above.
    if (help == 0 || help == 5) {
        const int32_t own = sim_state().own.squad.club_id;
        if (help == 0) {
            const int32_t block[4] = {own, 1, kTextFile, 2000};
            OpenArea("TEAMDETAIL", 512, "MenuCtrl_TeamDetail", 39, block, sizeof block);
        } else {
            const int32_t block[1] = {own};
            OpenArea("CLUBMEMLIST", 5376, "MenuCtrl_ClubMemList", 39, block, sizeof block);
        }
        // Blocks a second choice from the office menu or the button while step 8 waits.
        SetScreenFlags(office_, MenuScreen::kFlagInputOff);
        SetScreenFlags(button_, MenuScreen::kFlagInputOff);
        step_ = 8;
    }
}
