/*
 * Scrolls two texture layers over static scenery. The constructor reads speeds and starting
 * offsets, Phase2Begin advances the offsets once the scenery is loaded, and Draw hands them to the
 * model before the base class draws it.
 */
#include "tarn/slg/map/EnMapWater.h"

#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapParamBlock.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"

float SlgMapWrapOffset(float offset) {
    // Exactly 1 is left alone; 2.25 becomes 0.25 and -0.25 becomes 0.75.
    while (offset > 1.0f)
        offset -= 1.0f;
    while (offset < 0.0f)
        offset += 1.0f;
    return offset;
}

EnMapWater::EnMapWater(Task* parent) : EnMapStatic(parent) {
    SetTag(YqMakeTag("EWAT"));
    SlgMapParamBlock block;
    // Without the block all speeds stay 0 and the water stands still.
    if (!block.Read(this, "EnMapWater", 0))
        return;
    for (int32_t i = 0; i < 4; ++i) {
        speeds_[i] = block.GetFloat(uint32_t(4 * i));
        offsets_[i] = block.GetFloat(uint32_t(16 + 4 * i));
    }
}

KdEntity* EnMapWater::Create(Task* parent) {
    return new EnMapWater(parent);
}

void EnMapWater::Phase2Begin() {
    EnMapStatic::Phase2Begin();
    if (!IsLoaded())
        return;
    const float frame = SlgFrameStep();
    // Speeds are in thousandths: speed 5 with a frame step of 2 adds 0.01.
    for (int32_t i = 0; i < 4; ++i)
        offsets_[i] = SlgMapWrapOffset(offsets_[i] + speeds_[i] * 0.001f * frame);
}

void EnMapWater::Draw() {
    if (SvModelObject* o = DrawnObject()) {
        o->SetTextureScroll(0, offsets_[0], offsets_[1]);
        o->SetTextureScroll(1, offsets_[2], offsets_[3]);
    }
    EnMapStatic::Draw();
}
