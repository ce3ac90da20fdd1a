/*
 * Packs map records into the binary image of a map database and supplies the records of a small
 * sample mission. The point builders fill one payload or one record each, and mapDatabase alone
 * lays out the file. A caller can therefore take the sample MapDb, change its records and pack it
 * afterwards; sampleMissionMap packs it unchanged. Nothing is kept between calls.
 */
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
        // The record is addressed by offset because the next resize may move the bytes. That
        // resize also zero-fills, so header bytes with no field here, such as 6, 7 and 19, are 0.
        const size_t at = records.size();
        records.resize(at + 64 + r.payload.size(), 0);
        // The payload length has only 16 bits, low byte first, so a payload must stay below 65536
        // bytes.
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
    // The length at byte 4 covers the 16-byte block header and the records but not the chunk's own
    // 24 bytes; the one at byte 28 covers the records alone. The sample map's seven records take 7
    // * 64 + 288 = 736 bytes, so the two hold 752 and 736 in a file of 776.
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

MapDbRecord npcPointRecord(int32_t instanceId, int32_t placementId, float x, float z, int32_t yaw) {
    MapDbRecord r;
    r.instanceId = instanceId;
    r.mapObjectId = 41;
    r.position[0] = x;
    r.position[2] = z;
    r.rotation[1] = yaw;
    r.payload.assign(144, 0);
    putU32(r.payload, 0, uint32_t(-1));
    putU32(r.payload, 4, 16);
    putU32(r.payload, 8, uint32_t(-1));
    putU32(r.payload, 12, uint32_t(placementId));
    putU32(r.payload, 16, uint32_t(-1));
    r.payload[124] = 1;
    r.payload[125] = 1;
    // The slots lie two bytes apart, at 136, 138, 140 and 142, and the last one ends the 144-byte
    // payload exactly.
    for (size_t slot = 0; slot < 4; ++slot)
        r.payload[128 + 8 + 2 * slot] = 1;
    return r;
}

MapDb sampleMissionMapDb() {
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
    // The entity id stays 0 here and in the wall's record, so neither names its entity of the
    // sample area (10 and 8). A caller that wants the link sets it before packing, finding the
    // records by instance ids 103 and 106.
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
    // The copy brings the type, z and payload along; it needs its own instance id, or two records
    // would share 104.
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
    // The computer's soldier, fixed on the far side of the stronghold, facing the points.
    const MapDbRecord enemy = npcPointRecord(107, 3, 20.0f, 80.0f, 32768);
    db.records = {soldier, vehicle, stronghold, rock, tree, wall, enemy};
    return db;
}

Bytes sampleMissionMap() {
    return mapDatabase(sampleMissionMapDb());
}

}  // namespace tarnfix
