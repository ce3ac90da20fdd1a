#include "standard/sim/sim_year_awards.h"

#include <cstring>

void sim_year_awards(uint8_t* record) {
    if (record != nullptr) {
        std::memset(record, 0, kSimYearAwardRecordSize);
    }
}
