#pragma once
// The scout server: one marker per unit of the battle, the sides that have discovered it, the
// sides that see it now, and sight between two units.
#include <cstdint>

class SlgScoutServer {
  public:
    static constexpr int32_t kMaxMarkers = 128;

    static SlgScoutServer* GetInstance();
    static SlgScoutServer* Create();
    static void Destroy();

    // The unit's marker (made once); null when the table is full.
    void* CreateMarker(int32_t unitId);
    void ReleaseMarker(int32_t unitId);
    int HasMarker(int32_t unitId) const { return find(unitId) >= 0; }
    // Discovery by side 0 or 1.
    void SetDiscovered(int32_t unitId, int32_t side, int on);
    int IsDiscovered(int32_t unitId, int32_t side) const;
    // Whether an enemy sees the unit now.
    void SetSeenByEnemy(int32_t unitId, int on);
    int IsSeenByEnemy(int32_t unitId) const;
    // Whether `viewer` cannot see `target` (a blocked pair).
    void SetBlocked(int32_t viewer, int32_t target, int on);
    int CanSee(int32_t viewer, int32_t target) const;
    int32_t GetValue(int32_t unitId) const;
    // The side switches: whether a side (0 or 1) scouts.
    void StartSide(int32_t side) {
        if (side == 0 || side == 1)
            sideActive[side] = 1;
    }
    void StopSide(int32_t side) {
        if (side == 0 || side == 1)
            sideActive[side] = 0;
    }
    int IsSideActive(int32_t side) const { return (side == 0 || side == 1) && sideActive[side]; }
    int32_t sideActive[2] = {0, 0};
    // The scouting mode bits and the current value the members share (4/0, 4/1).
    uint32_t modeBits = 0;
    int32_t currentValue = 0;
    // The current target the camera follows: a unit (-1 none), a map object (0 none) and a
    // third unit (-1 none), with the time it has been held.
    int32_t targetUnit = -1;
    int32_t targetObject = 0;
    int32_t thirdUnit = -1;
    float targetTime = 0.0f;
    void ClearTarget() {
        targetUnit = -1;
        targetTime = 0.0f;
    }
    void SetValue(int32_t unitId, int32_t value);

    // The strongholds as scouting points of their owner side.
    static constexpr int32_t kMaxStrongholds = 32;
    struct StrongholdPoint {
        int32_t instanceId;
        int32_t side;
        int32_t area;
        float position[4];
    };
    // Registers the point or updates its side, area and position; false when the table is full.
    bool SetStronghold(int32_t instanceId, int32_t side, int32_t area, const float position[4]);
    // Removes the point (0: all of them).
    void RemoveStronghold(int32_t instanceId);
    const StrongholdPoint* FindStronghold(int32_t instanceId) const;
    int32_t GetStrongholdCount() const { return strongholdCount_; }

  private:
    struct Marker {
        int32_t unitId;
        uint8_t discovered;
        uint8_t seen;
        int32_t value;
        int32_t blocked;  // the one target this viewer cannot see, -1 none
    };
    int32_t find(int32_t unitId) const;

    Marker markers_[kMaxMarkers] = {};
    int32_t count_ = 0;
    StrongholdPoint strongholds_[kMaxStrongholds] = {};
    int32_t strongholdCount_ = 0;
};

// Whether the unit is discovered by that side; with side -1, by a side hostile to it (the side
// other than its own, `unitSide`).
int SlgScoutIsUnitDiscovered(int32_t unitId, int32_t side, int32_t unitSide = -1);
// Makes the unit discovered by `side` (0 or 1); nothing without a scout server. The third and
// fourth arguments (the unit's side, a mode) are kept for the callers' form.
void SlgScoutDiscoverUnit(int32_t side, int32_t unitId, int32_t unitSide, int32_t mode);
// A stronghold as a scouting point of `side`, or its side and position updated; nothing
// without a scout server.
void SlgScoutSetStronghold(int32_t instanceId, int32_t side, int32_t area, float x, float y,
                           float z, float w);
// Removes that scouting point (0 removes all); nothing without a scout server.
void SlgScoutRemoveStronghold(int32_t instanceId);
