#pragma once
// The debug process "Vehicle Checker": seven rows (body, turret, armor, shoulder, backpack,
// colour, sticker) chosen on the pad, a parts model built from them on a press and its model set
// drawn on a turntable, and the rows printed with the selected one in white.
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/sv/SvMath.h"

class BmVehicleModelSet;
class BmVehiclePartsModel;
struct BmVehiclePartsRecord;

class BmVehicleChecker : public Task {
  public:
    static constexpr int32_t kRows = 7;

    BmVehicleChecker(Task* parent, int32_t first, int32_t second);
    ~BmVehicleChecker() override;
    void Phase2Begin() override;
    void DrawBegin() override;

    // One frame of input: the pad's repeat and newly-pressed words and the stick's vertical
    // raw value (-128..127).
    void Step(uint32_t repeat, uint32_t pressed, int32_t stickY);
    // The value row `row` shows.
    int32_t GetShownValue(int32_t row) const;
    BmVehiclePartsRecord MakeRecord() const;

    int32_t state = 0;
    int32_t pitch = 4096;
    int32_t yaw = 0;
    int32_t row = 0;
    int32_t rowCount = kRows;
    int32_t stick[2] = {};
    int8_t selection[kRows] = {0, 0, -1, -1, -1, 0, 0};
    BmVehiclePartsModel* current = nullptr;
    BmVehiclePartsModel* loading = nullptr;
    // The shown model set: the body (with its parts) is drawn turning.
    BmVehicleModelSet* set = nullptr;
    // The body's world matrix on the turntable: (0, -10, -70), turned by pitch and yaw.
    void GetTurntableMatrix(SvMatrix* out) const;
};

// Keeps the process registered in the programs that link the units.
void BmVehicleCheckerLink();
// Hands a parts model that may still be loading to the deferred release, a task made under
// `parent` on first use (without one the model is destroyed at once).
void BmReleasePartsModelLater(BmVehiclePartsModel* model, Task* parent);
