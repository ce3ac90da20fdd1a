#pragma once
// The records a human model is described by (HumanDescription, TeamAppearance, KitRecord,
// OutfitBlock), the chunk and texture-table tables its build makes from the model data, and
// the part-set query that describes one person from them: per body part the model chunk of
// each level of detail and the texture table it is drawn with.
// Module of the 3D presentation; it uses the model reader and the data packs.
#include <cstddef>
#include <cstdint>

#include "standard/human3d/HumanPartSet.h"

struct TextureTable;
struct WqTexture;

// Entry i of a texture manager's table as the 3D library's texture (the two share a layout);
// none without a table or past its count.
WqTexture* TextureTableTexture(const TextureTable* table, uint32_t i);

struct OutfitBlock {
    int32_t partStyle1;
    int32_t partStyle2;
    int32_t bodyStyle;
    int32_t shirtDesign;
    int32_t shirtColours[3];
    int32_t shortsDesign;  // entry minus 60
    int32_t shortsColours[3];
    int32_t socksDesign;  // entry minus 120
    int32_t socksColours[2];
    int32_t numberColours[3];
    int32_t unused;
};
static_assert(sizeof(OutfitBlock) == 72);
static_assert(offsetof(OutfitBlock, shortsDesign) == 28);
static_assert(offsetof(OutfitBlock, socksDesign) == 44);
static_assert(offsetof(OutfitBlock, numberColours) == 56);

struct KitRecord {
    int32_t style1;
    int32_t style2;
    int32_t numberStyle;
    OutfitBlock keeper;
    OutfitBlock outfield;
};
static_assert(sizeof(KitRecord) == 156);
static_assert(offsetof(KitRecord, keeper) == 12);
static_assert(offsetof(KitRecord, outfield) == 84);

struct TeamAppearance {
    int32_t uniformSource;  // 1: licensed club uniform
    int32_t sponsor;        // low 16 bits: the sponsor logo entry
    KitRecord kits[2];
};
static_assert(sizeof(TeamAppearance) == 320);
static_assert(offsetof(TeamAppearance, kits) == 8);

// Pointer words are guest addresses of `TeamAppearance` records (0: keep the model's copy).
struct HumanDescription {
    uint32_t appearance[2];
    int32_t club[2];
    int32_t outfieldWanted[2];
    int32_t keeperWanted[2];
    int32_t refereeWanted;
    uint8_t numbers[2][18];
    int32_t numbersLater;
    int32_t useKitChoice;
};
static_assert(sizeof(HumanDescription) == 80);
static_assert(offsetof(HumanDescription, refereeWanted) == 32);
static_assert(offsetof(HumanDescription, numbers) == 36);
static_assert(offsetof(HumanDescription, numbersLater) == 72);

// The build's tables; every word a guest address, 0 for none.
struct HumanPartTables {
    static constexpr int32_t kChunks = 133;
    static constexpr int32_t kSlots = 18;
    uint32_t chunks[kChunks];
    uint32_t common[33];
    uint32_t side[2][10];
    uint32_t slot[2][kSlots][6];
    uint32_t referee[5];
    uint32_t motion;
};

// Model pack entry of each chunk-table entry and how it is found in it.
enum class HumanChunkKind : uint8_t { kSkeleton, kMesh, kObject };
struct HumanChunkSource {
    uint8_t entry;
    HumanChunkKind kind;
};
HumanChunkSource HumanChunkSourceOf(int32_t index);

// Fills the chunk table and the motion from the model pack (entry 0 of the model data) of
// `size` bytes, relocating each entry in place; false, with nothing found, when the pack or
// an entry it names is broken.
bool BuildHumanChunkTable(HumanPartTables& tables, void* modelPack, uint32_t size);

// One person to describe. `side` 0 and 1 are the clubs, 2 the referee; the style words come
// from the person's kit and outfit (zero for the referee).
struct HumanPartPerson {
    int32_t side = 0;
    int32_t slot = 0;
    int32_t captain = 0;
    int32_t keeper = 0;
    int32_t shade = 0;  // 0-8
    int32_t skin = 0;   // 0-13
    int32_t coldSeason = 0;
    int32_t edited = 0;      // an edited uniform (emblem and sponsor patches)
    int32_t emblemFlag = 1;  // the model's emblem flag
    int32_t partStyle1 = 0;
    int32_t partStyle2 = 0;
    int32_t bodyStyle = 0;
    int32_t kitStyle1 = 0;
    int32_t kitStyle2 = 0;
};

// Writes words 0-8 and 11-96 of the part set; the caller's words (hair, head variant, head
// width, height, body type) are left as they are.
void FillHumanPartSet(HumanPartSet& set, const HumanPartTables& tables,
                      const HumanPartPerson& person);
