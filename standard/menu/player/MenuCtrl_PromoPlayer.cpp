/*
 * Runs a half-week's player assignments as a state machine that hands control to a pushed list and
 * takes it back. Update walks the two calendar slots, asks about each promotion that needs a
 * player, then closes its panels and parks in state 6 while the list is on top. The list writes
 * the picked id straight into chosen_, and Open reads it on return: 0 pushes the list again,
 * anything else leads to the card, a short countdown and the prompt. Only a confirmed prompt
 * stores the assignment; a refusal goes back to the list for the same slot.
 */
#include "standard/menu/player/MenuCtrl_PromoPlayer.h"

#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/PromoCalendar.h"
#include "standard/menu/player/PromoInfoScreens.h"
#include "standard/menu/player/PromoTalk.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_promotion.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kSecretaryStyle = 3;
constexpr int32_t kOpened = 3;
constexpr int32_t kAnswered = 4;
constexpr int32_t kClosed = 6;
constexpr int32_t kCountdown = 60;
// "PROMO_SEQ_MESSAGE".
constexpr int32_t kFirstQuestion = 200;
constexpr int32_t kAssigned = 201;
constexpr int32_t kNextQuestion = 202;
constexpr int32_t kConfirm = 203;
constexpr uint32_t kKeptOff = 0x20000u;
constexpr uint32_t kMarkedOff = 0x10000000u;

}  // namespace

// ---- MenuCtrl_PromoPlayerList ----

MenuCtrl_PromoPlayerList::MenuCtrl_PromoPlayerList(TaskBase* owner, CHeap* heap)
    : MenuCtrl_PlayerList(owner, heap) {
    noCancel_ = 1;
}

// A null or short block leaves chosen_ null; OnDecide then closes the list without reporting a
// choice. The list is cut to 23 entries before sorting, and the sort works in place on entries_.
void MenuCtrl_PromoPlayerList::Setup(const void* block, uint32_t size) {
    PromoPlayerListParams p{nullptr};
    if (block != nullptr && size >= sizeof p) {
        std::memcpy(&p, block, sizeof p);
    }
    chosen_ = p.chosen;
    count_ = BuildList(entries_);
    count_ = SortPlayersByPosition(entries_, entries_, count_ < 23 ? count_ : 23);
    messageFile_ = kCommentFile;
    messageId_ = kFirstComment;
    listKind_ = 0;
    CreateScreens();
}

int32_t MenuCtrl_PromoPlayerList::IsUnavailable(const PlayerListEntry& e) {
    return sim_member_is_available(e.member) ? 0 : 1;
}

// The refusal reasons are tested in a fixed order, so a member with both flags set gets 15100 and
// never 15101. A member unavailable without either flag gets 15102 if sent off and 15103
// otherwise. Available members are graded by level: 3 gives 15000, 4 gives 15001, 8 gives 15002
// and 12 gives 15003.
int32_t MenuCtrl_PromoPlayerList::CommentOf(const SquadMember& m) {
    if (!sim_member_is_available(m)) {
        if ((m.flags & kKeptOff) != 0) {
            return 15100;
        }
        if ((m.flags & kMarkedOff) != 0) {
            return 15101;
        }
        return sim_member_is_sent_off(m) ? 15102 : 15103;
    }
    const int32_t level = sim_member_level(m);
    return level <= 3 ? 15000 : level <= 7 ? 15001 : level <= 11 ? 15002 : 15003;
}

// Setting the comment only when the row changes keeps the message from being set again while the
// cursor rests. lastCommented_ starts at -1, so row 0 gets its comment too; an index outside the
// list is ignored and leaves the last comment standing.
void MenuCtrl_PromoPlayerList::OnCursor(int32_t index) {
    if (index == lastCommented_ || index < 0 || index >= count_) {
        return;
    }
    lastCommented_ = index;
    SetMessageOnce(&table_, CommentOf(entries_[index].member));
}

// The id is written through the caller's pointer, so the caller must outlive this list. An
// out-of-range decided_ writes nothing, which the caller sees as chosen_ still being 0.
int32_t MenuCtrl_PromoPlayerList::OnDecide() {
    PopAndCloseScreens();
    if (chosen_ != nullptr && decided_ >= 0 && decided_ < count_) {
        *chosen_ = entries_[decided_].member.player_id;
    }
    return 3;
}

