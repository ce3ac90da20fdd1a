#pragma once
// Position codes 0..12 with their lines, rating groups, aptitude parameters and neighbours, the
// pitch grid and reference cells, the formation templates of the master tables, the position
// weights of a grid cell and the formation id of a formation's position counts.
// Module of the season data; it uses the master archive.
#include <cstdint>

constexpr int kSimPositions = 13;
constexpr int kSimGridColumns = 21;
constexpr int kSimGridRows = 20;
constexpr int kSimFormationTemplates = 36;
constexpr int kSimFormationEntries = 11;

extern const int32_t kSimPositionPriority[kSimPositions];
extern const uint16_t kSimPositionNeighbours[kSimPositions];  // bit c = code c
extern const uint8_t kSimLineSets[4][kSimPositions];

// A formation entry: position code and its grid cell.
struct SimFormationEntry {
    int32_t code;
    int32_t column;
    int32_t row;
};

// Counts then entries, as `sim_formation_template_both` writes them.
struct SimFormationRecord {
    int32_t counts[kSimPositions];
    SimFormationEntry entries[kSimFormationEntries];
};

struct SimPositionArea {
    uint8_t column;
    uint8_t row;
    uint8_t width;
    uint8_t height;
};

int sim_position_line(int code);
int sim_position_group(int code);
int sim_position_aptitude_param(int code);
int sim_is_aptitude_param(int param);
int sim_is_extra_param(int param);
int sim_extra_param(int index);
int sim_grid_code(int* out_code, int column, int row);
const uint8_t* sim_position_cell(int code);  // {column, row}
void sim_line_limits(int* out_lowest, int* out_highest, int line);
void sim_position_limits(int* out_lowest, int* out_highest, int code);
void sim_formation_template(int32_t* counts, SimFormationEntry* entries, int template_id,
                            int players);
void sim_formation_counts(int32_t* counts, int template_id, int players);
void sim_formation_entries(SimFormationEntry* entries, int template_id, int players);
void sim_formation_template_both(SimFormationRecord* record, int template_id, int players);
int sim_formation_id(const int32_t* counts);
int sim_template_formation_id(int template_id);
int sim_cell_position_weights(float* weights, int column, int row);
void sim_position_areas(SimPositionArea* out);
