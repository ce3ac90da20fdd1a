#include "tarn/slg/map/SlgForceManager.h"

#include "tarn/yq/YqTag.h"

SlgForceManager::SlgForceManager(void* unitSystem, int32_t influence)
    : tag_(YqMakeTag("SFOM")), unitSystem_(unitSystem), influence_(influence) {}

int SlgForceManager::Add(SlgCollisionObject* unit, int32_t key, int32_t playerNo,
                         int32_t memberId) {
    if (!unit || count_ >= kMaxUnits)
        return 0;
    for (int32_t i = 0; i < count_; ++i)
        if (units_[i] == unit)
            return 0;
    int32_t at = 0;
    while (at < count_ && keys_[at] < key)
        ++at;
    for (int32_t i = count_; i > at; --i) {
        units_[i] = units_[i - 1];
        keys_[i] = keys_[i - 1];
        players_[i] = players_[i - 1];
        members_[i] = members_[i - 1];
    }
    units_[at] = unit;
    keys_[at] = key;
    players_[at] = playerNo;
    members_[at] = memberId;
    ++count_;
    return 1;
}

int SlgForceManager::Remove(const SlgCollisionObject* unit) {
    for (int32_t i = 0; i < count_; ++i) {
        if (units_[i] != unit)
            continue;
        for (int32_t j = i + 1; j < count_; ++j) {
            units_[j - 1] = units_[j];
            keys_[j - 1] = keys_[j];
            players_[j - 1] = players_[j];
            members_[j - 1] = members_[j];
        }
        --count_;
        units_[count_] = nullptr;
        return 1;
    }
    return 0;
}

SlgCollisionObject* SlgForceManager::FindPlayerUnit(int32_t playerNo, int32_t memberId) const {
    for (int32_t i = 0; i < count_; ++i)
        if (players_[i] == playerNo && members_[i] == memberId)
            return units_[i];
    return nullptr;
}
