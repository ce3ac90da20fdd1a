#pragma once
// What the battle screens leave for their next opening: the manager keeps one memento per
// screen id and hands it to the next screen of that id. Each carries its kind word (5 command
// points, 6 mission map, 7 area selection, 8 influence gauge).
#include <cstdint>

#include "tarn/if/IfController.h"

class SlgIfMemento : public IfProductMemo {
  public:
    static constexpr int32_t kCommandPoints = 5;
    static constexpr int32_t kMissionMap = 6;
    static constexpr int32_t kAreaSelect = 7;
    static constexpr int32_t kInfluenceGauge = 8;

    explicit SlgIfMemento(int32_t kind) : kind_(kind) {}
    int32_t GetKind() const { return kind_; }
    // The word after the kind (0).
    int32_t GetWord() const { return word_; }

  private:
    int32_t kind_;
    int32_t word_ = 0;
};

class SlgIfCommandPointsMemento : public SlgIfMemento {
  public:
    SlgIfCommandPointsMemento() : SlgIfMemento(kCommandPoints) {}
    int8_t sidePoints[2] = {};
    int8_t turn = 0;
};

class SlgIfMissionMapMemento : public SlgIfMemento {
  public:
    SlgIfMissionMapMemento() : SlgIfMemento(kMissionMap) {}
    int32_t strongholdStates[12] = {};
};

class SlgIfInfluenceGaugeMemento : public SlgIfMemento {
  public:
    SlgIfInfluenceGaugeMemento() : SlgIfMemento(kInfluenceGauge) {}
    int32_t started = 0;
};
