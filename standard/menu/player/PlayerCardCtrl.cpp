/*
 * Runs the player card as a state machine that Update advances by at most one state per call,
 * while Start, Open and OfferExtraPages also set the state from outside. Setup stores the options
 * and builds the screens, Start puts the stored player on them, and Open brings a finished card
 * back. ShowMember and SetEditPlayer only store their data while the state is 0, so a player may
 * be given before the screens are ready. The extra pages hand back through next_, which tells a
 * closing state where to go. Screens and text files are returned by ReleaseScreens, the resource
 * sets by Terminate.
 */
#include "standard/menu/player/PlayerCardCtrl.h"

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/CardHintScreen.h"
#include "standard/menu/player/CardPages.h"
#include "standard/menu/player/CardTabScreen.h"
#include "standard/menu/player/ProfileScreens.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kTopBarInFront = 200;
constexpr int32_t kTopBarBehind = 56;
constexpr uint32_t kAllFlags = 31;
// The files of the two resource sets: the page texts, and the profile pack and texts.
constexpr int32_t kTextMembers[4] = {363, 364, 396, 357};

// A text that stands for a missing entry: "!" or U+00D7 first.
bool IsPresent(const char16_t* text) {
    return text != nullptr && text[0] != u'!' && text[0] != u'\u00D7';
}

bool IsEditId(int32_t id) {
    return sim_is_edit_player_id(id) || sim_is_edit_player_with_face_id(id);
}

}  // namespace

PlayerCardCtrl::PlayerCardCtrl(TaskBase* owner, CHeap* heap) : MenuCtrl_PlayerCard(owner, heap) {}

// Only the emblem is released here. The resource sets and the two text files go back through
// Terminate and ReleaseScreens, which have to run before destruction.
PlayerCardCtrl::~PlayerCardCtrl() {
    emblem_.Release();
}

void PlayerCardCtrl::LoadEmblem(int32_t club) {
    ++emblemLoads_;
    emblem_.LoadClubEmblem(club, Heap());
}

// Mode and photo slot are on only for exactly 1, while any nonzero value sets card-only: {2, 1, 5,
// ...} gives mode 0, slot 1 and card-only 1. All options must be stored before CreateScreens,
// which reads the photo slot and card-only.
void PlayerCardCtrl::Setup(const int32_t params[6]) {
    mode_ = params[0] == 1 ? 1 : 0;
    photoSlot_ = params[1] == 1 ? 1 : 0;
    cardOnly_ = params[2] != 0 ? 1 : 0;
    for (int32_t k = 0; k < 3; ++k) {
        zero_[k] = params[3 + k];
    }
    emblem_.Release();
    club_ = 0;
    LoadEmblem(0);
    CreateScreens();
}

void PlayerCardCtrl::Init() {
    TaskBase* task = Owner();
    // textSet_ makes a repeated call harmless: the set is acquired once and Terminate gives it
    // back once.
    if (task == nullptr || textSet_ != 0) {
        return;
    }
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    ResourceSetRecord* set = task->AcquireResourceSet(kTextSet, heap, 0);
    if (set == nullptr) {
        return;
    }
    // Set only after the acquire succeeded, so Terminate does not release a set that was refused.
    textSet_ = 1;
    for (int32_t id : kTextMembers) {
        task->AddResourceSetMember(set, id, FileBase::kFlagNoQueue, false);
    }
}

void PlayerCardCtrl::Terminate() {
    TaskBase* task = Owner();
    if (task == nullptr) {
        return;
    }
    // The heap is chosen by the same rule as in Init and CreateScreens, so that each set is
    // released with the heap it was acquired with.
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    if (textSet_ != 0) {
        task->ReleaseResourceSet(kTextSet, heap);
        textSet_ = 0;
    }
    if (profileSet_ != 0) {
        task->ReleaseResourceSet(kProfileSet, heap);
        profileSet_ = 0;
    }
}

// The common layer goes first because the single calls then raise the bars above it: with layer 10
// the tab bar gets 11, and the hint bar and extra pages get 12. A card-only card has no handles
// for those three.
void PlayerCardCtrl::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(handles_[kTab], layer + 1);
    if (cardOnly_ == 0) {
        for (int32_t h : {kHint, kProfile, kDirectory}) {
            SetScreenLayer(handles_[h], layer + 2);
        }
    }
}

