/*
 * Sets a stadium up from a model that is ready and forwards stepping, drawing and cheering to it
 * only while bound. Side flags given before Bind are dropped, so they must be set again
 * afterwards.
 */
#include "standard/gmsc/StadiumObject.h"

#include "standard/human3d/StadiumModel.h"

int32_t StadiumObject::Bind(const StadiumModel* model) {
    // Already bound counts as success, whatever model is passed.
    if (bound_ != 0)
        return 1;
    if (model == nullptr || model->State() != StadiumModel::kReady)
        return 0;
    StadiumDrawDescription d;
    model->FillDrawDescription(&d);
    stadium_.Setup(&d);
    bound_ = 1;
    return 1;
}

void StadiumObject::Unbind() {
    if (bound_ == 0)
        return;
    stadium_.Release();
    bound_ = 0;
}

void StadiumObject::SetSides(int32_t first, int32_t second, int32_t third) {
    if (bound_ == 0)
        return;
    stadium_.SetHomeCheer(first);
    stadium_.SetAwayCheer(second);
    stadium_.SetNeutralCheer(third);
}

void StadiumObject::Step() {
    if (bound_ != 0)
        stadium_.Animate();
}

void StadiumObject::Draw() {
    if (bound_ != 0)
        stadium_.Draw();
}
