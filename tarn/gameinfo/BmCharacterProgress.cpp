/*
 * Holds one static table of progress records indexed by id and hands out pointers into it, so a
 * caller's changes land in the table itself. Both bulk operations write the four state bytes
 * through one helper.
 */
#include "tarn/gameinfo/BmCharacterProgress.h"

namespace {

BmCharacterProgress g_records[kBmCharacterProgressCount] = {};

void setState(BmCharacterProgress& r, uint8_t a, uint8_t b) {
    r.state[0] = a;
    r.state[1] = b;
    r.state[2] = a;
    r.state[3] = b;
}

}  // namespace

BmCharacterProgress* BmGetCharacterProgress(int32_t id) {
    return id >= 0 && id < kBmCharacterProgressCount ? &g_records[id] : nullptr;
}

void ResetCharacterProgress() {
    for (BmCharacterProgress& r : g_records) {
        r.count = 0;
        setState(r, 0, 255);
    }
}

void RaiseCharacterProgress(const uint16_t* ids, int32_t n) {
    // Id 0 ends the list, so record 0 is not raised here.
    for (int32_t i = 0; ids && i < n && ids[i]; ++i) {
        BmCharacterProgress* r = BmGetCharacterProgress(ids[i]);
        if (!r)
            continue;
        r->mark |= 0x2u;
        // A count of 99 stays 99.
        if (r->count < kBmCharacterProgressMaxCount)
            ++r->count;
        if (r->count < 0)
            r->count = 0;
        setState(*r, 1, 0);
    }
}
