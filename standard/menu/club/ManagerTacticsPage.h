#pragma once
// ManagerTacticsPage: the second manager card page: his six tactics sliders (the slider pack,
// file 241), each setting marked by whether it lies in his allowed range and is his default,
// and his style on the 5 x 5 grid.
// Module of the club management menus; it uses the manager card page and the slider cells.
#include <cstdint>

#include "standard/menu/club/ManagerCardPage.h"
#include "standard/menu/club/StyleGridModifier.h"

extern const CardPageItems kManagerTacticsItems;

class ManagerTacticsPage : public ManagerCardPage {
  public:
    static constexpr int32_t kSliderPack = 241;
    static constexpr int32_t kSliders = 6;
    static constexpr int32_t kSettings = 5;

    ManagerTacticsPage(TaskBase* owner, int32_t id, CHeap* heap,
                       TeamEmblemTextureM* emblem = nullptr)
        : ManagerCardPage(owner, id, heap, kManagerTacticsItems, emblem) {}
    ~ManagerTacticsPage() override;

    // The state of setting j of slider i (1..4).
    int32_t CellState(int32_t slider, int32_t setting) const;
    const StyleGridModifier& StyleGrid() const { return grid_; }
    const PanelPart& Slider(int32_t i) const { return sliders_[i]; }

  protected:
    void AcquirePageFiles() override;
    void ReleaseOwnResources() override;
    void BuildPage() override;
    void StorePage(const StaffEntry& entry, const ManagerMaster* master) override;
    void RefreshPage() override;

  private:
    FileBase* sliderPack_ = nullptr;
    CommonPackLayout sliderParts_;
    PanelPart sliders_[kSliders];
    int32_t cells_[kSliders * kSettings] = {};
    StyleGridModifier grid_;
    int32_t cell_ = 0;
    int32_t strength_ = 0;
};
