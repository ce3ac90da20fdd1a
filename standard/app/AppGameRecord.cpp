/*
 * Keeps one game record for the whole program and stores club names of up to 15 units,
 * zero-filling the rest.
 */
#include "standard/app/AppGameRecord.h"

AppGameRecord& AppGameRecord::Current() {
    static AppGameRecord record;
    return record;
}

void AppGameRecord::SetClubName(const char16_t* name) {
    int32_t n = 0;
    for (; name != nullptr && n < kNameUnits - 1 && name[n] != 0; ++n) {
        clubName[n] = name[n];
    }
    for (; n < kNameUnits; ++n) {
        clubName[n] = 0;
    }
}