// Null for an index outside 0 to 3, so callers test the result before using it.
CardPageScreen* PlayerCardCtrl::Page(int32_t i) const {
    return i >= 0 && i < kPages ? static_cast<CardPageScreen*>(GetScreen(handles_[kFirstPage + i]))
                                : nullptr;
}

CardHintScreen* PlayerCardCtrl::Hint() const {
    return static_cast<CardHintScreen*>(GetScreen(handles_[kHint]));
}

ProfileScreen* PlayerCardCtrl::Profile() const {
    return static_cast<ProfileScreen*>(GetScreen(handles_[kProfile]));
}

MeikanScreen* PlayerCardCtrl::Directory() const {
    return static_cast<MeikanScreen*>(GetScreen(handles_[kDirectory]));
}

// The tab handle tells whether the screens exist: a second call does nothing until ReleaseScreens
// has put the handles back to -1.
void PlayerCardCtrl::CreateScreens() {
    TaskBase* task = Owner();
    if (task == nullptr || handles_[kTab] >= 0) {
        return;
    }
    // A rebuild after ReleaseScreens: the released emblem of the shown club comes back.
    if (emblem_.created == 0) {
        LoadEmblem(club_);
    }
    AllocScreenHandles(kHandles);
    handles_[kTab] = task->AddNode<CardTabScreen>(Heap());
    handles_[kFirstPage + 0] = task->AddNode<CardCommentScreen>(Heap());
    handles_[kFirstPage + 1] = task->AddNode<CardRecordScreen>(Heap());
    handles_[kFirstPage + 2] = task->AddNode<CardStyleScreen>(Heap());
    handles_[kFirstPage + 3] = task->AddNode<CardTraitScreen>(Heap());
    AddScreenHandle(handles_[kTab]);
    for (int32_t i = 0; i < kPages; ++i) {
        AddScreenHandle(handles_[kFirstPage + i]);
        if (CardPageScreen* page = Page(i)) {
            // The pages receive the texture object only here. A later change of club loads the new
            // emblem into the same object, so it isn't handed over again.
            page->SetEmblemTexture(&emblem_);
            page->SetPhotoSlot(photoSlot_);
        }
    }
    // Back to loading: players given from now on are only stored until Start runs.
    state_ = 0;
    closeRequest_ = 0;
    if (cardOnly_ != 0) {
        return;
    }
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    // ReleaseScreens keeps this set, so a rebuild finds the flag still 1 and does not acquire it a
    // second time.
    if (profileSet_ == 0) {
        if (ResourceSetRecord* set = task->AcquireResourceSet(kProfileSet, heap, 0)) {
            profileSet_ = 1;
            task->AddResourceSetMember(set, kProfilePack, FileBase::kFlagNoQueue, true);
            task->AddResourceSetMember(set, kProfileFile, FileBase::kFlagNoQueue, false);
            task->AddResourceSetMember(set, kDirectoryFile, FileBase::kFlagNoQueue, false);
        }
    }
    handles_[kHint] = task->AddNode<CardHintScreen>(Heap());
    handles_[kProfile] = task->AddNode<ProfileScreen>(Heap());
    handles_[kDirectory] = task->AddNode<MeikanScreen>(Heap());
    for (int32_t h : {kHint, kProfile, kDirectory}) {
        AddScreenHandle(handles_[h]);
    }
    // The two text files are also acquired singly, because HasProfile and HasDirectoryEntry need
    // their pointers. The waits hold Update in state 0 until they are loaded.
    profiles_ = task->AcquireFileResource(kProfileFile, heap, 0);
    directory_ = task->AcquireFileResource(kDirectoryFile, heap, 0);
    AddResourceWait(profiles_);
    AddResourceWait(directory_);
}

