#pragma once
// Unit placement points of the map: invisible entities that say where units start a battle. A
// user point (map object kind 40) becomes a sortie record of the battle, an NPC point (kind 41) a
// placed-unit entry, when the mission's tables use them. Each entity turns its blocks into its
// map data object, registers it and stays dormant; a map loaded from a database file registers
// its objects of those kinds through the same operations.
#include <cstdint>

#include "tarn/slg/map/SlgMapEntityBase.h"

struct SlgMapDataObject;
class SlgMapDataServer;

class SlgUnitPlacementPoint : public SlgMapEntityOnEntity {
  public:
    static constexpr uint32_t kRegistered = 0x20000000;
    static constexpr uint32_t kError = 0x40000000;
    static constexpr int32_t kParentKilled = 5012;

    // A parameter block copied into the payload: its index and size.
    struct Block {
        uint32_t index;
        uint32_t size;
    };

    uint32_t GetObjectFlags() const { return objectFlags_; }

  protected:
    // The construction both kinds share: the data object of map object `kind` with
    // `payloadSize` bytes, filled from block 0's placement and the `blocks`, then registered.
    SlgUnitPlacementPoint(Task* parent, const char* name, uint32_t tag, int32_t kind,
                          int32_t payloadSize, const Block* blocks, int32_t count,
                          int (*registerPlacement)(const SlgMapDataObject*));

  private:
    uint32_t objectFlags_ = 0;
};

class SlgEnUserUnitPlacementPoint : public SlgUnitPlacementPoint {
  public:
    explicit SlgEnUserUnitPlacementPoint(Task* parent);
    static KdEntity* Create(Task* parent);
    // 1 when the point is handled (registered or deliberately unused), 0 on failure.
    static int RegisterPlacement(const SlgMapDataObject* object);
};

class SlgEnNpcUnitPlacementPoint : public SlgUnitPlacementPoint {
  public:
    explicit SlgEnNpcUnitPlacementPoint(Task* parent);
    static KdEntity* Create(Task* parent);
    static int RegisterPlacement(const SlgMapDataObject* object);
};

// Every enabled object of kind 41 or 40, in table order, registers its placement.
void SlgRegisterPlacementPoints(SlgMapDataServer& server);
