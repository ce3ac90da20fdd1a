#include "tarn/script/talk/BmTalkAnimeScale.h"

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/yq/YqLog.h"

BmTalkAnimeScale::BmTalkAnimeScale() {
    SetTag("TASC");
}

void BmTalkAnimeScale::SetParam(uint8_t item, float sx, float sy, int32_t durationMs,
                                int32_t curveNumber) {
    SetTiming(item, durationMs, curveNumber);
    x = sx;
    y = sy;
}

int BmTalkAnimeScale::Start() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    start = item->State().scale;
    goal = {x, y, start.z, 1.0f};
    return 1;
}

int BmTalkAnimeScale::CalcModifyValue(float* out) {
    if (!out) {
        YqPrintTagged(TagWord(), "[%s]!failed! translate is null", "CalcModifyValue");
        return 0;
    }
    float f = 0.0f;
    if (!CurveFraction(&f))
        return 0;
    out[0] = (goal.x - start.x) * f;
    out[1] = (goal.y - start.y) * f;
    out[2] = (goal.z - start.z) * f;
    return 1;
}

int BmTalkAnimeScale::Update() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    if (!IsRunning()) {
        item->State().SetScale(goal);
        return 0;
    }
    float d[3] = {};
    CalcModifyValue(d);
    item->State().SetScale({start.x + d[0], start.y + d[1], start.z + d[2], 1.0f});
    return 1;
}
