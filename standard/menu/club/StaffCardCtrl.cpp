/*
 * Takes a staff card from its resource set to its closed state. Update returns 0 while screens or
 * resources load, 1 once they are ready, 2 while the card is shown or closing and 3 when idle.
 * SetStaff stores the entry, club and photo slot and passes them to the pages; on a loading card
 * they wait for Open to pass them on. The emblem texture is held here for the pages, so Update
 * polls its load in every state.
 */
#include "standard/menu/club/StaffCardCtrl.h"

#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/StaffCardPage.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kTopBarInFront = 200;
constexpr int32_t kTopBarBehind = 56;
// Screen flag 2: the screen is not drawn.
constexpr uint32_t kNotDrawn = MenuScreen::kFlagNoDraw;

}  // namespace

StaffCardCtrl::StaffCardCtrl(TaskBase* owner, CHeap* heap, const Kind& kind)
    : MenuCtrl(owner, heap), kind_(kind) {
    // Clamped because these counts index fixed arrays: 0 pages becomes 1 and 7 becomes 4, so 1 + i
    // stays within the five entries of handles_.
    kind_.pages = kind_.pages < 1 ? 1 : (kind_.pages > kMaxPages ? kMaxPages : kind_.pages);
    kind_.memberCount = kind_.memberCount < 0                ? 0
                        : kind_.memberCount > kMaxSetMembers ? kMaxSetMembers
                                                             : kind_.memberCount;
}

StaffCardCtrl::~StaffCardCtrl() {
    emblem_.Release();
}

TaskMenu* StaffCardCtrl::MenuTask() {
    return gTaskManager != nullptr ? dynamic_cast<TaskMenu*>(gTaskManager->GetTask(1)) : nullptr;
}

void StaffCardCtrl::Setup(const int32_t block[3]) {
    // Set before CreateScreens, which hands the slot to each page it makes; a null block gives
    // slot 0.
    photoSlot_ = block != nullptr ? block[2] : 0;
    emblem_.Release();
    clubId_ = 0;
    LoadEmblem(0);
    CreateScreens();
}

void StaffCardCtrl::LoadEmblem(int32_t clubId) {
    ++emblemLoads_;
    emblem_.LoadClubEmblem(clubId, Heap());
}

void StaffCardCtrl::Init() {
    TaskBase* task = Owner();
    // setTaken_ keeps the set from being acquired twice. It stays 0 when the acquisition fails, so
    // Terminate releases only what was taken.
    if (task == nullptr || setTaken_ != 0) {
        return;
    }
    CHeap* heap = Heap() != nullptr ? Heap() : task->workHeap;
    ResourceSetRecord* set = task->AcquireResourceSet(kind_.resourceSet, heap, 0);
    if (set == nullptr) {
        return;
    }
    setTaken_ = 1;
    // Members are read through the set's archive: registered, not queued by themselves.
    for (int32_t i = 0; i < kind_.memberCount; ++i) {
        task->AddResourceSetMember(set, kind_.members[i], FileBase::kFlagNoQueue,
                                   kind_.memberIsPack[i]);
    }
}

void StaffCardCtrl::Terminate() {
    TaskBase* task = Owner();
    if (task != nullptr && setTaken_ != 0) {
        // The heap is chosen as in Init, so the release names the heap the set was acquired with.
        task->ReleaseResourceSet(kind_.resourceSet, Heap() != nullptr ? Heap() : task->workHeap);
        setTaken_ = 0;
    }
}

void StaffCardCtrl::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // Comes after the common call so that the tabs end one above the pages: with layer 10 the
    // pages take 10 and the tabs 11.
    SetScreenLayer(handles_[0], layer + 1);
}

int32_t StaffCardCtrl::PageHandle(int32_t i) const {
    return i >= 0 && i < kind_.pages ? handles_[1 + i] : -1;
}

StaffCardPage* StaffCardCtrl::GetPage(int32_t i) const {
    return static_cast<StaffCardPage*>(GetScreen(PageHandle(i)));
}

void StaffCardCtrl::CreateScreens() {
    // A rebuild after ReleaseScreens: the released emblem of the shown club comes back.
    if (emblem_.created == 0) {
        LoadEmblem(clubId_);
    }
    AllocScreenHandles(1 + kind_.pages);
    handles_[0] = AddTabScreen();
    AddScreenHandle(handles_[0]);
    for (int32_t i = 0; i < kind_.pages; ++i) {
        handles_[1 + i] = AddPage(i);
        AddScreenHandle(handles_[1 + i]);
        if (StaffCardPage* page = GetPage(i)) {
            page->SetPhotoSlot(photoSlot_);
        }
    }
    state_ = kLoading;
    closeRequest_ = 0;
}

