/*
 * Runs the choice of a training camp, or the viewing of one, as a small state machine over a place
 * list, a nation list and a photo view. Setup stores the request and creates the screens, Start
 * picks the list to show and fills it, and Update follows the cursor until a decision closes
 * everything. Row i of the active list stands for camps_[i], so the lists and that array must be
 * filtered together.
 */
#include "standard/menu/club/MenuCtrl_Camp.h"

#include <cstdio>
#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/club/CampPhotoView.h"
#include "standard/menu/club/CampPlaceListScreen.h"
#include "standard/menu/club/ScheduleBooking.h"
#include "standard/menu/player/NationListScreen.h"
#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kNationTitle = 286;
constexpr int32_t kCancel = 10000;

}  // namespace

MenuCtrl_Camp::~MenuCtrl_Camp() {
    ReleaseScreens();
}

// Copies no more than the block's own size, so a shorter block leaves the remaining fields at
// their defaults: 4 bytes set the mode alone, with a null result pointer and camp 0.
void MenuCtrl_Camp::Setup(const void* block, uint32_t size) {
    CampSetupBlock b;
    std::memcpy(&b, block, size < sizeof b ? size : sizeof b);
    mode_ = b.mode;
    domestic_ = b.domestic;
    result_ = b.result;
    campToView_ = b.campToView;
    CreateScreens();
}

void MenuCtrl_Camp::CreateScreens() {
    AllocScreenHandles(5);
    // Without an owner no screens are added and the three handles keep their value of -1.
    if (Owner() != nullptr) {
        placeList_ = Owner()->AddNode<CampPlaceListScreen>(Heap());
        AddScreenHandle(placeList_);
        nationList_ = Owner()->AddNode<NationListScreen>(Heap());
        if (auto* n = static_cast<NationListScreen*>(GetScreen(nationList_))) {
            n->SetTitle(kNationTitle);
        }
        AddScreenHandle(nationList_);
        photo_ = Owner()->AddNode<CampPhotoView>(Heap());
        AddScreenHandle(photo_);
    }
    CreateMessageWindow(Heap());
    messages_.Acquire(*this, kMessageFile);
    state_ = kLoading;
}

void MenuCtrl_Camp::ReleaseScreens() {
    ReleaseScreenHandles();
    placeList_ = nationList_ = photo_ = -1;
    messages_.Release(*this);
}

// The three screens sit one above the given layer, for example 11 for layer 10, while the message
// window is fixed at 200 whatever the layer.
void MenuCtrl_Camp::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    for (int32_t h : {placeList_, nationList_, photo_}) {
        SetScreenLayer(h, layer + 1);
    }
    SetScreenLayer(messageWindowHandle_, 200);
}

CampPhotoView* MenuCtrl_Camp::Photo() const {
    return static_cast<CampPhotoView*>(GetScreen(photo_));
}

