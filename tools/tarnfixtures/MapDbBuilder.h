#pragma once
// Builder of tarn_psp map database files: a "TSMP" chunk (24-byte header) whose data block
// holds the version, revision, record-area length and instance id base, then the records back
// to back, each a 64-byte header and its payload.
#include <cstdint>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct MapDbRecord {
    int32_t instanceId = 1;
    int32_t entityId = 0;
    int8_t sceneCode = 1;
    int8_t area = 0;
    int8_t target = 0;
    uint16_t stateFlags = 0;
    float position[3] = {0, 0, 0};
    int32_t rotation[3] = {0, 0, 0};
    int32_t mapObjectId = -1;
    Bytes payload;
};

struct MapDb {
    uint8_t version = 4;
    uint8_t revision = 0;
    int32_t instanceIdBase = 1000;
    std::vector<MapDbRecord> records;
};

Bytes mapDatabase(const MapDb& db);

// The 32-byte record of a user unit placement point: placement id, start value, character id,
// arms kind, vehicle id and the influence byte at 20.
Bytes userPointRecord(int32_t placementId, int32_t startValue, int32_t characterId,
                      int32_t armsKind, int32_t vehicleId, int8_t influence);

// A computer soldier's NPC point (map object type 41), fixed for influence 1 (bytes 124, 125): no
// member, arms kind 16, no vehicle, no unit type, start value 0, and an AI block (payload 128)
// naming unit script 1 in each of its four slots; `yaw` turns it about the vertical.
MapDbRecord npcPointRecord(int32_t instanceId, int32_t placementId, float x, float z, int32_t yaw);

// The sample mission's map, all in area 0: two user placement points of influence 0, placement
// ids 1 and 2 (map object type 40), naming character 5 (arms kind 16) and vehicle 3 of the
// standing packages' fixed members; a neutral stronghold (type 4, stronghold id 1, target 1),
// two pieces of static scenery (type 1) and an intact sandbag wall (type 2) beside the
// stronghold, and the computer's soldier (instance 107, placement id 3) at (20, 80).
MapDb sampleMissionMapDb();
Bytes sampleMissionMap();

}  // namespace tarnfix
