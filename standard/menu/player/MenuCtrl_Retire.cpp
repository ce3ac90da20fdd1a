/*
 * Plays the season's retirement announcements one kind at a time: players, manager, scout. For
 * each kind that applies, the secretary announces it, fades out, and the retiring person appears
 * on another background to say farewell; control then returns to state 1, which asks NextKind for
 * the next. When the kinds are used up, two or more retiring players are also shown as a list
 * before the menu closes. The person display is shared by secretary and retirees, so each change
 * waits for the fade and a release before the next figure is set up.
 */
#include "standard/menu/player/MenuCtrl_Retire.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/player/PackMessageTable.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kSpeechStyle = 2;
constexpr int32_t kListStyle = 0;
constexpr int32_t kFarewellBackground = 11;
constexpr int32_t kPlainBackground = 2;
constexpr int32_t kBackgroundMode = 4;
constexpr int32_t kListLine = 40;
constexpr int32_t kListShownLine = 41;
constexpr uint32_t kTables = 5;

// The flags are the first four bytes of the state array; copying them out avoids reading a byte
// array through an integer pointer.
uint32_t StaffFlags(const StaffEntry& e) {
    uint32_t flags = 0;
    std::memcpy(&flags, e.state, sizeof flags);
    return flags;
}

// Does nothing when the owner is not a TaskMenu, so the announcements also run without a
// background change.
void SetBackground(TaskBase* owner, int32_t background) {
    if (auto* menu = dynamic_cast<TaskMenu*>(owner)) {
        menu->SetBackground(background, kBackgroundMode);
    }
}

}  // namespace

// The manager and scout are copied here, and the later names, figures and farewell lines use these
// copies. IsAnnounced reads the staff flags from the season data instead.
void MenuCtrl_Retire::Setup(const void*, uint32_t) {
    BuildRetirees();
    manager_ = sim_state().own.squad.manager;
    scout_ = sim_state().own.scout_staff;
    CreateScreens();
}

// Collects copies of the members with a valid id and the retiring flag. The array is cleared
// first, so unused entries hold zeros. Only one player speaks for the group; speaker_ is an index
// into this array, not a player id.
void MenuCtrl_Retire::BuildRetirees() {
    const SquadRecord& squad = sim_state().own.squad;
    std::memset(static_cast<void*>(retirees_), 0, sizeof retirees_);
    count_ = 0;
    for (int32_t i = 0; i < kSimSquadSlots; ++i) {
        const SquadMember& m = squad.members[i];
        if (!sim_is_valid_player_id(m.player_id) || (m.flags & kRetiring) == 0) {
            continue;
        }
        PlayerListEntry& e = retirees_[count_];
        std::memcpy(&e.member, &m, sizeof e.member);
        e.club_id = squad.club_id;
        speaker_ = count_++;
    }
    count_ = SortPlayersByPosition(retirees_, retirees_, count_);
}

// Players are announced as a group if there is at least one. Staff need bit 0 of their flags, and
// the manager with the excluded id is passed over even when that bit is set.
bool MenuCtrl_Retire::IsAnnounced(int32_t kind, int32_t retirees) {
    const OwnClubBlock& own = sim_state().own;
    switch (kind) {
        case kPlayers:
            return retirees != 0;
        case kManager:
            return (StaffFlags(own.squad.manager) & 1u) != 0 &&
                   own.squad.manager.staff_id != kExcludedManager;
        case kScout:
            return (StaffFlags(own.scout_staff) & 1u) != 0;
        default:
            return false;
    }
}

// The search starts just after the last kind, so no kind is announced twice in one run. kind_ is
// stored because the speech, name and figure methods all branch on it.
int32_t MenuCtrl_Retire::NextKind() {
    for (int32_t k = kind_ + 1; k < 4; ++k) {
        if (IsAnnounced(k, count_)) {
            kind_ = k;
            return k;
        }
    }
    kind_ = kNone;
    return kNone;
}

