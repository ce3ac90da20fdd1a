/*
 * Shows the own squad for releasing players, either freely (mode 0) or to make room for agreed
 * arrivals (mode 1). SetParams works out how many players are too many, builds the entries and
 * creates the screens; Start then goes straight to the list or first lets the secretary speak.
 * Update is the state machine: a chosen row is checked by CanRelease, confirmed in the prompt,
 * carried out by Release, and the rows are filtered again. Entries keep their index for the
 * controller's life, while order_ maps visible rows to them, so code must turn a row into an entry
 * before using it. In mode 1 cancel is refused until the excess is gone.
 */
#include "standard/menu/player/MenuCtrl_JinjiFa.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/TextFormat.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMusic = 6;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kCancel = 10000;
constexpr uint32_t kAllFlags = 31;
constexpr uint32_t kOnLoanHere = 0x10000u;
constexpr int32_t kHomeCountry = 1;
constexpr int32_t kHomeMinimum = 9;

// Foreign here is relative to the own club: a player counts when he is not domestic for that club.
bool CountsAgainstQuota(int32_t player) {
    return !sim_player_is_domestic(player, sim_state().own.squad.club_id);
}

}  // namespace

void MenuCtrl_JinjiFa::Setup(const void* block, uint32_t size) {
    int32_t mode = 0;
    if (block != nullptr && size >= sizeof mode) {
        std::memcpy(&mode, block, sizeof mode);
    }
    SetParams(mode);
}

// Any mode but 1 is treated as 0. ComputeFit must come first because it fills incoming_, which
// BuildEntries appends in mode 1, and the list screen needs the finished entries.
void MenuCtrl_JinjiFa::SetParams(int32_t mode) {
    mode_ = mode == 1 ? 1 : 0;
    header_ = mode_ == 0 ? 1200 : 1301;
    ComputeFit();
    BuildEntries();
    musicId = kMusic;
    CreateScreens();
}

// Simulates the arrivals joining one after another and returns 0 if all fit, else -1. It leaves
// the number of quota failures in quota_ and the number of players to shed in excess_, and has to
// run again after each release in mode 1.
int32_t MenuCtrl_JinjiFa::ComputeFit() {
    incomingCount_ = sim_incoming_copy(incoming_);
    // Foreign players of no second category first, then the second category, then the rest.
    AgreementEntry ordered[8] = {};
    int32_t n = 0;
    // Three passes sort the arrivals by group and keep their order inside a group. Each arrival
    // belongs to exactly one group, so n ends equal to incomingCount_.
    for (int32_t pass = 0; pass < 3; ++pass) {
        for (int32_t i = 0; i < incomingCount_; ++i) {
            const PlayerMaster* p = sim_player_master(incoming_[i].player_id);
            const bool foreign = CountsAgainstQuota(incoming_[i].player_id);
            const bool second = sim_master_is_regional(p);
            const int32_t group = foreign && !second ? 0 : (second ? 1 : 2);
            if (group == pass) {
                ordered[n++] = incoming_[i];
            }
        }
    }
    int32_t result = 0;
    quota_ = 0;
    int32_t foreign = 0;
    int32_t second = 0;
    for (int32_t i = 0; i < n; ++i) {
        const PlayerMaster* p = sim_player_master(ordered[i].player_id);
        int32_t flagA = 0;
        int32_t flagB = 0;
        // The check receives the places taken by earlier arrivals, so the order above affects the
        // result. A player failing on both flags still adds only 1 to quota_.
        if (sim_check_foreign_quota(&flagA, &flagB, p, foreign, second) == 0) {
            result = -1;
            quota_ += flagA != 0 || flagB != 0 ? 1 : 0;
        }
        if (CountsAgainstQuota(ordered[i].player_id)) {
            // A foreign place while the quota has room, else the second allowance.
            int32_t special = 0;
            const int32_t squadForeign = sim_squad_foreign_count(&special, sim_state().own.squad);
            const int32_t places = sim_game_flag_test(4) ? 8 : 4;
            // With 4 places and 3 foreign players in the squad, the first foreign arrival gets 4 -
            // 3 - 0 = 1 and takes the place. The next gets 4 - 3 - 1 = 0, so he uses the second
            // allowance if regional and otherwise adds to neither count.
            if (places - squadForeign - foreign > 0) {
                ++foreign;
            } else if (sim_master_is_regional(p)) {
                ++second;
            }
        }
    }
    const int32_t free = sim_free_squad_places();
    excess_ = quota_;
    // The excess is the larger of the two shortages, not their sum. With 3 arrivals, 1 free place
    // and 1 quota failure, the squad shortage is 2 and excess_ becomes 2.
    if (free < incomingCount_) {
        result = -1;
        if (incomingCount_ - free > excess_) {
            excess_ = incomingCount_ - free;
        }
    }
    return result;
}

