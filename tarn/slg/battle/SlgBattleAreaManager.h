#pragma once
// The battle area manager: the mission's map database file, and the switching of the current
// battle area (0..4) on request. The map scene, the save slice, the entity server, the AI and
// the units are reached through hooks, since they live above the battle folder.
#include <cstdint>

// Opens the mission's map database file: nothing (0) when the mission has none; with the
// test-mission bit "test_mission_%03d.tpm" in "/test/mission/resource/map" first, else (or when
// that gives no id) "mission_%03d.tpm" in "/data/resource/map". A nonzero id is enabled.
using SlgMapFileCreator = uint64_t (*)(int32_t type, const char* directory, const char* file);
uint64_t SlgOpenMissionMapFile(int32_t mission, bool testMission, bool fileAbsent,
                               SlgMapFileCreator create = nullptr);

struct SlgAreaSceneHooks {
    // Sends the map scene an area status (0 stop, 0xcc00 start); 0 when it cannot be sent.
    int (*changeAreaStatus)(int32_t area, uint32_t status);
    int (*isBusy)();
    void (*abortArea)(int32_t area);
    // The switch is done: the save slice, the entity server, the AI and the units follow.
    void (*areaChanged)(int32_t area);
    // The area-switch packet to the other players (the hook decides whether one goes).
    void (*sendAreaPacket)(int32_t area);
    // A request while the local player's influence acts: its unit-system record keeps it.
    void (*storeLocalRequest)(int32_t area);
};

class SlgBattleAreaManager {
  public:
    static constexpr uint32_t kTag = 0x5341524D;  // "SARM"
    static constexpr uint32_t kStopRequested = 0x20000000;

    explicit SlgBattleAreaManager(const SlgAreaSceneHooks* hooks) : hooks_(hooks) {}

    // Areas outside 0..4 are ignored. A request for the current area while no switch is under
    // way is ignored unless the pending request holds area 0.
    void RequestArea(int32_t area);
    // One frame of the switching action.
    void UpdateSwitch();

    int32_t GetCurrentArea() const { return currentArea_; }
    int32_t GetNextArea() const { return nextArea_; }
    int32_t GetRequestedArea() const { return requestedArea_; }
    bool IsSwitching() const { return busy_; }
    // The switching action has ended after a stop request.
    bool IsSwitchingEnded() const { return ended_; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void SetSwitchLock(int32_t lock) { switchLock_ = lock; }

  private:
    const SlgAreaSceneHooks* hooks_;
    uint32_t flags_ = 0;
    int32_t switchLock_ = 0;
    int8_t currentArea_ = -1;
    int8_t nextArea_ = -1;
    int8_t requestedArea_ = -1;
    bool busy_ = false;
    bool ended_ = false;
    int32_t step_ = 0;
};
