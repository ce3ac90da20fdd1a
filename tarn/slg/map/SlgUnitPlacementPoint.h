#pragma once
// Unit placement points of the map: a user point (map object kind 40) becomes a sortie record
// of the battle, an NPC point (kind 41) a placed-unit entry, when the mission's tables use them.
// The entities themselves are not built; the map's objects register through these operations.
#include <cstdint>

struct SlgMapDataObject;
class SlgMapDataServer;

class SlgEnUserUnitPlacementPoint {
  public:
    // 1 when the point is handled (registered or deliberately unused), 0 on failure.
    static int RegisterPlacement(const SlgMapDataObject* object);
};

class SlgEnNpcUnitPlacementPoint {
  public:
    static int RegisterPlacement(const SlgMapDataObject* object);
};

// Every enabled object of kind 41 or 40, in table order, registers its placement.
void SlgRegisterPlacementPoints(SlgMapDataServer& server);
