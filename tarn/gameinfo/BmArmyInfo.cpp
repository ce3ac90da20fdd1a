#include "tarn/gameinfo/BmArmyInfo.h"

#include <algorithm>
#include <cstring>

void BmArmyInfo::Init(uint8_t* slice) {
    save_ = slice;
    classRecord_ = nullptr;
    if (save_)
        std::memset(save_, 0, kBmArmySaveSize);
    group_.Bind(save_ ? reinterpret_cast<BmUnitGroupSave*>(save_ + kBmArmyUnitGroup) : nullptr,
                this);
}

void BmArmyInfo::Term() {
    group_.Unbind();
    classRecord_ = nullptr;
    save_ = nullptr;
}

int BmArmyInfo::Save(BmSaveStream*) {
    return save_ ? 1 : 0;
}

int BmArmyInfo::Load(BmSaveStream*) {
    return save_ ? 1 : 0;
}

void BmArmyInfo::SetClassRecord(const uint8_t* record) {
    classRecord_ = record;
    if (record) {
        int32_t money;
        std::memcpy(&money, record, 4);
        SetMoney(std::min(money, kBmMoneyMax));
    }
}

int32_t BmArmyInfo::GetMoney() const {
    int32_t v = 0;
    if (save_)
        std::memcpy(&v, save_ + kBmArmyMoney, 4);
    return v;
}

void BmArmyInfo::SetMoney(int32_t value) {
    if (save_)
        std::memcpy(save_ + kBmArmyMoney, &value, 4);
}
