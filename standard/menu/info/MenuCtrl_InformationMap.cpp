/*
 * Pushes the club list of the decided area and hands it the address of exitAll_. When the menu
 * gets control back, that shared word decides whether it closes as well or carries on.
 */
#include "standard/menu/info/MenuCtrl_InformationMap.h"

#include "standard/app/MenuPushController.h"
#include "standard/menu/info/MenuCtrl_InformationClubList.h"

MenuCtrl_InformationMap::MenuCtrl_InformationMap(TaskBase* owner, CHeap* heap)
    : MenuCtrl_SelectListBase(owner, heap) {
    messageFile_ = 335;
    messageId_ = 150;
    mapKind_ = 1;
}

int32_t MenuCtrl_InformationMap::OpenClubList() {
    const InformationClubListParams p{&exitAll_, DecidedArea()};
    MenuPushRequest r{
        "INFORMATION_CLUBLIST", 1280 * 1024, "MenuCtrl_InformationClubList", &p, sizeof p, 1, 0};
    if (MenuPushController(*this, "information map", r)) {
        return 3;
    }
    // Nothing was created: the region list takes input again, its message window with it.
    reopen_ = 1;
    return 1;
}

int32_t MenuCtrl_InformationMap::Update() {
    const int32_t r = MenuCtrl_SelectListBase::Update();
    // Checked after the base update so that the window opens only once state 2 is reached;
    // clearing reopen_ first limits it to one opening per failed push.
    if (reopen_ != 0 && GetState() == 2) {
        reopen_ = 0;
        OpenScreen(messageWindowHandle_);
    }
    return r;
}

int32_t MenuCtrl_InformationMap::OnResume() {
    if (exitAll_ == 1) {
        PopAndCloseScreens();
        return 5;
    }
    return 2;
}
