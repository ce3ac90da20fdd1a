/*
 * Scales an item between the scale found at Start and an absolute goal. CalcModifyValue yields the
 * offset from start, which Update adds to the stored start scale, and the end of the run writes
 * the goal exactly.
 */
#include "tarn/script/talk/BmTalkAnimeScale.h"

#include "tarn/script/talk/BmTalkItem.h"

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
    // Unlike a move there is no keep marker: x and y are taken as given.
    goal = {x, y, start.z, 1.0f};
    return 1;
}

int BmTalkAnimeScale::CalcModifyValue(float* out) {
    return calcVectorChange(start, goal, out);
}

int BmTalkAnimeScale::Update() {
    BmTalkItem* item = Item();
    if (!item)
        return 0;
    if (!IsRunning()) {
        item->State().SetScale(goal);
        return 0;
    }
    // Zeroed so that a failed calculation would add nothing.
    float d[3] = {};
    CalcModifyValue(d);
    item->State().SetScale({start.x + d[0], start.y + d[1], start.z + d[2], 1.0f});
    return 1;
}