// Leaves club_, the stored player and the resource sets alone, so CreateScreens can rebuild the
// same card afterwards.
void PlayerCardCtrl::ReleaseScreens() {
    emblem_.Release();
    ReleaseScreenHandles();
    for (int32_t& h : handles_) {
        h = -1;
    }
    TaskBase* task = Owner();
    for (FileBase** f : {&profiles_, &directory_}) {
        if (*f != nullptr) {
            // The wait is removed first, so that the wait list doesn't keep a file that has
            // already been given back.
            RemoveResourceWait(*f);
            if (task != nullptr) {
                task->ReleaseResource(*f);
            }
            *f = nullptr;
        }
    }
}

// Showing a card on layer 10 passes 9 to the menu task, hiding it passes 0. Either task may be
// absent; its half is then skipped.
void ShowCardBackdrop(int32_t layer, bool shown) {
    TaskMenu* menu =
        gTaskManager != nullptr ? dynamic_cast<TaskMenu*>(gTaskManager->GetTask(1)) : nullptr;
    if (menu != nullptr) {
        menu->SetBackdropAlpha(shown ? layer - 1 : 0);
    }
    if (TaskMenuResident* resident = GetMenuResidentTask()) {
        resident->SetTopBarPriority(shown ? kTopBarInFront : kTopBarBehind);
    }
}

void PlayerCardCtrl::ShowBackdrop(bool shown) {
    ShowCardBackdrop(layer_, shown);
}

// Only a closing or finished card has its flags and state changed here. It goes straight to state
// 2, since OpenScreens does the opening that state 1 would do.
void PlayerCardCtrl::Open() {
    if (state_ == 13 || state_ == 14 || state_ == 15) {
        // A finished card was hidden: its bars and pages come back (the extra pages stay
        // hidden until asked for).
        for (int32_t h = kTab; h < kHandles; ++h) {
            ClearScreenFlags(handles_[h], MenuScreen::kFlagHidden);
        }
        if (cardOnly_ == 0) {
            ClearScreenFlags(handles_[kHint], MenuScreen::kFlagHidden);
        }
        state_ = 2;
    }
    OpenScreens();
    ShowBackdrop(true);
    // Without this the request that closed the card would close it again at the next update in
    // state 2.
    closeRequest_ = 0;
}

void PlayerCardCtrl::Start() {
    SetScreenInput(handles_[kTab], GetPadState());
    if (cardOnly_ == 0) {
        for (int32_t h : {kHint, kProfile, kDirectory}) {
            SetScreenInput(handles_[h], GetPadState());
        }
    }
    StartScreens();
    for (int32_t i = 0; i < kPages; ++i) {
        if (i != firstPage_) {
            SetScreenFlags(handles_[kFirstPage + i], MenuScreen::kFlagNoDraw);
        }
    }
    // All three are hidden, then the hint bar is shown again; the profile and directory pages wait
    // until states 5 and 9 open them.
    if (cardOnly_ == 0) {
        for (int32_t h : {kHint, kProfile, kDirectory}) {
            SetScreenFlags(handles_[h], MenuScreen::kFlagHidden);
        }
        ClearScreenFlags(handles_[kHint], MenuScreen::kFlagHidden);
    }
    // Must come before the calls below: in state 0 both would only store the player and leave the
    // pages empty.
    state_ = 1;
    if (mode_ == 1) {
        // A copy is passed because SetEditPlayer overwrites edit_ while reading its argument.
        const CardEditPlayer edit = edit_;
        SetEditPlayer(edit.record != nullptr ? &edit : nullptr, club_, photoSlot_);
    } else {
        ShowMember(hasMember_ != 0 ? &member_ : nullptr, club_, photoSlot_, style_);
    }
}

void PlayerCardCtrl::SetPlayer(const SquadMember& member, const void*, int32_t club,
                               int32_t style) {
    ShowMember(&member, club, photoSlot_, style);
}

