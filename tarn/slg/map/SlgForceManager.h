#pragma once
// The force manager of one influence (tag "SFOM"): its players, five squads of ten slots, and
// at most 80 units in ascending order of their order key, equal keys in the order added. The list
// keeps each unit's key, owner player and member id as they were when it was added, so it answers
// without the unit classes.
#include <cstdint>

class BmSlgPlayer;
class SlgCollisionObject;

class SlgForceManager {
  public:
    static constexpr int32_t kMaxUnits = 80;

    static constexpr int32_t kSquads = 5;
    static constexpr int32_t kSquadSlots = 10;

    SlgForceManager(void* unitSystem, int32_t influence);

    // 0 when the list is full or holds the unit already; a unit goes before the first listed
    // unit of a greater key.
    int Add(SlgCollisionObject* unit, int32_t key, int32_t playerNo, int32_t memberId);
    int AddUnit(SlgCollisionObject* unit, int32_t key, int32_t playerNo, int32_t memberId) {
        return Add(unit, key, playerNo, memberId);
    }
    int RemoveUnit(const SlgCollisionObject* unit) { return Remove(unit); }
    // The active players of the influence, in player order (at most 4); null past them.
    BmSlgPlayer* GetPlayer(int32_t i) const { return i >= 0 && i < 4 ? forcePlayers_[i] : nullptr; }
    int32_t GetPlayerCount() const { return playerCount_; }
    SlgCollisionObject* FindUnit(int32_t memberId) const;
    // Squad slots: the slot of `value` (found, or the next free one after the last handed out,
    // over slots 1..9); -1 when none is free or the squad is not 0..4.
    int32_t AssignSquadSlot(int32_t squad, int32_t value);
    void SetSquadSlot(int32_t squad, int32_t value, int32_t index);
    void ClearSquadValue(int32_t squad, int32_t value);
    int32_t GetSquadSlot(int32_t squad, int32_t index) const {
        return squad >= 0 && squad < kSquads && index >= 0 && index < kSquadSlots
                   ? squads_[squad].slot[index]
                   : -1;
    }
    // 0 when the unit is not in the list.
    int Remove(const SlgCollisionObject* unit);
    SlgCollisionObject* FindPlayerUnit(int32_t playerNo, int32_t memberId) const;
    int32_t GetCount() const { return count_; }
    SlgCollisionObject* GetUnit(int32_t i) const {
        return i >= 0 && i < count_ ? units_[i] : nullptr;
    }
    SlgCollisionObject* const* GetUnits() const { return units_; }
    int32_t GetInfluence() const { return influence_; }
    void* GetUnitSystem() const { return unitSystem_; }
    uint32_t GetTag() const { return tag_; }

  private:
    struct Squad {
        int32_t slot[kSquadSlots];
        uint8_t lastSlot;
    };
    uint32_t tag_;
    void* unitSystem_;
    int32_t influence_;
    Squad squads_[kSquads];
    BmSlgPlayer* forcePlayers_[4] = {};
    uint8_t playerCount_ = 0;
    int32_t count_ = 0;
    SlgCollisionObject* units_[kMaxUnits] = {};
    int32_t keys_[kMaxUnits] = {};
    int32_t players_[kMaxUnits] = {};
    int32_t members_[kMaxUnits] = {};
};
using SlgInfluenceUnitList = SlgForceManager;

// The battle services the unit system owns and steps once per active frame: items on the map
// and unit control. Neither carries work of its own yet; each counts its steps.
class SlgItemService {
  public:
    void Update() { ++steps_; }
    int32_t GetSteps() const { return steps_; }

  private:
    int32_t steps_ = 0;
};

class SlgControlService {
  public:
    explicit SlgControlService(void* unitSystem) : unitSystem_(unitSystem) {}
    void Update() { ++steps_; }
    int32_t GetSteps() const { return steps_; }
    void* GetUnitSystem() const { return unitSystem_; }

  private:
    void* unitSystem_;
    int32_t steps_ = 0;
};
