#pragma once
// The year-end award record: each league's top scorer, top assist maker and best eleven. The
// selection is not built yet: the record is cleared and left empty.
// Module of the season data; it uses the season state.
#include <cstdint>

constexpr int kSimYearAwardRecordSize = 1096;

void sim_year_awards(uint8_t* record);
