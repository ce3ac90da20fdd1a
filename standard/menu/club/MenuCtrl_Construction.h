#pragma once
// MenuCtrl_Construction: the stadium side of construction ("CONSTRUCTION"): a select board to
// order a new stadium, an expansion or a roof (category 14), a stadium facility (category 15)
// or the removal of one, each asked on the yes/no prompt and paid at once; square browses the
// built facilities, triangle shows the current stadium. The stadium overview's gauges preview
// what the choice under the cursor would change.
// Module of the club management menus; it uses the screen framework, the works and the funds.
#include <cstdint>

#include "standard/menu/club/ConstructionCtrlBase.h"

class MenuCtrl_Construction : public ConstructionCtrlBase {
  public:
    enum Screen : int32_t {
        kOverview,
        kBoard,
        kBuilt,
        kDetail,
        kCurrent,
        kCandidate,
        kType,
        kRoof,
        kExpansion,
        kNewList,
        kExpansionList,
        kBuildList,
        kRemoveList,
        kPrompt,
        kStadiumProgress,
        kExpansionProgress,
        kRoofProgress,
        kHelp,
        kPicture,
        kScreens
    };

    MenuCtrl_Construction(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_Construction() override;

    void Setup(const void* block, uint32_t size);
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t Handle(Screen s) const { return screens_[s]; }
    MenuScreen* ScreenOf(Screen s) const { return GetScreen(screens_[s]); }

  private:
    bool CheckWorkInProgress();
    void RefreshLists();
    void LeaveMenu();
    void Board();
    void Browse();
    void NewStadium();
    void Expansion();
    void Build();
    void Remove();
    void Detail();
    void Anchor(Screen list);

    int32_t screens_[kScreens] = {};
};
