#pragma once
// The moribund director (tag "SMDR"): the short action-camera scene shown when the acting unit
// is struck down (a distance view from beside it, the fall voice at 75 frames, the end at 150).
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

class SlgMoribundDirector : public KdUnit {
  public:
    static SlgMoribundDirector* GetInstance();
    explicit SlgMoribundDirector(Task* parent);
    ~SlgMoribundDirector() override;
    void Kill() override;

    // Only for the acting unit: stores it and the normalised direction of the blow.
    void Request(int32_t unitId, const SvVector* direction);
    void Phase2Begin() override;

    // The voice the scene plays (the battle's character voices install it).
    static void SetVoiceHook(void (*voice)(int32_t charOrVehicleId, int32_t situation));

    int32_t step = 0;
    int32_t unitId = -1;
    SvVector direction = {0.0f, 0.0f, 1.0f, 0.0f};
    int32_t active = 0;
};
