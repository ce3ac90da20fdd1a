#pragma once
// Fixed tables that screens and the season code look up: resident background ids by background
// kind and season state, the 25-row attribute table, level thresholds, the weakest-value pick
// and the 6-by-5 tactic grid.
#include <cstdint>

int32_t ResidentBackgroundId(int type);
int32_t ResidentKindValueA(int kind);
int32_t ResidentKindValueB(int kind);
int32_t ResidentKindValueC(int kind);
int32_t ResidentKindValueD(int kind);
bool ClubListedActive(int32_t clubId);

struct AttributeRow {
    int32_t flags;
    int32_t id;
    uint8_t flagBytes[8];
};
constexpr int kAttributeRows = 25;
extern const AttributeRow kAttributeTable[kAttributeRows];
int AttributeRowIndex(int32_t id);

int LevelOfValue(int32_t value);
// Indices (0..5) of the weakest of six record values; 0 when the smallest is above 1.
int PickWeakest(int32_t* out, const uint8_t* record);

// Tactic grid cells: 1 outside the range, 2 inside, 3 inside and current, 4 outside and current.
constexpr int kTacticAxes = 6;
constexpr int kTacticColumns = 5;
using TacticGrid = int32_t[kTacticAxes][kTacticColumns];

// The manager record's parts the grid reads: six preference bytes at 76, six spread bytes at 82.
bool BuildTacticGrid(TacticGrid* grid, const uint8_t* manager, bool managerFlag1,
                     const uint8_t* settings);
bool BuildTacticGridDefault(TacticGrid* grid, const uint8_t* manager, bool managerFlag1);
// The grid of a squad: its manager's record and the settings of its active tactic.
struct SquadRecord;
bool BuildTacticGridForSquad(TacticGrid* grid, const SquadRecord* squad);
void ClearTacticGrid(TacticGrid* grid);
