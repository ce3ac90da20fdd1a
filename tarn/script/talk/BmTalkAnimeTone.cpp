/*
 * Blends seven tone values from those the item has at Start to the stored targets. CalcModifyValue
 * gives offsets, by straight division for curve 0 and by the curve's fraction otherwise, and
 * Update adds them to the start tone.
 */
#include "tarn/script/talk/BmTalkAnimeTone.h"

#include <cmath>

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/yq/YqLog.h"

BmTalkAnimeTone::BmTalkAnimeTone() {
    SetTag("TAHU");
}

void BmTalkAnimeTone::SetParam(uint8_t item, const float* v, int32_t durationMs,
                               int32_t curveNumber) {
    SetTiming(item, durationMs, curveNumber);
    // Reads seven floats from v, so a shorter array would be overrun; the values are copied and v
    // is not needed afterwards.
    for (int i = 0; i < 7; ++i)
        values[i] = v[i];
}

int BmTalkAnimeTone::Start() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    start = item->State().tone;
    for (int i = 0; i < 7; ++i)
        goal.v[i] = values[i];
    return 1;
}

int BmTalkAnimeTone::CalcModifyValue(float* out) {
    if (!out) {
        YqPrintTagged(TagWord(), "[%s]!failed! color is null", "CalcModifyValue");
        return 0;
    }
    if (curve == 0) {
        // Holding time at the duration keeps a late update from passing the goal.
        const float t = time < duration ? time : duration;
        if (std::fabs(duration) < 0.001f) {
            YqPrintTagged(TagWord(), "[%s]!failed! zero div", "_divTone");
            for (int i = 0; i < 4; ++i)
                out[i] = 0.0f;
            return 1;
        }
        // From 0.2 to 1.0, time 1 of duration 4 gives an offset of 0.2, so Update sets 0.4.
        for (int i = 0; i < 7; ++i)
            out[i] = (goal.v[i] - start.v[i]) * t / duration;
        return 1;
    }
    float f = 0.0f;
    if (!CurveFraction(&f))
        return 0;
    for (int i = 0; i < 7; ++i)
        out[i] = (goal.v[i] - start.v[i]) * f;
    return 1;
}

int BmTalkAnimeTone::Update() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    if (!IsRunning()) {
        // The end of the run sets the exact targets, free of rounding.
        item->State().SetTone(goal);
        return 0;
    }
    float d[7] = {};
    CalcModifyValue(d);
    BmTalkTone t;
    for (int i = 0; i < 7; ++i)
        t.v[i] = start.v[i] + d[i];
    item->State().SetTone(t);
    return 1;
}
