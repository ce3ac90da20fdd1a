/*
 * Spins the wheels of a model by rotating their node matrices. The constructor reads one period
 * per wheel and makes sure none is near zero; InitRotation then finds the wheel nodes and gives
 * them random start angles. StepRotation adds a small turn on each call, scaled by the frame step.
 */
#include "tarn/slg/map/EnMapWatermill.h"

#include <cmath>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapParamBlock.h"
#include "tarn/sv/motion/SvMotionEval.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr float kTurn = 2.0f * kSvPi;

}  // namespace

EnMapWatermill::EnMapWatermill(Task* parent) : EnMapRotator(parent) {
    SetTag(YqMakeTag("EWTM"));
    for (int32_t& n : nodes_)
        n = -1;
    SlgMapParamBlock block;
    const bool present = block.Read(this, "EnMapWatermill", 0);
    if (!present)
        ErrorDialogPrintf(kBadPeriod, "EnMapWatermill QZ-Param");
    for (int32_t i = 0; i < kWheels; ++i) {
        float period = present ? block.GetFloat(uint32_t(4 * i)) : 0.0f;
        if (std::fabs(period) < 1.0f) {
            // Without the block it was said once above.
            if (present)
                ErrorDialogPrintf(kBadPeriod, "EnMapWatermill QZ-Param");
            // StepRotation divides by the period, so it must not be 0. Here 0.5 becomes 1, while 0
            // and -0.5 become -1.
            period = period <= 0.0f ? -1.0f : 1.0f;
        }
        periods_[i] = period;
    }
}

KdEntity* EnMapWatermill::Create(Task* parent) {
    return new EnMapWatermill(parent);
}

void EnMapWatermill::turn(int32_t wheel, int32_t angle) {
    // The matrix is rotated in place, so the angle adds to the current one. Callers pass only
    // wheels whose node was found.
    if (SvMatrix* m = SvMatrixBuffer::GetMatrix(GetRotatorNodes(), nodes_[wheel]))
        SvMtxRotateX(m, m, angle);
}

void EnMapWatermill::InitRotation() {
    // Clearing first keeps old node indices from surviving when the model or its matrices are
    // absent.
    for (int32_t& n : nodes_)
        n = -1;
    const SvModelObject* drawn = DrawnObject();
    const SvModel* model = drawn ? drawn->block.model : nullptr;
    if (!model || !GetRotatorNodes())
        return;
    for (int32_t i = 0; i < model->nodeCount; ++i) {
        const uint32_t id = model->GetNodeId(i);
        if (id < kFirstWheelNode || id >= kFirstWheelNode + kWheels)
            continue;
        // The range check above keeps this within 0..15; node 0x800100B is wheel 11.
        const int32_t wheel = int32_t(id & 0xF);
        nodes_[wheel] = i;
        turn(wheel, static_cast<int32_t>(SvRandFloat(kTurn) * kSvUnitsPerRadian));
    }
}

void EnMapWatermill::StepRotation() {
    const float frame = SlgFrameStep();
    // A period of 120 with a frame step of 1 turns the wheel 3 degrees; a negative period turns it
    // the other way.
    for (int32_t w = 0; w < kWheels; ++w)
        if (nodes_[w] >= 0)
            turn(w, static_cast<int32_t>(kTurn / periods_[w] * frame * kSvUnitsPerRadian));
}
