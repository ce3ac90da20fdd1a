#pragma once
// MenuCtrl_ConstructionTop: screen id "CONSTRUCTION_TOP" from the main menu: a grid of two
// cells, the stadium and the clubhouse, with a message for the cell under the cursor; a choice
// pushes MenuCtrl_Construction or MenuCtrl_ClubFacility in a "CONSTRUCTION" slot of 3 MB, and
// this controller comes back with the cursor on the cell last chosen. Cancel leaves.
// Module of the club management menus; it uses the screen framework and the menu task.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/club/ScheduleMessages.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/PartModifier.h"

// While its flag is set, the part it rides on is drawn in white.
class GridHighlightModifier : public PartModifier {
  public:
    void Apply(QlvPart* part) override;
    int32_t flag = 0;
};

class StadiumOrClubhouseGrid : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 154;
    StadiumOrClubhouseGrid(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~StadiumOrClubhouseGrid() override;
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }
    GridHighlightModifier highlight;

  private:
    ScreenLayoutPack pack_;
};

class MenuCtrl_ConstructionTop : public MenuCtrl {
  public:
    static constexpr uint32_t kSideSlotBytes = 3145728;
    static constexpr int32_t kCancel = 10000;

    MenuCtrl_ConstructionTop(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_ConstructionTop() override;

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t LastDecision() const { return lastDecision_; }
    int32_t Cancelled() const { return cancelled_; }
    int32_t GridHandle() const { return grid_; }
    int32_t GuideId() const { return guideId_; }

  private:
    bool OpenSide(const char* className);

    int32_t layer_ = 0;
    ScheduleMessages messages_;
    int32_t grid_ = -1;
    int32_t state_ = 0;
    int32_t cancelled_ = 0;
    int32_t lastDecision_ = -1;
    int32_t guideId_ = -1;
};
