/*
 * Fills three tabs of players and runs them as a state machine driven from Update. Setup turns the
 * season's lists into entries_ and count_ and creates the screens; Start then picks the first tab
 * and enters state 1, the browsing state. From there a decided row leads to state 2 (popup) and,
 * on an offer, to 9; the player card runs through 3, 4 and 5; state 7 waits for the screens to
 * close. Open brings the machine back to browsing after another menu was on top. tab_ selects the
 * list handle, count and entries together, so it must be a valid tab whenever List or ShowRow is
 * used.
 */
#include "standard/menu/player/MenuCtrl_PlayerListUp.h"

#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/menu/player/ListUpScreens.h"
#include "standard/menu/player/MenuCtrl_OfferPopup.h"
#include "standard/menu/player/ScheduleTarget.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kPromptLayer = 203;
constexpr int32_t kCardGuide = 1;
constexpr int32_t kMemberListGuide = 5;
constexpr int32_t kCancel = 10000;
// Set on the lists whose tab is not selected and cleared on the selected one; it stops both
// drawing and input.
constexpr uint32_t kShown = MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff;
// Put on the current list while the offer popup is up; unlike kShown it leaves the list drawn
// behind the popup.
constexpr uint32_t kListBlocked = MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel;
constexpr int32_t kBackground = 39;
constexpr uint32_t kPushFlags = 1;
constexpr int32_t kCardChild = 0;
constexpr int32_t kPopupChild = 1;
constexpr int32_t kLowRow = 6;

// The search record travels inside the list entry as raw bytes. Copying it out avoids reading the
// byte field through a pointer of another type, and the assert stops the build if the two sizes
// drift apart.
PlayerSearchResult RecordOf(const PlayerListEntry& e) {
    PlayerSearchResult r;
    static_assert(sizeof e.reserved456 == sizeof r);
    std::memcpy(&r, e.reserved456, sizeof r);
    return r;
}

}  // namespace

int32_t MenuCtrl_PlayerListUp::PopupMode(int32_t targetClass) {
    switch (targetClass) {
        case kTargetNever:
            return 3;
        case kTargetInstalmentsOnly:
            return 2;
        case kTargetEither:
            return 1;
        default:
            return 0;
    }
}

// Tabs 0 and 1 take their report list followed by their extra list, tab 2 the unattached players.
// The lists of one tab together must fit in kTabEntries (20) records, since n is used as the index
// without a check.
void MenuCtrl_PlayerListUp::Setup(const void*, uint32_t) {
    ListupLists lists;
    sim_listup_lists(&lists);
    for (int32_t tab = 0; tab < kTabs; ++tab) {
        PlayerSearchResult records[kTabEntries] = {};
        int32_t n = 0;
        if (tab < 2) {
            for (const PlayerSearchResult& r : lists.report[tab]) {
                records[n++] = r;
            }
            for (const PlayerSearchResult& r : lists.extra[tab]) {
                records[n++] = r;
            }
        } else {
            for (PlayerSearchResult r : lists.unattached) {
                // Works on the loop's own copy, so the offer state in lists.unattached stays as it
                // was read.
                r.offer_state = 2;
                records[n++] = r;
            }
        }
        PlayerListEntry built[kTabEntries];
        int32_t kept = 0;
        for (int32_t i = 0; i < n; ++i) {
            // A record with an invalid id or one that ScheduleTargetEntry turns down does not
            // advance kept, so the next record reuses its slot. With records A, B, C and B turned
            // down, built holds A and C and kept is 2.
            if (sim_is_valid_player_id(static_cast<int32_t>(records[i].player_id)) &&
                ScheduleTargetEntry(built[kept], records[i], tab == 2)) {
                ++kept;
            }
        }
        // Clears the whole tab first, so the rows past count_ are zero and nothing remains from an
        // earlier Setup.
        std::memset(static_cast<void*>(entries_[tab]), 0, sizeof entries_[tab]);
        count_[tab] = SortPlayersByPosition(entries_[tab], built, kept);
    }
    musicId = kMusic;
    // Has to follow the loop, because CreateScreens hands entries_ and count_ to the list screens.
    CreateScreens();
}

