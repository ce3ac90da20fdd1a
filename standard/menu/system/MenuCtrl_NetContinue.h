#pragma once
// MenuCtrl_NetContinue: the controller of "NET_CONTINUE" (menu 60), shown on both linked
// handhelds after a versus match. The leader picks what follows (0 play again, 1 another
// opponent, 2 other clubs, 3 leave; cancel moves to row 3) and sends it (link kind 7, one
// 32-bit word); the other side waits on the loading display for it (kept in 0..3). Both hand the
// choice to the versus-match mission. NetContinueMenu is its list of the common pack, the title
// and the rows being system messages 294 and 295-298.
// Module of the start and system menus; it uses the ad hoc task, the loading display and the
// versus-match mission of the application frame.
#include <cstdint>

#include "standard/app/TaskAdhoc.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuListScreen.h"

class NetContinueMenu : public MenuListScreen {
  public:
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kCancel = 5;

    using MenuListScreen::MenuListScreen;
    ~NetContinueMenu() override { ReleaseResources(); }

    void AcquireResources() override {}
    void ReleaseResources() override;
    void OnStart() override;

  private:
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart title_;
    ListPart rows_[kRows];
    bool built_ = false;
};

class MenuCtrl_NetContinue : public MenuCtrl {
  public:
    MenuCtrl_NetContinue(TaskBase* owner, CHeap* heap);

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override { ReleaseScreenHandles(); }
    void Start() override;
    int32_t Update() override;

    // A received choice as the mission takes it: kept in 0..3.
    static int32_t ReceivedChoice(int32_t word);

    int32_t GetState() const { return state_; }
    int32_t Role() const { return role_; }
    int32_t Choice() const { return choice_; }
    int32_t MenuHandle() const { return menu_; }

  private:
    int32_t state_ = 0;
    int32_t menu_ = -1;
    int32_t layer_ = 0;
    int32_t role_ = 0;
    AdhocPeerRecord opponent_ = {};
    int32_t choice_ = 0;
};
