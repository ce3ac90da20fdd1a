/*
 * Keeps one influence's units in four parallel arrays sorted by key, and its squads' slot tables.
 * Add opens a gap at the same index in all four arrays and Remove closes it, so an index means one
 * unit throughout, which the Find methods rely on. A unit whose key changes later keeps its place
 * until it is removed and added again. Squad slots are separate from the unit list: Remove leaves
 * them as they are.
 */
#include "tarn/slg/map/SlgForceManager.h"

#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/yq/YqTag.h"

SlgForceManager::SlgForceManager(void* unitSystem, int32_t influence)
    : tag_(YqMakeTag("SFOM")), unitSystem_(unitSystem), influence_(influence) {
    for (Squad& s : squads_) {
        for (int32_t& v : s.slot)
            v = -1;
        s.lastSlot = 0;
    }
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // Five player numbers are tried for four places, so the count has to end the loop too; without
    // game info the list stays empty.
    for (int8_t i = 0; slg && i < 5 && playerCount_ < 4; ++i) {
        BmSlgPlayer* p = slg->GetPlayer(i);
        if (p && p->IsInUse() && p->GetInfluence() == influence)
            forcePlayers_[playerCount_++] = p;
    }
}

SlgCollisionObject* SlgForceManager::FindUnit(int32_t memberId) const {
    for (int32_t i = 0; i < count_; ++i)
        if (members_[i] == memberId)
            return units_[i];
    return nullptr;
}

int32_t SlgForceManager::AssignSquadSlot(int32_t squad, int32_t value) {
    if (squad < 0 || squad >= kSquads)
        return -1;
    Squad& s = squads_[squad];
    for (int32_t i = 0; i < kSquadSlots; ++i)
        if (s.slot[i] == value)
            return i;
    // Slots 1..9 from the one after the last handed out; slot 0 is never handed out.
    for (int32_t n = 0; n < kSquadSlots - 1; ++n) {
        // The modulo wraps 9 back to 1: with lastSlot 3 the search runs 4..9, then 1..3; with
        // lastSlot 9 it starts at 1 + 9 % 9 = 1.
        const int32_t i = 1 + (s.lastSlot + n) % (kSquadSlots - 1);
        if (s.slot[i] == -1) {
            s.slot[i] = value;
            s.lastSlot = static_cast<uint8_t>(i);
            return i;
        }
    }
    return -1;
}

// Overwrites the slot without looking for the value elsewhere and leaves lastSlot alone; this is
// the way a value gets into slot 0.
void SlgForceManager::SetSquadSlot(int32_t squad, int32_t value, int32_t index) {
    if (squad >= 0 && squad < kSquads && index >= 0 && index < kSquadSlots)
        squads_[squad].slot[index] = value;
}

void SlgForceManager::ClearSquadValue(int32_t squad, int32_t value) {
    if (squad < 0 || squad >= kSquads)
        return;
    for (int32_t& v : squads_[squad].slot)
        if (v == value) {
            v = -1;
            return;
        }
}

int SlgForceManager::Add(SlgCollisionObject* unit, int32_t key, int32_t playerNo,
                         int32_t memberId) {
    if (!unit || count_ >= kMaxUnits)
        return 0;
    for (int32_t i = 0; i < count_; ++i)
        if (units_[i] == unit)
            return 0;
    int32_t at = 0;
    // Before the first greater key: equal keys keep the order they were added in.
    while (at < count_ && keys_[at] <= key)
        ++at;
    // Moves from the end down so no entry is overwritten before it is copied: adding key 20 to 10,
    // 20, 30 gives at = 2, and 30 moves to index 3.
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
