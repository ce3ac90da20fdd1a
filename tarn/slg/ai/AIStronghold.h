#pragma once
// The stronghold AI of a force ("ASSH"): when its group starts it, it brings a reserve member
// of the force's player onto the map at the stronghold, shows the stronghold's area first,
// and tells the other machines and the battle interface.
#include <cstddef>
#include <cstdint>

#include "tarn/framework/Task.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/core/network/NetworkPacket.h"

struct BmStrongholdEntry;

// The reinforcement packet (category 2, id 32) the force's new unit is sent with.
struct AIReinforcePacket {
    SlgNetCmdHeader header;
    uint8_t pad8[8];
    float position[4];
    float facing[4];
    int32_t typeId;
    int8_t player;
    int8_t area;
    uint8_t serial;
    uint8_t unitNumber;
    int32_t lookupMode;
    int32_t character;
    int32_t vehicle;
    uint8_t pad[12];
};
static_assert(sizeof(AIReinforcePacket) == 80);
static_assert(
    offsetof(AIReinforcePacket, position) == 16 && offsetof(AIReinforcePacket, facing) == 32 &&
    offsetof(AIReinforcePacket, typeId) == 48 && offsetof(AIReinforcePacket, player) == 52 &&
    offsetof(AIReinforcePacket, area) == 53 && offsetof(AIReinforcePacket, serial) == 54 &&
    offsetof(AIReinforcePacket, lookupMode) == 56 && offsetof(AIReinforcePacket, character) == 60 &&
    offsetof(AIReinforcePacket, vehicle) == 64);

class AIStronghold : public Task {
  public:
    static constexpr uint32_t kFailed = 0x40000000u;
    static constexpr uint32_t kBusy = 0x80000000u;

    AIStronghold(Task* parent, int32_t objectId);

    void Phase2Begin() override { Update(); }
    void Update();

    int CanReinforce();
    int Start();
    int IsIdle() const { return !(status_ & kBusy); }
    int32_t GetScore();

    uint32_t GetStatus() const { return status_; }
    int32_t GetObjectId() const { return objectId_; }
    int32_t GetStep() const { return step_; }
    int32_t GetArea() const { return area_; }
    int32_t GetCreatedUnit() const { return unit_; }
    int32_t acted = 0;

  private:
    void sendPacket();

    uint32_t status_ = 0;
    int32_t step_ = 0;
    int32_t objectId_ = 0;
    int32_t isStronghold_ = 0;
    AISystemStronghold info_;
    BmStrongholdEntry* entry_ = nullptr;
    int8_t area_ = -1;
    int32_t character_ = -1;
    int32_t vehicle_ = -1;
    int32_t typeId_ = -1;
    int32_t unit_ = -1;
};