void MenuCtrl_PlayerListUp::CreateScreens() {
    // Room for the kScreens (6) handles kept in handles_ plus the message and help windows created
    // below.
    AllocScreenHandles(kScreens + 2);
    handles_[kCard] = AddSystemScreen<PlayerStyleCard>(*this);
    for (int32_t t = 0; t < kTabs; ++t) {
        // The lists take handles 0 to 2, the same numbers as the tabs, which is what lets List
        // return handles_[tab_].
        handles_[t] = AddSystemScreen<ListUpListScreen>(*this);
        if (auto* list = static_cast<ListUpListScreen*>(GetScreen(handles_[t]))) {
            list->SetPlayers(entries_[t], count_[t]);
        }
    }
    handles_[kTabBar] = AddSystemScreen<ListUpTabScreen>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    AllocChildren(2);
    CreatePlayerCard(0, 0, 0);
    CreateChild<MenuCtrl_OfferPopup>();
    cardRow_ = -1;
    childRow_ = -1;
    lastCursor_ = -1;
    state_ = 0;
}

void MenuCtrl_PlayerListUp::SetLayer(int32_t layer) {
    // Kept because the player card child is later run at layer_ + 8.
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(handles_[kPrompt], kPromptLayer);
}

void MenuCtrl_PlayerListUp::Open() {
    OpenScreens();
    // State 7 is also entered when another menu is pushed on top, so on reopening it must go back
    // to 1; left at 7, Update would report the end as soon as the screens had closed.
    if (state_ == 5 || state_ == 7 || state_ == 8) {
        state_ = 1;
    } else if (state_ == 6) {
        state_ = 4;
    }
}

void MenuCtrl_PlayerListUp::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_PlayerListUp::Start() {
    for (int32_t h : handles_) {
        SetScreenInput(h, GetPadState());
    }
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(kCardGuide, kMemberListGuide);
    StartScreens();
    SetScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden);
    SetScreenFlags(handles_[kTabBar], MenuScreen::kFlagNoEnterCancel);
    table_ = MenuTextFileTable(messages_);
    // No message id equals -1, so the ShowMessage call that follows cannot be skipped as a repeat.
    messageShown_ = -1;
    ShowMessage(900);
    OpenMessageWindow(0);
    // With tab_ at -1 any tab counts as a change, so FollowTabs sets the draw and input flags of
    // all three lists on this first call.
    tab_ = -1;
    FollowTabs();
    state_ = 1;
}

void MenuCtrl_PlayerListUp::SetListsFlags(uint32_t flags, bool set) {
    for (int32_t t = 0; t < kTabs; ++t) {
        if (set) {
            SetScreenFlags(handles_[t], flags);
        } else {
            ClearScreenFlags(handles_[t], flags);
        }
    }
}

// The tab under the bar's cursor is shown; the others are neither drawn nor take input. The
// flags change only with the tab, so a list blocked under the popup or the card stays so.
void MenuCtrl_PlayerListUp::FollowTabs() {
    const int32_t c = GetScreenCursor(handles_[kTabBar]);
    // A cursor outside 0..2 keeps the present tab, or gives tab 0 if none was chosen yet. Cursor
    // -1 with tab_ 2 stays on 2; with tab_ -1 it gives 0.
    const int32_t tab = c >= 0 && c < kTabs ? c : (tab_ < 0 ? 0 : tab_);
    if (tab != tab_) {
        tab_ = tab;
        // Makes state 1 see a new row and call ShowRow again, even if the cursor has the same
        // index on the new tab.
        lastCursor_ = -1;
        for (int32_t t = 0; t < kTabs; ++t) {
            if (t == tab_) {
                ClearScreenFlags(handles_[t], kShown);
            } else {
                SetScreenFlags(handles_[t], kShown);
            }
        }
    }
    const bool empty = count_[tab_] == 0;
    if (empty) {
        SetScreenFlags(handles_[kCard], MenuScreen::kFlagHidden);
    } else {
        ClearScreenFlags(handles_[kCard], MenuScreen::kFlagHidden);
    }
    // State 2 has taken the help away for the popup, and this method runs on each Update, so it
    // must not put it back. An empty tab offers just the member list guide, as there is no player
    // to open a card for.
    if (state_ != 2) {
        SetHelp(empty ? kMemberListGuide : kCardGuide, empty ? -1 : kMemberListGuide);
    }
}

