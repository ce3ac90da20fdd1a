/*
 * Turns an item to an absolute z angle, working in integer rotation units. Start copies the
 * current rotation and replaces the z goal, and Update adds the truncated offsets to the start
 * values.
 */
#include "tarn/script/talk/BmTalkAnimeRotate.h"

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/yq/YqLog.h"

BmTalkAnimeRotate::BmTalkAnimeRotate() {
    SetTag("TARO");
}

void BmTalkAnimeRotate::SetParam(uint8_t item, int32_t degrees, int32_t durationMs,
                                 int32_t curveNumber) {
    SetTiming(item, durationMs, curveNumber);
    angle = degrees;
}

int BmTalkAnimeRotate::Start() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    for (int i = 0; i < 4; ++i)
        start[i] = goal[i] = item->State().rotate[i];
    // 65536 / 360 is about 182.04445, so 90 degrees gives 16384. Nothing wraps the result: going
    // from 0 to 270 runs up through 49152 units, not the short way back.
    goal[2] = int32_t(float(angle) * 182.04445f);
    return 1;
}

int BmTalkAnimeRotate::CalcModifyValue(float* out) {
    if (!out) {
        YqPrintTagged(TagWord(), "[%s]!failed! translate is null", "CalcModifyValue");
        return 0;
    }
    float f = 0.0f;
    if (!CurveFraction(&f))
        return 0;
    // The offset is cut to whole units: a difference of 16384 at fraction 0.3 gives 4915. The
    // fourth component gets no offset.
    for (int i = 0; i < 3; ++i)
        out[i] = float(int32_t(float(goal[i] - start[i]) * f));
    return 1;
}

int BmTalkAnimeRotate::Update() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    if (!IsRunning()) {
        item->State().SetRotate(goal);
        return 0;
    }
    float d[3] = {};
    const int ok = CalcModifyValue(d);
    int32_t r[4] = {start[0], start[1], start[2], start[3]};
    for (int i = 0; ok && i < 3; ++i)
        r[i] += int32_t(d[i]);
    item->State().SetRotate(r);
    return 1;
}
