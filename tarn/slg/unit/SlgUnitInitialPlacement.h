#pragma once
// The start placement of a battle (tag "SUIP"), decided once by the match leader: which unit
// placement records take part and which NPC character, NPC vehicle or army member fills each,
// within the limits every battle area sets per side and unit type, partly at random. The result
// is one member-table packet (2/7) sent to every member; slot i stands for record i. The packet
// has 150 slots for at most 151 records: record 150 is counted when placed but never marked,
// and members apply slots 0..79 only; every member reads the same packet.
#include <cstdint>

#include "tarn/slg/core/packet/SlgNetCmd.h"

struct BmPlacedUnit;

class SlgUnitInitialPlacement {
  public:
    static constexpr int32_t kMaxRecords = 151;
    static constexpr int32_t kAreas = 5;
    static constexpr int32_t kTypes = 10;
    struct Counter {
        int32_t maxTotal;
        int32_t usedTotal;
        int32_t limit[kTypes];
        int32_t used[kTypes];
    };

    // Runs every pass; the packet is then ready.
    SlgUnitInitialPlacement();
    virtual ~SlgUnitInitialPlacement();
    SlgUnitInitialPlacement(const SlgUnitInitialPlacement&) = delete;
    SlgUnitInitialPlacement& operator=(const SlgUnitInitialPlacement&) = delete;

    void Send();
    const SlgNetCmdMemberTable& GetPacket() const { return packet_; }
    uint32_t GetTag() const { return tag_; }
    int32_t GetAreaCount() const { return areaCount_; }
    const Counter& GetCounter(int32_t area, int32_t side) const { return counters_[area][side]; }

    int CanDeploy(int32_t area, int32_t side, int32_t type) const;
    int32_t GetSlotUnitType(int32_t i) const;
    int32_t GetMemberUnitType(int32_t memberId, int32_t influence) const;

  private:
    struct List;
    BmPlacedUnit* record(int32_t i) const;
    int isPlaced(int32_t i) const { return packet_.GetPresent(i); }
    int isOpen(int32_t i) const;
    int32_t areaOf(int32_t i) const;
    int32_t sideOf(int32_t i) const;
    int32_t typeOf(int32_t i) const;
    int32_t stanceOf(int32_t i) const;
    int32_t recordCount() const;
    void collectAreas();
    void initCounters();
    void deploy(int32_t i);
    void assignNpc(int32_t i, int32_t type);
    int isNpcCharValue(int32_t value) const;
    int isNpcVehicleId(int32_t id) const;
    int32_t npcTypeOf(int32_t charValue, int32_t vehicleId) const;
    int32_t missionByte(uint32_t at) const;
    void placeFixedRecords();
    void placeByAreaTurns();
    void placeFeatured();
    int tryPlaceFeatured(int strict);
    void placeStrongholdGarrisons();
    void placeRandomCount();
    // The open stance-0 records of the area with a type, by side and type.
    void collectCandidates(int32_t area, List* lists) const;
    void fillAreaKindTargets(int32_t area);
    void fillAreaRandomKinds(int32_t area);
    void hideUndrawn(int32_t stance);

    uint32_t tag_;
    int32_t words_[2] = {0, 0};
    SlgNetCmdMemberTable packet_;
    int8_t areaCount_ = 0;
    int8_t areas_[kAreas] = {-1, -1, -1, -1, -1};
    Counter counters_[kAreas][2] = {};
};

// The member side of packet 2/7: the marked slots among 0..79 go into the placement records of
// the same index, which become enabled; then the battle's placement-received flag is set.
void SlgApplyMemberTable(const SlgNetCmdMemberTable* packet);