// The type is clamped to 0..4 and picks a block of 100. Type 2 gives 1200 with the bit set and
// 2200 without; type 7 counts as 4 and gives 1400 or 2400.
int32_t MenuCtrl_Retire::PlayerFarewell(int32_t type, bool stateBit) {
    const int32_t t = type < 0 ? 0 : (type > 4 ? 4 : type);
    return (stateBit ? 1000 : 2000) + 100 * t;
}

// Three seasons give 1003; nine are clamped to four and give 1004.
int32_t MenuCtrl_Retire::StaffFarewell(int32_t seasons) {
    return 1000 + (seasons < 0 ? 0 : (seasons > 4 ? 4 : seasons));
}

// The retirees are sorted copies that no longer show their squad position, so it is found again by
// player id. Farewell needs it because the personal records are indexed by squad slot.
int32_t MenuCtrl_Retire::SpeakerSlot() const {
    const int32_t id = retirees_[speaker_].member.player_id;
    const SquadRecord& squad = sim_state().own.squad;
    for (int32_t i = 0; i < kSimSquadSlots; ++i) {
        if (squad.members[i].player_id == id) {
            return i;
        }
    }
    return -1;
}

int32_t MenuCtrl_Retire::Farewell() const {
    if (kind_ == kManager) {
        return StaffFarewell(manager_.state[5]);
    }
    if (kind_ == kScout) {
        return StaffFarewell(scout_.state[5]);
    }
    const SquadMember& m = retirees_[speaker_].member;
    const PlayerExtension* ext = sim_player_extension(sim_player_master(m.player_id));
    const int32_t slot = SpeakerSlot();
    // Without a squad slot the state stays 0, which selects the 2000 series; a player without an
    // extension record counts as type 0.
    uint32_t state = 0;
    if (slot >= 0) {
        std::memcpy(&state, sim_personal_record(slot), sizeof state);
    }
    return PlayerFarewell(ext != nullptr ? ext->player_kind : 0, (state & kFarewellRowBit) != 0);
}

const MessageTable* MenuCtrl_Retire::Table(uint32_t k) const {
    return &tables_[k >= kTables ? 0 : k];
}

// The line is kept in a member because SetMessage receives its address. Start hid the window, so
// its flags are cleared before it opens.
void MenuCtrl_Retire::Say(uint32_t table, int32_t id, int32_t style) {
    line_ = MessageWindow::Message{Table(table), id};
    SetMessage(&line_, 0, 0);
    ClearScreenFlags(messageWindowHandle_, kAllFlags);
    OpenMessageWindow(style);
}

void MenuCtrl_Retire::SecretaryName() {
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Current());
    }
}

// Fills the message argument as well as the window's name plate. The leading :: is needed because
// this method hides the global function of the same name.
void MenuCtrl_Retire::PersonName() {
    const char16_t* name = nullptr;
    if (kind_ == kPlayers) {
        name = ::PersonName(retirees_[speaker_].member.player_id);
        MessageArgB(name, 0);
    } else {
        name = kind_ == kManager ? SysMsgTable6Text(manager_.staff_id)
                                 : SysMsgTable7Text(scout_.staff_id);
        MessageArgD(name, 0);
    }
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(name);
    }
}

void MenuCtrl_Retire::ShowRetiring() {
    if (kind_ == kPlayers) {
        person_.ShowLeavingPerson(retirees_[speaker_].member.player_id, MenuPerson::kPlayer);
    } else if (kind_ == kManager) {
        person_.ShowLeavingPerson(manager_.staff_id, MenuPerson::kManager);
    } else {
        person_.ShowLeavingPerson(scout_.staff_id, MenuPerson::kScout);
    }
}

void MenuCtrl_Retire::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_Retire::CreateScreens() {
    AllocScreenHandles(3);
    list_ = AddSystemScreen<PlayerListBasicScreen>(*this);
    CreateMessageWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    state_ = 0;
}

void MenuCtrl_Retire::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    person_.Release();
    list_ = -1;
}

