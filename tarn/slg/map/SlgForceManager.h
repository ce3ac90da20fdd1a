#pragma once
// The unit list of one influence (tag "SFOM"): at most 80 units in ascending order of their
// order key, the newer unit first among equal keys. The list keeps each unit's key, owner player
// and member id as they were when it was added, so it answers without the unit classes.
#include <cstdint>

class SlgCollisionObject;

class SlgForceManager {
  public:
    static constexpr int32_t kMaxUnits = 80;

    SlgForceManager(void* unitSystem, int32_t influence);

    // 0 when the list is full or holds the unit already.
    int Add(SlgCollisionObject* unit, int32_t key, int32_t playerNo, int32_t memberId);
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
    uint32_t tag_;
    void* unitSystem_;
    int32_t influence_;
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
