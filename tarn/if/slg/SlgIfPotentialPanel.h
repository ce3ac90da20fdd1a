#pragma once
// The potential panel (screen 40): the cut-in of a unit's potential, with the unit's picture
// model ("if_mlx_potential_%03d.mlx", or class pictures "if_mlx_potential_001_%d.mlx"), the
// potential's badge and name, or a notice line. Message 44 names the unit, 45 the potential,
// 47 the notice; requests made before the panel has started wait on its root timer.
#include <cstdint>

#include "tarn/if/slg/SlgIfPicturePanel.h"

class SlgUnit;

class SlgIfPotentialPanel : public SlgIfPicturePanel {
  public:
    explicit SlgIfPotentialPanel(SlgInterfaceManager* manager);

    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;

    int32_t GetUnitId() const { return unitId_; }
    int32_t GetPotentialId() const { return potentialId_; }
    int32_t GetNotice() const { return notice_; }
    int IsWaiting() const { return waiting_; }

    // The picture number of a unit: its character's or vehicle's number when one of its eight
    // potential slots holds a potential, else 1 (also without a unit or its data).
    static int32_t PictureNumber(SlgUnit* unit);

  protected:
    bool pictureName(char* out, size_t size) override;
    const char* pictureFolder() const override { return "data/resource/if/slg/potential"; }
    void takeOwnPictures() override;

  private:
    void showPotential();
    void showNotice();
    // Waits on the root timer while the root has not started; false when it has.
    bool wait();

    int32_t waiting_ = 0;
    int32_t unitId_ = -1;
    int32_t potentialId_ = -1;
    int32_t notice_ = -1;
};