// ---- MenuCtrl_PromoPlayer ----

void MenuCtrl_PromoPlayer::Setup(const void*, uint32_t) {
    musicId = GetMenuBgm();
    CreateScreens();
}

// The general layer is set first and the exceptions after it: the prompt sits one above the
// panels, and the message window stays at 200 whatever layer is passed.
void MenuCtrl_PromoPlayer::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(handles_[kPrompt], layer + 1);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_PromoPlayer::CreateScreens() {
    AllocScreenHandles(6);
    handles_[kInfo] = AddSystemScreen<PromoInfoScreenOf<0>>(*this);
    handles_[kSideInfo] = AddSystemScreen<PromoInfoScreenOf<3>>(*this);
    handles_[kCard] = AddSystemScreen<PlayerFlagCard>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    seqFile_ = AcquireMenuTextFile(*this, kSeqFile);
    assignFile_ = AcquireMenuTextFile(*this, kAssignFile);
    state_ = 0;
}

// The two message tables were made from these files in Start, so they are emptied together with
// them. The handles return to -1, their value before CreateScreens.
void MenuCtrl_PromoPlayer::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, seqFile_);
    ReleaseMenuTextFile(*this, assignFile_);
    seq_ = MessageTable();
    assign_ = MessageTable();
    secretary_.Release();
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_PromoPlayer::Start() {
    SetScreenInput(handles_[kPrompt], GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    const int32_t descriptor[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 0, 0});
    // All four screens start hidden; the states below reveal each one by clearing its flags just
    // before opening it.
    for (int32_t h : handles_) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    seq_ = MenuTextFileTable(seqFile_);
    assign_ = MenuTextFileTable(assignFile_);
    state_ = 1;
}

void MenuCtrl_PromoPlayer::Guide(const MessageTable* table, int32_t id, int32_t style) {
    guide_.Show(*this, style, table, id);
}

// chosen_ is zeroed before each push so that Open can tell a fresh choice from an old one. The
// block carries the address of the member, not a value, because the answer arrives later through
// that pointer.
void MenuCtrl_PromoPlayer::OpenList() {
    chosen_ = 0;
    const PromoPlayerListParams params{&chosen_};
    MenuPushRequest r{"PROMO_PLAYER_LIST", 4194304u, "MenuCtrl_PromoPlayerList", &params,
                      sizeof params,       39};
    MenuPushController(*this, "promotion player", r);
}

// Serves both the first opening and the return from the list. State 6 marks the return; in any
// other state the screens are simply opened.
void MenuCtrl_PromoPlayer::Open() {
    if (state_ != 6) {
        OpenScreens();
        return;
    }
    if (chosen_ == 0) {
        OpenList();
        return;
    }
    const SquadMember& m = *sim_own_member_by_player(chosen_);
    if (auto* card = static_cast<PlayerCard*>(GetScreen(handles_[kCard]))) {
        card->SetPlayer(m, sim_state().own.squad.club_id);
    }
    for (int32_t h : {handles_[kInfo], handles_[kCard], messageWindowHandle_}) {
        ClearScreenFlags(h, kAllFlags);
    }
    // The name goes into argument slot 0 before the message is shown, so that it is in place when
    // the confirm text is displayed.
    MessageArgB(PersonName(chosen_), 0);
    Guide(&seq_, kConfirm, 1);
    countdown_ = kCountdown;
    OpenScreen(handles_[kInfo]);
    OpenScreen(handles_[kCard]);
    state_ = 7;
}