void StaffCardCtrl::Open() {
    OpenScreens();
    if (TaskMenu* menu = MenuTask()) {
        // The backdrop goes one below the pages, so layer 10 gives 9. SetLayer does not move it,
        // so the layer has to be set before the card opens.
        menu->SetBackdropAlpha(layer_ - 1);
    }
    if (TaskMenuResident* resident = GetMenuResidentTask()) {
        resident->SetTopBarPriority(kTopBarInFront);
    }
    // Reopens a closing or idle card without a rebuild; a loading card stays in kLoading until
    // Start.
    if (state_ == kClosing || state_ == kIdleAlt || state_ == kIdle) {
        state_ = kShown;
    }
    // A copy, so that SetStaff does not assign entry_ from itself. The club is unchanged here, so
    // no emblem is loaded again.
    const StaffEntry entry = entry_;
    SetStaff(&entry, clubId_, photoSlot_);
    closeRequest_ = 0;
}

void StaffCardCtrl::ReleaseScreens() {
    emblem_.Release();
    ReleaseScreenHandles();
    // clubId_ and entry_ are kept, so a rebuilt card can show the same staff member.
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void StaffCardCtrl::Start() {
    SetScreenInput(handles_[0], GetPadState());
    StartScreens();
    for (int32_t i = 0; i < kind_.pages; ++i) {
        SetScreenFlags(handles_[1 + i], kNotDrawn);
    }
    state_ = kShown;
}

void StaffCardCtrl::SetStaff(const StaffEntry* entry, int32_t clubId, int32_t photoSlot) {
    // Compared before clubId_ is overwritten; another staff member of the same club keeps the
    // loaded emblem.
    if (clubId != clubId_) {
        LoadEmblem(clubId);
    }
    clubId_ = clubId;
    entry_ = entry != nullptr ? *entry : StaffEntry{};
    photoSlot_ = photoSlot;
    if (state_ != kLoading) {
        PassToPages();
    }
}

void StaffCardCtrl::PassToPages() {
    for (int32_t i = 0; i < kind_.pages; ++i) {
        if (StaffCardPage* page = GetPage(i)) {
            page->SetPhotoSlot(photoSlot_);
            page->SetStaff(entry_, clubId_);
        }
    }
}

int32_t StaffCardCtrl::Update() {
    emblem_.PollLoad();
    switch (state_) {
        case kLoading:
            for (int32_t i = 0; i <= kind_.pages; ++i) {
                if (!IsScreenReady(handles_[i])) {
                    return 0;
                }
            }
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 0;
        case kShown:
            if (GetScreen(handles_[0]) == nullptr ||
                TestScreenFlags(handles_[0], MenuScreen::kFlagHidden)) {
                closeRequest_ = 1;  // no tabs: nothing to turn or answer
            } else if (GetScreenDecision(handles_[0]) == -1) {
                // -1 means the tabs have no answer yet. With three pages, cursor 1 draws handle 2
                // and keeps handles 1 and 3 undrawn.
                const int32_t cursor = GetScreenCursor(handles_[0]);
                for (int32_t i = 0; i < kind_.pages; ++i) {
                    if (i == cursor) {
                        ClearScreenFlags(handles_[1 + i], kNotDrawn);
                    } else {
                        SetScreenFlags(handles_[1 + i], kNotDrawn);
                    }
                }
            } else {
                closeRequest_ = 1;
            }
            // Also acts on a RequestClose from outside, which has no effect until the card is in
            // this state.
            if (closeRequest_ != 0) {
                CloseScreens();
                state_ = kClosing;
            }
            return 2;
        case kClosing:
            if (AreScreensStatus(6)) {
                if (TaskMenu* menu = MenuTask()) {
                    menu->SetBackdropAlpha(0);
                }
                if (TaskMenuResident* resident = GetMenuResidentTask()) {
                    resident->SetTopBarPriority(kTopBarBehind);
                }
                // Without this setting the request stays 1 while the card is idle, until Open or
                // CreateScreens clears it.
                if (kind_.clearCloseWhenClosed) {
                    closeRequest_ = 0;
                }
                state_ = kIdle;
            }
            return 2;
        default:
            return 3;
    }
}
