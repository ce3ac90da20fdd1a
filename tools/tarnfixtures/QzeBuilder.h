#pragma once
// Builder of tarn_psp data packages (".qze"): a "QZEN" chunk holding a "QZEC" chunk whose own
// data is the root record, the record table of typed items, the records and their texts, with
// a "POF0" table listing every pointer word. Records are written from readable lists.
// Tool module; it may use tarn/sv (chunk layout) and platform/mem.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

struct QzeRecord {
    std::string type;  // type name of the item
    Bytes data;        // the record's bytes
    // Texts the record names: the word at the offset becomes a pointer to the text.
    std::vector<std::pair<uint32_t, std::string>> texts;
    // Words that point into the record itself: {word offset, target offset}.
    std::vector<std::pair<uint32_t, uint32_t>> selfPointers;
};

// A record of `size` zero bytes with fields set through the helpers below.
class QzeRecordBuilder {
  public:
    QzeRecordBuilder(std::string type, size_t size) {
        rec_.type = std::move(type), rec_.data.resize(size);
    }
    QzeRecordBuilder& i32(uint32_t offset, int32_t v);
    QzeRecordBuilder& i16(uint32_t offset, int16_t v);
    QzeRecordBuilder& i8(uint32_t offset, int8_t v);
    QzeRecordBuilder& f32(uint32_t offset, float v);
    QzeRecordBuilder& text(uint32_t offset, std::string s);
    QzeRecord build() const { return rec_; }
    operator QzeRecord() const { return rec_; }

  private:
    QzeRecord rec_;
};

Bytes buildQze(const std::vector<QzeRecord>& records);

// The scene tables of a package: resource records (root word 3, 64 bytes each), entity records
// (root word 2, 64 bytes each) and reference slots (8 bytes inside a record that name a
// resource by index and are resolved to its id when the scene is built).
struct QzeResource {
    int32_t type;
    std::string name;
    uint32_t flags = 0;  // 0x100 a part of resource tableIndex, 0x200 of the scene-level one
    int32_t tableIndex = 0;
    int32_t subIndex = -1;
    int32_t subIndex2 = -1;
};
struct QzeEntityEntry {
    std::string name;
    std::vector<uint32_t> records;  // indices into the record table
};
struct QzeEntity {
    uint32_t id;
    std::vector<QzeEntityEntry> entries;  // the last entry's name is the type name
    uint32_t parentId = 0;
    uint32_t flags = 0;  // 1 culled by the visibility file, 2 with a node index
    uint32_t nodeIndex = 0;
    uint64_t nodeKey = 0;
};
struct QzeSlot {
    uint32_t record;   // index into the record table
    uint32_t offset;   // of the 8 bytes in the record
    int32_t resource;  // resource index, -1 for none
};
struct QzeScene {
    uint32_t rootFlags = 0;      // root word 0 (bits 12-15: the visibility mode)
    int32_t sceneResource = -1;  // the scene-level resource index
    std::vector<QzeResource> resources;
    std::vector<QzeEntity> entities;
    std::vector<QzeSlot> slots;
    // Priority blocks (root words 6 and 7): two resource indices each, created before all
    // others; and one further block (root word 9) when `extraPriority` holds two indices.
    std::vector<std::array<int32_t, 2>> priority;
    std::vector<int32_t> extraPriority;
};
Bytes buildQze(const std::vector<QzeRecord>& records, const QzeScene& scene);

// A static model table record ("KdEntityStatic"): {count, pointer} and its 96-byte placements.
struct QzePlacement {
    float position[3];
    float rotation[4];  // quaternion (x, y, z, w), or angles about X, Y, Z in degrees
    bool quaternion = false;
    float scale[3] = {1.0f, 1.0f, 1.0f};
    uint32_t attribute = 127;
    int32_t model = -1;  // resource indices (-1: none)
    int32_t texture = -1;
};
QzeRecord staticModelTable(const std::vector<QzePlacement>& placements);
// The reference slots of a static model table at record index `record`.
std::vector<QzeSlot> staticModelSlots(uint32_t record, const std::vector<QzePlacement>& placements);

// A mission package ("mission_%03d.qze"): the battle's global record, the mission's detailed
// info (map 1, variant "a", heading 90), the phase records of influences 0 (human) and 1
// (computer, country 1), battle area 1 with set 1, and the mission's result and item tables; the
// detailed info names `eventScript` as the mission's second file (none when empty). With
// `stronghold` the battle also has stronghold 1 (the map's object 103): a source of no units whose
// AI runs unit script 1, with no garrison. A `turnLimit` above 0 adds the defeat condition of
// kind 1 (the turn limit) with that many turns as the second defeat condition; a `turnVictory`
// above 0 the victory condition of kind 6 (holding out) with that many turns as the second
// victory condition.
std::vector<QzeRecord> missionRecords(int16_t mission, const std::string& eventScript = "",
                                      bool stronghold = false, int32_t turnLimit = 0,
                                      int32_t turnVictory = 0);
Bytes missionPackage(int16_t mission, const std::string& eventScript = "", bool stronghold = false,
                     int32_t turnLimit = 0, int32_t turnVictory = 0);

// The battle camera record of the sample disc ("BmQzSlgCameraInfo", 92 bytes): near distance
// 10, rotation 1 degree a frame step, fields of view 50 (default and close-up) and 100 (close-up
// start), interpolations of 10, collision radius 3, a close-up of 60 frames; eye offsets
// (y, z) of (120, 120) for a soldier's close-up, (150, 150) for other units and map objects, and
// (200, 200) for the return: nearer than the defaults of (200, 200) along the same line.
QzeRecord slgCameraRecord();

// The nine standing game-information packages of the sample disc, by file name.
std::vector<std::pair<std::string, Bytes>> standingGameInfoPackages();

}  // namespace tarnfix