// Lays the entries out as squad members in 0 to members_ - 1, followed in mode 1 by the arrivals
// up to count_ - 1. CanRelease, Release and MessageFor tell the two kinds apart by comparing an
// index with members_.
void MenuCtrl_JinjiFa::BuildEntries() {
    std::memset(static_cast<void*>(entries_), 0, sizeof entries_);
    const SquadRecord& squad = sim_state().own.squad;
    int32_t n = 0;
    for (const SquadMember& m : squad.members) {
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        PlayerListEntry& e = entries_[n++];
        e.member = m;
        e.club_id = squad.club_id;
        e.unavailable = sim_member_releasable(m.flags) ? 0 : 1;
    }
    // The sort works in place and runs before the arrivals are added, so they stay together at the
    // end.
    members_ = SortPlayersByPosition(entries_, entries_, n);
    count_ = members_;
    if (mode_ == 1) {
        for (int32_t i = 0; i < incomingCount_ && count_ < kMaxEntries; ++i) {
            const AgreementEntry& g = incoming_[i];
            PlayerListEntry& e = entries_[count_++];
            SquadMember& m = e.member;
            const PlayerMaster* master = sim_player_master(g.player_id);
            // The member is built from wherever the player is now. The pool and youth records are
            // used only when they really hold this player's id; otherwise the last branch builds
            // him from the master data, with the starting age when the agreement gives age 0.
            if (g.source == kSourcePool && sim_free_agent_entry(g.player_id) != nullptr &&
                sim_free_agent_entry(g.player_id)->player_id == g.player_id) {
                sim_build_member_from_pool(m, *sim_free_agent_entry(g.player_id));
            } else if (g.source == kSourceRoster) {
                sim_build_member_from_roster(m, g.source_club,
                                             *sim_club_roster_entry(g.source_club, g.player_id));
            } else if (g.source == kSourceYouth &&
                       sim_youth_member_by_player(g.player_id)->player_id == g.player_id) {
                m = *sim_youth_member_by_player(g.player_id);
            } else {
                sim_build_member(m, master, g.age != 0 ? g.age : master->start_age);
            }
            // The agreed terms are written last, because the builders and the youth copy fill the
            // whole member with the player's present data.
            m.player_id = g.player_id;
            m.salary = g.salary;
            m.contract_years_left = g.years;
            m.contract_years = g.years;
            e.club_id = g.source_club;
            e.unavailable = 0;
        }
    }
    shown_ = count_;
    // At first row i shows entry i; RebuildRows later shortens this mapping.
    for (int32_t i = 0; i < kMaxEntries; ++i) {
        order_[i] = i;
    }
}

void MenuCtrl_JinjiFa::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // The prompt sits one layer above the list, and this must follow the general call, which would
    // otherwise put it level with the other screens.
    SetScreenLayer(handles_[kPrompt], layer + 1);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

void MenuCtrl_JinjiFa::CreateScreens() {
    // Five handles cover the list, the prompt, the panel, the message window and the help window.
    AllocScreenHandles(5);
    handles_[kList] = AddSystemScreen<PlayerListScreen>(*this);
    if (auto* list = static_cast<PlayerListScreen*>(GetScreen(handles_[kList]))) {
        list->SetPlayers(entries_, count_);
    }
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    handles_[kPanel] = AddSystemScreen<PlayerFlagCard>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    AllocChildren(1);
    CreatePlayerCard(0, 0, 0);
    state_ = 0;
}

