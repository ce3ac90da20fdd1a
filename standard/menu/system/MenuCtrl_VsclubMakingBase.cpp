/*
 * Reads the versus-player records through a save/load child, checks the club image and copies it
 * into the own club of the season state. Update goes through reading (3, 4, 5), club and emblem
 * (7, 8, 9), edit players and face (11, 12, 13), the hand-over (2) and the wait for closed screens
 * (15). The check comes before the first write to the season state, so a failed read or a bad
 * image leaves that state as it was. The pool pointers come from the child's read data, so the
 * child is kept until ReleaseScreens.
 */
#include "standard/menu/system/MenuCtrl_VsclubMakingBase.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MissionVersusEdit.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/system/AccessScreen.h"
#include "standard/menu/system/MenuCtrl_SaveLoad.h"
#include "standard/menu/system/VsclubMakingFlow.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/TopBar.h"

namespace {

constexpr int32_t kReadMode = 1;
constexpr int32_t kVersusPlayersKind = 4;

// Null when no hook is installed, so callers test the result.
TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

}  // namespace

MenuCtrl_VsclubMakingBase::MenuCtrl_VsclubMakingBase(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {}

MenuCtrl_VsclubMakingBase::~MenuCtrl_VsclubMakingBase() {
    // The destructor body runs before the members are destroyed, so the makers and the texture
    // that images_ was built on still exist here.
    images_.Abandon();
}

void MenuCtrl_VsclubMakingBase::Setup(const void* /*block*/, uint32_t /*size*/) {
    // The parameter entries of the chain carry no image of their own: both ways in take the
    // work area's.
    SetupFromWorkArea();
}

void MenuCtrl_VsclubMakingBase::SetupFromWorkArea() {
    // May be null; state 4 tests it and ends the step with kNoImage.
    record_ = VsclubWorkImage();
    CreateScreens();
}

void MenuCtrl_VsclubMakingBase::CreateScreens() {
    if (TopBar* bar = ResidentTopBar()) {
        bar->SetFlags(MenuScreen::kFlagHidden);
    }
    AllocScreenHandles(4);
    access_ = AddSystemScreen<AccessScreen>(*this);
    indicator_ = AddSystemScreen<AccessIndicatorScreen::Read>(*this);
    messages_.Acquire(*this, kMessageFile);
    state_ = 0;
}

void MenuCtrl_VsclubMakingBase::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
}

void MenuCtrl_VsclubMakingBase::Start() {
    StartScreens();
    // The indicator stays hidden until the access screen has closed and AccessClosedToIndicator
    // swaps the two.
    Hide(indicator_);
    state_ = 3;
}

// Sends a stopped controller back to the start of a phase: 6, 15 and 16 to the file read, 10 to
// the club, 14 to the edit players. Reopening after a failure therefore reads the file again.
void MenuCtrl_VsclubMakingBase::Open() {
    OpenScreens();
    if (state_ == 6 || state_ == 15 || state_ == 16) {
        state_ = 3;
    } else if (state_ == 10) {
        state_ = 7;
    } else if (state_ == 14) {
        state_ = 11;
    }
}

void MenuCtrl_VsclubMakingBase::ReleaseScreens() {
    DestroyChildren();
    // The child goes with DestroyChildren, so the pointer must not outlive it.
    saveLoad_ = nullptr;
    ReleaseScreenHandles();
    messages_.Release(*this);
}

// Acts once per closing: after the swap the access screen carries the hidden flag and the test
// fails. That is why several states can call it every frame.
void MenuCtrl_VsclubMakingBase::AccessClosedToIndicator() {
    if (IsScreenStatus(access_, 6) && !TestScreenFlags(access_, MenuScreen::kFlagHidden)) {
        Hide(access_);
        Show(indicator_);
    }
}

// Records the reason and starts closing; state 15 then returns 3 once the screens have closed.
void MenuCtrl_VsclubMakingBase::Fail(Fault fault) {
    fault_ = fault;
    PopAndCloseScreens();
    state_ = 15;
}

// Needs a non-null record_, which state 4 has made sure of. Only ids, country and name are copied
// here; the edit players follow in InstallEditPlayers.
void MenuCtrl_VsclubMakingBase::InstallClub() {
    SeasonState& s = sim_state();
    s.extra_club_flag = 0;
    s.own.squad.club_id = record_->squad.club_id;
    s.own.club_record.club_id = record_->club_record.club_id;
    s.own.club_record.country_id = record_->club_record.country_id;
    std::memcpy(s.own.club_name, record_->club_name, sizeof s.own.club_name);
    const int32_t emblem = record_->club_record.club_id;
    source_ = ClubImageSource{};
    source_.slot = 0;
    // Ids 1 to 36 use a built-in emblem. An id of 36 is stock, while 0 or 37 takes the design from
    // the image.
    source_.stock = emblem >= 1 && emblem <= 36;
    source_.clubId = emblem;
    source_.design = record_->emblem;
    // Points into the club image rather than copying, so the image must stay in place through the
    // StepClub calls of states 8, 12 and 13.
    source_.editPlayer = reinterpret_cast<const uint8_t*>(&record_->edit_player);
    imageStep_ = images_.StepClub(kLoadedStartEmblem, source_);
}

