#pragma once
// A mine the map sets before the battle ("GPME"): a one-shot entity that keeps a data object
// for its mine and, on the match leader, asks the mine manager to lay it in the current area
// once the map's random selection has kept it. It leaves at once either way.
#include <cstdint>

#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"

class EnMapPresetMine : public SlgMapObjectEntity {
  public:
    // Its block: position at 16, rotation degrees at 32, 36, 40, mine kind at 104, owner at 108.
    static constexpr uint32_t kKind = 104;
    static constexpr uint32_t kOwner = 108;

    explicit EnMapPresetMine(Task* parent);
    static KdEntity* Create(Task* parent);

    void Phase2Begin() override;
    // One update; `resolved` tells whether the map's random selection has run.
    void Update(bool resolved);
    int32_t GetStep() const { return step_; }

  private:
    bool attach();

    SlgMapParamBlock block_;
    int32_t step_ = 0;
};
