#pragma once
// MenuCtrl_MatchSyushi: the income report of a home match ("MATCHSYUSHI"): the ticket price,
// the attendance and the day's income items with their total; once confirmed, the top bar
// counts the club funds up to their new figure and the report pops back to the entry below the
// match result. It only reads the season's records of the match day.
// Module of the match menus; it uses the screen framework, the menu task and the season data.
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_MatchSyushi : public MenuCtrl {
  public:
    static constexpr int32_t kTextFile = 326;

    MenuCtrl_MatchSyushi(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_MatchSyushi() override = default;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t State() const { return state_; }
    int32_t IncomeHandle() const { return income_; }

  private:
    static bool HasTopBar();

    int32_t state_ = 0;
    int32_t income_ = -1;
    MenuGuideFile text_;
    int32_t layer_ = 0;
};
