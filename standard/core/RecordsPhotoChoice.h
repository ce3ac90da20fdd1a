#pragma once
// RecordsPhotoChoice: the photo the records screens chose, kept once per run of the program (a
// flag byte and a 16-bit id). A loaded game marks it made with kRecordsNoPhoto when nothing
// chose it yet; the records screens read it.
// Module of the application core.
#include <cstdint>

constexpr uint16_t kRecordsNoPhoto = 10000;

struct RecordsPhotoChoice {
    uint8_t flag = 0;
    uint16_t id = 0;
};

inline RecordsPhotoChoice gRecordsPhotoChoice;
