/*
 * Collects search conditions row by row, runs the search and pushes the list of players found.
 * Most conditions are answered inside ApplyPopup, but a name, a nation and the result list each
 * need another controller: this one closes its screens, pushes the other and remembers in state_
 * why it left. When it is opened again, Open reads state_, takes over the result that was written
 * into its members and carries on. The flags in conditions_ say which conditions count; a value
 * whose flag is off may still be there. A non-zero *done_ on return ends the whole search.
 */
#include "standard/menu/player/MenuCtrl_SearchPlayer.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/player/ConditionPopups.h"
#include "standard/menu/player/KeywordListStep.h"
#include "standard/menu/player/MenuCtrl_NationSelect.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/menu/player/SearchScreens.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_squad.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerListEntry.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kBackground = 39;
constexpr uint32_t kListFlags = 1;
constexpr uint32_t kNationSelectHeap = 2048u * 1024u;
constexpr uint32_t kListHeap = 4608u * 1024u;
constexpr uint32_t kPopupOff = kConditionPopupOff;
constexpr uint32_t kPopupAside = kConditionPopupAside;
// The keyboard's decision for a typed text.
constexpr int32_t kTextEntered = 5;
// One unit more than the 16 characters allowed, which leaves room for the closing zero.
constexpr int32_t kNameUnits = 17;
constexpr int32_t kNameLimit = 16;
constexpr int32_t kNameKind = 2;
// RunSearch clears and fills a full set of entries in the shared scratch buffer, so the buffer
// must be large enough for the largest result.
static_assert(sizeof(PlayerListEntry) * kSimSearchResults <= MemoryManager::kScratchSize);

// Accepts ids 1 to 14319 and the two ranges of edited players; 0 and 14320 pass only if one of the
// edit checks takes them.
bool ListablePlayer(uint32_t id) {
    const int v = static_cast<int>(id);
    return (id > 0 && id < 14320) || sim_is_edit_player_id(v) || sim_is_edit_player_with_face_id(v);
}

}  // namespace

void MenuCtrl_SearchPlayer::Setup(const void* block, uint32_t size) {
    int32_t* done = nullptr;
    // The block holds a pointer, not a value. If it is missing or too short, done_ stays null,
    // which is why each later use tests it.
    if (block != nullptr && size >= sizeof done) {
        std::memcpy(&done, block, sizeof done);
    }
    SetParam(done);
}

void MenuCtrl_SearchPlayer::SetParam(int32_t* done) {
    done_ = done;
    CreateScreens();
}

void MenuCtrl_SearchPlayer::CreateScreens() {
    AllocScreenHandles(12);
    condition_ = AddSystemScreen<SearchConditionScreen>(*this);
    // Rows and popups share their numbers: row_ indexes popups_, and the cases of ApplyPopup
    // follow the same order from name at 0 to keyword at 5.
    popups_[0] = AddSystemScreen<SearchNamePopup>(*this);
    popups_[1] = AddSystemScreen<SearchPositionPopup>(*this);
    popups_[2] = AddSystemScreen<SearchAgePopup>(*this);
    popups_[3] = AddSystemScreen<SearchAreaPopup>(*this);
    popups_[4] = AddSystemScreen<SearchNationPopup>(*this);
    popups_[5] = AddSystemScreen<SearchKeywordPopup>(*this);
    keywords_ = AddSystemScreen<KeywordListScreen>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    keywordTexts_ = AcquireMenuTextFile(*this, kKeywordFile);
    state_ = 0;
}

void MenuCtrl_SearchPlayer::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    for (int32_t h : popups_) {
        // The popups lie two above the condition screen and the keyword list three above, so the
        // list comes over the keyword popup that opens it. The windows keep their fixed layers.
        SetScreenLayer(h, layer + 2);
    }
    SetScreenLayer(keywords_, layer + 3);
}

void MenuCtrl_SearchPlayer::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    ReleaseMenuTextFile(*this, keywordTexts_);
    condition_ = keywords_ = -1;
    for (int32_t& h : popups_) {
        h = -1;
    }
}

