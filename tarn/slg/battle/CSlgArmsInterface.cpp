/*
 * One counter per model holds its whole state: -1 is hidden, 0 is visible, and a positive value is
 * the number of Draw calls left until it appears.
 */
#include "tarn/slg/battle/CSlgArmsInterface.h"

void CSlgArmsInterface::Show(int32_t model, int32_t delay) {
    if (model >= 0 && model < kModels)
        delay_[model] = delay < 0 ? 0 : delay;
}

void CSlgArmsInterface::Hide(int32_t model) {
    if (model >= 0 && model < kModels)
        delay_[model] = -1;
}

void CSlgArmsInterface::HideAll() {
    for (int32_t& d : delay_)
        d = -1;
}

void CSlgArmsInterface::Draw() {
    for (int32_t& d : delay_)
        if (d > 0)
            --d;
}

int CSlgArmsInterface::IsShown(int32_t model) const {
    return model >= 0 && model < kModels && delay_[model] == 0;
}
