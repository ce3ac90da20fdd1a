/*
 * Recolours an item over time: Start takes a snapshot of the item's colour and builds the goal,
 * and Update adds a share of the difference to that snapshot. CalcModifyValue works out the share
 * for the four channels and BmTalkAddColour packs the sum. Because the snapshot stays fixed during
 * a run, truncation does not build up between updates.
 */
#include "tarn/script/talk/BmTalkAnimeFade.h"

#include <cmath>

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/script/talk/BmTalkTypes.h"
#include "tarn/yq/YqLog.h"

uint32_t BmTalkAddColour(uint32_t base, const float* diff) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        // Signed arithmetic lets 10 - 30 clamp to 0 instead of wrapping; 200 + 100.7 truncates to
        // 300 and is held at 255.
        int32_t v = int32_t(float(BmTalkChannel(base, c)) + diff[c]);
        v = v < 0 ? 0 : (v > 255 ? 255 : v);
        out |= uint32_t(v) << (8 * c);
    }
    return out;
}

BmTalkAnimeFade::BmTalkAnimeFade() {
    SetTag("TAFA");
}

void BmTalkAnimeFade::SetParam(uint8_t item, int32_t r, int32_t g, int32_t b, int32_t a,
                               int32_t durationMs, int32_t curveNumber) {
    SetTiming(item, durationMs, curveNumber);
    channels[0] = r;
    channels[1] = g;
    channels[2] = b;
    channels[3] = a;
}

int BmTalkAnimeFade::Start() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    startColour = item->State().colour;
    goalColour = 0;
    for (int c = 0; c < 4; ++c) {
        // A value other than the keep marker is cut to its low 8 bits, so 300 becomes 44.
        const uint32_t v = channels[c] == kTalkValueKeep ? BmTalkChannel(startColour, c)
                                                         : uint32_t(channels[c]) & 0xFFu;
        goalColour |= v << (8 * c);
    }
    return 1;
}

int BmTalkAnimeFade::CalcModifyValue(float* out) {
    if (!out) {
        YqPrintTagged(TagWord(), "[%s]!failed! color is null", "CalcModifyValue");
        return 0;
    }
    float diff[4];
    for (int c = 0; c < 4; ++c)
        diff[c] =
            float(int32_t(BmTalkChannel(goalColour, c)) - int32_t(BmTalkChannel(startColour, c)));
    if (curve == 0) {
        // The time held at the duration once the run is over: the difference never overshoots.
        const float t = time < duration ? time : duration;
        // Guards the division below; zero offsets leave the start colour until the run ends and
        // Update writes the goal.
        if (std::fabs(duration) < 0.001f) {
            YqPrintTagged(TagWord(), "[%s]!failed! zero div", "_divColor");
            for (int c = 0; c < 4; ++c)
                out[c] = 0.0f;
            return 1;
        }
        // From 200 to 40, time 0.5 of duration 2 gives -160 * 0.5 / 2 = -40, so Update shows 160.
        for (int c = 0; c < 4; ++c)
            out[c] = diff[c] * t / duration;
        return 1;
    }
    float f = 0.0f;
    if (!CurveFraction(&f))
        return 0;
    for (int c = 0; c < 4; ++c)
        out[c] = diff[c] * f;
    return 1;
}

int BmTalkAnimeFade::Update() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    if (!IsRunning()) {
        // Writing the goal itself removes whatever the truncated steps left over.
        item->State().SetColour(goalColour);
        return 0;
    }
    float d[4] = {};
    CalcModifyValue(d);
    item->State().SetColour(BmTalkAddColour(startColour, d));
    return 1;
}
