#pragma once
// Small helpers the match-day, information and squad screens share: two operations on packed
// colours, a formation mapped onto a drawn pitch, the draw sort key of a line-up slot marker,
// and the reference of a starter or bench place.
// Module of the start and system menus; it uses the layout instance of the screen framework.
#include <cstdint>

class DrawObjectQlvBase;

// Each byte: (a_k * b_k) >> 8.
uint32_t ColourModulate(uint32_t a, uint32_t b);
// Each byte: (a_k * w + b_k * (255 - w)) >> 8 with w = min(weight, 255).
uint32_t ColourBlend(uint32_t a, uint32_t b, uint32_t weight);

// One formation entry as the screens keep them (8 bytes, 11 in a row); named apart from the
// season data's FormationEntry of another layout.
struct SlotFormationEntry {
    int32_t active;
    uint8_t x;  // column 0..20
    uint8_t y;  // row 0..17
    uint8_t extra[2];
};
static_assert(sizeof(SlotFormationEntry) == 8);

struct ScreenPoint {
    float x;
    float y;
};

// Maps the 11 entries between the screen positions of parts A (column 0, row 0) and B
// (column 20, row 17); inactive entries take part C's position. False, with nothing written,
// when the points, the drawable or any of the parts is missing.
bool FormationToScreenPoints(ScreenPoint* points, const SlotFormationEntry* entries,
                             const DrawObjectQlvBase* drawable, int32_t partA, int32_t partB,
                             int32_t partC);

// A starter (0..10) or bench (0..11) place; -1 in a field: not of that kind.
struct LineupSlotRef {
    int32_t starter = -1;
    int32_t bench = -1;

    void Clear() { starter = bench = -1; }
    int32_t GetStarter() const { return starter; }
    // 0..10 for starters, 11..22 for bench places, else -1.
    int32_t GetFlatIndex() const;
    bool IsSet() const { return GetFlatIndex() >= 0; }
};

// The two bytes of the 16-bit key a * 1024 + b * 16 of a slot: a starter by its formation
// cell (a = row + 1, b = 21 - column), a bench place by its row and column of six (a = index
// mod 6 + 1, b = index div 6 + 1), anything else 0. Either output may be null.
void LineupSlotSortKey(uint8_t* high, uint8_t* low, const SlotFormationEntry* cell,
                       const LineupSlotRef& slot);
