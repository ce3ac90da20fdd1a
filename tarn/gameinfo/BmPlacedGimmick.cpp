/*
 * Fills one placed gimmick entry from a map record, copying bytes 64 to 95 so that the entry does
 * not depend on the record afterwards.
 */
#include "tarn/gameinfo/BmPlacedGimmick.h"

#include <cstring>

#include "tarn/gameinfo/BmGameInfoEntries.h"

void BmPlacedGimmick::Reset() {
    std::memset(data, 0, sizeof(data));
    position[0] = position[1] = position[2] = 0.0f;
    position[3] = 1.0f;
    for (int32_t& r : rotation)
        r = 0;
    assignWord = -1;
    assignByte = -1;
    extra[0] = extra[1] = -1;
    flags = 0;
    kind = -1;
}

void BmPlacedGimmick::Set(const uint8_t* r) {
    if (!r || BmRd32(r, 4) == 0)
        return;
    std::memcpy(data, r + 64, sizeof(data));
    for (uint32_t i = 0; i < 3; ++i) {
        position[i] = BmRdF(r, 24 + 4 * i);
        rotation[i] = BmRd32(r, 36 + 4 * i);
    }
    position[3] = 0.0f;
    rotation[3] = 0;
    // The assignment goes back to -1 and flag bit 1 is cleared, but extra keeps whatever Reset or
    // a later writer left.
    assignWord = -1;
    assignByte = -1;
    flags = 1;
    kind = BmRd8(r, 17);
}
