/*
 * Ties a battle player to an influence; number, side and country are read through that pointer, so
 * they fall back to -1 or 0 while it is null.
 */
#include "tarn/gameinfo/BmSlgPlayer.h"

#include "tarn/gameinfo/BmGameInfo.h"

void BmSlgPlayer::Reset() {
    groupRecord = BmUnitGroupSave{};
    slot = -1;
    controller = 0;
    influence = nullptr;
    commandPoints = 0;
    memberId = -1;
    reserved = -1;
    operatedUnitId = -1;
    openingByte = 0;
    handicapLevel = 0;
}

void BmSlgPlayer::Setup(int8_t s, int8_t inf) {
    BmInfluenceInfo* entry = BmGetInfluenceInfo(inf);
    // An unknown or unbound influence leaves the player exactly as it was, and OnSetup is not
    // called.
    if (!entry || !entry->bound)
        return;
    slot = s;
    controller = 0;
    influence = entry;
    commandPoints = 0;
    memberId = -1;
    openingByte = 0;
    group.Bind(&groupRecord, entry);
    OnSetup();
}

void BmSlgPlayer::Release() {
    // Only these three fields are cleared; memberId and commandPoints keep their values until the
    // next Setup or Reset.
    slot = -1;
    controller = 0;
    influence = nullptr;
}

int8_t BmSlgPlayer::GetInfluence() const {
    return influence ? influence->number : -1;
}

int8_t BmSlgPlayer::GetSide() const {
    return influence ? influence->side : -1;
}

int32_t BmSlgPlayer::GetCountryId() const {
    return influence ? influence->GetCountryId() : 0;
}

BmSlgPlayer* BmGetSlgPlayer(int8_t slot) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->GetPlayer(slot) : nullptr;
}
