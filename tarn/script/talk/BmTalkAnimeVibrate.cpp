/*
 * Shakes an item by writing a fresh random offset from its stored position at each update. Start
 * records that position, CalcModifyValue draws the offset and End puts the item back.
 */
#include "tarn/script/talk/BmTalkAnimeVibrate.h"

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/yq/YqLog.h"

BmTalkAnimeVibrate::BmTalkAnimeVibrate() {
    SetTag("TAVI");
}

void BmTalkAnimeVibrate::SetParam(uint8_t item, int32_t ax, int32_t ay, int32_t durationMs,
                                  int32_t curveNumber) {
    SetTiming(item, durationMs, curveNumber);
    amplitude = {float(ax), float(ay), 0.0f, 1.0f};
}

int BmTalkAnimeVibrate::Start() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    start = item->State().translate;
    return 1;
}

int BmTalkAnimeVibrate::CalcModifyValue(float* out) {
    if (!out) {
        YqPrintTagged(TagWord(), "[%s]!failed! translate is null", "CalcModifyValue");
        return 0;
    }
    float f = 0.0f;
    if (!CurveFraction(&f))
        return 0;
    const float ax = amplitude.x * f, ay = amplitude.y * f;
    // Subtracting ax centres the draw on zero: amplitude 10 at fraction 0.5 gives ax = 5, so the
    // offset lies between -5 and 5.
    out[0] = SvRandFloat(2.0f * ax) - ax;
    out[1] = SvRandFloat(2.0f * ay) - ay;
    out[2] = 0.0f;
    return 1;
}

int BmTalkAnimeVibrate::Update() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    float d[3] = {};
    CalcModifyValue(d);
    // Built from start, not from the current translation, so the offsets do not make the item
    // drift; a position set by others in the meantime is overwritten.
    item->State().SetTranslate({start.x + d[0], start.y + d[1], start.z, 1.0f});
    return 1;
}

int BmTalkAnimeVibrate::End() {
    if (BmTalkItem* item = Item())
        item->State().SetTranslate(start);
    return 1;
}
