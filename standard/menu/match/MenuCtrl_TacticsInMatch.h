#pragma once
// MenuCtrl_TacticsInMatch: the entry into the tactics menu during a match (TACTICS_INMATCH).
// It has no screens: it creates the tactics menu task in mode 2, waits until the task is
// ready, lets it open the tactics controller (restricted when the match restricts play) and
// finishes; releasing it deletes the task.
// Module of the match menus; it uses the screen framework and the tactics menu task.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

class TaskMenuTactics;

class MenuCtrl_TacticsInMatch : public MenuCtrl {
  public:
    MenuCtrl_TacticsInMatch(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_TacticsInMatch() override = default;

    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The current match's restricted-play byte, as the match interface gives it; without a
    // source play is not restricted.
    static void SetRestrictedSource(bool (*source)());

    int32_t State() const { return state_; }

  private:
    static TaskMenuTactics* Task();
    int32_t state_ = 0;
};