void MenuCtrl_PlayerListUp::ShowMessage(int32_t id) {
    if (id == messageShown_) {
        return;
    }
    messageShown_ = id;
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_PlayerListUp::ShowRow(int32_t row) {
    const int32_t n = count_[tab_];
    if (n == 0) {
        ShowMessage(915);
        return;
    }
    // Clamps a cursor past the end to the last player: with 4 players, row 7 shows row 3. The
    // empty tab has already returned, so r is at least 0 for a non-negative row.
    const int32_t r = row < n ? row : n - 1;
    const PlayerListEntry& e = entries_[tab_][r];
    if (r != cardRow_) {
        cardRow_ = r;
        if (auto* card = static_cast<PlayerCard*>(GetScreen(handles_[kCard]))) {
            card->SetPlayer(e.member, e.club_id);
        }
    }
    if (r != childRow_) {
        childRow_ = r;
        if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(kCardChild))) {
            card->SetPlayer(e.member, nullptr, e.club_id, 0);
        }
    }
    const int32_t cls = ScheduleTargetClass(RecordOf(e));
    // The member flag wins over the class. Otherwise the classes 1, 2 and 3 give messages 911, 912
    // and 913, and the at-once class gives the tab's own message, 900 to 902.
    ShowMessage((e.member.flags & kTargetMemberFlag) != 0 ? 914
                : cls != kTargetAtOnceOnly                ? 910 + cls
                                                          : 900 + tab_);
}

// Pushes another menu with a single 32-bit word as its parameter block. The request holds the
// address of the parameter word, which lives until this call returns. The caller leaves its state
// only if this returns true.
bool MenuCtrl_PlayerListUp::OpenMenu(const char* screenId, uint32_t heapBytes,
                                     const char* className, int32_t word) {
    MenuPushRequest r{screenId, heapBytes, className, &word, sizeof word, kBackground, kPushFlags};
    return MenuPushController(*this, "player list-up", r);
}

void MenuCtrl_PlayerListUp::SetTarget(const PlayerListEntry& entry, int32_t choice,
                                      int32_t followUp) {
    // Choices above 3 are folded into 2, so 5 is stored as 2; 0 to 3 pass unchanged.
    const int32_t c = choice > 3 ? 2 : choice;
    // Both negotiations are cleared before the new target is set, so the club is left with the one
    // made here.
    if (sim_negotiation_a_is_set()) {
        sim_clear_negotiation_a();
    }
    if (sim_negotiation_b_is_set()) {
        sim_clear_negotiation_b();
    }
    PlayerSearchResult record = RecordOf(entry);
    // A player without a club (club id 0) skips this block and keeps the offer state his record
    // came with.
    if (record.club_id != 0) {
        sim_set_offer_state(record, c);
        record.reserved = followUp;
        // Choice 1 drops both the value and the follow-up answer, so this must come after reserved
        // was set from followUp.
        if (c == 1) {
            record.value = 0;
            record.reserved = 0;
        }
    }
    PersonnelRequest target;
    static_assert(sizeof target == sizeof record);
    std::memcpy(&target, &record, sizeof target);
    sim_set_negotiation_b(target, 0);
}

