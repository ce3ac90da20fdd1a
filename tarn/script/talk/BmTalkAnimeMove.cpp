/*
 * Slides an item from where it stands at Start to a goal resolved at the same moment. Update
 * writes start plus the offset from CalcModifyValue, so the path does not depend on the previous
 * update's result.
 */
#include "tarn/script/talk/BmTalkAnimeMove.h"

#include "tarn/script/talk/BmTalkItem.h"
#include "tarn/script/talk/BmTalkTypes.h"

BmTalkAnimeMove::BmTalkAnimeMove() {
    SetTag("TAMO");
}

void BmTalkAnimeMove::SetParam(uint8_t item, int32_t px, int32_t py, int32_t durationMs,
                               int32_t curveNumber) {
    SetTiming(item, durationMs, curveNumber);
    x = px;
    y = py;
}

int BmTalkAnimeMove::Start() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    start = item->State().translate;
    // The keep marker is resolved here, not in SetParam, so a kept coordinate is the one the item
    // has when the run begins.
    goal = {x == kTalkValueKeep ? start.x : float(x), y == kTalkValueKeep ? start.y : float(y),
            start.z, 1.0f};
    return 1;
}

int BmTalkAnimeMove::CalcModifyValue(float* out) {
    return calcVectorChange(start, goal, out);
}

int BmTalkAnimeMove::Update() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    if (!IsRunning()) {
        item->State().SetTranslate(goal);
        return 0;
    }
    float d[3] = {};
    const int ok = CalcModifyValue(d);
    SvVector v = start;
    if (ok) {
        v.x += d[0];
        v.y += d[1];
        v.z += d[2];
    }
    // On a failed calculation v is still the start position, and the 0 is passed on to the caller.
    item->State().SetTranslate(v);
    return ok;
}
