/*
 * Hands out one process-wide record, zeroed at start, and zeroes any non-null record.
 */
#include "tarn/gameinfo/BmGameRecord.h"

#include <cstring>

BmGameRecord* BmGameRecord::GetCurrent() {
    static BmGameRecord current = {};
    return &current;
}

void BmGameRecord::InitDefaults(BmGameRecord* record) {
    if (record)
        std::memset(record, 0, sizeof *record);
}
