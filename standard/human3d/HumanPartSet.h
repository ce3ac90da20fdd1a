#pragma once
// HumanPartSet: the 103-word description of one person to draw, filled by the human model and
// read once by a figure's set-up: per level of detail the skeleton, head chunk and head table,
// the hair, fifteen part slots (two of them with sub-part choices), the ground model, the
// accessory, head width, height and body type. Chunk and table words are guest addresses.
#include <cstddef>
#include <cstdint>

struct HumanPartSet {
    uint32_t skeleton[3];
    uint32_t headChunk[3];
    uint32_t headTable[3];
    uint32_t hairChunk;
    uint32_t hairTable;
    // Slots 0-8: chunks of levels 0-2, then the slot's table.
    uint32_t slots[9][4];
    // Slot 9: four sub-part chunks per level, then its table.
    uint32_t slot9[3][4];
    uint32_t slot9Table;
    // Slot 10: six sub-part chunks per level, then its table.
    uint32_t slot10[3][6];
    uint32_t slot10Table;
    // Slots 11-13.
    uint32_t slots11[3][4];
    uint32_t groundChunk;
    uint32_t groundTable;
    uint32_t slot14[4];
    uint32_t accessoryChunk;
    uint32_t accessoryTable;
    uint32_t accessoryOn;
    float headWidth;
    int32_t height;
    int32_t bodyType;
};
static_assert(sizeof(HumanPartSet) == 412);
static_assert(offsetof(HumanPartSet, hairChunk) == 9 * 4);
static_assert(offsetof(HumanPartSet, slots) == 11 * 4);
static_assert(offsetof(HumanPartSet, slot9) == 47 * 4);
static_assert(offsetof(HumanPartSet, slot9Table) == 59 * 4);
static_assert(offsetof(HumanPartSet, slot10) == 60 * 4);
static_assert(offsetof(HumanPartSet, slot10Table) == 78 * 4);
static_assert(offsetof(HumanPartSet, slots11) == 79 * 4);
static_assert(offsetof(HumanPartSet, groundChunk) == 91 * 4);
static_assert(offsetof(HumanPartSet, slot14) == 93 * 4);
static_assert(offsetof(HumanPartSet, accessoryChunk) == 97 * 4);
static_assert(offsetof(HumanPartSet, headWidth) == 100 * 4);
static_assert(offsetof(HumanPartSet, bodyType) == 102 * 4);