void MenuCtrl_SearchPlayer::Start() {
    for (int32_t h : {condition_, popups_[0], popups_[1], popups_[2], popups_[3], popups_[4],
                      popups_[5], keywords_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    for (int32_t h : popups_) {
        // The flags are put on after StartScreens; until the cursor reaches its row, each popup
        // stays switched off.
        SetScreenFlags(h, kPopupOff);
    }
    SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
    // The tables come before the first ShowMessage, which finds its text through them.
    table_ = MenuTextFileTable(messages_);
    explanations_ = PackMessageTable(keywordTexts_, 1);
    ShowMessage(kStartMessage);
    OpenMessageWindow(0);
    SetHelp(-1, -1);
    ShowConditions();
    state_ = 2;
}

void MenuCtrl_SearchPlayer::ShowConditions() {
    if (auto* s = dynamic_cast<SearchConditionScreen*>(GetScreen(condition_))) {
        s->ShowConditions(conditions_);
    }
}

void MenuCtrl_SearchPlayer::ShowMessage(int32_t id) {
    ShowRowLine(*this, &table_, {&explanations_, &message_, &shownKeyword_, &shownRow_}, id);
}

void MenuCtrl_SearchPlayer::ShowTimed(int32_t id) {
    timed_ = id;
    // Kept in a message of its own, apart from message_, so the row's line and the notes shown in
    // it do not overwrite each other.
    timedMessage_ = MessageWindow::Message{&table_, id};
    ShowTimedMessage(&timedMessage_, 0, 1);
}

void MenuCtrl_SearchPlayer::Open() {
    // The result list was given done_ as its place for an answer, so a non-zero value means that
    // the search has done its work. The screens are hidden first and never opened again, so the
    // conditions do not flash up on the way out.
    if (done_ != nullptr && *done_ != 0) {
        SetScreensFlags(MenuScreen::kFlagHidden);
        PopAndCloseScreens();
        state_ = 18;
        return;
    }
    // Return from the name input. The name counts only if a text was entered and is not empty;
    // leaving the input any other way also drops a name condition that was set before.
    if (state_ == 12) {
        if (textResult_ == kTextEntered && conditions_.name[0] != 0) {
            conditions_.flags |= kSearchName;
        } else {
            conditions_.flags &= ~kSearchName;
        }
        ClearScreensFlags(MenuScreen::kFlagHidden);
        // Clearing the hidden flag reaches every screen, so the keyword list has to be hidden
        // again each time.
        SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
        // Goes to 13 and not straight to 7, because the memory lent to the dialog may not be back
        // yet.
        state_ = 13;
    } else if (state_ == 14) {
        // nationResult_ was set to 0 before the push, so 0 here means that no nation was chosen,
        // and the condition is removed.
        if (nationResult_ != 0) {
            conditions_.flags |= kSearchNation;
            conditions_.nation = nationResult_;
        } else {
            conditions_.flags &= ~kSearchNation;
            conditions_.nation = 0;
        }
        ClearScreensFlags(MenuScreen::kFlagHidden);
        SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
        state_ = 7;
    } else if (state_ == 18) {
        ClearScreensFlags(MenuScreen::kFlagHidden);
        SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
        for (int32_t h : popups_) {
            SetScreenFlags(h, kPopupOff);
        }
        ShowConditions();
        state_ = 2;
    }
    OpenScreens();
}

void MenuCtrl_SearchPlayer::ApplyPopup(int32_t d, int32_t c) {
    SearchConditions& k = conditions_;
    switch (row_) {
        case 0:
            if (d == 0) {
                // The input is pushed from state 11, once all screens have closed.
                CloseScreens();
                state_ = 11;
                return;
            }
            if (d == 1) {
                // Only the flag goes. The text stays in conditions_.name, and OpenTextInput offers
                // it as the starting text next time.
                k.flags &= ~kSearchName;
            }
            break;
        case 1:
            if (d == SearchPositionPopup::kOk) {
                auto* p = dynamic_cast<SearchPositionPopup*>(GetScreen(popups_[1]));
                k.positions = p != nullptr ? p->GetMask() : 0;
                // OK with no position ticked is the same as having no position condition, so the
                // flag follows the mask.
                if (k.positions != 0) {
                    k.flags |= kSearchPositions;
                } else {
                    k.flags &= ~kSearchPositions;
                }
            } else if (d == SearchPositionPopup::kClear) {
                k.flags &= ~kSearchPositions;
            } else if (d != SearchPositionPopup::kCancel) {
                // Any other decision just changes the ticks: the popup stays open and state 5 goes
                // on reading it.
                return;
            }
            break;
        case 2:
            if (d != SearchAgePopup::kCancel) {
                // Choices 0 to 2 are classes; the entry after them clears the condition. The old
                // class stays in place, which does no harm as long as its flag is off.
                if (c >= 0 && c <= 2) {
                    k.flags |= kSearchAgeClass;
                    k.ageClass = c;
                } else {
                    k.flags &= ~kSearchAgeClass;
                }
            }
            break;
        case 3:
            if (d != SearchAreaPopup::kCancel) {
                // Works like the age row, with five areas from 0 to 4: choosing 2 sets the flag
                // and area 2, choosing 5 clears the flag.
                if (c >= 0 && c <= 4) {
                    k.flags |= kSearchArea;
                    k.area = c;
                } else {
                    k.flags &= ~kSearchArea;
                }
            }
            break;
        case 4:
            if (d != SearchChoicePopup::kCancel) {
                if (c == 0) {
                    CloseScreens();
                    // The chooser writes its answer later, so nothing is stored here; Open picks
                    // it up from state 14. If it cannot be opened, the screens come back and the
                    // old nation stays.
                    if (OpenNationSelect()) {
                        state_ = 14;
                        return;
                    }
                    OpenScreens();
                } else {
                    k.flags &= ~kSearchNation;
                    k.nation = 0;
                }
            }
            break;
        case 5:
            if (d != SearchChoicePopup::kCancel) {
                if (c == 0) {
                    if (auto* list = dynamic_cast<KeywordListScreen*>(GetScreen(keywords_))) {
                        // Passes 0 when no keyword is set, so the list does not start on one that
                        // is no longer in use.
                        list->SetKeyword((k.flags & kSearchKeyword) != 0 ? k.keyword : 0);
                    }
                    RaiseScreen(*this, keywords_);
                    SetScreenFlags(popups_[5], kPopupAside);
                    state_ = 16;
                    return;
                }
                k.flags &= ~kSearchKeyword;
                k.keyword = 0;
            }
            break;
        default:
            break;
    }
    // Reached by every answer that finishes the popup, cancel included. The branches that open
    // something else or keep the popup return earlier with their own state.
    state_ = 7;
}

bool MenuCtrl_SearchPlayer::OpenTextInput() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    // Cleared before the push, so a value left from an earlier input cannot pass for a newly
    // entered text.
    textResult_ = 0;
    // The text input's block: result, buffer, length, keyboard limit, kind, initial text.
    uint32_t block[10] = {};
    // The input writes its result and the text through these addresses after this function has
    // returned, so they point at members and not at locals.
    block[1] = guest::toGuest(&textResult_);
    block[2] = guest::toGuest(conditions_.name);
    block[3] = kNameUnits;
    block[4] = kNameLimit;
    block[5] = kNameKind;
    block[8] = conditions_.name[0] != 0 ? guest::toGuest(conditions_.name) : 0u;
    // Without a menu task as owner, input stays null, and the test below then stops before it
    // touches menu.
    MenuCtrl* input = menu != nullptr
                          ? CreateMenuCtrl("MenuCtrl_TextInput", menu, block, sizeof block, Heap())
                          : nullptr;
    if (input == nullptr || !menu->PushScreen(input, kBackground, 0, -1)) {
        std::fprintf(stderr, "player search: the name input could not be opened\n");
        if (input != nullptr) {
            // The input was created from this menu's heap, so that heap is made current again
            // while it is destroyed. This is needed only when the push failed; otherwise the menu
            // task has taken it over.
            HeapScope scope(Heap());
            MenuCtrl::Destroy(input);
        }
        return false;
    }
    return true;
}

bool MenuCtrl_SearchPlayer::OpenNationSelect() {
    nationResult_ = 0;
    // The current nation is handed over only if its flag is set, otherwise 0, so the chooser
    // starts without a selection.
    const NationSelectParams p{0, (conditions_.flags & kSearchNation) != 0 ? conditions_.nation : 0,
                               &nationResult_, kMessageFile, kNationMessage};
    MenuPushRequest r{
        "NATIONSELECT", kNationSelectHeap, "MenuCtrl_NationSelect", &p, sizeof p, kBackground, 0};
    return MenuPushController(*this, "player search", r);
}

bool MenuCtrl_SearchPlayer::RunSearch() {
    PlayerSearchResults found{};
    // A false return means too many matches, not an error. This and the empty result show a timed
    // note and return false, and Update then opens the condition screen again.
    if (!sim_search_players(&found, conditions_)) {
        ShowTimed(kTooMany);
        return false;
    }
    if (found.count == 0) {
        ShowTimed(kNone);
        return false;
    }
    MemoryManager& mm = GetMemoryManager();
    auto* entries = static_cast<PlayerListEntry*>(mm.TakeScratchBuffer());
    if (entries == nullptr) {
        std::fprintf(stderr, "player search: no scratch buffer for the %d players found\n",
                     found.count);
        return false;
    }
    // Clears the whole set, not just the entries to be filled, since the scratch buffer still
    // holds whatever its last user left there.
    std::memset(static_cast<void*>(entries), 0, sizeof(PlayerListEntry) * kSimSearchResults);
    int32_t n = 0;
    for (int32_t i = 0; i < found.count && i < kSimSearchResults; ++i) {
        const PlayerSearchResult& r = found.results[i];
        // Only results of kind 16 with a listable id are looked up in their club's roster; the
        // others get no entry.
        const RosterEntry* roster =
            ListablePlayer(r.player_id) && r.kind == 16
                ? sim_club_roster_entry(r.club_id, static_cast<int>(r.player_id))
                : nullptr;
        if (roster == nullptr) {
            continue;
        }
        // n moves on only for players who are kept, so the list has no gaps: with five results and
        // two skipped, entries 0 to 2 are filled and the count passed on is 3.
        PlayerListEntry& e = entries[n++];
        sim_build_member_from_roster(e.member, r.club_id, *roster);
        e.club_id = r.club_id;
        e.offer_state = r.offer_state;
        e.value = r.value;
        e.reserved452 = r.reserved;
        static_assert(sizeof r <= sizeof e.reserved456);
        // The complete search result travels with the entry as raw bytes; the assertion above
        // makes sure that it fits.
        std::memcpy(e.reserved456, &r, sizeof r);
        e.unavailable = 0;
    }
    OtherClubListParams p{};
    // The list answers straight into the caller's variable, the same one Open tests when this menu
    // comes back.
    p.result = done_;
    p.count = n;
    p.messageFile = kMessageFile;
    p.messageId = kFoundMessage;
    p.entries = entries;
    MenuPushRequest r{"PLAYERLIST_OTR", kListHeap, "MenuCtrl_PlayerListOtrEx", &p, sizeof p,
                      kBackground,      kListFlags};
    const bool pushed = MenuPushController(*this, "player search", r);
    // Comes after the push, because the parameters point into the buffer, and runs whether or not
    // the push worked, so the buffer is not left taken.
    mm.ReturnScratchBuffer();
    return pushed;
}

int32_t MenuCtrl_SearchPlayer::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            RaiseScreen(*this, condition_);
            state_ = 2;
            break;
        case 2: {
            const int32_t d = IsScreenStatus(condition_, 4) ? GetScreenDecision(condition_) : -1;
            if (d < 0) {
                const int32_t c = GetScreenCursor(condition_);
                // row_ changes only for rows that have a popup. On the other cells the last row
                // and its line stay.
                if (ShowRowPopup(*this, popups_, kRows, c)) {
                    row_ = c;
                    ShowMessage(kRowMessage + c);
                }
            } else if (d < kRows) {
                // State 4 raises the popup of row_, which was kept up to date by the passes
                // without a decision.
                state_ = 4;
            } else if (d == SearchConditionScreen::kClearAll) {
                state_ = 8;
            } else if (d == SearchConditionScreen::kSearch) {
                state_ = 9;
            } else {
                PopAndCloseScreens();
                // Leaving from here tells the caller that no player was settled on.
                if (done_ != nullptr) {
                    *done_ = 0;
                }
                state_ = 18;
            }
            break;
        }
        case 4:
            // The condition screen stops listening before the popup starts, so one key press
            // cannot act on both.
            SetScreenFlags(condition_, MenuScreen::kFlagInputOff);
            RaiseScreen(*this, popups_[row_]);
            state_ = 5;
            break;
        case 5: {
            int32_t c = 0;
            const int32_t d = PopupDecision(*this, popups_[row_], &c);
            if (d >= 0) {
                ApplyPopup(d, c);
            }
            break;
        }
        case 7:
            SetScreenFlags(popups_[row_], kPopupAside);
            RaiseScreen(*this, condition_);
            // Shows the condition that was just changed; until this call the screen still displays
            // the old values.
            ShowConditions();
            state_ = 1;
            break;
        case 8:
            // All zero means no flags and so no conditions. It also empties the stored name, so
            // the next input starts blank.
            std::memset(&conditions_, 0, sizeof conditions_);
            ShowConditions();
            OpenScreen(condition_);
            state_ = 2;
            break;
        case 9:
            if (IsScreenStatus(condition_, 4)) {
                if (RunSearch()) {
                    state_ = 10;
                } else {
                    // The screen has closed its decision, so after a failed search it must be
                    // opened again to take another.
                    OpenScreen(condition_);
                    state_ = 2;
                }
            }
            break;
        case 10:
            if (IsScreenStatus(condition_, 4)) {
                CloseScreens();
                state_ = 18;
            }
            break;
        case 11:
            // The screens must be fully closed before they are hidden and the input is pushed over
            // them.
            if (AreScreensStatus(6)) {
                SetScreensFlags(MenuScreen::kFlagHidden);
                if (OpenTextInput()) {
                    state_ = 12;
                } else {
                    // Undoes the hiding when the input could not be opened; state 7 then goes back
                    // to the conditions with the name untouched.
                    ClearScreensFlags(MenuScreen::kFlagHidden);
                    SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
                    OpenScreens();
                    state_ = 7;
                }
            }
            break;
        case 12:
            // Returns 3 at once, since state 11 has already waited for all screens to close.
            return 3;
        case 13:
            // Waits until the volatile heap is no longer given over to the dialog before going on
            // with the menu.
            if (!GetVolatileHeap().IsReleasedForDialog()) {
                state_ = 7;
            }
            break;
        case 14:
        case 18:
            return AreScreensStatus(6) ? 3 : 2;
        case 16: {
            const int32_t d = StepKeywordList(
                *this, keywords_, {&explanations_, &message_, &shownKeyword_, &shownRow_});
            if (d >= 0) {
                if (d != KeywordListScreen::kCancel) {
                    conditions_.flags |= kSearchKeyword;
                    // The list answers with a row; the condition stores the keyword itself, so the
                    // row is translated here.
                    conditions_.keyword = KeywordListScreen::KeywordAt(d);
                }
                CloseScreen(keywords_);
                state_ = 17;
            }
            break;
        }
        case 17:
            if (IsScreenStatus(keywords_, 6)) {
                SetScreenFlags(keywords_, MenuScreen::kFlagHidden);
                // The popup was set aside while the list was open. It gets its input and cursor
                // back before state 7 puts it aside in the usual way.
                ClearScreenFlags(popups_[5],
                                 MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
                OpenScreen(popups_[5]);
                // The list has written its explanations into the message window, so the remembered
                // ids are dropped and the next row line is set afresh.
                shownRow_ = shownKeyword_ = -1;
                state_ = 7;
            }
            break;
        default:
            break;
    }
    return 2;
}