int32_t MenuCtrl_PromoPlayer::Update() {
    PromoFollowTalk(*this, secretary_, talking_);
    const SeasonDate& d = sim_state().date;
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (secretary_.IsReady()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
                }
                slot_ = 0;
                state_ = 2;
            }
            break;
        case 2: {
            // One slot is examined per update. With ids {0, 7}, where 7 needs a player, slot 0 is
            // skipped, and the next update asks about slot 1 with text 200, since first_ is still
            // true. A second promotion would get text 202.
            if (slot_ >= 2) {
                PopAndCloseScreens();
                state_ = 11;
                break;
            }
            int32_t ids[2] = {};
            PromoCalendar::Get(ids, d.month, d.week, d.half);
            const int32_t p = ids[slot_];
            if (p == 0 || !sim_promotion_needs_player(p)) {
                ++slot_;
                break;
            }
            current_ = p;
            Guide(&seq_, first_ ? kFirstQuestion : kNextQuestion, kSecretaryStyle);
            first_ = false;
            state_ = 3;
            break;
        }
        case 3:
            if (IsMessageAcknowledged()) {
                // Both panels receive the promotion here although only the side one opens now; the
                // other is opened by Open after the list returns, without being filled again.
                for (Screen s : {kInfo, kSideInfo}) {
                    if (auto* info = static_cast<PromoInfoScreen*>(GetScreen(handles_[s]))) {
                        info->SetPromotion(current_, sim_promotion_stock(current_));
                    }
                }
                ClearScreenFlags(handles_[kSideInfo], kAllFlags);
                OpenScreen(handles_[kSideInfo]);
                // The assignment table is indexed by promotion id, so the id doubles as the
                // message id.
                Guide(&assign_, current_, kSecretaryStyle);
                state_ = 4;
            }
            break;
        case 4:
            if (IsMessageAcknowledged()) {
                CloseScreens();
                secretary_.FadeOut();
                OpenList();
                state_ = 5;
            }
            break;
        case 5:
            // The panels must have finished closing before they are hidden and the menu yields to
            // the list.
            if (AreScreensStatus(kClosed)) {
                for (Screen s : {kSideInfo, kCard, kPrompt}) {
                    SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
                }
                SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                state_ = 6;
            }
            break;
        case 6:
            // Returns 3 like the final state, but state_ stays 6, and that is how Open recognises
            // the return from the list.
            return 3;
        case 7:
            // The countdown runs only once both panels are open. It lasts 60 updates, or ends at
            // once on enter, in which case the prompt opens in the same update.
            if (IsScreenStatus(handles_[kInfo], kOpened) &&
                IsScreenStatus(handles_[kCard], kOpened)) {
                if (GetPadState() != nullptr && GetPadState()->IsEnterPressed()) {
                    countdown_ = 0;
                } else if (countdown_ > 0) {
                    --countdown_;
                }
                if (countdown_ == 0) {
                    ClearScreenFlags(handles_[kPrompt], kAllFlags);
                    OpenScreen(handles_[kPrompt]);
                    state_ = 8;
                }
            }
            break;
        case 8:
            if (IsScreenStatus(handles_[kPrompt], kAnswered)) {
                // A decision other than 0 rejects the player. slot_ and current_ are untouched, so
                // the new choice is for the same promotion.
                if (GetScreenDecision(handles_[kPrompt]) != 0) {
                    CloseScreens();
                    OpenList();
                    state_ = 5;
                    break;
                }
                // The season data changes only here; until this point the choice lives in chosen_
                // alone.
                sim_step_item_assign(d.month, d.week, d.half, current_, chosen_);
                for (Screen s : {kInfo, kCard, kPrompt}) {
                    CloseScreen(handles_[s]);
                }
                state_ = 9;
            }
            break;
        case 9:
            if (IsScreenStatus(handles_[kInfo], kClosed) &&
                IsScreenStatus(handles_[kCard], kClosed) &&
                IsScreenStatus(handles_[kPrompt], kClosed)) {
                for (Screen s : {kInfo, kCard, kPrompt}) {
                    SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
                }
                // The secretary was faded out before the list was pushed and has to come back for
                // the closing line.
                secretary_.FadeIn();
                ClearScreenFlags(messageWindowHandle_, kAllFlags);
                Guide(&seq_, kAssigned, kSecretaryStyle);
                state_ = 10;
            }
            break;
        case 10:
            if (IsMessageAcknowledged()) {
                // The slot advances only after the closing line is acknowledged; state 2 then
                // looks for the next promotion or ends the menu.
                ++slot_;
                state_ = 2;
            }
            break;
        case 11:
            return AreScreensStatus(kClosed) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