// Stores the member and passes it to the pages. Null clears the stored member, and the pages then
// receive null as well. Start calls this with a pointer to member_ itself, so the argument may be
// the stored copy.
void PlayerCardCtrl::ShowMember(const SquadMember* member, int32_t club, int32_t photoSlot,
                                int32_t style) {
    hasMember_ = member != nullptr ? 1 : 0;
    member_ = member != nullptr ? *member : SquadMember{};
    // Compared before club_ is overwritten, so moving through players of one club does not load
    // its emblem again.
    if (club != club_) {
        LoadEmblem(club);
    }
    // Style 0 means choose by club, for example 8 for the own club; any other style is taken as
    // given.
    if (style == 0) {
        style = sim_is_own_club(club) ? kOwnStyle : kOtherStyle;
    }
    club_ = club;
    photoSlot_ = photoSlot == 1 ? 1 : 0;
    style_ = static_cast<uint8_t>(style);
    mode_ = 0;
    if (state_ == 0) {
        return;  // Start shows it
    }
    for (int32_t i = 0; i < kPages; ++i) {
        if (CardPageScreen* page = Page(i)) {
            page->SetPhotoSlot(photoSlot_);
            page->SetPlayer(hasMember_ != 0 ? &member_ : nullptr, club_, style_);
        }
    }
    if (cardOnly_ == 0) {
        OfferExtraPages();
    }
}

// Works out the hint bar's offer: -1 nothing, 0 the profile, 1 the profile and the directory. The
// directory is checked only after a profile was found, so a directory entry alone gives -1. The
// pages get the player now, before they may be opened.
void PlayerCardCtrl::OfferExtraPages() {
    const int32_t id = hasMember_ != 0 ? member_.player_id : 0;
    int32_t offer = -1;
    if (HasProfile(id)) {
        if (ProfileScreen* p = Profile()) {
            p->SetPlayer(id);
        }
        offer = 0;
        if (HasDirectoryEntry(id)) {
            if (MeikanScreen* d = Directory()) {
                d->SetPlayer(id, photoSlot_);
            }
            offer = 1;
        }
    } else {
        // An extra page open for the player before closes at once.
        if (state_ == 6 || state_ == 10) {
            const int32_t page = state_ == 6 ? handles_[kProfile] : handles_[kDirectory];
            CloseScreen(page);
            next_ = 1;
            // The closing state follows the open one, 6 to 7 and 10 to 11; next_ = 1 then reopens
            // the tab and hint bars.
            state_ = state_ + 1;
        }
    }
    // Reached when the new player has a profile but no directory entry. An open profile page stays
    // open and takes the new player.
    if (offer == 0 && state_ == 10) {
        // The directory page of a player who has none.
        CloseScreen(handles_[kDirectory]);
        next_ = 1;
        state_ = 11;
    }
    if (CardHintScreen* h = Hint()) {
        h->SetOffer(offer);
    }
    SetLayer(layer_);
}

// Null stores an empty edit player. The member and style stored by ShowMember are left untouched.
void PlayerCardCtrl::SetEditPlayer(const CardEditPlayer* player, int32_t club, int32_t photoSlot) {
    edit_ = player != nullptr ? *player : CardEditPlayer{};
    if (club != club_) {
        LoadEmblem(club);
    }
    club_ = club;
    photoSlot_ = photoSlot == 1 ? 1 : 0;
    mode_ = 1;
    if (state_ == 0) {
        return;
    }
    for (int32_t i = 0; i < kPages; ++i) {
        if (CardPageScreen* page = Page(i)) {
            page->SetPhotoSlot(photoSlot_);
            page->SetEditPlayer(edit_);
        }
    }
}

bool PlayerCardCtrl::HasProfile(int32_t playerId) const {
    // OfferExtraPages passes id 0 when there is no member, so this test also covers an empty card.
    if (playerId <= 0 || IsEditId(playerId)) {
        return false;
    }
    return IsPresent(ProfileScreen::ProfileText(profiles_, playerId));
}

bool PlayerCardCtrl::HasDirectoryEntry(int32_t playerId) const {
    if (playerId <= 0 || IsEditId(playerId)) {
        return false;
    }
    // The club tested is the one in the player's master record, not the club shown on the card.
    const PlayerMaster* master = sim_player_master(playerId);
    if (master == nullptr || !(sim_is_default_div1_club(master->start_club_id) ||
                               sim_is_default_div2_club(master->start_club_id))) {
        return false;
    }
    return IsPresent(MeikanScreen::EntryText(directory_, 5, playerId));
}

