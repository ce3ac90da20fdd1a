/*
 * Takes the two ways out of the area map, the decided area and the START key, and pushes a
 * controller for either. Both blocks carry the address of leaveOnResume_, so this object has to
 * outlive what it pushes; OnResume reads the flag afterwards.
 */
#include "standard/menu/player/MenuCtrl_JinjiTeamSelect.h"

#include "standard/app/MenuPushController.h"
#include "standard/menu/player/MenuCtrl_JinjiClubList.h"
#include "standard/sys/InputManager.h"

namespace {

constexpr uint32_t kClubListHeap = 1536u * 1024u;
constexpr uint32_t kSearchHeap = 2048u * 1024u;
constexpr int32_t kBackground = 39;
constexpr uint32_t kPushFlags = 16;

}  // namespace

MenuCtrl_JinjiTeamSelect::MenuCtrl_JinjiTeamSelect(TaskBase* owner, CHeap* heap)
    : MenuCtrl_SelectListBase(owner, heap) {
    mapKind_ = 1;
    messageFile_ = kMessageFile;
    messageId_ = kMessageId;
}

int32_t MenuCtrl_JinjiTeamSelect::OnDecide() {
    const JinjiClubListParams params{&leaveOnResume_, DecidedArea()};
    MenuPushRequest r{"JINJI_CLUBLIST", kClubListHeap, "MenuCtrl_JinjiClubList",
                      &params,          sizeof params, kBackground,
                      kPushFlags};
    // A failed push returns 1 and leaves the map as it is.
    if (!MenuPushController(*this, "team select", r)) {
        return 1;
    }
    return 3;
}

int32_t MenuCtrl_JinjiTeamSelect::OnResume() {
    // Any value but 1 keeps the area choice open, so the player can choose again.
    if (leaveOnResume_ == 1) {
        PopAndCloseScreens();
        return 5;
    }
    return 2;
}

bool MenuCtrl_JinjiTeamSelect::WantsOwnStep() {
    return GetPadState() != nullptr && GetPadState()->IsPressed(kPadStart);
}

void MenuCtrl_JinjiTeamSelect::OwnStep() {
    CloseScreen(ListHandle());
    int32_t* const block[1] = {&leaveOnResume_};
    MenuPushRequest r{"SEARCH_PLAYER", kSearchHeap, "MenuCtrl_SearchPlayer", block, sizeof block,
                      kBackground,     kPushFlags};
    // The list was closed before the push, so a failure must open it again and return to state 2;
    // success moves on to state 6.
    if (!MenuPushController(*this, "team select", r)) {
        OpenScreen(ListHandle());
        state_ = 2;
        return;
    }
    state_ = 6;
}