// Maps the state in which the controller was left to the one where it can go on. After a finished
// visit (18) it starts at 5, which opens the list again; states not named here are kept.
void MenuCtrl_JinjiFa::Open() {
    OpenScreens();
    if (state_ == 4) {
        state_ = 1;
    } else if (state_ == 8 || state_ == 18 || state_ == 19) {
        state_ = 5;
    } else if (state_ == 12) {
        state_ = 9;
    } else if (state_ == 16) {
        state_ = 13;
    } else if (state_ == 17) {
        state_ = 14;
    }
}

void MenuCtrl_JinjiFa::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_JinjiFa::Start() {
    for (int32_t h :
         {handles_[kList], handles_[kPrompt], messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(1, -1);
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        p->SetMessageId(1);
    }
    StartScreens();
    // StartScreens includes the prompt, so it is hidden again until state 9 needs it.
    SetScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(messages_);
    messageShown_ = header_;
    message_ = MessageWindow::Message{&table_, header_};
    SetMessage(&message_, 0, 0);
    // No entry has index -1, so the ShowCursor call below fills both the panel and the card.
    panelEntry_ = -1;
    cardEntry_ = -1;
    ShowCursor();
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
    }
    if (mode_ == 0) {
        OpenMessageWindow(0);
        state_ = 5;
    } else {
        // For the secretary's opening words all screens but the message window are hidden; state 3
        // brings them back once she has faded out.
        SetScreensFlags(MenuScreen::kFlagHidden);
        ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
        CloseMessageWindow();
        const int32_t descriptor[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(),
                                       0};
        secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 0});
        state_ = 1;
    }
}

// Returns an index into entries_, not a row, or -1 when the cursor is on no visible row.
int32_t MenuCtrl_JinjiFa::CursorEntry() const {
    const int32_t row = GetScreenCursor(handles_[kList]);
    return row >= 0 && row < shown_ ? order_[row] : -1;
}

// Members who cannot be released get the reason. Arrivals, releasable members and invalid indexes
// get the heading, which in mode 1 changes to 1302 while the quota is broken.
int32_t MenuCtrl_JinjiFa::MessageFor(int32_t entry) const {
    if (entry < 0 || entry >= count_ || entry >= members_ ||
        sim_member_releasable(entries_[entry].member.flags)) {
        return mode_ == 1 && quota_ > 0 ? 1302 : header_;
    }
    return ReasonMessage(entries_[entry].member.flags);
}

// The pairs of flags are tested in order and the first match decides. For example 0x8000 alone
// gives 1213, but together with 0x20000 it gives 1211. Flags with none of these bits give 1210,
// the same as 0x10000.
int32_t MenuCtrl_JinjiFa::ReasonMessage(uint32_t f) {
    int32_t reason = 0;
    if ((f & (0x20000u | 0x10000u)) != 0) {
        reason = (f & 0x10000u) == 0 ? 1 : 0;
    } else if ((f & (0x10000000u | 0x8000u)) != 0) {
        reason = (f & 0x10000000u) != 0 ? 2 : 3;
    } else if ((f & (0x2000u | 0x4000u)) != 0) {
        reason = (f & 0x2000u) != 0 ? 4 : 5;
    }
    return 1210 + reason;
}

void MenuCtrl_JinjiFa::ShowCursor() {
    // When the cursor is on no row, the first visible entry stands in; an empty list gives -1 and
    // leaves panel and card as they were.
    const int32_t entry = CursorEntry() < 0 ? (shown_ > 0 ? order_[0] : -1) : CursorEntry();
    // The two numbers are refreshed on each call, before a message that may use them is set: slot
    // 0 is the excess, slot 1 the quota failures.
    char16_t number[16];
    FormatInt(number, 16, excess_);
    MessageArgA(number, 0);
    FormatInt(number, 16, quota_);
    MessageArgA(number, 1);
    const int32_t id = MessageFor(entry);
    if (id != messageShown_) {
        messageShown_ = id;
        message_ = MessageWindow::Message{&table_, id};
        SetMessage(&message_, 0, 0);
    }
    if (entry < 0) {
        return;
    }
    // Panel and card remember their entries separately, so state 5 can force a refill of the panel
    // without reloading the card.
    if (entry != panelEntry_) {
        panelEntry_ = entry;
        if (auto* panel = static_cast<PlayerCard*>(GetScreen(handles_[kPanel]))) {
            panel->SetPlayer(entries_[entry].member, entries_[entry].club_id);
        }
    }
    if (entry != cardEntry_) {
        cardEntry_ = entry;
        if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
            card->SetPlayer(entries_[entry].member, nullptr, entries_[entry].club_id, 0);
        }
    }
}