void MenuCtrl_Camp::Start() {
    messages_.Read();
    for (int32_t h : {placeList_, nationList_, photo_, messageWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    StartScreens();
    // Everything starts hidden, and each branch below reveals only what it needs. The photo also
    // has its input off, so that while choosing only the list reacts to the pad.
    for (int32_t h : {placeList_, nationList_, photo_}) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    SetScreenFlags(photo_, MenuScreen::kFlagInputOff);
    if (mode_ == 1) {
        // When viewing, the photo is the only screen in use and must take the input itself, so
        // both flags are cleared.
        ClearScreenFlags(photo_, MenuScreen::kFlagHidden | MenuScreen::kFlagInputOff);
        if (CampPhotoView* p = Photo()) {
            p->SetCamp(campToView_);
        }
        messages_.Guide(*this, kGuideViewing);
        state_ = kViewing;
        return;
    }
    campCount_ = sim_available_camps(camps_, domestic_ != 0 ? 1 : 0);
    if (campCount_ <= 0) {
        // Nothing offered: nothing to choose from, and the caller gets no camp.
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "camp: no %s camp offered, closed with none chosen\n",
                         domestic_ != 0 ? "domestic" : "overseas");
        }
        Leave(0);
        return;
    }
    if (domestic_ != 0) {
        activeList_ = 0;
        int32_t places[CampPlaceListScreen::kMaxPlaces] = {};
        int32_t n = 0;
        // Stops at the list's capacity and cuts campCount_ to the same number, so no camp is left
        // without a row.
        for (; n < campCount_ && n < CampPlaceListScreen::kMaxPlaces; ++n) {
            places[n] = sim_camp_master(camps_[n])->place;
        }
        campCount_ = n;
        if (auto* l = static_cast<CampPlaceListScreen*>(GetScreen(placeList_))) {
            l->SetPlaces(places, n);
        }
        ClearScreenFlags(placeList_, MenuScreen::kFlagHidden);
    } else {
        activeList_ = 1;
        int32_t nations[kMaxCamps] = {};
        // The nation list keeps countries 1..125 only: camps elsewhere are left out here too,
        // so that its rows stay in step with the camps.
        int32_t n = 0;
        // Compacts camps_ in place, which works because n never passes i. Camps {5, 9, 12} in
        // countries {10, 130, 40} become camps {5, 12} with nations {10, 40}.
        for (int32_t i = 0; i < campCount_; ++i) {
            const int32_t country = sim_camp_master(camps_[i])->domestic;
            if (country >= 1 && country <= 125 && n < NationListScreen::kMaxNations) {
                camps_[n] = camps_[i];
                nations[n++] = country;
            }
        }
        campCount_ = n;
        if (auto* l = static_cast<NationListScreen*>(GetScreen(nationList_))) {
            l->SetNations(nations, n);
            l->Rebuild(nations, n);
        }
        ClearScreenFlags(nationList_, MenuScreen::kFlagHidden);
    }
    ClearScreenFlags(photo_, MenuScreen::kFlagHidden);
    // Shows the camp of the first row at once, before Update begins to follow the cursor.
    if (CampPhotoView* p = Photo()) {
        p->SetCamp(camps_[0]);
    }
    messages_.Guide(*this, kGuideChoosing);
    state_ = kChoosing;
}

// Writes the answer before the screens close; a null result pointer means the caller wants none.
// Viewing ends without passing here, so it leaves the caller's value untouched.
void MenuCtrl_Camp::Leave(int32_t chosen) {
    if (result_ != nullptr) {
        *result_ = chosen;
    }
    PopAndCloseScreens();
    state_ = kClosing;
}

// Returns 0 while loading and 1 once resources and screens are ready, then 2 while running and 3
// when finished. Loading does not advance by itself: Start moves the state on.
int32_t MenuCtrl_Camp::Update() {
    switch (state_) {
        case kLoading:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case kChoosing: {
            const int32_t list = ListHandle();
            // Until the list reaches status 4 there is no decision to read, and the photo just
            // follows the cursor. A cursor outside the camps leaves the last photo in place.
            if (!IsScreenStatus(list, 4)) {
                const int32_t row = GetScreenCursor(list);
                if (row >= 0 && row < campCount_) {
                    if (CampPhotoView* p = Photo()) {
                        p->SetCamp(camps_[row]);
                    }
                }
                return 2;
            }
            const int32_t answer = GetScreenDecision(list);
            // Cancel and any answer without a camp become 0. With 3 camps, answers 0..2 pick a
            // camp, while 3 and 10000 both give 0.
            const int32_t chosen =
                (answer == kCancel || answer < 0 || answer >= campCount_) ? 0 : camps_[answer];
            // Funds equal to the cost are enough. A refusal shows the notice and opens the list
            // again with the state still kChoosing, so the player can pick another camp or cancel.
            if (chosen != 0 && sim_state().own.funds < ScheduleCampCost(chosen)) {
                messages_.Timed(*this, kNoFunds);
                OpenScreen(list);
                return 2;
            }
            Leave(chosen);
            return 2;
        }
        case kViewing:
            if (IsScreenStatus(photo_, 4)) {
                PopAndCloseScreens();
                state_ = kClosing;
            }
            return 2;
        case kClosing:
            // Waits until the screens report status 6 before hiding them and reporting the end.
            if (AreScreensStatus(6)) {
                for (int32_t h : {placeList_, nationList_, photo_}) {
                    SetScreenFlags(h, MenuScreen::kFlagHidden);
                }
                SetScreenFlags(photo_, MenuScreen::kFlagInputOff);
                state_ = kFinished;
            }
            return 2;
        case kFinished:
            return 3;
        default:
            return 2;
    }
}
