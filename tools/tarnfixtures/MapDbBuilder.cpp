#include "tools/tarnfixtures/MapDbBuilder.h"

#include <cstring>

namespace tarnfix {

namespace {

void putF32(Bytes& b, size_t at, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    putU32(b, at, u);
}

}  // namespace

Bytes mapDatabase(const MapDb& db) {
    Bytes records;
    for (const MapDbRecord& r : db.records) {
        const size_t at = records.size();
        records.resize(at + 64 + r.payload.size(), 0);
        records[at + 4] = uint8_t(r.payload.size());
        records[at + 5] = uint8_t(r.payload.size() >> 8);
        putU32(records, at + 8, uint32_t(r.instanceId));
        putU32(records, at + 12, uint32_t(r.entityId));
        records[at + 16] = uint8_t(r.sceneCode);
        records[at + 17] = uint8_t(r.area);
        records[at + 18] = uint8_t(r.target);
        records[at + 20] = uint8_t(r.stateFlags);
        records[at + 21] = uint8_t(r.stateFlags >> 8);
        for (int k = 0; k < 3; ++k) {
            putF32(records, at + 24 + 4 * size_t(k), r.position[k]);
            putU32(records, at + 36 + 4 * size_t(k), uint32_t(r.rotation[k]));
        }
        putU32(records, at + 60, uint32_t(r.mapObjectId));
        if (!r.payload.empty())
            std::memcpy(records.data() + at + 64, r.payload.data(), r.payload.size());
    }
    Bytes out(24 + 16, 0);
    std::memcpy(out.data(), "TSMP", 4);
    putU32(out, 4, uint32_t(16 + records.size()));
    putU32(out, 8, 24);
    out[24] = db.version;
    out[25] = db.revision;
    putU32(out, 28, uint32_t(records.size()));
    putU32(out, 32, uint32_t(db.instanceIdBase));
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

Bytes userPointRecord(int32_t placementId, int32_t startValue, int32_t characterId,
                      int32_t armsKind, int32_t vehicleId, int8_t influence) {
    Bytes b(32, 0);
    putU32(b, 0, uint32_t(placementId));
    putU32(b, 4, uint32_t(startValue));
    putU32(b, 8, uint32_t(characterId));
    putU32(b, 12, uint32_t(armsKind));
    putU32(b, 16, uint32_t(vehicleId));
    b[20] = uint8_t(influence);
    return b;
}

Bytes sampleMissionMap() {
    MapDb db;
    MapDbRecord soldier;
    soldier.instanceId = 101;
    soldier.mapObjectId = 40;
    soldier.position[0] = -20.0f;
    soldier.payload = userPointRecord(1, 0, 5, 16, -1, 0);
    MapDbRecord vehicle;
    vehicle.instanceId = 102;
    vehicle.mapObjectId = 40;
    vehicle.position[0] = 20.0f;
    vehicle.rotation[1] = 16384;
    vehicle.payload = userPointRecord(2, 0, -1, -1, 3, 0);
    // A neutral stronghold (map object type 4: stronghold id 1 in payload word 1, no owner in
    // byte 28) ahead of the points, and two pieces of static scenery (type 1) beside them.
    MapDbRecord stronghold;
    stronghold.instanceId = 103;
    stronghold.mapObjectId = 4;
    stronghold.target = 1;
    stronghold.position[2] = 40.0f;
    stronghold.payload.assign(32, 0);
    stronghold.payload[4] = 1;
    stronghold.payload[28] = 0xFF;
    MapDbRecord rock;
    rock.instanceId = 104;
    rock.mapObjectId = 1;
    rock.position[0] = -40.0f;
    rock.position[2] = 20.0f;
    rock.payload.assign(16, 0);
    MapDbRecord tree = rock;
    tree.instanceId = 105;
    tree.position[0] = 40.0f;
    // An intact sandbag wall (type 2, variant 0) beside the stronghold, turned along it.
    MapDbRecord wall;
    wall.instanceId = 106;
    wall.mapObjectId = 2;
    wall.position[0] = 8.0f;
    wall.position[2] = 40.0f;
    wall.rotation[1] = 16384;
    wall.payload.assign(16, 0);
    // The computer's soldier (an NPC point, type 41), fixed on the far side of the stronghold:
    // no member, arms kind 16, no vehicle, placement id 3, no unit type, start value 0, the
    // fixed flag (byte 124) for influence 1 (byte 125). Its AI block (payload 128) names unit
    // script 1 in each of its four slots.
    MapDbRecord enemy;
    enemy.instanceId = 107;
    enemy.mapObjectId = 41;
    enemy.position[0] = 20.0f;
    enemy.position[2] = 80.0f;
    enemy.rotation[1] = 32768;
    enemy.payload.assign(144, 0);
    putU32(enemy.payload, 0, uint32_t(-1));
    putU32(enemy.payload, 4, 16);
    putU32(enemy.payload, 8, uint32_t(-1));
    putU32(enemy.payload, 12, 3);
    putU32(enemy.payload, 16, uint32_t(-1));
    enemy.payload[124] = 1;
    enemy.payload[125] = 1;
    for (size_t slot = 0; slot < 4; ++slot)
        enemy.payload[128 + 8 + 2 * slot] = 1;
    db.records = {soldier, vehicle, stronghold, rock, tree, wall, enemy};
    return mapDatabase(db);
}

}  // namespace tarnfix
