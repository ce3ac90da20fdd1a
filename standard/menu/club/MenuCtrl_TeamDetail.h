#pragma once
// MenuCtrl_TeamDetail: screen id "TEAMDETAIL", the profile of a club on a TeamDetailScreen
// under a guide line (mode 1, the main menu's), without guide and help (mode 2, run by a parent
// that re-opens it) or with the guide only (other modes). In mode 1 the help hint opens the
// club's member list ("CLUBMEMLIST") on top of it.
// Module of the club management menus; it uses the team detail screen, the player menus' member
// list and the screen framework.
#include <cstdint>

#include "standard/menu/club/ScheduleMessages.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/MenuCtrl.h"

class TeamDetailScreen;

// The set-up block: club id, mode, message file id, guide message id.
struct TeamDetailArgs {
    int32_t club = 0;
    int32_t mode = 1;
    int32_t messageFile = 339;
    int32_t guide = 2000;
};

class MenuCtrl_TeamDetail : public MenuCtrl {
  public:
    static constexpr int32_t kMemberListHint = 5;
    enum State : int32_t { kLoading = 0, kShown = 1, kMemberList = 3, kClosing = 4, kIdle = 6 };

    using MenuCtrl::MenuCtrl;
    ~MenuCtrl_TeamDetail() override;

    void Setup(const void* block, uint32_t size);
    void SetClub(int32_t club);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;
    int32_t IsIdle() override { return state_ == kIdle ? 1 : 0; }

    int32_t GetState() const { return state_; }
    int32_t Mode() const { return args_.mode; }
    const SquadRecord& Squad() const { return squad_; }
    TeamDetailScreen* Screen() const;

  private:
    void OpenMemberList();

    TeamDetailArgs args_;
    SquadRecord squad_ = {};
    int32_t state_ = kLoading;
    int32_t screen_ = -1;
    int32_t layer_ = 0;
    bool started_ = false;
    ScheduleMessages messages_;
};
