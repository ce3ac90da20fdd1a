#pragma once
// MenuCtrl_ClubFacility: the clubhouse side of construction ("CONSTRUCTION"): the grounds with
// their facilities over the clubhouse picture, and a three-row menu to expand the clubhouse,
// order a facility or remove one; square browses the facilities. Orders are paid at once
// (expansion under category 14, facilities under 17) and the top bar shows the new funds.
// Module of the club management menus; it uses the screen framework, the works and the funds.
#include <cstdint>

#include "standard/menu/club/ConstructionCtrlBase.h"

class FacilityListScreen;

class MenuCtrl_ClubFacility : public ConstructionCtrlBase {
  public:
    enum Screen : int32_t {
        kList,
        kMenu,
        kBuilt,
        kLevel,
        kExpansion,
        kType,
        kExpansionList,
        kBuildList,
        kRemoveList,
        kPrompt,
        kPicture,
        kProgress,
        kGuide,
        kScreens
    };

    MenuCtrl_ClubFacility(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_ClubFacility() override;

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
    void RefreshLists();
    void MenuState();
    void BrowseState();
    void ExpansionState();
    void OrderState();
    void RemoveState();
    void Leave(int32_t handle);

    int32_t screens_[kScreens] = {};
};