// Returns 1 if the player may go, 0 if not, and -1 if only the home-country rule forbids it, which
// the caller answers with a notice.
int32_t MenuCtrl_JinjiFa::CanRelease(int32_t entry) const {
    if (entry < 0 || entry >= count_) {
        return 0;
    }
    // Arrivals are not in the squad yet, so neither the flags nor the home-country count applies
    // to them.
    if (entry >= members_) {
        return 1;
    }
    const PlayerListEntry& e = entries_[entry];
    if (e.unavailable != 0 || !sim_member_releasable(e.member.flags)) {
        return 0;
    }
    const PlayerMaster* master = sim_player_master_of(&e.member);
    if (master != nullptr && master->country_id == kHomeCountry) {
        int32_t home = 0;
        for (const SquadMember& m : sim_state().own.squad.members) {
            const PlayerMaster* p =
                sim_is_valid_player_id(m.player_id) ? sim_player_master_of(&m) : nullptr;
            home += p != nullptr && p->country_id == kHomeCountry ? 1 : 0;
        }
        // The count includes the player in question. With 9 home-country members the release is
        // allowed and leaves 8; with 8 it returns -1.
        if (home < kHomeMinimum) {
            return -1;
        }
    }
    return 1;
}

// The kind of entry decides the way out: an arrival's agreement is cancelled, a loan is ended, and
// any other member is released. Only the sim changes here, so the caller has to refresh the counts
// and rows afterwards.
void MenuCtrl_JinjiFa::Release(int32_t entry) {
    if (entry < 0 || entry >= count_) {
        return;
    }
    const int32_t player = entries_[entry].member.player_id;
    if (entry >= members_) {
        for (int32_t i = 0; i < incomingCount_; ++i) {
            if (incoming_[i].player_id == player) {
                sim_cancel_incoming(incoming_[i]);
            }
        }
    } else if ((entries_[entry].member.flags & kOnLoanHere) != 0) {
        sim_end_loan(player);
    } else {
        sim_release_player(player, 2, 0);
    }
}

void MenuCtrl_JinjiFa::RebuildRows() {
    AgreementEntry incoming[8];
    // A fresh copy is taken because incoming_ is only as new as the last ComputeFit, which mode 0
    // does not repeat after a release.
    const int32_t n = sim_incoming_copy(incoming);
    shown_ = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const int32_t player = entries_[i].member.player_id;
        bool kept = sim_is_own_member(player);
        for (int32_t k = 0; k < n && !kept; ++k) {
            kept = incoming[k].player_id == player;
        }
        // A player stays visible while he is in the squad or still arriving. If entry 2 of five
        // goes, order_ becomes 0, 1, 3, 4 and shown_ is 4, while entries_ is untouched.
        if (kept) {
            order_[shown_++] = i;
        }
    }
    if (auto* list = static_cast<PlayerListScreen*>(GetScreen(handles_[kList]))) {
        list->ShowRowsInOrder(order_, shown_);
    }
}