void MenuCtrl_Retire::Start() {
    SetScreenInput(list_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    if (auto* list = static_cast<PlayerListBasicScreen*>(GetScreen(list_))) {
        list->SetPlayers(retirees_, count_);
    }
    StartScreens();
    SetScreenFlags(messageWindowHandle_, kAllFlags);
    SetScreenFlags(list_, kAllFlags);
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetStyle(kSpeechStyle, 0);
    }
    // A file that is missing or not loaded yields empty tables. Otherwise table k comes from pack
    // entry k, the same index that Say receives.
    for (uint32_t k = 0; k < kTables; ++k) {
        tables_[k] = messages_ != nullptr && FileBase::IsLoaded(messages_)
                         ? PackEntryTable(messages_->GetData(),
                                          static_cast<uint32_t>(messages_->GetSize()), k)
                         : MessageTable();
    }
    state_ = 1;
}

int32_t MenuCtrl_Retire::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 2;
        case 1:
            if (NextKind() != kNone) {
                state_ = 2;
            } else {
                // A single retiring player has already had his farewell, so the list appears only
                // from two upwards. State 16 then ends the menu directly.
                state_ = count_ >= 2 ? 10 : 16;
            }
            person_.ShowSecretary();
            break;
        case 2:
            if (person_.IsReady()) {
                person_.PlayMotion();
                // The order matters: PersonName stores the retiree's name as the argument but also
                // puts it on the name plate, and SecretaryName then replaces the plate because the
                // secretary is speaking.
                PersonName();
                SecretaryName();
                Say(kSecretary, 10 * kind_, kSpeechStyle);
                state_ = 3;
            }
            break;
        case 3:
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                person_.FadeOut();
                CloseMessageWindow();
                SetBackground(Owner(), kFarewellBackground);
                next_ = 6;
                state_ = 4;
            }
            break;
        case 4:
            // The secretary may be released only once the fade is done; the retiree is set up in
            // the freed place and state 6 waits for that figure to be ready.
            if (person_.IsFadeDone()) {
                person_.Release();
                ShowRetiring();
                state_ = next_;
            }
            break;
        case 6:
            if (person_.IsReady()) {
                person_.FadeIn();
                person_.PlayMotion();
                PersonName();
                Say(kind_ == kPlayers ? kPlayerLines
                                      : (kind_ == kManager ? kManagerLines : kScoutLines),
                    Farewell(), kSpeechStyle);
                state_ = 7;
            }
            break;
        case 7:
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                person_.FadeOut();
                SetBackground(Owner(), kPlainBackground);
                CloseMessageWindow();
                // Going back to state 1 makes NextKind choose the following kind and brings the
                // secretary back.
                next_ = 1;
                state_ = 8;
            }
            break;
        case 8:
            if (person_.IsFadeDone()) {
                person_.Release();
                state_ = next_;
            }
            break;
        case 10:
            if (person_.IsReady()) {
                person_.FadeIn();
                SecretaryName();
                Say(kSecretary, kListLine, kSpeechStyle);
                state_ = 11;
            }
            break;
        case 11:
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                state_ = 12;
            }
            break;
        case 12:
            if (person_.IsFadeDone()) {
                person_.Release();
                state_ = 14;
            }
            break;
        case 14:
            ClearScreenFlags(list_, kAllFlags);
            OpenScreen(list_);
            Say(kSecretary, kListShownLine, kListStyle);
            state_ = 15;
            break;
        case 15:
            if (IsScreenStatus(list_, 4)) {
                next_ = 18;
                state_ = 16;
            }
            break;
        case 16:
            // The hidden test covers the path that never showed the list: Start set its flags, so
            // it could not reach status 4 and the menu would wait here forever.
            if (IsScreenStatus(list_, 4) || TestScreenFlags(list_, MenuScreen::kFlagHidden)) {
                person_.Release();
                PopAndCloseScreens();
                state_ = 18;
            }
            break;
        case 18:
            // Reports 3 only when every screen has closed, and 2 until then.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
