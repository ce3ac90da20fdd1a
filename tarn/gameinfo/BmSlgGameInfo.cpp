#include "tarn/gameinfo/BmSlgGameInfo.h"

#include <cstring>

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

void BmSlgGameInfo::Init(uint8_t* slice) {
    save_ = slice;
    if (save_)
        std::memset(save_, 0, kBmSlgSaveSize);
    testMission = 0;
    ruleSuppress = 0;
    missionId = -1;
    for (BmSlgPlayer& p : players)
        p = BmSlgPlayer{};
}

void BmSlgGameInfo::Term() {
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