// Returns 0 while loading, 1 when ready to start, 2 while running and 3 once closed. States 1 to 3
// are the secretary's opening, 5 to 7 the list, 9 to 11 the prompt and 13 to 15 the player card.
int32_t MenuCtrl_JinjiFa::Update() {
    const int32_t list = handles_[kList];
    const int32_t prompt = handles_[kPrompt];
    const int32_t help = helpWindowHandle_;
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (secretary_.IsReady()) {
                message_ = MessageWindow::Message{&table_, 1300};
                messageShown_ = 1300;
                SetMessage(&message_, 0, 0);
                OpenMessageWindow(2);
                secretary_.PlayMotion();
                motionStopped_ = false;
                state_ = 2;
            }
            break;
        case 2:
            // The motion runs only until the window is open, and motionStopped_ keeps the stop
            // from being repeated on later updates.
            if (IsMessageWindowOpen() && !motionStopped_) {
                secretary_.StopMotion();
                motionStopped_ = true;
            }
            if (IsMessageAcknowledged()) {
                secretary_.FadeOut();
                state_ = 3;
            }
            break;
        case 3:
            if (secretary_.IsFadeDone()) {
                secretary_.Release();
                ClearScreensFlags(MenuScreen::kFlagHidden);
                // The line above also uncovers the prompt, which must stay hidden until a player
                // is chosen.
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                OpenMessageWindow(0);
                state_ = 5;
            }
            break;
        // Makes the list ready for a new choice by restoring its input, opening it again and
        // dropping the old help decision.
        case 5:
            ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel | MenuScreen::kFlagInputOff);
            OpenScreen(list);
            // Forces ShowCursor to set the message again even if its id is the same, since the
            // numbers in it may have changed.
            messageShown_ = -1;
            panelEntry_ = -1;
            SetHelp(1, -1);
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(help);
            state_ = 6;
            break;
        case 6: {
            ShowCursor();
            const int32_t d = IsScreenStatus(list, 4) ? GetScreenDecision(list) : -1;
            // Cancel is 10000, so it is tested before the row test. Mode 1 goes back to state 5
            // while excess_ is above 0 and leaves through 18 otherwise.
            if (d == kCancel) {
                next_ = mode_ == 0 || excess_ <= 0 ? 18 : 5;
                state_ = 7;
            } else if (d >= 0) {
                // The entry is stored instead of the row, because rows move when the list is
                // rebuilt.
                decided_ = d < shown_ ? order_[d] : -1;
                const int32_t can = CanRelease(decided_);
                if (can < 0) {
                    notice_ = MessageWindow::Message{&table_, kCountryRuleMessage};
                    ShowTimedMessage(&notice_, 0, 1);
                }
                next_ = can > 0 ? 9 : 5;
                state_ = 7;
            } else if (GetScreenDecision(help) == 1) {
                CloseScreen(help);
                next_ = 13;
                state_ = 7;
            }
            break;
        }
        case 7:
            // Enter and cancel are blocked on the list before any next state; 5 and 15 allow them
            // again.
            SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
            if (next_ == 18) {
                PopAndCloseScreens();
            }
            state_ = next_;
            break;
        case 9:
            if (IsScreenStatus(list, 4)) {
                SetScreenFlags(list, MenuScreen::kFlagInputOff);
                // The value 31 clears flag bits 0 to 4, so nothing set earlier, such as the hiding
                // in Start, holds the prompt back.
                ClearScreenFlags(prompt, kAllFlags);
                OpenScreen(prompt);
                SetHelp(-1, -1);
                state_ = 10;
            }
            break;
        case 10: {
            const int32_t a = IsScreenStatus(prompt, 4) ? GetScreenDecision(prompt) : -1;
            // Anything but 0 (release) or 1 (keep) means no answer yet, so the state waits.
            if (a != 0 && a != 1) {
                break;
            }
            next_ = 5;
            if (a == 0) {
                Release(decided_);
                if (mode_ == 1) {
                    // Must follow Release, since it reads the changed squad and agreements. Once
                    // the excess is 0 the controller closes by itself without waiting for cancel.
                    ComputeFit();
                    if (excess_ <= 0) {
                        PopAndCloseScreens();
                        next_ = 18;
                    }
                }
                RebuildRows();
            }
            CloseScreen(prompt);
            state_ = 11;
            break;
        }
        case 11:
            // On the way out (18) the prompt is not waited for here, because state 18 already
            // waits for all screens.
            if (IsScreenStatus(prompt, 6) || next_ == 18) {
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                state_ = next_;
            }
            break;
        case 13:
            if (IsScreenStatus(help, 6)) {
                // Clearing both remembered entries makes ShowCursor load the present player again
                // before the card starts.
                panelEntry_ = -1;
                cardEntry_ = -1;
                ShowCursor();
                RunCardChild(*this, layer_ + 8);
                state_ = 14;
            }
            break;
        case 14: {
            const CardChildStep step = StepCardChild(*this, list);
            if (step == CardChildStep::kFinished) {
                state_ = 15;
            } else if (step == CardChildStep::kFollowing) {
                // While the card is up, the cursor can still move through the list, and the
                // message, panel and card follow it.
                ShowCursor();
            }
            break;
        }
        // Returns to state 6 directly: the list was never closed for the card, so only its input
        // flag and the help window need restoring.
        case 15:
            ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(help);
            state_ = 6;
            break;
        case 18:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
