/*
 * Drives the club profile page as a small state machine around one TeamDetailScreen. Setup copies
 * the argument block, fetches the squad and creates the nodes; Update answers 1 once resources and
 * screens are loaded, which is the point where Start can push squad, hints and guide into them.
 * From then on Update polls the screens and answers 2 while running and 3 when they have closed.
 * The squad is held here as a copy, so SetClub can be called before or after Start.
 */
#include "standard/menu/club/MenuCtrl_TeamDetail.h"

#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/club/TeamDetailScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr uint32_t kMemberListBytes = 0x540000;
constexpr uint32_t kHiddenInputOff = 31;

}  // namespace

MenuCtrl_TeamDetail::~MenuCtrl_TeamDetail() {
    ReleaseScreens();
}

void MenuCtrl_TeamDetail::Setup(const void* block, uint32_t size) {
    args_ = TeamDetailArgs{};
    if (block != nullptr) {
        // The copy is cut to the smaller size, so a short block keeps the defaults behind it: 4
        // bytes set club alone and leave mode 1, messageFile 339 and guide 2000.
        std::memcpy(&args_, block, size < sizeof args_ ? size : sizeof args_);
    }
    SetClub(args_.club);
    CreateScreens();
}

void MenuCtrl_TeamDetail::SetClub(int32_t club) {
    if (sim_is_own_club(club)) {
        squad_ = sim_state().own.squad;
    } else {
        sim_build_squad(club, &squad_);
    }
    // Before Start the squad is just stored, because Start hands squad_ to the screen itself.
    if (started_) {
        if (TeamDetailScreen* s = Screen()) {
            s->SetSquad(squad_);
        }
    }
}

TeamDetailScreen* MenuCtrl_TeamDetail::Screen() const {
    return dynamic_cast<TeamDetailScreen*>(GetScreen(screen_));
}

void MenuCtrl_TeamDetail::CreateScreens() {
    AllocScreenHandles(3);
    if (Owner() != nullptr) {
        screen_ = Owner()->AddNode<TeamDetailScreen>(Heap());
        AddScreenHandle(screen_);
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_.Acquire(*this, args_.messageFile);
    started_ = false;
    state_ = kLoading;
}

void MenuCtrl_TeamDetail::ReleaseScreens() {
    ReleaseScreenHandles();
    screen_ = -1;
    messages_.Release(*this);
}

void MenuCtrl_TeamDetail::SetLayer(int32_t layer) {
    layer_ = layer;
    // While loading, the layer is remembered and not applied; Start applies it later.
    if (state_ != kLoading) {
        SetScreensLayer(layer);
        SetWindowLayers();
    }
}

void MenuCtrl_TeamDetail::Start() {
    messages_.Read();
    for (int32_t h : {screen_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kMemberListHint, -1);
    StartScreens();
    started_ = true;
    if (TeamDetailScreen* s = Screen()) {
        s->SetSquad(squad_);
    }
    if (args_.mode == 2) {
        SetScreenFlags(messageWindowHandle_, kHiddenInputOff);
        SetScreenFlags(helpWindowHandle_, kHiddenInputOff);
    } else {
        if (args_.mode != 1) {
            SetScreenFlags(helpWindowHandle_, kHiddenInputOff);
        }
        ResetGuide();
        messages_.GuideAt(*this, 1, args_.guide);
    }
    // The state must leave kLoading before SetLayer runs, or the layer would be stored again
    // without reaching the screens.
    state_ = kShown;
    SetLayer(layer_);
}

void MenuCtrl_TeamDetail::Open() {
    OpenScreens();
    if (state_ == kIdle) {
        state_ = kShown;
    }
}

void MenuCtrl_TeamDetail::OpenMemberList() {
    int32_t slot = -1;
    MenuSlot* s = OpenMenuSlot(&slot, "CLUBMEMLIST", kMemberListBytes, 16);
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (s == nullptr || menu == nullptr) {
        return;
    }
    const int32_t block[1] = {squad_.club_id};
    MenuCtrl* list = CreateMenuCtrl("MenuCtrl_ClubMemList", menu, block, sizeof block, &s->heap);
    menu->PushScreen(list, 39, TaskMenu::kCoverRelease, slot);
}

int32_t MenuCtrl_TeamDetail::Update() {
    switch (state_) {
        case kLoading:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case kShown:
            if (IsScreenStatus(screen_, 4)) {
                CloseScreens();
                // Mode 2 parks in kIdle, from which Open returns to kShown; the other modes pop
                // themselves off the menu and end in kClosing.
                if (args_.mode == 2) {
                    state_ = kIdle;
                } else {
                    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                        menu->PopScreen();
                    }
                    state_ = kClosing;
                }
            } else if (GetScreenDecision(helpWindowHandle_) == kMemberListHint) {
                OpenMemberList();
                state_ = kMemberList;
            }
            return 2;
        case kMemberList:
            if (IsScreenStatus(helpWindowHandle_, 4)) {
                CloseScreens();
                state_ = kClosing;
            }
            return 2;
        case kClosing:
            return AreScreensStatus(6) ? 3 : 2;
        case kIdle:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 2;
    }
}
