// Row lookups and grid placement of the game-AI task object.
#include "standard/gmsc/gmsc_ai_task.h"

#include <cstring>
#include <new>

#include "standard/core/ByteOrder.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/gmsc_placement.h"

namespace {

// Row r starts at byte 8 + 8 * r, so row 3 is read from byte 32.
constexpr uint32_t kRowsAt = 8;
constexpr uint32_t kRowBytes = 8;

// Starting cell of a kind's box before mirroring. The two spare halves are 0 for each kind.
struct Origin {
    int16_t column, row, spare0, spare1;
};

// Kinds without a case, 0 among them, start at cell (0, 0).
constexpr Origin OriginOf(int32_t kind) {
    switch (kind) {
        case 1:
        case 14:
        case 16:
        case 17:
        case 22:
        case 23:
        case 24:
        case 29:
        case 32:
        case 34:
        case 35:
            return {2, 5, 0, 0};
        case 2:
        case 8:
        case 9:
        case 10:
        case 30:
        case 33:
            return {0, 4, 0, 0};
        case 11:
        case 12:
        case 13:
        case 25:
            return {0, 9, 0, 0};
        default:
            return {0, 0, 0, 0};
    }
}

}  // namespace

// Returns null when the allocation fails. The task keeps only the pointer to the row table, so the
// table must outlive the task or be cleared from it first.
GmscAiTask* gmsc_gameai_create(const void* rowTable, uint32_t size) {
    void* memory = MemAlloc(sizeof(GmscAiTask), "src/gmsc/gameai", __LINE__);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* task = new (memory) GmscAiTask{};
    gmsc_ai_task_init(task, rowTable, size);
    return task;
}

void gmsc_ai_task_init(GmscAiTask* task, const void* rowTable, uint32_t size) {
    if (task == nullptr) {
        return;
    }
    *task = GmscAiTask{};
    gmsc_ai_task_set_rows(task, rowTable, size);
}

void gmsc_ai_task_set_rows(GmscAiTask* task, const void* rowTable, uint32_t size) {
    if (task != nullptr) {
        task->rowTable = rowTable;
        // A null table forces the size to 0, so pointer and size cannot disagree.
        task->rowTableSize = rowTable != nullptr ? size : 0;
    }
}

void gmsc_ai_task_clear_rows(GmscAiTask* task) {
    gmsc_ai_task_set_rows(task, nullptr, 0);
}

int32_t gmsc_ai_task_has_rows(const GmscAiTask* task) {
    return task != nullptr && task->rowTable != nullptr ? 1 : 0;
}

// Releases the task's own memory; the row table stays with its owner.
void gmsc_ai_task_destroy(GmscAiTask* task) {
    MemFree(task);
}

int32_t gmsc_ai_task_row_count(const GmscAiTask* task) {
    // A table shorter than its 8-byte head has no rows; this test also keeps the unsigned
    // subtraction below from wrapping.
    if (gmsc_ai_task_has_rows(task) == 0 || task->rowTableSize < kRowsAt) {
        return 0;
    }
    const uint64_t fit = (task->rowTableSize - kRowsAt) / kRowBytes;
    const uint32_t count = LeU32(task->rowTable, 0);
    // The stated count is capped by what fits: with 30 bytes, (30 - 8) / 8 gives 2 rows even if
    // the head says 5.
    return static_cast<int32_t>(count < fit ? count : fit);
}

int32_t gmsc_ai_task_first_id(const GmscAiTask* task, int32_t row) {
    if (row < 0 || row >= gmsc_ai_task_row_count(task)) {
        return -1;
    }
    return LeU16(task->rowTable, kRowsAt + kRowBytes * static_cast<uint32_t>(row) + 2);
}

// Scans the rows in order and takes the first whose id range holds `id`. A row of 4 ids from 10
// covers 10-13, so id 12 gives offset 2. On failure neither output is written.
int32_t gmsc_ai_task_find_id(const GmscAiTask* task, int32_t* row, int32_t* offset, int32_t id) {
    const int32_t rows = gmsc_ai_task_row_count(task);
    for (int32_t r = 0; r < rows; ++r) {
        const uint32_t at = kRowsAt + kRowBytes * static_cast<uint32_t>(r);
        const int32_t number = LeU16(task->rowTable, at);
        const int32_t first = LeU16(task->rowTable, at + 2);
        // A row with count 0 matches nothing, since its last id would lie below its first.
        if (id >= first && id <= first + number - 1) {
            if (row != nullptr) {
                *row = r;
            }
            if (offset != nullptr) {
                *offset = id - first;
            }
            return 1;
        }
    }
    return 0;
}

void gmsc_ai_task_place(GmscAiTask* task, const GmscPlacement* situation) {
    if (task == nullptr || situation == nullptr) {
        return;
    }
    // Only the low byte of the word is the kind; values from 36 up fall back to kind 0.
    int32_t kind = situation->words[0] & 0xFF;
    if (kind >= 36) {
        kind = 0;
    }
    const Origin origin = OriginOf(kind);
    int32_t column = origin.column;
    int32_t row = origin.row;
    task->mirrorColumns = static_cast<int16_t>(situation->words[1]);
    task->mirrorRows = static_cast<int16_t>(situation->words[2]);
    if (task->mirrorColumns != 0) {
        // Mirroring takes off the box width too, because `column` must remain the box's low edge:
        // column 2 with width 5 becomes 9 - 2 - 5 = 2, and with width 3 it becomes 4.
        column = kGmscGridColumns - column - situation->words[5];
    }
    if (task->mirrorRows != 0) {
        row = kGmscGridRows - row - situation->words[6];
    }
    task->column = static_cast<int16_t>(column);
    task->row = static_cast<int16_t>(row);
}

void gmsc_ai_task_place_clamped(GmscAiTask* task, const GmscPlacement* situation) {
    if (task == nullptr || situation == nullptr) {
        return;
    }
    gmsc_ai_task_place(task, situation);
    const int32_t width = situation->words[5];
    const int32_t height = situation->words[6];
    if (task->column < 0) {
        // A negative start is replaced by a fixed cell, not by 0. The far-edge test must come
        // after it: column -1 with width 6 becomes 4, then 4 + 6 > 9 moves it to 3.
        task->column = 4;
    }
    if (task->column + width > kGmscGridColumns) {
        task->column = static_cast<int16_t>(kGmscGridColumns - width);
    }
    if (task->row < 0) {
        task->row = 5;
    }
    if (task->row + height > kGmscGridRows) {
        task->row = static_cast<int16_t>(kGmscGridRows - height);
    }
}