// Copies edit player data only if the squad holds such a player. The loop looks through all slots,
// and afterwards only whether one was found counts, not which slot it was in.
void MenuCtrl_VsclubMakingBase::InstallEditPlayers() {
    int32_t edit = -1;
    int32_t withFace = -1;
    for (int32_t i = 0; i < kSimSquadSlots; ++i) {
        const int32_t id = record_->squad.members[i].player_id;
        if (sim_is_edit_player_id(id)) {
            edit = i;
        }
        if (sim_is_edit_player_with_face_id(id)) {
            withFace = i;
        }
    }
    SeasonState& s = sim_state();
    if (edit >= 0) {
        s.own.edit_player = record_->edit_player;
    }
    if (withFace >= 0) {
        s.own.edit_player_2 = record_->edit_player_2;
        std::memcpy(s.edit_face, record_->edit_face, sizeof s.edit_face);
    }
    std::memcpy(s.own.club_name, record_->club_name, sizeof s.own.club_name);
    // Clears the flags of the loaded records before state 2 hands them to the mission; empty
    // places are skipped.
    for (EditPlayerPackage* p : pool_) {
        if (p != nullptr) {
            p->member.flags = 0;
        }
    }
}

// Returns 1 when state 0 has finished loading, 3 when the step has ended and 2 otherwise, also
// while still loading.
int32_t MenuCtrl_VsclubMakingBase::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 3:
            Hide(indicator_);
            {
                // The inner block ends the heap scope right after the one allocation.
                HeapScope scope(Heap());
                saveLoad_ = new MenuCtrl_SaveLoad(Owner(), Heap());
            }
            // A failed allocation still goes on to state 4, which reports it as a read error.
            if (saveLoad_ != nullptr) {
                AllocChildren(1);
                saveLoad_->Bind(this, GetPadState(), 1);
                saveLoad_->Init();
                saveLoad_->SetRequest({kReadMode, kVersusPlayersKind, nullptr});
                AddChild(saveLoad_);
                saveLoad_->StartTask();
                saveLoad_->SetStrictRead();
            }
            state_ = 4;
            break;
        case 4:
            if (saveLoad_ == nullptr) {
                Fail(kReadError);
                break;
            }
            if (!saveLoad_->IsListReady()) {
                break;
            }
            // Errors are looked at only after the list is ready, since the read runs over several
            // frames.
            if (saveLoad_->HasError() || saveLoad_->HasReportedError()) {
                Fail(kReadError);
                break;
            }
            if (record_ == nullptr) {
                std::fprintf(stderr, "VSCLUB_MAKING_BASE: no versus club making mission\n");
                Fail(kNoImage);
                break;
            }
            if (const VersusImageFault f = VersusImageCheck(*record_); f != kVersusImageGood) {
                // The image came from a save: a damaged one is a load error, nothing installed.
                std::fprintf(stderr,
                             "VSCLUB_MAKING_BASE: the club image is damaged (club id %d, bad "
                             "squad place %d), not installed\n",
                             record_->squad.club_id, VersusImageBadPlace(*record_));
                Fail(kBadImage);
                break;
            }
            CloseScreen(access_);
            state_ = 5;
            break;
        case 5:
            if (IsScreenStatus(access_, 6)) {
                AccessClosedToIndicator();
                // Waits for this point because the read has succeeded and the image has passed its
                // check.
                VersusPoolPointers(static_cast<uint8_t*>(saveLoad_->GetReadData()), pool_);
                state_ = 7;
            }
            break;
        case 7:
            AccessClosedToIndicator();
            InstallClub();
            state_ = 8;
            break;
        case 8:
            AccessClosedToIndicator();
            // Each frame feeds the last step back in. The emblem part is over when the step
            // reaches kLoadedStartFace, so the order of the step constants matters.
            imageStep_ = images_.StepClub(imageStep_, source_);
            if (imageStep_ >= kLoadedStartFace) {
                state_ = 9;
            }
            break;
        case 9:
            if (IsScreenStatus(access_, 6)) {
                AccessClosedToIndicator();
                state_ = 11;
            }
            break;
        case 11:
            CloseScreen(indicator_);
            InstallEditPlayers();
            state_ = 12;
            break;
        case 12:
            // The indicator was told to close in state 11 and may finish during this state or the
            // next, so both test for it.
            if (IsScreenStatus(indicator_, 6)) {
                Hide(indicator_);
            }
            imageStep_ = images_.StepClub(kLoadedStartFace, source_);
            state_ = 13;
            break;
        case 13:
            if (IsScreenStatus(indicator_, 6)) {
                Hide(indicator_);
            }
            imageStep_ = images_.StepClub(imageStep_, source_);
            // Stops at kLoadedPhotoChoice; steps from there on are not run for this club.
            if (imageStep_ >= kLoadedPhotoChoice) {
                state_ = 2;
            }
            break;
        case 2:
            // Holds the hand-over until the indicator has closed.
            if (!IsScreenStatus(indicator_, 6)) {
                break;
            }
            Hide(indicator_);
            CloseScreens();
            if (MissionVersusEdit* mission = VsclubMission()) {
                const uint8_t* sources[kVersusPoolRecords];
                for (int32_t i = 0; i < kVersusPoolRecords; ++i) {
                    // The same records seen as bytes; a null place stays null.
                    sources[i] = reinterpret_cast<const uint8_t*>(pool_[i]);
                }
                mission->SetEditPlayerSlots(sources);
            }
            if (!OpenVsclubTalk(*this, VsclubTalk::kToPlayerStep)) {
                PopAndCloseScreens();
            }
            state_ = 15;
            break;
        // Success and failure both end here; fault_ tells them apart.
        case 15:
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        // The controller reports itself finished in these states until Open moves it to 3, 7 or
        // 11.
        case 6:
        case 10:
        case 14:
        case 16:
            return 3;
        default:
            break;
    }
    return 2;
}
