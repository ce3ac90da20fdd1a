#pragma once
// The pool of laid mines of both sides (a task under the map scene). Each side has 80 slots,
// each with a fixed instance id (side 0: 1..80, side 1: 81..160) and a kind-52 map data object;
// area k owns slots 16k..16k+15, the upper eight for mines of type 4. The match leader decides
// every placement and removal and sends it to all (6/3, route 0); other members send requests
// to the leader (route 2).
#include <cstdint>

#include "tarn/framework/KdUnit.h"

struct SlgMapDataObject;
struct SlgNetCmdMine;
class SlgMapMineManager;

// Makes the visible mine of a laid record (the mine entity's owner installs it).
using SlgMapMineEntityCreate = void (*)(SlgMapMineManager* manager, int32_t instanceId,
                                        int32_t variant);
void SlgMapSetMineEntityCreate(SlgMapMineEntityCreate create);

class SlgMapMineManager : public KdUnit {
  public:
    static constexpr int32_t kSides = 2;
    static constexpr int32_t kSlots = 80;
    static constexpr int32_t kMineKind = 52;
    static constexpr uint32_t kOwnRecords = 0x1;
    static constexpr uint32_t kReady = 0x20000000;
    static constexpr uint32_t kFailed = 0x40000000;
    // The record's state word.
    static constexpr uint16_t kLaid = 0x1;
    static constexpr uint16_t kArmed = 0x4;
    static constexpr uint16_t kExploded = 0x100;

    explicit SlgMapMineManager(Task* parent);
    ~SlgMapMineManager() override;
    static SlgMapMineManager* GetInstance();
    void Kill() override;
    // Binds the database's records once, then stays.
    void Phase2Begin() override;

    // Records of its own for a map without a database file.
    void CreateMineObjects();
    void DestroyMineObjects();
    // The kind-52 objects of the data server whose side, slot and instance id match a slot.
    void BindMineObjects();

    // 0 when not ready, on a bad side, or (leader) without a free slot.
    int RequestPlaceMine(int32_t side, int32_t type, int32_t area, const float position[3],
                         int32_t rotation);
    int RequestRemoveMine(int32_t instanceId, bool plain);
    void ApplyMineCommand(const SlgNetCmdMine& packet);
    // A counted mine of the side went off: its count goes to the game information again.
    void NoteMineGone(int32_t side);
    // Makes the missing mine entities of an area's laid records.
    void SpawnAreaMines(int32_t area);

    uint32_t GetFlags() const { return flags_; }
    int32_t GetStep() const { return step_; }
    SlgMapDataObject* GetRecord(int32_t side, int32_t slot) const;
    static int32_t InstanceIdOf(int32_t side, int32_t slot) { return side * kSlots + slot + 1; }
    int32_t CountLaid(int32_t side) const;
    // The slot a placement would take; -1 when the group is full or has no records.
    int32_t FindFreeSlot(int32_t side, int32_t area, int32_t type) const;

  private:
    struct Slot {
        SlgMapDataObject* record;
        int32_t instanceId;
    };
    bool validSlot(int32_t side, int32_t slot) const {
        return side >= 0 && side < kSides && slot >= 0 && slot < kSlots && slots_[side];
    }
    int place(int32_t side, int32_t area, int32_t type, const float position[3], int32_t rotation);
    void remove(int32_t side, int32_t slot, int32_t action);
    void fill(int32_t side, int32_t slot, int32_t area, int32_t type, const float position[3],
              int32_t rotation);
    void spawn(int32_t side, int32_t slot);
    void send(int32_t route, int32_t action, int32_t side, int32_t area, int32_t slot, int32_t type,
              const float position[3], int32_t rotation);

    uint32_t flags_ = 0;
    int32_t step_ = 2;
    Slot* slots_[kSides] = {};
};
