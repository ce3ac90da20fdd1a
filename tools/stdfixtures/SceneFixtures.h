#pragma once
// Builders of the match scene data: scene script streams from a readable text, scene data
// images of the three layouts, "SCNB" scene binary headers, placement tables and row tables.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

using Words = std::vector<uint32_t>;

enum class ScriptKind { Scene, GameAi, Motion, Object, Human };

// Assembles a stream: command names of the kind's table (upper case) and argument numbers
// (decimal, 0x hex, or with a '.' a single-precision float), separated by spaces, commas,
// semicolons or new lines. "#" starts a comment to the end of the line. An unknown name or a
// bad number gives an empty stream.
Words sceneScript(ScriptKind kind, const std::string& text);

enum class SceneImageVersion { Unversioned, V100, V101 };

// A node's stream indices: game-AI task channels 0-2, motion, scene object, human 0-7 (the
// human ones are written only in the 1.01 layout).
struct SceneNodeDesc {
    std::array<int32_t, 3> gameAi = {0, 0, 0};
    int32_t motion = 0;
    int32_t object = 0;
    std::array<int32_t, 8> human = {0, 0, 0, 0, 0, 0, 0, 0};
};

struct SceneDesc {
    std::vector<Words> gameAi;
    std::vector<Words> motion;
    std::vector<Words> object;  // one stream a node: the count written is nodes.size()
    std::vector<Words> human;
    std::vector<SceneNodeDesc> nodes;
};

struct SceneImageDesc {
    SceneImageVersion version = SceneImageVersion::V101;
    uint32_t p = 0, q = 0, r = 0, s = 0, t = 0;  // work-array counts
    std::vector<SceneDesc> scenes;
};
// Header, scene offsets, then each scene record: counts, stream lengths, node descriptors and
// the stream words. Object streams missing for a node are written empty.
Bytes sceneImage(const SceneImageDesc& desc);
// Byte offset of scene n's record in an image built by sceneImage.
uint32_t sceneImageRecordOffset(const Bytes& image, SceneImageVersion version, uint32_t n);

// "SCNB" header (36 bytes), the entry table right after it, then `payload` bytes of zeros.
// Offsets are from the start of the binary.
struct ScnbEntry {
    uint32_t word0 = 0;
    uint32_t offsetA = 0;  // the word at byte 4
    uint32_t offsetB = 0;  // the word at byte 8
};
struct ScnbDesc {
    uint32_t version = 0x09070101;
    uint32_t word2 = 0;
    uint32_t offset6 = 0;
    uint32_t offset8 = 0;
    std::vector<ScnbEntry> entries;
    uint32_t payload = 64;
};
Bytes scnbBinary(const ScnbDesc& desc);
constexpr uint32_t kScnbEntryTable = 36;

// One packed 48-byte placement record.
struct PlacementDesc {
    bool empty = false;  // first word all ones
    uint16_t frames = 0;
    uint8_t valueA = 0;  // 4 bits
    bool flagB = false;
    uint8_t c = 0, d = 0;
    uint8_t kind = 0;  // byte E, 7 bits
    bool noAB = false;
    uint8_t width = 0, height = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // 4 bits each
    std::vector<std::array<int32_t, 4>> side0;  // {x0, y0, x1, y1} in half cells, -32..31
    std::vector<std::array<int32_t, 4>> side1;
    // Entry counts to write instead of the list sizes (-1: the sizes).
    int32_t count0 = -1, count1 = -1;
};
Bytes placementRecord(const PlacementDesc& desc);
Bytes placementTable(const std::vector<PlacementDesc>& records);

// Row table: row count, one more word, then {id count, first id, 4 bytes} a row.
struct SceneRowDesc {
    uint16_t count = 0;
    uint16_t first = 0;
    uint32_t extra = 0;
};
Bytes sceneRowTable(const std::vector<SceneRowDesc>& rows, uint32_t word1 = 0);

// The scene selection's id tables and scene catalogue in their full shapes: id tables of
// numbered rows {row number, ids} (16-bit), numbered tables of 12-byte rows {row number,
// count, 5 int16 candidates}, the catalogue of 12-byte rows {int16 id, 5 + 4 role codes, spare}.
// Ids and candidates are 0 (count 1) and catalogue roles 8, except the sample rows: plain row 0
// {2: 8, 21}; plain ids row 0 2816, 2673, 2655, 2636; table I row 0 1212, 1220, 1220, 1221,
// 1221; table II row 0 1583, 1583, 1579, 1580; kind 1 same-toward row 0 4079, 4083, 4077,
// 4076, 4078; kind 4 row 15 4213, 4211, 4218, 4214, 4212, 4210; catalogue row 4000 {4000; 0,
// 8, 8, 8, 8; 0, 7, 8, 8}.
struct SceneIdTableData {
    int32_t rows = 0;
    int32_t width = 0;
    std::vector<int16_t> words;
    void Set(int32_t row, int32_t column, int16_t id);
    void SetRow(int32_t row, const std::vector<int16_t>& ids);
};
struct SceneSelectionData {
    Bytes plainRows;             // 54 rows
    SceneIdTableData plainIds;   // 165 x 18
    SceneIdTableData tableI;     // 252 x 35
    SceneIdTableData tableII;    // 324 x 40
    SceneIdTableData kind1[4];   // same toward, same away, toward, away: 20 x 5
    SceneIdTableData kind2[6];   // A, B, C by toward and away: 49 x 8
    SceneIdTableData kind4;      // 25 x 6
    Bytes kind15Rows;            // 66 rows
    SceneIdTableData kind15Ids;  // 404 x 3
    Bytes catalogue;             // 4,470 rows
    // Candidates of a numbered table's row (1-5 of them).
    static void SetCandidates(Bytes& table, int32_t row, const std::vector<int16_t>& ids);
    void SetRoles(int32_t id, const std::array<uint8_t, 5>& acting,
                  const std::array<uint8_t, 4>& other);
};
SceneSelectionData sceneSelectionData();

}  // namespace stdfix
