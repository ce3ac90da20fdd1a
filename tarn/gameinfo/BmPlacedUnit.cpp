/*
 * Copies a map placement record into a unit entry, links the entry to its slot's AI parameters and
 * answers queries from the copied bytes.
 */
#include "tarn/gameinfo/BmPlacedUnit.h"

#include <cstring>

#include "tarn/gameinfo/BmGameInfo.h"

void BmPlacedUnit::Reset() {
    std::memset(data, 0, sizeof(data));
    position[0] = position[1] = position[2] = position[3] = 0.0f;
    ai = nullptr;
    assign[0] = assign[1] = assign[2] = -1;
    flags = 0;
    kind = -1;
}

void BmPlacedUnit::Set(const uint8_t* r, int32_t slot) {
    if (!r || BmRd32(r, 4) == 0)
        return;
    std::memcpy(data, r + 64, sizeof(data));
    for (uint32_t i = 0; i < 3; ++i)
        position[i] = BmRdF(r, 24 + 4 * i);
    position[3] = 0.0f;
    assign[0] = assign[1] = assign[2] = -1;
    flags = 1;
    kind = BmRd8(r, 17);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // With a slot outside 0..149, or without battle information, the unit still becomes valid but
    // ai keeps its earlier value, which is null after Reset.
    if (slg && slot >= 0 && slot < 150) {
        ai = &slg->aiUnitParams[slot];
        ai->Create(r + 192);
    }
}

int8_t BmPlacedUnit::GetSide() const {
    const BmInfluenceInfo* info = BmGetInfluenceInfo(static_cast<int8_t>(data[125]));
    return info ? info->side : -1;
}

int32_t BmPlacedUnit::GetValue() const {
    return flags & 8 ? 0 : BmRd32(data, 20);
}

int32_t BmPlacedUnit::GetPlacementId() const {
    return BmRd32(data, 12);
}

int BmPlacedUnit::GetHeading(int32_t index, int32_t out[3]) const {
    if (index < 0 || index > 7)
        return 0;
    // Each axis has its own run of eight floats, 32 bytes apart: heading 2 is read from bytes 36,
    // 68 and 100 of data.
    for (uint32_t i = 0; i < 3; ++i)
        out[i] = BmDegreesToAngle(BmRdF(data, 28 + 32 * i + 4 * static_cast<uint32_t>(index)));
    return 1;
}
