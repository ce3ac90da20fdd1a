#pragma once
// MenuCtrl_JinjiTeamSelect ("TEAMSELECT" of the personnel area): the area choice on the
// 14-area map before another club's players. An area opens its clubs ("JINJI_CLUBLIST"); START
// opens the player search. Both share this controller's leave flag: once an offer has set it,
// the choice closes itself when it resumes, back to the hub.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_SelectListBase.h"

class MenuCtrl_JinjiTeamSelect : public MenuCtrl_SelectListBase {
  public:
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kMessageId = 500;

    MenuCtrl_JinjiTeamSelect(TaskBase* owner, CHeap* heap);

    int32_t OnDecide() override;
    int32_t OnResume() override;
    bool WantsOwnStep() override;
    void OwnStep() override;

    int32_t Leave() const { return leaveOnResume_; }
};
