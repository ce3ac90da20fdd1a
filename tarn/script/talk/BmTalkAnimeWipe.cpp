/*
 * Stores a timing and one value, while Update reports 0 on its first call.
 */
#include "tarn/script/talk/BmTalkAnimeWipe.h"

BmTalkAnimeWipe::BmTalkAnimeWipe() {
    SetTag("TAWI");
}

void BmTalkAnimeWipe::SetParam(uint8_t item, int32_t v, int32_t durationMs, int32_t curveNumber) {
    SetTiming(item, durationMs, curveNumber);
    value = v;
}

int BmTalkAnimeWipe::Update() {
    (void)Item();
    return 0;
}
