#include "tarn/gameinfo/BmSlgGameInfo.h"

#include <cstring>

#include "tarn/framework/KdCollisionServer.h"
#include "tarn/gameinfo/BmOrderBits.h"

void BmUnitGroup::Bind(BmUnitGroupSave* save, void* owner) {
    save_ = save;
    owner_ = owner;
    Reset();
}

void BmUnitGroup::Unbind() {
    save_ = nullptr;
}

void BmUnitGroup::Reset() {
    if (!save_)
        return;
    save_->learnedOrders = 0;
    ClearClassBonus();
}

int BmUnitGroup::IsOrderLearned(int32_t order) const {
    return save_ && (save_->learnedOrders & BmOrderBit(order)) != 0;
}

void BmUnitGroup::LearnOrder(int32_t order) {
    if (save_)
        save_->learnedOrders |= BmOrderBit(order);
}

float BmUnitGroup::GetClassBonus(int32_t classKey, int32_t parameter) const {
    if (!save_ || save_->bonusParameter == -1 || save_->classKey != classKey ||
        save_->bonusParameter != parameter)
        return 0.0f;
    return static_cast<float>(save_->bonusValue);
}

void BmUnitGroup::ClearClassBonus() {
    if (!save_)
        return;
    save_->bonusParameter = -1;
    save_->bonusValue = 0;
    save_->classKey = -1;
}

namespace {

void put32(uint8_t* s, uint32_t at, int32_t v) {
    std::memcpy(s + at, &v, 4);
}

void put16(uint8_t* s, uint32_t at, int16_t v) {
    std::memcpy(s + at, &v, 2);
}

// The words a battle start writes: reserved 0 and 28 (-1), turn 0, no active phase, no acting
// unit, reserved 24 (0), no player influence, member scale 1.
void writeBattleStart(uint8_t* s) {
    put32(s, 0, -1);
    put32(s, 4, 0);
    s[12] = 0xFF;
    put32(s, 16, -1);
    put32(s, 24, 0);
    put32(s, 28, -1);
    s[32] = 0xFF;
    const float one = 1.0f;
    std::memcpy(s + 64, &one, 4);
}

}  // namespace

namespace {
// The collision server's debug drawing shows the group the battle settings name.
int32_t battleCollisionDebugGroup() {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    return slg ? slg->collisionDebugGroup : -1;
}
}  // namespace

void BmSlgGameInfo::Init(uint8_t* slice) {
    KdCollisionServer::SetDebugGroupSource(&battleCollisionDebugGroup);
    save_ = slice;
    testMission = 0;
    ruleSuppress = 0;
    missionId = -1;
    turnNumber = 0;
    detailedInfoByte = 0;
    placedUnitCount = 0;
    battleInfo.Reset();
    unitCommon = nullptr;
    resultCommon = nullptr;
    for (const uint8_t*& t : placementUnitTypes)
        t = nullptr;
    for (auto& pair : buddyPairs)
        pair[0] = pair[1] = 0.0f;
    for (BmSlgPlayer& p : players)
        p = BmSlgPlayer{};
    if (!save_)
        return;
    std::memset(save_, 0, kBmSlgSaveSize);
    writeBattleStart(save_);
    put32(save_, 8, -1);
    put16(save_, 20, -1);
    put16(save_, 34, -1);
}

void BmSlgGameInfo::StartBattle() {
    turnNumber = 0;
    if (save_)
        writeBattleStart(save_);
}

void BmSlgGameInfo::EndBattle() {
    if (save_)
        std::memcpy(save_ + 34, save_ + 20, 2);
}

void BmSlgGameInfo::SetMissionId(int32_t id) {
    if (id == -1) {
        missionId = -1;
        if (save_)
            put16(save_, 20, -1);
        battleInfo.UnbindDetailedInfo();
        battleInfo.Clear();
        return;
    }
    missionId = id;
    if (save_)
        put16(save_, 20, static_cast<int16_t>(id));
}

void BmSlgGameInfo::Term() {
    KdCollisionServer::SetDebugGroupSource(nullptr);
    battleInfo.UnbindDetailedInfo();
    battleInfo.Reset();
    unitCommon = nullptr;
    slgRecord = nullptr;
    resultCommon = nullptr;
    for (const uint8_t*& t : placementUnitTypes)
        t = nullptr;
    save_ = nullptr;
    for (BmSlgPlayer& p : players)
        p = BmSlgPlayer{};
}

int BmSlgGameInfo::Save(BmSaveStream*) {
    return save_ ? 1 : 0;
}

int BmSlgGameInfo::Load(BmSaveStream*) {
    return save_ ? 1 : 0;
}

float BmSlgGameInfo::GetMovementScale() const {
    float v = 0.0f;
    if (save_)
        std::memcpy(&v, save_ + 64, 4);
    return v;
}

int BmSlgGameInfo::IsPlacedUnit(int32_t id) const {
    for (int32_t i = 0; i < placedUnitCount && i < 64; ++i)
        if (placedUnitIds[i] == id)
            return 1;
    return 0;
}

void BmSlgGameInfo::NotifyPlayersA() {
    for (BmSlgPlayer& p : players)
        if (p.state != -1)
            p.OnNotifyA();
}

void BmSlgGameInfo::NotifyPlayersB() {
    for (BmSlgPlayer& p : players)
        if (p.state != -1)
            p.OnNotifyB();
}

void BmSlgGameInfo::NotifyPlayersC() {
    for (BmSlgPlayer& p : players)
        if (p.state != -1)
            p.OnNotifyC();
}
