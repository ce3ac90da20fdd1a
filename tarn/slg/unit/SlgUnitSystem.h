#pragma once
// The units of the battle: attached units by unit id, the unit counter and the acting unit.
// Every call is null-tolerant: without a unit system units are found nowhere.
#include <cstdint>

class SlgUnit;

class SlgUnitSystem {
  public:
    static constexpr int32_t kMaxUnits = 256;

    static SlgUnitSystem* GetInstance();
    static SlgUnitSystem* Create();
    static void Destroy();

    // The next unit serial (the first unit gets 1).
    int32_t NextSerial() { return ++serial_; }
    // Gives the unit its id (owner player, influence, serial and member id) and keeps it; a unit
    // attached again keeps its place.
    int AttachUnit(SlgUnit* unit);
    void DetachUnit(SlgUnit* unit);
    SlgUnit* FindUnit(int32_t unitId) const;
    // The unit whose id is the battle slice's acting-unit id.
    SlgUnit* GetActingUnit() const;
    int32_t GetCount() const { return count_; }
    SlgUnit* GetUnit(int32_t i) const { return i >= 0 && i < count_ ? units_[i] : nullptr; }
    // Ends the operation of a unit (its operator's current unit is cleared).
    void EndOperation(SlgUnit* unit);

  private:
    SlgUnit* units_[kMaxUnits] = {};
    int32_t count_ = 0;
    int32_t serial_ = 0;
};

SlgUnit* SlgFindUnit(int32_t unitId);
// The unit id of a member of the owner player `player`, of `influence` and `serial`.
int32_t SlgMakeUnitId(int32_t player, int32_t influence, int32_t serial, int32_t memberId);
// The battle's per-frame unit step: every unit's frame step (its current state's frame begin).
void SlgUnitSystemFrameStep();
// Installs the per-frame unit step into the battle's frame.
void SlgUnitLink();