int32_t MenuCtrl_PlayerListUp::Update() {
    if (state_ == 0) {
        // Returns 0 while loading and 1 once everything is ready; Start then moves state_ on.
        // Later states return 2 while running and 3 when closed.
        return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
    }
    FollowTabs();
    const int32_t list = List();
    const int32_t tabBar = handles_[kTabBar];
    switch (state_) {
        case 1: {
            const int32_t c = GetScreenCursor(list);
            const int32_t r = c < 0 ? 0 : c;
            if (r != lastCursor_) {
                lastCursor_ = r;
                ShowRow(r);
            }
            // The decision is read only in list status 4; in any other status d is -1 and the help
            // window and START are looked at instead.
            const int32_t d = IsScreenStatus(list, 4) ? GetScreenDecision(list) : -1;
            if (d < 0) {
                const int32_t h = GetScreenDecision(helpWindowHandle_);
                const bool start = GetPadState() != nullptr && GetPadState()->IsPressed(kPadStart);
                // The card needs a player, so this guide is ignored on an empty tab. The tab bar
                // is switched off so that the tab cannot change while the card is opening.
                if (h == kCardGuide && count_[tab_] > 0) {
                    CloseScreen(helpWindowHandle_);
                    SetScreenFlags(tabBar, MenuScreen::kFlagInputOff);
                    state_ = 3;
                } else if (h == kMemberListGuide) {
                    CloseScreen(helpWindowHandle_);
                    if (OpenMenu("CLUBMEMLIST", 5376u * 1024u, "MenuCtrl_ClubMemList",
                                 sim_state().own.squad.club_id)) {
                        SetScreenFlags(tabBar, MenuScreen::kFlagInputOff);
                        CloseScreens();
                        state_ = 7;
                    }
                } else if (h < 0 && start) {
                    // START counts only if the help window has no decision in this update, so the
                    // two cannot open two menus at once.
                    if (OpenMenu("SCOUT_ORDER", 3072u * 1024u, "MenuCtrl_ScoutOrder", 0)) {
                        SetScreenFlags(tabBar, MenuScreen::kFlagInputOff);
                        CloseScreens();
                        state_ = 7;
                    }
                }
            } else if (d == kCancel) {
                SetScreenFlags(tabBar, MenuScreen::kFlagInputOff);
                PopAndCloseScreens();
                state_ = 7;
            } else if (d < count_[tab_] && entries_[tab_][d].unavailable == 0) {
                SetScreenFlags(tabBar, MenuScreen::kFlagInputOff);
                // Remembered for state 2, which looks up the same entry again when the popup has
                // closed.
                decided_ = d;
                const PlayerListEntry& e = entries_[tab_][d];
                if (auto* popup = dynamic_cast<MenuCtrl_OfferPopup*>(GetChild(kPopupChild))) {
                    float at[2] = {0, 0};
                    GetScreenCursorPos(list, at);
                    at[0] += 4;
                    // The popup goes above the cursor for rows from 6 on and below it otherwise.
                    // With the cursor at y 300, row 6 gives 252 and row 5 gives 314.
                    at[1] += GetScreenLastCursor(list) >= kLowRow ? -48 : 14;
                    popup->SetParams(e, at, PopupMode(ScheduleTargetClass(RecordOf(e))));
                    RunChild(kPopupChild, 0);
                }
                SetScreenFlags(list, kListBlocked);
                SetHelp(-1, -1);
                state_ = 2;
            } else {
                // Refused: the list asks again.
                OpenScreen(list);
                ClearScreenFlags(tabBar, MenuScreen::kFlagInputOff);
            }
            break;
        }
        case 2: {
            // The child is still running; its choice is read once no child is active.
            if (GetActiveChild() != nullptr) {
                break;
            }
            auto* popup = dynamic_cast<MenuCtrl_OfferPopup*>(GetChild(kPopupChild));
            choice_ = popup != nullptr ? popup->GetChoice() : 0;
            ClearScreenFlags(list, 31);
            OpenScreen(list);
            ClearScreenFlags(tabBar, MenuScreen::kFlagInputOff);
            // Choices 0 and 3 make no offer and go back to browsing; the list was reopened above
            // so that it can take a new decision.
            if (choice_ == 0 || choice_ == 3 || popup == nullptr) {
                state_ = 1;
            } else {
                SetTarget(entries_[tab_][decided_], choice_, popup->GetFollowUp());
                state_ = 9;
            }
            break;
        }
        case 3:
            // Waits for the help window to close before the card child is started.
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                SetListsFlags(MenuScreen::kFlagNoEnterCancel, true);
                SetScreenFlags(tabBar, MenuScreen::kFlagInputOff);
                ShowRow(lastCursor_);
                RunCardChild(*this, layer_ + 8);
                state_ = 4;
            }
            break;
        case 4: {
            const CardChildStep step = StepCardChild(*this, list);
            if (step == CardChildStep::kFinished) {
                state_ = 5;
            } else if (step == CardChildStep::kFollowing) {
                // The list cursor can move while the card is open; ShowRow carries the new player
                // over to the card child as well as the message.
                const int32_t c = GetScreenCursor(list);
                lastCursor_ = c < 0 ? 0 : c;
                ShowRow(lastCursor_);
            }
            break;
        }
        case 5:
            SetListsFlags(MenuScreen::kFlagNoEnterCancel, false);
            ClearScreenFlags(tabBar, MenuScreen::kFlagInputOff);
            // State 1 reads this decision on each Update, so the one that opened the card is
            // cleared before browsing resumes.
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(helpWindowHandle_);
            state_ = 1;
            break;
        case 7:
            return AreScreensStatus(6) ? 3 : 2;
        case 9:
            // The target is already set; the screens now close and state 7 reports the end.
            PopAndCloseScreens();
            state_ = 7;
            break;
        default:
            break;
    }
    return 2;
}