// Runs on each update in state 2 without a tab decision, so the drawn page follows the tab cursor.
// The pages stay open and only their no-draw flag changes.
void PlayerCardCtrl::ShowPages() {
    const int32_t cursor = GetScreenCursor(handles_[kTab]);
    for (int32_t i = 0; i < kPages; ++i) {
        if (i == cursor) {
            ClearScreenFlags(handles_[kFirstPage + i], MenuScreen::kFlagNoDraw);
        } else {
            SetScreenFlags(handles_[kFirstPage + i], MenuScreen::kFlagNoDraw);
        }
    }
}

// Returns 0 while loading, 1 when Start may be called, 2 while running and 3 when finished. State
// 0 is left only through Start. The emblem is polled first in every state, since a club change can
// start a load at any time.
int32_t PlayerCardCtrl::Update() {
    emblem_.PollLoad();
    const int32_t tab = handles_[kTab];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            ClearScreenFlags(tab, kAllFlags);
            OpenScreen(tab);
            if (cardOnly_ == 0) {
                ClearScreenFlags(handles_[kHint], kAllFlags);
                OpenScreen(handles_[kHint]);
            }
            state_ = 2;
            break;
        case 2: {
            // The decision is read only at status 4. Any tab decision closes the card and takes
            // precedence over a hint bar choice made in the same update.
            const int32_t decision = IsScreenStatus(tab, 4) ? GetScreenDecision(tab) : -1;
            if (decision < 0) {
                ShowPages();
                const int32_t hint = cardOnly_ == 0 && IsScreenStatus(handles_[kHint], 4)
                                         ? GetScreenDecision(handles_[kHint])
                                         : -1;
                if (hint == 0 || hint == 1) {
                    next_ = hint == 0 ? 5 : 9;
                    state_ = 3;
                }
            } else {
                closeRequest_ = 1;
            }
            // Overrides a hint choice made just above. The request is read only in this state, so
            // one made while an extra page is open waits until the card is back here.
            if (closeRequest_ != 0) {
                next_ = 13;
                state_ = 3;
            }
            break;
        }
        case 3:
            if (next_ == 13) {
                CloseScreens();
                state_ = 13;
            } else {
                // Keeps the tab bar from reacting while an extra page is up; state 1 clears the
                // flags when the card returns.
                SetScreenFlags(tab, MenuScreen::kFlagInputOff);
                state_ = next_;
            }
            break;
        case 5:
        case 9: {
            // The profile and directory chains run in parallel, 5-6-7 and 9-10-11, which is why
            // one piece of code serves both and adds 1 to move on.
            const int32_t page = state_ == 5 ? handles_[kProfile] : handles_[kDirectory];
            ClearScreenFlags(page, kAllFlags);
            OpenScreen(page);
            state_ = state_ + 1;
            break;
        }
        case 6:
        case 10: {
            const int32_t page = state_ == 6 ? handles_[kProfile] : handles_[kDirectory];
            if (IsScreenStatus(page, 4)) {
                CloseScreen(page);
                next_ = 1;
                state_ = state_ + 1;
            }
            break;
        }
        case 7:
        case 11: {
            const int32_t page = state_ == 7 ? handles_[kProfile] : handles_[kDirectory];
            // The page is hidden only once its closing has reached status 6; hiding it earlier
            // would cut the closing short.
            if (IsScreenStatus(page, 6)) {
                SetScreenFlags(page, MenuScreen::kFlagHidden);
                state_ = next_;
            }
            break;
        }
        case 13:
            // The backdrop stays until the screens have closed. This update still returns 2; the
            // next one returns 3 from state 15.
            if (AreScreensStatus(6)) {
                // A closed card is not drawn until it opens again.
                SetScreensFlags(MenuScreen::kFlagHidden);
                state_ = 15;
                ShowBackdrop(false);
            }
            break;
        case 14:
        case 15:
            return 3;
        default:
            break;
    }
    return 2;
}

// Call this before a list asks for its card. Each call of the maker creates a new controller,
// which the caller then owns.
void RegisterPlayerCardMaker() {
    PlayerCardMaker maker;
    maker.make = [](TaskBase* owner, CHeap* heap) -> MenuCtrl_PlayerCard* {
        return new PlayerCardCtrl(owner, heap);
    };
    MenuCtrlSetPlayerCardMaker(maker);
}
