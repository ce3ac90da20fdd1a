#pragma once
// The game-AI task object of the scene controller: the row table that groups scene ids into
// rows, and the placement of a situation's grid box on the 9 x 13 scene grid.
#include <cstdint>

struct GmscPlacement;

constexpr int32_t kGmscGridColumns = 9;
constexpr int32_t kGmscGridRows = 13;

struct GmscAiTask {
    int16_t column;
    int16_t row;
    int16_t mirrorColumns;
    int16_t mirrorRows;
    const void* rowTable;  // null when none
    uint32_t rowTableSize;
};

// Row table: a 32-bit row count, one more word, then per row {16-bit id count, 16-bit first
// id, 4 bytes}. Rows that do not fit in the table's size are not read.
GmscAiTask* gmsc_gameai_create(const void* rowTable, uint32_t size);
void gmsc_ai_task_init(GmscAiTask* task, const void* rowTable, uint32_t size);
void gmsc_ai_task_set_rows(GmscAiTask* task, const void* rowTable, uint32_t size);
void gmsc_ai_task_clear_rows(GmscAiTask* task);
int32_t gmsc_ai_task_has_rows(const GmscAiTask* task);
void gmsc_ai_task_destroy(GmscAiTask* task);
int32_t gmsc_ai_task_row_count(const GmscAiTask* task);
int32_t gmsc_ai_task_first_id(const GmscAiTask* task, int32_t row);
int32_t gmsc_ai_task_find_id(const GmscAiTask* task, int32_t* row, int32_t* offset, int32_t id);
void gmsc_ai_task_place(GmscAiTask* task, const GmscPlacement* situation);
void gmsc_ai_task_place_clamped(GmscAiTask* task, const GmscPlacement* situation);
